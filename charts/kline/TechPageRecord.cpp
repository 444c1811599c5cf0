#include "charts/kline/TechPageRecord.h"

#include <cstdio>
#include <set>

#include "platform/Archive.h"

namespace charts {
namespace {

// The fewest bytes one pane entry takes: its presence word.
constexpr std::size_t kMemberEntryBytes = 4;

bool AreaCountFits(std::int32_t areas) { return areas >= 1 && areas <= kTechMaxAreas; }

}  // namespace

bool WriteTechPageRecord(platform::Archive& archive, const TechPageRecord& record) {
  const auto areas = static_cast<std::int32_t>(record.areas.size());
  if (!AreaCountFits(areas)) return false;
  archive.WriteByte(record.setting);
  archive.WriteLong(record.periodType);
  archive.WriteString(record.caption);
  archive.WriteLong(record.zoomStep == 0 ? 1 : record.zoomStep);
  archive.WriteLong(record.multiType);
  archive.WriteWord(record.unitCode);
  archive.WriteWord(record.multiCount);
  archive.WriteLong(areas);
  for (float ratio : record.ratios) archive.WriteFloat(ratio);
  for (const std::vector<TechPageMember>& area : record.areas) {
    archive.WriteLong(static_cast<std::int32_t>(area.size()));
    for (const TechPageMember& member : area) {
      archive.WriteLong(member.present ? 1 : 0);
      if (!member.present) continue;
      archive.WriteString(member.name);
      archive.WriteLong(member.kind);
      archive.WriteDword(member.id);
    }
  }
  return archive.Ok();
}

bool ReadTechPageRecord(platform::Archive& archive, int version, TechPageRecord& out, std::string& error) {
  TechPageRecord record;
  const auto shortRecord = [&error]() {
    error = "页面记录不完整";
    return false;
  };
  if (!archive.ReadByte(record.setting) || !archive.ReadLong(record.periodType) || !archive.ReadString(record.caption) ||
      !archive.ReadLong(record.zoomStep)) {
    return shortRecord();
  }
  if (version >= kTechMultiPeriodVersion &&
      (!archive.ReadLong(record.multiType) || !archive.ReadWord(record.unitCode) || !archive.ReadWord(record.multiCount))) {
    return shortRecord();
  }
  std::int32_t areas = 0;
  if (!archive.ReadLong(areas)) return shortRecord();
  if (!AreaCountFits(areas)) {
    error = "页面记录的指标区数目不对：" + std::to_string(areas);
    return false;
  }
  if (version >= kTechRatiosVersion) {
    record.hasRatios = true;
    for (float& ratio : record.ratios) {
      if (!archive.ReadFloat(ratio)) return shortRecord();
    }
  }
  std::set<std::uint32_t> ids;
  int panes = 0;
  bool mainFound = false;
  for (std::int32_t g = 0; g < areas; ++g) {
    std::int32_t count = 0;
    if (!archive.ReadLong(count)) return shortRecord();
    if (count < 0 || count > kTechMaxAreaPanes || static_cast<std::size_t>(count) > archive.Remaining() / kMemberEntryBytes) {
      error = "页面记录的指标数目不对：" + std::to_string(count);
      return false;
    }
    std::vector<TechPageMember>& area = record.areas.emplace_back();
    for (std::int32_t h = 0; h < count; ++h) {
      std::int32_t present = 0;
      if (!archive.ReadLong(present)) return shortRecord();
      TechPageMember member;
      member.present = present != 0;
      if (member.present) {
        if (!archive.ReadString(member.name) || !archive.ReadLong(member.kind) || !archive.ReadDword(member.id)) {
          return shortRecord();
        }
        // Two panes of one id could not be told apart afterwards.
        if (member.id != 0 && !ids.insert(member.id).second) {
          error = "页面记录的指标编号重复";
          return false;
        }
        mainFound = mainFound || member.id == kTechMainPaneId;
        if (++panes > kTechMaxPanes) {
          error = "页面记录的指标太多";
          return false;
        }
      }
      area.push_back(std::move(member));
    }
  }
  if (!mainFound) {
    error = "页面记录没有主图";
    return false;
  }
  out = std::move(record);
  return true;
}

std::string IndicatorCombinationText(const TechPageRecord& record) {
  std::string text;
  for (const std::vector<TechPageMember>& area : record.areas) {
    std::size_t last = area.size();
    for (std::size_t h = 0; h < area.size(); ++h) {
      if (area[h].present) last = h;
    }
    for (std::size_t h = 0; h < area.size(); ++h) {
      const TechPageMember& member = area[h];
      if (!member.present) continue;
      text += member.name;
      if (member.kind > 0) text += ":" + std::to_string(member.kind);
      text += h == last ? ";" : ",";
    }
  }
  return text;
}

std::string RatioProfileText(int areas, const std::array<float, kTechMaxAreas>& ratios) {
  std::string text = std::to_string(areas);
  for (float ratio : ratios) {
    char cell[64];
    std::snprintf(cell, sizeof cell, ",%f", static_cast<double>(ratio));
    text += cell;
  }
  return text;
}

}  // namespace charts
