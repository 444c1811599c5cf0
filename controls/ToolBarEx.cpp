#include "controls/ToolBarEx.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionToolBar>
#include <map>

#include "controls/Resources.h"
#include "controls/ToolBarCtrlEx.h"
#include "platform/Window.h"

namespace controls {
namespace {

constexpr int kLargeIconScale = 2;

std::map<int, ToolBarResource>& ToolBarResources() {
  static std::map<int, ToolBarResource> resources;
  return resources;
}

// The nearest window of the system that holds a widget.
platform::Window* OwnerWindow(QWidget* widget) {
  for (QWidget* w = widget != nullptr ? widget->parentWidget() : nullptr; w != nullptr; w = w->parentWidget()) {
    if (auto* window = qobject_cast<platform::Window*>(w)) return window;
  }
  return nullptr;
}

}  // namespace

bool RegisterToolBarResource(int number, ToolBarResource resource) {
  if (number < 0 || resource.commands.empty()) return false;
  ToolBarResources()[number] = std::move(resource);
  return true;
}

const ToolBarResource* FindToolBarResource(int number) {
  const auto it = ToolBarResources().find(number);
  return it != ToolBarResources().end() ? &it->second : nullptr;
}

CToolBarEx::CToolBarEx(QWidget* parent) : QToolBar(parent) {}

CToolBarEx::~CToolBarEx() = default;

std::string CToolBarEx::SavedLayoutName() const {
  return m_resourceNumber == -1 ? std::string() : "ToolBars-" + std::to_string(m_resourceNumber);
}

std::vector<std::uint32_t> CToolBarEx::ButtonCommands() const {
  std::vector<std::uint32_t> commands;
  for (const QAction* action : actions()) {
    commands.push_back(action->isSeparator() ? 0 : action->data().toUInt());
  }
  return commands;
}

void CToolBarEx::DrawGripper(QPainter& painter, const QRect& rect) {
  // Two columns of dots, a light one over a dark one so the grip reads on any face.
  painter.save();
  for (int y = rect.top() + 2; y + 1 < rect.bottom(); y += 3) {
    for (int x = rect.left() + 1; x + 1 < rect.right(); x += 3) {
      painter.fillRect(x + 1, y + 1, 1, 1, palette().light());
      painter.fillRect(x, y, 1, 1, palette().dark());
    }
  }
  painter.restore();
}

void CToolBarEx::OnLButtonDown(Qt::KeyboardModifiers, QPoint) {}

void CToolBarEx::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) OnLButtonDown(event->modifiers(), event->position().toPoint());
  QToolBar::mousePressEvent(event);
}

void CToolBarEx::paintEvent(QPaintEvent* event) {
  QToolBar::paintEvent(event);
  if (!isMovable()) return;
  QStyleOptionToolBar option;
  initStyleOption(&option);
  const QRect handle = style()->subElementRect(QStyle::SE_ToolBarHandle, &option, this);
  if (handle.isEmpty()) return;
  QPainter painter(this);
  painter.fillRect(handle, palette().button());
  DrawGripper(painter, handle);
}

bool CToolBarEx::LoadResource(int number) {
  const ToolBarResource* resource = FindToolBarResource(number);
  if (resource == nullptr) return false;
  m_loaded = *resource;
  return true;
}

void CToolBarEx::RebuildButtons(const std::string*) {
  clear();
  const std::vector<QPixmap> images =
      m_loaded.bitmapId != 0 ? LoadImageList(m_loaded.bitmapId, m_loaded.imageWidth, m_loaded.maskColour)
                             : std::vector<QPixmap>{};
  std::size_t image = 0;
  for (const std::uint32_t command : m_loaded.commands) {
    if (command == 0) {
      addSeparator();
      continue;
    }
    QAction* action = addAction(QString::fromStdString(CToolBarCtrlEx::CommandTipText(command)));
    action->setData(command);
    if (image < images.size()) action->setIcon(QIcon(images[image]));
    ++image;
    connect(action, &QAction::triggered, this, [this, command] {
      if (platform::Window* owner = OwnerWindow(this)) owner->DispatchMessage(platform::kMsgCommand, command, 0);
    });
  }
  const int scale = m_iconOption == IconOption::kLarge ? kLargeIconScale : 1;
  setIconSize(QSize(m_loaded.imageWidth * scale, m_loaded.imageHeight * scale));
  switch (m_textOption) {
    case TextOption::kNone: setToolButtonStyle(Qt::ToolButtonIconOnly); break;
    case TextOption::kBelow: setToolButtonStyle(Qt::ToolButtonTextUnderIcon); break;
    case TextOption::kBeside: setToolButtonStyle(Qt::ToolButtonTextBesideIcon); break;
  }
}

CFrameToolBar::CFrameToolBar(QWidget* parent) : CToolBarEx(parent) {}

CFrameToolBar::~CFrameToolBar() = default;

bool CFrameToolBar::LoadToolBar(std::uint32_t resourceNumber) {
  const int number = static_cast<int>(resourceNumber);
  SetResourceNumber(number);
  const bool loaded = LoadResource(number);
  RebuildButtons(nullptr);
  adjustSize();
  updateGeometry();
  return loaded;
}

void CFrameToolBar::DrawGripper(QPainter& painter, const QRect& rect) { CToolBarEx::DrawGripper(painter, rect); }

void CFrameToolBar::OnLButtonDown(Qt::KeyboardModifiers flags, QPoint point) { CToolBarEx::OnLButtonDown(flags, point); }

}  // namespace controls
