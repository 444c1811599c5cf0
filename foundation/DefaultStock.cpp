#include "foundation/DefaultStock.h"

#include <utility>

#include "foundation/CStockRecord.h"

namespace foundation {

namespace {

DefaultStockHookFunction& Hook() {
  static DefaultStockHookFunction hook;
  return hook;
}

}  // namespace

CStockRecord* GetDefaultStock() {
  static CStockRecord record = [] {
    CStockRecord r;
    r.SetCode(StockCode(kMarketDefaultStock, "600000"));
    return r;
  }();
  if (Hook()) Hook()(record, 0);
  return &record;
}

bool InstallDefaultStockHook(DefaultStockHookFunction hook) {
  if (Hook() || !hook) return false;
  Hook() = std::move(hook);
  return true;
}

void RemoveDefaultStockHook() { Hook() = nullptr; }

}  // namespace foundation
