#include "settings/MarketAccess.h"

#include <utility>

namespace settings {
namespace {

MarketAccess& Access() {
  static MarketAccess access;
  return access;
}

}  // namespace

void InstallMarketAccess(MarketAccess access) { Access() = std::move(access); }

const MarketAccess& GetMarketAccess() { return Access(); }

}  // namespace settings
