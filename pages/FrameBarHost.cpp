#include "pages/FrameBarHost.h"

#include <QtCore/QEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDockWidget>

#include "childframe/CZQChildFrame.h"
#include "views/CZQBaseView.h"

namespace pages {
namespace {

ControlBarFactory& FactorySlot() {
  static ControlBarFactory factory;
  return factory;
}

}  // namespace

CFrameBarHost::CFrameBarHost(QWidget* parent) : QMainWindow(parent, Qt::Widget) {
  setObjectName(QStringLiteral("CFrameBarHost"));
  // A main window is always made a window of its own; this one is a child of its frame, or it would
  // stay open as a window after the program's last window closed.
  setWindowFlags(Qt::Widget);
  // The bars sit side by side on the right, each a column of its own.
  setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
}

CFrameBarHost::~CFrameBarHost() {
  m_resizeEnd = nullptr;
  m_resized = nullptr;
  const QList<QDockWidget*> docks = findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (auto it = docks.rbegin(); it != docks.rend(); ++it) delete *it;
}

bool CFrameBarHost::event(QEvent* event) {
  const bool released = event->type() == QEvent::MouseButtonRelease;
  if (released) m_released = static_cast<QMouseEvent*>(event)->position().toPoint();
  const bool result = QMainWindow::event(event);
  if (released && m_resizeEnd) m_resizeEnd(m_released);
  if (event->type() == QEvent::Resize && m_resized) m_resized();
  return result;
}

CFrameBarHost* FrameBarHost(childframe::CZQChildFrame& frame, bool create) {
  if (auto* host = frame.findChild<CFrameBarHost*>(QString(), Qt::FindDirectChildrenOnly)) return host;
  if (!create) return nullptr;
  auto* column = qobject_cast<QBoxLayout*>(frame.layout());
  if (column == nullptr) return nullptr;
  views::CZQBaseView* page = nullptr;
  for (int i = 0; i < column->count() && page == nullptr; ++i) {
    page = qobject_cast<views::CZQBaseView*>(column->itemAt(i)->widget());
  }
  if (page == nullptr) return nullptr;
  auto* host = new CFrameBarHost(&frame);
  // The host takes the page's place (and its area at once: the column may have laid out already).
  host->setGeometry(page->geometry());
  delete column->replaceWidget(page, host);
  column->invalidate();
  host->setCentralWidget(page);
  page->show();
  host->show();
  return host;
}

bool IsFrameBarHost(const QWidget* widget) {
  return qobject_cast<const CFrameBarHost*>(widget) != nullptr &&
         qobject_cast<const childframe::CZQChildFrame*>(widget->parentWidget()) != nullptr;
}

void InstallControlBarFactory(ControlBarFactory factory) { FactorySlot() = std::move(factory); }

void CreatePageControlBars(childframe::CZQChildFrame& frame, views::CZQBaseView& page) {
  if (FactorySlot()) FactorySlot()(frame, page);
}

}  // namespace pages
