// The intraday cut's cursor mode and its cancelling, the line-study commands offered to its panes,
// the names and the instrument under a point, its style copied into a page record, and the
// volume pane's button that chooses the lower pane.

#include <QtWidgets/QMenu>

#include "charts/trend/CCutStockTrend.h"
#include "platform/PopupMenu.h"
#include "platform/Window.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The lower-pane choices of the volume pane's button, in menu order.
struct LowerChoice {
  std::uint32_t command;
  const char* text;
};
constexpr LowerChoice kLowerChoices[] = {{kCmdLowerVolume, "分时走势"},
                                         {kCmdLowerVolumeRatio, "量比指标"},
                                         {kCmdLowerBuySell, "买卖力道"},
                                         {kCmdLowerOpenInterest, "总持指标"},
                                         {kCmdLowerNewsList, "行业新闻"}};

}  // namespace

// --- Cursor mode ---

int CCutStockTrend::SetCursorMode(int mode) {
  views::CZQView* view = OwnView();
  if (mode == 0) {
    m_cursorState = 0;
    m_cursorBar = -1;
    HideCursor();
    PlaceFloatBox(false, QRect());
    if (view != nullptr) view->SetCursorMode(0);
    return 0;
  }
  m_cursorState = mode + 1;
  if (m_cursorBar < 0 && view != nullptr) view->SetCursorMode(0);
  return m_cursorState;
}

bool CCutStockTrend::FinishPageScrolls() {
  bool finished = false;
  for (const auto& pane : m_panes) {
    auto* figure = dynamic_cast<CDrawTechKLine*>(pane.get());
    if (figure != nullptr && figure->PageScroll(0, true)) finished = true;
  }
  return finished;
}

int CCutStockTrend::CancelCursor() {
  // A page scroll still waiting to finish is finished first; the cursor stays.
  if (FinishPageScrolls()) return 1;
  return ResetCursor() != nullptr ? 1 : 0;
}

// --- Line studies ---

int CCutStockTrend::DoStudyCommand(views::CZQView* view, std::uint32_t command, int flag) {
  if (m_pActivePane != nullptr) {
    return m_pActivePane->IsVisible() ? m_pActivePane->DoStudyCommand(view, command, flag) : 0;
  }
  for (const auto& pane : m_panes) {
    if (pane->IsVisible() && pane->DoStudyCommand(view, command, flag) != 0) return 1;
  }
  return 0;
}

void CCutStockTrend::LineStudyAction(int action, views::CZQView* view) {
  DoStudyCommand(view, static_cast<std::uint32_t>(action), action >= 3 ? 1 : 0);
}

// --- Names and the instrument under a point ---

std::string CCutStockTrend::GetNameAt(QPoint point) const {
  std::string name = CCutBase::GetNameAt(point);
  if (name.empty() && m_pActivePane != nullptr) name = m_pActivePane->GetNameAt(point);
  return name;
}

int CCutStockTrend::GetStockAtPoint(int x, int y, TrendPointStock& out) const {
  if (m_pTrendFigure == nullptr || m_stockRecord == nullptr) return 0;
  const int position = m_pTrendFigure->PointFromPosition(x, y, true);
  const foundation::CStockRecord& stock = *m_stockRecord;
  out = TrendPointStock{};
  // Only a point the series holds has a price; elsewhere the price stays 0.
  if (position >= 0 && position < m_series.Count()) {
    const double unit = m_fPriceUnit > 0.0f ? static_cast<double>(m_fPriceUnit) : 1.0;
    out.price = m_series.Points()[static_cast<std::size_t>(position)].price / unit;
  }
  out.code = stock.Code();
  out.name = stock.Name();
  out.secondName = stock.GetSecondName();
  out.previousClose = stock.PreviousClose();
  out.baseVolume = stock.BaseVolume();
  return 0;
}

int CCutStockTrend::GetPointInfo(std::uint32_t, int x, int y, void* record) {
  if (record == nullptr) return 0;
  return GetStockAtPoint(x, y, *static_cast<TrendPointStock*>(record));
}

void CCutStockTrend::CopyStyleTo(void* record, int flag) {
  if (record != nullptr && flag == 0) *static_cast<std::uint32_t*>(record) = GetStyle();
}

// --- The volume pane's button ---

void CCutStockTrend::AddVolumeButton() {
  if (m_pVolumeFigure == nullptr || HasStyle(kTrendStyleCompact | kTrendStyleHistory)) return;
  CButtonStrip& strip = m_pVolumeFigure->ButtonStrip();
  if (strip.Add(kVolumeButtonPicture, kVolumeButtonKey, ButtonPictureFolder(kVolumeButtonFile)) == nullptr) return;
  strip.SetPressHandler([this](const ChartButton& button) { RunVolumeButton(button); });
}

std::uint32_t CCutStockTrend::RunVolumeButton(const ChartButton& button) {
  views::CZQView* view = OwnView();
  if (button.key != kVolumeButtonKey || view == nullptr) return 0;
  QMenu menu;
  for (const LowerChoice& choice : kLowerChoices) {
    QAction* action = menu.addAction(QString::fromUtf8(choice.text));
    platform::SetCommandId(action, choice.command);
    action->setCheckable(true);
  }
  // The same marks as the page menu: no "总持指标" but for futures, the shown kind checked.
  UpdateMenuChecks(&menu);
  QPoint at = button.rect.bottomLeft();
  view->LogicalToDevice(at);
  if (view->ViewWindow() != nullptr) at = view->ViewWindow()->mapToGlobal(at);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, at);
  if (chosen != 0) OnCommand(chosen, 0);
  return chosen;
}

}  // namespace charts
