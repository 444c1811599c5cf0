#pragma once
// What every row filler shares: the now-data and trade data of a row read with bounds checks, the
// walk over the filler's fields (the table's column of each, the show value that replaces a
// computed cell), and the cell kinds the fillers write through the table's cell setters.
// User-interface thread only; the working texts live for the whole run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "grids/framework/CZQGridTable.h"
#include "grids/framework/TableTypes.h"

namespace grids::filler {

// The now-data layouts of the market classes, in bytes.
inline constexpr std::size_t kStockNowBytes = 112;
inline constexpr std::size_t kIndexNowBytes = 80;
inline constexpr std::size_t kHKNowBytes = 108;
inline constexpr std::size_t kFuturesNowBytes = 96;
inline constexpr std::size_t kForexNowBytes = 24;
inline constexpr std::size_t kPriceOfferBytes = 96;
inline constexpr std::size_t kTradeBytes = 24;

// Little-endian fields of a record; a field beyond its end reads 0.
class RecordBytes {
 public:
  RecordBytes(const void* data, std::size_t size)
      : m_data(static_cast<const unsigned char*>(data)), m_size(data != nullptr ? size : 0) {}
  std::size_t Size() const { return m_size; }
  std::uint32_t U32(std::size_t offset) const {
    if (offset > m_size || m_size - offset < 4) return 0;
    const unsigned char* p = m_data + offset;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  std::uint16_t U16(std::size_t offset) const {
    if (offset > m_size || m_size - offset < 2) return 0;
    return static_cast<std::uint16_t>(m_data[offset] | m_data[offset + 1] << 8);
  }
  float F32(std::size_t offset) const {
    const std::uint32_t bits = U32(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

 private:
  const unsigned char* m_data;
  std::size_t m_size;
};

// The four prices every now-data layout starts with, in price units.
struct OpeningPrices {
  std::int32_t open, high, low, latest;
  explicit OpeningPrices(const RecordBytes& now)
      : open(now.I32(0)), high(now.I32(4)), low(now.I32(8)), latest(now.I32(12)) {}
};

// The trade part of a real-time record (all 0 without one).
struct TradeFields {
  std::uint16_t minute = 0;       // minute index of the last update, from 0
  std::int32_t current = 0;       // shares
  std::int32_t outer = 0;         // shares traded at the ask
  std::int32_t inner = 0;         // shares traded at the bid
  std::int32_t peRatio = 0;       // price-earnings ratio x 100 (Hong Kong)
};
TradeFields ReadTradeFields(const void* tradeData);

// A 64-bit result taken into the setters' 32-bit range.
constexpr std::int32_t Clamp32(std::int64_t v) {
  return v > std::numeric_limits<std::int32_t>::max()   ? std::numeric_limits<std::int32_t>::max()
         : v < std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::min()
                                                         : static_cast<std::int32_t>(v);
}
// The whole part of a double in the 32-bit range (0 for a value that is not a number).
std::int32_t Truncate32(double v);
// Rounded half away from zero, in the 32-bit range.
std::int32_t Round32(double v);
// "+", "-" or " " as value is above, below or equal to reference.
std::string_view DirectionMark(std::int64_t value, std::int64_t reference);
// The volume ratio: today's volume per minute against the five-day average's (in hands), x 100;
// 0 without an average.
std::int32_t VolumeRatio(std::uint32_t totalVolume, std::uint32_t fiveDayAverage, foundation::MarketType type,
                         std::uint16_t minute);
// The order ratio of the bid and ask sums, x 10000 (0 for a balanced or empty book).
std::int32_t OrderRatio(std::int64_t bids, std::int64_t asks);
// A finance value that is missing (the finance layer's mark, or not a number) counts as 0.
double FinanceOrZero(double value);

// The walk of one row: finds the column of each field and writes its cell.
class RowFrame {
 public:
  RowFrame(CZQGridTable& table, const RowFillArgs& args);

  const foundation::CStockRecord& Stock() const { return *m_args.stock; }
  foundation::MarketType Type() const { return m_type; }
  const RowFillArgs& Args() const { return m_args; }

  // The column of the field when its value is to be computed; -1 when the table does not show
  // the field or its show value was written instead.
  int Column(int fieldId);
  // Whether the table has a column for the field (the first of a pair of fields).
  bool Shows(int fieldId) const { return m_table.GetFieldColumn(fieldId) >= 0; }

  void Value(int col, std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
             std::uint16_t extraFlags = 0);
  // A price in price units against the reference.
  void Price(int col, std::int32_t value, std::int32_t reference) {
    Value(col, value, reference, m_args.priceUnit, m_args.priceDecimals);
  }
  // A count that may pass the signed 32-bit range (an unsigned total volume) in units, no decimals.
  void Count(int col, std::uint32_t value, std::int32_t unit);
  void Double(int col, double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals);
  void Text(int col, std::string_view text);
  // The cells that stock, index and Hong Kong rows share: the reciprocal price (unit x unit over
  // the latest price, against the reference itself), the change over the previous close in
  // percent (with zeroFixed a zero change shows " 0.00"), the amplitude over the instrument's
  // own previous close.
  void Reciprocal(int col, std::int32_t latest, std::int32_t reference);
  void ChangePercent(int col, std::int64_t change, std::int32_t reference, bool zeroFixed);
  void Amplitude(int col, std::int32_t high, std::int32_t low);
  // The empty value: 0, which every setter shows as the empty-value text.
  void Empty(int col) { Value(col, 0, 0, 1, 0); }

 private:
  std::uint16_t Flags(std::uint16_t extra) const;

  CZQGridTable& m_table;
  const RowFillArgs& m_args;
  foundation::MarketType m_type;
};

// The local date and time text of seconds since 1970 ("%d-%d-%d %d:%d:%d", or "%d-%d-%d" when
// dateOnly, or "%d:%d:%d" within 1970); the empty-value text for 0 or less.
std::string QuoteTimeText(std::int64_t seconds, bool dateOnly);

}  // namespace grids::filler
