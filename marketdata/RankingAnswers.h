#pragma once
// The rankings of the test quote server, of the sample program folder and of the local data
// provider's sector ranking, worked out from the instruments' quotes where they are given, else
// from their previous closes and a step number that moves the prices: the comprehensive answer
// (0x0205: the kinds asked for in ascending flag order, N records each) and the N-minute answer
// (0x020D: one kind, its total, the first index and the period) and the ranking of a sector's
// members (0x020E, paged in the same way).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

inline constexpr std::uint16_t kRankingType = 0x0205;
inline constexpr std::uint16_t kMinuteRankingType = 0x020D;
inline constexpr std::uint16_t kBlockRankingType = 0x020E;

struct RankedInstrument {
  foundation::StockCode code;
  std::int32_t previousClose = 0;
  // The instrument's quote where the caller has one (price units; the amount in yuan): the day's
  // rise, amplitude and amount are then its own, as its quote rows show them. A price of 0: none,
  // the figures walk from the previous close.
  std::int32_t price = 0;
  std::int32_t high = 0;
  std::int32_t low = 0;
  double amount = 0;
  // The volumes of the bid and of the ask side of its book (all levels the quote carries); with
  // either above 0 its bid ratio (委比) is its own, as its panel shows it.
  double bidVolume = 0;
  double askVolume = 0;
};

// The instruments of a ranking of the market type: its own when it has some, else every stock
// that is no index.
std::vector<RankedInstrument> RankingMembers(const std::vector<RankedInstrument>& all, foundation::MarketType type);

// The answer to a 0x0205 request (36 bytes; none for a short one or another type).
std::string AnswerRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step);
// The answer to a 0x020D request.
std::string AnswerMinuteRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step);
// The answer to a 0x020E request (a sector index's members, paged as 0x020D; the answer has the
// 0x020D layout); none for a short request or one without a code text.
std::string AnswerBlockRanking(std::span<const std::byte> request, const std::vector<RankedInstrument>& all, int step);

// The comprehensive answer of all nine kinds for the market, as the local store keeps it
// (rows per kind, period 0).
std::string StoredRanking(foundation::MarketType type, const std::vector<RankedInstrument>& all, int rows, int step);

}  // namespace marketdata
