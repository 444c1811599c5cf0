#pragma once
// The one wire model of the quote and information servers: the packet types, the 20-byte request
// header that every request and answer shares, the 24-byte bar request body, and the two wrappers
// that a receiver undoes before anything else (compressed and combined packets). Every packet
// begins with its 16-bit type, little-endian like every number on the wire; an answer echoes the
// first 16 bytes of its request. The request road of the page frame, the local data provider and
// the test quote server all read and write packets through these records only.
//
// Packets come from the network: the readers here check every count and length against the bytes
// present and never read past them.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/AnswerUnpack.h"
#include "foundation/StockCode.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace foundation {

// The members of the type word that the system uses. Where a name covers a range, the first
// value carries the name and the range test below says which values belong to it.
enum class PacketType : std::uint16_t {
  MarketInit = 0x0101,
  QuoteLogin = 0x0102,
  LoginReply = 0x0103,
  ServerText = 0x0104,
  HKLogin = 0x0107,
  FuturesLogin = 0x0108,
  ForexLogin = 0x0109,
  ForeignLogin = 0x010A,
  InfoLogin = 0x010B,
  ServerPrompt = 0x010E,
  UnreadLogin = 0x010F,  // read by no unit here; kept out of the local store
  RealTime = 0x0201,
  FieldRows = 0x0202,
  SortedPage = 0x0203,
  OtherFile = 0x0205,
  Reconnect = 0x0206,
  StockTrend = 0x0301,
  StockTrendEx = 0x0302,
  TrendForce = 0x0303,
  TrendFile = 0x0304,
  TodayTicks = 0x0305,
  Bars = 0x0402,
  DataMaintain = 0x0403,
  MonitorBars = 0x040C,  // and 0x040F
  MonitorBars2 = 0x040F,
  TextPortion = 0x0501,  // 0x0501 to 0x0504
  FileTransfer = 0x0505,
  Push = 0x0509,
  TickList = 0x0601,
  HistoryTrend = 0x0602,
  TrendHead = 0x0603,
  DateTicks = 0x0604,
  DayRecords16 = 0x0605,
  EmptyList = 0x0606,
  OpenInterest = 0x060B,
  DetailItems = 0x0702,  // 0x0702 to 0x0706
  FinanceFile = 0x0802,
  MssRecords = 0x0901,
  SubHead = 0x0904,
  CodeList = 0x0A01,
  IndexOverview = 0x0A02,  // also the index push after a login
  UnreadList4 = 0x0A04,    // read by no unit here; kept out of the local store
  Commentary = 0x0A08,
  UnreadList9 = 0x0A09,    // read by no unit here; kept out of the local store
  CodeListRefresh = 0x0A0A,
  MonitorRecords = 0x0A0F,  // and 0x0A10
  MonitorRecords2 = 0x0A10,
  NewList = 0x0B01,  // 0x0B01 to 0x0B04 and 0x0B06
  BaseText = 0x0B05,
  InfoPacket = 0x0C0A,
  LocalStore = 0x0C11,
  LocalAnswer = 0x0C12,
  LocalIgnore = 0x0C13,
  Feedback = 0x0C14,
  MonitorNotice = 0x0D07,
  RealTimeEx = 0x0E05,
  StockTrendAlt = 0x0E06,
  BarsAlt = 0x0E07,  // and 0x0F07
  StockTrendAlt2 = 0x0F06,
  BarsAlt3 = 0x0F07,
  BarSeries = 0x1400,  // and 0x1401
  BarSeries2 = 0x1401,
  BarsAlt2 = 0x1402,
  Compressed = 0x8001,
  Combined = 0x8FFE,
};

constexpr std::uint16_t ToWord(PacketType type) { return static_cast<std::uint16_t>(type); }

constexpr bool IsTextPortionType(std::uint16_t type) { return type >= 0x0501 && type <= 0x0504; }
constexpr bool IsDetailItemsType(std::uint16_t type) { return type >= 0x0702 && type <= 0x0706; }
constexpr bool IsNewListType(std::uint16_t type) {
  return (type >= 0x0B01 && type <= 0x0B04) || type == 0x0B06;
}
// Answers are accepted only with a type from 0x0100 to 0x8FFF.
constexpr bool IsAcceptedAnswerType(std::uint16_t type) { return type >= 0x0100 && type <= 0x8FFF; }

// Bytes of an answer that repeat its request.
inline constexpr std::size_t kEchoBytes = 16;
// The request header: the echoed part, the signed 16-bit count at 16 and 2 further bytes.
inline constexpr std::size_t kRequestHeadBytes = 20;

// The header of every request and answer, packed little-endian:
//
//   byte  size  field
//   0     2     type
//   2     1     request tag (signed); the server echoes it
//   3     1     bits 0-1 option bits, bits 2-7 the connection kind that should carry the packet
//   4     4     requester key, echoed in the answer
//   8     8     StockCode the packet is about (zero when none)
//   16    2     count: body entries of 8 bytes when positive, −count body bytes when negative
//   18    2     zero in requests
struct RequestHeader {
  static constexpr std::size_t kSize = kRequestHeadBytes;
  static constexpr std::size_t kTagOffset = 2;
  static constexpr std::size_t kKindOffset = 3;
  static constexpr std::size_t kKeyOffset = 4;
  static constexpr std::size_t kCountOffset = 16;

  std::uint16_t type = 0;
  std::int8_t tag = 0;
  std::uint8_t kindByte = 0;
  std::uint32_t key = 0;
  StockCode code;
  std::int16_t count = 0;
  std::uint16_t reserved = 0;

  // Reads 20 bytes and moves past them; false (header and reader unchanged) when fewer are present.
  bool Read(platform::ByteReader& reader);
  // Reads the first 20 bytes of a packet; false (header unchanged) when the packet is shorter.
  bool Read(std::span<const std::byte> packet);
  // Appends the 20 bytes.
  bool Write(platform::ByteWriter& writer) const;

  // The connection kind of bits 2-7 of the kind byte (0: not set).
  int Kind() const { return kindByte >> 2; }
  void SetKind(int kind) {
    kindByte = static_cast<std::uint8_t>((kindByte & 0x03) | ((kind & 0x3F) << 2));
  }
};

// The packet's type word, or 0 for a packet shorter than 2 bytes.
std::uint16_t PacketTypeOf(std::span<const std::byte> packet);
// The tag at byte 2; 0 for a shorter packet.
std::int8_t PacketTagOf(std::span<const std::byte> packet);
// The key at byte 4; 0 for a shorter packet.
std::uint32_t PacketKeyOf(std::span<const std::byte> packet);

// The body length a request head states: count × 8 when count > 0, −count when count < 0, 0 when
// it states none.
std::size_t StatedBodyLength(std::int16_t count);

// Writes the answer's first 16 bytes from the request: type, tag, kind byte, key and StockCode,
// the bytes of a shorter request taken as far as they go and the rest zeroed. answer must hold at
// least 16 bytes.
void CopyRequestHead(std::span<const std::byte> request, std::span<std::byte> answer);

// The body of a bar request (24 bytes after the request head; also the period key of a bar
// series, whose first 20 bytes it is).
struct BarRequestBody {
  static constexpr std::size_t kSize = 24;
  std::int16_t units = 0;      // the period multiplier
  std::uint16_t skip = 0;      // newest bars to pass over
  std::int32_t carriedOption = 0;  // carried unchanged, not read
  std::uint16_t wanted = 0;    // bars wanted
  std::int16_t kind = 0;       // 0x0010 day, 0x0030 5-minute, 0x00C0 one-minute, 0x00E0 seconds
  StockCode code;
  std::uint32_t carriedTail = 0;   // carried unchanged, not read

  bool Read(platform::ByteReader& reader);
  bool Write(platform::ByteWriter& writer) const;
};

// The parts of a combined packet (type 0x8FFE), in order, as views into the packet: the unsigned
// count N at 16, N unsigned 16-bit lengths from 18, the parts one after another from 18 + 2N.
// false (no part) when the packet is not a combined packet, or when its table or any of its parts
// runs past the end: a cut packet is dropped whole, never handled in part. A count of 0 gives no
// part. Count and lengths are unsigned, so a part may be up to 65,535 bytes long.
bool SplitCombinedPacket(std::span<const std::byte> packet,
                         std::vector<std::span<const std::byte>>& parts);

// Joins packets into one combined packet of the connection kind byte.
std::vector<std::byte> JoinCombinedPacket(std::span<const std::span<const std::byte>> parts,
                                          std::uint8_t kindByte);

// The largest packet an inflated answer may become.
inline constexpr std::int32_t kMaxInflatedBytes = kMaxInflatedAnswer;

// Undoes the compressed wrapper (type 0x8001) through UnpackServerPacket (AnswerUnpack.h): the
// carrier exactly C + 13 bytes, C and U above 0 and U bounded, exactly U bytes inflated. false
// (out emptied) for any other packet or failed check.
bool UnwrapCompressedPacket(std::span<const std::byte> packet, std::vector<std::byte>& out);

// The compressed wrapper of a packet (the carrier that UnwrapCompressedPacket accepts).
std::vector<std::byte> WrapCompressedPacket(std::span<const std::byte> packet);

}  // namespace foundation
