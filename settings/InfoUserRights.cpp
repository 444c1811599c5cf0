#include "settings/InfoUserRights.h"

#include <cstdlib>
#include <vector>

#include "foundation/TextSplit.h"

namespace settings {
namespace {

std::int32_t RightsDecimal(const std::string& text) {
  return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool g_infoStarOpen = false;

}  // namespace

std::string CInfoUserRights::ApplicableRankName() const {
  const std::size_t end = applicableRank.find("\r\n");
  return end == std::string::npos ? applicableRank : applicableRank.substr(0, end);
}

std::int32_t CInfoUserRights::ApplicableRankNo() const {
  const std::size_t end = applicableRank.find("\r\n");
  if (end == std::string::npos) return 0;
  std::string second = applicableRank.substr(end + 2);
  const std::size_t next = second.find("\r\n");
  if (next != std::string::npos) second.resize(next);
  return RightsDecimal(second);
}

std::int32_t CInfoUserRights::RankNoValue() const { return RightsDecimal(rankNo); }

std::int32_t CInfoUserRights::IsSectionAllowed(std::string_view section) const {
  const auto found = sectionRights.find(std::string(section));
  return found == sectionRights.end() ? 1 : found->second;
}

std::int32_t CInfoUserRights::IsEntryAllowed(std::string_view section, std::string_view entry) const {
  if (!rightsLoaded) return 1;
  const auto listed = entryRights.find(std::string(section));
  if (listed == entryRights.end()) return 1;
  const auto found = listed->second.find(std::string(entry));
  return found == listed->second.end() ? 0 : found->second;
}

CInfoUserRights& GetInfoUserRights() {
  static CInfoUserRights rights;
  return rights;
}

bool GetInfoStarOpen() { return g_infoStarOpen; }
void SetInfoStarOpen(bool open) { g_infoStarOpen = open; }

bool ReadApplicableRank(std::string_view list, std::string& name, std::string& number) {
  std::vector<std::string> entries;
  foundation::SplitString(list, std::string_view("\x02", 1), entries);
  std::vector<std::string> fields;
  for (const std::string& entry : entries) {
    if (entry.empty()) continue;
    foundation::SplitString(entry, "|", fields);
    if (fields.size() != 3 || RightsDecimal(fields[0]) != 3) continue;
    name = fields[2];
    number = fields[1];
    return true;
  }
  return false;
}

}  // namespace settings
