// The K-line page's cursor bar and the value texts of the data window, the cross cursor drawn
// over the view's back buffer, and the range bar and period caption box of the time axis.

#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/LinkedBar.h"
#include "charts/tables/CDrawRSmallQuote.h"
#include "charts/tables/TableTexts.h"
#include "marketdata/FinanceData.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "settings/ValueFormat.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The range bar: frame and fill, corner and the narrowest thumb.
constexpr settings::ColorRef kThumbFrame = 0x505050;
constexpr settings::ColorRef kThumbFill = 0x252525;
constexpr int kThumbCorner = 6;
constexpr int kThumbMinWidth = 18;
// The period caption box: yellow with black text.
constexpr settings::ColorRef kCaptionFill = 0x00FFFF;
constexpr settings::ColorRef kCaptionText = 0x000000;
constexpr int kCaptionEdgeLight = 21;
constexpr int kCaptionEdgeDark = 22;
// Page modes without cursor values.
constexpr int kAxisDerivedMode = 1;
constexpr int kAxisLinkedMode = 2;
// The day-bar base kind of the period block and the multiple from which bars count weeks.
constexpr std::int16_t kAxisDayKind = 0x10;
constexpr int kAxisWeeklyMultiple = 7;

QMargins AxisMarginsOf(const CDrawTechKLine* pane) {
  return pane != nullptr && pane->Painter() != nullptr ? pane->Painter()->Margins() : QMargins();
}

// Instruments whose volumes and amounts of long periods are stored in hundreds: the Shanghai and
// Shenzhen index-like ones.
bool StoredInHundreds(foundation::MarketType type) {
  const int sub = foundation::GetMarketSubTypeIndex(type);
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && (type & 0x0F00) != 0 &&
         (sub == foundation::kSubTypeIndex || sub == foundation::kSubTypeOtherIndex);
}

std::string PercentText(double value) {
  return table_text::SignedDouble(value, 0, 1, 2, settings::value_format::kPercent);
}

}  // namespace

std::string BarVolumeText(std::int64_t volume) {
  if (volume > 999999999) return table_text::Signed(static_cast<std::int32_t>(volume / 100000000), 0, 1, 0) + "亿";
  if (volume > 999999) return table_text::Signed(static_cast<std::int32_t>(volume / 10000), 0, 1, 0) + "万";
  return table_text::Signed(static_cast<std::int32_t>(volume), 0, 1, 0);
}

std::string BarAmountText(std::int64_t amount, int decimals) {
  const auto d = static_cast<std::int16_t>(decimals);
  if (amount > 99999999) return table_text::SignedDouble(static_cast<double>(amount) / 100000000.0, 0, 1, d) + "千亿";
  if (amount > 99999) return table_text::SignedDouble(static_cast<double>(amount) / 100000.0, 0, 1, d) + "亿";
  if (amount > 9) return table_text::SignedDouble(static_cast<double>(amount) / 10.0, 0, 1, 0) + "万";
  return table_text::SignedDouble(static_cast<double>(amount), 0, 1, 0);
}

QRect RangeThumbRect(const QRect& track, int first, int end, int count) {
  if (count <= 0 || track.width() <= 0 || end <= first) return {};
  const int w = track.width();
  const auto left = static_cast<int>(static_cast<std::int64_t>(w) * std::max(first, 0) / count);
  const int width = std::max(static_cast<int>(static_cast<std::int64_t>(w) * (end - first) / count), kThumbMinWidth);
  QRect thumb(track.left() + left, track.top(), std::min(width, w), track.height());
  // A thumb at the very end keeps its least width by moving left.
  const int excess = thumb.left() + thumb.width() - (track.left() + w);
  if (excess > 0) thumb.translate(-excess, 0);
  return thumb;
}

int CCutTechAnalysis::GetBarCount() const {
  return m_klineData.empty() || m_klineData.front() == nullptr ? 0 : static_cast<int>(m_klineData.front()->Bars().size());
}

// --- Cursor bar and values ---

void CCutTechAnalysis::SetCursorBar(int index, int y, views::CZQView* view) {
  // A bar the page does not hold changes nothing.
  if (index >= GetBarCount()) return;
  const bool cross = IsCrossCursorOn();
  if (cross && y >= 0 && m_pMainPane != nullptr && m_pSecondPane != nullptr) {
    const int top = m_rect.top() + AxisMarginsOf(m_pMainPane).top() + 1;
    const int bottom = m_rect.top() + m_rect.height() - AxisMarginsOf(m_pSecondPane).bottom();
    y = std::clamp(y, top, std::max(top, bottom));
  }
  if (index != m_cursorBar) {
    if (index >= 0 && m_cursorState == 0) m_cursorState = 1;
    m_cursorBar = index;
    if (cross) m_cursorHeight = y;
    if (index < 0) return;
    for (const auto& owned : m_panes) {
      if (auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get())) pane->SetCurrentBar(index, view, nullptr);
    }
    UpdateCursorValues(view);
    NotifyLinkedBar(*this, index, view);
    return;
  }
  if (cross) {
    m_cursorHeight = y;
    UpdateCursorValues(view);
  }
}

std::vector<std::string> CCutTechAnalysis::BarValueTexts(const marketdata::DayRecord& bar,
                                                         std::int32_t previousClose) const {
  std::vector<std::string> texts;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr) return texts;
  const foundation::MarketType type = stock->Code().marketType;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  const bool forex = marketClass == foundation::kMarketClassForex;
  const bool futures = marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign;
  const bool linked = HasStyle(kTechStyleLinked);
  const PeriodBlock block = GetPeriodBlock();
  const bool hundreds = StoredInHundreds(type) && block.kind == kAxisDayKind && block.units >= kAxisWeeklyMultiple;
  const auto unit = m_nPriceUnit;
  const auto decimals = m_nPriceDecimals;
  // The first bar has no close before it: its prices are measured against themselves.
  const auto price = [&](std::int32_t value) {
    return table_text::Signed(value, previousClose != 0 ? previousClose : value, unit, decimals);
  };
  texts.push_back(table_text::Signed(static_cast<std::int32_t>(bar.date % 1000000), 0, 1, -6));
  texts.push_back(price(bar.open));
  texts.push_back(price(bar.high));
  texts.push_back(price(bar.low));
  texts.push_back(price(bar.close));
  if (!forex) texts.push_back(BarVolumeText(static_cast<std::int64_t>(bar.volume) * (hundreds ? 100 : 1)));
  const std::int32_t reference = previousClose != 0 ? previousClose : bar.close;
  const std::string change =
      bar.close == 0 || reference == 0
          ? table_text::Empty()
          : PercentText(static_cast<double>(bar.close - reference) * 100.0 / static_cast<double>(reference));
  const std::string amount = BarAmountText(static_cast<std::int64_t>(bar.amount) * (hundreds ? 100 : 1), decimals);
  if (linked) {
    texts.push_back(change);
    if (!futures) texts.push_back(amount);
  } else {
    if (futures) {
      // Futures show their open interest, stored in the amount word, in the amount's place.
      texts.push_back(table_text::Signed(bar.amount, 0, 1, 0));
    } else if (!forex) {
      texts.push_back(amount);
    }
    texts.push_back(change);
  }
  if (marketClass == foundation::kMarketClassStock) {
    const foundation::StockCode code = stock->Code();
    const double capital = marketdata::GetFinanceValue(marketdata::FindFinanceRecord(&code), &code);
    if (capital > 0.0001) {
      char text[48];
      std::snprintf(text, sizeof text, "-%.2f%%", static_cast<double>(bar.volume) / capital * 100.0);
      texts.emplace_back(text);
    } else {
      texts.push_back(table_text::Empty());
    }
  }
  if (previousClose != 0 && !(linked && futures)) {
    texts.push_back(PercentText(static_cast<double>(bar.high - bar.low) * 100.0 / static_cast<double>(previousClose)));
  }
  return texts;
}

void CCutTechAnalysis::UpdateCursorValues(views::CZQView* view) {
  if (m_nPageMode == kAxisDerivedMode || m_nPageMode == kAxisLinkedMode || m_cursorBar < 0) return;
  if (m_klineData.empty() || m_klineData.front() == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = m_klineData.front()->Bars();
  if (m_cursorBar >= static_cast<int>(bars.size())) return;
  const auto at = static_cast<std::size_t>(m_cursorBar);
  marketdata::DayRecord bar = bars[at];
  if (m_nVolumeUnit > 1) bar.volume /= static_cast<std::uint32_t>(m_nVolumeUnit);
  m_cursorValues = BarValueTexts(bar, at > 0 ? bars[at - 1].close : 0);
  ShowSmallQuote(view);
  RefreshBackTestSummary(view);
  if (CDrawTechKLine::DisplayOption(settings::display_flag::kCostDisplay)) {
    UpdateCostDistribution(m_klineData.front().get(), m_cursorBar, view);
  }
}

std::uint32_t CCutTechAnalysis::SmallQuoteKind() const {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr || m_nPageMode == kAxisDerivedMode || m_nPageMode == kAxisLinkedMode) return 0;
  const foundation::MarketType type = stock->Code().marketType;
  const foundation::MarketType marketClass = foundation::GetMarketClass(type);
  if (marketClass == foundation::kMarketClassStock) {
    // Funds show their net value, bonds their interest rate.
    const int subType = foundation::GetMarketSubType(type);
    if (subType == 4) return small_quote::kNetValue;
    if (subType == 3) return small_quote::kInterestRate;
    return small_quote::kBars;
  }
  std::uint32_t kind = small_quote::kBars;
  if (marketClass == foundation::kMarketClassForex) kind |= small_quote::kNoVolume;
  if (marketClass == foundation::kMarketClassFutures || marketClass == foundation::kMarketClassForeign) {
    kind |= small_quote::kOpenInterest;
  }
  if (marketClass == foundation::kMarketClassHongKong) kind |= small_quote::kNoTurnover;
  return kind;
}

void CCutTechAnalysis::ShowSmallQuote(views::CZQView* view) {
  const std::uint32_t kind = SmallQuoteKind();
  if (kind == 0 || m_pMainPane == nullptr) return;
  if (!IsCrossCursorOn()) {
    if (CZQDrawObj* box = FloatBox(); box != nullptr && box->IsVisible()) {
      box->SetVisibleByte(0);
      if (view != nullptr) view->InvalidateObject(this);
    }
    return;
  }
  ShowFloatBox(QPoint(), kind, true);
  CZQDrawObj* box = FloatBox();
  if (box == nullptr || !box->IsVisible()) return;
  PlaceFloatBox(true, m_pMainPane->GetObjectRect());
  // The bar values have no net value or interest rate: their item stays empty.
  std::vector<std::string> values = m_cursorValues;
  constexpr std::size_t kAmplitudeItem = 9;
  if ((kind & (small_quote::kNetValue | small_quote::kInterestRate)) != 0 && values.size() >= kAmplitudeItem) {
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(kAmplitudeItem), table_text::Empty());
  }
  FillFloatBox(values, view);
}

std::string CCutTechAnalysis::FormatTipDate(std::uint32_t date) const {
  char text[32];
  if (marketdata::IsMinuteDate(date)) {
    const std::uint32_t day = marketdata::DayOfDateKey(date);
    const std::uint32_t time = date % 10000;
    std::snprintf(text, sizeof text, "%02u/%02u %02u:%02u", day / 100 % 100, day % 100, time / 100, time % 100);
  } else {
    std::snprintf(text, sizeof text, "%04u/%02u/%02u", date / 10000, date / 100 % 100, date % 100);
  }
  return text;
}

std::string CCutTechAnalysis::FormatAxisText(std::string& out, int position, double, int) {
  out.clear();
  if (m_pData != nullptr && position >= 0 && position < static_cast<int>(m_pData->Bars().size())) {
    out = FormatTipDate(m_pData->Bars()[static_cast<std::size_t>(position)].date);
  }
  return out;
}

// --- The cross cursor ---

void CCutTechAnalysis::MoveCrossCursor(int bar, int y, views::CZQView* view) {
  if (view == nullptr || m_pMainPane == nullptr) return;
  const int x = m_pMainPane->GetBarX(bar);
  if (y < 0) y = m_cursorPoint.y() >= 0 ? m_cursorPoint.y() : m_cursorHeight;
  // A bar outside the window shows no lines.
  const QPoint point = x < 0 || y < 0 ? QPoint(-1, -1) : QPoint(x, y);
  // What the old cursor covered comes back from the back buffer; the panes are not drawn again.
  for (const QRect& strip : CursorStrips(m_cursorPoint)) view->RestoreFromBitmap(strip);
  m_cursorPoint = point;
  m_cursorBar = bar;
  FormatAxisText(m_timeLabelText, bar, 0.0, kLabelTime);
  m_valueLabelText.clear();
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || point.x() < 0) continue;
    const QRect area = pane->GetPainterRect();
    if (!area.contains(QPoint(area.left(), point.y())) || area.height() <= 0) continue;
    double value = pane->ValueAtY(point.y());
    int decimals = 2;
    if (pane == m_pMainPane && m_nPriceUnit > 0) {
      value /= m_nPriceUnit;
      decimals = m_nPriceDecimals;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 6), value);
    m_valueLabelText = text;
    break;
  }
  m_timeLabelRect = point.x() < 0 ? QRect() : CalcLabelRect(nullptr, point, m_timeLabelText, kLabelTime);
  m_valueLabelRect = point.x() < 0 ? QRect() : CalcLabelRect(nullptr, point, m_valueLabelText, AxisOnRight() ? kLabelValueRight : kLabelValueLeft);
  for (const QRect& strip : CursorStrips(m_cursorPoint)) view->RestoreFromBitmap(strip);
}

bool CCutTechAnalysis::AxisOnRight() const {
  return m_pSecondPane != nullptr && AxisMarginsOf(m_pSecondPane).right() >= AxisMarginsOf(m_pSecondPane).left();
}

void CCutTechAnalysis::DrawDirect(QPainter& painter, const QRect&) {
  DrawDropOutline(painter);
  if (m_cursorState == 0) return;
  CChartDC dc(painter);
  DrawBackTestSummary(dc);
  if (!IsCrossCursorOn() || m_cursorPoint == QPoint(-1, -1)) return;
  DrawCrossLines(dc, m_cursorPoint);
  DrawAxisCursorLabels(dc, m_cursorPoint, m_timeLabelText, kLabelTime);
  DrawAxisCursorLabels(dc, m_cursorPoint, m_valueLabelText, AxisOnRight() ? kLabelValueRight : kLabelValueLeft);
}

int CCutTechAnalysis::OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (IsDraggingRange()) {
    DragRangeMove(QPoint(x, y));
    return 0;
  }
  if (OnStripHover(QPoint(x, y)) != 0) return 0;
  if (!GetCursorArea().contains(x, y)) {
    HideCursor();
    if (CZQDrawObj* box = FloatBox(); box != nullptr && box->IsVisible()) {
      box->SetVisibleByte(0);
      if (view != nullptr) view->InvalidateObject(this);
    }
    return 1;
  }
  if (m_cursorState == 0 || !IsCrossCursorOn() || m_pMainPane == nullptr) return 0;
  const int count = GetBarCount();
  const int first = m_pMainPane->GetStartIndex();
  const int end = std::min(m_pMainPane->GetEndIndex(), count);
  if (end <= first) return 0;
  const int bar = std::clamp(m_pMainPane->BarFromPoint(x, y, 0), first, end - 1);
  SetCursorBar(bar, y, view);
  MoveCrossCursor(bar, y, view);
  (void)flags;
  return 0;
}

void CCutTechAnalysis::ToggleCrossCursor(views::CZQView* view) {
  if (IsCrossCursorOn() && m_cursorState != 0) {
    HideKeyCursor(view);
    return;
  }
  SwitchCrossCursor(true);
  m_cursorState = 1;
  m_cursorBar = -1;
  // The cursor appears where the mouse rests.
  if (view != nullptr && view->ViewWindow() != nullptr) {
    QPoint mouse = view->ViewWindow()->mapFromGlobal(QCursor::pos());
    view->DeviceToLogical(mouse);
    OnMouseMove(0, mouse.x(), mouse.y(), view);
  }
}

void CCutTechAnalysis::OnHandleDoubleClick(int handle, views::CZQView* view) {
  // A double click on a line study edits the study.
  if (handle != 0 && m_editPane != nullptr) {
    m_editPane->OnHandleDoubleClick(handle, view);
    return;
  }
  ToggleCrossCursor(view);
}

// --- Time axis: range bar and caption box ---

QRect CCutTechAnalysis::TimeAxisRect() const {
  if (m_pSecondPane == nullptr || m_pMainPane == nullptr) return {};
  const QRect pane = m_pSecondPane->GetObjectRect();
  const int bottomMargin = AxisMarginsOf(m_pSecondPane).bottom();
  if (bottomMargin <= 1) return {};
  return QRect(pane.left(), pane.top() + pane.height() - bottomMargin + 1, pane.width(), bottomMargin - 1);
}

QRect CCutTechAnalysis::ThumbTrack() const {
  const QRect axis = TimeAxisRect();
  if (axis.isEmpty()) return {};
  // The track runs under the plot, between the value axis and the caption box.
  const QRect plot = m_pSecondPane->GetPainterRect();
  return QRect(plot.left(), axis.top(), plot.width(), axis.height());
}

QRect CCutTechAnalysis::GetThumbRect() const {
  if (m_pMainPane == nullptr) return {};
  return RangeThumbRect(ThumbTrack(), m_pMainPane->GetStartIndex(), m_pMainPane->GetEndIndex(), GetBarCount());
}

void CCutTechAnalysis::DrawThumb(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const QRect thumb = GetThumbRect();
  if (painter == nullptr || thumb.isEmpty()) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(ColourOf(kThumbFrame), 1));
  painter->setBrush(ColourOf(kThumbFrame));
  painter->drawRoundedRect(thumb.adjusted(0, 0, -1, -1), kThumbCorner / 2, kThumbCorner / 2);
  dc.FillSolidRect(thumb.adjusted(2, 2, -2, -2), kThumbFill);
  painter->restore();
}

QRect CCutTechAnalysis::GetCaptionRect() const {
  const QRect axis = TimeAxisRect();
  if (axis.isEmpty()) return {};
  const QMargins margins = AxisMarginsOf(m_pSecondPane);
  const QRect pane = m_pSecondPane->GetObjectRect();
  // The box lies in the margin that holds the value axis.
  if (AxisOnRight()) return QRect(pane.left() + pane.width() - 1 - margins.right(), axis.top(), margins.right(), axis.height());
  return QRect(pane.left(), axis.top(), margins.left(), axis.height());
}

void CCutTechAnalysis::DrawCaption(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const QRect box = GetCaptionRect();
  if (painter == nullptr || box.isEmpty() || m_nPageMode == kAxisDerivedMode) return;
  painter->save();
  dc.FillSolidRect(box, kCaptionFill);
  dc.SetTextColor(kCaptionText);
  dc.DrawText(box, Qt::AlignCenter, QString::fromStdString(m_strPeriodName));
  const QRect frame = box.adjusted(0, -1, -1, -1);
  painter->setPen(QPen(ColourOf(CDrawTechKLine::ItemColour(kCaptionEdgeLight)), 0));
  painter->drawLine(frame.topLeft(), frame.topRight());
  painter->drawLine(frame.topLeft(), frame.bottomLeft());
  painter->setPen(QPen(ColourOf(CDrawTechKLine::ItemColour(kCaptionEdgeDark)), 0));
  painter->drawLine(frame.bottomLeft(), frame.bottomRight());
  painter->drawLine(frame.topRight(), frame.bottomRight());
  painter->restore();
}

int CCutTechAnalysis::CalcPercentRange() {
  m_dMaxValue = 50.0;
  m_dMinValue = -50.0;
  if (m_pMainPane == nullptr || m_paneAreas.empty()) return 0;
  // An absolute value axis has no percent limits.
  constexpr std::uint32_t kAbsoluteAxisPainter = 0x2000000;
  if (m_pMainPane->Painter() != nullptr && (m_pMainPane->Painter()->State() & kAbsoluteAxisPainter) != 0) return 0;
  bool any = false;
  for (std::uint32_t id : m_paneAreas.front()->MemberIds()) {
    const CDrawTechKLine* pane = FindPane(id);
    double high = 0.0;
    double low = 0.0;
    if (pane == nullptr || !pane->GetPercentRange(high, low)) continue;
    m_dMaxValue = any ? std::max(m_dMaxValue, high) : high;
    m_dMinValue = any ? std::min(m_dMinValue, low) : low;
    any = true;
  }
  if (!any) {
    m_dMaxValue = 50.0;
    m_dMinValue = -50.0;
  }
  return any ? 1 : 0;
}

}  // namespace charts
