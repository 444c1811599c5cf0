#include "html/CZQHtmlManView.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "childframe/CZQChildFrame.h"
#include "controls/dialogs/SearchDialogBar.h"
#include "foundation/DirectoryOps.h"
#include "foundation/HttpDownloader.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "frame/CommandUi.h"
#include "grids/controls/COrvCoolTab.h"
#include "html/BrowserFavorites.h"
#include "html/CZQHtmlView.h"
#include "html/CZQIEView.h"
#include "html/ZQDialogFavHis.h"
#include "html/ZQIERelationStrSetDlg.h"
#include "html/ReportLinkHook.h"
#include "pages/AnalysisUnitRecord.h"
#include "pages/CChildFrameSplit.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/FilePicker.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "platform/Profile.h"
#include "platform/Threads.h"
#include "platform/WebLinks.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"
#include "settings/TipsAndLog.h"

namespace html {
namespace {

constexpr const char* kWaitCaption = "请稍候……";
constexpr const char* kTabSection = "OrvViewTab";
constexpr const char* kActiveNewWndKey = "ActiveNewWnd";
constexpr const char* kBlankAddress = "about:blank";
constexpr int kAddressBarHeight = 30;
// The page menu's style bit: the page menu is the browser context menu.
constexpr std::uint32_t kBrowserMenuStyle = 0x20000;
constexpr std::uint32_t kCommandPageBack = 30009;
constexpr std::uint32_t kCommandRelationString = 100;
// The favourites and history window: the tool bar's button sends the page the window's command.
constexpr std::uint32_t kCommandFavoritesWindow = 4096;
constexpr std::uint32_t kCommandFavHisButton = 33163;
constexpr std::int64_t kMaxDownloadedTextBytes = std::int64_t{8} << 20;
constexpr std::array<double, 5> kZoomFactors = {0.7, 0.85, 1.0, 1.2, 1.4};

// The browser tool bar, in its order (its pictures are the desktop's own where it has them).
struct BrowserButton {
  std::uint32_t command;
  const char* text;
  QStyle::StandardPixmap icon;
};
constexpr BrowserButton kBrowserToolBarButtons[] = {
    {kCommandBrowserPageMenu, "页面菜单", QStyle::SP_TitleBarMenuButton},
    {kCommandBrowserBack, "后退", QStyle::SP_ArrowBack},
    {kCommandBrowserForward, "前进", QStyle::SP_ArrowForward},
    {kCommandBrowserStop, "停止", QStyle::SP_BrowserStop},
    {kCommandBrowserRefresh, "刷新", QStyle::SP_BrowserReload},
    {kCommandFavoritesMenu, "收藏夹", QStyle::SP_DirIcon},
    {kCommandAddFavorite, "添加到收藏夹", QStyle::SP_FileDialogNewFolder},
    {kCommandFavHisButton, "收藏夹和历史记录", QStyle::SP_FileDialogDetailedView},
};

struct MenuEntry {
  int id;  // -1 a separator, -2 the font sizes
  const char* text;
};
constexpr MenuEntry kBrowserMenu[] = {
    {browser_menu::kBack, "后退(&B)"},   {browser_menu::kForward, "前进(&F)"}, {-1, nullptr},
    {browser_menu::kStop, "停止(&P)"},   {browser_menu::kRefresh, "刷新(&R)"}, {-1, nullptr},
    {browser_menu::kCopy, "复制(&C)"},   {browser_menu::kPrint, "打印"},      {browser_menu::kSaveAs, "另存为(&A)..."},
    {-1, nullptr},                       {-2, "字体大小(&X)"},                {-1, nullptr},
    {browser_menu::kActiveNewWnd, "总是激活最后一个窗口(&W)"},                {-1, nullptr},
    {browser_menu::kClose, "关闭(&C)"},
};
constexpr MenuEntry kFontSizeMenu[] = {
    {15, "最小(&A)"}, {14, "较小(&S)"}, {13, "中(&M)"}, {12, "较大(&L)"}, {11, "最大(&G)"},
};

std::string UpperAsciiText(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string TrimmedText(const std::string& text) { return QString::fromStdString(text).trimmed().toStdString(); }

void WriteStateField(std::span<std::byte> field, const std::string& text) {
  std::fill(field.begin(), field.end(), std::byte{0});
  // One byte stays for the closing zero.
  const std::string gbk = platform::Utf8ToGbkField(text, field.size() - 1);
  std::memcpy(field.data(), gbk.data(), gbk.size());
}

std::string ReadStateField(std::span<const std::byte> bytes, std::size_t offset, std::size_t size) {
  if (offset >= bytes.size()) return {};
  return platform::GbkFieldToUtf8(bytes.subspan(offset, std::min(size, bytes.size() - offset)));
}

platform::CObject* CreateManViewByName() { return new CZQHtmlManView; }

}  // namespace

void WriteBrowserPageState(const BrowserPageState& state, std::span<std::byte, kBrowserStateBytes> bytes) {
  WriteStateField(bytes.subspan(0, kBrowserAddressBytes), state.address);
  WriteStateField(bytes.subspan(kBrowserRelationNameOffset, kBrowserRelationNameBytes), state.relationName);
  WriteStateField(bytes.subspan(kBrowserRelationStringOffset, kBrowserRelationStringBytes), state.relationString);
}

BrowserPageState ReadBrowserPageState(std::span<const std::byte> bytes) {
  BrowserPageState state;
  state.address = ReadStateField(bytes, 0, kBrowserAddressBytes);
  state.relationName = TrimmedText(ReadStateField(bytes, kBrowserRelationNameOffset, kBrowserRelationNameBytes));
  state.relationString = TrimmedText(ReadStateField(bytes, kBrowserRelationStringOffset, kBrowserRelationStringBytes));
  return state;
}

double ZoomFactorOfLevel(int level) { return kZoomFactors[static_cast<std::size_t>(std::clamp(level, 0, 4))]; }

int ZoomLevelOfFactor(double factor) {
  int best = 0;
  for (int level = 1; level < static_cast<int>(kZoomFactors.size()); ++level) {
    if (std::abs(kZoomFactors[static_cast<std::size_t>(level)] - factor) <
        std::abs(kZoomFactors[static_cast<std::size_t>(best)] - factor)) {
      best = level;
    }
  }
  return best;
}

std::optional<TextDownload> ReadTextDownloadAddress(const std::string& address) {
  const std::size_t mark = UpperAsciiText(address).find("ZQINFOZQURL");
  if (mark == std::string::npos || mark <= 1) return std::nullopt;
  const std::size_t last = address.rfind('&');
  if (last == std::string::npos) return std::nullopt;
  TextDownload download;
  // The character before the mark ("?" or "&") ends the web address.
  download.webAddress = address.substr(0, mark - 1);
  // The last part names the file; it stays a plain name inside the folder.
  download.fileName = FavoriteFileName(address.substr(last + 1));
  if (download.fileName.empty()) return std::nullopt;
  return download;
}

std::string DownloadedTextFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + "OutTxt/"; }

const platform::CRuntimeClass CZQHtmlManView::kRuntimeClass{"CZQHtmlManView", sizeof(CZQHtmlManView), 0,
                                                            &pages::CZQTabManagerView::kRuntimeClass,
                                                            &CreateManViewByName};

void RegisterHtmlManView() {
  RegisterIEView();
  if (platform::FindRuntimeClass(CZQHtmlManView::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CZQHtmlManView::kRuntimeClass);
  }
}

CZQHtmlManView::CZQHtmlManView(QWidget* parent) : pages::CZQTabManagerView(parent) {
  RegisterHtmlManView();
  m_activeNewWnd = platform::ReadProfileInt(frame::AppProfilePath(), kTabSection, kActiveNewWndKey, 1) != 0;
  ClearViewFlag(pages::kTabStripShown, false);
  m_toolBar = new QToolBar(this);
  m_toolBar->setObjectName(QStringLiteral("BrowserToolBar"));
  m_toolBar->setIconSize(QSize(16, 16));
  m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The bars keep the desktop's colours over the page's dark background.
  m_toolBar->setPalette(QApplication::palette());
  m_toolBar->setAutoFillBackground(true);
  for (const BrowserButton& button : kBrowserToolBarButtons) {
    QAction* action = m_toolBar->addAction(style()->standardIcon(button.icon), QString::fromUtf8(button.text));
    const std::uint32_t command = button.command;
    platform::SetCommandId(action, command);
    connect(action, &QAction::triggered, this, [this, command] { OnBrowserCommand(command); });
  }
  m_addressBar = new controls::CSearchDialogBar;
  if (!m_addressBar->Create(this, controls::kSearchBarTemplate, controls::kSearchBarStyle, controls::kSearchBarId)) {
    delete m_addressBar;
    m_addressBar = nullptr;
  }
  if (m_addressBar != nullptr) {
    m_addressBar->setPalette(QApplication::palette());
    m_addressBar->setAutoFillBackground(true);
  }
  UpdateToolBar();
}

CZQHtmlManView::~CZQHtmlManView() = default;

void CZQHtmlManView::OnInitialUpdate() { LayoutTabs(); }

void CZQHtmlManView::showEvent(QShowEvent* event) {
  pages::CZQTabManagerView::showEvent(event);
  LayoutTabs();
  FocusCurrentView();
}

CZQIEView* CZQHtmlManView::GetActiveIEView() const { return qobject_cast<CZQIEView*>(CurrentView()); }

CZQIEView* CZQHtmlManView::CreateIEView() {
  auto* view = new CZQIEView;
  // Hidden and disabled until its tab shows it.
  view->hide();
  if (!view->Create()) {
    delete view;
    return nullptr;
  }
  return view;
}

int CZQHtmlManView::TabIndexOf(const CZQIEView* view) const {
  for (int i = 0; i < TabCount(); ++i) {
    if (TabView(i) == view) return i;
  }
  return -1;
}

void CZQHtmlManView::ActivateViewTab(const CZQIEView* view) {
  const int index = TabIndexOf(view);
  if (index >= 0 && index != CurrentIndex()) ActivateTab(index);
}

CZQIEView* CZQHtmlManView::OnNewBrowserTab(platform::WParam wParam, platform::LParam) {
  const int before = CurrentIndex() >= 0 ? CurrentIndex() : (TabCount() > 0 ? 0 : -1);
  CZQIEView* view = CreateIEView();
  if (view == nullptr) return nullptr;
  const bool activate = wParam != 0 || m_activeNewWnd;
  AddTabView(std::unique_ptr<views::CZQBaseView>(view), kWaitCaption, activate ? 1 : 0);
  // The new tab became current; the one before stays current when the new one is not to be.
  if (!activate && before >= 0) ActivateTab(before);
  FocusCurrentView();
  UpdateToolBar();
  return view;
}

CZQIEView* CZQHtmlManView::TakeOrCreateCurrentView() {
  if (CZQIEView* view = GetActiveIEView()) return view;
  CZQIEView* view = CreateIEView();
  if (view == nullptr) return nullptr;
  AddTabView(std::unique_ptr<views::CZQBaseView>(view), kWaitCaption, -1);
  return view;
}

void CZQHtmlManView::NavigateCurrent(const std::string& address) {
  if (CZQIEView* view = TakeOrCreateCurrentView()) view->Navigate(address);
  FocusCurrentView();
}

void CZQHtmlManView::FocusCurrentView() {
  CZQIEView* view = GetActiveIEView();
  if (view != nullptr && view->Host() != nullptr && view->Host()->Widget() != nullptr) {
    view->Host()->Widget()->setFocus();
  } else if (view == nullptr && m_addressBar != nullptr && m_addressBar->Combo() != nullptr) {
    // A page without a tab waits for an address.
    m_addressBar->Combo()->setFocus();
  }
}

void CZQHtmlManView::OpenUrl(const std::string& address) {
  CZQIEView* view = TakeOrCreateCurrentView();
  if (view == nullptr) return;
  std::string target = address;
  const std::string location = view->LocationUrl();
  if (target.empty()) target = location;
  if (target.empty()) {
    view->GoHome();
    return;
  }
  if (!location.empty() && QString::fromStdString(location).compare(QString::fromStdString(target), Qt::CaseInsensitive) == 0) {
    return;
  }
  view->Navigate(target);
}

bool CZQHtmlManView::CloseCurrentTab() {
  const bool closed = pages::CZQTabManagerView::CloseCurrentTab();
  bool result = closed && TabCount() > 0;
  if (TabCount() == 0) {
    // The last tab leaves one blank tab in its place.
    OnNewBrowserTab(0, 0);
    if (CZQIEView* view = GetActiveIEView()) view->Navigate(kBlankAddress);
    result = false;
  }
  UpdateToolBar();
  FocusCurrentView();
  if (m_addressBar != nullptr && m_addressBar->Combo() != nullptr) {
    const CZQIEView* view = GetActiveIEView();
    m_addressBar->Combo()->setEditText(view != nullptr ? QString::fromStdString(view->LocationUrl()) : QString());
  }
  return result;
}

platform::LResult CZQHtmlManView::OnClickUrl(platform::WParam wParam, platform::LParam lParam) {
  const platform::MessageId clickUrl = ClickUrlMessage();
  if (wParam == static_cast<platform::WParam>(clickUrl)) {
    CloseCurrentTab();
    return 0;
  }
  if (lParam == 0) return 1;
  const std::string address(reinterpret_cast<const char*>(lParam));
  const std::size_t mark = UpperAsciiText(address).find("ZQINFOZQURL");
  if (mark == std::string::npos || mark <= 1) return 1;
  // A report file's link goes to the download dialog.
  if (HandleReportLink(address)) return 1;
  const std::optional<TextDownload> download = ReadTextDownloadAddress(address);
  if (!download) return 0;
  StartTextDownload(*download);
  return 1;
}

void CZQHtmlManView::StartTextDownload(const TextDownload& download) {
  // Only web addresses are fetched; the text comes on a worker and opens when it is there.
  if (!platform::IsWebLink(download.webAddress)) return;
  const std::string path = DownloadedTextFolder() + download.fileName + ".txt";
  if (foundation::EnsureFileDirectory(path) == 0) return;
  const QPointer<CZQHtmlManView> page(this);
  const std::string webAddress = download.webAddress;
  platform::StartDetachedThread([page, webAddress, path] {
    std::string address = webAddress;
    std::vector<char> body;
    bool written = false;
    {
      foundation::CHttpDownloader downloader;
      downloader.SetMaxBodyBytes(kMaxDownloadedTextBytes);
      if (downloader.GetWithRetries(address, body, nullptr, 1) == foundation::HttpRequestResult::kComplete &&
          !QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())).trimmed().isEmpty()) {
        written = platform::WriteFileAtomically(path, std::string_view(body.data(), body.size()));
      }
    }
    if (!written) return;
    platform::PostToUiThread([page, path] {
      if (page.isNull()) return;
      // The downloaded text is a local file of its own folder: it opens in the current tab.
      page->OpenUrl(QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString());
    });
  });
}

int CZQHtmlManView::ZoomLevel() const {
  const CZQIEView* view = GetActiveIEView();
  return view != nullptr && view->Host() != nullptr ? ZoomLevelOfFactor(view->Host()->ZoomFactor()) : 2;
}

void CZQHtmlManView::SetZoomLevel(int level) {
  CZQIEView* view = GetActiveIEView();
  if (view != nullptr && view->Host() != nullptr) view->Host()->SetZoomFactor(ZoomFactorOfLevel(level));
}

int CZQHtmlManView::ShowBrowserMenu(int, const void*) {
  CZQIEView* view = GetActiveIEView();
  if (view == nullptr) return 0;
  const int zoom = ZoomLevel();
  bool back = false;
  bool forward = false;
  view->GetNavigationState(back, forward);
  // No close entry while the page has a single tab.
  const std::size_t count = HasViewFlag(pages::kTabStripShown) != 0 || TabCount() >= 2 ? std::size(kBrowserMenu) : 13;
  QMenu menu(this);
  for (std::size_t i = 0; i < count; ++i) {
    const MenuEntry& entry = kBrowserMenu[i];
    if (entry.id == -1) {
      menu.addSeparator();
      continue;
    }
    if (entry.id == -2) {
      QMenu* sizes = menu.addMenu(QString::fromUtf8(entry.text));
      for (const MenuEntry& size : kFontSizeMenu) {
        QAction* item = sizes->addAction(QString::fromUtf8(size.text));
        platform::SetCommandId(item, static_cast<std::uint32_t>(size.id));
        item->setCheckable(true);
        item->setChecked(5 - size.id % 10 == zoom);
      }
      continue;
    }
    QAction* item = menu.addAction(QString::fromUtf8(entry.text));
    platform::SetCommandId(item, static_cast<std::uint32_t>(entry.id));
    if (entry.id == browser_menu::kBack) item->setEnabled(back);
    if (entry.id == browser_menu::kForward) item->setEnabled(forward);
    if (entry.id == browser_menu::kActiveNewWnd) {
      item->setCheckable(true);
      item->setChecked(m_activeNewWnd);
    }
  }
  const int chosen = static_cast<int>(platform::RunPopupMenu(menu, QCursor::pos()));
  // The view may have gone while the menu was open.
  view = GetActiveIEView();
  if (view == nullptr) return 0;
  switch (chosen) {
    case browser_menu::kBack: view->GoBack(); break;
    case browser_menu::kForward: view->GoForward(); break;
    case browser_menu::kStop: view->Stop(); break;
    case browser_menu::kRefresh: view->Refresh(); break;
    case browser_menu::kPrint: view->PrintPage(); break;
    case browser_menu::kSaveAs: {
      platform::FilePickRequest request;
      request.open = false;
      request.title = "另存为";
      request.fileName = BrowserTabCaption(view->GetTitle()).empty() ? "page.htm" : FavoriteFileName(view->GetTitle()) + ".htm";
      request.defaultExtension = "htm";
      request.filter = "网页(*.htm *.html);;所有文件(*)";
      request.overwritePrompt = true;
      const platform::FilePickReply reply = platform::PickFiles(this, request);
      if (reply.accepted && !reply.paths.empty() && view->Host() != nullptr) view->Host()->SavePage(reply.paths.front());
      break;
    }
    case browser_menu::kClose: CloseCurrentTab(); break;
    case browser_menu::kCopy:
      if (view->Host() != nullptr) view->Host()->Copy();
      break;
    case browser_menu::kActiveNewWnd:
      m_activeNewWnd = !m_activeNewWnd;
      platform::WriteProfileString(frame::AppProfilePath(), kTabSection, kActiveNewWndKey, m_activeNewWnd ? "1" : "0");
      return 1;
    default:
      if (chosen >= browser_menu::kLargest && chosen <= browser_menu::kSmallest) {
        SetZoomLevel(5 - chosen % 10);
        return 1;
      }
      break;
  }
  return 0;
}

void CZQHtmlManView::ShowPageMenu(int, QPoint) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  const bool split = frame != nullptr && dynamic_cast<pages::CChildFrameSplit*>(frame) != nullptr;
  QMenu menu(this);
  if (frame == nullptr || split) {
    platform::SetCommandId(menu.addAction(QStringLiteral("返回\tEsc")), kCommandPageBack);
    if (!split) {
      menu.addSeparator();
      QAction* top = menu.addAction(QStringLiteral("标签顶部显示"));
      platform::SetCommandId(top, pages::kCommandTabsOnTop);
      top->setCheckable(true);
      top->setChecked(HasViewFlag(pages::kTabsOnTop) != 0);
      platform::SetCommandId(menu.addAction(QStringLiteral("关闭当前页面")), pages::kCommandCloseTab);
    }
    menu.addSeparator();
    platform::SetCommandId(menu.addAction(QStringLiteral("设置关联字串...")), kCommandRelationString);
  } else if (HasViewFlag(kBrowserMenuStyle) != 0) {
    ShowBrowserMenu(0, nullptr);
    return;
  } else {
    platform::SetCommandId(menu.addAction(QStringLiteral("返回\tEsc")), kCommandPageBack);
  }
  const std::uint32_t chosen = platform::RunPopupMenu(menu, QCursor::pos());
  if (chosen == 0) return;
  if (chosen == kCommandPageBack) {
    ReturnToPreviousPage();
  } else if (chosen == kCommandRelationString) {
    // The dialog edits a copy; Cancel keeps the page's pair and its tab's caption.
    CStringPair pair{m_relationName, m_relationString};
    if (EditRelationString(this, pair)) {
      SetRelation(pair.name, pair.text);
      RenameUnitTab(pair.name);
    }
  } else {
    OnCommand(chosen);
  }
}

void CZQHtmlManView::SetRelation(const std::string& name, const std::string& text) {
  m_relationName = name;
  m_relationString = text;
}

std::string RelationAddress(const std::string& relation, const foundation::StockCode& code) {
  std::string text = code.GetCodeText();
  while (!text.empty() && text.back() == ' ') text.pop_back();
  std::string address = relation;
  if (const std::size_t at = address.find("%s"); at != std::string::npos) address.replace(at, 2, text);
  return address;
}

void CZQHtmlManView::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                bool forceIntraday) {
  pages::CZQTabManagerView::ChangeCode(record, lookup, notify, value, forceIntraday);
  // With an association the page follows the instrument: its string opens with the code.
  if (m_relationString.empty() || record.code.IsNull()) return;
  OpenUrl(RelationAddress(m_relationString, record.code));
}

void CZQHtmlManView::RenameUnitTab(const std::string& caption) {
  for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
    if (auto* manager = qobject_cast<pages::CZQTabManagerView*>(parent)) {
      manager->SetTabCaptionOf(this, caption);
      return;
    }
  }
}

void CZQHtmlManView::ReturnToPreviousPage() {
  CMainFrame* main = CMainFrame::Instance();
  if (main != nullptr && main->MdiArea() != nullptr && main->MdiArea()->subWindowList().size() > 1) {
    main->MdiArea()->activatePreviousSubWindow();
  }
}

bool CZQHtmlManView::OnBrowserCommand(std::uint32_t command) {
  CZQIEView* view = GetActiveIEView();
  switch (command) {
    case kCommandBrowserBack:
      if (view != nullptr) view->GoBack();
      return true;
    case kCommandBrowserForward:
      if (view != nullptr) view->GoForward();
      return true;
    case kCommandBrowserStop:
      if (view != nullptr) view->Stop();
      return true;
    case kCommandBrowserRefresh:
      if (view != nullptr) view->Refresh();
      return true;
    case kCommandFavoritesMenu: ShowFavoritesMenu(); return true;
    case kCommandAddFavorite: AddFavorite(); return true;
    case kCommandOpenAddressBox:
      if (m_addressBar != nullptr && m_addressBar->Combo() != nullptr) {
        m_addressBar->HandOn(m_addressBar->Combo()->currentText().toStdString());
      }
      return true;
    case kCommandBrowserPageMenu: ShowPageMenu(0, QPoint()); return true;
    case kCommandFavHisButton: return OnCommand(kCommandFavoritesWindow);
    default: return false;
  }
}

void CZQHtmlManView::OnUpdateBrowserCommand(frame::CommandUi& ui) const {
  const CZQIEView* view = GetActiveIEView();
  if (view == nullptr) return;
  bool back = false;
  bool forward = false;
  view->GetNavigationState(back, forward);
  if (ui.command == kCommandBrowserBack) ui.enabled = back;
  if (ui.command == kCommandBrowserForward) ui.enabled = forward;
}

void CZQHtmlManView::UpdateToolBar() {
  if (m_toolBar == nullptr) return;
  for (QAction* action : m_toolBar->actions()) {
    frame::CommandUi ui;
    ui.command = platform::CommandIdOf(action);
    ui.inMenu = false;
    OnUpdateBrowserCommand(ui);
    if (ui.enabled) action->setEnabled(*ui.enabled);
  }
}

void CZQHtmlManView::ShowFavoritesMenu() {
  QMenu favourites(QStringLiteral("新建"), this);
  std::vector<std::string> addresses;
  BuildFavoritesMenu(FavoritesFolder(), 0, favourites, addresses);
  QMenu menu(this);
  menu.addMenu(&favourites);
  const std::uint32_t chosen = platform::RunPopupMenu(menu, QCursor::pos());
  if (chosen >= 1 && chosen - 1 < addresses.size()) NavigateCurrent(addresses[chosen - 1]);
}

void CZQHtmlManView::AddFavorite() {
  CZQIEView* view = GetActiveIEView();
  if (view == nullptr) return;
  const std::string address = view->LocationUrl();
  if (address.empty()) return;
  platform::FilePickRequest request;
  request.open = false;
  request.title = "添加到收藏夹";
  request.folder = FavoritesFolder();
  foundation::CreateDirectoryPath(request.folder);
  const std::string name = FavoriteFileName(view->GetTitle());
  request.fileName = (name.empty() ? std::string("新建收藏") : name) + ".url";
  request.defaultExtension = "url";
  request.filter = "收藏(*.url)";
  request.overwritePrompt = true;
  const platform::FilePickReply reply = platform::PickFiles(this, request);
  if (!reply.accepted || reply.paths.empty()) return;
  // The name the user gave, written as a shortcut of the folder he chose.
  QString chosen = QString::fromStdString(reply.paths.front());
  const qsizetype slash = chosen.lastIndexOf(u'/');
  const std::string folder = chosen.left(slash + 1).toStdString();
  QString file = chosen.mid(slash + 1);
  if (file.endsWith(QStringLiteral(".url"))) file.chop(4);
  if (!WriteFavoriteShortcut(folder, file.toStdString(), address)) platform::MessageBox(this, "收藏失败！");
}

void CZQHtmlManView::OrganizeFavorites() {
  const std::string folder = FavoritesFolder();
  foundation::CreateDirectoryPath(folder);
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

void CZQHtmlManView::OnFavHisDialog() { OpenFavHisDialog(this); }

void CZQHtmlManView::ShowInternetOptions() { platform::MessageBox(this, "「IE设置」暂不可用"); }

void CZQHtmlManView::SetAddressText(const std::string& address) {
  if (m_addressBar == nullptr || m_addressBar->Combo() == nullptr) return;
  // about:blank stands for no page.
  m_addressBar->Combo()->setEditText(address == kBlankAddress ? QString() : QString::fromStdString(address));
  UpdateToolBar();
}

void CZQHtmlManView::SetShowAddressBar(int show) {
  m_showAddressBar = show;
  if (show == 0 && m_addressBar != nullptr) {
    delete m_addressBar;
    m_addressBar = nullptr;
  }
  LayoutTabs();
}

void CZQHtmlManView::ShowPage(int show) { setVisible(show != 0); }

std::string CZQHtmlManView::GetCurrentTitle() const {
  const CZQIEView* view = GetActiveIEView();
  return view != nullptr ? view->GetTitle() : std::string();
}

void CZQHtmlManView::SaveBrowserState(pages::AnalysisUnitRecord& record, int skip) const {
  if (skip != 0) return;
  const CZQIEView* view = GetActiveIEView();
  BrowserPageState state{view != nullptr ? view->LocationUrl() : std::string(), m_relationName, m_relationString};
  WriteBrowserPageState(state, std::span<std::byte, kBrowserStateBytes>(record.Bytes().data() + kBrowserStateOffset,
                                                                        kBrowserStateBytes));
}

void CZQHtmlManView::RestoreBrowserState(const pages::AnalysisUnitRecord& record) {
  const BrowserPageState state = ReadBrowserPageState(
      std::span<const std::byte>(record.Bytes().data() + kBrowserStateOffset, kBrowserStateBytes));
  SetRelation(state.relationName, state.relationString);
  if (!state.address.empty()) OpenUrl(state.address);
}

bool CZQHtmlManView::Serialize(platform::Archive& archive) {
  if (!pages::CZQTabManagerView::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    const CZQIEView* view = GetActiveIEView();
    return archive.WriteString(view != nullptr ? view->LocationUrl() : std::string()) &&
           archive.WriteString(m_relationName) && archive.WriteString(m_relationString);
  }
  std::string address;
  std::string name;
  std::string text;
  if (!archive.ReadString(address)) return false;
  OpenUrl(address);
  if (!archive.ReadString(name) || !archive.ReadString(text)) return false;
  SetRelation(name, text);
  RenameUnitTab(name);
  return true;
}

void CZQHtmlManView::LayoutTabs() {
  QRect area = rect();
  area.setTop(area.top() + CaptionStripHeight());
  int top = area.top();
  if (m_toolBar != nullptr) {
    const int height = m_toolBar->sizeHint().height();
    m_toolBar->setGeometry(0, top, area.width(), height);
    m_toolBar->show();
    top += height;
  }
  if (m_addressBar != nullptr) {
    m_addressBar->setGeometry(0, top, area.width(), kAddressBarHeight);
    m_addressBar->show();
    top += kAddressBarHeight;
  }
  area.setTop(top);
  grids::COrvCoolTab* strip = TabStrip();
  const bool shown = HasViewFlag(pages::kTabStripShown) != 0 && TabCount() >= 2;
  if (strip != nullptr) strip->setVisible(shown);
  if (shown && strip != nullptr) {
    const int height = strip->CalcLayout().height();
    const bool onTop = HasViewFlag(pages::kTabsOnTop) != 0;
    strip->setGeometry(0, onTop ? area.top() : area.bottom() + 1 - height, area.width(), height);
    if (onTop) {
      area.setTop(area.top() + height);
    } else {
      area.setBottom(area.bottom() - height);
    }
  }
  // The view reaches the area's bottom whatever side the strip is on.
  if (views::CZQBaseView* view = CurrentView()) view->setGeometry(area);
}

bool CZQHtmlManView::OnCommand(std::uint32_t id) {
  if (id == pages::kCommandCloseTab) {
    CloseCurrentTab();
    return true;
  }
  if (id == kCommandFavoritesWindow) {
    OnFavHisDialog();
    return true;
  }
  if (OnBrowserCommand(id)) return true;
  return pages::CZQTabManagerView::OnCommand(id);
}

platform::LResult CZQHtmlManView::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == kMsgNewBrowserTab) return reinterpret_cast<platform::LResult>(OnNewBrowserTab(wParam, lParam));
  if (message == kMsgDocumentComplete) {
    UpdateToolBar();
    return 0;
  }
  if (message == ClickUrlMessage()) return OnClickUrl(wParam, lParam);
  return pages::CZQTabManagerView::OnMessage(message, wParam, lParam);
}

bool CZQHtmlManView::OnHelpClick(QPoint global) {
  settings::CSysConfig& config = *settings::GetSysConfig();
  if (!config.TestFlags(settings::display_flag::kContextHelp, 0)) return false;
  const std::string text = settings::GetHelpIdText(m_helpKey);
  if (!text.empty()) settings::ShowTipText(global.x(), global.y(), text, "", 0);
  config.ClearFlags(settings::display_flag::kContextHelp, 0);
  return true;
}

void CZQHtmlManView::OnTabStripMenu(QPoint global) { pages::CZQTabManagerView::OnTabStripMenu(global); }

void CZQHtmlManView::OnTabSelected(int index, int code) {
  pages::CZQTabManagerView::OnTabSelected(index, code);
  const CZQIEView* view = GetActiveIEView();
  SetAddressText(view != nullptr ? view->LocationUrl() : std::string());
  FocusCurrentView();
}

}  // namespace html
