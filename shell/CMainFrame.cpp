#include "shell/CMainFrame.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("CMainFrame"));
  setWindowTitle(QStringLiteral("行情分析系统"));
  m_mdiArea = new QMdiArea(this);
  m_mdiArea->setViewMode(QMdiArea::SubWindowView);
  setCentralWidget(m_mdiArea);
  BuildMenus();
  m_statusPane = new QLabel(this);
  statusBar()->addWidget(m_statusPane, 1);
  SetStatusText(QStringLiteral("就绪"));
  resize(1280, 800);
}

void CMainFrame::SetStatusText(const QString& text) { m_statusPane->setText(text); }

void CMainFrame::BuildMenus() {
  QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
  QAction* quit = system->addAction(QStringLiteral("退出系统(&X)"));
  connect(quit, &QAction::triggered, this, &QWidget::close);
  menuBar()->addMenu(QStringLiteral("功能(&F)"));
  menuBar()->addMenu(QStringLiteral("报价(&B)"));
  menuBar()->addMenu(QStringLiteral("分析(&A)"));
  menuBar()->addMenu(QStringLiteral("工具(&T)"));
  menuBar()->addMenu(QStringLiteral("窗口(&W)"));
  menuBar()->addMenu(QStringLiteral("帮助(&H)"));
}
