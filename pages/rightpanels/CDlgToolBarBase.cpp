#include "pages/rightpanels/CDlgToolBarBase.h"

#include <QtGui/QPainter>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QToolButton>

#include <cstdlib>

#include "controls/dialogs/DialogTemplate.h"

namespace pages::rightpanels {
namespace {

constexpr int kCloseButtonSize = 14;

const controls::DialogTemplate& EmptyBarTemplate() {
  if (const controls::DialogTemplate* found = controls::FindDialogTemplate(kEmptyBarTemplate)) return *found;
  controls::DialogTemplate bar;
  bar.id = kEmptyBarTemplate;
  bar.size = QSize(0, 0);
  bar.style = controls::dialog_style::kChild;
  controls::RegisterDialogTemplate(bar);
  return *controls::FindDialogTemplate(kEmptyBarTemplate);
}

Qt::DockWidgetArea AreaOfStyle(std::uint32_t style) {
  if ((style & bar_style::kAlignLeft) != 0) return Qt::LeftDockWidgetArea;
  if ((style & bar_style::kAlignTop) != 0) return Qt::TopDockWidgetArea;
  if ((style & bar_style::kAlignBottom) != 0) return Qt::BottomDockWidgetArea;
  return Qt::RightDockWidgetArea;
}

}  // namespace

CDlgToolBarBase::CDlgToolBarBase() {
  // The bar's object goes when its window has gone.
  SetAutoDelete(true);
  setAutoFillBackground(false);
  setMinimumSize(0, 0);
}

CDlgToolBarBase::~CDlgToolBarBase() = default;

bool CDlgToolBarBase::CreateBar(QMainWindow* host, int id, std::uint32_t style) {
  if (host == nullptr) return false;
  m_host = host;
  m_style = style;
  // The host's first layouts come before it has room: the bar keeps its size until given it.
  m_intended = m_size;
  m_settled = false;
  if (OnCreate() != 0) return false;
  if (!CreateIndirect(host, EmptyBarTemplate(), AreaOfStyle(style), id)) return false;
  setMinimumSize(0, 0);
  if (QDockWidget* dock = DockWidget()) {
    dock->setMinimumSize(0, 0);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  }
  ApplySizeToDock();
  m_savedSize = m_size;
  return true;
}

std::uint32_t CDlgToolBarBase::DockSide() const {
  QDockWidget* dock = DockWidget();
  if (dock == nullptr || m_host == nullptr) return m_style & bar_style::kAlignAny;
  if (dock->isFloating()) return 0;
  switch (m_host->dockWidgetArea(dock)) {
    case Qt::LeftDockWidgetArea: return bar_style::kAlignLeft;
    case Qt::TopDockWidgetArea: return bar_style::kAlignTop;
    case Qt::BottomDockWidgetArea: return bar_style::kAlignBottom;
    case Qt::RightDockWidgetArea: return bar_style::kAlignRight;
    default: return m_style & bar_style::kAlignAny;
  }
}

std::uint32_t CDlgToolBarBase::BarStyle() const {
  std::uint32_t style = m_style & ~(bar_style::kAlignAny | bar_style::kFloating);
  const std::uint32_t side = DockSide();
  return side == 0 ? style | bar_style::kFloating : style | side;
}

bool CDlgToolBarBase::IsDockedHorizontally() const {
  return (DockSide() & (bar_style::kAlignTop | bar_style::kAlignBottom)) != 0;
}

bool CDlgToolBarBase::IsDockedVertically() const {
  return (DockSide() & (bar_style::kAlignLeft | bar_style::kAlignRight)) != 0;
}

void CDlgToolBarBase::ApplyPendingSize() {
  if (!m_settled) ApplySizeToDock();
}

void CDlgToolBarBase::ApplySizeToDock() {
  QDockWidget* dock = DockWidget();
  if (dock == nullptr || m_host == nullptr || dock->isFloating()) return;
  m_intended = m_size;
  m_settled = false;
  if (IsDockedVertically()) m_host->resizeDocks({dock}, {std::max(m_size.width(), 0)}, Qt::Horizontal);
  if (IsDockedHorizontally()) m_host->resizeDocks({dock}, {std::max(m_size.height(), 0)}, Qt::Vertical);
}

void CDlgToolBarBase::EndUserResize() {
  if (!m_settled) {
    // The user's own size from now on.
    m_settled = true;
    if (!size().isEmpty()) m_size = size();
  }
  if (m_size == m_savedSize) return;
  m_savedSize = m_size;
  SaveSettings();
}

int CDlgToolBarBase::OnCreate() {
  if (WantsCloseButton()) {
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("X"));
    m_close->setAutoRaise(true);
    m_close->resize(kCloseButtonSize, kCloseButtonSize);
    connect(m_close, &QToolButton::clicked, this, [this] { ShowBar(0); });
  }
  return 0;
}

void CDlgToolBarBase::ShowBar(int how) {
  const bool shown = IsBarShown();
  std::uint32_t command = 0;
  if (how == -1) command = shown ? kBarHideCommand : kBarShowCommand;
  if (how == 0 && shown) command = kBarHideCommand;
  if (how == 5 && !shown) command = kBarShowCommand;
  if (command != 0) OnCommand(command);
}

bool CDlgToolBarBase::IsBarShown() const {
  QDockWidget* dock = DockWidget();
  const bool visible = dock != nullptr ? !dock->isHidden() && !isHidden() : isVisible();
  if (!visible) return false;
  if (IsDockedVertically()) return width() > 1;
  if (IsDockedHorizontally()) return height() > 1;
  return true;
}

std::optional<Qt::CursorShape> CDlgToolBarBase::CalcSizingEdge(QRect& rect, int size, int kind) {
  if (kind != 1) return std::nullopt;
  switch (DockSide()) {
    case bar_style::kAlignLeft:
      rect.setLeft(rect.right() - size + 1);
      return Qt::SizeHorCursor;
    case bar_style::kAlignRight:
      rect.setRight(rect.left() + size - 1);
      return Qt::SizeHorCursor;
    case bar_style::kAlignTop:
      rect.setTop(rect.bottom() - size + 1);
      return Qt::SizeVerCursor;
    case bar_style::kAlignBottom:
      rect.setBottom(rect.top() + size - 1);
      return Qt::SizeVerCursor;
    default:
      return std::nullopt;
  }
}

int CDlgToolBarBase::OnPageNotify(int, int, const foundation::CStockRecord*) { return 0; }

int CDlgToolBarBase::OnMarketChanged(std::uint16_t) { return 0; }

bool CDlgToolBarBase::OnEraseBkgnd(QPainter&) { return false; }

void CDlgToolBarBase::OnSize(int width, int height) {
  controls::CDialogBarBase::OnSize(width, height);
  if (m_close != nullptr) m_close->move(std::max(width - kCloseButtonSize - 2, 0), 2);
  if (width <= 0 || height <= 0) return;
  if (!m_settled) {
    const bool given = IsDockedVertically()     ? std::abs(width - m_intended.width()) <= 1
                       : IsDockedHorizontally() ? std::abs(height - m_intended.height()) <= 1
                                                : true;
    if (!given) {
      // The host has not made room yet: the bar keeps the size it asked for.
      LayoutContent();
      return;
    }
    m_settled = true;
  }
  if (QSize(width, height) != m_size) {
    m_previousSize = m_size;
    m_size = QSize(width, height);
  }
  LayoutContent();
}

void CDlgToolBarBase::OnPaint(QPainter& painter, const QRect& dirty) {
  if (!OnEraseBkgnd(painter)) controls::CDialogBarBase::OnPaint(painter, dirty);
}

void CDlgToolBarBase::OnDestroy() {
  DestroyContent();
  controls::CDialogBarBase::OnDestroy();
}

bool CDlgToolBarBase::OnCommand(std::uint32_t id) {
  if (id == kBarHideCommand || id == kBarShowCommand) {
    QDockWidget* dock = DockWidget();
    QWidget* shown = dock != nullptr ? static_cast<QWidget*>(dock) : this;
    shown->setVisible(id == kBarShowCommand);
    if (id == kBarShowCommand) {
      show();
      // A bar collapsed to nothing comes back at its previous size.
      if (!IsBarShown() && !m_previousSize.isEmpty()) m_size = m_previousSize;
      ApplySizeToDock();
    }
    return true;
  }
  return controls::CDialogBarBase::OnCommand(id);
}

void CDlgToolBarBase::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  const bool dragging = IsDragging();
  controls::CDialogBarBase::OnMouseUp(button, point, modifiers);
  if (dragging && button == Qt::LeftButton) SaveSettings();
}

}  // namespace pages::rightpanels
