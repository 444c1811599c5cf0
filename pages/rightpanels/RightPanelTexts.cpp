#include "pages/rightpanels/RightPanelTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "formula/compiler/FormulaText.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/RealTimeRows.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "settings/ValueFormat.h"

namespace pages::rightpanels {
namespace {

std::uint32_t U32(Bytes bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | std::to_integer<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return value;
}
std::int32_t I32(Bytes bytes, std::size_t offset) { return static_cast<std::int32_t>(U32(bytes, offset)); }
std::int16_t I16(Bytes bytes, std::size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return static_cast<std::int16_t>(std::to_integer<std::uint16_t>(bytes[offset]) |
                                   std::to_integer<std::uint16_t>(bytes[offset + 1]) << 8);
}
float F32(Bytes bytes, std::size_t offset) {
  const std::uint32_t bits = U32(bytes, offset);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::string Printf(const char* format, double value) {
  std::array<char, 96> text{};
  std::snprintf(text.data(), text.size(), format, value);
  return text.data();
}

// 10 × a per-share value, "%.3f" without its trailing zeros.
std::string PerTen(float value) { return formula::TrimNumberText(Printf("%.3f", 10.0 * static_cast<double>(value))); }

std::string Signed(std::int32_t value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                   std::int16_t flags = 0) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t n = settings::FormatSignedValue(value, reference, unit, decimals, text, flags);
  return std::string(text.data(), n);
}
std::string SignedDouble(double value, std::int32_t reference, std::int32_t unit, std::int16_t decimals,
                         std::int16_t flags = 0) {
  std::array<char, settings::kValueTextSize> text{};
  const std::size_t n = settings::FormatSignedDouble(value, reference, unit, decimals, text, flags);
  return std::string(text.data(), n);
}

// A volume line: "?" over the formatted number's sign mark.
std::string VolumeLine(std::int64_t volume) {
  std::string text = SignedDouble(static_cast<double>(volume), 0, 1, 0);
  if (!text.empty()) text[0] = '?';
  return text;
}
std::string PriceLine(std::int32_t price, const TickContext& c) { return Signed(price, c.previousClose, c.priceUnit, c.decimals); }
std::string EmptyValue() { return Signed(0, 0, 1, 0); }
std::string EmptyVolume() {
  std::string text = EmptyValue();
  if (!text.empty()) text[0] = '?';
  return text;
}
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

// Column 0: time, price, the trade's volume and the side.
std::string TradeCell(int minute, std::int32_t price, std::int64_t volume, bool atBid, const TickContext& c) {
  std::string time;
  if (c.span.minuteCount > 0) {
    time = grids::FormatTradingMinute(minute, c.span.minuteCount, c.span.secondMinute, c.span.startMinute);
  } else {
    std::array<char, 16> clock{};
    std::snprintf(clock.data(), clock.size(), "%02d:%02d", (minute / 60) % 100, minute % 60);
    time = clock.data();
  }
  return Lines({time, PriceLine(price, c), VolumeLine(volume), atBid ? "-卖" : "+买"});
}

std::int64_t PerLot(std::int64_t volume, std::int32_t lot) { return lot > 0 ? volume / lot : volume; }

bool IsStockClass(foundation::MarketType t) { return (t & 0xF000) == 0x1000; }
bool IsHongKong(foundation::MarketType t) { return (t & 0xF000) == 0x2000; }
bool IsFuturesLike(foundation::MarketType t) { return (t & 0xF000) == 0x4000 || (t & 0xF000) == 0x5000; }

}  // namespace

// --- The rights-issue panel ---

std::string PlacingText(const marketdata::ExRightsItem& item) {
  const int date = item.date;
  std::array<char, 32> head{};
  std::snprintf(head.data(), head.size(), "%02d/%02d/%02d", (date / 10000) % 100, (date / 100) % 100, date % 100);
  std::string text = head.data();
  if (item.bonus != 0) text += " 10送" + PerTen(item.bonus);
  if (item.rights != 0) text += " 10配" + PerTen(item.rights);
  if (item.rightsPrice != 0) text += " 配价" + formula::TrimNumberText(Printf("%.3f", item.rightsPrice)) + "元";
  if (item.dividend != 0) text += " 10派" + PerTen(item.dividend) + "元";
  return text;
}

// --- The finance panel ---

const std::vector<int>& FinanceRowFields() {
  static const std::vector<int> fields = [] {
    std::vector<int> list = {11151, 11157, 11199, 11182, 11183, 11190, 11194, 11152, 11153,
                             11154, 11155, 11156, 11158, 11159};
    for (int id = 11172; id <= 11181; ++id) list.push_back(id);
    for (int id = 11184; id <= 11189; ++id) list.push_back(id);
    for (int id = 11191; id <= 11193; ++id) list.push_back(id);
    for (int id = 11195; id <= 11198; ++id) list.push_back(id);
    return list;
  }();
  return fields;
}

std::string FinanceCaption(int fieldId) {
  switch (fieldId) {
    case 11151: return "总股本";
    case 11172: return "总资产";
    case 11180: return "每股公积金";
    default: break;
  }
  std::string caption = grids::GetColumnCaption(static_cast<grids::FieldId>(fieldId));
  return caption.empty() ? "无" : caption;
}

std::string FinanceValueText(int fieldId, double value) {
  if (value == 0 || std::isnan(value)) return {};
  double divisor = 1;
  const char* unit = "元";
  if (fieldId >= 11151 && fieldId <= 11159) {
    const bool big = std::fabs(value) >= 10000;
    divisor = big ? 10000 : 1;
    unit = big ? "亿" : "万";
  } else if ((fieldId >= 11172 && fieldId <= 11179) || (fieldId >= 11181 && fieldId <= 11193)) {
    const bool big = std::fabs(value) >= 100000;
    divisor = big ? 100000 : 10;
    unit = big ? "亿" : "万";
  } else if (fieldId == 11198 || fieldId == 11199) {
    unit = "％";
  }
  const double shown = value / divisor;
  std::string text = Printf("%16.5f", shown);
  text.erase(0, text.find_first_not_of(' '));
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (text == "0." || text == "-0.") return {};
  if (!text.empty() && text.back() == '.') {
    text.pop_back();
  } else if (std::fabs(shown) > 0.01) {
    if (const std::size_t point = text.find('.'); point != std::string::npos && text.size() > point + 3) {
      text.resize(point + 3);
    }
    if (text.size() > 3 && text.compare(text.size() - 3, 3, ".00") == 0) text.resize(text.size() - 3);
  }
  if (text.empty()) return {};
  if (value < 0) text.insert(0, " ");
  return text + unit;
}

// --- The value panel ---

bool ReadDayStatistics(Bytes answer, DayStatistics& out) {
  if (answer.size() < kDayStatisticsBytes) return false;
  out.minutes = I32(answer, 16);
  out.volume = U32(answer, 20);
  out.amount = F32(answer, 24);
  out.price = I32(answer, 28);
  out.trades = I32(answer, 32);
  out.average10 = I32(answer, 36);
  out.average20 = I32(answer, 40);
  out.average50 = I32(answer, 44);
  out.monthHigh = I32(answer, 48);
  out.monthLow = I32(answer, 52);
  out.yearHigh = I32(answer, 56);
  out.yearLow = I32(answer, 60);
  return true;
}

bool TakePushIntoStatistics(DayStatistics& stats, std::uint32_t volume, float amount, std::int32_t price,
                            std::int32_t minuteIndex) {
  if (volume < stats.volume) return false;
  if (volume > stats.volume && stats.trades < std::numeric_limits<std::int32_t>::max()) ++stats.trades;
  stats.volume = volume;
  stats.amount = amount;
  stats.price = price;
  // The minutes of the day only go on: a market clock that knows none (0) must not turn the
  // per-minute figures into the whole day's.
  stats.minutes = std::max(stats.minutes, minuteIndex);
  return true;
}

std::vector<ValueRow> ValueRows(const DayStatistics& s, const ValueContext& c) {
  namespace vf = settings::value_format;
  std::vector<ValueRow> rows;
  const std::int32_t unit = c.priceUnit > 0 ? c.priceUnit : 1;
  const std::int16_t decimals = c.decimals;
  const double volume = static_cast<double>(s.volume);
  const double amount = static_cast<double>(s.amount);
  // 市盈率
  double pe = 0;
  if (c.earnings > 0 && s.price != 0) pe = static_cast<double>(s.price) / unit / c.earnings;
  rows.push_back({"市盈率", SignedDouble(pe, 0, 1, 2, vf::kNoPlus)});
  // 换手率: the capital counts hundreds of shares, so volume ÷ capital is the per cent turned over.
  const bool capital = c.capital > 0.0001;
  const double turnover = capital ? volume / c.capital : 0;
  rows.push_back({"换手率", SignedDouble(turnover, 0, 1, 2, vf::kNoPlus | vf::kPercent)});
  // 流通盘: in 万 (capital ÷ 100), in 亿 from 1亿 shares on.
  std::string tradable = SignedDouble(0, 0, 1, 2, vf::kNoPlus);
  if (capital) {
    const double tenThousands = c.capital / 100.0;
    tradable = tenThousands >= 10000 ? SignedDouble(tenThousands / 10000.0, 0, 1, 2, vf::kNoPlus) + "亿"
                                     : SignedDouble(tenThousands, 0, 1, 2, vf::kNoPlus) + "万";
  }
  rows.push_back({"流通盘", tradable});
  rows.push_back({"总金额", Printf("%.2f", amount / 10000.0) + "万"});
  rows.push_back({"成交笔数", Printf("%.0f", static_cast<double>(s.trades)) + "笔"});
  const bool trades = s.trades > 0;
  rows.push_back({"每笔均量", (trades ? Printf("%.0f", std::trunc(std::trunc(volume / s.trades) / 100.0)) : std::string("0")) + "手"});
  rows.push_back({"每笔均额", (trades ? Printf("%.2f", amount / s.trades / 10000.0) : std::string("0")) + "万"});
  std::int32_t minutes = s.minutes;
  if (minutes <= 0 && c.currentMinute >= 0) minutes = c.currentMinute;
  const double span = minutes == -1 ? 1.0 : static_cast<double>(minutes) + 1.0;
  const double perMinuteVolume = span > 0 ? std::trunc(volume / span) / 100.0 : 0;
  const double perMinuteAmount = span > 0 ? amount / span / 10000.0 : 0;
  rows.push_back({"分钟均量", Printf("%.0f", std::trunc(perMinuteVolume)) + "手"});
  rows.push_back({"分钟均额", Printf("%.2f", perMinuteAmount) + "万"});
  const std::pair<const char*, std::int32_t> prices[] = {
      {"10天均值", s.average10},   {"20天均值", s.average20},   {"50天均值", s.average50},
      {"一个月最高", s.monthHigh}, {"一个月最低", s.monthLow}, {"一年最高", s.yearHigh},
      {"一年最低", s.yearLow}};
  for (const auto& [caption, price] : prices) {
    rows.push_back({caption, trades ? Signed(price, s.price, unit, decimals) : std::string("0")});
  }
  return rows;
}

bool ReadLimitPrices(Bytes answer, std::int32_t& upper, std::int32_t& lower) {
  if (answer.size() < 36) return false;
  upper = I32(answer, 28);
  lower = I32(answer, 32);
  return true;
}

// --- Requests ---

namespace {

// The head the panels' requests share: type, tag, key, the code, the request's count word and the
// code again.
platform::ByteWriter PanelRequestHead(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                      const foundation::StockCode& code, std::uint16_t count) {
  platform::ByteWriter writer;
  const auto codeBytes = code.ToBytes();
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  writer.WriteBytes(codeBytes);
  writer.WriteU16LE(count);
  writer.WriteZeros(2);
  writer.WriteBytes(codeBytes);
  return writer;
}

}  // namespace

childframe::RequestBuffer BuildValueRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                            const foundation::StockCode& code) {
  return PanelRequestHead(type, tag, key, code, 1).TakeBytes();
}

std::uint16_t BidAskRequestType(foundation::MarketType type) {
  switch (type & 0xF000) {
    case 0x1000: return kStockTicksRequest;
    case 0x2000: return kHKTicksRequest;
    case 0x4000:
    case 0x5000: return kFuturesTicksRequest;
    default: return 0;
  }
}

childframe::RequestBuffer BuildBidAskRequest(std::uint16_t type, std::int8_t tag, std::uint32_t key,
                                             const foundation::StockCode& code, std::uint16_t rows) {
  platform::ByteWriter writer = PanelRequestHead(type, tag, key, code, 2);
  writer.WriteU16LE(0);
  writer.WriteU16LE(rows);
  writer.WriteU32LE(0);
  return writer.TakeBytes();
}

// --- Bid/ask rows ---

std::size_t TickRecordBytes(std::uint16_t type) {
  switch (type) {
    case kStockTicksRequest: return 96;
    case kHKTicksRequest: return 84;
    case kFuturesTicksRequest: return 58;
    default: return 0;
  }
}

std::vector<Bytes> TickRecords(Bytes answer, std::uint16_t type) {
  std::vector<Bytes> records;
  const std::size_t size = TickRecordBytes(type);
  const std::int32_t count = I32(answer, 24);
  if (size == 0 || count <= 0 || answer.size() < 28) return records;
  const std::size_t whole = (answer.size() - 28) / size;
  const std::size_t n = std::min(whole, static_cast<std::size_t>(count));
  records.reserve(n);
  for (std::size_t i = 0; i < n; ++i) records.push_back(answer.subspan(28 + i * size, size));
  return records;
}

std::int32_t HKLevelStep(std::int32_t price, std::int32_t priceUnit, foundation::MarketType type) {
  const std::int32_t unit = priceUnit > 0 ? priceUnit : 1;
  const float step = marketdata::GetPriceStep(static_cast<float>(price) / static_cast<float>(unit), type);
  const double wide = std::round(static_cast<double>(step) * unit);
  if (!(wide < static_cast<double>(std::numeric_limits<std::int32_t>::max()))) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::max(wide, 0.0));
}

namespace {

// Columns 1-5 of a stock row: ask k price, its volume, bid k price, its volume.
void StockLevels(TickRow& row, const TickContext& c, const auto& bidPrice, const auto& bidVolume, const auto& askPrice,
                 const auto& askVolume) {
  for (int k = 0; k < 5; ++k) {
    row.cells[k + 1] = Lines({PriceLine(askPrice(k), c), VolumeLine(PerLot(askVolume(k), c.lot)), PriceLine(bidPrice(k), c),
                              VolumeLine(PerLot(bidVolume(k), c.lot))});
  }
}

void HKLevels(TickRow& row, const TickContext& c, std::int32_t bestBid, std::int32_t bestAsk, const auto& bidVolume,
              const auto& askVolume) {
  const std::int32_t askStep = HKLevelStep(bestAsk, c.priceUnit, c.type);
  const std::int32_t bidStep = HKLevelStep(bestBid, c.priceUnit, c.type);
  for (int k = 0; k < 5; ++k) {
    // Prices out of a damaged answer must not wrap: the levels are worked in 64 bits and clamped back.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    const std::int64_t askWide = static_cast<std::int64_t>(bestAsk) + std::int64_t{k} * askStep;
    const std::int64_t bidWide = static_cast<std::int64_t>(bestBid) - std::int64_t{k} * bidStep;
    const std::int32_t ask = bestAsk != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(askWide, -kMax - 1, kMax)) : 0;
    const std::int32_t bid = bestBid != 0 ? static_cast<std::int32_t>(std::clamp<std::int64_t>(bidWide, 0, kMax)) : 0;
    row.cells[k + 1] = Lines({PriceLine(ask, c), VolumeLine(askVolume(k)), PriceLine(bid, c), VolumeLine(bidVolume(k))});
  }
}

void EmptyFuturesColumns(TickRow& row) {
  for (int col = 4; col <= 5; ++col) row.cells[col] = Lines({EmptyValue(), EmptyVolume(), EmptyValue(), EmptyVolume()});
}

}  // namespace

std::vector<TickRow> TickRowsOfAnswer(std::uint16_t type, const std::vector<Bytes>& records, TickContext c,
                                      std::int32_t& lastOpenInterest) {
  std::vector<TickRow> rows;
  if (records.empty()) return rows;
  if (type == kStockTicksRequest) {
    const std::int16_t lot = I16(records.front(), 2);
    if (lot > 0) c.lot = lot;
  }
  if (c.lot <= 0 || type != kStockTicksRequest) c.lot = type == kStockTicksRequest ? std::max(c.lot, 1) : 1;
  std::uint32_t previousVolume = 0;
  std::int32_t previousInterest = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Bytes r = records[i];
    TickRow row;
    const int minute = I16(r, 0);
    const bool futures = type == kFuturesTicksRequest;
    const std::uint32_t volume = futures ? U32(r, 2) : U32(r, 4);
    const std::int32_t price = futures ? I32(r, 6) : I32(r, 8);
    const std::int64_t traded = i > 0 && previousVolume < volume ? static_cast<std::int64_t>(volume) - previousVolume
                                                                 : static_cast<std::int64_t>(volume);
    previousVolume = volume;
    if (type == kStockTicksRequest) {
      const auto bidPrice = [&](int k) { return I32(r, 16 + 8 * static_cast<std::size_t>(k)); };
      const auto bidVolume = [&](int k) { return I32(r, 20 + 8 * static_cast<std::size_t>(k)); };
      const auto askPrice = [&](int k) { return I32(r, 56 + 8 * static_cast<std::size_t>(k)); };
      const auto askVolume = [&](int k) { return I32(r, 60 + 8 * static_cast<std::size_t>(k)); };
      row.cells[0] = TradeCell(minute, price, PerLot(traded, c.lot), price == bidPrice(0), c);
      StockLevels(row, c, bidPrice, bidVolume, askPrice, askVolume);
    } else if (type == kHKTicksRequest) {
      const std::int32_t bestBid = I32(r, 16);
      const std::int32_t bestAsk = I32(r, 20);
      const auto bidVolume = [&](int k) { return I32(r, 24 + 4 * static_cast<std::size_t>(k)); };
      const auto askVolume = [&](int k) { return I32(r, 44 + 4 * static_cast<std::size_t>(k)); };
      row.cells[0] = TradeCell(minute, price, traded, price == bestBid, c);
      HKLevels(row, c, bestBid, bestAsk, bidVolume, askVolume);
    } else {
      const std::int32_t interest = I32(r, 18);
      const std::int32_t bid = I32(r, 22);
      const std::int32_t bidVolume = I32(r, 26);
      const std::int32_t ask = I32(r, 30);
      const std::int32_t askVolume = I32(r, 34);
      const std::int32_t reference = I32(r, 38);
      row.cells[0] = TradeCell(minute, price, traded, price == bid, c);
      row.cells[1] = Lines({PriceLine(ask, c), VolumeLine(askVolume), PriceLine(bid, c), VolumeLine(bidVolume)});
      std::int64_t change = 0;
      if (i > 0 && previousInterest < interest) {
        change = static_cast<std::int64_t>(interest) - previousInterest;
        lastOpenInterest = interest;
      } else {
        change = static_cast<std::int64_t>(interest) - reference;
      }
      previousInterest = interest;
      row.cells[2] = Lines({SignedDouble(interest, 0, 1, 0), VolumeLine(change), EmptyValue(), EmptyVolume()});
      row.cells[3] = Lines({SignedDouble(I32(r, 42), 0, 1, 0), VolumeLine(I32(r, 46)), SignedDouble(I32(r, 50), 0, 1, 0),
                            VolumeLine(I32(r, 54))});
      EmptyFuturesColumns(row);
    }
    rows.push_back(std::move(row));
  }
  if (type == kFuturesTicksRequest) lastOpenInterest = std::max(lastOpenInterest, previousInterest);
  return rows;
}

bool TickRowOfPush(Bytes record, const TickContext& c, std::int32_t& lastOpenInterest, TickRow& out) {
  constexpr std::size_t kHead = marketdata::kRealTimeCommonBytes;
  if (record.size() < kHead) return false;
  const int minute = static_cast<std::uint16_t>(I16(record, 8));
  const std::int32_t traded = I32(record, 12);
  if (traded <= 0) return false;
  const Bytes now = record.subspan(kHead);
  const std::int32_t price = I32(now, 12);
  TickRow row;
  if (IsStockClass(c.type)) {
    if (now.size() < 112) return false;
    const std::int32_t lot = I32(now, 104) > 0 ? I32(now, 104) : std::max(c.lot, 1);
    const auto bidPrice = [&](int k) { return I32(now, 24 + 8 * static_cast<std::size_t>(k)); };
    const auto bidVolume = [&](int k) { return I32(now, 28 + 8 * static_cast<std::size_t>(k)); };
    const auto askPrice = [&](int k) { return I32(now, 64 + 8 * static_cast<std::size_t>(k)); };
    const auto askVolume = [&](int k) { return I32(now, 68 + 8 * static_cast<std::size_t>(k)); };
    TickContext levels = c;
    levels.lot = lot;
    row.cells[0] = TradeCell(minute, price, PerLot(traded, lot), price == bidPrice(0), c);
    StockLevels(row, levels, bidPrice, bidVolume, askPrice, askVolume);
  } else if (IsHongKong(c.type)) {
    if (now.size() < 108) return false;
    const std::int32_t bestBid = I32(now, 24);
    const std::int32_t bestAsk = I32(now, 28);
    const auto bidVolume = [&](int k) { return I32(now, 36 + 4 * static_cast<std::size_t>(k)); };
    const auto askVolume = [&](int k) { return I32(now, 56 + 4 * static_cast<std::size_t>(k)); };
    row.cells[0] = TradeCell(minute, price, traded, price == bestBid, c);
    HKLevels(row, c, bestBid, bestAsk, bidVolume, askVolume);
  } else if (IsFuturesLike(c.type)) {
    if (now.size() < 96) return false;
    const std::int32_t interest = I32(now, 20);
    const std::int32_t bid = I32(now, 24);
    const std::int32_t ask = I32(now, 32);
    row.cells[0] = TradeCell(minute, price, traded, price == bid, c);
    row.cells[1] = Lines({PriceLine(ask, c), VolumeLine(I32(now, 36)), PriceLine(bid, c), VolumeLine(I32(now, 28))});
    const std::int64_t rise = interest > lastOpenInterest ? static_cast<std::int64_t>(interest) - lastOpenInterest : 0;
    lastOpenInterest = interest;
    row.cells[2] = Lines({SignedDouble(interest, 0, 1, 0), rise > 0 ? VolumeLine(rise) : EmptyVolume(), EmptyValue(), EmptyVolume()});
    row.cells[3] = Lines({SignedDouble(I32(now, 40), 0, 1, 0), VolumeLine(I32(now, 44)), SignedDouble(I32(now, 48), 0, 1, 0),
                          VolumeLine(I32(now, 52))});
    EmptyFuturesColumns(row);
  } else {
    return false;
  }
  out = std::move(row);
  return true;
}

}  // namespace pages::rightpanels
