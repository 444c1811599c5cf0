#pragma once
// The K-line page's own record inside a page file: its setting byte, period, caption, zoom step,
// the user-defined period (from version 7), the area shares (from version 5) and per pane area its
// panes (formula name, formula kind, pane id). Reading checks every count against the bytes and
// the page's limits before anything is kept, so a damaged record is refused whole. Also the texts
// of the daily defaults that a saved plain K-line page leaves in the profile.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Archive;
}  // namespace platform

namespace charts {

// The page-file version this program writes, and the versions that added fields.
inline constexpr int kTechPageFileVersion = 7;
inline constexpr int kTechRatiosVersion = 5;
inline constexpr int kTechMultiPeriodVersion = 7;
// Pane areas a page can hold (one share each), and panes an area or a page may hold.
inline constexpr int kTechMaxAreas = 36;
inline constexpr int kTechMaxAreaPanes = 64;
inline constexpr int kTechMaxPanes = 256;
// The id of the price pane, which every page record must hold.
inline constexpr std::uint32_t kTechMainPaneId = 0x20000;

// One pane of an area: without a main-chart object only `present` false is stored.
struct TechPageMember {
  bool present = false;
  std::string name;
  std::int32_t kind = 0;
  std::uint32_t id = 0;
};

struct TechPageRecord {
  std::uint8_t setting = 0;
  std::int32_t periodType = 6;
  std::string caption;
  std::int32_t zoomStep = 1;
  std::int32_t multiType = 0;
  std::uint16_t unitCode = 0;
  std::uint16_t multiCount = 0;
  bool hasRatios = false;
  std::array<float, kTechMaxAreas> ratios{};
  std::vector<std::vector<TechPageMember>> areas;
};

// Writes the record in the current version's layout; false when the archive failed or the record
// breaks the page's limits (nothing sensible could read it back).
bool WriteTechPageRecord(platform::Archive& archive, const TechPageRecord& record);
// Reads a record of the version; false with the reason in `error` when it runs short or breaks a
// limit (no area, more than 36 areas, counts beyond the bytes, repeated pane ids, no price pane).
// `out` is only changed on success.
bool ReadTechPageRecord(platform::Archive& archive, int version, TechPageRecord& out, std::string& error);

// "日线初始指标组合": per area its panes "name[:kind]" joined by ",", each area closed by ";".
std::string IndicatorCombinationText(const TechPageRecord& record);
// "日线初始比例": the area count and the 36 shares, "n,f,f,…".
std::string RatioProfileText(int areas, const std::array<float, kTechMaxAreas>& ratios);

}  // namespace charts
