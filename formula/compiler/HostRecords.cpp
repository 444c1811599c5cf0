#include "formula/compiler/HostRecords.h"

#include <bit>
#include <cstring>

#include "formula/compiler/FormulaValue.h"
#include "marketdata/QuoteFieldValues.h"

namespace formula {
namespace {

// The report column ids that name the same fields as the numbers 3 to 23 and 37 to 39 become
// those numbers; any other number stays as it is.
std::int32_t FieldOfColumn(std::int32_t column) {
  if (column < 0 || column > 0xFFFF) return column;
  const int field = marketdata::QuoteFieldOfFieldId(static_cast<std::uint16_t>(column));
  return field != 0 ? field : column;
}

std::int32_t WordOfFloat(float value) { return std::bit_cast<std::int32_t>(value); }

}  // namespace

double GetDynaField(const DynaQuoteRecord& r, std::int32_t field, double priceUnit) {
  const double unit = priceUnit > 0.0 ? priceUnit : 1.0;
  const std::int64_t hand = r.handSize >= 1 ? r.handSize : 100;
  const auto hands = [hand](std::int64_t volume) { return static_cast<double>(volume / hand); };
  std::int64_t bids = 0;
  std::int64_t asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += r.bidVolume[k];
    asks += r.askVolume[k];
  }
  switch (FieldOfColumn(field)) {
    case 3: return r.previousClose / unit;
    case 4: return r.open / unit;
    case 5: return r.high / unit;
    case 6: return r.low / unit;
    case 7: return r.last / unit;
    case 8: return hands(r.totalVolume);
    case 9: return hands(r.currentVolume);
    case 10: return r.amount / 10000.0;
    // Without volume there is no average price (a quotient by 0 would be infinite).
    case 11: return r.totalVolume != 0 ? r.amount / static_cast<double>(r.totalVolume) : LowestValue;
    case 12: return (static_cast<double>(r.last) - r.previousClose) / unit;
    case 13:
      if (r.previousClose == 0) return LowestValue;
      return (static_cast<double>(r.high) - r.low) * 100.0 / r.previousClose;
    case 14:
      if (r.previousClose == 0 || r.last == 0) return LowestValue;
      return (static_cast<double>(r.last) - r.previousClose) * 100.0 / r.previousClose;
    case 15:
      if (bids + asks == 0 || bids == asks) return LowestValue;
      return static_cast<double>(bids - asks) * 10000.0 / static_cast<double>(bids + asks) / 100.0;
    case 16: return static_cast<double>((bids - asks) / hand);
    case 17:
      if (r.averageVolume5 == 0) return LowestValue;
      return static_cast<double>(r.totalVolume) * 100.0 * r.dayMinutes /
             (static_cast<double>(r.averageVolume5) * (r.elapsedMinutes + 1.0)) / 100.0;
    case 18:
    case 25: return hands(r.bidVolume[0]);
    case 26: return hands(r.bidVolume[1]);
    case 27: return hands(r.bidVolume[2]);
    case 19:
    case 31: return hands(r.askVolume[0]);
    case 32: return hands(r.askVolume[1]);
    case 33: return hands(r.askVolume[2]);
    case 20:
    case 28: return r.bidPrice[0] / unit;
    case 29: return r.bidPrice[1] / unit;
    case 30: return r.bidPrice[2] / unit;
    case 21:
    case 34: return r.askPrice[0] / unit;
    case 35: return r.askPrice[1] / unit;
    case 36: return r.askPrice[2] / unit;
    case 22: return hands(r.innerVolume);
    case 23: return hands(r.outerVolume);
    case 37:
      if (r.capital > 10000.0) return r.totalVolume / (r.capital / 10000.0) / 10000.0;
      if (r.capital == 0.0) return 0.0;
      return r.totalVolume / r.capital / 10000.0;
    case 38: return hands(r.averageVolume5);
    case 39: {
      const double product = unit * r.earningsPerShare;
      if (product == 0.0 || r.last == 0) return LowestValue;
      return r.last / product;
    }
    case 41: {
      const std::int32_t amountWord = WordOfFloat(r.amount);
      const std::int32_t priceWord = r.askPrice[1];
      if (amountWord == 0 || priceWord == 0) return 0.0;
      return static_cast<double>(amountWord) - static_cast<double>(priceWord);
    }
    case 42: return WordOfFloat(r.amount);
    case 43: return r.askPrice[1];
    default: return LowestValue;
  }
}

}  // namespace formula
