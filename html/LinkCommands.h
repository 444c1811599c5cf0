#pragma once
// The link commands of the terminal's own HTML pages: an address of at least three "&"-fields
// whose second field is a keyword ("Fenshi", "Tech", "addselfStock", "report", "page", "file", an
// open kind, "工具条") steers the terminal instead of loading a page. Reading an address into a
// command (PlanLinkCommand) is pure; ExecuteLinkCommand carries the command out through the
// services below, which the program wires to its frames and tests replace.
//
// A page's text never runs a program or opens a path of its own choosing: "file" shows only a
// file that lies inside the program folder, the open kinds build only http addresses, and
// "工具条" runs only commands that the main window's menus and bars carry. Link commands are taken
// only from the terminal's own pages (local files); a page from the network cannot send one.
// User-interface thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"
#include "settings/CurrentStock.h"

namespace views {
class CZQView;
}  // namespace views

namespace html {

class CFilterMenuTracker;

// An address split at every "&": two "&" in a row give an empty field and a closing "&" one more
// empty field.
class LinkCommandUrl {
 public:
  // The fields of the address; nothing when it has fewer than three.
  static std::optional<LinkCommandUrl> Parse(std::string_view address);

  std::size_t Count() const { return m_fields.size(); }
  // The field, empty past the last one.
  const std::string& Field(std::size_t index) const;
  // The field's leading decimal number (an optional "-" first; 0 without digits), held to the
  // range of a 32-bit integer.
  std::int32_t Number(std::size_t index) const;
  // The field read as hexadecimal digits, with or without a leading "0x"; the low 32 bits.
  std::uint32_t Hex(std::size_t index) const;

 private:
  std::vector<std::string> m_fields;
};

// The open kinds of an address: "url" 1, "urlie" 2, "txt" 3, "xiadan" 4, "urlnotBar" 5,
// "urlclose" 6 (any case); 0 for any other word.
int GetUrlOpenKind(std::string_view word);

// The text after the key that follows the separator: for '-' the separator is the first "?", or
// without one the first "/". With an empty key the whole text after the separator. Empty when the
// separator is missing or the text after it does not begin with the key (any case).
std::string GetUrlParam(std::string_view address, std::string_view key, char separator);

// The query key of the first "&"-field (the text after its first "?" up to a further "?", less its
// last character); empty unless a second field with a character other than "&" follows.
std::string GetFirstQueryKey(std::string_view address);

// The leading decimal number of a text, as the link fields read it.
std::int32_t LeadingNumber(std::string_view text);

// The address of an open kind's field: "？" and "＆" as "?" and "&", every "|" as "/", "http://"
// in front.
std::string LinkWebAddress(std::string_view field);
// The file of a "file" field ("？" and "＆" as "?" and "&") below the program folder: its whole
// path when it names a regular file that lies inside the folder (no "..", no absolute path, no
// link leading out); nothing otherwise.
std::optional<std::string> LinkFilePath(std::string_view field, const std::string& programFolder);

// "Compile Drag Data" codes of the page frames' open requests.
inline constexpr platform::WParam kOpenAddressCode = 4107;
inline constexpr platform::WParam kChartShortcutCode = 4116;
inline constexpr platform::WParam kOpenRequestCode = 4117;
inline constexpr platform::WParam kLookedUpShortcutCode = 4119;

// Page commands the link commands open.
inline constexpr std::int32_t kDefaultPageCommand = -1;
inline constexpr std::int32_t kReportPageCommand = 26201;
inline constexpr std::int32_t kMultiChartPageCommand = 29856;
inline constexpr std::int32_t kMainMenuPageCommand = 30121;
inline constexpr std::int32_t kBrowserPageCommand = 28691;

// Tool-bar command ids of "工具条".
inline constexpr std::int32_t kToolMenuPopup = -103;
inline constexpr std::int32_t kToolChartShortcut = -104;
inline constexpr std::int32_t kToolRefreshPage = -105;
inline constexpr std::int32_t kToolInfoTreePage = 28508;

// Code-record kinds and options that links give.
inline constexpr std::int32_t kTrendKind = 96;
inline constexpr std::int32_t kTechKind = 105;
inline constexpr std::int32_t kReportKind = 130;
inline constexpr std::int32_t kTrendOption = 0x30;
inline constexpr std::int32_t kTechOption = 6;
inline constexpr std::int32_t kMarketListOption = 0x8100;
inline constexpr std::int32_t kSectorListOption = 0x8300;

// What one link command does.
struct LinkAction {
  enum class Kind {
    kNone,            // no command: the answer is 0
    kChart,           // record on the default page
    kAddSelfStock,    // text: the code
    kReport,          // record on the report page, tab text when given
    kSavedPage,       // text: the page name
    kOpenFile,        // text: the whole path (a file inside the program folder)
    kOpenAddress,     // text: the http address; openKind
    kMenuPopup,       // number: the menu index; x, y: offsets (-1: none)
    kChartShortcut,   // text: the shortcut
    kRefreshPage,
    kInfoTreePage,    // number: the page
    kMainCommand,     // number: the command id
    kNothing,         // taken, nothing to do (the answer is 1)
  };
  Kind kind = Kind::kNone;
  bool toolBar = false;  // a "工具条" command, which needs the main frame
  settings::CodeRecord record{};
  std::string text;
  std::optional<std::string> tabText;
  int openKind = 0;
  std::int32_t number = 0;
  int x = -1;
  int y = -1;
};

// The command of a parsed address. `programFolder` ends with "/".
LinkAction PlanLinkCommand(const LinkCommandUrl& url, const std::string& programFolder);

// What carrying a command out needs of the program (each may be empty: the step does nothing).
struct LinkServices {
  // An active page frame is there.
  std::function<bool()> hasActiveFrame;
  // Opens or activates the page of a command (-1 the default page); its active page view.
  std::function<views::CZQView*(std::int32_t command)> openPageView;
  // The page view shows the record (ChangeCode, RecalcLayout, RefreshData).
  std::function<void(views::CZQView* view, const settings::CodeRecord& record)> showRecord;
  // The report page's table shows the tab of that text.
  std::function<void(views::CZQView* view, const settings::CodeRecord& record, const std::string& tab)> reportTab;
  // Adds the instrument of the code text to the favourites sector.
  std::function<void(const std::string& code)> addSelfStock;
  std::function<void(const std::string& name)> openSavedPage;
  // Hands the active page frame a request ("Compile Drag Data" with the code), posted or sent.
  std::function<void(platform::WParam code, const settings::ViewRequestBlock* block, bool post)> request;
  // The active page frame shows the instrument's chart ("Compile Drag Data" 4096, whose record
  // is a code record).
  std::function<void(const foundation::StockCode& code)> showStock;
  // The main window is the main frame (the tool-bar commands need it).
  std::function<bool()> mainFrameThere;
  // Shows the main menu's sub-menu at the index (offsets -1: the cursor) and runs the choice.
  std::function<void(CFilterMenuTracker* tracker, int index, int xOffset, int yOffset)> menuPopup;
  std::function<void()> refreshPage;
  std::function<void(int page)> infoTreePage;
  // Runs a command of the main window's menus or bars; false when they carry none of that id.
  std::function<bool(std::uint32_t command)> mainCommand;
};
// The services in force (the program's by default); installing answers the ones before.
LinkServices InstallLinkServices(LinkServices services);
const LinkServices& GetLinkServices();

// Carries out the link command of an address: nonzero when it was one and was carried out. From
// the third field on the cancel flag (when given) is set, so that the page does not load the
// address; the caller clears it again for an address that nothing handled.
int ExecuteLinkCommand(CFilterMenuTracker* tracker, const std::string& address, std::uint32_t flags, bool* cancel);

// The request records of the posted open requests: one for files, one for addresses; each lives
// for the whole run and the next request of its sort overwrites it.
const settings::ViewRequestBlock& FileRequestRecord();
const settings::ViewRequestBlock& AddressRequestRecord();

// Whether a page at this address may send link commands: a local file, or a page the view shows
// from its own text (an empty or "about:" address).
bool IsCommandOrigin(std::string_view pageAddress);

}  // namespace html
