#pragma once
// The browser page (浏览器): web and information pages in tabs, one CZQIEView per tab, on the tab
// manager. Above the tabs it keeps the browser tool bar and the address bar; it turns a view's
// request for a new window into a new tab, offers the browser context menu (back, forward, stop,
// refresh, copy, print, save as, five font sizes, "ActiveNewWnd", close), the favourites menu of
// the favourites folder, the favourites and history window, the text download of "ZQINFOZQURL"
// addresses, the page menu with the association strings dialog, and keeps its address and
// association in page records and page files. Closing the last tab leaves one
// blank tab. User-interface thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QPoint>

#include "controls/dialogs/SearchDialogBar.h"
#include "foundation/StockCode.h"
#include "pages/CZQTabManagerView.h"

class QMenu;
class QToolBar;

namespace frame {
struct CommandUi;
}  // namespace frame

namespace pages {
class AnalysisUnitRecord;
}  // namespace pages

namespace html {

class CZQIEView;

// The page's part of a unit record: 640 bytes from byte 759.
inline constexpr std::size_t kBrowserStateOffset = 759;
inline constexpr std::size_t kBrowserStateBytes = 640;
inline constexpr std::size_t kBrowserAddressBytes = 256;
inline constexpr std::size_t kBrowserRelationNameOffset = 256;
inline constexpr std::size_t kBrowserRelationNameBytes = 128;
inline constexpr std::size_t kBrowserRelationStringOffset = 384;
inline constexpr std::size_t kBrowserRelationStringBytes = 256;

// The three texts of a browser page's state.
struct BrowserPageState {
  std::string address;
  std::string relationName;
  std::string relationString;
};
// Writes the state into the 640 bytes (GBK, each text cut to its field with a closing zero).
void WriteBrowserPageState(const BrowserPageState& state, std::span<std::byte, kBrowserStateBytes> bytes);
// Reads the state from the bytes there are (a shorter part reads as far as it goes; the relation
// texts lose white space at both ends).
BrowserPageState ReadBrowserPageState(std::span<const std::byte> bytes);

// The address of an association string for an instrument: the string with its first "%s" replaced
// by the six characters of the code (a string without "%s" unchanged).
std::string RelationAddress(const std::string& relation, const foundation::StockCode& code);

// The menu's zoom levels (0 smallest to 4 largest) and the engine's zoom factors.
double ZoomFactorOfLevel(int level);
int ZoomLevelOfFactor(double factor);

// The "ZQINFOZQURL" address read: the web address before it and the file name after the last
// "&" as a plain name; nothing when the mark is missing or at position 0 or 1, or with fewer
// than two "&"-parts.
struct TextDownload {
  std::string webAddress;
  std::string fileName;
};
std::optional<TextDownload> ReadTextDownloadAddress(const std::string& address);
// The folder of downloaded texts: "OutTxt/" of the settings folder.
std::string DownloadedTextFolder();

// Ids of the browser context menu.
namespace browser_menu {
inline constexpr int kBack = 1;
inline constexpr int kForward = 2;
inline constexpr int kStop = 3;
inline constexpr int kRefresh = 4;
inline constexpr int kPrint = 6;
inline constexpr int kSaveAs = 7;
inline constexpr int kClose = 10;
inline constexpr int kLargest = 11;
inline constexpr int kSmallest = 15;
inline constexpr int kActiveNewWnd = 16;
inline constexpr int kCopy = 17;
}  // namespace browser_menu

class CZQHtmlManView : public pages::CZQTabManagerView, public controls::CAddressTarget {
  Q_OBJECT
 public:
  explicit CZQHtmlManView(QWidget* parent = nullptr);
  ~CZQHtmlManView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Opens the address in the current tab (a new tab when there is none); the address shown now
  // (without regard to case) is not opened again; an empty address reloads nothing and sends a
  // view without a page home.
  void OpenUrl(const std::string& address);
  // Navigates the current tab (a new one when there is none) to the address, always.
  void NavigateCurrent(const std::string& address);
  void NavigateTo(const std::string& address) override { NavigateCurrent(address); }
  // A new tab "请稍候……" with a new view, made current when `wParam` is nonzero or
  // "ActiveNewWnd" is on (or when there was no tab); null when no view could be made.
  CZQIEView* OnNewBrowserTab(platform::WParam wParam, platform::LParam lParam);
  // "HTML_MSG_CLICKURL": wParam the message's own number closes the current tab; a clicked
  // "ZQINFOZQURL" address fetches its text into "OutTxt/" and shows it. Nonzero: handled.
  platform::LResult OnClickUrl(platform::WParam wParam, platform::LParam lParam);
  // Closes the current tab; the last one leaves a blank tab. false after the last tab closed.
  bool CloseCurrentTab() override;
  // The browser context menu at the cursor; 1 when a font size or the option was chosen.
  int ShowBrowserMenu(int code, const void* notification);
  // The page menu at the cursor.
  void ShowPageMenu(int code, QPoint point);
  // A view's navigation into a named frame (its tab is made current first). Does nothing here.
  virtual void OnBeforeNavigateNotify(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                      const std::string& postData, const std::string& headers, bool& cancel) {}
  // The browser commands of the tool bar (16130-16133, 33161, 33162, 33165, 33166).
  bool OnBrowserCommand(std::uint32_t command);
  void OnUpdateBrowserCommand(frame::CommandUi& ui) const;

  void SetShowAddressBar(int show);
  void ShowPage(int show);
  const std::string& GetRelationString() const { return m_relationString; }
  const std::string& GetRelationName() const { return m_relationName; }
  void SetRelation(const std::string& name, const std::string& text);
  // The page takes a new instrument; with an association its string opens for the instrument's
  // code (RelationAddress), so that the page follows the instruments its page hands it.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  void SetHelpKey(const std::string& key) { m_helpKey = key; }
  void SaveBrowserState(pages::AnalysisUnitRecord& record, int skip) const;
  void RestoreBrowserState(const pages::AnalysisUnitRecord& record);
  std::string GetCurrentTitle() const;
  void AddFavorite();
  void OrganizeFavorites();
  void ShowInternetOptions();
  // Command 4096 (the tool bar's 33163): the favourites and history window, one per process.
  void OnFavHisDialog();
  // The favourites menu at the cursor; the chosen shortcut opens in the current tab.
  void ShowFavoritesMenu();
  // The address a view has navigated to, into the address bar.
  void SetAddressText(const std::string& address);
  void OnDownloadState(int) {}
  CZQIEView* GetActiveIEView() const;
  CZQIEView* CreateIEView();
  void ActivateViewTab(const CZQIEView* view);
  // Esc: the page frame shown before this one comes to the front.
  void ReturnToPreviousPage();
  // The current view's zoom level (0-4) and its change.
  int ZoomLevel() const;
  void SetZoomLevel(int level);
  bool ActiveNewWnd() const { return m_activeNewWnd; }
  controls::CSearchDialogBar* AddressBar() const { return m_addressBar; }
  QToolBar* BrowserToolBar() const { return m_toolBar; }
  // A click in help mode: the help text of the page's help key at the point (screen
  // coordinates), and help mode ends; false outside help mode.
  bool OnHelpClick(QPoint global);
  // Enables the tool bar's back and forward buttons by the current view.
  void UpdateToolBar();

  void LayoutTabs() override;
  bool Serialize(platform::Archive& archive) override;
  void OnInitialUpdate() override;

 protected:
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnTabStripMenu(QPoint global) override;
  void OnTabSelected(int index, int code) override;
  void showEvent(QShowEvent* event) override;

 private:
  CZQIEView* TakeOrCreateCurrentView();
  // The keyboard goes to the current tab's page, or to the address box while there is none.
  void FocusCurrentView();
  int TabIndexOf(const CZQIEView* view) const;
  // The text download of a "ZQINFOZQURL" address, on a worker; the file opens when it came.
  void StartTextDownload(const TextDownload& download);
  // Renames this page's tab in the split page around it.
  void RenameUnitTab(const std::string& caption);

  controls::CSearchDialogBar* m_addressBar = nullptr;
  QToolBar* m_toolBar = nullptr;
  int m_showAddressBar = 1;
  std::string m_relationName;
  std::string m_relationString;
  std::string m_helpKey;
  bool m_activeNewWnd = true;
};

// Registers the page and its view for creation by name.
void RegisterHtmlManView();

}  // namespace html
