#include "grids/reports/Rankings.h"

#include <algorithm>

#include "platform/Profile.h"

namespace grids {

std::vector<RankingItemRecord> ReadRankingItems(const std::string& profile) {
  std::vector<RankingItemRecord> items;
  for (const std::string& key : platform::ReadProfileKeyNames(profile, kRankingSection)) {
    RankingItemRecord item;
    if (RankingItemRecord::Read(key, item, profile)) items.push_back(std::move(item));
  }
  return items;
}

const RankingItemRecord* FindRankingItem(const std::vector<RankingItemRecord>& items, int commandId, int* direction) {
  if (commandId == 0) return nullptr;
  for (const RankingItemRecord& item : items) {
    if (item.firstCommand != commandId && item.secondCommand != commandId) continue;
    if (direction != nullptr) *direction = item.firstCommand == commandId ? 0 : 1;
    return &item;
  }
  return nullptr;
}

int StepRankingField(int current, bool next, bool rankingPage, const std::vector<RankingItemRecord>& items) {
  std::vector<int> fields;
  if (rankingPage && std::find(kRankingSequence.begin(), kRankingSequence.end(), current) != kRankingSequence.end()) {
    fields.assign(kRankingSequence.begin(), kRankingSequence.end());
  } else {
    for (const RankingItemRecord& item : items) fields.push_back(item.fieldId);
  }
  const auto found = std::find(fields.begin(), fields.end(), current);
  if (found == fields.end()) return -1;
  const auto n = static_cast<std::ptrdiff_t>(fields.size());
  const std::ptrdiff_t at = found - fields.begin();
  return fields[static_cast<std::size_t>(next ? (at + 1) % n : (at + n - 1) % n)];
}

}  // namespace grids
