#pragma once
// The big orders of a market apart from their windows: the band of lots a trade must lie in (kept
// in units of 100 lots in the application profile), the request of a market's big orders, the
// records of its answer and of the server's pushed trade stream, and the texts the big-order panel
// and dialogs show. Every answer is read within its received bytes: a record count is trusted only
// as far as whole records follow it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "childframe/RequestBatch.h"
#include "foundation/StockCode.h"

namespace pages::rightpanels {

// The band of a big order, in units of 100 lots.
struct MassLevels {
  std::int16_t lower = 4;
  std::int16_t upper = 8;
  bool operator==(const MassLevels&) const = default;
};

inline constexpr const char* kMassSection = "UserData";
inline constexpr const char* kMassLowerKey = "MassClassBegin";
inline constexpr const char* kMassUpperKey = "MassClassEnd";

// The levels of the application profile (4 and 8 when missing).
MassLevels ReadMassLevels();
// Writes both levels to the application profile.
bool WriteMassLevels(const MassLevels& levels);

// Whether a volume in lots lies in the band: lower × 100 ≤ lots < upper × 100.
bool InMassBand(std::int64_t lots, const MassLevels& levels);

// The band rule of the level dialogs.
enum class BandCheck { kValid, kNotIncreasing, kOutOfRange };
BandCheck CheckMassBand(std::int64_t lower, std::int64_t upper);
inline constexpr const char* kBandNotIncreasingText = "您设置的区间不是有效区间，右区间必须大于左区间！";
inline constexpr const char* kBandOutOfRangeText = "您设置的区间不是有效区间，有效区间为：〔4 - 30000 百手〕";
inline constexpr const char* kBandErrorTitle = "错误";
inline constexpr int kMassLevelMin = 4;
inline constexpr int kMassLevelMax = 30000;
// The message of a refused band; empty for a valid one.
std::string BandMessage(BandCheck check);

// " >= 400手 < 800手的大单" for the levels 4 and 8.
std::string MassCaption(const MassLevels& levels);

// The market type the request names: the instrument's, with the sub-types 0, 3 and 4 sent as 1.
std::uint16_t MassRequestMarketType(std::uint16_t marketType);

// The 164-byte big-order request (0x0901) of the instrument's market.
inline constexpr std::size_t kMassRequestBytes = 164;
inline constexpr std::uint16_t kMassRequestType = 0x0901;
childframe::RequestBuffer BuildMassRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                           const MassLevels& levels);

// One big trade: of the answer (volume in lots, time in minutes from the market's first opening
// minute) or of the pushed stream (volume in shares, trades 0).
struct MassTrade {
  std::int32_t time = 0;
  foundation::StockCode code;
  std::int32_t price = 0;
  std::int64_t volume = 0;
  std::int32_t trades = 0;
};

// The answer: i32 count at 144, 24-byte records from 148. The records that the received bytes
// hold whole, at most `count` of them.
inline constexpr std::size_t kMassAnswerRecordsAt = 148;
inline constexpr std::size_t kMassAnswerRecordBytes = 24;
std::vector<MassTrade> ReadMassAnswer(std::span<const std::byte> answer);

// The server's trade stream: an answer of type 0x0A01 whose key is also 0x0A01, an i16 count at
// 16 and 20-byte records from 18 (code, 2 unused bytes, i16 time, i32 price, u32 shares).
inline constexpr std::uint32_t kTradeStreamKey = 0x0A01;
inline constexpr std::size_t kTradeStreamRecordsAt = 18;
inline constexpr std::size_t kTradeStreamRecordBytes = 20;
bool IsTradeStream(std::span<const std::byte> answer);
std::vector<MassTrade> ReadTradeStream(std::span<const std::byte> answer);
// A trade stream packet of the records (tests and the test quote server).
std::vector<std::byte> BuildTradeStream(const std::vector<MassTrade>& trades);

// A volume formatted against 0 with no decimals, its first character (the colour mark) replaced by
// `marker`.
std::string MassVolumeText(std::int64_t volume, char marker);
// The count of underlying trades as a cell shows it: in 1..999998, else empty.
std::string MassTradeCountText(std::int32_t trades);

}  // namespace pages::rightpanels
