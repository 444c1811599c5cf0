#include "views/DrawObjectProperties.h"

#include "views/CZQView.h"

namespace views {
namespace {

PropertySheetHook& SheetHook() {
  static PropertySheetHook hook;
  return hook;
}

OrderPanelHook& PanelHook() {
  static OrderPanelHook hook;
  return hook;
}

StudyListHook& ListHook() {
  static StudyListHook hook;
  return hook;
}

}  // namespace

void InstallPropertySheet(PropertySheetHook hook) { SheetHook() = std::move(hook); }
void InstallOrderPanelMaker(OrderPanelHook hook) { PanelHook() = std::move(hook); }
void InstallStudyListDialog(StudyListHook hook) { ListHook() = std::move(hook); }
bool HasOrderPanelMaker() { return static_cast<bool>(PanelHook()); }
bool HasStudyListDialog() { return static_cast<bool>(ListHook()); }

void OpenStudyListDialog(CZQView* view) {
  if (ListHook()) ListHook()(view);
}

int RequestDrawObjectProperties(CZQView* view, std::vector<PropertyRecord>& records) {
  if (records.size() == 1 && records.front().kind == kPropertyOrderPanel) {
    auto* request = static_cast<OrderPanelRequest*>(records.front().data);
    if (request == nullptr || records.front().size != sizeof(OrderPanelRequest) || !PanelHook()) return 0;
    CChartOrderPanel* panel = PanelHook()(view, *request);
    if (panel == nullptr) return 0;
    if (request->reference != nullptr) *request->reference = panel;
    return 1;
  }
  return SheetHook() ? SheetHook()(view, records) : 0;
}

int CZQView::ShowDrawObjectProperties(std::vector<PropertyRecord>& records) {
  return RequestDrawObjectProperties(this, records);
}

}  // namespace views
