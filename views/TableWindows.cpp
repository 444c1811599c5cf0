#include "views/TableWindows.h"

#include <map>

#include "foundation/MarketType.h"

namespace views {
namespace {

std::map<std::string, TableWindowFactory, std::less<>>& Registry() {
  static std::map<std::string, TableWindowFactory, std::less<>> registry;
  return registry;
}

// An index: class 0x1000 with an exchange and sub-type 0 or 14.
bool IsDetailIndex(foundation::MarketType type) {
  const int subType = foundation::GetMarketSubTypeIndex(type);
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && (type & 0x0F00) != 0 &&
         (subType == 0 || subType == 14);
}

}  // namespace

void RegisterTableWindowClass(std::string_view className, TableWindowFactory factory) {
  auto& registry = Registry();
  if (!factory) {
    if (auto found = registry.find(className); found != registry.end()) registry.erase(found);
    return;
  }
  registry.insert_or_assign(std::string(className), std::move(factory));
}

bool IsTableWindowClassRegistered(std::string_view className) { return Registry().contains(className); }

std::unique_ptr<CPageTableWindow> CreateTableWindow(std::string_view className) {
  const auto& registry = Registry();
  const auto found = registry.find(className);
  return found != registry.end() ? found->second() : nullptr;
}

int NormalizeDetailKind(settings::CodeRecord& record, DetailKey key) {
  int& kind = record.kind;
  if (kind == kKindHotSectorReport) return 0;
  const bool index = IsDetailIndex(record.code.marketType);
  switch (key) {
    case DetailKey::kPriceTable:
      kind = index ? kKindIndexFiveMinuteDetail : kKindPriceTable;
      return 1;
    case DetailKey::kTicks:
      if (kind == 36 || kind == kKindDailyDetail || kind == 105) {
        kind = kKindDailyDetail;
      } else {
        kind = index ? kKindIndexMinuteDetail : kKindTickDetail;
      }
      return 1;
    case DetailKey::kNone: break;
  }
  if (index) {
    if (kind == kKindPriceTable) {
      kind = kKindIndexFiveMinuteDetail;
    } else if (kind < kKindDailyDetail || kind > kKindIndexFiveMinuteDetail) {
      kind = kKindIndexMinuteDetail;
    }
    return 1;
  }
  switch (kind) {
    case kKindTickDetail: case kKindPriceTable: case kKindMinuteDetail: case kKindDailyDetail: case kKindBidAskDetail:
      break;
    case kKindIndexFiveMinuteDetail: kind = kKindPriceTable; break;
    default: kind = kKindTickDetail; break;
  }
  return 1;
}

}  // namespace views
