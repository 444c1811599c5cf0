#pragma once
// The records of the detail tables of one instrument and the rules that turn the quote server's
// answers into them: the day's trades (the tick list answer, per-stock tick lists and live quotes)
// and the price levels of the price table with their outer/inner split. Answers come from outside:
// every count is held to the bytes received and a walk stops at the first record that does not fit.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/CStockRecord.h"

namespace grids::detail {

using Bytes = std::span<const std::byte>;

// One trade of the day (24 bytes in answers).
struct TickRecord {
  static constexpr std::size_t kSize = 24;
  std::int16_t minute = 0;     // minute index of the trading day
  std::uint8_t buyer = 0;      // non-zero: bought at the ask (futures)
  std::int8_t sequence = 0;    // number of the trade within its minute
  std::int32_t price = 0;      // price units; 0: the tick carries no price
  std::uint32_t volume = 0;    // cumulative in tick answers of most classes, else the trade's own
  std::int32_t bid = 0;
  std::int32_t ask = 0;
  std::int32_t extra = 0;      // futures and foreign markets: open interest; Hong Kong: trade kind

  // False (the record unchanged) when the bytes hold fewer than 24.
  bool Read(Bytes bytes);
  void Write(std::byte* out) const;
};

// The tick-list request (and its Hong Kong companion 0x0A06): 28 bytes.
inline constexpr std::size_t kTickRequestBytes = 28;
std::vector<std::byte> BuildTickRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                        const foundation::StockCode& code);

// The trades a 0x0601 answer holds: its count (byte 16) held to the whole records present.
std::vector<TickRecord> ReadTickAnswer(Bytes answer);
// The trades of the instrument's entry in a per-stock list answer (0x0A06, 0x0B09): entries of
// {code, int32 n, n trades} from byte 20, the entry count at byte 16. Empty when the instrument has
// no entry or its trades do not fit.
std::vector<TickRecord> ReadPerStockTicks(Bytes answer, const foundation::StockCode& code);

// What the tick list keeps of an answer's trades.
struct TickListRules {
  foundation::MarketType type = 0;
  int volumeUnit = 100;
  // The market's current minute index; -1 without a market entry.
  int currentMinute = -1;
};
// The trades of the tick detail from a tick answer (oldest first, each with its own volume) and,
// through lastTotal, the cumulative volume of the answer's last trade (0 for the classes whose
// answers carry single trades).
std::vector<TickRecord> BuildTickList(std::span<const TickRecord> ticks, const TickListRules& rules,
                                      std::uint32_t& lastTotal);

// One traded price of the price table.
struct PriceLevel {
  std::int32_t price = 0;
  std::int32_t volume = 0;
  std::int32_t inner = 0;  // 内盘: traded nearer the bid
  std::int32_t outer = 0;  // 外盘: traded nearer the ask
  float trades = 0;
  float average = 0;
};

// The bar scale shared by the outer and inner columns (in shares).
struct BarScale {
  std::int64_t top = 0;
  std::int64_t bottom = 0;
  bool valid = false;
};

// The price levels of one instrument's day, highest price first.
class PriceLevels {
 public:
  const std::vector<PriceLevel>& Levels() const { return m_levels; }
  std::vector<PriceLevel>& MutableLevels() { return m_levels; }
  std::int64_t TotalVolume() const;
  std::int32_t LastVolume() const { return m_lastVolume; }
  void Clear();
  // The level of a price (its index) or -1; insertAt: where a new level of the price goes.
  int Find(std::int32_t price, int* insertAt) const;
  // Adds the trades of a tick answer (cumulative volumes unless singleTrades); limit: the market's
  // current minute index. The number of trades taken.
  int AddTicks(std::span<const TickRecord> ticks, int limit, bool singleTrades);
  // A live quote: 0 nothing taken, 1 an existing level grew, 2 a level was inserted (at *at).
  int AddQuote(std::int32_t price, std::int32_t cumulative, std::int32_t bid, std::int32_t ask, bool index,
               int* at = nullptr);
  // The common scale of the two bar columns; not valid without levels or when all extremes are 0.
  BarScale Scale() const;

 private:
  std::vector<PriceLevel> m_levels;
  std::int32_t m_lastTotal = 0;
  std::int32_t m_lastVolume = 0;
  TickRecord m_lastTick;
  std::int32_t m_lastQuoteVolume = 0;
};

}  // namespace grids::detail
