// The probe's report of the information browser (资讯浏览) and the points of its column captions
// and divider.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QToolBar>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "charts/trend/CCutStockTrend.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/service/CViewInfo.h"
#include "info/service/InfoBrowserPane.h"
#include "info/service/InfoPageViews.h"
#include "pages/CViewCutPage.h"
#include "probe/ProbeReports.h"

namespace probe {

// "infobrowser -" without a browser; otherwise its state, the rows (text:author:source:stars:image)
// and what the content pane shows.
namespace {

std::string InfoBrowseStateOf(info::CDlgZQInfoDataBrowse* browser, const std::string& head) {
  if (browser == nullptr || !browser->isVisible()) return head + " -";
  controls::COrvListCtrlBase& list = browser->TitleList();
  std::string columns;
  for (int c = 0; c < list.GetColumnCount(); ++c) {
    columns += (c == 0 ? "" : "|") + list.headerItem()->text(c).toStdString();
  }
  std::string rows;
  for (int row = 0; row < list.GetItemCount(); ++row) {
    int image = -1;
    list.GetItemImage(row, image);
    std::string cells;
    for (int c = 0; c < list.GetColumnCount(); ++c) cells += list.GetItemText(row, c) + ":";
    rows += (row == 0 ? "" : "|") + cells + std::to_string(image);
  }
  const info::CViewInfo* content = browser->ContentView();
  const info::CInfoBrowserPane* pane = content != nullptr ? content->BrowserPane() : nullptr;
  std::string text = browser->ShownText();
  text = text.substr(0, text.find_first_of("\r\n"));
  const std::string page = pane != nullptr && !pane->GetAddress().empty() && content->BrowserMode() != 0
                               ? pane->GetAddress()
                               : std::string("-");
  return head + " caption=" + browser->windowTitle().toStdString() + " list:" +
         (browser->ListEnabled() && list.isVisible() ? "1" : "0") + " rows:" + std::to_string(list.GetItemCount()) +
         " sel:" + std::to_string(list.GetSelectionMark()) + " listh:" + std::to_string(list.height()) +
         " contenttop:" + std::to_string(content != nullptr ? content->y() : -1) + " reports:" +
         std::to_string(browser->ReportsSent()) + " pos:" + std::to_string(browser->x()) + "," +
         std::to_string(browser->y()) + " cols=" + columns + " | title=" + browser->TitleText().text().toStdString() +
         " | page=" + page + " | text=" + text + " | rows=" + rows;
}

}  // namespace

std::string InfoBrowserReport() { return InfoBrowseStateOf(info::InfoBrowserSlot(), "infobrowser"); }

// "infotreepanel -" unless the active page is the information-tree page with the browser as its
// panel; otherwise the panel's state as "infobrowser" reports the pop-up's.
std::string InfoTreePanelReport() {
  const auto* page = dynamic_cast<const info::CInfoTreeDisp*>(ActivePage());
  return InfoBrowseStateOf(page != nullptr ? qobject_cast<info::CDlgZQInfoDataBrowse*>(page->Panel()) : nullptr,
                           "infotreepanel");
}

// "infomarks GROUPS BARS LAST": the K-line page's information days, the bars they mark and the
// date of the last marked bar (0 for none); "infomarks trend GROUPS:MINUTES" on the intraday page;
// "infomarks -" on any other.
std::string InfoMarksReport() {
  const pages::CViewCutPage* page = ActivePage();
  const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(page->GetMainObject()) : nullptr;
  if (const auto* trend = page != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) : nullptr) {
    // The intraday page: its information days and the minutes they mark.
    long marked = 0;
    for (int point = 0; point < 2000; ++point) marked += trend->MarkGroup(point) >= 0 ? 1 : 0;
    return "infomarks trend " + std::to_string(trend->InfoGroups().size()) + ":" + std::to_string(marked);
  }
  if (cut == nullptr || cut->MainData() == nullptr) return "infomarks -";
  const auto bars = cut->MainData()->Bars();
  std::uint32_t last = 0;
  long marked = 0;
  for (const marketdata::DayRecord& bar : bars) {
    if ((bar.flags & charts::kMarkerInformation) == 0) continue;
    ++marked;
    last = static_cast<std::uint32_t>(bar.date);
  }
  return "infomarks " + std::to_string(cut->InfoList().size()) + " " + std::to_string(marked) + " " +
         std::to_string(last);
}

// "infohead N": the caption of column N; "inforow N": row N ("infotreerow N" of the information-tree
// page's panel); "infotool ID": the tool bar button of command ID; "infodivider": the title row;
// "trendmarker": the marker strip over the intraday page's first minute with information items.
std::optional<QPoint> InfoBrowsePoint(const QStringList& words) {
  if (words.value(1) == QStringLiteral("trendmarker")) {
    // The marker strip above the intraday page's first minute that carries information items.
    const pages::CViewCutPage* page = ActivePage();
    const auto* cut = page != nullptr ? dynamic_cast<const charts::CCutStockTrend*>(page->GetMainObject()) : nullptr;
    if (cut == nullptr || cut->TrendPane() == nullptr) return std::nullopt;
    for (int point = 0; point < 2000; ++point) {
      if (cut->MarkGroup(point) < 0) continue;
      QPoint at;
      if (cut->GetValuePoint(point, at, cut->TrendPane()) == 0) return std::nullopt;
      // The page draws in logical units (1/100 inch).
      const QPoint logical(at.x(), cut->MarkerStrip().center().y());
      return page->mapToGlobal(QPoint(static_cast<int>(std::lround(logical.x() * page->logicalDpiX() / 100.0)),
                                      static_cast<int>(std::lround(logical.y() * page->logicalDpiY() / 100.0))));
    }
    return std::nullopt;
  }
  info::CDlgZQInfoDataBrowse* browser = info::InfoBrowserSlot();
  const bool treeRow = words.value(1) == QStringLiteral("infotreerow");
  if (treeRow) {
    // A row of the information-tree page's panel.
    const auto* page = dynamic_cast<const info::CInfoTreeDisp*>(ActivePage());
    browser = page != nullptr ? qobject_cast<info::CDlgZQInfoDataBrowse*>(page->Panel()) : nullptr;
  }
  if (browser == nullptr || !browser->isVisible()) return std::nullopt;
  if (words.value(1) == QStringLiteral("infohead")) {
    QHeaderView* header = browser->TitleList().header();
    const int column = words.value(2).toInt();
    if (header == nullptr || !header->isVisible() || column < 0 || column >= header->count()) return std::nullopt;
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    return header->viewport()->mapToGlobal(QPoint(x, header->height() / 2));
  }
  if (words.value(1) == QStringLiteral("infotool")) {
    // A button of the title row's tool bar by its command number.
    QToolBar* tools = browser->ToolBar();
    if (tools == nullptr || !tools->isVisible()) return std::nullopt;
    for (QAction* action : tools->actions()) {
      if (action->data().toUInt() != words.value(2).toUInt()) continue;
      QWidget* button = tools->widgetForAction(action);
      if (button == nullptr || !button->isVisible()) return std::nullopt;
      return button->mapToGlobal(button->rect().center());
    }
    return std::nullopt;
  }
  if (words.value(1) == QStringLiteral("inforow") || treeRow) {
    controls::COrvListCtrlBase& list = browser->TitleList();
    const QTreeWidgetItem* item = list.topLevelItem(words.value(2).toInt());
    if (item == nullptr) return std::nullopt;
    const QRect rect = list.visualItemRect(item);
    if (rect.isEmpty() || !list.viewport()->rect().contains(rect.center())) return std::nullopt;
    return list.viewport()->mapToGlobal(QPoint(rect.left() + 40, rect.center().y()));
  }
  const QRect title = browser->TitleText().geometry();
  return browser->mapToGlobal(QPoint(title.left() + title.width() / 3, title.center().y()));
}

}  // namespace probe
