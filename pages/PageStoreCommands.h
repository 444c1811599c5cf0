#pragma once
// The user's page commands over the page store: 新建页面, 页面另存为, 打开页面 (by name, with the
// choice to delete pages), 版面属性, and the work spaces of "WindowTab.ini" (the work-space menu,
// opening a work space as the tabs of the page tab bar, 管理工作区...). Each command runs its dialog
// and then writes the page file, the page record and the work space at once. The start-up installs
// the store's services (InstallPageStoreServices). User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe
namespace foundation {
struct StockCode;
}  // namespace foundation

namespace pages {

// Commands of the 系统 menu beside the page-file commands (57600 new page, 57601 open page, 57604
// save as).
inline constexpr std::uint32_t kCommandPageProperties = 29110;
inline constexpr std::uint32_t kCommandOpenPageFile = 29111;
inline constexpr std::uint32_t kCommandWorkSpaceManager = 1000;
// The work-space menu's placeholder and its items (one command per work space).
inline constexpr std::uint32_t kWorkSpacePlaceholder = 29109;
inline constexpr std::uint32_t kFirstWorkSpaceCommand = 1001;
inline constexpr std::uint32_t kLastWorkSpaceCommand = 1099;

// Installs the page store behind the page opening, the frames' page switch (the frame's
// OpenPageWithCode), the linked units of the page settings, opening a page by name and the page
// for an instrument; the uninstall puts everything back to its empty state.
void InstallPageStoreServices();
void UninstallPageStoreServices();

// The commands; false for another command id.
bool RunPageStoreCommand(std::uint32_t command, QWidget* parent);

// 新建页面: the dialog in mode 0, then a new split page saved under the name, its record written,
// its hot key announced and the page added to the current work space. Its frame, or null.
// With a name the dialog opens filled in with it.
childframe::CZQChildFrame* NewPageWithDialog(QWidget* parent, const std::string& name = {});
// What the page store keeps under a name that a page-switching command looks for: nothing, a page
// of its own (a page file the user saved), or the built-in chart page (a record of the quote page
// kind without a page file of its own: the command switches the chart of the page it runs on).
enum class CommandPageRecord { kMissing, kOwnPage, kBuiltInChart };
CommandPageRecord FindCommandPageRecord(const std::string& name);
// The page of a page-switching command (30012, 30013) for the instrument under the mode word
// (CommandPageName): its name, empty when the command has none for the instrument or the name is
// the built-in chart page's. A name that the page store keeps no page of first opens the new-page
// dialog filled in with it, for the user to make the page (or overwrite or cancel); the name is
// given either way.
std::string FindOrCreateCommandPage(const foundation::StockCode* code, int command, std::int32_t modeWord,
                                    QWidget* parent);
// 页面另存为: the dialog in mode 1; the active page saved as a user page of the name.
bool SaveActivePageAs(QWidget* parent);
// 打开页面: the dialog in mode 2; the chosen page opened.
bool OpenPageWithDialog(QWidget* parent);
// 版面属性: the dialog in mode 3 over the active user page; a new name renames the page (its file,
// its record, every work space that lists it and its tab), else the record is written.
bool ShowPageProperties(QWidget* parent);

// Opens a page by its name, telling the user why when it does not open; its frame or null.
childframe::CZQChildFrame* OpenNamedPageOrSay(const std::string& name, QWidget* parent);

// The work spaces: the section names of "WindowTab.ini".
std::vector<std::string> WorkSpaceNames();
// Opens a work space as the tabs of the page tab bar (its first page opened); false without the
// bar or the work space.
bool OpenWorkSpace(const std::string& name);
// 管理工作区...: the work-space manager, then the tabs of the current work space read again.
void RunWorkSpaceManager(QWidget* parent);
// Replaces a page's name by another in every work space, each keeping its place.
void RenamePageInWorkSpaces(const std::string& oldName, const std::string& newName);

}  // namespace pages
