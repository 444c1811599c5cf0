#include "controls/ColorPalette.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include "controls/FOSysColors.h"
#include "platform/VirtualKeys.h"

namespace controls {
namespace {

// A rectangle from its four edges, the right and bottom ones outside.
QRect Edges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }

QRect Grown(const QRect& rect, int by) { return rect.adjusted(-by, -by, by, by); }

// A frame `width` pixels thick along the inside of the rectangle.
void FrameRegion(QPainter& painter, const QRect& rect, const QColor& colour, int width) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
  painter.fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
  painter.fillRect(QRect(rect.left(), rect.top(), width, rect.height()), colour);
  painter.fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), colour);
}

const QString kLineStyleCaption = QStringLiteral("设置线条风格...");

}  // namespace

void CFOColorCellObj::Draw(QPainter& painter) const {
  painter.fillRect(m_rect, ToQColor(theFOSysColors.face));
  const QRect swatch = m_rect.adjusted(m_inset, m_inset, -m_inset, -m_inset);
  painter.fillRect(swatch, ToQColor(m_colour));
  DrawFrame(painter, swatch, theFOSysColors.edgeShadow, theFOSysColors.edgeShadow);
}

void CFOColorCellObj::DrawSelection(QPainter& painter) const {
  FrameRegion(painter, m_rect.adjusted(1, 1, -1, -1), Qt::white, 2);
  FrameRegion(painter, Grown(m_rect, 1), Qt::black, 1);
}

const std::array<ColorRef, CFODropColorPaletteControl::kCells>& CFODropColorPaletteControl::ColourTable() {
  static const std::array<ColorRef, kCells> table{
      Rgb(255, 255, 255), Rgb(224, 224, 224), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(64, 64, 64),
      Rgb(0, 0, 0),       Rgb(255, 192, 192), Rgb(255, 128, 128), Rgb(255, 0, 0),     Rgb(192, 0, 0),
      Rgb(128, 0, 0),     Rgb(64, 0, 0),      Rgb(255, 224, 192), Rgb(255, 224, 128), Rgb(255, 192, 0),
      Rgb(255, 128, 0),   Rgb(128, 64, 0),    Rgb(128, 64, 64),   Rgb(255, 255, 192), Rgb(255, 255, 128),
      Rgb(255, 255, 0),   Rgb(192, 192, 0),   Rgb(128, 128, 0),   Rgb(64, 64, 0),     Rgb(192, 255, 192),
      Rgb(128, 255, 128), Rgb(0, 255, 0),     Rgb(0, 192, 0),     Rgb(0, 128, 0),     Rgb(0, 64, 0),
      Rgb(192, 255, 255), Rgb(128, 255, 255), Rgb(0, 255, 255),   Rgb(0, 192, 192),   Rgb(0, 128, 128),
      Rgb(0, 64, 64),     Rgb(192, 192, 255), Rgb(128, 128, 255), Rgb(0, 0, 255),     Rgb(0, 0, 192),
      Rgb(0, 0, 128),     Rgb(0, 0, 64),      Rgb(255, 192, 255), Rgb(255, 128, 255), Rgb(255, 0, 255),
      Rgb(192, 0, 192),   Rgb(128, 0, 128),   Rgb(64, 0, 64),
  };
  return table;
}

CFODropColorPaletteControl::CFODropColorPaletteControl()
    : m_moreCaption(QStringLiteral("更多颜色...")), m_font(DefaultGuiFont()) {}

void CFODropColorPaletteControl::Init(CFODropColorPaletteWnd* host, ColorRef colour, const QRect& client, bool popup) {
  m_host = host;
  m_current = colour;
  m_client = client;
  m_popup = popup;
  RecalcLayout();
}

void CFODropColorPaletteControl::Relayout(const QRect& client) {
  m_client = client;
  RecalcLayout();
}

void CFODropColorPaletteControl::FillColors() {
  const auto& table = ColourTable();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      m_cells[static_cast<std::size_t>(row * kColumns + column)].SetColor(
          table[static_cast<std::size_t>(column * kRows + row)]);
    }
  }
}

void CFODropColorPaletteControl::RecalcLayout() {
  FillColors();
  int left = m_client.left() + m_margin;
  int right = m_client.left() + m_client.width() - m_margin;
  int top = m_client.top() + 4;
  int bottom = m_client.top() + m_client.height() - m_margin;
  m_strip = QRect();
  // The "more colours" strip is always there.
  m_separator = Edges(left, bottom - 22, right, bottom - 18);
  m_strip = Edges(left, bottom - 18, right, bottom);
  m_fullStrip = m_strip;
  bottom -= 24;
  if (m_popup) top += 10;
  m_grid = Edges(left, top, right, bottom);
  const double width = right - left;
  const double height = bottom - top;
  const auto x = [&](int i) { return left + static_cast<int>(width * (1.0 / kColumns) * i); };
  const auto y = [&](int j) { return top + static_cast<int>(height * (1.0 / kRows) * j); };
  for (int k = 0; k < kCells; ++k) {
    const int column = k % kColumns;
    const int row = k / kColumns;
    m_cells[static_cast<std::size_t>(k)].SetRect(Edges(x(column), y(row), x(column + 1), y(row + 1)));
  }
}

int CFODropColorPaletteControl::CurrentCell() const {
  for (int k = 0; k < kCells; ++k) {
    if (m_cells[static_cast<std::size_t>(k)].GetColor() == m_current) return k;
  }
  return -1;
}

QRect CFODropColorPaletteControl::LineStyleHalf() const {
  return Edges(m_strip.left(), m_strip.top(), m_strip.left() + m_strip.width() / 2, m_strip.bottom() + 1);
}

QRect CFODropColorPaletteControl::MoreColorsPart() const {
  if (!m_lineStyle) return m_strip;
  return Edges(m_strip.left() + m_strip.width() / 2 + 1, m_strip.top(), m_strip.right() + 1, m_strip.bottom() + 1);
}

void CFODropColorPaletteControl::Draw(QPainter& painter) {
  painter.setFont(m_font);
  const ColorRef face = theFOSysColors.face;
  const ColorRef shadow = theFOSysColors.shadow;
  painter.fillRect(m_client, ToQColor(face));
  if (m_popup) {
    DrawFrame(painter,
              Edges(m_client.left() + m_margin, m_client.top() + 10, m_client.right() + 1 - m_margin,
                    m_client.top() + 12),
              shadow, Rgb(255, 255, 255));
  }
  DrawFrame(painter, m_client, Rgb(255, 255, 255), Rgb(0, 0, 0));
  DrawFrame(painter, m_client.adjusted(1, 1, -1, -1), face, shadow);

  const CFOColorCellObj* selected = nullptr;
  for (const CFOColorCellObj& cell : m_cells) {
    cell.Draw(painter);
    if (cell.GetColor() == m_current) selected = &cell;
  }
  if (selected != nullptr) selected->DrawSelection(painter);

  DrawFrame(painter, m_separator.adjusted(0, 0, 0, -2), shadow, Rgb(255, 255, 255));
  DrawButtons(painter, selected == nullptr);
  if (m_lineStyle && m_lineHot) DrawHotFrame(painter, LineStyleHalf());
  if (m_moreHot) DrawHotFrame(painter, MoreColorsPart());
}

void CFODropColorPaletteControl::DrawButtons(QPainter& painter, bool swatch) {
  const ColorRef face = theFOSysColors.face;
  const ColorRef shadow = theFOSysColors.shadow;
  painter.fillRect(m_strip, ToQColor(face));
  m_strip = m_fullStrip;
  QRect lineHalf;
  if (m_lineStyle) {
    lineHalf = LineStyleHalf();
    m_strip.setLeft(lineHalf.right() + 2);
  }
  QRect swatchRect;
  if (swatch) {
    swatchRect = Edges(m_strip.right() + 1 - 21, m_strip.top(), m_strip.right() + 1, m_strip.bottom() + 1);
    m_strip.setRight(m_strip.right() - 23);
  }
  const QRect textRect = m_strip.adjusted(2, 2, -2, -2);
  if (!m_moreCaption.isEmpty()) DrawCaption(painter, textRect, m_moreCaption, kButtonCaptionFormat, Rgb(0, 0, 0), false);
  if (m_lineStyle) {
    DrawCaption(painter, lineHalf.adjusted(2, 2, -2, -2), kLineStyleCaption, kButtonCaptionFormat, Rgb(0, 0, 0),
                false);
  }
  if (swatch) {
    DrawFrame(painter, swatchRect, shadow, Rgb(255, 255, 255));
    const QRect inner = swatchRect.adjusted(4, 4, -4, -4);
    painter.fillRect(inner, ToQColor(m_current));
    DrawFrame(painter, inner, shadow, shadow);
  }
  if (m_lineStyle) m_strip.setLeft(lineHalf.left());
}

void CFODropColorPaletteControl::DrawHotFrame(QPainter& painter, const QRect& rect) const {
  FrameRegion(painter, rect.adjusted(1, 1, -1, -1), Qt::white, 2);
  FrameRegion(painter, Grown(rect, 1), Qt::black, 1);
}

void CFODropColorPaletteControl::InvalidateArea(const QRect& rect) {
  if (m_host != nullptr) m_host->update(Grown(rect, 2));
}

const CFOColorCellObj* CFODropColorPaletteControl::HitTestSelect(QPoint point) {
  const CFOColorCellObj* old = nullptr;
  const CFOColorCellObj* hit = nullptr;
  for (const CFOColorCellObj& cell : m_cells) {
    if (old == nullptr && cell.GetColor() == m_current) old = &cell;
    if (hit == nullptr && cell.HitTest(point)) hit = &cell;
    if (old != nullptr && hit != nullptr) break;
  }
  if (hit != nullptr) {
    m_current = hit->GetColor();
    InvalidateArea(hit->GetBoundRect());
    if (old != nullptr) InvalidateArea(old->GetBoundRect());
  }
  return hit;
}

void CFODropColorPaletteControl::SelectColor(ColorRef colour) {
  const int before = CurrentCell();
  m_current = colour;
  const int now = CurrentCell();
  if (now >= 0) {
    InvalidateArea(Cell(now).GetBoundRect());
  } else {
    InvalidateButtons();  // the swatch shows the colour
  }
  if (before >= 0) InvalidateArea(Cell(before).GetBoundRect());
}

void CFODropColorPaletteControl::SetLineStyleEnabled(bool enabled, bool redraw) {
  m_lineStyle = enabled;
  if (redraw) InvalidateArea(m_strip);
}

void CFODropColorPaletteControl::OnMouseMove(QPoint point) {
  const bool wasHot = m_moreHot || m_lineHot;
  m_moreHot = false;
  m_lineHot = false;
  if (HitTestSelect(point) != nullptr || !m_strip.contains(point)) {
    if (wasHot) InvalidateArea(m_strip);
    return;
  }
  if (m_lineStyle && LineStyleHalf().contains(point)) {
    m_lineHot = true;
  } else {
    m_moreHot = true;
  }
  InvalidateArea(m_strip);
}

void CFODropColorPaletteControl::OnLButtonUp(QPoint point) {
  if (m_moreHot || m_lineHot) {
    m_moreHot = false;
    InvalidateArea(m_strip);
  }
  for (const CFOColorCellObj& cell : m_cells) {
    if (cell.HitTest(point)) {
      OnColorChosen(cell.GetColor());
      return;
    }
  }
  if (m_lineStyle && LineStyleHalf().contains(point)) {
    Report(kMsgPaletteLineStyle, m_current);
    return;
  }
  if (MoreColorsPart().contains(point)) Report(kMsgPaletteMoreColors, m_current);
}

void CFODropColorPaletteControl::OnKeyDown(int virtualKey, bool shift) {
  const int current = std::max(0, CurrentCell());
  int row = current / kColumns;
  int column = current % kColumns;
  switch (virtualKey) {
    case platform::vk::kEscape:
    case 0x03:  // cancel
      if (m_popup) OnCancel(m_current);
      return;
    case platform::vk::kReturn:
      if (m_popup) OnColorChosen(m_current);
      return;
    case platform::vk::kTab:
      if (shift) {
        if (m_host != nullptr && m_host->parentWidget() != nullptr) {
          if (QWidget* previous = m_host->previousInFocusChain()) previous->setFocus(Qt::BacktabFocusReason);
        }
      } else {
        Report(kMsgPaletteMoreColors, m_current);
      }
      return;
    case platform::vk::kLeft:
      if (current == 0) break;
      if (--column < 0) {
        column = kColumns - 1;
        --row;
      }
      break;
    case platform::vk::kRight:
      if (++column >= kColumns) {
        column = 0;
        if (++row >= kRows) row = 0;
      }
      break;
    case platform::vk::kUp:
      row = row == 0 ? kRows - 1 : row - 1;
      break;
    case platform::vk::kDown:
      row = row == kRows - 1 ? 0 : row + 1;
      break;
    default:
      return;
  }
  SelectColor(Cell(row * kColumns + column).GetColor());
}

void CFODropColorPaletteControl::Report(platform::MessageId message, ColorRef colour) {
  if (m_host != nullptr) m_host->PostNotice(message, colour);
  InvalidateButtons();
  if (m_popup && m_host != nullptr) m_host->hide();
}

void CFODropColorPaletteControl::OnColorChosen(ColorRef colour) {
  // A click on the line-style entry keeps its hot mark until the window closes: that closing
  // chooses nothing.
  if (m_lineHot) {
    InvalidateButtons();
    if (m_popup && m_host != nullptr) m_host->hide();
    return;
  }
  Report(kMsgPaletteColorChosen, colour);
}

void CFODropColorPaletteControl::OnCancel(ColorRef colour) { Report(kMsgPaletteCancelled, colour); }

// ---- The hosting windows ----

CFODropColorPaletteWnd::CFODropColorPaletteWnd() { setAttribute(Qt::WA_OpaquePaintEvent); }

CFODropColorPaletteWnd::~CFODropColorPaletteWnd() = default;

bool CFODropColorPaletteWnd::Create(const QRect& rect, QWidget* parent, platform::WindowHandle notify,
                                    ColorRef colour, bool popup) {
  m_popup = popup;
  m_notify = notify;
  if (popup) {
    setParent(parent, Qt::Popup | Qt::FramelessWindowHint);
  } else {
    setParent(parent);
  }
  setObjectName(QStringLiteral("CFODropColorPaletteWnd"));
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(rect);
  m_control = std::make_unique<CFODropColorPaletteControl>();
  m_control->Init(this, colour, QRect(QPoint(0, 0), rect.size()), popup);
  m_reported = false;
  show();
  update();
  return true;
}

void CFODropColorPaletteWnd::SetLineStyleEnabled(bool enabled, bool redraw) {
  if (m_control) m_control->SetLineStyleEnabled(enabled, redraw);
}

void CFODropColorPaletteWnd::PostNotice(platform::MessageId message, ColorRef colour) {
  m_reported = true;
  platform::PostMessage(Handle(), message, colour, 0);
}

platform::LResult CFODropColorPaletteWnd::OnMessage(platform::MessageId message, platform::WParam wParam,
                                                    platform::LParam lParam) {
  switch (message) {
    case kMsgPaletteColorChosen:
    case kMsgPaletteCancelled:
    case kMsgPaletteMoreColors:
    case kMsgPaletteLineStyle:
      platform::PostMessage(m_notify, message, wParam, lParam);
      if (m_popup) hide();
      return 0;
    default:
      return platform::Window::OnMessage(message, wParam, lParam);
  }
}

void CFODropColorPaletteWnd::OnPaint(QPainter& painter, const QRect&) {
  if (!m_control) return;
  // One off-screen picture per paint, copied once.
  QPixmap memory(size() * devicePixelRatioF());
  memory.setDevicePixelRatio(devicePixelRatioF());
  {
    QPainter offscreen(&memory);
    m_control->Draw(offscreen);
  }
  painter.drawPixmap(0, 0, memory);
}

void CFODropColorPaletteWnd::OnSize(int width, int height) {
  if (m_control) m_control->Relayout(QRect(0, 0, width, height));
}

void CFODropColorPaletteWnd::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  if (m_control) m_control->OnMouseMove(point);
}

void CFODropColorPaletteWnd::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  // Only while the left button holds the mouse here.
  if ((buttons & Qt::LeftButton) && m_control) m_control->OnMouseMove(point);
}

void CFODropColorPaletteWnd::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers) {
  if (button == Qt::LeftButton && m_control) m_control->OnLButtonUp(point);
}

void CFODropColorPaletteWnd::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool) {
  const int virtualKey = platform::VirtualKeyOf(key);
  if (m_control) m_control->OnKeyDown(virtualKey, (modifiers & Qt::ShiftModifier) || key == Qt::Key_Backtab);
}

bool CFODropColorPaletteWnd::focusNextPrevChild(bool) { return false; }

CFODropColorPopupWnd::CFODropColorPopupWnd() = default;

QPoint CFODropColorPopupWnd::Placement(std::uint32_t style, const QRect& anchor, QSize size, const QRect& workArea) {
  const int workRight = workArea.left() + workArea.width();
  const int workBottom = workArea.top() + workArea.height();
  const int anchorRight = anchor.left() + anchor.width();
  const int anchorBottom = anchor.top() + anchor.height();
  int x = 0;
  if (style & kPaletteDropBelow) {
    x = anchor.left() + size.width() >= workRight ? anchorRight - size.width() : anchor.left();
  } else {
    x = anchorRight + size.width() >= workRight ? anchor.left() - size.width() : anchorRight;
  }
  const int y = anchorBottom + size.height() >= workBottom ? anchor.top() - size.height() : anchorBottom;
  return {x, y};
}

bool CFODropColorPopupWnd::Create(std::uint32_t style, const QRect& anchor, platform::WindowHandle owner,
                                  ColorRef colour, int width, int height) {
  if (width <= 0 || height <= 0) return false;
  const QScreen* screen = QGuiApplication::screenAt(anchor.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect workArea = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  const QPoint at = Placement(style, anchor, {width, height}, workArea);
  platform::Window* ownerWindow = platform::Window::FromHandle(owner);
  if (!CFODropColorPaletteWnd::Create(QRect(at, QSize(width, height)), ownerWindow, owner, colour, true)) return false;
  activateWindow();
  setFocus(Qt::PopupFocusReason);
  return true;
}

void CFODropColorPopupWnd::OnDeactivate() {
  if (IsDestroyed() || HasReported() || Control() == nullptr) return;
  Control()->OnColorChosen(Control()->CurrentColor());
}

void CFODropColorPopupWnd::changeEvent(QEvent* event) {
  CFODropColorPaletteWnd::changeEvent(event);
  // The desktop's colours changed: only the open palette reads them again, and repaints whole.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
      event->type() == QEvent::ThemeChange) {
    theFOSysColors.Refresh();
    update();
  }
  if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) OnDeactivate();
}

void CFODropColorPopupWnd::hideEvent(QHideEvent* event) {
  CFODropColorPaletteWnd::hideEvent(event);
  // A popup closed by a click elsewhere loses the activation this way.
  OnDeactivate();
}

void CFODropColorPopupWnd::showEvent(QShowEvent* event) {
  CFODropColorPaletteWnd::showEvent(event);
  m_reported = false;
}

}  // namespace controls
