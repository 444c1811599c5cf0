#include "controls/HoverButton.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include "controls/skin/DrawGuards.h"
#include "settings/DrawHelpers.h"

namespace controls {
namespace {

HoverButtonMenuHandler& MenuHandler() {
  static HoverButtonMenuHandler handler;
  return handler;
}

}  // namespace

void InstallHoverButtonMenuHandler(HoverButtonMenuHandler handler) { MenuHandler() = std::move(handler); }

bool HoverButtonOpensMenu(std::uint32_t commandId) {
  return commandId == 28775 || commandId == 28776 || commandId == 28777 || commandId == 30049;
}

CHoverButton::CHoverButton(std::uint32_t commandId, QWidget* parent) : QPushButton(parent), m_commandId(commandId) {
  setMouseTracking(true);
  m_tracker.Init(this, CHoverTracker::kInvalidate);
}

CHoverButton::~CHoverButton() = default;

void CHoverButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CMemoryPaintDC memory(painter, rect());
  if (!memory.isActive()) return;
  CStockFontSelector font(memory);
  const bool disabled = !isEnabled();
  const bool selected = isDown();
  const bool hovered = m_tracker.IsHover();
  ColorRef pen = HLSTransform(GetSysColor(SysColor::ButtonFace), 20, 0);
  ColorRef brush = pen;
  if (!disabled && (hovered || selected)) {
    pen = GetSysColor(SysColor::Highlight);
    brush = selected ? HLSTransform(GetSysColor(SysColor::Highlight), 50, -50)
                     : HLSTransform(GetSysColor(SysColor::Highlight), 80, -66);
  }
  const ColorRef textColour = disabled   ? GetSysColor(SysColor::GrayText)
                        : selected ? Rgb(240, 240, 240)
                        : hovered  ? Rgb(0, 0, 0)
                                   : GetSysColor(SysColor::ButtonText);
  QRect item = rect();
  {
    CPenSelector penSelector(memory, pen);
    CBrushSelector brushSelector(memory, brush);
    memory.drawRect(item.adjusted(0, 0, -1, -1));
  }
  if (hovered && !disabled) {
    DrawCaption(memory, item.translated(1, 1), this->text(), kButtonCaptionFormat, Rgb(180, 180, 180));
    item.translate(-1, -1);
  }
  DrawCaption(memory, item, this->text(), kButtonCaptionFormat, textColour);
}

void CHoverButton::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  m_tracker.OnMouseMove(this);
}

void CHoverButton::leaveEvent(QEvent* event) {
  m_tracker.OnMouseLeave(this);
  QPushButton::leaveEvent(event);
}

void CHoverButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && HoverButtonOpensMenu(m_commandId) && MenuHandler() &&
      MenuHandler()(*this, m_commandId)) {
    return;
  }
  QPushButton::mousePressEvent(event);
}

}  // namespace controls
