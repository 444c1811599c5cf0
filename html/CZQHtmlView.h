#pragma once
// The HTML view of the terminal's own pages: the page view of the HTML main menu (page kind
// "主菜单"), a hypertext bar of the main frame, or a view embedded in an owner window. It hosts the
// engine inside a CZQBrowseWnd (whose gate decides when the navigation hook runs), passes typed
// codes and function keys on to the chart pages, lets the user drag the main window by its bar,
// and fills the news marquee and the index cell of its pages. User-interface thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <QColor>
#include <QPoint>

#include "html/CFilterMenuTracker.h"
#include "html/CMoreHtmlView.h"
#include "platform/Messages.h"
#include "settings/CurrentStock.h"

namespace html {

class CZQBrowseWnd;

// One index item of the status bar: its text ("+" or "-" first for a rise or a fall) and the
// colour of its colour item, when it has one.
struct StatusIndexItem {
  std::string text;
  std::optional<QColor> color;
};

// A message the view looks at before the page has it.
struct HtmlMessage {
  enum class Kind { kKeyDown, kChar, kLButtonDown, kLButtonDblClk, kRButtonDown, kRButtonUp, kOther };
  Kind kind = Kind::kOther;
  int key = 0;               // Qt key code (kKeyDown)
  char32_t character = 0;    // kChar
  QPoint point;              // view client coordinates (mouse)
};

// The main window's state changes that the bars ask for (tests replace them).
struct MainWindowMoves {
  std::function<void(QWidget* window, QPoint screenPoint)> startMove;
  std::function<void(QWidget* window)> toggleMaximized;
};
MainWindowMoves SetMainWindowMoves(MainWindowMoves moves);

// The content of the index cell for the first ten items (see FillIndexCell).
std::string BuildIndexCellText(std::span<const StatusIndexItem> items);
// The marquee text of a "dynnews.ini" file; nullopt for a missing or empty file.
std::optional<std::string> ReadMarqueeNews(const std::string& path);
// The home page address: the profile's "首页超文本" when set, else "webmenu.htm" in SelfMenu/.
std::string HomePageAddress();
// Whether a home page is there to show (a set address, or the file in SelfMenu/).
bool HomePageExists();

class CZQHtmlView : public CMoreHtmlView {
  Q_OBJECT
 public:
  explicit CZQHtmlView(QWidget* parent = nullptr);
  ~CZQHtmlView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes the browser window and the engine in it; false when the engine cannot be made.
  bool Create();
  void OnInitialUpdate() override;
  // The navigation hook (through the browser window's gate).
  virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                 const std::string& postData, const std::string& headers, bool& cancel);
  void OnDocumentComplete(const std::string& url) override;
  // true: the message was taken and the page does not see it.
  virtual bool PreTranslateMessage(const HtmlMessage& message);
  // A function key for the chart pages: the active page view takes it, or the default page when
  // the active view is this page (the main menu page).
  void PassFunctionKey(int key);

  bool BuildMarqueeNews();
  int FillIndexCell(std::span<const StatusIndexItem> items);
  bool ReplaceInPageFile(const std::string& start, const std::string& end, const std::string& replacement);
  void SetMenuPageTitle();
  // A code link "kind;parameter": the instrument (chosen in the contract dialog, or the built-in
  // index of kinds 16 to 34) opens in its page. false when nothing opened.
  bool OpenCodeLink(const std::string& text);
  const settings::CodeRecord& CurrentCodeRecord() const { return m_codeRecord; }
  void FocusBrowser();
  void ShowEnabled(bool enabled);

  // Host settings, given before Create.
  void SetOwner(QWidget* owner) { m_pOwner = owner; }
  void SetPassFunctionKeys(bool pass) { m_bPassFunctionKeys = pass ? 1 : 0; }
  void SetDragMode(int mode) { m_nDragMode = static_cast<std::uint8_t>(mode); }
  void SetStartUrl(const std::string& url) { m_strStartUrl = url; }
  int HomePageShown() const { return m_bHomePageShown; }
  bool TextInputHasFocus() const { return m_textInputFocus; }
  // Where the last mouse button went down on the page (screen coordinates; null before any): the
  // menus of a bar's buttons open there.
  QPoint LastPressPoint() const { return m_lastPress; }
  CZQBrowseWnd* BrowserWindow() const { return m_pBrowserWnd; }
  CFilterMenuTracker& MenuTracker() { return m_menuTracker; }

 protected:
  bool OnCommand(std::uint32_t id) override;
  // An instrument chosen in the keyboard entry over the page opens on the default page.
  int OnCodeChosen(int kind, const foundation::StockCode* choice) override;
  // The browser window follows the view's size, 20 pixels wider so that the page's vertical
  // scroll bar stays out of sight.
  void OnSize(int width, int height) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A view opened as a page has had no initial update when it first shows: it has it then and
  // takes the keys.
  void showEvent(QShowEvent* event) override;

 private:
  // The application commands of a page's address ("OrvExpressCommand" and the others); true when
  // the address was one (the page does not load it).
  bool RunApplicationCommand(const std::string& address, bool ownPage);
  void WatchInput(QObject* object);
  // Moves the page's focus to the next (or previous) element of its focus chain.
  void MoveFocus(bool forward);
  QRect TopStrip() const;

  int m_bHomePageShown = 0;
  settings::CodeRecord m_codeRecord;
  CFilterMenuTracker m_menuTracker;
  CZQBrowseWnd* m_pBrowserWnd = nullptr;
  QWidget* m_pOwner = nullptr;
  std::uint8_t m_bPassFunctionKeys = 0;
  std::uint8_t m_nDragMode = 0;
  std::string m_strStartUrl;
  bool m_textInputFocus = false;
  bool m_initialUpdated = false;
  // The last navigation asked for was refused (its failed load is no missing page).
  bool m_navigationRefused = false;
  QPoint m_lastPress;
};

// The page script that moves the focus to the next (or previous) element of the page's focus
// chain: its shown links, inputs and buttons in document order, round from either end.
std::string FocusMoveScript(bool forward);

// The contract choice of a code link: the contract dialog in a mode fills the record; true on OK.
// The settings dialogs install it; without it no contract is chosen.
using ContractChooser = std::function<bool(std::uint16_t mode, settings::CodeRecord& record)>;
ContractChooser InstallContractChooser(ContractChooser chooser);

// What the HTML dialog takes from the pages it hosts: a quick command's value, an add-user form's
// fields. The HTML dialog installs them (CZQHtmlDlg.cpp); without them a page's request says it
// is not available.
struct HtmlDialogCommands {
  std::function<void(QWidget* owner, const std::string& value)> express;
  std::function<void(QWidget* owner, const std::string& fields)> addUser;
};
HtmlDialogCommands InstallHtmlDialogCommands(HtmlDialogCommands commands);

// "HTML_MSG_CLICKURL": what an HTML view tells its owner window (a clicked address, a finished load).
platform::MessageId ClickUrlMessage();
// The page title of an address that was not found.
inline constexpr const char* kPageNotFoundTitle = "无法找到该页";

// An address that names the application's "ORV_GET_ORVMAIN" before its first "?" is a code link:
// the main-menu page (30121) opens and its HTML view opens the code link after the "?". false
// when the address is none or the page has no HTML view.
bool IsInfoLinkAddress(std::string_view address);
bool OpenInfoLink(const std::string& address);

// The browser page (CZQHtmlManView) shows the open requests of the page frames.
void InstallHtmlLinkTargets();

// The add-user form of the HTML dialog (resource 10045).
const char* AddUserFormResource();

// Registers the HTML view classes for creation by name.
void RegisterHtmlViews();

// Brackets the building of menus and the making or activating of page windows: the window tab bar
// skips its refresh meanwhile.
void SuspendWindowTabUpdates();
void ResumeWindowTabUpdates();

}  // namespace html
