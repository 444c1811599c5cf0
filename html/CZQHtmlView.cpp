#include "html/CZQHtmlView.h"

#include <utility>

#include <QApplication>
#include <QChildEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "childframe/CZQChildFrame.h"
#include "childframe/FrameKeys.h"
#include "childframe/FrameHooks.h"
#include "foundation/ProgramPaths.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"
#include "html/CZQBrowseWnd.h"
#include "html/LinkCommands.h"
#include "platform/MessageBox.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"

namespace html {
namespace {

constexpr std::uint32_t kFirstViewCommand = 29794;
constexpr std::uint32_t kLastViewCommand = 30294;
constexpr std::uint32_t kCommandBack = 30009;
// 连接到资讯...
constexpr std::uint32_t kCommandConnectInformation = 30034;
constexpr int kDefaultClickHeight = 20;
constexpr int kRightButtonsWidth = 110;
constexpr int kOwnerStripHeight = 20;
constexpr int kHiddenScrollBarWidth = 20;

MainWindowMoves& Moves() {
  static MainWindowMoves moves{
      [](QWidget* window, QPoint) {
        if (window != nullptr && window->windowHandle() != nullptr) window->windowHandle()->startSystemMove();
      },
      [](QWidget* window) {
        if (window == nullptr) return;
        if (window->isMaximized()) {
          window->showNormal();
        } else {
          window->showMaximized();
        }
      }};
  return moves;
}

QWidget* MainWindow(QWidget* view) {
  if (CMainFrame* main = CMainFrame::Instance()) return main;
  return view != nullptr ? view->window() : nullptr;
}

std::string FilterMenuPath() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg"; }

int g_tabUpdatesHeld = 0;

// The colour word of a colour (red in the low byte).
std::uint32_t ColorWord(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

HtmlDialogCommands& DialogCommands() {
  static HtmlDialogCommands commands;
  return commands;
}

// Hands a page's request to the HTML dialog that owns the view.
void RunDialogCommand(bool express, QWidget* owner, const std::string& value) {
  const HtmlDialogCommands& commands = DialogCommands();
  const auto& run = express ? commands.express : commands.addUser;
  if (run) {
    run(owner, value);
  } else {
    platform::MessageBox(owner, express ? "「快捷命令」暂不可用" : "「添加用户」暂不可用");
  }
}

}  // namespace

HtmlDialogCommands InstallHtmlDialogCommands(HtmlDialogCommands commands) {
  HtmlDialogCommands before = std::move(DialogCommands());
  DialogCommands() = std::move(commands);
  return before;
}

platform::MessageId ClickUrlMessage() {
  static const platform::MessageId id = platform::RegisterMessage("HTML_MSG_CLICKURL");
  return id;
}

MainWindowMoves SetMainWindowMoves(MainWindowMoves moves) {
  MainWindowMoves before = Moves();
  Moves() = std::move(moves);
  return before;
}

std::string BuildIndexCellText(std::span<const StatusIndexItem> items) {
  std::string out;
  const std::size_t count = std::min<std::size_t>(items.size(), 10);
  for (std::size_t i = 0; i < count; ++i) {
    const StatusIndexItem& item = items[i];
    std::string sign;
    std::string shown = item.text;
    std::uint32_t color = 0;
    if (!item.text.empty() && item.text[0] == '+') {
      sign = "+";
      color = 255;
      shown = item.text.substr(1);
    } else if (!item.text.empty() && item.text[0] == '-') {
      sign = "-";
      color = 0x8000;
      shown = item.text.substr(1);
    } else if (item.text.empty()) {
      color = 0xFFFFFFFFU;
    }
    if (sign != "-" && item.color) color = ColorWord(*item.color);
    char span[64];
    switch (i % 5) {
      case 0: out += item.text; break;
      case 1:
        std::snprintf(span, sizeof span, "<span style=\"color:#%02x%02x%02x\"> ", color & 0xFF, (color >> 8) & 0xFF,
                      (color >> 16) & 0xFF);
        out += span;
        out += shown;
        break;
      case 2:
        // An unchanged index keeps a blank between its price and its change, which would read as
        // one number.
        out += sign == "+" ? "▲" : sign == "-" ? "▼" : " ";
        out += shown;
        out += "</span>";
        break;
      case 3: break;
      default: out += shown; break;
    }
  }
  return out;
}

std::optional<std::string> ReadMarqueeNews(const std::string& path) {
  const std::vector<std::string> sections = platform::ReadProfileSectionNames(path);
  if (sections.empty()) return std::nullopt;
  std::string text;
  for (const std::string& section : sections) {
    const auto values = platform::ReadProfileSection(path, section);
    if (values.size() < 2) continue;
    text += values[0].second + " " + values[1].second;
    if (values.size() >= 3) text += " " + values[2].second;
  }
  return text;
}

std::string HomePageAddress() {
  std::string address = platform::ReadProfileString(frame::AppProfilePath(), "首页超文本", "首页超文本", "");
  if (address.empty()) address = foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + "webmenu.htm";
  return address;
}

bool HomePageExists() {
  const std::string address = platform::ReadProfileString(frame::AppProfilePath(), "首页超文本", "首页超文本", "");
  if (!address.empty()) return true;
  return platform::IsRegularFile(foundation::GetPathByKind(foundation::path_kind::kSelfMenu) + "webmenu.htm");
}

const platform::CRuntimeClass CZQHtmlView::kRuntimeClass =
    platform::MakeRuntimeClass<CZQHtmlView>("CZQHtmlView", &CMoreHtmlView::kRuntimeClass);

void RegisterHtmlViews() {
  RegisterMoreHtmlView();
  if (platform::FindRuntimeClass(CZQHtmlView::kRuntimeClass.className) == nullptr) {
    platform::RegisterRuntimeClass(&CZQHtmlView::kRuntimeClass);
  }
}

void SuspendWindowTabUpdates() { ++g_tabUpdatesHeld; }
void ResumeWindowTabUpdates() {
  if (g_tabUpdatesHeld > 0) --g_tabUpdatesHeld;
}

CZQHtmlView::CZQHtmlView(QWidget* parent) : CMoreHtmlView(parent) {
  EnableDocumentAccess(true);
  m_codeRecord.Clear();
  // Keys that the page frame hands to the view itself are looked at like those of the page.
  installEventFilter(this);
}

CZQHtmlView::~CZQHtmlView() = default;

bool CZQHtmlView::Create() {
  if (m_pBrowserWnd != nullptr) return true;
  auto* browser = new CZQBrowseWnd(this);
  browser->setGeometry(0, 0, width(), height());
  HtmlHostEvents events = DefaultHostEvents();
  // A page that failed to load is reported to the owner as not found.
  events.loadFinished = [this](bool ok, const std::string& url) {
    // A navigation the view refused (a link that ran a command) ends as a failed load too: the
    // page shown is still there.
    const bool refused = std::exchange(m_navigationRefused, false);
    if (ok) {
      OnDocumentComplete(url);
    } else if (refused) {
      return;
    } else if (auto* owner = dynamic_cast<platform::Window*>(m_pOwner)) {
      const platform::MessageId message = ClickUrlMessage();
      platform::SendMessage(owner->Handle(), message, message, message + 1);
    }
  };
  events.textInputFocus = [this](bool focused) { m_textInputFocus = focused; };
  events = browser->GateEvents(std::move(events), [this](const std::string& url, std::uint32_t flags,
                                                         const std::string& target, const std::string& post,
                                                         const std::string& headers, bool& cancel) {
    OnBeforeNavigate2(url, flags, target, post, headers, cancel);
    m_navigationRefused = cancel;
  });
  if (!CreateHost(browser, std::move(events))) {
    delete browser;
    return false;
  }
  m_pBrowserWnd = browser;
  browser->show();
  // The keyboard focus that reaches the view goes on to the page.
  setFocusProxy(Host()->Widget());
  WatchInput(Host()->Widget());
  return true;
}

void CZQHtmlView::showEvent(QShowEvent* event) {
  CMoreHtmlView::showEvent(event);
  if (m_initialUpdated) return;
  OnInitialUpdate();
  FocusBrowser();
}

void CZQHtmlView::OnInitialUpdate() {
  m_initialUpdated = true;
  if (m_pBrowserWnd == nullptr && !Create()) return;
  if (m_pOwner == nullptr) {
    Navigate(m_strStartUrl.empty() ? HomePageAddress() : m_strStartUrl);
    m_bHomePageShown = 1;
  } else if (!m_strStartUrl.empty()) {
    Navigate(m_strStartUrl);
  }
  m_menuTracker.Bind(this, "主菜单位置设置", 1);
}

void CZQHtmlView::OnBeforeNavigate2(const std::string& url, std::uint32_t flags, const std::string&,
                                    const std::string&, const std::string&, bool& cancel) {
  // The engine hands addresses with their escapes; the link fields are read as written.
  const std::string address = QUrl::fromPercentEncoding(QByteArray::fromStdString(url)).toStdString();
  const std::string page = Host() != nullptr ? Host()->Url() : std::string();
  // The owner window decides first whether a link is one of its own buttons.
  if (m_pOwner != nullptr && !url.empty() &&
      QString::fromStdString(url).compare(QString::fromStdString(m_strStartUrl), Qt::CaseInsensitive) != 0) {
    if (auto* owner = dynamic_cast<platform::Window*>(m_pOwner)) {
      if (platform::SendMessage(owner->Handle(), ClickUrlMessage(), 0, reinterpret_cast<platform::LParam>(address.c_str())) != 0) {
        cancel = true;
        return;
      }
    }
  }
  // Only the terminal's own pages send commands: a page from the network cannot.
  if (IsCommandOrigin(page)) {
    if (ExecuteLinkCommand(&m_menuTracker, address, flags, &cancel) != 0) return;
    if (IsInfoLinkAddress(address)) {
      cancel = true;
      // The contract dialog of a code link runs once the engine's navigation call has returned.
      QTimer::singleShot(0, this, [address] { OpenInfoLink(address); });
      return;
    }
  }
  if (RunApplicationCommand(address, IsCommandOrigin(page))) {
    cancel = true;
    return;
  }
  cancel = false;
}

bool CZQHtmlView::RunApplicationCommand(const std::string& address, bool ownPage) {
  const std::string express = GetUrlParam(address, "OrvExpressCommand", '-');
  if (!express.empty()) {
    if (m_pOwner != nullptr) RunDialogCommand(true, m_pOwner, express);
    return true;
  }
  const QString key = QString::fromStdString(GetFirstQueryKey(address));
  if (key.compare(QStringLiteral("OrvAddUsrCommand="), Qt::CaseInsensitive) == 0) {
    const std::string fields = GetUrlParam(address, "", '?');
    if (!fields.empty() && m_pOwner != nullptr) RunDialogCommand(false, m_pOwner, fields);
    return true;
  }
  if (key.compare(QStringLiteral("OrvHttpConnectCommand"), Qt::CaseInsensitive) == 0) {
    // Connecting is a link command like the others: a page from the network does not connect
    // the terminal, its link loads as an address.
    if (!ownPage) return false;
    if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
      platform::SendMessage(frame->Handle(), platform::kMsgCommand, kCommandConnectInformation, 0);
    }
    return true;
  }
  // The HTML dialog carries this one out in its own hook.
  return key == QStringLiteral("OrvDownIndexCommand");
}

void CZQHtmlView::OnDocumentComplete(const std::string& url) {
  CMoreHtmlView::OnDocumentComplete(url);
  auto* owner = dynamic_cast<platform::Window*>(m_pOwner);
  if (owner == nullptr) return;
  const platform::MessageId message = ClickUrlMessage();
  const bool notFound = Host() != nullptr && Host()->Title() == kPageNotFoundTitle;
  platform::SendMessage(owner->Handle(), message, message, notFound ? message + 1 : message);
}

int CZQHtmlView::OnCodeChosen(int kind, const foundation::StockCode*) {
  return kind == childframe::kCodeChosenStock ? childframe::kCodeChosenStock : 0;
}

void CZQHtmlView::OnSize(int width, int height) {
  CMoreHtmlView::OnSize(width, height);
  if (m_pBrowserWnd != nullptr) m_pBrowserWnd->setGeometry(0, 0, width + kHiddenScrollBarWidth, height);
}

QRect CZQHtmlView::TopStrip() const {
  int height = platform::ReadProfileInt(FilterMenuPath(), "选项", "超文本工具条点击高度", kDefaultClickHeight);
  return QRect(0, 0, std::max(0, width() - kRightButtonsWidth), std::max(0, height));
}

void CZQHtmlView::PassFunctionKey(int key) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return;
  platform::Window* view = platform::Window::FromHandle(frame->ActiveView());
  if (view == this) {
    // The menu page is the page itself: the default page (a chart page) opens and takes the key.
    frame = childframe::OpenPageByCommand(-1);
    view = frame != nullptr ? platform::Window::FromHandle(frame->ActiveView()) : nullptr;
  }
  if (frame == nullptr || view == nullptr || view == this || view->IsDestroyed()) return;
  frame->SetActiveView(view);
  view->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &press);
}

bool CZQHtmlView::PreTranslateMessage(const HtmlMessage& message) {
  using Kind = HtmlMessage::Kind;
  const bool functionKey = message.kind == Kind::kKeyDown && message.key >= Qt::Key_F1 && message.key <= Qt::Key_F12;
  // The main menu page passes the function keys to the chart pages and keeps its other keys.
  const bool menuPage = m_pOwner == nullptr && childframe::FindParentChildFrame(this) != nullptr;
  if (functionKey && (m_bPassFunctionKeys != 0 || menuPage)) {
    PassFunctionKey(message.key);
    return false;
  }
  if (m_bPassFunctionKeys != 0 && message.kind == Kind::kKeyDown) return false;
  if (m_pOwner == nullptr && message.kind == Kind::kKeyDown) {
    switch (message.key) {
      case Qt::Key_Escape:
        if (Host() != nullptr) Host()->GoBack();
        return true;
      case Qt::Key_Left:
      case Qt::Key_Up:
        // The previous link, as Shift+Tab; the next one, as Tab.
        MoveFocus(false);
        return true;
      case Qt::Key_Right:
      case Qt::Key_Down:
        MoveFocus(true);
        return true;
      default: break;
    }
  }
  if (message.kind == Kind::kChar) {
    const char32_t c = message.character;
    if (m_pOwner == nullptr && (c == 13 || c == 27 || (c >= 37 && c <= 40))) return false;
    if (!m_textInputFocus && !childframe::IsTextFieldFocused()) {
      if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
        frame->HandleChar(c, Qt::NoModifier);
        return true;
      }
    }
    return false;
  }
  if (message.kind == Kind::kLButtonDown) {
    QWidget* main = MainWindow(this);
    if (m_nDragMode == 1 && TopStrip().contains(message.point) && main != nullptr && !main->isMaximized()) {
      if (Moves().startMove) Moves().startMove(main, mapToGlobal(message.point));
      return false;
    }
    if (m_nDragMode == 2 && message.point.y() < kOwnerStripHeight && m_pOwner != nullptr) {
      if (Moves().startMove) Moves().startMove(m_pOwner->window(), mapToGlobal(message.point));
      return false;
    }
    if (m_nDragMode == 3 && main != nullptr && !main->isMaximized()) {
      if (Moves().startMove) Moves().startMove(main, mapToGlobal(message.point));
      return false;
    }
    return false;
  }
  if (message.kind == Kind::kLButtonDblClk) {
    if (m_nDragMode == 3 || (m_nDragMode == 1 && TopStrip().contains(message.point))) {
      if (Moves().toggleMaximized) Moves().toggleMaximized(MainWindow(this));
      return true;
    }
    return false;
  }
  if (message.kind == Kind::kRButtonDown || message.kind == Kind::kRButtonUp) return true;
  return false;
}

std::string FocusMoveScript(bool forward) {
  // The focus chain of the page (its links, inputs and buttons in document order, those that are
  // shown), round from either end, as Tab and Shift+Tab walk it.
  return std::string(
             "(function(forward){var chain='a[href],area[href],input:not([type=hidden]):not([disabled]),"
             "select:not([disabled]),textarea:not([disabled]),button:not([disabled]),[tabindex]:not([tabindex=\"-1\"])';"
             "var list=Array.prototype.filter.call(document.querySelectorAll(chain),function(e){"
             "return e.getClientRects().length>0;});if(!list.length)return;"
             "var i=list.indexOf(document.activeElement);"
             "i=forward?(i<0?0:(i+1)%list.length):(i<0?list.length-1:(i-1+list.length)%list.length);"
             "list[i].focus();})(") +
         (forward ? "true" : "false") + ")";
}

void CZQHtmlView::MoveFocus(bool forward) {
  // The focus moves by a script of the page, not by a made-up Tab key: the engine takes keys only
  // once its own window has the focus, and no Shift key is ever left held.
  if (Host() == nullptr) return;
  FocusBrowser();
  Host()->RunScript(FocusMoveScript(forward));
}

void CZQHtmlView::WatchInput(QObject* object) {
  if (object == nullptr) return;
  object->installEventFilter(this);
  for (QObject* child : object->children()) {
    if (child->isWidgetType()) WatchInput(child);
  }
}

bool CZQHtmlView::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent*>(event)->child();
      if (child != nullptr && child->isWidgetType()) WatchInput(child);
      break;
    }
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      HtmlMessage down{HtmlMessage::Kind::kKeyDown, key->key()};
      if (PreTranslateMessage(down)) return true;
      const QString text = key->text();
      if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        HtmlMessage typed{HtmlMessage::Kind::kChar, 0, static_cast<char32_t>(text.toUcs4().value(0))};
        if (PreTranslateMessage(typed)) return true;
      }
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      HtmlMessage message;
      message.point = mapFromGlobal(mouse->globalPosition().toPoint());
      if (event->type() == QEvent::MouseButtonPress) m_lastPress = mouse->globalPosition().toPoint();
      const bool left = mouse->button() == Qt::LeftButton;
      if (event->type() == QEvent::MouseButtonPress) {
        message.kind = left ? HtmlMessage::Kind::kLButtonDown
                            : mouse->button() == Qt::RightButton ? HtmlMessage::Kind::kRButtonDown : HtmlMessage::Kind::kOther;
      } else if (event->type() == QEvent::MouseButtonDblClick) {
        message.kind = left ? HtmlMessage::Kind::kLButtonDblClk : HtmlMessage::Kind::kOther;
      } else {
        message.kind = mouse->button() == Qt::RightButton ? HtmlMessage::Kind::kRButtonUp : HtmlMessage::Kind::kOther;
      }
      if (PreTranslateMessage(message)) return true;
      break;
    }
    default: break;
  }
  return CMoreHtmlView::eventFilter(watched, event);
}

bool CZQHtmlView::OnCommand(std::uint32_t id) {
  if (id < kFirstViewCommand || id > kLastViewCommand) return CMoreHtmlView::OnCommand(id);
  childframe::CZQChildFrame* active = childframe::GetActiveChildFrame();
  if (active == nullptr) return true;
  if (id == kCommandBack) {
    if (CMainFrame* main = CMainFrame::Instance(); main != nullptr && main->MdiArea() != nullptr) {
      main->MdiArea()->activateNextSubWindow();
    }
    return true;
  }
  // Chart commands typed over the menu page act on the default page.
  if (childframe::CZQChildFrame* frame = childframe::OpenPageByCommand(-1)) childframe::RouteFrameCommand(*frame, id);
  return true;
}

bool CZQHtmlView::BuildMarqueeNews() {
  const std::optional<std::string> text =
      ReadMarqueeNews(foundation::GetPathByKind(foundation::path_kind::kSetting) + "dynnews.ini");
  if (!text) return false;
  ReplaceElementContent(*text, "<MARQUEE", "</MARQUEE>");
  return true;
}

int CZQHtmlView::FillIndexCell(std::span<const StatusIndexItem> items) {
  ReplaceElementContent(BuildIndexCellText(items), "<td id=hs>", "</td>");
  return 0;
}

bool CZQHtmlView::ReplaceInPageFile(const std::string& start, const std::string& end, const std::string& replacement) {
  const QUrl address(QString::fromStdString(m_strStartUrl));
  const std::string path = address.isLocalFile() ? address.toLocalFile().toStdString() : m_strStartUrl;
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, std::size_t{16} << 20) != platform::FileReadResult::kOk || bytes.empty()) {
    return false;
  }
  const std::size_t s = bytes.find(start);
  if (s == std::string::npos) return false;
  const std::size_t e = bytes.find(end, s + start.size());
  if (e == std::string::npos) return false;
  std::string result = bytes.substr(0, s + start.size()) + replacement + bytes.substr(e);
  // The page is written whole and renamed into place, so a failed write leaves it as it was.
  if (!platform::WriteFileAtomically(path, result)) return false;
  if (Host() != nullptr) Host()->Reload();
  return true;
}

void CZQHtmlView::SetMenuPageTitle() { SetDocumentTitle(std::string("主菜单")); }

void CZQHtmlView::FocusBrowser() {
  if (Host() != nullptr && Host()->Widget() != nullptr) Host()->Widget()->setFocus();
}

void CZQHtmlView::ShowEnabled(bool enabled) {
  if (m_pBrowserWnd != nullptr) m_pBrowserWnd->setEnabled(enabled);
  setEnabled(enabled);
  setVisible(enabled);
}

}  // namespace html
