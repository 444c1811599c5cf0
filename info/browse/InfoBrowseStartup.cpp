#include "info/browse/InfoBrowseStartup.h"

#include <QtWidgets/QListWidget>

#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/KLineFigureTypes.h"
#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/TrendCutHooks.h"
#include "childframe/CZQChildFrame.h"
#include "commands/CommandTargets.h"
#include "foundation/InfoSites.h"
#include "info/browse/CDlgZQInfoDataBrowse.h"
#include "info/browse/DlgInfoSearch.h"
#include "info/service/ViewInfoIndex.h"
#include "info/browse/InfoTreePanel.h"
#include "settings/CurrentStock.h"
#include "settings/InfoUserRights.h"
#include "views/CZQView.h"

namespace info {
namespace {

// The groups of the cut the view shows and the key format of its kind; null when it shows none.
const std::vector<foundation::InfoRecordGroup>* ChartInfoGroups(views::CZQView* view, std::string& keyFormat) {
  views::CViewObject* main = view != nullptr ? view->GetMainObject() : nullptr;
  if (const auto* kline = dynamic_cast<const charts::CCutTechAnalysis*>(main)) {
    keyFormat = foundation::kInfoKeyAfterClose;
    return &kline->InfoList();
  }
  keyFormat = foundation::kInfoKeyIntraday;
  if (const auto* trend = dynamic_cast<const charts::CCutStockTrend*>(main)) return &trend->InfoGroups();
  if (const auto* index = dynamic_cast<const charts::CCutMajorIndexTrend*>(main)) return &index->InfoGroups();
  return nullptr;
}

}  // namespace

void RefreshInfoUserGrade() {
  // The information server's user: star grades open switch grade checking and the stars column
  // on; the user's number names the folder of the read marks; a known user has his readings
  // reported.
  const settings::CInfoUserRights& user = settings::GetInfoUserRights();
  InfoUserGradeState& grade = InfoUserGrade();
  grade.checking = settings::GetInfoStarOpen() ? 1 : 0;
  grade.starColumn = grade.checking;
  grade.grade = user.RankNoValue();
  grade.userNumber = foundation::IsPlainPathName(user.userNo) ? user.userNo : std::string();
  grade.reportRead = user.userNo.empty() ? 0 : 1;
}

int OpenChartInfoBrowser(views::CZQView* view, const foundation::InfoRecord* item, const foundation::StockCode& code) {
  RefreshInfoUserGrade();
  std::string keyFormat;
  const std::vector<foundation::InfoRecordGroup>* groups = ChartInfoGroups(view, keyFormat);
  // Every item of the page, newest day first as the cut keeps them; the one asked for selected.
  std::vector<InfoIndexRecord> items;
  int selected = -1;
  if (groups != nullptr) {
    for (const foundation::InfoRecordGroup& group : *groups) {
      for (const foundation::InfoRecord& record : group.items) {
        if (&record == item) selected = static_cast<int>(items.size());
        items.push_back(record);
      }
    }
  }
  if (selected < 0 && item != nullptr) {
    selected = static_cast<int>(items.size());
    items.push_back(*item);
  }
  if (items.empty()) return 0;
  const foundation::CStockRecord* stock = settings::GetStockInfo(&code, false);
  QWidget* parent = childframe::GetActiveChildFrame();
  const void* preselect = selected >= 0 ? &items[static_cast<std::size_t>(selected)] : nullptr;
  QWidget* opened = CDlgZQInfoDataBrowse::Open(parent, keyFormat, preselect, stock, nullptr, &items, std::string(),
                                               std::string(), std::string(), foundation::kInfoPathFile, nullptr, 0,
                                               0, 0);
  return opened != nullptr ? 1 : 0;
}

void InstallInfoBrowser(bool on) {
  // The information-tree page's panel and the column titles it shows.
  InstallInfoTreePanel(on);
  if (!on) {
    charts::InstallTrendInfoBrowser({});
    charts::InstallIndexInfoBrowser({});
    charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
    hooks.informationBrowser = {};
    charts::InstallKLineFigureHooks(hooks);
    commands::InstallCommandTarget(info_index::kCommandSearch, {});
    return;
  }
  // 资讯检索 of the information index view's menu.
  commands::InstallCommandTarget(info_index::kCommandSearch, [](childframe::CZQChildFrame& frame, std::uint32_t) {
    return OpenInfoSearch(&frame) != nullptr;
  });
  charts::InstallTrendInfoBrowser(
      [](const foundation::InfoRecord* item, const foundation::StockCode& code, views::CZQView* view) {
        return OpenChartInfoBrowser(view, item, code);
      });
  charts::InstallIndexInfoBrowser(
      [](const foundation::InfoRecord* item, const foundation::StockCode& code, views::CZQView* view) {
        return OpenChartInfoBrowser(view, item, code);
      });
  // A double click on a K-line bar's information marker: the browser on the bar's first item.
  charts::KLineFigureHooks hooks = charts::GetKLineFigureHooks();
  hooks.informationBrowser = [](charts::CDrawTechKLine* figure, const std::string& title) {
    views::CZQView* view = figure != nullptr ? figure->OwnView() : nullptr;
    const auto* cut = view != nullptr ? dynamic_cast<const charts::CCutTechAnalysis*>(view->GetMainObject()) : nullptr;
    const foundation::CStockRecord* stock = figure->GetStockRecord();
    if (cut == nullptr || stock == nullptr) return;
    OpenChartInfoBrowser(view, cut->FindInformationItem(title), stock->Code());
  };
  charts::InstallKLineFigureHooks(hooks);
}

}  // namespace info
