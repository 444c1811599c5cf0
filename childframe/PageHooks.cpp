#include "childframe/PageHooks.h"

#include <utility>

#include "platform/MessageBox.h"

namespace childframe {
namespace {

struct PageHookSet {
  OpenNamedPageHook openNamedPage;
  PageForStockHook pageForStock;
  PublicInputHook publicInput;
};

PageHookSet& Hooks() {
  static PageHookSet hooks;
  return hooks;
}

template <typename Hook>
Hook Replace(Hook& slot, Hook hook) {
  Hook before = std::move(slot);
  slot = std::move(hook);
  return before;
}

}  // namespace

OpenNamedPageHook InstallOpenNamedPageHook(OpenNamedPageHook hook) {
  return Replace(Hooks().openNamedPage, std::move(hook));
}

CZQChildFrame* OpenNamedPage(const std::string& name) {
  return Hooks().openNamedPage ? Hooks().openNamedPage(name) : nullptr;
}

PageForStockHook InstallPageForStockHook(PageForStockHook hook) { return Replace(Hooks().pageForStock, std::move(hook)); }

CZQChildFrame* OpenPageForStock(CZQChildFrame& frame, const foundation::StockCode& code) {
  return Hooks().pageForStock ? Hooks().pageForStock(frame, code) : nullptr;
}

PublicInputHook InstallPublicInputDialog(PublicInputHook hook) { return Replace(Hooks().publicInput, std::move(hook)); }

bool RunPublicInputDialog(QWidget* parent, PublicInputRequest& request) {
  if (Hooks().publicInput) return Hooks().publicInput(parent, request);
  platform::MessageBox(parent, "「输入名称」暂不可用", {platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Information});
  return false;
}

}  // namespace childframe
