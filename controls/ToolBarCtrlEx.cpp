#include "controls/ToolBarCtrlEx.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolButton>

#include "controls/Resources.h"
#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/StringTable.h"

namespace controls {

// A button of the bar that reports its mouse to the bar's handlers.
class ToolBarButton : public QToolButton {
 public:
  ToolBarButton(CToolBarCtrlEx* bar, QWidget* parent) : QToolButton(parent), m_bar(bar) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    // The button presses first; the bar's handler follows.
    QToolButton::mousePressEvent(event);
    const QPoint point = mapTo(m_bar, event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_bar->OnLButtonDown(event->modifiers(), point);
    if (event->button() == Qt::RightButton) m_bar->OnRButtonDown(event->modifiers(), point);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QToolButton::mouseReleaseEvent(event);
    const QPoint point = mapTo(m_bar, event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_bar->OnLButtonUp(event->modifiers(), point);
    if (event->button() == Qt::RightButton) m_bar->OnRButtonUp(event->modifiers(), point);
  }

 private:
  CToolBarCtrlEx* m_bar;
};

CToolBarCtrlEx::CToolBarCtrlEx(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
}

CToolBarCtrlEx::~CToolBarCtrlEx() { ReleaseButtons(); }

void CToolBarCtrlEx::OnLButtonDown(Qt::KeyboardModifiers, QPoint point) {
  const int command = HitTest(point);
  if (command != -1) OnButtonCommand(static_cast<std::uint32_t>(command), 0);
}

void CToolBarCtrlEx::OnLButtonUp(Qt::KeyboardModifiers, QPoint) {}
void CToolBarCtrlEx::OnRButtonDown(Qt::KeyboardModifiers, QPoint) {}
void CToolBarCtrlEx::OnRButtonUp(Qt::KeyboardModifiers, QPoint) {}

std::string CToolBarCtrlEx::CommandTipText(std::uint32_t commandId) {
  const std::optional<std::string> text = settings::LoadStringText(static_cast<int>(commandId));
  if (!text) return {};
  QString tip = QString::fromStdString(*text);
  const qsizetype newline = tip.indexOf(QLatin1Char('\n'));
  if (newline >= 0) tip = tip.left(newline);
  return tip.left(kMaxTipLength).toStdString();
}

std::string CToolBarCtrlEx::GetButtonTip(std::uint32_t commandId) { return CommandTipText(commandId); }

bool CToolBarCtrlEx::Create(int controlId, int bitmapId, int imageWidth, int imageHeight, int buttonWidth,
                            int buttonHeight) {
  setObjectName(QString::number(controlId));
  return SetupButtons(bitmapId, imageWidth, imageHeight, buttonWidth, buttonHeight);
}

bool CToolBarCtrlEx::SetupButtons(int bitmapId, int imageWidth, int imageHeight, int buttonWidth, int buttonHeight) {
  m_bitmapId = bitmapId;
  return SetupButtons(LoadBitmapResource(bitmapId), imageWidth, imageHeight, buttonWidth, buttonHeight);
}

bool CToolBarCtrlEx::SetupButtons(const QImage& strip, int imageWidth, int imageHeight, int buttonWidth,
                                  int buttonHeight) {
  RemoveButtons();
  m_bitmap = strip;
  setIconSize(QSize(imageWidth, imageHeight));
  for (std::size_t i = 0; i < m_commandIds.size(); ++i) {
    const std::uint32_t command = m_commandIds[i];
    auto* action = new QAction(this);
    action->setData(command);
    if (!m_bitmap.isNull()) {
      action->setIcon(QIcon(QPixmap::fromImage(
          m_bitmap.copy(static_cast<int>(i) * imageWidth, 0, imageWidth, imageHeight))));
    }
    action->setToolTip(QString::fromStdString(GetButtonTip(command)));
    connect(action, &QAction::triggered, this, [this, command] {
      // The button's own notice at the release goes to the bar's parent window.
      if (auto* window = qobject_cast<platform::Window*>(parentWidget())) {
        window->DispatchMessage(platform::kMsgCommand, command, 0);
      }
    });
    auto* button = new ToolBarButton(this, this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedSize(buttonWidth, buttonHeight);
    button->setIconSize(QSize(imageWidth, imageHeight));
    m_made.push_back(action);
    m_made.push_back(addWidget(button));
    OnButtonAdded(m_bitmapId, static_cast<int>(i));
  }
  return true;
}

int CToolBarCtrlEx::OnButtonAdded(int, int) { return 0; }

int CToolBarCtrlEx::HitTest(QPoint point) const {
  for (QAction* action : actions()) {
    const QWidget* widget = widgetForAction(action);
    if (widget == nullptr || !widget->geometry().contains(point)) continue;
    if (const auto* button = qobject_cast<const QToolButton*>(widget); button && button->defaultAction()) {
      return static_cast<int>(button->defaultAction()->data().toUInt());
    }
    return static_cast<int>(action->data().toUInt());
  }
  return -1;
}

std::intptr_t CToolBarCtrlEx::OnButtonCommand(std::uint32_t commandId, int) {
  const platform::WindowHandle main = settings::MainWindowHandle();
  if (main == 0) return 0;
  return platform::SendMessage(main, platform::kMsgCommand, commandId, 0);
}

void CToolBarCtrlEx::RemoveButtons() {
  // Deleting a widget's action deletes the button with it.
  for (QAction* action : m_made) {
    removeAction(action);
    delete action;
  }
  m_made.clear();
}

void CToolBarCtrlEx::ReleaseButtons() {
  RemoveButtons();
  m_commandIds.clear();
  m_bitmap = QImage();
}

}  // namespace controls
