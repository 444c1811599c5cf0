// The K-line page's layout of its pane areas with their dividers and the time axis under them, and
// the mouse and keys over the areas.

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/TechPageCommands.h"
#include "formula/compiler/CExpression.h"
#include "platform/MessageBox.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// Hit codes of a pane's press that end the handling, or only redraw.
constexpr int kPressCodesDone[] = {19, 20, 21};
constexpr int kPressCodesRedraw[] = {14, 15};
// Kind flags of main-chart objects that cannot be dragged.
constexpr std::uint32_t kUndraggableKinds = 2 | 4 | 8;
constexpr int kKeyEscape = 27;
constexpr std::uint32_t kReleaseMessage = 514;
// The band under the lowest pane that holds the time axis, its ticks and the gap before a text.
constexpr int kTimeAxisHeight = 18;
// The day period, labelled by month.
constexpr int kTimeLabelDaily = 6;
constexpr int kTimeTickLength = 5;
constexpr int kTimeTextOffset = 2;
constexpr int kTimeLabelGap = 4;
// The colours of the time axis: its texts and its ticks.
constexpr int kTimeAxisTextColour = 25;
constexpr int kTimeAxisTickColour = 21;

bool Contains(std::span<const int> codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

}  // namespace

// --- Layout ---

int CCutTechAnalysis::RecalcLayout(const QRect& rect, views::CZQView* view, int mode) {
  const QRect area = PaneArea();
  const int n = static_cast<int>(m_paneAreas.size());
  if (n > 0 && n != m_ratioAreaCount) {
    // Shares are kept only while the number of areas stays.
    m_paneRatio.fill(0.0f);
    ResetPaneRatios(false);
  }
  if (n > 0 && area.height() > 0) {
    const std::array<float, kPaneRatioCount> defaults = DefaultPaneRatios(n);
    float sum = 0.0f;
    std::vector<float> shares(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const auto at = static_cast<std::size_t>(std::min(i, kPaneRatioCount - 1));
      const float ratio = i < kPaneRatioCount && m_paneRatio[at] > 0.0f ? m_paneRatio[at] : defaults[at];
      shares[static_cast<std::size_t>(i)] = ratio;
      sum += ratio;
    }
    // Only the panes of the lowest area keep a band under their plot: the time axis lies there.
    for (int i = 0; i < n; ++i) {
      for (std::uint32_t id : m_paneAreas[static_cast<std::size_t>(i)]->MemberIds()) {
        CDrawTechKLine* pane = FindPane(id);
        CIndicatorPainterBase* painter = pane != nullptr ? pane->Painter() : nullptr;
        if (painter == nullptr) continue;
        QMargins margins = painter->Margins();
        margins.setBottom(i == n - 1 ? kTimeAxisHeight : 0);
        painter->SetMargins(margins);
      }
    }
    int y = area.top();
    // Shares nobody set give way to the default heights in whole units of the cut.
    const std::vector<AreaSpan> spans = UsesDefaultShares() ? DefaultAreaSpans(area.height(), n) : std::vector<AreaSpan>{};
    // The panes take their new rectangles first; the price pane's window is followed after.
    const bool held = m_windowsHeld;
    m_windowsHeld = true;
    const int mainWidth = m_pMainPane != nullptr ? m_pMainPane->GetObjectRect().width() : -1;
    for (int i = 0; i < n; ++i) {
      if (!spans.empty()) y = area.top() + spans[static_cast<std::size_t>(i)].top;
      const int height = !spans.empty() ? spans[static_cast<std::size_t>(i)].height
                         : i == n - 1 ? area.bottom() + 1 - y
                                      : static_cast<int>(std::lround(area.height() * shares[static_cast<std::size_t>(i)] / sum));
      const QRect groupRect(area.left(), y, area.width(), std::max(height, 1));
      CDragObjManager* group = m_paneAreas[static_cast<std::size_t>(i)].get();
      group->SetGroupRect(groupRect);
      for (std::uint32_t id : group->MemberIds()) {
        if (CDrawTechKLine* pane = FindPane(id)) pane->SetRectInView(groupRect, view);
      }
      y += height;
    }
    m_windowsHeld = held;
    while (static_cast<int>(m_dividers.size()) < n - 1) AddDivider(0);
    for (std::size_t d = 0; d < m_dividers.size(); ++d) {
      CDrawHorzSplitter* divider = m_dividers[d];
      divider->ResetLinks();
      if (static_cast<int>(d) >= n - 1) continue;
      const CDragObjManager& upper = *m_paneAreas[d];
      const CDragObjManager& lower = *m_paneAreas[d + 1];
      for (std::uint32_t id : upper.MemberIds()) divider->AddUpperPane(id);
      for (std::uint32_t id : lower.MemberIds()) divider->AddLowerPane(id);
      // The divider lies under the upper area, 5 pixels high.
      const int boundary = upper.GetObjectRect().bottom() + 1;
      divider->SetRectInView(QRect(area.left(), boundary, area.width(), kDividerHeight), view);
    }
    // The time axis lies under the lowest area; its last pane is the second cursor pane.
    for (std::uint32_t id : m_paneAreas.back()->MemberIds()) {
      if (CDrawTechKLine* pane = FindPane(id)) m_pSecondPane = pane;
    }
    // A new width gives the window another number of bars, which the panes stand against the last
    // bar: a window that shows the last bar keeps the free room after it.
    if (m_pMainPane != nullptr && m_pMainPane->GetObjectRect().width() != mainWidth) KeepRightMargin(view);
  }
  FollowMainWindow();
  return CCutBase::RecalcLayout(rect, view, mode);
}

void CCutTechAnalysis::FollowPaneWindow(CDrawTechKLine& leader) {
  if (m_windowsHeld) return;
  m_windowsHeld = true;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane != nullptr && pane != &leader) pane->FollowWindow(leader);
  }
  AlignGroupRanges();
  m_windowsHeld = false;
}

void CCutTechAnalysis::FollowMainWindow() {
  if (m_pMainPane != nullptr) {
    FollowPaneWindow(*m_pMainPane);
  } else {
    AlignGroupRanges();
  }
}

void CCutTechAnalysis::AlignGroupRanges() {
  // The panes of one area share one value axis: each takes the range of the whole area, in its
  // own units (prices in their unit, formula values as they are). On the percent axis of the first
  // area each instrument's bars take the area's percent limits from their own first visible open,
  // so instruments of any price level lie over one another.
  const bool percent = CalcPercentRange() == 1;
  for (const auto& group : m_paneAreas) {
    const bool first = group == m_paneAreas.front();
    if (group->MemberIds().size() < 2 && !(first && percent)) continue;
    std::vector<std::pair<CDrawTechKLine*, std::pair<double, double>>> ranges;
    for (std::uint32_t id : group->MemberIds()) {
      CDrawTechKLine* pane = FindPane(id);
      CTechAnalysisObj* chart = pane != nullptr ? pane->MainChart() : nullptr;
      if (chart == nullptr || chart->GetMaxValue() == kRangeMaxUnset) continue;
      const double open = pane->GetFirstVisibleOpen();
      if (first && percent && chart->IsPriceChart() && open != kRangeMinUnset) {
        pane->SetBaseValue(open);
        ranges.push_back({pane, {chart->GetPercentTop(pane, m_dMaxValue), chart->GetPercentBottom(pane, m_dMinValue)}});
        continue;
      }
      if (group->MemberIds().size() < 2) continue;
      ranges.push_back({pane, {chart->GetGroupMax(pane), chart->GetGroupMin(pane)}});
    }
    for (const auto& [pane, range] : ranges) {
      if (range.first > range.second) pane->SetRange(range.first, range.second);
    }
  }
}

int CCutTechAnalysis::NextTimeLabel(int start, std::string* text) const {
  if (m_pData == nullptr) return -1;
  const std::span<const marketdata::DayRecord> bars = m_pData->Bars();
  if (start < 0 || start >= static_cast<int>(bars.size())) return -1;
  // Day, week and multi-day bars label each new month, month bars each new year (a custom period
  // counted in minutes or seconds each new minute), minute bars each new time of day. Weeks and
  // multi-day bars by the year would leave the axis of a page that shows less than a year empty.
  enum class By { kMonth, kYear, kMinute, kSecond, kTimeOfDay };
  By by = By::kMonth;
  if (m_nPeriod == kTimeLabelDaily) {
    by = By::kMonth;
  } else if (m_nPeriod == 7 || m_nPeriod == 8 || m_nPeriod == 9) {
    by = m_nCustomPeriod == 1 ? By::kMinute
         : m_nCustomPeriod == 2 ? By::kSecond
         : m_nPeriod == 8       ? By::kYear
                                : By::kMonth;
  } else if ((m_nPeriod >= 1 && m_nPeriod <= 5) || m_nPeriod == 10) {
    by = By::kTimeOfDay;
  } else {
    return -1;
  }
  const auto section = [by](std::uint32_t date) -> std::int64_t {
    if (marketdata::IsMinuteDate(date)) {
      if (by == By::kTimeOfDay) return date % 10000;
      if (by == By::kMinute || by == By::kSecond) return date;
      const std::uint32_t day = marketdata::DayOfDateKey(date);
      return by == By::kMonth ? day / 100 : day / 10000;
    }
    if (date < 19000101 || date > 99991231) return -1;
    if (by == By::kMonth) return date / 100;
    if (by == By::kYear) return date / 10000;
    return date;
  };
  // Before the first bar lies an impossible time, so the first bar is labelled.
  std::int64_t previous = start > 0 ? section(bars[static_cast<std::size_t>(start - 1)].date) : -2;
  for (int i = start; i < static_cast<int>(bars.size()); ++i) {
    const std::uint32_t date = bars[static_cast<std::size_t>(i)].date;
    const std::int64_t current = section(date);
    if (current < 0 || current == previous) continue;
    if (text != nullptr) {
      char buffer[24];
      const std::uint32_t day = marketdata::DayOfDateKey(date);
      const std::uint32_t time = marketdata::IsMinuteDate(date) ? date % 10000 : 0;
      switch (by) {
        case By::kMonth:
          std::snprintf(buffer, sizeof buffer, "%04u/%02u", day / 10000, day / 100 % 100);
          break;
        case By::kYear:
          std::snprintf(buffer, sizeof buffer, "%04u", day / 10000);
          break;
        case By::kSecond:
          std::snprintf(buffer, sizeof buffer, "%02u:%02u:00", time / 100, time % 100);
          break;
        default:
          std::snprintf(buffer, sizeof buffer, "%02u/%02u:%02u", day % 100, time / 100, time % 100);
          break;
      }
      *text = buffer;
    }
    return i;
  }
  return -1;
}

int CCutTechAnalysis::NextTimeLabel(int from, int end) const {
  const int next = NextTimeLabel(from, static_cast<std::string*>(nullptr));
  return next >= 0 && next < end ? next : -1;
}

void CCutTechAnalysis::OnDraw(CChartDC& dc, const QRect& rect) {
  CCutBase::OnDraw(dc, rect);
  DrawThumb(dc);
  DrawTimeAxis(dc);
  DrawCaption(dc);
}

void CCutTechAnalysis::DrawTimeAxis(CChartDC& dc) const {
  QPainter* painter = dc.Painter();
  const CDrawTechKLine* lowest = m_pSecondPane;
  const CDrawTechKLine* main = m_pMainPane;
  if (painter == nullptr || lowest == nullptr || main == nullptr || lowest->Painter() == nullptr) return;
  const QRect plot = lowest->GetPainterRect();
  const QRect pane = lowest->GetObjectRect();
  const QRect axis(plot.left(), plot.top() + plot.height(), plot.width(), pane.top() + pane.height() - (plot.top() + plot.height()));
  if (axis.height() < 2 || axis.width() < 2) return;
  painter->save();
  painter->setClipRect(axis);
  const QFontMetrics metrics = painter->fontMetrics();
  const int first = main->GetStartIndex();
  const int end = std::min(main->GetTotalCount(), first + main->GetVisibleCount());
  const float barWidth = main->GetBarWidth();
  const int step = std::max(1, barWidth > 0 ? static_cast<int>(metrics.horizontalAdvance(QStringLiteral("12345")) / barWidth) : 1);
  int lastX = 0;
  bool drawn = false;
  for (int i = std::max(first, 0); i < end;) {
    std::string text;
    i = NextTimeLabel(i, &text);
    if (i < 0 || i >= end) break;
    const int x = main->GetBarX(i);
    if (x < 0) break;
    const QString label = QString::fromStdString(text);
    const int width = metrics.horizontalAdvance(label);
    if (!drawn || x - lastX >= width + kTimeLabelGap) {
      if (x + width >= axis.left() + axis.width()) break;
      dc.SelectPen(QPen(ColourOf(CDrawTechKLine::ItemColour(kTimeAxisTickColour)), 0));
      painter->drawLine(x, axis.top(), x, axis.top() + kTimeTickLength);
      dc.SetTextColor(CDrawTechKLine::ItemColour(kTimeAxisTextColour));
      dc.DrawText(QRect(x + kTimeTextOffset, axis.top(), width + 2, axis.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
      lastX = x + kTimeTextOffset;
      drawn = true;
    }
    i += step;
  }
  painter->restore();
}

bool CCutTechAnalysis::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  RecalcLayout(rect, view, 0);
  return true;
}

// --- Mouse and keys ---

int CCutTechAnalysis::OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (BeginRangeDrag(QPoint(x, y), view)) return 1;
  if (m_floatBox != nullptr && m_floatBox->IsVisible() && m_floatBox->OnLButtonDown(flags, x, y, view) != 0) return 1;
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  ClearPaneTips();
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    // Panes drawn over another one are passed over: the press belongs to the area's first pane.
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(x, y)) continue;
    // The pane the user pressed is the one a typed or chosen indicator goes to.
    m_chosenPaneId = pane->GetId();
    const int code = pane->OnLButtonDown(flags, x, y, view);
    if (code == 0) break;
    if (Contains(kPressCodesDone, code)) return 1;
    InvalidatePage();
    if (Contains(kPressCodesRedraw, code)) return 1;
    const CTechAnalysisObj* chart = pane->MainChart();
    if (chart == nullptr || !chart->TestKindFlags(kUndraggableKinds)) {
      BeginPaneDrag(static_cast<std::int32_t>(pane->GetId()), view, x, y);
    }
    return 1;
  }
  return CCutBase::OnLButtonDown(flags, x, y, view);
}

int CCutTechAnalysis::OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (OnStripPress(QPoint(x, y)) != 0) return 1;
  const int picked = m_pMainPane != nullptr ? m_pMainPane->BarFromPoint(x, y, 1) : -1;
  if (PickBarForDataEdit(*this, picked)) return 1;
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || !pane->IsVisible() || pane->IsGroupFollower() || !pane->GetObjectRect().contains(x, y)) continue;
    if (pane->OnLButtonDblClk(flags, x, y, view) != 0) return 1;
    // On the line study the press selected, the double click opens the study's properties.
    const auto* selected = pane->SelectedStudy();
    if (selected != nullptr && pane->FindStudyAt(QPoint(x, y), view) == selected) return 0;
    ToggleGroupView(pane);
    return 1;
  }
  return 0;
}

int CCutTechAnalysis::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_drag.id != 0 || IsDraggingRange()) return 0;
  // A released right button carries no button bits: the panes take it as the right button's menu.
  constexpr std::uint32_t kRightButtonMenu = 2;
  const std::uint32_t code = flags != 0 ? flags : kRightButtonMenu;
  const QPoint point(x, y);
  CZQBase* under = GetPaneAtPoint(point);
  if (under != nullptr && under->OnContextMenu(code, x, y, view) != 0) return 1;
  for (const auto& pane : m_panes) {
    if (pane == nullptr || pane.get() == under || !pane->IsVisible()) continue;
    if (!pane->GetObjectRect().contains(point)) continue;
    if (pane->OnContextMenu(code, x, y, view) != 0) return 1;
  }
  return 0;
}

int CCutTechAnalysis::OnKeyDown(int key, int flags, views::CZQView* view) {
  if (m_drag.id != 0) {
    // Esc cancels the drag; other keys are swallowed while it runs.
    if (key == kKeyEscape) EndPaneDrag(m_drag.press.x(), m_drag.press.y(), true);
    return 1;
  }
  if (OnPageKey(key, flags, view) != 0) return 1;
  return CCutBase::OnKeyDown(key, flags, view);
}

int CCutTechAnalysis::HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) {
  if (m_drag.id != 0 && !select) return kWholeHandle;
  // The range bar under the lowest pane: a press begins its drag, a hover shows its cursor.
  if (IsDraggingRange() && !select) return kWholeHandle;
  if (select && BeginRangeDrag(point, view)) {
    m_editPane = nullptr;
    return kWholeHandle;
  }
  if (!select && RangeModeAt(point) != RangeDragMode::kNone) {
    m_editPane = nullptr;
    m_rangeHover = RangeModeAt(point);
    return kWholeHandle;
  }
  m_rangeHover = RangeDragMode::kNone;
  const int handle = CCutBase::HitTest(point, view, select, mouseFlags);
  // A press that began a pane drag keeps the moves and the release coming to the cut.
  if (select && handle == 0 && m_drag.id != 0) {
    m_editPane = nullptr;
    return kWholeHandle;
  }
  return handle;
}

Qt::CursorShape CCutTechAnalysis::GetHandleCursor(int handle) const {
  if (m_drag.id != 0) return m_drag.cursor;
  const RangeDragMode range = IsDraggingRange() ? m_rangeDrag.mode : m_rangeHover;
  if (range == RangeDragMode::kBody) return Qt::OpenHandCursor;
  if (range != RangeDragMode::kNone) return Qt::SizeHorCursor;
  return CCutBase::GetHandleCursor(handle);
}

void CCutTechAnalysis::MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) {
  if (IsDraggingRange()) {
    if (message == kReleaseMessage) {
      EndRangeDrag(false);
    } else {
      DragRangeMove(point);
    }
    return;
  }
  if (m_drag.id != 0) {
    if (message == kReleaseMessage) {
      EndPaneDrag(point.x(), point.y(), false);
    } else {
      DragPaneMove(point.x(), point.y());
    }
    return;
  }
  const bool dividerDrag = dynamic_cast<CDrawHorzSplitter*>(m_editPane) != nullptr;
  CCutBase::MoveHandleTo(handle, point, view, message);
  if (dividerDrag && message == kReleaseMessage) {
    // The areas keep the heights the divider gave their panes.
    for (const auto& group : m_paneAreas) {
      if (const CZQBase* first = group->GetFirstObject()) group->SetGroupRect(first->GetObjectRect());
    }
    ResetPaneRatios(true);
  }
}

}  // namespace charts
