#include "shell/CMainFrame.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

#include "controls/PPTooltip.h"
#include "settings/TipsAndLog.h"
#include "shell/CChildFrameBase.h"
#include "shell/RegisteredMessages.h"

namespace {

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
    // A rich-tip request is the frame's own; every other use of the message goes to the page.
    if (message == shell::GetOrvMainMessage() && wParam == message + 500u) {
      const auto* request = reinterpret_cast<const settings::RichTipRequest*>(lParam);
      return request ? controls::HandleRichTipRequest(m_frame->RichTip(), *request) : 0;
    }
    if (shell::IsRelayedToPageFrame(message)) {
      shell::CChildFrameBase* child = shell::GetActiveChildFrame(m_frame);
      return child ? child->DispatchMessage(message, wParam, lParam) : 0;
    }
    if (message == shell::DownloadOtherMessage()) return 0;
    if (message == platform::kMsgCommand &&
        (wParam == kCommandConnectMainSite || wParam == kCommandDisconnectAll)) {
      shell::CChildFrameBase* child = shell::GetActiveChildFrame(m_frame);
      return child ? child->DispatchMessage(message, wParam, lParam) : 0;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }

 private:
  CMainFrame* m_frame;
};

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("CMainFrame"));
  setWindowTitle(QStringLiteral("行情分析系统"));
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(m_mdiArea);
  connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
    if (sub == nullptr) return;
    if (auto* child = qobject_cast<shell::CChildFrameBase*>(sub->widget())) child->NoteActivated();
  });
  m_messageWindow = new CMainMessageWindow(this);
  m_messageWindow->setWindowTitle(windowTitle());
  BuildMenus();
  CreateRichTip();
  m_statusPane = new QLabel(this);
  statusBar()->addWidget(m_statusPane, 1);
  m_sourcePane = new QLabel(this);
  statusBar()->addPermanentWidget(m_sourcePane);
  SetStatusText(QStringLiteral("就绪"));
  resize(1280, 800);
  LastMainFrame() = this;
}

CMainFrame::~CMainFrame() {
  // Page frames go first, while the main frame they relay through still stands.
  for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) delete sub;
  m_messageWindow->DestroyWindow();
  m_richTip->DestroyWindow();
  delete m_richTip;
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

QMdiSubWindow* CMainFrame::AddPageFrame(shell::CChildFrameBase* frame) {
  if (frame == nullptr) return nullptr;
  QMdiSubWindow* sub = m_mdiArea->addSubWindow(frame);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->show();
  m_mdiArea->setActiveSubWindow(sub);
  frame->NoteActivated();
  return sub;
}

void CMainFrame::SetStatusText(const QString& text) { m_statusPane->setText(text); }
QString CMainFrame::StatusText() const { return m_statusPane->text(); }
void CMainFrame::SetSourceText(const QString& text) { m_sourcePane->setText(text); }
QString CMainFrame::SourceText() const { return m_sourcePane->text(); }

void CMainFrame::SendToActivePage(std::uint32_t command) {
  platform::SendMessage(MessageHandle(), platform::kMsgCommand, command, 0);
}

void CMainFrame::BuildMenus() {
  QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
  QAction* connectSite = system->addAction(QStringLiteral("连接主站(&C)..."));
  connect(connectSite, &QAction::triggered, this,
          [this] { SendToActivePage(kCommandConnectMainSite); });
  QAction* disconnectAll = system->addAction(QStringLiteral("断开连接(&D)"));
  connect(disconnectAll, &QAction::triggered, this,
          [this] { SendToActivePage(kCommandDisconnectAll); });
  system->addSeparator();
  QAction* quit = system->addAction(QStringLiteral("退出系统(&X)"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  menuBar()->addMenu(QStringLiteral("功能(&F)"));
  menuBar()->addMenu(QStringLiteral("报价(&B)"));
  menuBar()->addMenu(QStringLiteral("分析(&A)"));
  menuBar()->addMenu(QStringLiteral("工具(&T)"));
  menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  menuBar()->addMenu(QStringLiteral("帮助(&H)"));
  // The version list of the program files, for the people who publish updates: a key only.
  QAction* versionList = new QAction(this);
  versionList->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F11));
  versionList->setShortcutContext(Qt::ApplicationShortcut);
  addAction(versionList);
  connect(versionList, &QAction::triggered, this, [this] { SendToActivePage(kCommandWriteVersionList); });
}
