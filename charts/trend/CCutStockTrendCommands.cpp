// The intraday cut's menus and commands: the interval menu, the line-set menu of the second
// trend pane, paging the panes, the fixed 10 % scale, the lower-pane choices and the day counts
// (today alone, or up to eleven earlier days beside it).

#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include "charts/trend/CCutStockTrend.h"
#include "platform/Messages.h"
#include "platform/PopupMenu.h"
#include "settings/CMainHost.h"

namespace charts {
namespace {

constexpr std::uint32_t kCmdLineSetBack = 30009;
constexpr const char* kRangeStatisticsText = "阶段统计";
constexpr const char* kLineSetBackText = "返回";
constexpr const char* kRemoveOverlayText = "删除叠加\t(Del键删除所有叠加)";

QPoint ScreenPoint(views::CZQView* view, int x, int y) {
  QPoint point(x, y);
  if (view != nullptr && view->ViewWindow() != nullptr) point = view->ViewWindow()->mapToGlobal(point);
  return point;
}

}  // namespace

int CCutStockTrend::GetContextMenuId() {
  if (m_nLowerKind == kLowerSecondTrend) {
    RunLineSetMenu(QCursor::pos());
    return kMenuAlreadyRun;
  }
  const views::CZQView* view = OwnView();
  if (view != nullptr && view->IsEmbedded()) return view->IsInSplitPage() ? kMenuEmbeddedUnit : kMenuEmbeddedSmall;
  if (HasStyle(kTrendStyleCompact | kTrendStyleCompactTitle)) return -1;
  return kMenuStockPage;
}

int CCutStockTrend::OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) {
  if (m_stockRecord == nullptr || view == nullptr || HasStyle(kTrendStyleCompact | kTrendStyleHistory)) return 0;
  QMenu menu;
  if (flags == kContextInterval) {
    // The interval menu offers only the statistics of the interval.
    platform::SetCommandId(menu.addAction(QString::fromUtf8(kRangeStatisticsText)), kCmdRangeStatistics);
  } else {
    // A right click on an overlay's name selects it and offers its removal alone.
    if (HasStyle(kTrendStyleMultiDay) || m_mapOverlays.empty()) return 0;
    const int label = OverlayLabelAt(QPoint(x, y));
    if (label < 0) return 0;
    CDrawTOverlayTrend::SetSelected(label);
    Redraw(view);
    platform::SetCommandId(menu.addAction(QString::fromUtf8(kRemoveOverlayText)), kCmdRemoveOverlay);
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, ScreenPoint(view, x, y));
  if (chosen != 0) OnCommand(chosen, 0);
  return 1;
}

std::uint32_t CCutStockTrend::RunLineSetMenu(QPoint screen) {
  QMenu menu;
  CEtfLineSet& lines = m_series.LineSet(1);
  for (int id = 0; id < kEtfLineStyleCount; ++id) {
    const settings::CColorItem* style = GetEtfLineStyle(id);
    if (style == nullptr) continue;
    QAction* action = menu.addAction(QString::fromStdString(style->name));
    platform::SetCommandId(action, kCmdLineSetFirst + static_cast<std::uint32_t>(id));
    action->setCheckable(true);
    action->setChecked(lines.HasLine(id));
  }
  menu.addSeparator();
  platform::SetCommandId(menu.addAction(QString::fromUtf8(kLineSetBackText)), kCmdLineSetBack);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, screen);
  if (chosen == kCmdLineSetBack) {
    if (const platform::WindowHandle host = settings::MainWindowHandle(); host != 0) {
      platform::PostMessage(host, platform::kMsgCommand, kCmdLineSetBack, 0);
    }
    return chosen;
  }
  if (chosen < kCmdLineSetFirst || chosen >= kCmdLineSetFirst + kEtfLineStyleCount) return chosen;
  const int id = static_cast<int>(chosen - kCmdLineSetFirst);
  if (lines.HasLine(id)) {
    lines.RemoveLine(id);
  } else {
    lines.AddLines({id});
    lines.SetCapacity(m_series.Capacity());
  }
  RequestData();
  return chosen;
}

int CCutStockTrend::OnCommand(std::uint32_t command, std::uint32_t extra) {
  views::CZQView* view = OwnView();
  switch (command) {
    case kCmdPageForward:
    case kCmdPageBack:
      if (m_cursorState == 1) SetCursorPoint(-1, -1, view);
      for (const auto& pane : m_panes) {
        if (auto* figure = dynamic_cast<CDrawTechKLine*>(pane.get())) {
          figure->PageScroll(command == kCmdPageForward ? 1 : -1, false);
        }
      }
      Redraw(view);
      return 1;
    case kCmdOneDay:
      m_nDayCount = 0;
      m_arrDays.clear();
      RemoveStyle(kTrendStyleMultiDay);
      ResetForStock(m_stockRecord.get());
      // The day is asked for again (the menu and the page's button come this way; a key that asks
      // for its own data after this replaces the batch while it waits to go).
      RequestData();
      return 1;
    case kCmdTenPercentScale:
      if (extra == kCmdTenPercentScale) return m_scaleShare.mode == 2 ? 1 : 0;
      CDrawTStockTrend::ToggleScaleMode(m_scaleShare.percent, m_scaleShare.mode, 2);
      HandOver(0, 0, 0, view);
      Redraw(view);
      return 1;
    case kCmdRemoveOverlay: RemoveOverlays(kSelectedOverlay, true); return 1;
    case kCmdLowerVolume: SetLowerKind(kLowerVolume, true); return 1;
    case kCmdLowerBuySell: SetLowerKind(kLowerBuySell, true); return 1;
    case kCmdLowerVolumeRatio: SetLowerKind(kLowerVolumeRatio, true); return 1;
    case kCmdLowerOpenInterest: SetLowerKind(kLowerOpenInterest, true); return 1;
    case kCmdLowerNewsList: SetLowerKind(kLowerNewsList, true); return 1;
    case kCmdRangeStatistics: {
      // The page's statistics read the interval back through CalcIntervalStats.
      TrendPageRequest request;
      request.command = command;
      request.cut = this;
      request.stock = m_stockRecord.get();
      return AskTrendPage(view, request) != 0 ? 1 : 0;
    }
    default: break;
  }
  if (command > kCmdDaysBase && command <= kCmdDaysLast) {
    RemoveOverlays(kAllOverlays, true);
    m_nDayCount = static_cast<int>(command - kCmdDaysBase);
    if (HasStyle(kTrendStyleTick)) {
      RemoveStyle(kTrendStyleTick);
      m_arrDays.clear();
      ResetForStock(m_stockRecord.get());
    }
    AddStyle(kTrendStyleMultiDay);
    TrimDays(m_nDayCount);
    // Earlier days not held yet are asked for.
    if (static_cast<int>(m_arrDays.size()) < m_nDayCount) RequestData();
    return 1;
  }
  return 0;
}

}  // namespace charts
