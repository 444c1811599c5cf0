#include "pages/BlockMenu.h"

#include <QtWidgets/QMenu>

#include <charconv>

#include "foundation/MarketType.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"

namespace pages {
namespace {

using controls::BuiltMenuItem;

// The key of the report tab that stands for the favourites and every sector without its own.
constexpr const char* kFavouritesTabKey = "自选板块";

CurrentReportTabHook& ReportTabSlot() {
  static CurrentReportTabHook hook;
  return hook;
}

std::vector<std::string> UserSectors() {
  std::vector<std::string> names;
  if (settings::CSysConfig* config = settings::GetSysConfig()) config->GetBlockNames(kUserSectorMask, &names);
  return names;
}

// The categories of a definition file in file order, the user's own category left out.
struct Category {
  std::string name;
  std::vector<std::string> sectors;
};

std::vector<Category> ReadCategories(const std::string& path) {
  std::vector<Category> categories;
  for (std::string& section : platform::ReadProfileSectionNames(path)) {
    if (section == settings::kUserBlockSection) continue;
    Category category;
    category.sectors = platform::ReadProfileKeyNames(path, section);
    category.name = std::move(section);
    categories.push_back(std::move(category));
  }
  return categories;
}

// How many ids a range of sector items has before the next command range begins.
std::size_t RangeSize(std::uint32_t first) {
  switch (first) {
    case kFirstCategorySectorCommand: return 300;     // 26265-26564
    case kFirstCategorySectorAltCommand: return 300;  // 27497-27796
    case kFirstCategorySectorOtherCommand: return 10; // 26566-26575
    case kFirstSectorFileCommand: return 201;         // 41237-41437
    default: return 0;
  }
}

BuiltMenuItem Separator(BlockMenuStyle style) {
  BuiltMenuItem item = BuiltMenuItem::Separator();
  if (style == BlockMenuStyle::kOwnMenu) item.text = "无";
  return item;
}

// The sectors as items from `*next` on, a new column every 20 items, at most `room` of them.
std::vector<BuiltMenuItem> SectorItems(const std::vector<std::string>& sectors, std::uint32_t& next,
                                       std::size_t& room, std::string_view checkName) {
  std::vector<BuiltMenuItem> items;
  for (const std::string& sector : sectors) {
    if (room == 0) break;
    BuiltMenuItem item{sector, next++};
    item.columnBreak = !items.empty() && items.size() % kSectorMenuColumnItems == 0;
    item.checked = !checkName.empty() && sector == checkName;
    items.push_back(std::move(item));
    --room;
  }
  return items;
}

int BuildUserSectors(std::vector<BuiltMenuItem>& menu, std::uint32_t first, std::string_view checkName,
                     bool alternative, BlockMenuStyle style) {
  const bool adding = first == kFirstAddToSectorCommand;
  if (alternative && first == kFirstUserSectorCommand) first = kFirstUserSectorAltCommand;
  const std::vector<std::string> names = UserSectors();
  if (names.empty()) return 0;
  menu.push_back(Separator(style));
  const std::size_t shown = std::min(names.size(), adding ? kAddToSectorMenuItems : kUserSectorMenuItems);
  for (std::size_t i = 0; i < shown; ++i) {
    BuiltMenuItem item{names[i], first + static_cast<std::uint32_t>(i)};
    item.checked = !checkName.empty() && names[i] == checkName;
    menu.push_back(std::move(item));
  }
  return static_cast<int>(shown);
}

int BuildCategorySectors(std::vector<BuiltMenuItem>& menu, std::uint32_t first, std::string_view checkName,
                         bool alternative, std::string section, std::string_view file, BlockMenuStyle style) {
  bool plainSeparator = false;
  if (alternative && first == kFirstCategorySectorCommand) {
    first = kFirstCategorySectorAltCommand;
    plainSeparator = true;
  }
  if (first >= kFirstSectorFileMenu && first <= kLastSectorFileMenu) first = kFirstSectorFileCommand;
  std::size_t room = RangeSize(first);
  const std::string path = settings::GetBlockFolder() + std::string(file);
  const std::vector<Category> categories = ReadCategories(path);
  const BlockMenuStyle separators = plainSeparator ? BlockMenuStyle::kPlainMenu : style;
  std::uint32_t next = first;
  if (!section.empty()) {
    const auto found = std::find_if(categories.begin(), categories.end(),
                                    [&](const Category& category) { return category.name == section; });
    if (found != categories.end() && !found->sectors.empty()) {
      // The ids of the one category are those it has in the menu of all categories.
      for (auto it = categories.begin(); it != found; ++it) {
        const std::size_t skipped = std::min(room, it->sectors.size());
        next += static_cast<std::uint32_t>(skipped);
        room -= skipped;
      }
      menu.push_back(Separator(separators));
      std::vector<BuiltMenuItem> items = SectorItems(found->sectors, next, room, checkName);
      const int count = static_cast<int>(items.size());
      for (BuiltMenuItem& item : items) menu.push_back(std::move(item));
      return count;
    }
    section.clear();
  }
  if (categories.empty()) return 0;
  if (style == BlockMenuStyle::kOwnMenu) {
    menu.push_back(Separator(separators));
    menu.push_back(BuiltMenuItem{"系统板块...", kCommandSystemSectors});
    menu.push_back(Separator(separators));
  } else if (alternative) {
    menu.push_back(Separator(BlockMenuStyle::kPlainMenu));
  }
  int count = 0;
  for (const Category& category : categories) {
    // Categories whose ids would run into the next command range are left out.
    if (room == 0 && !category.sectors.empty()) break;
    BuiltMenuItem popup{category.name, 0};
    popup.popup = true;
    popup.children = SectorItems(category.sectors, next, room, checkName);
    popup.enabled = !popup.children.empty();
    count += static_cast<int>(popup.children.size());
    menu.push_back(std::move(popup));
  }
  return count;
}

std::string MarketKey(const settings::CodeRecord& record) {
  if (const CurrentReportTabHook& hook = ReportTabSlot()) {
    if (std::string name = hook(); !name.empty()) return name;
  }
  char text[8];
  std::snprintf(text, sizeof text, "%hx", static_cast<unsigned short>(foundation::GetMarketGroup(record.code.marketType)));
  return text;
}

// The sector's report tab for the market key decides the market type of its list.
void ApplyReportTab(settings::CodeRecord& record, const std::string& sector, const std::string& marketKey) {
  const std::string folder = foundation::GetPathByKind(foundation::path_kind::kSetting);
  std::string path = folder + kUserReportTabFile;
  if (platform::ReadProfileKeyNames(path, marketKey).empty()) path = folder + kReportTabFile;
  std::string value = platform::ReadProfileString(path, marketKey, sector, "");
  if (value.empty()) value = platform::ReadProfileString(path, marketKey, kFavouritesTabKey, "");
  std::uint16_t type = 0;
  if (ReportTabMarketType(value, type)) record.code.marketType = type;
}

int Resolve(settings::CodeRecord& record, std::uint32_t command, int kindMask, std::string_view file) {
  std::string sector;
  if (kindMask == kUserSectorMask) {
    if (command < kFirstUserSectorCommand) return 0;
    sector = UserSectorAt(command - kFirstUserSectorCommand);
  } else if (kindMask == kCategorySectorMask) {
    if (command < kFirstCategorySectorCommand) return 0;
    std::size_t index = command - kFirstCategorySectorCommand;
    for (const Category& category : ReadCategories(settings::GetBlockFolder() + std::string(file))) {
      if (index < category.sectors.size()) {
        sector = category.sectors[index];
        break;
      }
      index -= category.sectors.size();
    }
  }
  if (sector.empty()) return 0;
  const std::string marketKey = MarketKey(record);
  record.SetName(sector);
  ApplyReportTab(record, sector, marketKey);
  return 1;
}

std::string Trimmed(const QString& text) { return text.trimmed().toStdString(); }

bool Matches(const QAction* action, std::string_view text, bool exact) {
  const std::string own = Trimmed(action->text());
  return exact ? own == text : own.find(text) != std::string::npos;
}

}  // namespace

void InstallCurrentReportTab(CurrentReportTabHook hook) { ReportTabSlot() = std::move(hook); }

std::string UserSectorAt(std::size_t index) {
  const std::vector<std::string> names = UserSectors();
  return index < names.size() ? names[index] : std::string();
}

bool ReportTabMarketType(std::string_view value, std::uint16_t& type) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (parts.size() < 3) {
    const std::size_t end = value.find(';', start);
    parts.push_back(value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (parts.size() < 3 || parts[2].empty() || parts[2].find(',') != std::string_view::npos) return false;
  unsigned parsed = 0;
  const std::string_view third = parts[2];
  const auto [end, error] = std::from_chars(third.data(), third.data() + third.size(), parsed, 16);
  if (error != std::errc() || end != third.data() + third.size() || parsed > 0xFFFF) return false;
  // A type without a market class (its top four bits) names no list: a line cut short ("1101" read
  // as "11") is no market.
  if (parsed < 0x1000) return false;
  type = static_cast<std::uint16_t>(parsed);
  return true;
}

int BuildBlockMenu(settings::CodeRecord* record, std::vector<BuiltMenuItem>* menu, std::uint32_t firstId, int kindMask,
                   std::string_view checkName, bool alternative, std::string_view section, std::string_view file,
                   BlockMenuStyle style) {
  if (menu == nullptr) return record != nullptr ? Resolve(*record, firstId, kindMask, file) : 0;
  switch (firstId) {
    case kFirstUserSectorCommand:
    case kFirstAddToSectorCommand: return BuildUserSectors(*menu, firstId, checkName, alternative, style);
    case kFirstCategorySectorCommand:
    case kFirstCategorySectorOtherCommand:
    case kFirstSectorFileMenu:
    case kFirstSectorFileMenu + 1:
    case kLastSectorFileMenu:
      return BuildCategorySectors(*menu, firstId, checkName, alternative, std::string(section), file, style);
    default: return 0;
  }
}

int FindMenuItem(const QMenu* menu, std::string_view text, bool exact, bool recurse) {
  if (menu == nullptr) return -1;
  const QList<QAction*> actions = menu->actions();
  if (recurse) {
    for (int i = 0; i < actions.size(); ++i) {
      if (QMenu* sub = actions[i]->menu(); sub != nullptr && FindMenuItem(sub, text, exact, true) >= 0) return i;
    }
  }
  for (int i = 0; i < actions.size(); ++i) {
    if (Matches(actions[i], text, exact)) return i;
  }
  return -1;
}

QMenu* FindSubMenu(const QMenu* menu, std::string_view text) {
  if (menu == nullptr) return nullptr;
  for (QAction* action : menu->actions()) {
    if (Matches(action, text, true)) return action->menu();
  }
  return nullptr;
}

}  // namespace pages
