// The K-line figure's horizontal side: the zoom tables and bar width, the layout of the visible
// bars, the window and its scrolling, the two halves of a zoom, and the intake of bars with the
// throttled recalculation of live updates.

#include <QtCore/QTimer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/model/TrendAxisStep.h"
#include "charts/painter/CIndicatorPainter.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

constexpr std::array<float, 17> kOrdinaryZoom = {0.01f, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 30, 45, 60, 70, 80};
constexpr std::array<float, 17> kWideZoom = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 123, 140, 150, 160, 170, 180};
// The show-all marker of the ordinary table.
constexpr float kShowAllWidth = 0.01f;
// Above this many bars "show all" shows the last 10,000.
constexpr int kShowAllLimit = 10000;
// The title line above a K-line figure's bars.
constexpr int kTitleLineHeight = 14;
// Row heights of a K-line figure and of a pane without a main kind.
constexpr int kKLineRowHeight = 54;
// Live updates of the last bar: at most one recalculation per interval, over the last bars.
constexpr std::int64_t kLiveRefreshSeconds = 3;
constexpr int kLiveRefreshBars = 120;
// The messages that carry the zoom request and open the range menu.
constexpr platform::MessageId kKeyDownMessage = 0x0100;
constexpr platform::MessageId kRButtonUpMessage = 0x0205;
constexpr platform::WParam kRangeMenuParameter = 0x26;

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The body of a candle for a bar width: a middle pixel for the wick, never as wide as the bar.
float BodyOfWidth(float width) {
  float body = width - 1;
  if (body > 3) body = std::trunc(body - body / 4);
  if (body >= width) body = width - 1;
  return body;
}

bool SendToViewWindow(views::CZQView* view, platform::MessageId message, platform::WParam w, platform::LParam l) {
  if (view == nullptr || view->ViewWindow() == nullptr) return false;
  platform::SendMessage(view->ViewWindow()->Handle(), message, w, l);
  return true;
}

}  // namespace

CDrawTechKLine::CDrawTechKLine(const QRect& rect, const QMargins& margins, const std::string& name, int zoomStep,
                               CDrawTechKLine* sibling, formula::CExpression* formula)
    : CZQMinuteFigure(rect, margins), m_barFigure(true) {
  // A bar figure draws everything through a painter that knows it as its owner.
  std::unique_ptr<CIndicatorPainter> painter = MakeBarPainter();
  m_barPainter = painter.get();
  m_painter = std::move(painter);
  m_painter->SetMargins(margins);
  m_dataRect = ClampedDataRect(rect);
  m_pointCount = 0;
  m_visibleCount = 0;
  InitFigure(name, zoomStep, sibling, formula);
}

void CDrawTechKLine::ReserveTitleLine() {
  if (!m_barFigure || m_mainChart == nullptr) return;
  const int bottom = m_dataRect.top() + m_dataRect.height();
  const int top = std::min(m_dataRect.top() + kTitleLineHeight, bottom);
  m_dataRect = QRect(m_dataRect.left(), top, m_dataRect.width(), bottom - top);
}

void CDrawTechKLine::InitFigure(const std::string& name, int step, CDrawTechKLine* sibling,
                                formula::CExpression* formula) {
  m_updateBars = {};
  m_pointCount = 0;
  m_valuePerRow = 0.0;
  m_lastRefresh = 0;
  m_rangeMax = kRangeMaxUnset;
  m_rangeMin = kRangeMinUnset;
  m_rowCount = 0;
  m_fixedRows = false;
  m_rowHeight = kKLineRowHeight;
  std::unique_ptr<CTechAnalysisObj> kind = CTechAnalysisObj::CreateByName(formula != nullptr ? nullptr : name.c_str(), false);
  if (kind != nullptr) {
    if (formula != nullptr) {
      kind->SetFormulaFromExpression(formula);
    } else if (!kind->IsPriceChart() && !name.empty()) {
      kind->SetFormula(name, 1);
    }
    m_rowCount = kind->TypeNumber();
    SetMainChart(std::move(kind));
    ReserveTitleLine();
  }
  if (sibling != nullptr) {
    m_cursorIndex = sibling->m_cursorIndex;
    m_drawnCursor = sibling->m_drawnCursor;
    m_pendingStart = sibling->m_firstPoint;
  } else {
    m_firstPoint = 0;
    m_pendingStart = -1;
  }
  m_frozen = false;
  m_cursorBoxOffset = 0;
  m_pendingPageScroll = 0;
  SetBarWidth(step, nullptr, sibling, -1);
}

float CDrawTechKLine::ZoomTableWidth(int step, bool wide) {
  return (wide ? kWideZoom : kOrdinaryZoom)[static_cast<std::size_t>(ClampKLineZoomStep(step))];
}

int CDrawTechKLine::SetBarWidth(int step, views::CZQView* view, CDrawTechKLine* sibling, int trendCount) {
  if (!m_barFigure) {
    m_barWidth = 0;
    m_bodyWidth = 0;
    m_zoomStep = step;
    m_visibleCount = trendCount;
    return 0;
  }
  if (step < 0 && sibling == nullptr) return 0;
  m_zoomStep = step;
  if (sibling != nullptr) {
    m_barWidth = sibling->m_barWidth;
    m_bodyWidth = sibling->m_bodyWidth;
  } else {
    m_barWidth = ZoomTableWidth(step, m_wideZoom);
    const float quarterLess = m_barWidth - m_barWidth / 4;
    if (m_wideZoom || m_bodyWidth > 3) {
      m_bodyWidth = quarterLess <= 1 ? 1.0f : quarterLess;
    } else {
      m_bodyWidth = m_barWidth == kShowAllWidth ? m_barWidth : m_barWidth - 1;
    }
  }
  LayoutBars(0);
  InvalidateIn(this, view);
  const int lead = m_mainChart != nullptr ? m_mainChart->GetMaxParameter() : 0;
  return lead + m_visibleCount - m_pointCount;
}

bool CDrawTechKLine::CanZoomTo(int step, int direction) {
  if (direction < 0 && m_pointCount <= m_visibleCount) return false;
  step = ClampKLineZoomStep(step);
  if (step != 0) return true;
  return m_pointCount >= m_visibleCount;
}

int CDrawTechKLine::GetMissingBarCount() const {
  constexpr std::int32_t kLongestParameter = 360;
  std::int32_t longest = 0;
  for (CDrawTechKLine* figure : GroupFigures()) {
    if (figure->MainChart() == nullptr) continue;
    for (std::int32_t value : figure->MainChart()->Parameters()) {
      if (value < kLongestParameter) longest = std::max(longest, value);
    }
  }
  return longest + m_visibleCount - m_pointCount;
}

void CDrawTechKLine::RecalAxisScalePos(int mode) {
  if (m_barFigure) {
    LayoutBars(mode);
    return;
  }
  const QRect area = GetPainterRect();
  std::vector<PointRecord> points;
  if (m_pointCount > 0 && area.width() > 0) {
    points.reserve(static_cast<std::size_t>(m_pointCount));
    const double step = m_pointCount > 1 ? static_cast<double>(area.width() - 1) / (m_pointCount - 1) : 0.0;
    for (int index = 0; index < m_pointCount; ++index) {
      points.push_back({static_cast<float>(area.x() + index * step), index});
    }
  }
  m_pointX = std::move(points);
  m_axisUnits = area.height();
  // The sections of the time axis: the instrument's minutes per division.
  m_sections.clear();
  int perSection = std::max(1, TrendAxisStep(GetStockRecord()));
  int sections = m_pointCount / perSection + (m_pointCount % perSection > 1 ? 1 : 0);
  if (sections > 0 && !m_pointX.empty()) {
    perSection = std::max(1, m_pointCount / sections);
    m_sections.push_back(static_cast<float>(area.left()));
    for (int k = 1; k < sections; ++k) {
      const std::size_t at = std::min(static_cast<std::size_t>(perSection) * static_cast<std::size_t>(k), m_pointX.size() - 1);
      m_sections.push_back(m_pointX[at].x);
    }
    m_sections.push_back(static_cast<float>(area.left() + area.width()));
    if (m_painter != nullptr) m_painter->SetTimeSections(sections, perSection);
  }
}

void CDrawTechKLine::LayoutBars(int keepCursor) {
  const int oldEnd = GetEndIndex();
  const int oldVisible = m_visibleCount;
  m_pointX.clear();
  const QRect area = GetPainterRect();
  const int width = area.width();
  const bool showAll = !m_wideZoom && m_zoomStep >= 0 && ZoomTableWidth(m_zoomStep, false) == kShowAllWidth;
  if (showAll) {
    if (m_pointCount <= 0) {
      m_barWidth = 2.0f;
    } else if (m_pointCount > kShowAllLimit && width < kShowAllLimit) {
      m_barWidth = static_cast<float>(width - 2) / kShowAllLimit;
    } else {
      m_barWidth = static_cast<float>(width - 2) / m_pointCount;
    }
    m_bodyWidth = m_barWidth - 1;
  }
  int visible = m_barWidth > 0 ? static_cast<int>((width - 2) / static_cast<double>(m_barWidth) + 0.001) : 0;
  if (m_pointCount > 0) visible = std::min(visible, m_pointCount);
  if (visible < 1) {
    m_visibleCount = 1;
    return;
  }
  m_visibleCount = visible;
  if (m_bodyWidth > 1 && static_cast<int>(m_bodyWidth) % 2 == 0) m_bodyWidth -= 1;
  m_pointX.reserve(static_cast<std::size_t>(visible) + 1);
  float x = static_cast<float>(area.left() + 2 + static_cast<int>(m_bodyWidth) / 2);
  for (int i = 0; i < visible; ++i) {
    m_pointX.push_back({x, i});
    x += m_barWidth;
  }
  const int right = area.left() + area.width();
  m_pointX.push_back({static_cast<float>(right), right});
  // An indicator pane shown in a view takes the label lines of its scale as its rows, so that a
  // low pane still labels a few of them; a price pane keeps its own row height.
  if (m_barPainter != nullptr && m_mainChart != nullptr && !m_mainChart->IsPriceChart() && GetView() != nullptr) {
    m_rowHeight = m_barPainter->LabelLineHeight(OptionBits());
  }
  BuildRows(area);
  if (m_frozen) return;
  int start = m_firstPoint;
  if (keepCursor == 1) {
    if (m_cursorIndex >= m_firstPoint + m_visibleCount) {
      start = m_cursorIndex - m_visibleCount + 1;
    } else if (m_pointCount - m_firstPoint < m_visibleCount) {
      start = m_pointCount - m_visibleCount;
    }
  } else if (m_visibleCount != oldVisible || m_firstPoint >= m_pointCount) {
    // Another number of bars (or fewer bars than the window began at) keeps the window's end. A
    // layout that leaves the number as it was moves nothing: a window that shows the last bar
    // keeps the room after it, which its end, counted only up to the last bar, would take away.
    start = oldEnd - m_visibleCount;
  }
  const int before = m_firstPoint;
  SetStartIndex(nullptr, start, false);
  // A new bar width with the same first bar still moves the window's end.
  if (m_firstPoint == before) TellWindowMoved();
}

void CDrawTechKLine::BuildRows(const QRect& area) {
  const int height = area.height();
  if (!m_fixedRows || m_rowCount == 0) {
    m_rowCount = m_rowHeight != 0 ? height / m_rowHeight : 1;
  } else {
    m_rowHeight = height / m_rowCount;
  }
  m_rowY.clear();
  if (m_rowCount < 1) return;
  const int bottom = area.top() + height;
  m_rowY.push_back(bottom);
  for (int i = 1; i < m_rowCount; ++i) {
    m_rowY.push_back(static_cast<int>(bottom - static_cast<float>(i) * height / m_rowCount + 0.5f));
  }
  m_rowY.push_back(area.top());
}

void CDrawTechKLine::SetStartIndex(views::CZQView* view, int start, bool force) {
  if (!force && start == m_firstPoint) return;
  start = std::min(std::max(start, 0), m_pointCount - 1);
  m_firstPoint = start;
  if (view != nullptr && view->MainObjectHasStyle(0x8000)) {
    TellWindowMoved();
    return;
  }
  if (m_barFigure && m_mainChart != nullptr && start >= 0) {
    TakeKindRange(start, std::min(m_pointCount, start + m_visibleCount));
  }
  InvalidateIn(this, view);
  TellWindowMoved();
}

void CDrawTechKLine::TellWindowMoved() {
  if (m_frozen || m_following || !m_windowListener) return;
  m_windowListener(*this);
}

void CDrawTechKLine::FollowWindow(const CDrawTechKLine& leader) {
  if (&leader == this || !m_barFigure || m_frozen) return;
  // A replay begins and ends figure by figure: one that replays moves none that does not yet (or
  // no longer), so that each takes the page's window as it was when its own replay began.
  if (leader.IsReplaying() != IsReplaying()) return;
  m_following = true;
  m_wideZoom = leader.m_wideZoom;
  m_zoomStep = leader.m_zoomStep;
  m_barWidth = leader.m_barWidth;
  m_bodyWidth = leader.m_bodyWidth;
  m_cursorIndex = leader.m_cursorIndex < m_pointCount ? leader.m_cursorIndex : -1;
  m_pendingStart = -1;
  LayoutBars(0);
  SetStartIndex(nullptr, leader.m_firstPoint, true);
  m_following = false;
}

void CDrawTechKLine::TakeKindRange(int first, int end) {
  if (m_mainChart == nullptr) return;
  m_mainChart->CalcRange(this, first, end, 1);
  double max = 0;
  double min = 0;
  m_mainChart->GetRange(max, min);
  SetRange(max, min);
}

void CDrawTechKLine::RecalcKind(int first, int end) {
  if (m_mainChart == nullptr) return;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  end = std::min(end, static_cast<int>(bars.size()));
  first = std::max(first, 0);
  if (first >= end) return;
  int mode = 0;
  m_mainChart->Calculate(bars, first, end, mode, this, m_dataSource);
}

std::span<const marketdata::DayRecord> CDrawTechKLine::FigureBars() const {
  std::span<const marketdata::DayRecord> bars = m_updateBars;
  if (bars.empty() && GetKLineData() != nullptr) bars = GetKLineData()->Bars();
  if (m_barFigure && static_cast<int>(bars.size()) > m_pointCount) bars = bars.first(static_cast<std::size_t>(std::max(m_pointCount, 0)));
  return bars;
}

void CDrawTechKLine::SetDataCount(int count) {
  m_pointCount = std::max(count, 0);
  if (m_mainChart != nullptr) m_mainChart->SetValueLength(m_pointCount);
  if (m_pointCount == 0) {
    // No bars, no scale: the range of the bars shown before (another instrument's) goes with them.
    m_cursorIndex = -1;
    m_rangeMax = kRangeMaxUnset;
    m_rangeMin = kRangeMinUnset;
    m_valuePerRow = 0.0;
    if (m_mainChart != nullptr) m_mainChart->SetRange(kRangeMaxUnset, kRangeMinUnset);
  }
  RecalAxisScalePos(0);
}

void CDrawTechKLine::Scroll(views::CZQView* view, int amount, int action) {
  if (m_mainChart == nullptr) {
    InvalidateIn(this, view);
    return;
  }
  const int end = [this] { return std::min(m_pointCount, m_firstPoint + m_visibleCount); }();
  switch (action) {
    case 5:
    case 7: {
      const double oldMax = m_rangeMax;
      const double oldMin = m_rangeMin;
      TakeKindRange(m_firstPoint, end);
      if (action == 5) {
        BeginScaleDrag(oldMin, oldMax, action);
      } else {
        BeginScaleDrag(m_rangeMin, m_rangeMax, action);
      }
      return;
    }
    case 6:
      TakeKindRange(m_firstPoint, end);
      return;
    case 8:
      if (m_stretchSpan != 0) ShiftValueRange(amount);
      return;
    case 9:
    case 10:
    case 18:
      if (amount != 0) RequestZoom(0, 0, action, amount);
      return;
    case 11:
      if (m_stretchSpan != 0) {
        if (!DisplayOption(0x40)) {
          m_stretchTop -= static_cast<float>(amount);
        } else {
          m_stretchBottom -= static_cast<float>(amount);
        }
      }
      return;
    default:
      m_firstPoint = std::min(std::max(amount, 0), m_pointCount - 1);
      if (action == kScrollWindow && m_firstPoint >= 0) {
        TakeKindRange(m_firstPoint, std::min(m_pointCount, m_firstPoint + m_visibleCount));
      }
      InvalidateIn(this, view);
      TellWindowMoved();
      return;
  }
}

bool CDrawTechKLine::PageScroll(int steps, bool finish) {
  views::CZQView* view = OwnView();
  if (finish) {
    if (m_pendingPageScroll == 0) return false;
    m_pendingPageScroll = 0;
    Scroll(view, m_pointCount - m_visibleCount, kScrollWindow);
    return true;
  }
  if (steps <= 0) {
    if (std::abs(m_pendingPageScroll) == m_visibleCount) {
      // A page left reaches the first bar too (bar 0 stays reachable).
      Scroll(view, std::max(m_firstPoint - m_visibleCount + 1, 0), kScrollWindow);
      m_pendingPageScroll = 0;
      return false;
    }
  } else if (m_pendingPageScroll >= 0) {
    const int windowEnd = m_firstPoint + m_visibleCount;
    if (windowEnd == m_pointCount) {
      m_pendingPageScroll = 0;
      return false;
    }
    if (windowEnd > m_pointCount) {
      Scroll(view, m_pointCount - m_visibleCount, kScrollWindow);
      return false;
    }
    Scroll(view, m_firstPoint + m_visibleCount + 1, kScrollWindow);
    m_pendingPageScroll = -m_visibleCount;
  }
  m_pendingPageScroll += steps;
  InvalidateIn(this, view);
  return false;
}

int CDrawTechKLine::OffsetAtX(int x) const {
  if (m_pointX.size() < 2 || m_barWidth <= 0) return -1;
  const float half = m_barWidth / 2;
  const int first = std::max(0, static_cast<int>((x - m_pointX.front().x) / m_barWidth) - 1);
  for (int i = first; i < m_visibleCount && i < static_cast<int>(m_pointX.size()) - 1; ++i) {
    const float px = m_pointX[static_cast<std::size_t>(i)].x;
    if (x >= px - half && x < px + half) return i;
    if (px - half > x) break;
  }
  return -1;
}

bool CDrawTechKLine::OnDragScroll(std::uint32_t, int x1, int y1, int x2, int y2, int action) {
  views::CZQView* view = OwnView();
  const std::vector<CDrawTechKLine*> group = GroupFigures();
  if (action == 5 || action == 6) {
    for (CDrawTechKLine* figure : group) figure->Scroll(view, m_firstPoint, action);
    return true;
  }
  if (action == 7) {
    Scroll(view, m_firstPoint, 7);
    InvalidateIn(this, view);
  } else if (action != 17 && action != 18 && y1 != y2) {
    for (CDrawTechKLine* figure : group) figure->Scroll(view, y1 - y2, action == 9 ? 11 : 8);
    InvalidateIn(this, view);
  }
  const int offset1 = OffsetAtX(x1);
  const int offset2 = OffsetAtX(x2);
  if (action == 9 || action == 10 || action == 18) {
    Scroll(view, x1 - x2, action);
    return true;
  }
  if (offset1 == offset2) return false;
  const int start = m_firstPoint - (offset2 - offset1);
  if (start < 1 || start >= m_pointCount - 2) return false;
  for (CDrawTechKLine* figure : group) figure->Scroll(view, start, action);
  InvalidateIn(this, view);
  return true;
}

void CDrawTechKLine::SetCurrentBar(int index, views::CZQView* view, CChartDC* dc) {
  m_cursorIndex = index;
  if (index >= 0 && index < m_firstPoint) {
    SetStartIndex(nullptr, index, false);
  } else if (index >= m_firstPoint + m_visibleCount) {
    SetStartIndex(nullptr, index - m_visibleCount + 1, false);
  }
  if (GetPainterRect().height() >= 1 && dc != nullptr) DrawCursorBox(*dc, m_cursorBoxOffset);
  InvalidateIn(this, view);
}

bool CDrawTechKLine::RequestZoom(int x1, int x2, int action, int amount) {
  views::CZQView* view = OwnView();
  if (action == 9 || action == 18) {
    if ((m_firstPoint < 1 && amount < 0) || m_barWidth == 0 || amount == 0) return false;
    const int end = GetEndIndex();
    m_zoomRequest = {3, static_cast<float>(amount), static_cast<float>(end)};
    m_zoomBack = {4, m_barWidth, static_cast<float>(end)};
    SendToViewWindow(view, kKeyDownMessage, kZoomKeyStep, reinterpret_cast<platform::LParam>(&m_zoomRequest));
    return true;
  }
  if (action == 10) {
    m_zoomRequest = {5, 0, 0};
    SendToViewWindow(view, kKeyDownMessage, kZoomKeyStep, reinterpret_cast<platform::LParam>(&m_zoomRequest));
    return false;
  }
  if (m_barWidth >= ZoomTableWidth(16, m_wideZoom)) {
    InvalidateIn(this, view);
    return false;
  }
  const int offset1 = OffsetAtX(x1);
  const int offset2 = OffsetAtX(x2);
  int first = offset1 >= 0 ? m_firstPoint + offset1 : m_firstPoint;
  int last = offset2 >= 0 ? m_firstPoint + offset2 : GetEndIndex() - 1;
  if (last < first) std::swap(first, last);
  if (last - first + 1 < 2) {
    InvalidateIn(this, view);
    return false;
  }
  m_zoomRequest = {1, static_cast<float>(last - first + 1), static_cast<float>(last)};
  m_zoomBack = {2, m_barWidth, static_cast<float>(m_cursorIndex)};
  if (action == 12 || action == 13) {
    SendToViewWindow(view, kRButtonUpMessage, kRangeMenuParameter, 0);
  } else {
    SendToViewWindow(view, kKeyDownMessage, kZoomKeyRange, reinterpret_cast<platform::LParam>(&m_zoomRequest));
  }
  return true;
}

void CDrawTechKLine::SnapBarWidth(float width) {
  int step = 16;
  float snapped = kOrdinaryZoom[16];
  if (width < kOrdinaryZoom[0]) {
    step = 1;
    snapped = kOrdinaryZoom[1];
  }
  for (int i = 1; i <= 16; ++i) {
    if (kOrdinaryZoom[static_cast<std::size_t>(i - 1)] <= width && width < kOrdinaryZoom[static_cast<std::size_t>(i)]) {
      step = i;
      snapped = kOrdinaryZoom[static_cast<std::size_t>(i)];
      break;
    }
  }
  m_zoomStep = step;
  m_barWidth = snapped;
  m_bodyWidth = BodyOfWidth(snapped);
}

int CDrawTechKLine::ApplyZoom(const ZoomRequest* request, int* step) {
  if (request == nullptr || request->a == 0) return 0;
  views::CZQView* view = OwnView();
  const int width = GetPainterRect().width();
  switch (request->kind) {
    case 1:
    case 2:
      // A range of no bars or a width below nothing is no zoom.
      if (request->a < 0) return 0;
      SnapBarWidth(request->kind == 1 ? static_cast<float>(width - 2) / request->a : request->a);
      m_cursorIndex = static_cast<int>(request->b);
      LayoutBars(1);
      if (step != nullptr) *step = m_zoomStep;
      InvalidateIn(this, view);
      return 0;
    case 3:
    case 4:
    case 0x403:
    case 0x404:
      StepZoom(*request);
      if (step != nullptr) *step = m_zoomStep;
      return 0;
    default:
      return 0;
  }
}

int CDrawTechKLine::StepZoom(const ZoomRequest& request) {
  const int n = std::max(m_visibleCount, 1);
  const float widest = ZoomTableWidth(16, m_wideZoom);
  const float width = request.kind == 3 || request.kind == 4 ? request.a / n + m_barWidth
                                                             : (n + request.a) * m_barWidth / n;
  if (width <= 0 || width > widest || width == m_barWidth) return 0;
  const int keptStart = m_firstPoint;
  m_barWidth = width;
  m_bodyWidth = BodyOfWidth(width);
  m_cursorIndex = static_cast<int>(request.b);
  LayoutBars(1);
  const int start = request.kind == 0x404 ? keptStart : static_cast<int>(request.b - m_visibleCount);
  SetStartIndex(nullptr, start, true);
  InvalidateIn(this, OwnView());
  return 1;
}

void CDrawTechKLine::SetBarData(const BarDataUpdate& update, views::CZQView* view, bool keepCursor, int cursor) {
  if (update.count <= 0 || update.bars == nullptr) return;
  const bool live = update.kind == kLiveBarUpdate;
  m_updateBars = std::span<const marketdata::DayRecord>(update.bars, static_cast<std::size_t>(update.count));
  if (m_cursorIndex >= update.count) m_cursorIndex = -1;
  if (keepCursor && cursor != -1 && cursor != m_cursorIndex) m_cursorIndex = cursor;
  if (update.count != m_pointCount) {
    SetDataCount(update.count);
    if (live && m_mainChart != nullptr) {
      if (keepCursor) {
        RecalcKind(m_pointCount - 5, m_pointCount);
      } else {
        RecalcKind(update.firstNew, update.count);
      }
    }
  } else if (live && m_mainChart != nullptr) {
    const std::int64_t now = m_clock ? m_clock() : SystemSeconds();
    if (m_lastRefresh != 0 && now - m_lastRefresh < kLiveRefreshSeconds) {
      // The last bar's newest values still get their recalculation once the interval is over.
      m_refreshPending = true;
      m_refreshView = view;
      ArmRefreshTimer(kLiveRefreshSeconds - (now - m_lastRefresh));
      return;
    }
    m_lastRefresh = now;
    m_refreshPending = false;
    RecalcKind(update.count - kLiveRefreshBars, update.count);
  }
  if (!live) {
    if (m_mainChart != nullptr) RecalcKind(update.firstNew, update.count);
    if (update.firstNew == 0) {
      if (m_pendingStart < 0) {
        SetStartIndex(view, m_pointCount - m_visibleCount, true);
      } else if (m_pendingStart <= m_pointCount - m_visibleCount) {
        const int start = m_pendingStart;
        m_pendingStart = -1;
        SetStartIndex(view, start, true);
      } else {
        SetStartIndex(view, m_firstPoint, true);
      }
    }
    return;
  }
  LiveRefresh(update.count);
  InvalidateIn(this, view);
}

void CDrawTechKLine::LiveRefresh(int count) {
  const double oldMax = m_rangeMax;
  const double oldMin = m_rangeMin;
  views::CZQView* view = OwnView();
  if (m_mainChart != nullptr && !(view != nullptr && view->MainObjectHasStyle(0x8000)) && m_firstPoint >= 0) {
    m_mainChart->CalcRange(this, m_firstPoint, count, 1);
    double max = 0;
    double min = 0;
    m_mainChart->GetRange(max, min);
    m_rangeMax = max;
    m_rangeMin = min;
  }
  const bool hadRange = oldMax != kRangeMaxUnset && oldMin != kRangeMinUnset;
  if (hadRange && m_rangeMax <= oldMax && m_rangeMin >= oldMin) {
    // Live updates never shrink the scale.
    m_rangeMax = oldMax;
    m_rangeMin = oldMin;
    return;
  }
  SetRange(hadRange ? std::max(m_rangeMax, oldMax) : m_rangeMax, hadRange ? std::min(m_rangeMin, oldMin) : m_rangeMin);
}

void CDrawTechKLine::ArmRefreshTimer(std::int64_t seconds) {
  if (m_refreshTimer == nullptr) {
    m_refreshTimer = std::make_unique<QTimer>();
    m_refreshTimer->setSingleShot(true);
    QTimer* timer = m_refreshTimer.get();
    QObject::connect(timer, &QTimer::timeout, timer, [this] { FlushLiveRefresh(m_refreshView); });
  }
  if (!m_refreshTimer->isActive()) m_refreshTimer->start(static_cast<int>(std::max<std::int64_t>(seconds, 1) * 1000));
}

bool CDrawTechKLine::FlushLiveRefresh(views::CZQView* view) {
  if (!m_refreshPending) return false;
  m_refreshPending = false;
  if (m_refreshTimer != nullptr) m_refreshTimer->stop();
  m_lastRefresh = m_clock ? m_clock() : SystemSeconds();
  RecalcKind(m_pointCount - kLiveRefreshBars, m_pointCount);
  LiveRefresh(m_pointCount);
  InvalidateIn(this, view);
  return true;
}

int CDrawTechKLine::SetMainKind(std::unique_ptr<CTechAnalysisObj> kind, views::CZQView* view) {
  if (kind == nullptr) return 0;
  m_rowCount = kind->TypeNumber();
  SetFormulaName(kind->Formula().name);
  SetMainChart(std::move(kind));
  SetDataCount(m_pointCount);
  RecalcKind(0, m_pointCount);
  if (!(view != nullptr && view->MainObjectHasStyle(0x8000)) && m_firstPoint >= 0) {
    TakeKindRange(m_firstPoint, std::min(m_pointCount, m_firstPoint + m_visibleCount));
  }
  InvalidateIn(this, view);
  return 1;
}

void CDrawTechKLine::SelectMainKind(const std::string& name, formula::CExpression* formula) {
  views::CZQView* view = OwnView();
  if (MainChart() != nullptr && formula != nullptr && MainChart()->GetExpression() == formula) {
    SetMainChart(nullptr);
    InvalidateIn(this, view);
    return;
  }
  std::unique_ptr<CTechAnalysisObj> kind = CTechAnalysisObj::CreateByName(formula != nullptr ? nullptr : name.c_str(), false);
  if (kind == nullptr) return;
  if (formula != nullptr) {
    kind->SetFormulaFromExpression(formula);
  } else if (!kind->IsPriceChart()) {
    kind->SetFormula(name, 1);
  }
  SetMainKind(std::move(kind), view);
}

int CDrawTechKLine::BarFromPoint(int x, int y, int mode) const {
  if (m_pointX.empty()) return -1;
  if (!m_barFigure) {
    // Trend mode: every point owns the span up to the next point.
    for (std::size_t i = 0; i + 1 < m_pointX.size(); ++i) {
      if (x >= m_pointX[i].x && x < m_pointX[i + 1].x && m_dataRect.contains(QPoint(m_pointX[i].x, y))) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
  if (m_barWidth <= 0) return -1;
  if (mode == 0) {
    const int d = static_cast<int>(x - m_pointX.front().x + m_barWidth / 2);
    return d >= 0 ? static_cast<int>(d / m_barWidth + m_firstPoint) : static_cast<int>(d / m_barWidth - 1 + m_firstPoint);
  }
  const int offset = OffsetAtX(x);
  if (offset < 0) return -1;
  return std::min(m_firstPoint + offset, m_pointCount - 1);
}

}  // namespace charts
