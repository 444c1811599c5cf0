#include "charts/tables/TableHistory.h"

#include <algorithm>
#include <vector>

namespace charts {
namespace {

TableHistoryDayHook& HistoryDayHook() {
  static TableHistoryDayHook hook;
  return hook;
}

struct KeptClose {
  const views::CZQView* view = nullptr;
  foundation::StockCode code;
  std::int32_t close = 0;
};

// A page keeps one instrument's day at a time; the list stays small.
constexpr std::size_t kMaxKeptCloses = 64;

std::vector<KeptClose>& KeptCloses() {
  static std::vector<KeptClose> kept;
  return kept;
}

}  // namespace

void InstallTableHistoryDay(TableHistoryDayHook hook) { HistoryDayHook() = std::move(hook); }

std::int32_t PageHistoryDay(const views::CZQView* view) {
  const TableHistoryDayHook& hook = HistoryDayHook();
  return hook ? hook(view) : 0;
}

bool HistoryDayMatches(const views::CZQView* view, std::int32_t date) {
  const std::int32_t shown = PageHistoryDay(view);
  return shown == 0 || shown == date;
}

void KeepHistoryPreviousClose(const views::CZQView* view, const foundation::StockCode& code, std::int32_t close) {
  std::vector<KeptClose>& kept = KeptCloses();
  auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptClose& k) { return k.view == view && k.code == code; });
  if (it != kept.end()) {
    it->close = close;
    return;
  }
  if (kept.size() >= kMaxKeptCloses) kept.erase(kept.begin());
  kept.push_back({view, code, close});
}

std::int32_t HistoryPreviousClose(const views::CZQView* view, const foundation::StockCode& code) {
  for (const KeptClose& k : KeptCloses()) {
    if (k.view == view && k.code == code) return k.close;
  }
  return 0;
}

void ForgetHistoryPreviousClose(const views::CZQView* view) {
  std::vector<KeptClose>& kept = KeptCloses();
  kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const KeptClose& k) { return k.view == view; }), kept.end());
}

}  // namespace charts
