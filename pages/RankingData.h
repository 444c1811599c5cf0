#pragma once
// The rankings of the ranking tables and pages: the nine ranking kinds with their titles and value
// formats, the ranking word a page keeps in its code record, the two ranking requests (all nine
// kinds at once, 0x0205, and one N-minute ranking paged by the server, 0x020D) and the reading of
// their answers. Answers are outside input: every record is taken only from the bytes received,
// whatever counts the header claims.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

namespace pages {

class COrvGridTableSpe;

inline constexpr std::uint16_t kRankingRequestType = 0x0205;
inline constexpr std::uint16_t kMinuteRankingType = 0x020D;
// The ranking of one sector index's members, paged by the server as the N-minute ranking is.
inline constexpr std::uint16_t kBlockRankingType = 0x020E;
inline constexpr std::size_t kBlockRankingRequestSize = 68;
// All nine kinds.
inline constexpr std::uint16_t kAllRankingKinds = 0x1FF;
// The kind flags of the N-minute rise and fall rankings, and of the last kind of an answer.
inline constexpr std::uint16_t kFastRiseKind = 4;
inline constexpr std::uint16_t kFastFallKind = 8;
inline constexpr std::uint16_t kAmountKind = 256;
// Sizes of the requests, of a ranking record and of the answers' heads.
inline constexpr std::size_t kRankingRequestSize = 36;
inline constexpr std::size_t kRankingRecordSize = 16;
inline constexpr std::size_t kRankingHeadSize = 24;
inline constexpr std::size_t kMinuteHeadSize = 28;
// The rows asked for when the table cannot tell.
inline constexpr int kDefaultRankingRows = 9;
// The ranking period in minutes when the ranking word holds none.
inline constexpr int kDefaultRankingMinutes = 5;

// One ranking kind: its title, its index (0 to 8, the value format) and its flag (one bit, the
// wire's bit too); owner is the table that holds the copy.
struct RankingKind {
  std::string name;
  int index = 0;
  std::uint16_t flag = 0;
  COrvGridTableSpe* owner = nullptr;
};

// The nine kinds in the order of the nine-ranking grid.
std::span<const RankingKind> GetRankingKinds();
// A new copy of the kind with the flag; null when no kind has it.
std::unique_ptr<RankingKind> FindRankingKind(std::uint16_t flag);
// The order of the kinds' blocks in a 0x0205 answer: ascending flags.
std::span<const std::uint16_t> RankingOrder();

// The ranking word (second integer of a ranking page's code record): kind flag in bits 0-15,
// period in minutes in bits 24-31 (0: the default), bits 16-23 never changed here.
inline std::uint16_t RankingWordKind(std::uint32_t word) { return static_cast<std::uint16_t>(word & 0xFFFF); }
inline int RankingWordMinutes(std::uint32_t word) { return static_cast<int>(word >> 24); }
// Another kind: the period falls back to its default, bits 16-23 stay.
inline std::uint32_t RankingWordWithKind(std::uint32_t word, std::uint16_t flag) { return (word & 0x00FF0000u) | flag; }
// Another period in minutes, the kind stays. (Bits 16-23 are dropped, as the period menu does.)
inline std::uint32_t RankingWordWithMinutes(std::uint32_t word, int minutes) {
  return (static_cast<std::uint32_t>(minutes & 0xFF) << 24) | (word & 0xFFFFu);
}

// The title a ranking page shows for a kind: "%d分钟涨幅排名" / "%d分钟跌幅排名" for the N-minute
// kinds (5 when the word holds no period), else the kind's name.
std::string RankingTitle(const RankingKind& kind, std::uint32_t rankingWord);
// The name an answer gives the N-minute kinds: "%d分钟…" for a period, "快速涨幅排名" /
// "快速跌幅排名" without one; empty for answers of other kinds.
std::string RankingNameFromAnswer(std::int16_t kindFlags, std::int16_t period);
// The value text of a ranking value for the kind's index, with its sign mark first.
std::string RankingValueText(std::int32_t value, int kindIndex);

// Rows per kind of the comprehensive request: the whole rows that fit the client height, less
// one; 9 when the table has no grandparent or nothing positive is left.
int RankingRowsPerKind(int clientHeight, int rowHeight, bool hasGrandparent);
// Rows of the N-minute request: the whole rows that fit; 9 without parents or below 1.
int MinuteRankingRows(int clientHeight, int rowHeight, bool hasParents);

// The 36-byte comprehensive ranking request; a market type with bit 0x40 becomes 0x1301.
std::vector<std::byte> MakeRankingRequest(std::int8_t tag, std::uint32_t key, std::uint16_t marketType,
                                          std::int16_t rowsPerKind);
// The 36-byte N-minute ranking request; the connection byte keeps bits 0 and 1 of `connection`
// and carries connection kind 1 (quotes) in bits 2-7.
std::vector<std::byte> MakeMinuteRankingRequest(std::int8_t tag, std::uint8_t connection, std::uint32_t key,
                                                std::uint16_t marketType, std::uint16_t kindFlags,
                                                std::uint16_t minutes, std::int16_t first, std::int16_t rows);

// The 68-byte ranking request of a sector index's members: the sector's code text from byte 20,
// the kind's flag at 52, the period byte (the ranking word's top byte) at 54, the first index at
// 56 and the rows wanted at 58; connection kind 1.
std::vector<std::byte> MakeBlockRankingRequest(std::int8_t tag, std::uint32_t key, std::string_view sectorCode,
                                               std::uint16_t kindFlags, std::uint16_t period, std::uint16_t first,
                                               std::int16_t rows);

// One ranking record.
struct RankingRecord {
  foundation::StockCode code;
  std::uint32_t price = 0;
  std::int32_t value = 0;
};

// The fields both answers share, and their records.
struct RankingAnswer {
  std::uint16_t type = 0;
  std::int8_t tag = 0;
  std::uint32_t key = 0;
  std::int16_t kindFlags = 0;
  std::int16_t count = 0;   // records per kind as sent
  std::int16_t total = 0;   // N-minute answers: instruments in the whole ranking
  std::int16_t period = 0;
  std::int16_t first = 0;   // N-minute answers: ranking index of the first record
  std::vector<RankingRecord> records;
};

// Reads an answer's head (24 bytes; an N-minute answer's 28); false when the bytes do not hold it.
bool ReadRankingHead(std::span<const std::byte> answer, RankingAnswer& out);
// A 0x020D answer: its head and the records the bytes hold, at most the count sent (below 1: none).
bool ParseMinuteRanking(std::span<const std::byte> answer, RankingAnswer& out);
// A 0x020E answer: the head and records of an N-minute answer (the same 28-byte head).
bool ParseBlockRanking(std::span<const std::byte> answer, RankingAnswer& out);
// A 0x0205 answer cut into one block per kind present in its flags, in RankingOrder: each block
// has the answer's head with its own flag and the records of that kind that the bytes hold. Empty
// for a short answer, another type or flags below 1.
std::vector<RankingAnswer> SplitRankingAnswer(std::span<const std::byte> answer);

}  // namespace pages
