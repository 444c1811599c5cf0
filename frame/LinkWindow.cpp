#include "frame/LinkWindow.h"

#include <utility>

namespace frame {
namespace {

LinkWindowHook& LinkWindowSlot() {
  static LinkWindowHook hook;
  return hook;
}

}  // namespace

void InstallLinkWindow(LinkWindowHook hook) { LinkWindowSlot() = std::move(hook); }

int AnnounceStockToLinkWindow(platform::Window* view, int kind, const foundation::CStockRecord* stock) {
  if (view == nullptr || stock == nullptr || !LinkWindowSlot()) return 0;
  return LinkWindowSlot()(view, kind, *stock);
}

}  // namespace frame
