#pragma once
// The sector menus of the page frame's menus and the choices that the main frame's own menus pass
// to the page frame ("ORV_ALL_MENU_MSG"): a sector whose list opens, or a page-layout file that
// opens into a split page. User-interface thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commands/MenuBuilders.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace commands {

// The sector-category menu of "block.def" (its placeholder and its first command).
inline constexpr std::uint32_t kSectorCategoryPlaceholder = 26263;
inline constexpr std::uint32_t kFirstSectorCategoryCommand = 26265;
// The sector menus of the sector files "block.1" to "block.3", and the commands of their items.
inline constexpr std::uint32_t kFirstSectorFilePlaceholder = 41223;
inline constexpr std::uint32_t kLastSectorFilePlaceholder = 41225;
inline constexpr std::uint32_t kFirstSectorItemCommand = 41237;
inline constexpr std::uint32_t kLastSectorItemCommand = 41437;
// The page-layout files of the layout menu, and the page they open into.
inline constexpr std::uint32_t kLayoutMenuPlaceholder = 40624;
inline constexpr std::uint32_t kFirstLayoutCommand = 40625;
inline constexpr std::uint32_t kLastLayoutCommand = 40645;
inline constexpr std::int32_t kLayoutPageCommand = 28495;

// The sector file of a placeholder: "block.1" for 41223, "block.2" for 41224, "block.3" for 41225,
// empty for any other.
std::string SectorMenuFile(std::uint32_t placeholder);

// The sectors of a definition file of the sector folder as the page frame's menus show them: one
// sub-menu per category ("自定义板块" left out) with consecutive commands from `firstCommand`
// (26265, 26566; 41223-41225 number from 41237), a new column every 20 items, a category without
// sectors greyed, the sector named `current` checked. Empty when the file has no category.
std::vector<BuiltMenuItem> SectorCategoryItems(std::uint32_t firstCommand, std::string_view file,
                                               std::string_view current = {});

// "ORV_ALL_MENU_MSG": 41237-41437 open the list of the sector named by the text; 40625-40645 open
// the layout file of that name (a plain file name of the layout folder) in the split page 28495.
// 1 when acted, 0 for an empty text or any other command.
int OnAllMenuMessage(childframe::CZQChildFrame& frame, std::uint32_t command, std::string_view text);

}  // namespace commands
