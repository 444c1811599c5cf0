#include "charts/rightpanel/RightPanelClasses.h"

#include "charts/panels/CDrawRBasicInfo.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/RightPanelRules.h"
#include "charts/trend/CCutStockTrend.h"
#include "views/CZQView.h"
#include "views/MainCutMakers.h"

namespace charts {

namespace {
// The kind a page gives its right-hand panel when it first needs one: stocks show the stock panel,
// indexes the index panel of kind 5 once the index panels are installed (the stock panel, with
// its index-information table, until then).
constexpr int kStockPanelKind = 3;
constexpr int kIndexPanelKind = 5;
// The pages of the Level-2 panels carry the panel kind of their panel as their page mode: the
// ten-level book (18) and the stock information table (19).
constexpr int kLevel2BookKind = 18;
constexpr int kLevel2InfoKind = 19;
}  // namespace

bool InstallRightPanels() {
  const platform::CRuntimeClass* const records[] = {&CCutRBottom::kRuntimeClass, &CCutRMainManager::kRuntimeClass};
  bool all = true;
  for (const platform::CRuntimeClass* record : records) {
    platform::RegisterRuntimeClass(record);
    all = all && platform::FindRuntimeClass(record->className) == record;
  }
  views::InstallPanelMaker(views::OwnedPanel::kRightManager,
                           [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
                             const bool index = HasIndexPanelMaker() && args.stock != nullptr &&
                                                rightpanel::IsIndexType(args.stock->Code().marketType);
                             int kind = index ? kIndexPanelKind : kStockPanelKind;
                             if (args.value == kLevel2BookKind || args.value == kLevel2InfoKind) kind = args.value;
                             return std::make_unique<CCutRMainManager>(kind, args.stock, args.view);
                           });
  // A view's basic-information role, when nothing else takes it.
  InstallBasicInfoObject();
  return all;
}

int SwitchPagePanel(views::CZQView& page, int kind, const foundation::CStockRecord* stock, bool noStockSync,
                    views::CZQView* chart) {
  auto* manager = dynamic_cast<CCutRMainManager*>(page.GetRightPanelManager());
  const bool made = manager == nullptr;
  if (made) {
    if (!page.ShowRightManager(stock)) return 0;
    manager = dynamic_cast<CCutRMainManager*>(page.GetRightPanelManager());
    if (manager == nullptr) return 0;
  }
  int switched = 0;
  // The K-line pages keep whatever panel the right-hand page shows.
  const int panelKind = kind == 4 || kind == 5 ? -1 : kind;
  if (panelKind > 0 && (panelKind != manager->Kind() || manager->CurrentPanel() == nullptr)) {
    manager->SwitchPanel(panelKind);
    switched = 1;
  }
  bool newStock = false;
  if (stock != nullptr && !noStockSync && manager->IsStockDifferent(stock)) {
    manager->SetCutStock(stock);
    newStock = true;
    switched = 1;
  }
  if (made || switched != 0) page.RecalcLayout(QRect(), -1);
  // Only the answers of the newest batch are taken. The intraday and K-line charts put the panel's
  // request into their own batch; beside any other chart the panel asks first and the chart after.
  auto* chartCut = chart != nullptr ? dynamic_cast<CZQBase*>(chart->GetMainObject()) : nullptr;
  const platform::CRuntimeClass* kline = platform::FindRuntimeClass("CCutTechAnalysis");
  const bool carriesPanel = chartCut != nullptr && (dynamic_cast<CCutStockTrend*>(chartCut) != nullptr ||
                                                    (kline != nullptr && chartCut->IsKindOf(kline)));
  if (!carriesPanel && newStock) {
    if (auto* bottom = dynamic_cast<CCutRBottom*>(manager->CurrentPanel())) {
      bottom->RequestModeData();
    } else if (manager->CurrentPanel() != nullptr) {
      manager->CurrentPanel()->RequestData();
    }
  }
  if (chartCut != nullptr && (made || switched != 0)) chartCut->RequestData();
  return switched;
}

}  // namespace charts
