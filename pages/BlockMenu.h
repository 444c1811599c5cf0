#pragma once
// The sector menus of pages and page frames, and the sector a chosen item stands for: one routine
// builds the items of the user's sectors or of the categories of a definition file, and turns a
// chosen command back into the list the page shows. Also the look-ups of menu items by text.
// User-interface thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/BuiltMenuItem.h"
#include "settings/CurrentStock.h"

class QMenu;

namespace pages {

// The first commands of the sector items: the user's sectors (26237, or 27476 in the main menu's
// copy; 26258 in the "加入到板块" submenus) and the sectors by category (26265, or 27497; 26566; the
// sector files' menus 41223-41225 number from 41237).
inline constexpr std::uint32_t kFirstUserSectorCommand = 26237;
inline constexpr std::uint32_t kFirstUserSectorAltCommand = 27476;
inline constexpr std::uint32_t kFirstAddToSectorCommand = 26258;
inline constexpr std::uint32_t kFirstCategorySectorCommand = 26265;
inline constexpr std::uint32_t kFirstCategorySectorAltCommand = 27497;
inline constexpr std::uint32_t kFirstCategorySectorOtherCommand = 26566;
inline constexpr std::uint32_t kFirstSectorFileMenu = 41223;
inline constexpr std::uint32_t kLastSectorFileMenu = 41225;
inline constexpr std::uint32_t kFirstSectorFileCommand = 41237;
// "系统板块..." before the categories of the program's own menus.
inline constexpr std::uint32_t kCommandSystemSectors = 29889;
// The user's sectors a menu shows, and the items of a menu column.
inline constexpr std::size_t kUserSectorMenuItems = 20;
inline constexpr std::size_t kSectorMenuColumnItems = 20;
// The "加入到板块" items stop before the next command range (26263 on).
inline constexpr std::size_t kAddToSectorMenuItems = 5;
// The kind masks of the two lists: the user's sectors, the sectors by category.
inline constexpr int kUserSectorMask = 241;
inline constexpr int kCategorySectorMask = 242;
// The mask the pages' "加入到板块" submenus pass; their items are the user's sectors, as for 241.
inline constexpr int kAddToSectorMask = 243;
// The definition file of the sector categories, and the special stock classes.
inline constexpr const char* kSectorDefinitionFile = "block.def";
inline constexpr const char* kUserSectorDefinitionFile = "UsrDefblock.def";
inline constexpr const char* kSpecialClassSection = "@股票特别分类@";
// The report-tab files of the settings folder: the user's definitions over the delivered ones.
inline constexpr const char* kReportTabFile = "ReportTab.ini";
inline constexpr const char* kUserReportTabFile = "ReportTabUsr.ini";

// How the separators look: the program's own menus give them the text "无", plain menus none.
enum class BlockMenuStyle { kOwnMenu, kPlainMenu };

// Build mode (a menu given): appends the sector items of `firstId` (26237/26258 the first 20 of
// the user's sectors; 26265, 26566, 41223-41225 the sectors of `file` by category, or of
// `section` alone) to the menu, the item named `checkName` checked; `alternative` numbers from
// the main menu's ids. The number of sector items appended.
// Resolve mode (menu null): the command `firstId` with the kind mask (241 the user's sectors, 242
// the sectors by category of `file`) names its sector in the record, whose market type follows
// that sector's report tab; 1 when the record took a sector, 0 when it is unchanged.
int BuildBlockMenu(settings::CodeRecord* record, std::vector<controls::BuiltMenuItem>* menu, std::uint32_t firstId,
                   int kindMask, std::string_view checkName, bool alternative, std::string_view section,
                   std::string_view file, BlockMenuStyle style = BlockMenuStyle::kOwnMenu);

// The name of the user's sector at a position of the sector menus (26237 and 26258 count from 0);
// empty outside the list.
std::string UserSectorAt(std::size_t index);

// The report-tab section the active page frame shows (the section its quote list's strip was set
// to); empty for none, and then a sector's report tab is looked up by market. The start-up installs
// the one that asks the active page frame.
using CurrentReportTabHook = std::function<std::string()>;
void InstallCurrentReportTab(CurrentReportTabHook hook);

// The market type a report-tab value gives ("name;kind;1101" gives 0x1101); false when its third
// part is missing, holds several types or is no hexadecimal number.
bool ReportTabMarketType(std::string_view value, std::uint16_t& type);

// The position of the first item whose text, trimmed, equals `text` (`exact`) or contains it; with
// `recurse` the popups are searched first and a hit inside one gives that popup's position. -1
// when nothing matches or the menu is null.
int FindMenuItem(const QMenu* menu, std::string_view text, bool exact, bool recurse);
// The popup at the first position whose trimmed text equals `text`; null for none.
QMenu* FindSubMenu(const QMenu* menu, std::string_view text);

}  // namespace pages
