#include "html/CHtmlToolBar.h"

#include <QPointer>
#include <QLayout>
#include <QResizeEvent>

#include "frame/CMainFrame.h"
#include "html/CHtmlInfoDlg.h"
#include "platform/FileBytes.h"
#include "platform/Profile.h"

namespace html {
namespace {

QPointer<CHtmlToolBar>& ToolBarSlot() {
  static QPointer<CHtmlToolBar> bar;
  return bar;
}

QPointer<CHtmlToolBar>& TopTitleSlot() {
  static QPointer<CHtmlToolBar> bar;
  return bar;
}

CHtmlInfoDlg* g_userInfo = nullptr;

}  // namespace

std::string HtmlToolBarPagePath() { return FaceDirectory(1, static_cast<int>(PageKind::kToolBar)) + kToolBarPage; }

std::string TopTitlePage() { return platform::ReadProfileString(GetTopTitleButtonCfgPath(), "WebButton", "Url", ""); }

CHtmlToolBar::CHtmlToolBar(QWidget* parent, const std::string& page, int pageKind, int templateId, int dragMode)
    : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setContentsMargins(0, 0, 0, 0);
  layout()->setContentsMargins(0, 0, 0, 0);
  m_holder = new QWidget(this);
  m_holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  addWidget(m_holder);
  // The dialog is made hidden and shown once its view is there.
  m_dialog = new CHtmlInfoDlg(m_holder, nullptr, "", 1, pageKind, templateId, false);
  m_dialog->SetDragMode(dragMode);
  m_dialog->SetPage(page);
  const int height = m_dialog->height() > 0 ? m_dialog->height() : 40;
  m_holder->setFixedHeight(height);
  m_dialog->SetLoadedHook([this] {
    // A page whose title names its height sets the bar's height.
    const int asked = m_dialog->Geometry().height;
    if (m_dialog->Loaded() && m_dialog->StatusText().empty() && asked > 0 && asked != m_holder->height()) {
      m_holder->setFixedHeight(asked);
    }
    m_dialog->setGeometry(m_holder->rect());
  });
  m_dialog->setGeometry(m_holder->rect());
  m_dialog->ShowDialog(controls::sw::kShow);
}

CHtmlToolBar::~CHtmlToolBar() = default;

CHtmlToolBar* CHtmlToolBar::ToolBar() { return ToolBarSlot(); }
CHtmlToolBar* CHtmlToolBar::TopTitle() { return TopTitleSlot(); }

void CHtmlToolBar::resizeEvent(QResizeEvent* event) {
  QToolBar::resizeEvent(event);
  if (m_dialog != nullptr && m_holder != nullptr) m_dialog->setGeometry(m_holder->rect());
}

bool InstallHtmlBars(CMainFrame& frame) {
  RegisterHtmlInfoDlg();
  bool any = false;
  const std::string title = TopTitlePage();
  if (!title.empty()) {
    auto* bar = new CHtmlToolBar(&frame, title, 0, kInfoDlgTemplate, 1);
    bar->setObjectName(QStringLiteral("topTitleBar"));
    bar->setWindowTitle(QStringLiteral("超文本标题栏"));
    // The title bar is the first row of the window's top.
    QToolBar* first = nullptr;
    for (QToolBar* other : frame.findChildren<QToolBar*>()) {
      if (frame.toolBarArea(other) == Qt::TopToolBarArea && !frame.toolBarBreak(other)) {
        first = other;
        break;
      }
    }
    if (first != nullptr) {
      frame.insertToolBar(first, bar);
      frame.insertToolBarBreak(first);
    } else {
      frame.addToolBar(Qt::TopToolBarArea, bar);
    }
    TopTitleSlot() = bar;
    any = true;
  }
  if (platform::IsRegularFile(HtmlToolBarPagePath())) {
    auto* bar = new CHtmlToolBar(&frame, kToolBarPage, static_cast<int>(PageKind::kToolBar), kToolBarTemplate, 0);
    bar->setObjectName(QStringLiteral("htmlToolBar"));
    bar->setWindowTitle(QStringLiteral("超文本工具条"));
    // A row of its own, the window's width.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    ToolBarSlot() = bar;
    any = true;
  }
  return any;
}

CHtmlInfoDlg* UserInfoPopup() { return g_userInfo; }

CHtmlInfoDlg* OpenUserInfoPopup() {
  if (g_userInfo == nullptr) {
    g_userInfo = new CHtmlInfoDlg(CMainFrame::Instance(), &g_userInfo, kUserInfoPage, 1,
                                  static_cast<int>(PageKind::kUserInfo), kPopupTemplate, false);
    g_userInfo->CreateHtmlView();
  }
  g_userInfo->StartShowTimer(1000);
  return g_userInfo;
}

}  // namespace html
