#include "frame/CMainFrame.h"
#include "frame/CAnimatedPictureCtrl.h"
#include "frame/ExternalPrograms.h"
#include "frame/CMainStatusWnd.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>

#include <algorithm>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include <cstddef>
#include <span>
#include <utility>
#include <QtGui/QIcon>
#include <QtGui/QWindow>

#include "controls/AboutDialogs.h"
#include "controls/dialogs/MessageBoxes.h"
#include "controls/FlatToolBar.h"
#include "controls/PPTooltip.h"
#include "controls/skin/XPMenu.h"
#include "foundation/CommManager.h"
#include "foundation/CommParamsFile.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/MainIcon.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/CSysOptionItem.h"
#include "settings/TipsAndLog.h"
#include "frame/CommandUi.h"
#include "sectors/SectorCommands.h"
#include "frame/CChildFrameBase.h"
#include "frame/RegisteredMessages.h"
#include "frame/AlarmNoticeHook.h"
#include "foundation/CommNotice.h"

namespace {

// The option "关闭系统时候显示提示".
constexpr int kOptionAskBeforeExit = 26211;
// The options "快速隐藏热键" and "快速隐藏时候显示提示", and the prompt's box.
constexpr int kOptionQuickHideKey = 26228;
constexpr int kOptionQuickHidePrompt = 26213;
constexpr const char* kQuickHideCaption = "等待";
constexpr const char* kLayoutSection = "MainFrame";
// The sign-in command of the page frame.
constexpr std::uint32_t kCommandSignIn = 30046;

QPointer<CMainFrame>& LastMainFrame() {
  static QPointer<CMainFrame> frame;
  return frame;
}

// The main window as the rest of the program addresses it: registered messages that concern the
// pages go on, unchanged and synchronously, to the active page frame.
class CMainMessageWindow : public platform::Window {
 public:
  explicit CMainMessageWindow(CMainFrame* frame) : platform::Window(frame), m_frame(frame) {
    setObjectName(QStringLiteral("CMainMessageWindow"));
    hide();
  }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message == frame::CompileDataMessage()) {
      return m_frame->OnFormulaHostCommand(static_cast<std::int32_t>(wParam),
                                           static_cast<std::intptr_t>(lParam));
    }
    if (message == frame::CommDataMessage() && wParam == comm_message::kLinkBroken) {
      OnLinkBroken(static_cast<int>(lParam));
      return 0;
    }
    // An alarm notice of the communication library goes to the alarm pop-up.
    if (message == frame::CommDataMessage() && wParam == comm_notice::kAlarm) {
      const auto* block = reinterpret_cast<const CommNoticeBlock*>(lParam);
      if (block != nullptr && block->data != nullptr && block->length > 0) {
        frame::ShowAlarmNotice(std::span<const std::byte>(block->data, static_cast<std::size_t>(block->length)));
      }
      return 0;
    }
    // A rich-tip request is the frame's own; every other use of the message goes to the page.
    if (message == frame::GetOrvMainMessage() && wParam == message + 500u) {
      const auto* request = reinterpret_cast<const settings::RichTipRequest*>(lParam);
      return request ? controls::HandleRichTipRequest(m_frame->RichTip(), *request) : 0;
    }
    if (frame::IsRelayedToPageFrame(message)) {
      frame::CChildFrameBase* child = frame::GetActiveChildFrame(m_frame);
      return child ? child->DispatchMessage(message, wParam, lParam) : 0;
    }
    if (message == frame::DownloadOtherMessage()) return 0;
    // The menu commands are the page's to route: its frame sends them on to the view, the dialogs
    // and the page commands.
    if (message == platform::kMsgCommand) {
      frame::CChildFrameBase* child = frame::GetActiveChildFrame(m_frame);
      return child ? child->DispatchMessage(message, wParam, lParam) : 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }

 private:
  // The communication library lost its link: every connection stops, the user is told and the
  // sign-in runs again.
  void OnLinkBroken(int error) {
    foundation::CCommManager& manager = foundation::GetCommManager();
    manager.SetKindTimer(false, -1, true);
    manager.ToggleConnection(-1);
    const QString text = error == 10
        ? QStringLiteral("您的帐号只能使用于 \" %1 \"！").arg(QString::fromStdString(foundation::GetSitePublicBlock().SiteName(1)))
        : QStringLiteral("网络中断，请重新连接服务器(Error:%1)！").arg(error);
    platform::MessageBox(m_frame, text.toStdString());
    if (frame::CChildFrameBase* child = frame::GetActiveChildFrame(m_frame)) {
      child->DispatchMessage(platform::kMsgCommand, kCommandSignIn, 0);
    }
  }

  CMainFrame* m_frame;
};

constexpr std::int32_t kRightFunction20 = 20;
constexpr std::int32_t kRightFunction20Own = 0;

// The buttons of the main tool bar and of the line-study tool bar (0: a separator).
constexpr std::uint32_t kMainToolBarButtons[] = {30013, 30012, 0,     29844, 29848, 29849, 29850, 29851, 0,
                                                 29975, 29976, 29981, 0,     29797, 30024, 30648, 0,     57607,
                                                 57609, 0,     30006, 29862};
constexpr std::uint32_t kDrawToolBarButtons[] = {30082, 30083, 30084, 30085, 30086, 30087, 30088,
                                                 30089, 30090, 30091, 30092, 30093, 30094, 30095,
                                                 30096, 30097, 30098, 30099, 30100, 30101, 30102};
// The tip id of the quote-source pane in the main window's rich tip.
constexpr std::int32_t kSourceTipId = 1000;
// The message pane is cut at its edge on purpose; in a narrow window it gives the bar's last cell
// the room that keeps that cell's text off the window's right edge.
constexpr int kStatusPaneMinimumWidth = 74;
// In a narrow window the source pane gives way to the index cells; its tip shows the whole text.
constexpr int kSourcePaneMinimumWidth = 80;

frame::PageCommandHook& InstalledPageCommandHook() {
  static frame::PageCommandHook hook;
  return hook;
}

}  // namespace

namespace frame {

void InstallPageCommandHook(PageCommandHook hook) { InstalledPageCommandHook() = std::move(hook); }

namespace {
MenuBarMenuHook& InstalledMenuBarMenuHook() {
  static MenuBarMenuHook hook;
  return hook;
}
}  // namespace

void InstallMenuBarMenuHook(MenuBarMenuHook hook) { InstalledMenuBarMenuHook() = std::move(hook); }

bool ShowMenuBarMenu(QPoint screen) {
  const MenuBarMenuHook& hook = InstalledMenuBarMenuHook();
  return hook && hook(screen);
}

bool RunPageCommand(std::uint32_t command, QWidget* parent) {
  if (const PageCommandHook& hook = InstalledPageCommandHook()) return hook(command, parent);
  platform::MessageBox(parent, "页面功能暂不可用");
  return false;
}

}  // namespace frame

void CMainFrame::UpdateMainTitle(const std::string& pageTitle) {
  const QString title = QStringLiteral("行情分析系统");
  setWindowTitle(pageTitle.empty() ? title : title + QStringLiteral(" - ") + QString::fromStdString(pageTitle));
  frame::RegisterQuoteClient(windowTitle().toStdString(), MessageHandle());
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("CMainFrame"));
  setWindowTitle(QStringLiteral("行情分析系统"));
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(m_mdiArea);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
    if (sub == nullptr) return;
    if (auto* child = qobject_cast<frame::CChildFrameBase*>(sub->widget())) child->NoteActivated();
  });
  m_messageWindow = new CMainMessageWindow(this);
  m_messageWindow->setWindowTitle(windowTitle());
  // Menus opened from the main window and its pages take the flat look.
  controls::SetXPMenuProp(this, true);
  BuildMenus();
  CreateToolBars();
  CreateRichTip();
  m_statusPane = new QLabel(this);
  // A long message is cut at the pane's right edge rather than pushing the panes beside it away.
  m_statusPane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_statusPane->setMinimumWidth(kStatusPaneMinimumWidth);
  statusBar()->addWidget(m_statusPane, 1);
  statusBar()->addPermanentWidget(new frame::CMainStatusWnd(this));
  m_sourcePane = new QLabel(this);
  m_sourcePane->setMinimumWidth(kSourcePaneMinimumWidth);
  statusBar()->addPermanentWidget(m_sourcePane);
  m_homePicture = new frame::CAnimatedPictureCtrl(this);
  m_homePicture->setObjectName(QStringLiteral("HomePicture"));
  statusBar()->addPermanentWidget(m_homePicture);
  m_homePicture->hide();
  m_statusPane->setText(QStringLiteral("就绪"));
  resize(1280, 800);
  ApplyProgramIcon();
  m_quickHideKey = new platform::GlobalHotKey(this);
  RegisterHotKeys();
  // The program's own entry of right 20 (value 0) gives the intraday pages their plain style; it
  // is kept apart from the user's rights list, which alone may take the news list away.
  settings::GetSysConfig()->UserRights().Grant(kRightFunction20, kRightFunction20Own);
  LastMainFrame() = this;
}

CMainFrame::~CMainFrame() {
  // Page frames go first, while the main frame they relay through still stands.
  for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) delete sub;
  m_messageWindow->DestroyWindow();
  m_richTip->DestroyWindow();
  delete m_richTip;
}

bool CMainFrame::ShowHomePicture() {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "home.gif";
  const bool shown = m_homePicture->LoadFromFile(path) && m_homePicture->Play();
  m_homePicture->setVisible(shown);
  return shown;
}

void CMainFrame::CreateRichTip() {
  // A balloon with a white-to-grey vertical gradient; shown 500 ms after the mouse rests in a tip,
  // hidden by any click or key and the next move, and every tip forgotten once the mouse leaves
  // them all.
  m_richTip = new controls::CPPTooltip;
  m_richTip->SetPaletteColor(18, 0xFFFFFF);
  m_richTip->SetPaletteColor(19, 0xFFF7F0);
  m_richTip->SetPaletteColor(20, 0xD0C0C0);
  m_richTip->SetBackgroundEffect(2, 2);
  m_richTip->CreateTipWindow(this, true);
}

CMainFrame* CMainFrame::Instance() { return LastMainFrame().data(); }

platform::WindowHandle CMainFrame::MessageHandle() const { return m_messageWindow->Handle(); }

QMdiSubWindow* CMainFrame::AddPageFrame(frame::CChildFrameBase* frame) {
  if (frame == nullptr) return nullptr;
  QMdiSubWindow* sub = m_mdiArea->addSubWindow(frame);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  m_mdiArea->setActiveSubWindow(sub);
  frame->NoteActivated();
  return sub;
}

void CMainFrame::CreateToolBars() {
  const auto resource = [](int bitmap, std::span<const std::uint32_t> buttons) {
    controls::ToolBarResource made;
    made.bitmapId = bitmap;
    made.commands.assign(buttons.begin(), buttons.end());
    return made;
  };
  controls::RegisterToolBarResource(kMainToolBarResource, resource(0, kMainToolBarButtons));
  controls::RegisterToolBarResource(kDrawToolBarResource, resource(kDrawToolBarResource, kDrawToolBarButtons));
  const auto make = [this](const char* name, int number, Qt::ToolBarArea area) {
    auto* bar = new controls::CFlatToolBar(this);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setWindowTitle(QString::fromUtf8(name));
    bar->LoadToolBar(static_cast<std::uint32_t>(number));
    // The bar's buttons act on the active page, as the menu items of their commands do.
    for (QAction* action : bar->actions()) {
      const std::uint32_t command = action->data().toUInt();
      if (action->isSeparator() || command == 0) continue;
      action->setToolTip(action->text());
      connect(action, &QAction::triggered, this, [this, command] { SendToActivePage(command); });
    }
    addToolBar(area, bar);
    return bar;
  };
  m_mainToolBar = make("主工具条", kMainToolBarResource, Qt::TopToolBarArea);
  // The line-study tools stand in a column at the left of the pages.
  m_drawToolBar = make("画线工具条", kDrawToolBarResource, Qt::LeftToolBarArea);
  m_drawToolBar->hide();
}

void CMainFrame::ToggleMainToolBar() { m_mainToolBar->setVisible(!m_mainToolBar->isVisible()); }
void CMainFrame::ToggleDrawToolBar() { m_drawToolBar->setVisible(!m_drawToolBar->isVisible()); }
bool CMainFrame::IsMainToolBarShown() const { return m_mainToolBar->isVisible(); }
bool CMainFrame::IsDrawToolBarShown() const { return m_drawToolBar->isVisible(); }

void CMainFrame::UpdateSourceTip() {
  if (m_sourcePane == nullptr || !m_sourcePane->isVisible()) return;
  const QRect place(m_sourcePane->mapToGlobal(QPoint(0, 0)), m_sourcePane->size());
  settings::ShowMainFrameTip(0, kSourceTipId, "行情来源", m_sourcePane->text().toStdString(), place);
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
  frame::CChildFrameBase* child = frame::GetActiveChildFrame(this);
  if (child == nullptr || child->isAncestorOf(QApplication::focusWidget())) {
    QMainWindow::keyPressEvent(event);
    return;
  }
  child->setFocus();
  QCoreApplication::sendEvent(child, event);
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange || !isActiveWindow() || QApplication::focusWidget() != nullptr) return;
  if (frame::CChildFrameBase* child = frame::GetActiveChildFrame(this)) child->setFocus();
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  UpdateSourceTip();
}

void CMainFrame::SetStatusText(const QString& text) {
  m_statusPane->setText(text);
  m_promptShown.start();
}

void CMainFrame::ShowConnectionProgress(double value) {
  QString text;
  if (value < 0.0) {
    text = QStringLiteral("连接失败");
  } else if (value == 0.0) {
    text = QStringLiteral("正在发送请求...");
  } else if (value >= 1.0) {
    text = QStringLiteral("就绪");
  } else {
    text = QStringLiteral("正在接收数据 %1%").arg(static_cast<int>(value * 100.0));
  }
  if (value >= 0.0 && m_promptShown.isValid() && !m_promptShown.hasExpired(kPromptHoldMs)) return;
  m_statusPane->setText(text);
  m_promptShown.invalidate();
}
QString CMainFrame::StatusText() const { return m_statusPane->text(); }
void CMainFrame::SetSourceText(const QString& text) {
  if (text == m_sourcePane->text()) return;
  m_sourcePane->setText(text);
  // The pane takes the room of its whole text; the message pane gives way.
  m_sourcePane->setMinimumWidth(std::max(kSourcePaneMinimumWidth, m_sourcePane->sizeHint().width()));
  UpdateSourceTip();
  if (m_sourceListener) m_sourceListener(text);
}

void CMainFrame::SetSourceTextListener(std::function<void(const QString&)> listener) {
  m_sourceListener = std::move(listener);
}

std::intptr_t CMainFrame::OnFormulaHostCommand(std::int32_t command, std::intptr_t argument) {
  if (command == 0) return reinterpret_cast<std::intptr_t>(&settings::GetSysConfig()->HostTable());
  frame::CChildFrameBase* child = frame::GetActiveChildFrame(this);
  if (child == nullptr) return 0;
  return child->DispatchMessage(frame::CompileDataMessage(), static_cast<platform::WParam>(command),
                                static_cast<platform::LParam>(argument));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  settings::CSysOptionItem* ask = settings::GetSysConfig()->GetOptionItem(kOptionAskBeforeExit);
  const bool asking = m_confirmExit && ask != nullptr && !ask->value.empty() && ask->value.front() == '1';
  if (asking && platform::MessageBox(this, "是否退出系统？", {platform::MessageBoxButtons::YesNo}) !=
                    platform::MessageBoxAnswer::Yes) {
    event->ignore();
    return;
  }
  SaveLayout();
  // Every other window of the program (pop-ups, tool windows, modeless dialogs) goes with it: one
  // left shown would count as a window still open and keep the program running without its main
  // window. Hidden, not closed, so that none asks its own question on the way out.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget == this || !widget->isVisible()) continue;
    widget->hide();
  }
  event->accept();
  Q_EMIT Closed();
}

std::string CMainFrame::LayoutFilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "Fenno.UIstate";
}

bool CMainFrame::SaveLayout() const {
  const std::string path = LayoutFilePath();
  return platform::WriteProfileString(path, kLayoutSection, "Geometry", saveGeometry().toBase64().toStdString()) &&
         platform::WriteProfileString(path, kLayoutSection, "State", saveState().toBase64().toStdString());
}

bool CMainFrame::RestoreLayout() {
  const std::string path = LayoutFilePath();
  const std::string geometry = platform::ReadProfileString(path, kLayoutSection, "Geometry", "");
  const std::string state = platform::ReadProfileString(path, kLayoutSection, "State", "");
  if (geometry.empty()) return false;
  const bool restored = restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
  if (!state.empty()) restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
  return restored;
}
QString CMainFrame::SourceText() const { return m_sourcePane->text(); }

void CMainFrame::SendToActivePage(std::uint32_t command) {
  platform::SendMessage(MessageHandle(), platform::kMsgCommand, command, 0);
}

void CMainFrame::RegisterHotKeys() {
  const int value = settings::GetSysConfig()->GetOptionInt(kOptionQuickHideKey);
  // The option keeps the modifiers in bits 16 to 23 and the key code in the low byte.
  m_quickHideKey->Register(value & 0xFF, (value >> 16) & 0xFF, [this] { ToggleQuickHide(); });
}

bool CMainFrame::QuickHideActsEverywhere() const { return m_quickHideKey->IsGlobal(); }

void CMainFrame::ToggleQuickHide() {
  const bool hidden = !isVisible() || isMinimized();
  if (hidden) {
    // The prompt, when it still counts down, goes with the hiding.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (top != this && top->isVisible() && top->windowTitle() == QString::fromUtf8(kQuickHideCaption)) top->close();
    }
    setWindowState((m_stateBeforeHide & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    return;
  }
  m_stateBeforeHide = windowState();
  if (m_quickHideKey->IsGlobal()) {
    hide();
    platform::GlobalHotKey::ReturnFocusToDesktop();
  } else {
    showMinimized();
  }
  settings::CSysOptionItem* prompt = settings::GetSysConfig()->GetOptionItem(kOptionQuickHidePrompt);
  if (prompt == nullptr || prompt->value.empty() || prompt->value.front() == '0') return;
  // The box counts down on its own turn of the event loop, not inside the key press.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !isMinimized()) return;
    controls::TimedMessageBox(controls::mb::kIconQuestion, "系统快速隐藏，您可以按下相同的快捷键还原窗口", kQuickHideCaption,
                              5000, 6, "\n等待时间: %i 秒", nullptr, nullptr);
  });
}

void CMainFrame::ApplyProgramIcon() {
  const QIcon icon(QString::fromStdString(marketdata::ProgramIconPath()));
  if (icon.isNull() || icon.availableSizes().isEmpty()) return;
  QApplication::setWindowIcon(icon);
  if (CMainFrame* main = Instance()) main->setWindowIcon(icon);
}
