#pragma once
// The labels that chart pages show as tabs, kept in "AdvanceFile.cfg": per market category the
// indicators offered below a chart ("底部指标列表标签"), and the buttons of the top tab strips of
// the intraday-trend and technical-analysis pages. Every change is written at once.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/MarketType.h"

namespace foundation {
class CStockRecord;
}  // namespace foundation

namespace pages {

inline constexpr const char* kCategorySection = "底部指标分类设置";
inline constexpr const char* kIndicatorListSection = "底部指标列表标签";
inline constexpr const char* kTrendButtonSection = "分时-顶部标签按钮";
inline constexpr const char* kTechButtonSection = "技术-顶部标签按钮";

struct IndicatorCategory {
  std::string caption;
  std::uint16_t marketType = 0;
  // "%s-%hx": caption, "-", market type in lower-case hexadecimal.
  std::string Key() const;
};

// The categories of the file (lines with a market type of 0 or an empty caption skipped); the
// ten built-in ones when the section has no lines.
std::vector<IndicatorCategory> LoadIndicatorCategories(const std::string& cfgPath);
// The index of the category that matches a market type by the four rules below; 0 when none.
int MatchIndicatorCategory(const std::vector<IndicatorCategory>& categories, std::uint16_t marketType);
// The indicator names of a category key, in their order.
std::vector<std::string> ReadIndicatorList(const std::string& cfgPath, const std::string& key);
// Rewrites a category key with the names (each followed by ";"); empty names are left out.
bool WriteIndicatorList(const std::string& cfgPath, const std::string& key, const std::vector<std::string>& names);

// The indicators of the instrument's category, from the first non-empty of four buckets: the same
// type; the same class and sub-type; the same type less its sub-type; the same class. Appended to
// `out`; the size of `out`.
int GetBottomIndicatorList(const std::string& cfgPath, const foundation::CStockRecord* stock,
                           std::vector<std::string>& out);

struct TopTabButton {
  std::string picture;
  std::int32_t functionKind = 0;
  std::int32_t functionNumber = 0;
  std::string parameter1;
  std::string parameter2;
  std::string tip;
  std::string caption;

  // "%s,%i,%i,%s,%s,%s,%s".
  std::string ToText() const;
  // false for a value of fewer than three parts; an empty caption takes the picture name.
  static bool FromText(const std::string& text, TopTabButton& out);
};
std::vector<TopTabButton> ReadTopTabButtons(const std::string& cfgPath, const std::string& section);
// Deletes the section and writes it again, keys "1", "2", … in order.
bool WriteTopTabButtons(const std::string& cfgPath, const std::string& section,
                        const std::vector<TopTabButton>& buttons);

}  // namespace pages
