// The row-filler frame and the fillers of Shanghai and Shenzhen stock and index rows.

#include <cmath>
#include <cstdio>
#include <ctime>

#include "grids/framework/RowFillerFrame.h"
#include "marketdata/FinanceData.h"
#include "marketdata/TradingSessions.h"
#include "settings/CSysConfig.h"

namespace grids {

namespace filler {

TradeFields ReadTradeFields(const void* tradeData) {
  TradeFields fields;
  const RecordBytes bytes(tradeData, tradeData != nullptr ? kTradeBytes : 0);
  fields.minute = bytes.U16(0);
  fields.current = bytes.I32(4);
  fields.outer = bytes.I32(8);
  fields.inner = bytes.I32(12);
  fields.peRatio = bytes.I32(20);
  return fields;
}

std::int32_t Truncate32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int32_t Round32(double v) { return Truncate32(v > 0 ? v + 0.5 : v - 0.5); }

std::string_view DirectionMark(std::int64_t value, std::int64_t reference) {
  return value > reference ? "+" : value < reference ? "-" : " ";
}

double FinanceOrZero(double value) {
  return !std::isfinite(value) || value == -2147483648.0 ? 0.0 : value;
}

RowFrame::RowFrame(CZQGridTable& table, const RowFillArgs& args)
    : m_table(table), m_args(args), m_type(args.stock->Code().marketType) {}

int RowFrame::Column(int fieldId) {
  // The working texts of every filler, kept for the whole run.
  static std::string codeText;
  static std::string showValue;
  codeText = m_args.stock->GetCodeText();
  const int col = m_table.FindFieldColumn(fieldId, codeText, m_type, &showValue);
  if (col < 0) return -1;
  if (showValue.empty()) return col;
  Text(col, showValue);
  return -1;
}

std::uint16_t RowFrame::Flags(std::uint16_t extra) const {
  // The fillers find the column index themselves.
  return static_cast<std::uint16_t>((m_args.cellFlags | extra | 0x08) & ~0x01);
}

void RowFrame::Value(int col, std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                     std::uint16_t extraFlags) {
  m_table.SetCellValue(m_args.row, col, value, reference, unit, decimals, Flags(extraFlags), m_args.hintStyle);
}

void RowFrame::Count(int col, std::uint32_t value, std::int32_t unit) {
  if (value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    Value(col, static_cast<std::int32_t>(value), 0, unit, 0);
  } else {
    Double(col, static_cast<double>(value), 0, unit, 0);
  }
}

void RowFrame::Double(int col, double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals) {
  m_table.SetCellDouble(m_args.row, col, value, reference, unit, decimals, Flags(0), m_args.hintStyle);
}

void RowFrame::Reciprocal(int col, std::int32_t latest, std::int32_t reference) {
  const std::int64_t unit = m_args.priceUnit;
  Price(col, Clamp32(latest != 0 ? unit * unit / latest : 0), reference);
}

void RowFrame::ChangePercent(int col, std::int64_t change, std::int32_t reference, bool zeroFixed) {
  if (reference == 0) {
    Value(col, 0, 0, 0, m_args.priceDecimals);
  } else {
    Value(col, Clamp32(change * 100), 0, reference, m_args.priceDecimals, zeroFixed && change == 0 ? 0x40 : 0);
  }
}

void RowFrame::Amplitude(int col, std::int32_t high, std::int32_t low) {
  const std::int32_t previousClose = m_args.stock->PreviousClose();
  if (previousClose <= 0) {
    Value(col, 0, 0, 0, 2);
  } else {
    Value(col, Clamp32((std::int64_t{high} - low) * 100), 0, previousClose, 2);
  }
}

void RowFrame::Text(int col, std::string_view text) {
  m_table.SetCellString(m_args.row, col, text, Flags(0), m_args.hintStyle);
}

std::string QuoteTimeText(std::int64_t seconds, bool dateOnly) {
  if (seconds <= 0) return settings::GetEmptyValueText();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return settings::GetEmptyValueText();
  char text[64];
  const int year = local.tm_year + 1900;
  if (year > 1970 && dateOnly) {
    std::snprintf(text, sizeof text, "%d-%d-%d", year, local.tm_mon + 1, local.tm_mday);
  } else if (year > 1970) {
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", year, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
  } else {
    std::snprintf(text, sizeof text, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
  }
  return text[0] != '\0' ? std::string(text) : settings::GetEmptyValueText();
}

std::int32_t VolumeRatio(std::uint32_t totalVolume, std::uint32_t fiveDayAverage, foundation::MarketType type,
                         std::uint16_t minute) {
  if (fiveDayAverage == 0) return 0;
  const double dayMinutes = marketdata::GetMarketTypeEnd(type);
  const double r = static_cast<double>(totalVolume) * dayMinutes /
                   (static_cast<double>(fiveDayAverage) * (static_cast<double>(minute) + 1.0));
  return Round32(r);
}

std::int32_t OrderRatio(std::int64_t bids, std::int64_t asks) {
  if (bids + asks == 0 || bids - asks == 0) return 0;
  return Round32(static_cast<double>(bids - asks) * 10000.0 / static_cast<double>(bids + asks));
}

}  // namespace filler

using namespace filler;

int CZQGridTable::FillStockRow(const RowFillArgs& args) {
  const RecordBytes now(args.nowData, args.nowDataSize);
  if (args.stock == nullptr || now.Size() < kStockNowBytes) return 0;
  RowFrame f(*this, args);
  const TradeFields trade = ReadTradeFields(args.tradeData);
  const foundation::CStockRecord& stock = f.Stock();
  const foundation::StockCode& code = stock.Code();
  const std::int32_t ref = args.prevClose;
  const std::int32_t unit = args.priceUnit;
  const auto [open, high, low, latest] = OpeningPrices(now);
  const std::uint32_t volume = now.U32(16);
  const float amount = now.F32(20);
  const auto bidPrice = [&](int k) { return now.I32(24 + 8 * static_cast<std::size_t>(k)); };
  const auto bidVolume = [&](int k) { return now.I32(28 + 8 * static_cast<std::size_t>(k)); };
  const auto askPrice = [&](int k) { return now.I32(64 + 8 * static_cast<std::size_t>(k)); };
  const auto askVolume = [&](int k) { return now.I32(68 + 8 * static_cast<std::size_t>(k)); };
  const std::int32_t lot = now.I32(104) > 0 ? now.I32(104) : 100;
  const std::int32_t extra = now.I32(108);
  const std::int64_t change = latest != 0 ? std::int64_t{latest} - ref : 0;
  int col = -1;

  if ((col = f.Column(10076)) >= 0) f.Text(col, DirectionMark(latest, ref));
  if ((col = f.Column(10077)) >= 0) f.Reciprocal(col, latest, ref);
  if ((col = f.Column(10048)) >= 0) f.Price(col, open, ref);
  if ((col = f.Column(10049)) >= 0) f.Price(col, latest, ref);
  if ((col = f.Column(10050)) >= 0) {
    f.Value(col, Clamp32(change), 0, unit, args.priceDecimals, change == 0 ? 0x40 : 0);
  }
  if ((col = f.Column(10051)) >= 0) f.Count(col, volume, lot);
  if ((col = f.Column(10052)) >= 0) f.Value(col, trade.current, 0, lot, 0);
  if ((col = f.Column(10053)) >= 0) f.Price(col, high, ref);
  if ((col = f.Column(10054)) >= 0) f.Price(col, low, ref);
  if ((col = f.Column(10055)) >= 0) f.Price(col, bidPrice(0), ref);
  if ((col = f.Column(10056)) >= 0) f.Price(col, askPrice(0), ref);
  if ((col = f.Column(10057)) >= 0) f.ChangePercent(col, change, ref, true);
  if ((col = f.Column(10059)) >= 0) f.Price(col, stock.PreviousClose(), ref);
  if ((col = f.Column(10060)) >= 0) {
    const auto average = static_cast<std::uint32_t>(stock.BaseVolume());
    // Without a five-day average the cell keeps what it showed.
    if (average > 0) f.Value(col, VolumeRatio(volume, average, f.Type(), trade.minute), 0, 100, 2);
  }
  if ((col = f.Column(10062)) >= 0) f.Value(col, bidVolume(0), 0, lot, 0);
  if ((col = f.Column(10061)) >= 0) f.Price(col, bidPrice(0), ref);
  if ((col = f.Column(10063)) >= 0) f.Price(col, askPrice(0), ref);
  if ((col = f.Column(10064)) >= 0) f.Value(col, askVolume(0), 0, lot, 0);
  if ((col = f.Column(10065)) >= 0) f.Value(col, trade.inner, 0, lot, 0);
  if ((col = f.Column(10066)) >= 0) f.Value(col, trade.outer, 0, lot, 0);
  if ((col = f.Column(10067)) >= 0) f.Double(col, amount, 0, 10000, 2);
  if ((col = f.Column(10069)) >= 0) {
    const std::int32_t average =
        volume != 0 ? Truncate32(static_cast<double>(amount) * unit / static_cast<double>(volume)) : 0;
    f.Price(col, average, ref);
  }
  if ((col = f.Column(10070)) >= 0) f.Amplitude(col, high, low);
  std::int64_t bids = 0;
  std::int64_t asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += bidVolume(k);
    asks += askVolume(k);
  }
  if ((col = f.Column(10071)) >= 0) f.Value(col, OrderRatio(bids, asks), 0, 100, 2);
  if ((col = f.Column(10072)) >= 0) f.Value(col, Clamp32(bids - asks), 0, lot, 0);
  for (int k = 0; k < 5; ++k) {
    if ((col = f.Column(10102 + 2 * k)) >= 0) f.Price(col, bidPrice(k), ref);
    if ((col = f.Column(10103 + 2 * k)) >= 0) f.Value(col, bidVolume(k), 0, lot, 0);
  }
  for (int k = 0; k < 5; ++k) {
    if ((col = f.Column(10112 + 2 * k)) >= 0) f.Price(col, askPrice(k), ref);
    if ((col = f.Column(10113 + 2 * k)) >= 0) f.Value(col, askVolume(k), 0, lot, 0);
  }
  if ((col = f.Column(10126)) >= 0) f.Value(col, extra, 0, 10000, args.priceDecimals);
  if ((col = f.Column(10127)) >= 0) f.Value(col, extra, 0, 100, args.priceDecimals);
  if ((col = f.Column(10122)) >= 0) {
    double turnover = 0;
    if (const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&code)) {
      const double capital = FinanceOrZero(marketdata::GetFinanceValue(finance, &code));
      // One rule for every share capital, as the quote table beside the charts has it.
      if (capital > 0) turnover = static_cast<double>(volume) / (capital / 10000.0);
    }
    f.Value(col, Truncate32(turnover), 0, 10000, 2);
  }
  if ((col = f.Column(10123)) >= 0) f.Count(col, static_cast<std::uint32_t>(stock.BaseVolume()), 1);
  if ((col = f.Column(10124)) >= 0) {
    double perShare = 0;
    if (const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&code)) {
      perShare = static_cast<double>(unit) * FinanceOrZero(marketdata::GetFinanceFloat(finance, 11195));
    }
    if (perShare > 0 && latest != 0) {
      f.Value(col, Truncate32(static_cast<double>(latest) / perShare * unit), 0, unit, 2);
    } else {
      f.Value(col, 0, 0, 1, 2);
    }
  }
  return 1;
}

int CZQGridTable::FillIndexRow(const RowFillArgs& args) {
  const RecordBytes now(args.nowData, args.nowDataSize);
  if (args.stock == nullptr || now.Size() < kIndexNowBytes) return 0;
  RowFrame f(*this, args);
  const TradeFields trade = ReadTradeFields(args.tradeData);
  const foundation::CStockRecord& stock = f.Stock();
  const std::int32_t ref = args.prevClose;
  const std::int32_t unit = args.priceUnit;
  const std::int16_t dec = args.priceDecimals;
  const auto [open, high, low, latest] = OpeningPrices(now);
  const std::uint32_t volume = now.U32(16);
  const float amount = now.F32(20);
  const std::int32_t totalBids = now.I32(32);
  const std::int32_t totalAsks = now.I32(36);
  const std::int32_t volumeUnit = now.I32(76);
  const std::int32_t lot = volumeUnit != 0 ? volumeUnit : 100;
  const std::int64_t change = latest != 0 ? std::int64_t{latest} - ref : 0;
  int col = -1;

  // The first field of a pair (a stock caption) serves the quantity; the second (its futures
  // caption) only when the table has no column for the first.
  const auto pair = [&](int first, int second, auto&& write) {
    if (f.Shows(first)) {
      if ((col = f.Column(first)) >= 0) write(col);
    } else if ((col = f.Column(second)) >= 0) {
      write(col);
    }
  };
  if ((col = f.Column(10076)) >= 0) f.Text(col, DirectionMark(latest, ref));
  if ((col = f.Column(10077)) >= 0) f.Reciprocal(col, latest, ref);
  pair(10048, 10154, [&, value = open](int c) { f.Price(c, value, ref); });
  pair(10049, 10170, [&, value = latest](int c) { f.Price(c, value, ref); });
  if (f.Shows(10050)) {
    if ((col = f.Column(10050)) >= 0) f.Value(col, Clamp32(change), 0, unit, dec);
  } else if ((col = f.Column(10177)) >= 0) {
    f.Value(col, ref > 0 ? Clamp32(change) : 0, 0, unit, dec);
  }
  if (f.Shows(10051)) {
    if ((col = f.Column(10051)) >= 0) f.Count(col, volume, lot);
  } else if ((col = f.Column(10171)) >= 0) {
    f.Count(col, volume, volumeUnit != 0 ? volumeUnit : 1);
  }
  if ((col = f.Column(10052)) >= 0) f.Value(col, trade.current, 0, lot, 0);
  pair(10053, 10156, [&, value = high](int c) { f.Price(c, value, ref); });
  pair(10054, 10157, [&, value = low](int c) { f.Price(c, value, ref); });
  if ((col = f.Column(10055)) >= 0) f.Price(col, 0, ref);
  if ((col = f.Column(10056)) >= 0) f.Price(col, 0, ref);
  if ((col = f.Column(10057)) >= 0) f.ChangePercent(col, change, ref, false);
  if ((col = f.Column(10059)) >= 0) f.Price(col, stock.PreviousClose(), ref);
  if ((col = f.Column(10060)) >= 0) f.Value(col, 0, 0, 100, 2);
  if ((col = f.Column(10062)) >= 0) f.Value(col, totalBids, 0, lot, 0);
  if ((col = f.Column(10061)) >= 0) f.Price(col, 0, ref);
  if ((col = f.Column(10063)) >= 0) f.Price(col, 0, ref);
  if ((col = f.Column(10064)) >= 0) f.Value(col, totalAsks, 0, lot, 0);
  if ((col = f.Column(10065)) >= 0) f.Empty(col);
  if ((col = f.Column(10066)) >= 0) f.Empty(col);
  // The whole part of the amount, without the 32-bit limit a day's index turnover passes.
  if ((col = f.Column(10067)) >= 0) f.Double(col, std::trunc(static_cast<double>(amount)), 0, 100, 2);
  if ((col = f.Column(10070)) >= 0) f.Amplitude(col, high, low);
  if ((col = f.Column(10071)) >= 0) f.Value(col, 0, 0, 100, 2);
  if ((col = f.Column(10072)) >= 0) f.Empty(col);
  for (int field = 10102; field <= 10121; ++field) {
    if ((col = f.Column(field)) < 0) continue;
    if (field % 2 == 0) {
      f.Price(col, 0, ref);
    } else {
      f.Empty(col);
    }
  }
  if ((col = f.Column(10122)) >= 0) f.Value(col, 0, 0, 10000, 2);
  if ((col = f.Column(10123)) >= 0) f.Empty(col);
  if ((col = f.Column(10124)) >= 0) f.Value(col, 0, 0, 1, 2);
  if ((col = f.Column(10126)) >= 0) f.Value(col, 0, 0, 100, 0);
  if ((col = f.Column(10127)) >= 0) f.Value(col, 0, 0, 100, 0);
  return 1;
}

}  // namespace grids
