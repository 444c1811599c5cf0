#pragma once
// The stored lists behind the indicator tabs below a K-line or intraday chart: the bottom
// indicator list of the application profile ("name", "name,N" or "name,1,command" entries), the
// pane lists of the formula tab groups and of the user's indicator templates ("MA,VOL;MACD;"), and
// the kind part a template carries after its pane list ("|kind word,market type,code"). Only
// reading and writing of texts here; the page turns them into tabs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/MarketType.h"
#include "views/FormulaGroup.h"

namespace pages {

// Where the lists are kept.
inline constexpr const char* kTechTemplateSection = "技术-Tab公式分组";
inline constexpr const char* kTrendTemplateSection = "分时-Tab公式分组";
inline constexpr const char* kFormulaGroupSection = "Tab公式分组";
inline constexpr const char* kTechListSection = "日线分析";
inline constexpr const char* kTrendListSection = "分时分析";
inline constexpr const char* kBottomListKey = "底部技术指标列表";
inline constexpr const char* kFilterChartSection = "分析图设置";
inline constexpr const char* kFilterBottomListKey = "是否显示底部技术指标列表";

// The most tabs one fill adds, the most panes a pane list gives and the most names a pane holds:
// a damaged or hostile list cannot grow the strip or the chart without end.
inline constexpr std::size_t kMaxFormulaTabs = 200;
inline constexpr std::size_t kMaxFormulaGroups = 32;
inline constexpr std::size_t kMaxGroupNames = 32;
// A tab shows at most this many bytes of its text (cut at a character boundary).
inline constexpr std::size_t kMaxTabTextBytes = 64;
// The code text of a template is at most this long.
inline constexpr std::size_t kTemplateCodeChars = 6;
// The longest template name the page stores.
inline constexpr std::size_t kMaxTemplateNameBytes = 64;

// Template kinds: general, type-specific, class-specific, stock-specific.
inline constexpr int kTemplateGeneral = 0;
inline constexpr int kTemplateType = 1;
inline constexpr int kTemplateClass = 2;
inline constexpr int kTemplateStock = 3;

// The text cut to at most `bytes` bytes without splitting a UTF-8 character.
std::string CutText(std::string_view text, std::size_t bytes);

// A pane list: one group per entry (split at ";"), the first name of the entry the group's name and
// the further names (split at ",") its overlays; empty entries and entries beginning with "|" are
// skipped, and so is an entry whose first name is empty. At most kMaxFormulaGroups groups of at
// most kMaxGroupNames names each.
std::vector<views::FormulaGroup> ParseFormulaGroups(std::string_view value);

// The kind part of a template value: the text after its first "|", split at ",".
struct TemplateEntry {
  int kind = kTemplateGeneral;  // the low half of the kind word
  bool autoSwitch = false;      // the high half of the kind word is 1
  foundation::MarketType marketType = 0;
  std::string code;  // at most kTemplateCodeChars characters
  std::uint32_t KindWord() const { return (autoSwitch ? 0x10000u : 0u) | static_cast<std::uint16_t>(kind); }
};
// Nothing when the value has no "|" or fewer than three fields after it.
std::optional<TemplateEntry> ParseTemplateValue(std::string_view value);
// The template of that name in the section of "AdvanceFile.cfg", parsed; nothing when the name has
// no key there or its value has no kind part.
std::optional<TemplateEntry> ParseTemplateEntry(const char* section, const std::string& name);
// The stored value of a template: the pane list, "|" and "%i,%i,%s" of the kind word, the market
// type and the code text.
std::string TemplateValue(std::string_view paneList, std::uint32_t kindWord, foundation::MarketType marketType,
                          std::string_view code);
// A stored value with a new kind part, the text before its first "|" kept; nothing for a value
// without "|" (it has no kind to change).
std::optional<std::string> ReplaceTemplateKind(std::string_view value, std::uint32_t kindWord,
                                               foundation::MarketType marketType, std::string_view code);
// Whether a parsed template applies to an instrument: kinds 1 to 3 by type, class and code (the
// code compared on at most kTemplateCodeChars characters), every other kind always.
bool TemplateApplies(const TemplateEntry& entry, foundation::MarketType marketType, std::string_view code);

// A name the user gives a template becomes a key of a profile section: it must be one line, no
// longer than kMaxTemplateNameBytes, without blanks at either end (they would be lost), and
// without "=", "[", "]", ";" or "|", which would change the line's meaning or the pane list's.
bool IsValidTemplateName(std::string_view name);

// One tab of the bottom indicator list.
struct BottomListTab {
  std::string name;
  bool command = false;  // a command tab (N = 1 with a third field)
  std::uint32_t commandId = 0;
};
// The tabs of a bottom indicator list ("name", "name,N", "name,1,command" separated by ";"): N = 0
// hides an entry, N = 1 with a third field makes a command tab, any other N or none a formula tab;
// the first entry gives a tab only with an N other than 0. Empty entries are skipped. At most
// kMaxFormulaTabs tabs.
std::vector<BottomListTab> ParseBottomList(std::string_view value);

// The fields of a text split at a separator (empty fields kept).
std::vector<std::string_view> SplitFields(std::string_view text, char separator);

}  // namespace pages
