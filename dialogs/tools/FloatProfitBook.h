#pragma once
// The paper book of the floating profit-and-loss calculator ("浮动盈亏计算器"): one trade per
// instrument code with the buy and sell lots the user typed in, the averages and net quantities
// that follow from them, the realised profit after a fee rate in per mille and the floating
// profit against a live price; and the calculation history file (".ykh") that holds the whole
// book. All arithmetic is in single precision, as the values are kept.
//
// History file (archive form, little-endian): f64 capital, f64 available cash, f32 rate, i32 N,
// then N trades: the six code characters, the u16 market type, strings code text and name, f32
// average buy, i32 net buy, f32 average sell, i32 net sell, string opening date, f32 realised and
// f32 floating profit, and the four lot lists (buy added, buy withdrawn, sell added, sell
// withdrawn), each an i32 count and that many (i32 quantity, f32 price).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"

namespace platform {
class Archive;
}  // namespace platform

namespace dialogs {

struct TradeLot {
  float price = 0.0F;
  std::int32_t quantity = 0;
  friend bool operator==(const TradeLot&, const TradeLot&) = default;
};

class CFloatProfitTrade {
 public:
  CFloatProfitTrade() = default;
  CFloatProfitTrade(const CFloatProfitTrade&) = default;
  CFloatProfitTrade& operator=(const CFloatProfitTrade&) = default;
  virtual ~CFloatProfitTrade() = default;

  // Writes the trade, or reads it in place of what it holds; false when the archive fails.
  virtual bool Serialize(platform::Archive& archive);

  foundation::StockCode code;
  std::string codeText;
  std::string name;
  std::vector<TradeLot> buyAdded;
  std::vector<TradeLot> buyWithdrawn;
  std::vector<TradeLot> sellAdded;
  std::vector<TradeLot> sellWithdrawn;
  float averageBuy = 0.0F;
  std::int32_t netBuy = 0;
  float averageSell = 0.0F;
  std::int32_t netSell = 0;
  float realized = 0.0F;   // "盈亏"
  float floating = 0.0F;   // "浮动盈亏"
  std::string openedOn;    // "%d/%d/%d"
};

// The whole book as the history file holds it.
struct FloatProfitBook {
  double capital = 0.0;
  double cash = 0.0;
  float rate = 10.0F;
  std::vector<CFloatProfitTrade> trades;
};

// Writes the book, or reads one whole; false (and `book` untouched) when the file is short or
// damaged. Counts are checked against the bytes that remain, so no count allocates beyond them.
bool SerializeBook(platform::Archive& archive, FloatProfitBook& book);

// One side's average price and net quantity from its added and withdrawn lots: sum of quantity
// x price over the added ones less that over the withdrawn ones; the average is sum / q while
// q > 0, else 0.
void RecomputeSide(const std::vector<TradeLot>& added, const std::vector<TradeLot>& withdrawn, float& average,
                   std::int32_t& net);
// (S - B) x s - s x S x t / 1000 - s x B x t / 1000.
float RealizedProfit(const CFloatProfitTrade& trade, float ratePerMille);
// capital - sum over the trades of (b x B - s x S) + (b x B + s x S) x t / 1000.
double AvailableCash(double capital, const std::vector<CFloatProfitTrade>& trades, float ratePerMille);
// (price / unit - B) x (b - s); `price` in 1/unit of the currency, a unit below 1 counts as 1000.
float FloatingProfit(const CFloatProfitTrade& trade, std::int32_t price, std::int32_t unit);

// The nine texts of a trade's row.
std::vector<std::string> TradeRowTexts(const CFloatProfitTrade& trade);
// "%.2f/%.2f" of the realised and of the floating profits of the trades.
std::string TotalsText(const std::vector<CFloatProfitTrade>& trades);
// "千分之" and the rate with one decimal.
std::string RateText(float ratePerMille);

// The 0x0201 request of the codes: 20 + 8 x count bytes, tag 0x67, the count at 16, the codes from
// 20; empty for no code.
inline constexpr std::uint8_t kFloatProfitTag = 0x67;
std::vector<std::byte> BuildQuoteRequest(std::span<const foundation::StockCode> codes);
// Applies an answer of that request: the floating profit of every trade whose six code characters
// equal a row's (rows stepped by their own length, or by the market type of the code at byte 8
// when the row's market gives none). False when the answer is not one of those.
bool ApplyQuoteAnswer(std::span<const std::byte> answer, std::vector<CFloatProfitTrade>& trades,
                      std::vector<std::size_t>* changed = nullptr);

}  // namespace dialogs
