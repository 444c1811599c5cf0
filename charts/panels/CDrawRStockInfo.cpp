#include "charts/panels/CDrawRStockInfo.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <cmath>

#include "charts/draw/CChartDC.h"
#include "charts/panels/CDrawRStockBSTen.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableTexts.h"
#include "charts/trend/MinuteDay.h"
#include "marketdata/FinanceData.h"
#include "marketdata/TradingSessions.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr int kInfoCaption = 5;
constexpr int kInfoFont = 2003;
constexpr int kInfoRows = 13;
const char* const kInfoLeft[kInfoRows] = {"最新", "涨跌", "涨幅", "总手", "现手", "总额", "涨停",
                                          "总笔", "内盘", "总卖均价", "总买均价", "总卖", "总买"};
const char* const kInfoRight[kInfoRows] = {"均价", "换手", "今开", "最高", "最低", "量比", "跌停",
                                           "每笔", "外盘", " ", " ", " ", " "};
constexpr double kInfoMissingValue = -2147483648.0;

// Above 100,000,000 in 亿 with two decimals, above 10,000 in 万 with two decimals, else whole.
std::string InfoLarge(double value) {
  using table_text::SignedDouble;
  if (value > 100000000.0) return SignedDouble(value, 0, 100000000, 2) + "亿";
  if (value > 10000.0) return SignedDouble(value, 0, 10000, 2) + "万";
  return SignedDouble(value, 0, 1, 0);
}

void FillBar(QPainter& painter, const QRect& box, QColor edge, QColor middle) {
  if (box.width() <= 0 || box.height() <= 0) return;
  const int half = box.height() / 2;
  const QRect upper(box.left(), box.top(), box.width(), half);
  const QRect lower(box.left(), box.top() + half, box.width(), box.height() - half);
  QLinearGradient up(upper.topLeft(), upper.bottomLeft());
  up.setColorAt(0, edge);
  up.setColorAt(1, middle);
  painter.fillRect(upper, up);
  QLinearGradient down(lower.topLeft(), lower.bottomLeft());
  down.setColorAt(0, middle);
  down.setColorAt(1, edge);
  painter.fillRect(lower, down);
}

}  // namespace

CDrawRStockInfo::CDrawRStockInfo(const QRect& rect, int mode) : CDrawRStockRouted(rect), m_mode(mode) {}

int CDrawRStockInfo::BuildLayout(views::CZQView* view) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const settings::CColorItem* caption = &config->Color(kInfoCaption);
  const TableLinePen pen{kInsideFramePenStyle, 1, 1, &config->Color(17), &config->Color(18)};
  std::vector<TableLineDesc> rows;
  for (const auto* captions : {kInfoLeft, kInfoRight}) {
    for (int row = 0; row < kInfoRows; ++row) {
      TableLineDesc desc(0x4A00, captions[row], line_align::kRight, caption);
      if (row >= 8) desc.pen = pen;
      rows.push_back(desc);
    }
  }
  const TableLineDesc column(0x0300, "买卖", line_align::kCentre, caption);
  SetFilledRows(2 * kInfoRows);
  return InitTable(0, 1, kInfoRows, 2, &config->Font(kInfoFont), kInsideFramePenStyle, 1, 1, &config->Color(17),
                   &config->Color(18), {column}, rows, view);
}

childframe::RequestBuffer CDrawRStockInfo::Level2Request(std::int8_t tag) const {
  const foundation::CStockRecord* own = GetStockRecord();
  return own != nullptr ? BuildMinuteRequest(kLevel2QuoteRequest, tag, RequestKey(), own->Code())
                        : childframe::RequestBuffer{};
}

std::pair<std::int32_t, std::int32_t> CDrawRStockInfo::LimitPrices(std::int32_t reference) {
  // Rounded to the nearest step: a truncated limit can lie a step inside the real one.
  return {static_cast<std::int32_t>(std::llround(reference * 1.1)),
          static_cast<std::int32_t>(std::llround(reference * 0.9))};
}

void CDrawRStockInfo::FillQuote(std::span<const std::byte> now, std::span<const std::byte> trade,
                                std::int32_t reference) {
  using namespace table_text;
  if (now.size() < 112 || trade.size() < 16 || GetStockRecord() == nullptr || settings::GetMainHost() == nullptr) {
    return;
  }
  const foundation::CStockRecord& stock = *GetStockRecord();
  const foundation::StockCode code = stock.Code();
  const std::int32_t r = PreviousCloseOr(reference);
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  int l = marketdata::GetVolumeUnit(&code, static_cast<std::uint16_t>(I16At(now, 104)));
  if (l < 1) l = 100;
  const auto price = [&](std::int32_t value) { return Signed(value, r, u, d); };
  const std::int32_t last = I32At(now, 12);
  const std::uint32_t total = U32At(now, 16);
  const double amount = F32At(now, 20);
  const bool priced = last >= 1 && r >= 1;
  SetCellText(0, 0, price(last));
  SetCellText(0, 1, priced ? Signed(last - r, 0, u, d) : price(0));
  // The change in per cent, computed wide: a damaged price must not overflow it.
  const std::int32_t change = ClampToInt32((std::int64_t{last} - r) * 100);
  SetCellText(0, 2, priced ? Signed(change, 0, r, 2, 0x14) : price(0));
  // The records count shares; every volume of the table is in hands, as 总手 is.
  SetCellText(0, 4, Signed(static_cast<std::int32_t>(U32At(trade, 4) / static_cast<std::uint32_t>(l)), 0, 1, 0));
  SetCellText(0, 5, InfoLarge(amount));
  const auto [upper, lower] = LimitPrices(r);
  SetCellText(0, 6, price(upper));
  SetCellText(0, 19, price(lower));
  SetCellText(0, 3, InfoLarge(static_cast<double>(total / static_cast<std::uint32_t>(l))));
  m_dayVolume = total / static_cast<std::uint32_t>(l);
  SetCellText(0, 20, Signed(static_cast<std::int32_t>(m_tradeCount != 0 ? m_dayVolume / m_tradeCount : 0), 0, 1, 0));
  if (total == 0) {
    SetCellText(0, 13, price(0));
  } else {
    double average = std::trunc(amount * u / (static_cast<double>(total) * 100.0 / l));
    if (foundation::GetMarketClass(code.marketType) == foundation::kMarketClassStock &&
        foundation::GetMarketSubType(code.marketType) == 3) {
      average *= 10.0;
    }
    SetCellText(0, 13, SignedDouble(average, r, u, d));
  }
  const marketdata::FinanceRecord* finance = marketdata::FindFinanceRecord(&code);
  if (finance == nullptr) {
    SetCellText(0, 14, " -");
  } else {
    double capital = marketdata::GetFinanceValue(finance, &code);
    // The missing-value marker (and anything not a number) counts as no capital.
    if (!std::isfinite(capital) || capital == kInfoMissingValue || capital < 0) capital = 0.0;
    double turnover = 0.0;
    if (capital > 10000.0) turnover = total / (capital / 10000.0 * l);
    else if (capital != 0.0) turnover = total / (capital * l);
    const std::string text = SignedDouble(turnover, 0, 100, 2);
    SetCellText(0, 14, text == Empty() ? text : text + "%");
  }
  SetCellText(0, 15, price(I32At(now, 0)));
  SetCellText(0, 16, price(I32At(now, 4)));
  SetCellText(0, 17, price(I32At(now, 8)));
  if (stock.BaseVolume() != 0) {
    const int minutes = std::max(1, marketdata::GetTrendPointCount(code.marketType) - 1);
    const double ratio = std::round(static_cast<double>(total) * minutes /
                                    (static_cast<double>(stock.BaseVolume()) * (static_cast<std::uint16_t>(I16At(trade, 0)) + 1)));
    SetCellText(0, 18, SignedDouble(ratio, 0, 100, 2));
  } else {
    SetCellText(0, 18, Signed(0, 0, 1, 0));
  }
  if (m_mode == 0) {
    SetCellText(0, 8, QuoteVolume(static_cast<double>(U32At(trade, 12) / static_cast<std::uint32_t>(l))));
    SetCellText(0, 21, QuoteVolume(static_cast<double>(U32At(trade, 8) / static_cast<std::uint32_t>(l))));
  }
}

void CDrawRStockInfo::FillLevel2(std::span<const std::byte> answer) {
  using namespace table_text;
  if (GetStockRecord() == nullptr || settings::GetMainHost() == nullptr || answer.size() < 20) return;
  const foundation::StockCode own = GetStockRecord()->Code();
  const std::int32_t p = GetStockRecord()->PreviousClose();
  const std::int32_t u = PriceUnit();
  const std::int16_t d = PriceDecimals();
  int l = marketdata::GetVolumeUnit(&own, 0);
  if (l < 1) l = 100;
  for (const auto record : Level2RecordsOf(answer, own)) {
    m_totalAsk = F32At(record, 100);
    m_totalBid = F32At(record, 88);
    m_tradeCount = U32At(record, 112);
    // The totals count shares: shown in hands like the levels they add up.
    SetCellText(0, 24, QuoteVolume(std::trunc(static_cast<double>(m_totalAsk) / l)));
    SetCellText(0, 23, SignedDouble(F32At(record, 92), p, u, d));
    SetCellText(0, 25, QuoteVolume(std::trunc(static_cast<double>(m_totalBid) / l)));
    SetCellText(0, 22, SignedDouble(F32At(record, 104), p, u, d));
    SetCellText(0, 7, SignedDouble(m_tradeCount, 0, 1, 0));
    SetCellText(0, 20, SignedDouble(m_tradeCount != 0 ? m_dayVolume / m_tradeCount : 0, 0, 1, 0));
  }
}

std::pair<int, int> CDrawRStockInfo::BarShares() const {
  const double b = m_totalBid;
  const double a = m_totalAsk;
  if (b == 0 && a == 0) return {0, 0};
  int bid = 100;
  int ask = 100;
  if (b > a) ask = static_cast<int>(a * 100 / b);
  else if (b < a) bid = static_cast<int>(b * 100 / a);
  return {bid, ask};
}

void CDrawRStockInfo::OnDraw(CChartDC& dc, const QRect& rect) {
  for (int cell : {9, 10, 11, 12}) SetCellText(0, cell, "  ");
  CDrawRTable::OnDraw(dc, rect);
  const auto [bid, ask] = BarShares();
  QPainter* painter = dc.Painter();
  if (painter == nullptr || (bid == 0 && ask == 0)) return;
  QRect cell;
  if (GetCellRectByIndex(12, cell)) {
    FillBar(*painter, QRect(cell.left(), cell.top() + 2, cell.width() * bid / 100, cell.height() - 5),
            QColor(168, 56, 92), QColor(201, 93, 128));
  }
  if (GetCellRectByIndex(11, cell)) {
    FillBar(*painter, QRect(cell.left(), cell.top() + 1, cell.width() * ask / 100, cell.height() - 5),
            QColor(37, 110, 60), QColor(54, 161, 88));
  }
}

}  // namespace charts
