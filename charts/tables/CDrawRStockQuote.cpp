#include "charts/tables/CDrawRStockQuote.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "charts/model/TrendAxisStep.h"
#include "charts/tables/TableHistory.h"
#include "charts/tables/TableTexts.h"
#include "platform/ByteWriter.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {

const platform::CRuntimeClass CDrawRStockQuote::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawRStockQuote>("CDrawRStockQuote", &CDrawRTable::kRuntimeClass);
namespace {
enum class Under { kNone, kLine, kLineUnlessBit4 };

struct QuoteRow {
  std::string caption;
  std::uint16_t flags = 0x0A00;
  int colour = 0;  // configuration colour id; 0 by value
  Under under = Under::kNone;
};

constexpr int kFixedText = 5;
constexpr int kTotalVolumeColour = 12;
constexpr int kLastVolumeColour = 13;
constexpr int kRise = 9;
constexpr int kFall = 10;
const char* const kCircled[5] = {"①", "②", "③", "④", "⑤"};

std::vector<QuoteRow> QuoteRows(int variant) {
  std::vector<QuoteRow> rows;
  const auto add = [&](std::string caption, int colour = 0, std::uint16_t flags = 0x0A00) {
    rows.push_back({std::move(caption), flags, colour, Under::kNone});
  };
  const auto under = [&](Under kind) { rows.back().under = kind; };
  if (variant == 4) {
    for (int k = 4; k >= 0; --k) add(std::string("股票卖") + kCircled[k]);
    under(Under::kLineUnlessBit4);
    for (int k = 0; k < 5; ++k) add(std::string("ETF买") + kCircled[k]);
    under(Under::kLine);
    for (int k = 4; k >= 0; --k) add(std::string("股票买") + kCircled[k]);
    under(Under::kLineUnlessBit4);
    for (int k = 0; k < 5; ++k) add(std::string("ETF卖") + kCircled[k]);
    under(Under::kLine);
    add("成交");
    for (int i = 0; i < 20; ++i) add("", kLastVolumeColour);
    add(" IOPV", kLastVolumeColour);
    return rows;
  }
  add("委比", 0, 0x8A00);
  under(Under::kLine);
  for (int k = 4; k >= 0; --k) add(std::string("卖") + kCircled[k]);
  under(Under::kLineUnlessBit4);
  for (int k = 0; k < 5; ++k) add(std::string("买") + kCircled[k]);
  under(Under::kLine);
  add("成交");
  add("涨跌", 0, 0x2A00);
  add("幅度", 0, 0x8A00);
  add("总手", kTotalVolumeColour);
  if (variant == 3) {
    add("净值", kLastVolumeColour);
  } else {
    add("换手", kLastVolumeColour);
    if (variant != 2) add("现手", kLastVolumeColour);
  }
  under(Under::kLineUnlessBit4);
  if (variant == 2) add("利息", kFixedText);
  else add("外盘", kRise);
  if (variant == 3) add("累计净值", kLastVolumeColour);
  add(" 委差");
  under(Under::kLine);
  for (int i = 0; i < 10; ++i) add("", kLastVolumeColour);
  under(Under::kLine);
  add(" 均价");
  add(" 开盘");
  add(" 最高");
  add(" 最低");
  add(" 量比", kLastVolumeColour);
  if (variant == 2) {
    under(Under::kLineUnlessBit4);
    add(" 全价", kFixedText);
  } else {
    if (variant != 3) add(" 总额", kLastVolumeColour);
    under(Under::kLineUnlessBit4);
    add(" 内盘", kFall);
  }
  if (variant == 3) add(" ", kLastVolumeColour);
  return rows;
}

bool IsBond(foundation::MarketType type) {
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && foundation::GetMarketSubType(type) == 3;
}

}  // namespace

CDrawRStockQuote::CDrawRStockQuote() : CDrawRStockQuote(QRect(), 1) {}

CDrawRStockQuote::CDrawRStockQuote(const QRect& rect, int variant) : CDrawRTable(rect), m_variant(variant) {
  AddStyle(table_style::kCaptionColumn | table_style::kRowPerLine | table_style::kFrameTop | table_style::kFrameBottom);
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config->TestModeBits(1) == 0) RemoveStyle(table_style::kFrameTop | table_style::kFrameBottom);
  if (config->TestModeBits(4) != 0) AddStyle(kStyleHiddenByShow);
  SetName("[个股-右小图基本信息]");
}

int CDrawRStockQuote::SetupTable(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  const settings::CColorItem* caption = &config->Color(kFixedText);
  const TableLinePen frame{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  const bool bit4 = config->TestModeBits(4) != 0;
  std::vector<TableLineDesc> rows;
  for (const QuoteRow& r : QuoteRows(m_variant)) {
    TableLineDesc desc(r.flags, r.caption, line_align::kRight, caption, r.colour != 0 ? &config->Color(r.colour) : nullptr);
    if (r.under == Under::kLine || (r.under == Under::kLineUnlessBit4 && !bit4)) desc.pen = frame;
    rows.push_back(desc);
  }
  const TableLineDesc column(0x0300, "12345", line_align::kCentre, caption);
  m_filledRows = static_cast<int>(rows.size());
  const int perGroup = (m_filledRows + 1) / 2;
  return InitTable(0, 1, perGroup, 2, &config->Font(2003), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

std::string CDrawRStockQuote::TurnoverText(std::uint32_t totalVolume, int lot) const {
  const foundation::StockCode code = GetStockRecord()->Code();
  const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&code);
  if (finance == nullptr) return table_text::Empty();
  double capital = marketdata::GetFinanceValue(finance, &code);
  if (!std::isfinite(capital) || capital <= 0.0) capital = 0.0;
  if (capital == 0.0) return table_text::Empty();
  // One rule for every capital: a capital of 10,000 or less is no different in kind.
  const double turnover = static_cast<double>(totalVolume) / (capital / 10000.0 * lot);
  std::string text = table_text::SignedDouble(turnover, 0, 100, 2);
  if (text != table_text::Empty()) text += "%";
  return text;
}

void CDrawRStockQuote::FillStockValues(std::span<const std::byte> now, std::span<const std::byte> ext,
                                       std::int32_t previousClose) {
  using namespace table_text;
  if (now.size() < kStockNowDataBytes || ext.size() < kQuoteExtensionBytes || GetStockRecord() == nullptr ||
      settings::GetMainHost() == nullptr) {
    return;
  }
  const foundation::CStockRecord& stock = *GetStockRecord();
  const foundation::StockCode code = stock.Code();
  const foundation::MarketType type = code.marketType;
  const std::int32_t p = PreviousCloseOr(previousClose);
  const std::int32_t unit = PriceUnit();
  const std::int16_t decimals = PriceDecimals();
  int lot = marketdata::GetVolumeUnit(&code, I16At(now, 104));
  if (lot < 1) lot = 100;
  const int bookLot = foundation::GetMarketGroup(type) == 0x1100 && foundation::GetMarketSubType(type) == 10 ? 100 : lot;
  const std::int32_t last = I32At(now, 12);
  const std::uint32_t total = U32At(now, 16);
  const double amount = F32At(now, 20);
  const auto bidPrice = [&](int k) { return I32At(now, 24 + 8 * static_cast<std::size_t>(k)); };
  const auto bidVolume = [&](int k) { return I32At(now, 28 + 8 * static_cast<std::size_t>(k)); };
  const auto askPrice = [&](int k) { return I32At(now, 64 + 8 * static_cast<std::size_t>(k)); };
  const auto askVolume = [&](int k) { return I32At(now, 68 + 8 * static_cast<std::size_t>(k)); };
  std::int64_t bids = 0;
  std::int64_t asks = 0;
  for (int k = 0; k < 5; ++k) {
    bids += bidVolume(k);
    asks += askVolume(k);
  }
  int row = 0;
  const auto put = [&](const std::string& text) { SetCellText(0, row++, text); };
  put(BidAskRatio(bids, asks));
  for (int k = 4; k >= 0; --k) put(Signed(askPrice(k), p, unit, decimals));
  for (int k = 0; k < 5; ++k) put(Signed(bidPrice(k), p, unit, decimals));
  put(Signed(last, p, unit, decimals));
  const bool priced = last >= 1 && p >= 1;
  put(priced ? Signed(last - p, 0, unit, decimals, settings::value_format::kZeroAsFixed) : Empty());
  put(priced ? (last == p ? std::string(" 0.00")
                          : SignedDouble(static_cast<double>(last - p) * 100.0, 0, p, 2, settings::value_format::kPercent))
             : Empty());
  put(QuoteVolume(static_cast<double>(total / static_cast<std::uint32_t>(lot))));
  if (m_variant == 3) {
    put(Signed(I32At(now, 108), 0, 10000, 2));
  } else {
    put(TurnoverText(total, lot));
    if (m_variant == 1) put(Signed(I32At(ext, 4), 0, lot, 0));
  }
  if (m_variant == 2) {
    put(Signed(I32At(now, 108), 0, 100, 2, settings::value_format::kNoPlus | settings::value_format::kNoMinus));
  } else {
    put(QuoteVolume(static_cast<double>(U32At(ext, 8) / static_cast<std::uint32_t>(lot))));
  }
  if (m_variant == 3) put(" ");
  put(Signed(static_cast<std::int32_t>(bids - asks), 0, bookLot, 0));
  for (int k = 4; k >= 0; --k) put(Signed(askVolume(k), 0, bookLot, 0));
  for (int k = 0; k < 5; ++k) put(Signed(bidVolume(k), 0, bookLot, 0));
  if (total == 0) {
    put(Empty());
  } else {
    // The amount (yuan) over the volume (shares) in price units.
    double average = std::trunc(amount * unit / (static_cast<double>(total) * 100.0 / lot));
    if (IsBond(type)) average *= 10.0;
    put(SignedDouble(average, p, unit, decimals));
  }
  put(Signed(I32At(now, 0), p, unit, decimals));
  put(Signed(I32At(now, 4), p, unit, decimals));
  put(Signed(I32At(now, 8), p, unit, decimals));
  if (stock.BaseVolume() == 0 || ShowsReplayBar()) {
    // A replayed day has no elapsed minutes and no five-day average of its own: no ratio.
    put(Empty());
  } else {
    // The day's points (trading minutes + 1) against the points elapsed: at the close the ratio is
    // the day's volume (shares) over the five-day average day (lots), in hundredths.
    const int minutes = std::max(1, marketdata::GetTrendPointCount(type));
    const int elapsed = static_cast<std::uint16_t>(table_text::I16At(ext, 0));
    const double ratio = std::round(static_cast<double>(total) * minutes /
                                    (static_cast<double>(stock.BaseVolume()) * (std::max(0, elapsed) + 1)));
    put(SignedDouble(ratio, 0, 100, 2));
  }
  if (m_variant == 2) {
    put(last != 0 ? Signed(I32At(now, 108) * 10 + last, 0, unit, decimals) : Empty());
  } else {
    // A fund has no amount row: its inner volume stays beside its own caption.
    if (m_variant != 3) put(QuoteAmount(amount));
    put(QuoteVolume(static_cast<double>(U32At(ext, 12) / static_cast<std::uint32_t>(lot))));
  }
}

void CDrawRStockQuote::FillEtfValues(std::span<const std::byte> block, std::int32_t previousClose) {
  using namespace table_text;
  if (block.size() < kFundBlockBytes || GetStockRecord() == nullptr || settings::GetMainHost() == nullptr) return;
  const foundation::StockCode code = foundation::StockCode::FromBytes(block.subspan<8, 8>());
  if (!foundation::IsStockSubType9(code.marketType)) return;
  const auto now = block.subspan(40, kStockNowDataBytes);
  const auto etf = block.subspan(40 + kStockNowDataBytes, kEtfBookBytes);
  const std::int32_t scale = TableValueScale(2);
  const std::int32_t p = previousClose >= 1 ? previousClose : scale * GetStockRecord()->PreviousClose();
  const std::int32_t unit = PriceUnit();
  const std::int16_t decimals = PriceDecimals();
  int lot = marketdata::GetVolumeUnit(&code, I16At(now, 104));
  lot = std::max(1, lot);
  const auto at = [](std::span<const std::byte> bytes, std::size_t offset) { return I32At(bytes, offset); };
  int row = 0;
  const auto put = [&](const std::string& text) { SetCellText(0, row++, text); };
  const auto price = [&](std::int32_t value) { put(Signed(value, p, unit, decimals)); };
  for (int k = 4; k >= 0; --k) price(at(etf, 40 + 8 * static_cast<std::size_t>(k)));
  for (int k = 0; k < 5; ++k) price(scale * at(now, 24 + 8 * static_cast<std::size_t>(k)));
  for (int k = 4; k >= 0; --k) price(at(etf, 0 + 8 * static_cast<std::size_t>(k)));
  for (int k = 0; k < 5; ++k) price(scale * at(now, 64 + 8 * static_cast<std::size_t>(k)));
  price(scale * at(now, 12));
  const auto volume = [&](std::int32_t value) { put(Signed(value, 0, lot, 0)); };
  for (int k = 4; k >= 0; --k) volume(at(etf, 44 + 8 * static_cast<std::size_t>(k)));
  for (int k = 0; k < 5; ++k) volume(at(now, 28 + 8 * static_cast<std::size_t>(k)));
  for (int k = 4; k >= 0; --k) volume(at(etf, 4 + 8 * static_cast<std::size_t>(k)));
  for (int k = 0; k < 5; ++k) volume(at(now, 68 + 8 * static_cast<std::size_t>(k)));
  price(scale * at(etf, 112));
}

void CDrawRStockQuote::OnCommData(const CommEvent* event, views::CZQView* view) {
  const AnswerBytes answer = TakenAnswer(event);
  if (answer.empty()) return;
  const auto fillRow = [&](AnswerBytes row) {
    if (row.size() < 32) return;
    if (m_variant == 4) {
      // The fund block: 8 unread bytes, then the row's code, extension and now-data.
      if (row.size() < 32 + kStockNowDataBytes + kEtfBookBytes) return;
      std::vector<std::byte> block(8);
      block.insert(block.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(kFundBlockBytes - 8));
      FillEtfValues(block, 0);
    } else {
      FillStockValues(row.subspan(32), row.subspan(8, kQuoteExtensionBytes), 0);
    }
  };
  if (IsAnswerType(answer, 0)) {
    AnswerBytes row;
    if (IsHistoryDay() || CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
    fillRow(row);
    if (IsVisible()) RedrawWhole(view);
    return;
  }
  if (!IsAnswerForStock(answer, nullptr)) return;
  const std::uint16_t type = static_cast<std::uint16_t>(table_text::I16At(answer, 0));
  const auto sub = [&](std::size_t offset, std::size_t length) {
    return answer.size() >= offset + length ? answer.subspan(offset, length) : AnswerBytes();
  };
  switch (type) {
    case 0x0201: {
      AnswerBytes row;
      if (IsHistoryDay() || table_text::I32At(answer, 16) < 1 || CollectInAnswer(answer, &row, nullptr, nullptr) < 0) return;
      fillRow(row);
      break;
    }
    case 0x0307:
      if (m_variant != 4) return;
      FillEtfValues(answer, 0);
      break;
    case 0x0301:
    case 0x0E06:
      if (IsHistoryDay()) return;
      FillStockValues(sub(44, kStockNowDataBytes), sub(20, kQuoteExtensionBytes), 0);
      break;
    case 0x0305:
      if (IsHistoryDay()) return;
      FillStockValues(sub(40, kStockNowDataBytes), sub(16, kQuoteExtensionBytes), 0);
      break;
    case 0x0304:
    case 0x0309: {
      std::int32_t date = 0;
      std::int32_t close = 0;
      std::int16_t points = 0;
      if (!table_text::ReadI32(answer, 16, date) || !table_text::ReadI32(answer, 20, close) ||
          !table_text::ReadI16(answer, 136, points)) {
        return;
      }
      const foundation::StockCode code = GetStockRecord()->Code();
      if (!IsHistoryDay()) {
        const marketdata::CMarketTable* table = marketdata::GetMarketTable(code.marketType);
        if (table == nullptr || table->Head().date != date) return;
      }
      if (!HistoryDayMatches(OwnView(), date)) return;
      std::array<std::byte, kQuoteExtensionBytes> extension{};
      extension[0] = static_cast<std::byte>(points & 0xFF);
      extension[1] = static_cast<std::byte>((points >> 8) & 0xFF);
      FillStockValues(sub(24, kStockNowDataBytes), extension, close);
      KeepHistoryPreviousClose(OwnView(), code, close);
      break;
    }
    default: return;
  }
  RedrawWhole(view);
}

}  // namespace charts

namespace charts {

void CDrawRStockQuote::ShowReplayBar(const marketdata::DayRecord& bar, std::int32_t previousClose, views::CZQView* view) {
  if (GetStockRecord() == nullptr || m_variant == 4) return;
  if (!m_beforeReplay) {
    std::vector<std::string> rows;
    for (int row = 0; row < m_filledRows; ++row) {
      std::string text;
      GetCellTextAt(0, row, text);
      rows.push_back(std::move(text));
    }
    m_beforeReplay = std::move(rows);
    m_historyBeforeReplay = HasStyle(table_style::kHistoryDay);
  }
  // The day's quote as the bar has it: no book, no trade of its own and no inner or outer volume.
  // The bar's prices are in the instrument's price unit, its volume in lots (as the K-line's
  // volume pane shows it), its amount in thousands.
  const foundation::StockCode code = GetStockRecord()->Code();
  const int lot = std::max(1, marketdata::GetVolumeUnit(&code, 0));
  platform::ByteWriter now;
  for (std::int32_t price : {bar.open, bar.high, bar.low, bar.close}) now.WriteI32LE(price);
  now.WriteU32LE(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{bar.volume} * static_cast<std::uint64_t>(lot), 0xFFFFFFFFu)));
  now.WriteF32LE(static_cast<float>(static_cast<double>(bar.amount) * 1000.0));
  now.WriteZeros(kStockNowDataBytes - now.Bytes().size());
  std::array<std::byte, kQuoteExtensionBytes> extension{};
  FillStockValues(now.Bytes(), extension, previousClose >= 1 ? previousClose : bar.open);
  // Live answers would write today's quote over the bar.
  AddStyle(table_style::kHistoryDay);
  RedrawWhole(view);
}

void CDrawRStockQuote::EndReplayBar(views::CZQView* view) {
  if (!m_beforeReplay) return;
  if (!m_historyBeforeReplay) RemoveStyle(table_style::kHistoryDay);
  for (int row = 0; row < static_cast<int>(m_beforeReplay->size()); ++row) {
    SetCellText(0, row, (*m_beforeReplay)[static_cast<std::size_t>(row)]);
  }
  m_beforeReplay.reset();
  RedrawWhole(view);
}

}  // namespace charts
