#include "html/CZQIEView.h"

#include <QApplication>
#include <QChildEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "formula/compiler/FormulaText.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "frame/AppProfile.h"
#include "html/CZQHtmlManView.h"
#include "html/ZQHistoryStore.h"
#include "html/CZQHtmlView.h"
#include "html/LinkCommands.h"
#include "html/ReportLinkHook.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"

namespace html {
namespace {

constexpr int kTabTitleCharacters = 20;
constexpr std::int32_t kTabTitleBytes = 20;
constexpr int kShortcutUrlCharacters = 2048;
// A shortcut file larger than this is no shortcut: its address reads as empty.
constexpr std::int64_t kMaxShortcutFileBytes = 64 * 1024;
constexpr const char* kFilterSection = "过滤地址";
constexpr const char* kBlankIEPage = "about:blank";

std::string UpperAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string CutCharacters(const std::string& text, int characters) {
  const QString value = QString::fromStdString(text);
  return value.size() <= characters ? text : value.left(characters).toStdString();
}

// The nearest window above the widget that is a dialog of the dialog base.
controls::COrvBaseDialog* NearestBaseDialog(QWidget* widget) {
  for (QWidget* at = widget != nullptr ? widget->parentWidget() : nullptr; at != nullptr; at = at->parentWidget()) {
    if (auto* dialog = qobject_cast<controls::COrvBaseDialog*>(at)) return dialog;
  }
  return nullptr;
}

}  // namespace

platform::MessageId TitleChangeMessage() {
  static const platform::MessageId id = platform::RegisterMessage("OnTitleChange");
  return id;
}

std::string BrowserTabCaption(const std::string& title) {
  if (QString::fromStdString(title).size() <= kTabTitleCharacters) return title;
  std::int32_t budget = kTabTitleBytes;
  return formula::TokenizeText(title, budget, nullptr) + "...";
}

std::string FallbackPagePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "default.htm";
}

std::string ReadShortcutUrl(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.isFile() || info.size() > kMaxShortcutFileBytes) return {};
  std::string url = platform::ReadProfileString(path, "DEFAULT", "BASEURL", "");
  if (url.empty()) url = platform::ReadProfileString(path, "InternetShortcut", "URL", "");
  return CutCharacters(url, kShortcutUrlCharacters);
}

const platform::CRuntimeClass CZQIEView::kRuntimeClass =
    platform::MakeRuntimeClass<CZQIEView>("CZQIEView", &CMoreHtmlView::kRuntimeClass);

void RegisterIEView() {
  RegisterMoreHtmlView();
  if (platform::FindRuntimeClass(CZQIEView::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CZQIEView::kRuntimeClass);
  }
}

CZQIEView::CZQIEView(QWidget* parent) : CMoreHtmlView(parent) {
  // Pages from outside are shown as they come: the view never writes into them.
  EnableDocumentAccess(false);
  ShowRightPanel(false);
}

CZQIEView::~CZQIEView() = default;

bool CZQIEView::Create() {
  if (Host() != nullptr) return true;
  HtmlHostEvents events;
  events.navigation = [this](const NavigationRequest& request) {
    bool cancel = false;
    OnBeforeNavigate2(request.url, (request.userClicked ? 1U : 0U) | (request.postedForm ? 2U : 0U),
                      request.mainFrame ? std::string() : std::string("_frame"), std::string(), std::string(), cancel);
    if (cancel && request.mainFrame) m_loadEndedByUs = true;
    return !cancel;
  };
  events.loadFinished = [this](bool ok, const std::string& url) {
    const bool ours = std::exchange(m_loadEndedByUs, false);
    if (ok) {
      OnNavigateComplete2(url);
      OnDocumentComplete(url);
    } else if (!ours) {
      OnNavigateError(url.empty() ? m_lastAddress : url);
    }
  };
  events.titleChanged = [this](const std::string& title) { OnTitleChange(title); };
  events.newWindow = [this](const std::string& url) {
    // The engine's call must return before a new view is made.
    QTimer::singleShot(0, this, [this, url] { OnNewWindow2(url); });
  };
  events.historyChanged = [this](bool back, bool forward) {
    OnCommandStateChange(2, back);
    OnCommandStateChange(1, forward);
  };
  events.textInputFocus = [this](bool focused) { m_textInputFocus = focused; };
  if (!CreateHost(this, std::move(events))) return false;
  // A page from outside reads no file of this computer.
  Host()->SetLocalFileAccess(false);
  setFocusProxy(Host()->Widget());
  WatchInput(Host()->Widget());
  return true;
}

void CZQIEView::showEvent(QShowEvent* event) {
  CMoreHtmlView::showEvent(event);
  if (Host() == nullptr) Create();
}

void CZQIEView::Navigate(const std::string& url) {
  if (Host() == nullptr && !Create()) return;
  m_lastAddress = url;
  m_loadEndedByUs = false;
  // A local page may read the files beside it (its pictures); a page from outside reads none.
  Host()->SetLocalFileAccess(QUrl::fromUserInput(QString::fromStdString(url)).isLocalFile());
  CMoreHtmlView::Navigate(url);
}

void CZQIEView::GetNavigationState(bool& canGoBack, bool& canGoForward) const {
  canGoBack = m_bCanGoBack != 0;
  canGoForward = m_bCanGoForward != 0;
}

std::string CZQIEView::LocationUrl() const { return Host() != nullptr ? Host()->Url() : std::string(); }

bool CZQIEView::GoBack() {
  if (Host() != nullptr) Host()->GoBack();
  return true;
}

void CZQIEView::GoForward() {
  if (Host() != nullptr) Host()->GoForward();
}

void CZQIEView::Stop() {
  if (Host() == nullptr) return;
  // The stopped load ends as a failed one: no page was unreachable.
  m_loadEndedByUs = true;
  Host()->Stop();
}

void CZQIEView::Refresh() {
  if (Host() != nullptr) Host()->Reload();
}

void CZQIEView::GoHome() { Navigate(kBlankIEPage); }

void CZQIEView::PrintPage() {
  if (Host() != nullptr) Host()->Print();
}

CZQHtmlManView* CZQIEView::ManView() const { return qobject_cast<CZQHtmlManView*>(parentWidget()); }

views::CZQBaseView* CZQIEView::GetPageView() const {
  CZQHtmlManView* page = ManView();
  return page != nullptr ? qobject_cast<views::CZQBaseView*>(page->parentWidget()) : nullptr;
}

childframe::CZQChildFrame* CZQIEView::GetChildFrame() const { return childframe::FindParentChildFrame(this); }

void CZQIEView::OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string& targetFrame,
                                  const std::string& postData, const std::string& headers, bool& cancel) {
  // The engine hands addresses with their escapes; the filter and the link fields read them as written.
  const std::string address = QUrl::fromPercentEncoding(QByteArray::fromStdString(url)).toStdString();
  if (platform::ReadProfileInt(frame::AppProfilePath(), kFilterSection, address, 0) != 0 ||
      (address != url && platform::ReadProfileInt(frame::AppProfilePath(), kFilterSection, url, 0) != 0)) {
    cancel = true;
    return;
  }
  // Only the terminal's own pages send commands: a page from the network cannot, nor a page that
  // one from the network opened.
  const bool ownPage = !m_openedByOutsidePage && IsCommandOrigin(LocationUrl());
  if (ownPage) {
    if (ExecuteLinkCommand(nullptr, address, flags, &cancel) != 0) return;
  }
  if (HandleSpecialAddress(address, flags, ownPage, cancel)) return;
  if (CZQHtmlManView* manager = ManView()) {
    if (!targetFrame.empty()) {
      manager->ActivateViewTab(this);
      manager->OnBeforeNavigateNotify(url, flags, targetFrame, postData, headers, cancel);
    }
    manager->LayoutTabs();
  }
  cancel = false;
}

bool CZQIEView::HandleSpecialAddress(const std::string& address, std::uint32_t flags, bool ownPage, bool& cancel) {
  const std::string upper = UpperAscii(address);
  const platform::MessageId clickUrl = ClickUrlMessage();
  if (upper.find("CLOSEWINDOW") != std::string::npos) {
    // Outside a tabbed page the address is left alone.
    if (CZQHtmlManView* manager = ManView()) {
      cancel = true;
      platform::PostMessage(manager->Handle(), clickUrl, clickUrl, 0);
      return true;
    }
    return false;
  }
  if (upper.find("ZQINFOZQURL") != std::string::npos) {
    cancel = true;
    // A single "&"-field names no file: nothing more happens.
    if (address.find('&') != std::string::npos) DownloadReportLink(address, flags, ownPage);
    return true;
  }
  if (upper.find("ZQINFOATTATCH") != std::string::npos || upper.find("ZQINFOQUICKUPDATE") != std::string::npos ||
      upper.find("ZQINFORESERVATION") != std::string::npos) {
    if (controls::COrvBaseDialog* dialog = NearestBaseDialog(this)) {
      if (platform::SendMessage(dialog->Handle(), clickUrl, 0, reinterpret_cast<platform::LParam>(address.c_str())) != 0) {
        cancel = true;
        return true;
      }
    }
  }
  return false;
}

void CZQIEView::DownloadReportLink(const std::string& address, std::uint32_t flags, bool ownPage) {
  // A page from the network, a frame or a script of any page downloads nothing: only the user's
  // click on a page of the terminal's own does.
  const bool clicked = (flags & 1U) != 0;
  if (!ownPage || !clicked || m_pageDownloads >= kMaxDownloadsPerPage) {
    if (!std::exchange(m_refusedDownloadLogged, true)) {
      const char* why = !ownPage ? "网络页面的下载链接" : !clicked ? "不是用户点击的下载链接" : "本页下载次数已满";
      foundation::WriteRunLog(std::string("没有下载：") + why + " " + CutCharacters(address, 200));
    }
    return;
  }
  ++m_pageDownloads;
  // The page fetches the text and shows it as a file of its own.
  if (CZQHtmlManView* manager = ManView()) {
    const QPointer<CZQHtmlManView> page(manager);
    QTimer::singleShot(0, manager, [page, address] {
      if (!page.isNull()) page->OnClickUrl(0, reinterpret_cast<platform::LParam>(address.c_str()));
    });
  } else if (!DownloadViewLink(address)) {
    // The download dialog refuses an address that lacks its file fields.
    platform::MessageBox(this, HasViewLinkDownloader() ? "下载地址不完整，不能下载。" : "「下载」暂不可用");
  }
}

void CZQIEView::OnTitleChange(const std::string& title) {
  if (CZQHtmlManView* manager = ManView()) manager->SetTabCaptionOf(this, BrowserTabCaption(title));
  m_strTitle = title;
  // A title that comes after its page completed: the history's entry of the page takes it (not
  // the title of the next page, which comes before that page completes).
  if (!title.empty() && !m_historyAddress.empty() && LocationUrl() == m_historyAddress) {
    RecordHistoryTitle(m_historyAddress, title);
  }
  QWidget* parent = parentWidget();
  if (auto* grandparent = dynamic_cast<platform::Window*>(parent != nullptr ? parent->parentWidget() : nullptr)) {
    platform::SendMessage(grandparent->Handle(), TitleChangeMessage(), 0, reinterpret_cast<platform::LParam>(&m_strTitle));
  }
}

void CZQIEView::OnStatusTextChange(const std::string& text) {
  m_strStatusText = text;
  const QString value = QString::fromStdString(text);
  if (value.contains(QStringLiteral("完毕")) || value.contains(QStringLiteral("正在打开网页")) ||
      value.compare(QString::fromStdString(m_strTitle), Qt::CaseInsensitive) == 0) {
    m_strStatusText.clear();
  }
}

void CZQIEView::OnCommandStateChange(int command, bool enable) {
  if (command == 1) m_bCanGoForward = enable ? 1 : 0;
  if (command == 2) m_bCanGoBack = enable ? 1 : 0;
}

void CZQIEView::OnNavigateComplete2(const std::string& url) {
  m_openedByOutsidePage = false;
  m_pageDownloads = 0;
  m_refusedDownloadLogged = false;
  if (CZQHtmlManView* manager = ManView()) manager->SetAddressText(url.empty() ? LocationUrl() : url);
}

void CZQIEView::OnDocumentComplete(const std::string& url) {
  // Every completed page goes into the history, except the local page shown for one that could
  // not be reached.
  const std::string address = url.empty() ? LocationUrl() : url;
  const QUrl completed(QString::fromStdString(address));
  const bool fallback = completed.isLocalFile() && completed.toLocalFile().toStdString() == FallbackPagePath();
  m_historyAddress = !fallback && RecordHistoryVisit(address, m_strTitle) ? address : std::string();
  if (auto* parent = dynamic_cast<platform::Window*>(parentWidget())) {
    platform::SendMessage(parent->Handle(), kMsgDocumentComplete, 0, 0);
  }
  CMoreHtmlView::OnDocumentComplete(url);
}

void CZQIEView::OnNavigateError(const std::string& url) {
  // The local page itself missing ends the matter (no loop).
  const QUrl address(QString::fromStdString(url));
  if (address.isLocalFile() && address.toLocalFile().toStdString() == FallbackPagePath()) return;
  platform::PostMessage(Handle(), TitleChangeMessage(), 0, 0);
}

bool CZQIEView::ShowFallbackPage() {
  const std::string path = FallbackPagePath();
  if (!platform::IsRegularFile(path)) return false;
  // The local page may read its own pictures.
  if (Host() != nullptr) Host()->SetLocalFileAccess(true);
  Navigate(QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString());
  return true;
}

void CZQIEView::OnNewWindow2(const std::string& url) {
  CZQHtmlManView* manager = ManView();
  if (manager == nullptr) return;
  CZQIEView* view = manager->OnNewBrowserTab(0, 0);
  if (view == nullptr) return;
  if (!IsCommandOrigin(LocationUrl()) || m_openedByOutsidePage) view->m_openedByOutsidePage = true;
  view->Navigate(url);
}

platform::LResult CZQIEView::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == TitleChangeMessage()) return ShowFallbackPage() ? 1 : 0;
  return CMoreHtmlView::OnMessage(message, wParam, lParam);
}

bool CZQIEView::OnCommand(std::uint32_t id) {
  switch (id) {
    case kCommandBrowserBack: GoBack(); return true;
    case kCommandBrowserForward: GoForward(); return true;
    case kCommandBrowserStop: Stop(); return true;
    case kCommandBrowserRefresh: Refresh(); return true;
    case kCommandFavoritesMenu:
    case kCommandAddFavorite:
    case kCommandOpenAddressBox: return true;
    default: return CMoreHtmlView::OnCommand(id);
  }
}

bool CZQIEView::PreTranslateMessage(const IEMessage& message) {
  using Kind = IEMessage::Kind;
  CZQHtmlManView* manager = ManView();
  if (message.kind == Kind::kRButtonDown) {
    if (manager == nullptr) return false;
    // The engine's own menu is off: the page's menus stand in for it.
    const QPointer<CZQHtmlManView> page(manager);
    const bool pageMenu = (message.modifiers & Qt::ControlModifier) != 0;
    QTimer::singleShot(0, manager, [page, pageMenu] {
      if (page.isNull()) return;
      if (pageMenu) {
        page->ShowPageMenu(0, QPoint());
      } else {
        page->ShowBrowserMenu(0, nullptr);
      }
    });
    return true;
  }
  if (message.kind == Kind::kKeyDown || message.kind == Kind::kKeyUp) {
    const bool ctrl = (message.modifiers & Qt::ControlModifier) != 0;
    const bool shift = (message.modifiers & Qt::ShiftModifier) != 0;
    if (message.key == Qt::Key_Escape) {
      if (message.kind == Kind::kKeyDown && manager != nullptr) manager->ReturnToPreviousPage();
      return true;
    }
    if (message.key == Qt::Key_N && ctrl && !shift) {
      if (message.kind == Kind::kKeyDown && manager != nullptr) {
        if (CZQIEView* view = manager->OnNewBrowserTab(1, 0)) view->Navigate(LocationUrl());
      }
      return true;
    }
    if (message.key == Qt::Key_X && ctrl && shift) {
      if (message.kind == Kind::kKeyDown && manager != nullptr) {
        // The tab closes once the key has left this view, which closing deletes.
        const QPointer<CZQHtmlManView> page(manager);
        QTimer::singleShot(0, manager, [page] {
          if (!page.isNull()) page->CloseCurrentTab();
        });
      }
      return true;
    }
    return false;
  }
  // A character typed into a text field (the address bar among them) stays there.
  if (message.kind == Kind::kChar && !m_textInputFocus && !childframe::IsTextFieldFocused()) {
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      frame->HandleChar(message.character, Qt::NoModifier);
      return true;
    }
  }
  return false;
}

void CZQIEView::WatchInput(QObject* object) {
  if (object == nullptr) return;
  object->installEventFilter(this);
  for (QObject* child : object->children()) {
    if (child->isWidgetType()) WatchInput(child);
  }
}

bool CZQIEView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child != nullptr && child->isWidgetType()) WatchInput(child);
      break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      IEMessage message;
      message.kind = event->type() == QEvent::KeyPress ? IEMessage::Kind::kKeyDown : IEMessage::Kind::kKeyUp;
      message.key = key->key();
      message.modifiers = key->modifiers();
      if (PreTranslateMessage(message)) return true;
      const QString text = key->text();
      if (event->type() == QEvent::KeyPress && !text.isEmpty() && text.at(0).isPrint() &&
          !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        IEMessage typed;
        typed.kind = IEMessage::Kind::kChar;
        typed.character = static_cast<char32_t>(text.toUcs4().value(0));
        if (PreTranslateMessage(typed)) return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      // A click in help mode shows the page's help text instead.
      auto* mouse = static_cast<QMouseEvent*>(event);
      CZQHtmlManView* manager = ManView();
      if (mouse->button() == Qt::LeftButton && manager != nullptr &&
          manager->OnHelpClick(mouse->globalPosition().toPoint())) {
        return true;
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        IEMessage message;
        message.kind = IEMessage::Kind::kRButtonDown;
        message.modifiers = mouse->modifiers();
        if (PreTranslateMessage(message)) return true;
      }
      break;
    }
    default: break;
  }
  return CMoreHtmlView::eventFilter(watched, event);
}

}  // namespace html
