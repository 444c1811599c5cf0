#include "marketdata/CLocalDataProvider.h"
#include "marketdata/OrderFlowAnswers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "marketdata/CByteBlock.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {
namespace {

using foundation::PacketType;
using foundation::ToWord;

// The largest bar file read whole (about 6.7 million bars).
constexpr std::int64_t kMaxBarFileBytes = std::int64_t{256} << 20;

bool IsTrendGroupType(std::uint16_t type) {
  return type == 0x0301 || type == 0x0302 || type == 0x0E06 || type == 0x0F06;
}

local_answers::Answer AnswerTrendGroup(std::span<const std::byte> packet, std::uint16_t type) {
  if (IsTrendGroupType(type)) return local_answers::AnswerTrend(packet);
  if (type == 0x0303) return local_answers::AnswerTrendVolumes(packet);
  if (type == 0x0304 || type == 0x0309) return local_answers::AnswerTendFile(packet);
  return {};
}

local_answers::Answer AnswerTickGroup(std::span<const std::byte> packet, std::uint16_t type) {
  switch (type) {
    case 0x0603: return local_answers::AnswerTickHead(packet);
    case 0x0305:
    case 0x0601:
    case 0x0604: return local_answers::AnswerTicks(packet);
    case 0x0606: return local_answers::AnswerDayStatistics(packet);
    case 0x0602:
    case 0x0607:
    case 0x0608: return local_answers::AnswerHistoryTrend(packet);
    case 0x0605: return local_answers::AnswerDayRecords16(packet);
    default: return {};
  }
}

// Closes a file descriptor when it goes out of scope.
class BarFileDescriptor {
 public:
  explicit BarFileDescriptor(int fd) : m_fd(fd) {}
  ~BarFileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  BarFileDescriptor(const BarFileDescriptor&) = delete;
  BarFileDescriptor& operator=(const BarFileDescriptor&) = delete;
  int Get() const { return m_fd; }

 private:
  int m_fd;
};

// Reads `count` bars from the byte offset of the file into the first records of out with one read
// (repeated only when the system returns less); false on a short read. The records are trivially
// copyable without padding, so on a little-endian host the file's bytes land in their storage.
bool ReadBarsAt(int fd, std::int64_t offset, std::size_t count, DayRecord* out) {
  if (count == 0) return false;
  const std::size_t bytes = count * DayRecord::kSize;
  std::vector<std::byte> little;
  std::byte* target = reinterpret_cast<std::byte*>(out);
  if constexpr (std::endian::native != std::endian::little) {
    little.resize(bytes);
    target = little.data();
  }
  std::size_t done = 0;
  while (done < bytes) {
    const auto at = static_cast<off_t>(offset + static_cast<std::int64_t>(done));
    const ssize_t got = ::pread(fd, target + done, bytes - done, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  if constexpr (std::endian::native != std::endian::little) {
    std::vector<DayRecord> parsed;
    if (!ParseBarRecords(little, parsed)) return false;
    std::copy(parsed.begin(), parsed.end(), out);
  }
  return true;
}

}  // namespace

namespace local_answers {

std::span<const std::byte> RequestBody(std::span<const std::byte> packet) {
  if (packet.size() <= foundation::kRequestHeadBytes) return {};
  return packet.subspan(foundation::kRequestHeadBytes);
}

bool ValidateRequest(std::span<const std::byte> packet, std::size_t minimum, std::uint16_t expectedType) {
  platform::ByteReader reader(packet);
  foundation::RequestHeader head;
  if (!head.Read(reader)) return false;
  if (expectedType != 0 && head.type != expectedType) return false;
  // The stated length must cover the minimum (a count of 0 states no length), and the bytes that
  // are really present must too: a handler reads only what both allow.
  if (head.count != 0 && foundation::StatedBodyLength(head.count) < minimum) return false;
  return packet.size() - foundation::kRequestHeadBytes >= minimum;
}

Answer EchoedAnswer(std::span<const std::byte> request, std::size_t length) {
  Answer answer(std::max(length, foundation::kEchoBytes));
  foundation::CopyRequestHead(request, answer);
  answer.resize(length);
  return answer;
}

}  // namespace local_answers

CLocalDataProvider::CLocalDataProvider() = default;

CLocalDataProvider::CLocalDataProvider(platform::WindowHandle owner, platform::MessageId message)
    : m_owner(owner), m_message(message) {
  InitLocalDataPaths();
}

CLocalDataProvider::~CLocalDataProvider() = default;

int CLocalDataProvider::HandleRequest(std::span<const std::byte> packet, int answerAll) {
  if (foundation::PacketTypeOf(packet) == ToWord(PacketType::Combined)) {
    std::vector<std::span<const std::byte>> parts;
    if (!foundation::SplitCombinedPacket(packet, parts)) return 0;
    for (std::span<const std::byte> part : parts) HandleOne(part, answerAll);
    return 1;
  }
  HandleOne(packet, answerAll);
  return 1;
}

int CLocalDataProvider::HandleOne(std::span<const std::byte> packet, int answerAll) {
  platform::ByteReader reader(packet);
  foundation::RequestHeader head;
  if (!head.Read(reader)) return -2;
  const std::size_t minimum = foundation::kRequestHeadBytes +
                              std::max<std::size_t>(head.count < 0 ? 8 : 0,
                                                    foundation::StatedBodyLength(head.count));
  if (packet.size() < minimum) return -2;
  if (answerAll != 0) {
    const std::vector<local_answers::Answer> monitor = local_answers::AnswerMonitorRequest(packet);
    for (const local_answers::Answer& answer : monitor) DeliverAnswer(answer);
    if (!monitor.empty()) return 0;
  }
  const std::vector<std::byte> answer = BuildAnswer(packet, answerAll);
  if (!answer.empty()) DeliverAnswer(answer);
  return 0;
}

std::vector<std::byte> CLocalDataProvider::BuildAnswer(std::span<const std::byte> packet,
                                                       int answerAll) const {
  platform::ByteReader reader(packet);
  foundation::RequestHeader head;
  if (!head.Read(reader)) return {};
  const std::uint16_t type = head.type;
  if (answerAll == 0 && (type & 0x1F00) != 0x0500 && type != ToWord(PacketType::Commentary)) {
    return {};
  }
  // The list request of a table's rows on screen is answered as the real-time rows (0x0201).
  if (type == ToWord(PacketType::RealTimeEx)) return local_answers::AnswerRealTime(packet);
  if (type == 0x0F06 || type == 0x0E06) return AnswerTrendGroup(packet, type);
  if (type == 0x0F07 || type == 0x0E07 || type == 0x1402) return local_answers::AnswerBars(packet);
  if (type == kOrderFlowType || type == kOrderFlowListType) return local_answers::AnswerOrderFlow(packet);
  switch (type & 0x1F00) {
    case 0x0100: return local_answers::AnswerIndexOverview(packet);
    case 0x0200:
      switch (type) {
        case 0x0201: return local_answers::AnswerRealTime(packet);
        case 0x0202: return local_answers::AnswerFieldRows(packet);
        case 0x0203: return local_answers::AnswerSortedPage(packet);
        case 0x0205: {
          local_answers::Answer kept = local_answers::AnswerGenFile(packet);
          return kept.empty() ? local_answers::AnswerRanking(packet) : kept;
        }
        case 0x0207: return local_answers::AnswerLimitPrices(packet);
        case 0x020D: return local_answers::AnswerMinuteRanking(packet);
        case 0x020E: return local_answers::AnswerBlockRanking(packet);
        default: return {};
      }
    case 0x0300:
      return type == 0x0305 ? AnswerTickGroup(packet, type) : AnswerTrendGroup(packet, type);
    case 0x0400: return local_answers::AnswerBars(packet);
    case 0x0500:
      return type >= 0x0501 && type <= 0x0504 ? local_answers::AnswerTextFile(packet) : local_answers::Answer{};
    case 0x0600:
      return type == 0x060B ? local_answers::AnswerTrendValues(packet) : AnswerTickGroup(packet, type);
    case 0x0700: return local_answers::AnswerDetailItems(packet);
    case 0x0800: return local_answers::AnswerFinance(packet);
    case 0x0900: return local_answers::AnswerMss(packet);
    default: return {};
  }
}

bool CLocalDataProvider::AnswerIndexOverview(std::span<const std::byte> packet) {
  const std::vector<std::byte> answer = local_answers::AnswerIndexOverview(packet);
  if (answer.empty()) return false;
  DeliverAnswer(answer);
  return true;
}

void CLocalDataProvider::DeliverAnswer(std::span<const std::byte> bytes) {
  if (bytes.empty()) return;
  // The receiver sees a buffer of its own, one byte longer and ending in 0, as from the library.
  CByteBlock copy;
  if (!copy.Allocate(static_cast<std::int64_t>(bytes.size()) + 1)) return;
  std::memcpy(copy.Data(), bytes.data(), bytes.size());
  CommEvent event;
  event.size = 36;
  event.handle = Handle();
  event.code = comm_event::kAnswer;
  event.serverType = 0;
  event.state = comm_event::kAnswerPart;
  event.totalLength = static_cast<std::int32_t>(bytes.size());
  event.receivedLength = 0;
  event.answer = copy.Data();
  SendToOwner(comm_message::kEvent, event);
  event.state = comm_event::kAnswerComplete;
  event.receivedLength = static_cast<std::int32_t>(bytes.size());
  SendToOwner(comm_message::kEvent, event);
}

void CLocalDataProvider::SendToOwner(platform::WParam wParam, const CommEvent& event) {
  if (m_sink) {
    m_sink(event);
    return;
  }
  if (m_owner != 0 && platform::IsWindowAlive(m_owner)) {
    platform::SendMessage(m_owner, m_message, wParam, reinterpret_cast<platform::LParam>(&event));
  }
}

void CLocalDataProvider::StoreAnswer(const StoreCommand& command) {
  if (command.answer == nullptr || command.receivedLength <= 0 ||
      command.receivedLength != command.totalLength) {
    return;
  }
  SaveAnswer(std::span<const std::byte>(command.answer, static_cast<std::size_t>(command.receivedLength)),
             command.tradingDate);
}

const std::vector<DayRecord>* CLocalDataProvider::ReadDayData(std::span<const std::byte> request,
                                                              const foundation::BarRequestBody& body,
                                                              int mode, int adjust) {
  if (mode < 0 || mode > 2) return nullptr;
  if (!local_answers::ValidateRequest(request, 20, 0)) return nullptr;
  if (mode == 2 && body.skip != 0) return nullptr;
  const std::int16_t units = body.units;
  const std::string path =
      GetDataFilePath(&body.code, static_cast<std::uint16_t>(body.kind), 0, {}, &units);
  if (path.empty()) return nullptr;
  // One open, one status and one read per file. A path that is not a regular file (a pipe put in
  // its place) is refused without waiting for a writer.
  const BarFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat info {};
  if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const std::int64_t length = info.st_size;
  if (length < 1 || length % static_cast<std::int64_t>(DayRecord::kSize) != 0 ||
      length > kMaxBarFileBytes) {
    return nullptr;
  }
  const std::int64_t total = length / static_cast<std::int64_t>(DayRecord::kSize);
  if (mode != 1 && body.skip >= total) return nullptr;

  std::int64_t first = 0;
  std::int64_t count = total;
  if (mode == 0) {
    const std::int64_t need = static_cast<std::int64_t>(body.skip) + body.wanted;
    if (total < need) {
      count = total - body.skip;
    } else {
      first = total - need;
      count = body.wanted;
    }
  }
  if (count < 1) return nullptr;
  PeriodRequest period;
  period.units = mode == 1 ? body.units : 1;
  period.kind = static_cast<std::uint16_t>(body.kind);
  period.code = body.code;
  CBarCompressor& compressor = GetThreadWorkspace().compressor;
  const auto offset = first * static_cast<std::int64_t>(DayRecord::kSize);
  const std::vector<DayRecord>* result = nullptr;
  if (CBarCompressor::IsNative(period)) {
    // Bars that need no compression are read straight into the answer: one pass over the bytes.
    DayRecord* slot = compressor.NativeSlot(mode, static_cast<std::size_t>(count));
    if (slot == nullptr || !ReadBarsAt(file.Get(), offset, static_cast<std::size_t>(count), slot)) return nullptr;
    result = compressor.FinishNative(mode, period, adjust);
  } else {
    // The thread's read buffer grows to the longest file read and never shrinks, so a run over
    // many instruments reads into memory that is already there.
    std::vector<DayRecord>& bars = GetThreadWorkspace().bars;
    if (bars.size() < static_cast<std::size_t>(count)) bars.resize(static_cast<std::size_t>(count));
    if (!ReadBarsAt(file.Get(), offset, static_cast<std::size_t>(count), bars.data())) return nullptr;
    const std::span<DayRecord> read(bars.data(), static_cast<std::size_t>(count));
    result = compressor.Compress(read, &period, mode, adjust, true);
  }
  return result != nullptr && !result->empty() ? result : nullptr;
}

const std::vector<DayRecord>* CLocalDataProvider::ReadAllDayBars(std::span<const std::byte> record) {
  platform::ByteReader reader(record);
  foundation::StockCode code;
  if (!reader.Seek(20) || !foundation::ReadStockCode(reader, code)) return nullptr;
  foundation::BarRequestBody body;
  body.units = 1;
  body.kind = kKindDayBars;
  body.code = code;
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = ToWord(PacketType::Bars);
  head.count = 3;
  head.Write(writer);
  body.Write(writer);
  const std::vector<std::byte> request = writer.TakeBytes();
  return ReadDayData(request, body, 1, 0);
}

bool CLocalDataProvider::Open(const std::string&, const std::atomic<int>*) { return true; }

bool CLocalDataProvider::ReadBars(const foundation::StockCode& code, int, std::vector<DayRecord>& out) {
  const std::string path =
      m_installFolder.empty() ? std::string() : GetDataFilePath(&code, kKindDayBars, 0, m_installFolder);
  if (path.empty()) {
    out.clear();
    return false;
  }
  // ReadBarFile reuses the records out already holds and empties it on failure.
  return ReadBarFile(path, out) > 0;
}

}  // namespace marketdata
