#include "charts/starfield/StarFieldMakers.h"

#include "charts/starfield/CCutStarField.h"
#include "views/MainCutMakers.h"

namespace charts {

void InstallStarFieldMaker() {
  views::InstallPanelMaker(views::OwnedPanel::kStarField, [](const views::CutMakerArgs& args) -> std::unique_ptr<views::CViewObject> {
    auto cut = std::make_unique<CCutStarField>(QRect(), args.view, args.record);
    if (args.stock != nullptr) cut->SetCutStock(args.stock);
    return cut;
  });
}

void RemoveStarFieldMaker() { views::InstallPanelMaker(views::OwnedPanel::kStarField, {}); }

}  // namespace charts

namespace charts {
namespace {

constexpr foundation::MarketType kWholeClassCategory = 0x1140;
constexpr foundation::MarketType kShareSubType = 0x0001;
constexpr int kStarFieldPageMode = 15;
// The view's record says "a market list": the category's class over both exchanges.
constexpr std::int32_t kStarFieldRecordFlags = 0x8100;

}  // namespace

CCutStarField* OpenStarField(views::CZQView& view) {
  const foundation::CStockRecord* stock = view.GetCurrentStock();
  foundation::MarketType subType = kShareSubType;
  if (stock != nullptr && foundation::GetMarketClass(stock->Code().marketType) == foundation::kMarketClassStock) {
    subType = foundation::GetMarketSubType(stock->Code().marketType);
  }
  settings::CodeRecord record;
  record.kind = kStarFieldPageKind;
  record.flags = kStarFieldRecordFlags;
  record.code = foundation::StockCode(static_cast<foundation::MarketType>(kWholeClassCategory | subType), "");
  view.ResetObjects(1);
  view.AssignCodeRecord(record);
  view.SetPageMode(kStarFieldPageMode);
  if (!view.ShowStarFieldCut(stock)) return nullptr;
  auto* cut = dynamic_cast<CCutStarField*>(view.OwnedPanelObject(views::OwnedPanel::kStarField));
  if (cut == nullptr) return nullptr;
  QRect rect;
  view.GetDrawRect(rect);
  cut->SetRectInView(rect, &view);
  view.InvalidateObject(cut);
  return cut;
}

}  // namespace charts
