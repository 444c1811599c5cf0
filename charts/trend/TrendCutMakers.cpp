#include "charts/trend/TrendCutMakers.h"

#include "charts/trend/CCutGannAnalysis.h"
#include "charts/trend/CCutMajorIndexADLBBI.h"
#include "charts/trend/CCutMajorIndexTrend.h"
#include "charts/trend/CCutSHSZIndex.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTBuySellForce.h"
#include "charts/trend/CDrawTTotalHold.h"
#include "views/MainCutMakers.h"

namespace charts {

void InstallTrendCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kTrend, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    auto cut = std::make_unique<CCutStockTrend>(QRect(), args.view, args.stock, 0);
    cut->RequestData();
    return cut;
  });
  // The long/short and buy/sell-force pages of the index breadth cut draw their bottom pane with
  // the long/short and the buy/sell-force pane.
  InstallBreadthPaneMaker([](int kind, const QRect& rect, const QMargins& margins) -> std::unique_ptr<CMinuteIndicatorPane> {
    if (kind == kBreadthLongShort) return std::make_unique<CDrawTLongShort>(rect, margins);
    if (kind != kBreadthBuySell) return nullptr;
    return std::make_unique<CDrawTBuySellForce>(rect, margins);
  });
  views::InstallMainCutMaker(views::MainCut::kAdlBbi, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    const int pageCode = args.record != nullptr ? (args.record->kind & 0xFFFF) : 21;
    auto cut = std::make_unique<CCutMajorIndexADLBBI>(QRect(), args.view, args.stock, pageCode);
    cut->RequestData();
    return cut;
  });
  views::InstallMainCutMaker(views::MainCut::kIndexTrend, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    auto cut = std::make_unique<CCutMajorIndexTrend>(QRect(), args.stock, args.view);
    cut->RequestData();
    return cut;
  });
  views::InstallMainCutMaker(views::MainCut::kShanghaiShenzhen,
                         [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
                           auto cut = std::make_unique<CCutSHSZIndex>(QRect(), args.view);
                           cut->RequestData();
                           return cut;
                         });
  views::InstallPanelMaker(views::OwnedPanel::kGann, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    return std::make_unique<CCutGannAnalysis>(QRect(), args.view, args.stock);
  });
}

void RemoveTrendCutMakers() {
  views::InstallMainCutMaker(views::MainCut::kTrend, {});
  InstallBreadthPaneMaker({});
  views::InstallMainCutMaker(views::MainCut::kAdlBbi, {});
  views::InstallMainCutMaker(views::MainCut::kIndexTrend, {});
  views::InstallMainCutMaker(views::MainCut::kShanghaiShenzhen, {});
  views::InstallPanelMaker(views::OwnedPanel::kGann, {});
}

}  // namespace charts
