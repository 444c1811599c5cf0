#include "controls/skin/DrawGuards.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPaintDevice>
#include <QtGui/QPalette>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>
#include <algorithm>

#include "platform/Window.h"
#include "settings/CMainHost.h"
#include "settings/DrawHelpers.h"

namespace controls {

QColor ToQColor(ColorRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

ColorRef FromQColor(const QColor& color) { return Rgb(color.red(), color.green(), color.blue()); }

ColorRef GetSysColor(SysColor which) {
  const QPalette palette = QGuiApplication::palette();
  auto active = [&](QPalette::ColorRole role) { return FromQColor(palette.color(QPalette::Active, role)); };
  switch (which) {
    case SysColor::ButtonFace:
      return active(QPalette::Button);
    case SysColor::ButtonShadow:
      return active(QPalette::Dark);
    case SysColor::ButtonHighlight:
      return active(QPalette::Light);
    case SysColor::ButtonText:
      return active(QPalette::ButtonText);
    case SysColor::DarkShadow:
      return active(QPalette::Shadow);
    case SysColor::Light3d:
      return active(QPalette::Midlight);
    case SysColor::GrayText:
      return FromQColor(palette.color(QPalette::Disabled, QPalette::Text));
    case SysColor::Highlight:
      return active(QPalette::Highlight);
    case SysColor::HighlightText:
      return active(QPalette::HighlightedText);
    case SysColor::InfoBackground:
      return active(QPalette::ToolTipBase);
    case SysColor::InfoText:
      return active(QPalette::ToolTipText);
    case SysColor::Window:
      return active(QPalette::Base);
    case SysColor::MenuText:
      return active(QPalette::WindowText);
  }
  return 0;
}

QFont DefaultGuiFont() { return QApplication::font(); }

QWidget* MainFrameWidget() {
  platform::Window* main = platform::Window::FromHandle(settings::MainWindowHandle());
  return main ? main->window() : nullptr;
}

// ---- Colour transforms ----

std::uint32_t RgbToHls(ColorRef colour) {
  const double r = RedOf(colour);
  const double g = GreenOf(colour);
  const double b = BlueOf(colour);
  const double max = std::max({r, g, b});
  const double min = std::min({r, g, b});
  const double lightness = (max + min) / 510.0;
  double saturation = 0.0;
  double hue = 0.0;
  if (max != min) {
    const double d = max - min;
    saturation = lightness <= 0.5 ? d / (max + min) : d / (510.0 - max - min);
    const double rc = (max - r) / d;
    const double gc = (max - g) / d;
    const double bc = (max - b) / d;
    // Blue is tested first, then green: a tie for the largest channel goes that way.
    if (b == max) {
      hue = (4.0 + gc - rc) * 60.0;
    } else if (g == max) {
      hue = (2.0 + rc - bc) * 60.0;
    } else {
      hue = (6.0 + bc - gc) * 60.0;
    }
    if (hue > 360.0) hue -= 360.0;
  }
  const auto h = static_cast<std::uint32_t>(static_cast<int>(hue * 255.0 / 360.0) & 0xFF);
  const auto l = static_cast<std::uint32_t>(static_cast<int>(lightness * 255.0) & 0xFF);
  const auto s = static_cast<std::uint32_t>(static_cast<int>(saturation * 255.0) & 0xFF);
  return h | (l << 8) | (s << 16);
}

std::uint8_t HueToRgb(double m1, double m2, double hue) {
  if (hue > 360.0) hue -= 360.0;
  if (hue < 0.0) hue += 360.0;
  double value = m1;
  if (hue < 60.0) {
    value = m1 + (m2 - m1) * hue / 60.0;
  } else if (hue < 180.0) {
    value = m2;
  } else if (hue < 240.0) {
    value = m1 + (m2 - m1) * (240.0 - hue) / 60.0;
  }
  return static_cast<std::uint8_t>(static_cast<int>(value * 255.0));
}

ColorRef HlsToRgb(std::uint32_t hls) {
  const int hueByte = static_cast<int>(hls & 0xFF);
  const int lightByte = static_cast<int>((hls >> 8) & 0xFF);
  const double s = static_cast<double>((hls >> 16) & 0xFF) / 255.0;
  if (s == 0.0) return Rgb(lightByte, lightByte, lightByte);
  const double l = lightByte / 255.0;
  const double m2 = l <= 0.5 ? l + l * s : l + s - l * s;
  const double m1 = 2.0 * l - m2;
  const double h = hueByte * 360.0 / 255.0;
  return Rgb(HueToRgb(m1, m2, h + 120.0), HueToRgb(m1, m2, h), HueToRgb(m1, m2, h - 120.0));
}

namespace {

int MoveComponent(int value, int percent) {
  if (percent > 0) return value + (255 - value) * percent / 100;
  if (percent < 0) return value * (percent + 100) / 100;
  return value;
}

}  // namespace

ColorRef HLSTransform(ColorRef colour, int percentL, int percentS) {
  const std::uint32_t hls = RgbToHls(colour);
  const int l = MoveComponent(static_cast<int>((hls >> 8) & 0xFF), percentL) & 0xFF;
  const int s = MoveComponent(static_cast<int>((hls >> 16) & 0xFF), percentS) & 0xFF;
  return HlsToRgb((hls & 0xFF) | (static_cast<std::uint32_t>(l) << 8) | (static_cast<std::uint32_t>(s) << 16));
}

// ---- Off-screen painting ----

namespace {

QRect ClipBoxOf(const QPainter& target) {
  if (target.hasClipping()) return target.clipBoundingRect().toAlignedRect();
  const QPaintDevice* device = target.device();
  if (device == nullptr) return {};
  return target.transform().inverted().mapRect(QRect(0, 0, device->width(), device->height()));
}

}  // namespace

CMemoryPaintDC::CMemoryPaintDC(QPainter& target, const QRect& area)
    : m_target(target), m_area(area.isEmpty() ? ClipBoxOf(target) : area) {
  const int width = std::max(0, m_area.x() + m_area.width());
  const int height = std::max(0, m_area.y() + m_area.height());
  if (width == 0 || height == 0) return;  // nothing to paint: drawing has no effect
  m_picture = QImage(width, height, QImage::Format_RGB32);
  if (m_picture.isNull()) return;
  m_picture.fill(Qt::black);
  begin(&m_picture);
  setFont(target.font());
  setPen(target.pen());
  setBrush(target.brush());
  setClipRect(m_area);
}

CMemoryPaintDC::~CMemoryPaintDC() {
  if (!isActive()) return;
  end();
  const QPainter::CompositionMode mode = m_target.compositionMode();
  m_target.setCompositionMode(QPainter::CompositionMode_Source);
  m_target.drawImage(m_area.topLeft(), m_picture, m_area);
  m_target.setCompositionMode(mode);
}

CPenSelector::CPenSelector(QPainter& painter, ColorRef colour)
    : m_painter(painter), m_previous(painter.pen()), m_colour(colour) {
  m_painter.setPen(QPen(ToQColor(colour), 1, Qt::SolidLine));
}

CPenSelector::~CPenSelector() { m_painter.setPen(m_previous); }

void CPenSelector::SetColor(ColorRef colour) {
  m_colour = colour;
  m_painter.setPen(QPen(ToQColor(colour), 1, Qt::SolidLine));
}

CBrushSelector::CBrushSelector(QPainter& painter, ColorRef colour)
    : m_painter(painter), m_previous(painter.brush()) {
  SetColor(colour);
}

CBrushSelector::~CBrushSelector() { m_painter.setBrush(m_previous); }

void CBrushSelector::SetColor(ColorRef colour) {
  if (colour == kHollowBrush) {
    m_painter.setBrush(Qt::NoBrush);
  } else {
    m_painter.setBrush(QBrush(ToQColor(colour), Qt::SolidPattern));
  }
}

CStockFontSelector::CStockFontSelector(QPainter& painter, int stockIndex, ColorRef colour)
    : m_painter(painter), m_previousFont(painter.font()), m_previousPen(painter.pen()) {
  SelectStockFont(stockIndex);
  if (colour != kKeepColour) SetTextColor(colour);
}

CStockFontSelector::~CStockFontSelector() {
  m_painter.setFont(m_previousFont);
  if (m_colourChanged) m_painter.setPen(m_previousPen);
}

void CStockFontSelector::SelectStockFont(int) {
  // Every stock font the controls ask for is the default user-interface font.
  m_painter.setFont(DefaultGuiFont());
}

void CStockFontSelector::SetTextColor(ColorRef colour) {
  m_colourChanged = true;
  QPen pen = m_painter.pen();
  pen.setColor(ToQColor(colour));
  m_painter.setPen(pen);
}

CBoldFontSelector::CBoldFontSelector(QPainter& painter, bool bold)
    : m_painter(painter), m_previous(painter.font()) {
  const bool isBold = m_previous.weight() == QFont::Bold;
  if (bold == isBold) return;
  QFont font = m_previous;
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  m_painter.setFont(font);
  m_replaced = true;
}

CBoldFontSelector::~CBoldFontSelector() {
  if (m_replaced) m_painter.setFont(m_previous);
}

// ---- Small helpers ----

std::string GetWindowTextString(const QWidget* window) {
  if (window == nullptr) return {};
  QString text = window->windowTitle();
  if (text.isEmpty()) {
    const QVariant property = window->property("text");
    if (property.isValid()) text = property.toString();
  }
  return text.toStdString();
}

QRect GetClientRectOf(const QWidget* window) { return window ? window->rect() : QRect(); }

void DrawEdge(QPainter& painter, const QRect& rect, Edge edge) {
  if (rect.width() < 2 || rect.height() < 2) return;
  const ColorRef light = GetSysColor(SysColor::ButtonHighlight);
  const ColorRef light3d = GetSysColor(SysColor::Light3d);
  const ColorRef shadow = GetSysColor(SysColor::ButtonShadow);
  const ColorRef dark = GetSysColor(SysColor::DarkShadow);
  // Outer and inner rings: top-left colour, bottom-right colour.
  const ColorRef outerTopLeft = edge == Edge::Raised ? light3d : shadow;
  const ColorRef outerBottomRight = edge == Edge::Raised ? dark : light;
  const ColorRef innerTopLeft = edge == Edge::Raised ? light : dark;
  const ColorRef innerBottomRight = edge == Edge::Raised ? shadow : light3d;
  DrawFrame(painter, rect, outerTopLeft, outerBottomRight);
  DrawFrame(painter, rect.adjusted(1, 1, -1, -1), innerTopLeft, innerBottomRight);
}

void DrawFrame(QPainter& painter, const QRect& rect, ColorRef topLeft, ColorRef bottomRight) {
  painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), ToQColor(topLeft));
  painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), ToQColor(topLeft));
  painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), ToQColor(bottomRight));
  painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), ToQColor(bottomRight));
}

void DrawCaption(QPainter& painter, const QRect& rect, const QString& caption, std::uint32_t format,
                 ColorRef colour, bool showMnemonic) {
  int flags = Qt::TextSingleLine | (showMnemonic ? Qt::TextShowMnemonic : Qt::TextHideMnemonic);
  const std::uint32_t horizontal = format & 0x3;
  flags |= horizontal == settings::text_format::kCenter  ? Qt::AlignHCenter
           : horizontal == settings::text_format::kRight ? Qt::AlignRight
                                                         : Qt::AlignLeft;
  flags |= (format & settings::text_format::kVCenter) ? Qt::AlignVCenter
           : (format & settings::text_format::kBottom) ? Qt::AlignBottom
                                                       : Qt::AlignTop;
  const QPen previous = painter.pen();
  painter.setPen(ToQColor(colour));
  painter.drawText(rect, flags, caption);
  painter.setPen(previous);
}

// ---- Hover tracking ----

void CHoverTracker::Init(QWidget* owner, std::uint16_t flags) {
  m_owner = owner;
  m_flags = flags;
}

void CHoverTracker::NotifyOwner() {
  if (m_owner == nullptr) return;
  if (m_flags & kInvalidate) m_owner->update();
  if (m_flags & kFrameChanged) m_owner->updateGeometry();
}

bool CHoverTracker::OnMouseMove(QWidget* window) {
  if (window == nullptr) window = m_owner;
  if (m_hovering) {
    // Qt reports the leaving of every widget by itself: moving over another window only changes
    // which one is watched.
    if (window != m_tracked) m_tracked = window;
    return false;
  }
  m_hovering = true;
  m_tracked = window;
  NotifyOwner();
  return true;
}

bool CHoverTracker::OnMouseLeave(QWidget* window) {
  if (window == nullptr) window = m_owner;
  if (window != m_tracked || !m_hovering) return false;
  m_hovering = false;
  NotifyOwner();
  return true;
}

const std::uint32_t kButtonCaptionFormat =
    settings::text_format::kCenter | settings::text_format::kVCenter | settings::text_format::kSingleLine;

}  // namespace controls
