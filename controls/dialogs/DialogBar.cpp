#include "controls/dialogs/DialogBar.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>

#include "controls/dialogs/DialogTip.h"
#include "platform/Messages.h"
#include "settings/CMainHost.h"

namespace controls {
namespace {

// How near an edge of the frame a floating bar's cursor must come to dock there.
constexpr int kDockMargin = 24;

}  // namespace

const platform::CRuntimeClass CDialogBarBase::kRuntimeClass =
    platform::MakeRuntimeClass<CDialogBarBase>("CDialogBarBase", &platform::CObject::kRuntimeClass);
namespace {
[[maybe_unused]] const bool kDialogBarRegistered = platform::RegisterRuntimeClass(&CDialogBarBase::kRuntimeClass);
}  // namespace

CDialogBar::CDialogBar() = default;

CDialogBar::~CDialogBar() = default;

bool CDialogBar::Create(QMainWindow* frame, int templateId, Qt::DockWidgetArea area, int id) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
  if (dialogTemplate == nullptr) return false;
  return CreateIndirect(frame, *dialogTemplate, area, id);
}

bool CDialogBar::CreateIndirect(QMainWindow* frame, const DialogTemplate& dialogTemplate, Qt::DockWidgetArea area,
                                int id) {
  if (frame == nullptr) return false;
  DialogTemplate bar = dialogTemplate;
  bar.style |= dialog_style::kChild;
  m_frame = frame;
  if (!m_dock) {
    m_dock = new QDockWidget(frame);
    m_dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dock->setObjectName(QStringLiteral("DialogBar%1").arg(id));
    // The dock goes with the bar (also when the bar goes because the dock is deleted).
    connect(this, &QObject::destroyed, m_dock, &QObject::deleteLater);
  }
  BuildFromTemplate(bar);
  SetControlId(this, id);
  m_dock->setWindowTitle(QString::fromStdString(bar.caption));
  if (QWidget* strip = CreateCaptionStrip(m_dock)) m_dock->setTitleBarWidget(strip);
  m_dock->setWidget(this);
  frame->addDockWidget(area, m_dock);
  UpdateData(false);
  m_dock->show();
  show();
  return true;
}

QWidget* CDialogBar::CreateCaptionStrip(QDockWidget*) { return nullptr; }

bool CDialogBar::IsFloating() const { return m_dock && m_dock->isFloating(); }

void CDialogBar::SetFloating(bool floating) {
  if (m_dock) m_dock->setFloating(floating);
}

bool CDialogBar::OnCommand(std::uint32_t id) {
  if (CTemplateWnd::OnCommand(id)) return true;
  // The bar's buttons command the program, as tool-bar buttons do.
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (main == 0 || main == Handle()) return false;
  return platform::SendMessage(main, platform::kMsgCommand, id, 0) != 0;
}

std::optional<Qt::DockWidgetArea> CDialogBar::DockAreaNear(QPoint screenPoint) const {
  if (!m_frame) return std::nullopt;
  const QRect frame(m_frame->mapToGlobal(QPoint(0, 0)), m_frame->size());
  if (!frame.contains(screenPoint)) return std::nullopt;
  if (screenPoint.x() < frame.left() + kDockMargin) return Qt::LeftDockWidgetArea;
  if (screenPoint.x() > frame.right() - kDockMargin) return Qt::RightDockWidgetArea;
  if (screenPoint.y() < frame.top() + kDockMargin) return Qt::TopDockWidgetArea;
  if (screenPoint.y() > frame.bottom() - kDockMargin) return Qt::BottomDockWidgetArea;
  return std::nullopt;
}

void CDialogBar::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton || !m_dock) {
    CTemplateWnd::OnMouseDown(button, point, modifiers);
    return;
  }
  m_dragFrom = mapToGlobal(point);
  m_dragMoved = false;
  grabMouse();
}

void CDialogBar::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  if (!m_dragFrom || !(buttons & Qt::LeftButton) || !m_dock) {
    CTemplateWnd::OnMouseMove(point, buttons, modifiers);
    return;
  }
  const QPoint cursor = mapToGlobal(point);
  if (!m_dragMoved) {
    if ((cursor - *m_dragFrom).manhattanLength() < QApplication::startDragDistance()) return;
    m_dragMoved = true;
    if (!m_dock->isFloating()) {
      m_dock->setFloating(true);
      m_grabOffset = QPoint(8, 8);
    } else {
      m_grabOffset = *m_dragFrom - m_dock->pos();
    }
  }
  m_dock->move(cursor - m_grabOffset);
}

void CDialogBar::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton || !m_dragFrom) {
    CTemplateWnd::OnMouseUp(button, point, modifiers);
    return;
  }
  releaseMouse();
  const bool moved = m_dragMoved;
  m_dragFrom.reset();
  m_dragMoved = false;
  if (!moved || !m_dock || !m_frame) return;
  if (const std::optional<Qt::DockWidgetArea> area = DockAreaNear(mapToGlobal(point))) {
    m_dock->setFloating(false);
    m_frame->addDockWidget(*area, m_dock);
  }
}

void CDialogBar::OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton && m_dock) {
    m_dock->setFloating(!m_dock->isFloating());
    return;
  }
  CTemplateWnd::OnMouseDoubleClick(button, point, modifiers);
}

void CDialogBar::OnDestroy() {
  if (m_dragFrom) releaseMouse();
  m_dragFrom.reset();
  if (m_frame && m_dock) m_frame->removeDockWidget(m_dock);
  CTemplateWnd::OnDestroy();
}

void CDialogBar::OnPostDestroy() {
  if (m_bAutoDelete) deleteLater();
}

// ---- CDialogBarBase ----

CDialogBarBase::CDialogBarBase() = default;
CDialogBarBase::~CDialogBarBase() = default;

QWidget* CDialogBarBase::CreateCaptionStrip(QDockWidget* dock) {
  // An empty strip: nothing is painted around the bar's client area.
  auto* strip = new QWidget(dock);
  strip->setFixedHeight(0);
  return strip;
}

}  // namespace controls
