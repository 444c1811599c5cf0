#pragma once
// The browser view of web and information pages from outside the program: one tab of the tabbed
// browser page (CZQHtmlManView), or a view that another window embeds. Its navigation hook filters
// addresses, runs link commands (only for the terminal's own pages), closes its tab on request and
// hands the special information addresses to the windows that take them; it reports titles,
// history and new-window requests to its page, passes typed characters on to the chart pages and
// shows the local "default.htm" when a page cannot be reached. Document access is off: the view
// never rewrites the pages it shows. User-interface thread only.

#include <cstdint>
#include <string>

#include <QPoint>

#include "html/CMoreHtmlView.h"
#include "platform/Messages.h"

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace html {

class CZQHtmlManView;

// Window messages between the view and its tabbed page: open a new tab (wParam nonzero makes it
// current; the answer is the new view) and a document completed.
inline constexpr platform::MessageId kMsgNewBrowserTab = platform::kMsgUser + 20;
inline constexpr platform::MessageId kMsgDocumentComplete = platform::kMsgUser + 21;
// Commands of the browser tool bar.
inline constexpr std::uint32_t kCommandBrowserBack = 16130;
inline constexpr std::uint32_t kCommandBrowserForward = 16131;
inline constexpr std::uint32_t kCommandBrowserStop = 16132;
inline constexpr std::uint32_t kCommandBrowserRefresh = 16133;
inline constexpr std::uint32_t kCommandFavoritesMenu = 33161;
inline constexpr std::uint32_t kCommandAddFavorite = 33162;
inline constexpr std::uint32_t kCommandOpenAddressBox = 33165;
inline constexpr std::uint32_t kCommandBrowserPageMenu = 33166;

// "OnTitleChange": a view's title reached its window, or (to the view itself) a page could not
// be reached.
platform::MessageId TitleChangeMessage();
// The caption of a tab for a page title: a title longer than 20 characters is cut to whole
// characters of about 20 bytes and followed by "...".
std::string BrowserTabCaption(const std::string& title);
// The local page shown in place of one that cannot be reached: "default.htm" of the settings
// folder.
std::string FallbackPagePath();
// The address of an internet shortcut file: "BASEURL" of [DEFAULT], else "URL" of
// [InternetShortcut]; each read up to 2048 characters.
std::string ReadShortcutUrl(const std::string& path);

// A key or mouse message the view looks at before the page has it.
struct IEMessage {
  enum class Kind { kKeyDown, kKeyUp, kChar, kRButtonDown, kOther };
  Kind kind = Kind::kOther;
  int key = 0;                 // Qt key code (kKeyDown, kKeyUp)
  Qt::KeyboardModifiers modifiers;
  char32_t character = 0;      // kChar
};

// The most report files one page downloads.
inline constexpr int kMaxDownloadsPerPage = 8;

class CZQIEView : public CMoreHtmlView {
  Q_OBJECT
 public:
  explicit CZQIEView(QWidget* parent = nullptr);
  ~CZQIEView() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes the engine; false when there is none.
  bool Create();
  void Navigate(const std::string& url);
  std::string GetTitle() const { return m_strTitle; }
  const std::string& StatusText() const { return m_strStatusText; }
  void GetNavigationState(bool& canGoBack, bool& canGoForward) const;
  // The address the page shows now (empty before any).
  std::string LocationUrl() const;
  // Back in the page's history (the view's own going back).
  bool GoBack() override;
  void GoForward();
  void Stop();
  // Loads the page again.
  void Refresh() override;
  // The blank page (the browser page has no home page of its own).
  void GoHome();
  // Prints the page after the desktop's print dialog.
  using CMoreHtmlView::PrintPage;
  void PrintPage();
  // The tabbed page the view is a tab of, or null.
  CZQHtmlManView* ManView() const;
  // The page view that hosts the tabbed page, or null.
  views::CZQBaseView* GetPageView() const;
  childframe::CZQChildFrame* GetChildFrame() const;

  // --- The engine's events ---
  virtual void OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                 const std::string& postData, const std::string& headers, bool& cancel);
  void OnTitleChange(const std::string& title);
  void OnStatusTextChange(const std::string& text);
  // Command 1 forward, 2 back.
  void OnCommandStateChange(int command, bool enable);
  void OnNavigateComplete2(const std::string& url);
  void OnDocumentComplete(const std::string& url) override;
  // A page that could not be loaded: the local page takes its place.
  void OnNavigateError(const std::string& url);
  // A page asked for a new window for the address.
  void OnNewWindow2(const std::string& url);
  // The handler of "OnTitleChange" posted to the view: shows the local page; false without it.
  bool ShowFallbackPage();
  // true: the message was taken and the page does not see it.
  bool PreTranslateMessage(const IEMessage& message);
  bool TextInputHasFocus() const { return m_textInputFocus; }

 protected:
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void WatchInput(QObject* object);
  // The special information addresses; true when the navigation ends here. `ownPage`: the view
  // shows a page of the terminal's own; `flags` bit 0: the user clicked the link.
  bool HandleSpecialAddress(const std::string& address, std::uint32_t flags, bool ownPage, bool& cancel);
  // A report file's link: fetched only when the user clicked it on a page of the terminal's own,
  // and at most kMaxDownloadsPerPage times per page.
  void DownloadReportLink(const std::string& address, std::uint32_t flags, bool ownPage);

  std::string m_strTitle;
  std::string m_strStatusText;
  std::uint8_t m_bCanGoBack = 0;
  std::uint8_t m_bCanGoForward = 0;
  bool m_textInputFocus = false;
  // The last navigation was refused or stopped: its failed load is no unreachable page.
  bool m_loadEndedByUs = false;
  // The view was opened for a page from the network: until its first page is in, no address it
  // loads runs a link command.
  bool m_openedByOutsidePage = false;
  std::string m_lastAddress;
  // The report-file downloads of the page shown, and whether a refused one was written to the run
  // log; both start again with each page.
  int m_pageDownloads = 0;
  bool m_refusedDownloadLogged = false;
  // The address of the last page recorded in the history (empty when none was).
  std::string m_historyAddress;
};

// Registers the class for creation by name.
void RegisterIEView();

class CHtmlInfoDlg;
struct PopupMessageRecord;

// The pop-up page of server messages ("PopupMsg.htm", page kind 4): made on the first call and
// kept; each call puts the message (HTML) into it and shows it again a second later.
void ShowPopupMessage(const std::string& htmlText);
// The alarm pop-up (page kind as given, the main window its owner): made on the first call and
// kept; each call attaches a copy of the message and reloads it, or shows it a second later.
CHtmlInfoDlg* ShowAlarmPopup(int unused, const PopupMessageRecord& first, int pageKind);
// The user-information pop-up: with 0 the one there is (or null); otherwise it is reloaded or
// made, and shows a second later.
CHtmlInfoDlg* ShowUserInfoPopup(int show);
// The message and alarm pop-ups there are (null before their first call).
CHtmlInfoDlg* PopupMessageDialog();
CHtmlInfoDlg* AlarmPopupDialog();

}  // namespace html
