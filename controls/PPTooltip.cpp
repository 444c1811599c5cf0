#include "controls/PPTooltip.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <algorithm>

#include "settings/TipsAndLog.h"

namespace controls {
namespace {

constexpr std::array<int, CPPTooltip::kSizeCount> kBalloonSizes{16, 16, 12, 12, 4, 4, 12, 16, 16, 1, 1};
constexpr std::array<int, CPPTooltip::kSizeCount> kPlainSizes{0, 0, 3, 1, 0, 0, 0, 0, 0, 1, 1};
constexpr int kGradientBands = 64;

CTooltipMarkup::Palette DefaultPalette() {
  CTooltipMarkup::Palette palette{};
  const ColorRef fixed[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                            0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xC0C0C0, 0xFFFFFF, 0};
  std::copy(std::begin(fixed), std::end(fixed), palette.begin());
  palette[17] = GetSysColor(SysColor::InfoText);
  palette[18] = palette[19] = palette[20] = GetSysColor(SysColor::InfoBackground);
  palette[21] = 0xEE0000;
  palette[22] = 0x8B1A55;
  palette[23] = 0x0000FF;
  palette[24] = GetSysColor(SysColor::ButtonShadow);
  palette[25] = GetSysColor(SysColor::InfoText);
  return palette;
}

// 64 bands from colour a to colour b, across (horizontal) or down the rectangle.
void Gradient(QPainter& painter, const QRect& rect, ColorRef a, ColorRef b, bool horizontal) {
  const int size = horizontal ? rect.width() : rect.height();
  for (int i = 0; i < kGradientBands; ++i) {
    const int from = size * i / kGradientBands;
    const int to = size * (i + 1) / kGradientBands;
    if (to <= from) continue;
    const QRect band = horizontal ? QRect(rect.left() + from, rect.top(), to - from, rect.height())
                                  : QRect(rect.left(), rect.top() + from, rect.width(), to - from);
    painter.fillRect(band, ToQColor(MixColour(a, b, i, kGradientBands)));
  }
}

int Centred(int v, int n) { return n == 0 ? 0 : v * 255 / n - 127; }
int CubeOf(int c) { return c * c * c / 128 / 128; }

}  // namespace

CPPTooltip::CPPTooltip()
    : platform::Window(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                    Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("CPPTooltip"));
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  setAttribute(Qt::WA_TranslucentBackground, true);
  SetDefaultPalette();
  m_sizes = kBalloonSizes;
  m_markup.SetDefaultFont(QApplication::font("QStatusBar"));
}

CPPTooltip::~CPPTooltip() {
  if (m_watching && QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

bool CPPTooltip::CreateTipWindow(QWidget* parent, bool balloon) {
  m_parent = parent;
  m_markup.SetDefaultFont(QApplication::font("QStatusBar"));
  SetSizeSet(balloon);
  if (!m_watching && QCoreApplication::instance() != nullptr) {
    // Every event of the program passes the tip first, as the balloon hides on clicks and keys.
    QCoreApplication::instance()->installEventFilter(this);
    m_watching = true;
  }
  return true;
}

void CPPTooltip::SetPaletteColor(int index, ColorRef colour) {
  if (index >= 0 && index < CTooltipMarkup::kPaletteSize) m_markup.GetPalette()[static_cast<std::size_t>(index)] = colour;
}

void CPPTooltip::SetDefaultPalette() { m_markup.SetPalette(DefaultPalette()); }

ColorRef CPPTooltip::PaletteColor(int index) const {
  if (index < 0 || index >= CTooltipMarkup::kPaletteSize) return 0;
  return m_markup.GetPalette()[static_cast<std::size_t>(index)];
}

void CPPTooltip::SetSizeEntry(int index, int value) {
  if (index >= 0 && index < kSizeCount) m_sizes[static_cast<std::size_t>(index)] = value;
}

void CPPTooltip::SetSizeSet(bool balloon) { m_sizes = balloon ? kBalloonSizes : kPlainSizes; }

void CPPTooltip::ModifyStyleWord(std::uint32_t add, std::uint32_t remove, int tip) {
  if (tip >= 0 && tip < static_cast<int>(m_tips.size())) {
    TipRecord& record = m_tips[static_cast<std::size_t>(tip)];
    record.style = (record.style & ~remove) | add;
    record.overrideMask |= 0x01;
    return;
  }
  m_style = (m_style & ~remove) | add;
}

void CPPTooltip::SetPlacementDirection(int direction, int tip) {
  if (direction < 0 || direction > 3) return;
  if (tip >= 0 && tip < static_cast<int>(m_tips.size())) {
    m_tips[static_cast<std::size_t>(tip)].direction = direction;
    m_tips[static_cast<std::size_t>(tip)].overrideMask |= 0x08;
    return;
  }
  m_direction = direction;
  m_lastDirection = direction;
}

void CPPTooltip::SetBackgroundEffect(int effect, int granularity, int tip) {
  if (tip >= 0 && tip < static_cast<int>(m_tips.size())) {
    TipRecord& record = m_tips[static_cast<std::size_t>(tip)];
    record.effect = effect;
    record.granularity = static_cast<std::uint8_t>(granularity);
    record.overrideMask |= 0x02;
    return;
  }
  m_effect = effect;
  m_granularity = static_cast<std::uint8_t>(granularity);
}

void CPPTooltip::SetTimerDelay(int kind, int milliseconds) {
  if (kind == 3) m_showDelay = milliseconds;
  if (kind == 2) m_hideDelay = milliseconds;
}

void CPPTooltip::SetTip(QWidget* owner, const QString& text, const QIcon& icon, const std::optional<QRect>& rect,
                        std::uint32_t id) {
  TipRecord record;
  record.owner = owner;
  record.id = id;
  record.rect = rect.value_or(QRect());
  record.icon = icon;
  record.text = text;
  for (TipRecord& existing : m_tips) {
    const bool same = owner != nullptr ? existing.owner == owner && (!rect || existing.rect == *rect)
                                       : existing.id == id && existing.owner == nullptr;
    if (same) {
      existing = record;
      return;
    }
  }
  m_tips.push_back(record);
}

QPoint CPPTooltip::ToParent(QPoint global) const { return m_parent ? m_parent->mapFromGlobal(global) : global; }

int CPPTooltip::FindTipAt(QPoint point) const {
  const QPoint global = (m_behaviour & tip_behaviour::kClientPoints) || !m_parent ? point : m_parent->mapToGlobal(point);
  QWidget* under = QApplication::widgetAt(global);
  for (std::size_t i = 0; i < m_tips.size(); ++i) {
    const TipRecord& tip = m_tips[i];
    if (tip.owner == nullptr) {
      const QPoint at = (m_behaviour & tip_behaviour::kClientPoints) ? point : global;
      if (tip.id != 0 && (tip.rect.isEmpty() || tip.rect.contains(at))) return static_cast<int>(i);
    } else if (tip.owner == under) {
      const QPoint local = tip.owner->mapFromGlobal(global);
      if (tip.rect.isEmpty() || tip.rect.contains(local)) return static_cast<int>(i);
    }
  }
  return -1;
}

bool CPPTooltip::PointerOverBalloon(QPoint global) const {
  if (!isVisible()) return false;
  if (QApplication::widgetAt(global) == this) return true;
  const QRect window = geometry();
  QRect zone;
  switch (m_lastDirection) {
    case 0:
      zone = QRect(window.right() - 5, window.top(), 6, window.height() + 16);
      break;
    case 1:
      zone = QRect(window.left(), window.top(), 6, window.height() + 16);
      break;
    case 2:
      zone = QRect(window.right() - 5, window.top() - 16, 6, window.height() + 16);
      break;
    default:
      zone = QRect(window.left() + 6, window.top() - 16, 6, window.height() + 16);
      break;
  }
  return zone.contains(global);
}

void CPPTooltip::HideTip() {
  KillTimer(kShowTimer);
  KillTimer(kHideTimer);
  hide();
}

void CPPTooltip::RelayMessage(QObject*, QEvent* event) {
  if (m_tips.empty() || !m_parent) return;
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
      if (global == m_lastMouse) return;
      if (QApplication::activeWindow() == nullptr && !(m_style & tip_style::kWithoutActiveWindow)) return;
      m_lastMouse = global;
      const int hit = FindTipAt(ToParent(global));
      if (hit >= 0 && hit == m_displayed) {
        if (isVisible() && (m_behaviour & tip_behaviour::kKeepInside)) return;
        if (!(m_behaviour & tip_behaviour::kRestartInside)) {
          HideTip();
          return;
        }
      }
      if (hit >= 0) {
        const bool wasVisible = isVisible();
        m_displayed = -1;
        HideTip();
        m_pending = hit;
        if (!wasVisible) {
          SetTimer(kShowTimer, m_showDelay);
        } else {
          ShowPendingTip();
        }
        return;
      }
      if (PointerOverBalloon(global) && (m_behaviour & tip_behaviour::kKeepInside)) return;
      HideTip();
      m_pending = m_displayed = -1;
      if (m_behaviour & tip_behaviour::kForgetOnLeave) RemoveAllTips();
      return;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::KeyPress:
      HideTip();
      return;
    default:
      return;
  }
}

bool CPPTooltip::eventFilter(QObject* watched, QEvent* event) {
  if (!IsDestroyed()) RelayMessage(watched, event);
  return platform::Window::eventFilter(watched, event);
}

void CPPTooltip::OnTimer(platform::TimerId id) {
  if (id == kShowTimer) {
    KillTimer(kShowTimer);
    ShowPendingTip();
  } else if (id == kHideTimer) {
    const QPoint pointer = QCursor::pos();
    if (PointerOverBalloon(pointer) && (m_behaviour & tip_behaviour::kNoHideOverBalloon)) return;
    HideTip();
  }
}

void CPPTooltip::OnDestroy() {
  HideTip();
  if (m_watching && QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
  m_watching = false;
}

void CPPTooltip::ShowPendingTip() {
  HideTip();
  const QPoint pointer = QCursor::pos();
  const int hit = FindTipAt(ToParent(pointer));
  if (m_pending < 0 || m_pending >= static_cast<int>(m_tips.size()) || hit != m_pending || pointer != m_lastMouse) {
    return;
  }
  const QPoint display = pointer + (m_lastDirection >= 2 ? QPoint(8, 15) : QPoint(8, 0));
  ShowTipAt(m_pending, display);
}

TipRecord CPPTooltip::Completed(const TipRecord& tip) const {
  TipRecord out = tip;
  if (!(tip.overrideMask & 0x01)) out.style = m_style;
  if (!(tip.overrideMask & 0x02)) {
    out.effect = m_effect;
    out.granularity = m_granularity;
  }
  if (!(tip.overrideMask & 0x08)) out.direction = m_direction;
  if (!(tip.overrideMask & 0x10)) out.behaviour = m_behaviour;
  out.colours = {PaletteColor(18), PaletteColor(19), PaletteColor(20)};
  return out;
}

QSize CPPTooltip::WindowSizeFor(const TipRecord& tip, QSize content) const {
  int width = content.width() + 2 * m_sizes[kMarginX];
  int height = content.height() + 2 * m_sizes[kMarginY] + m_sizes[kAnchorHeight];
  if (tip.style & tip_style::kShadow) {
    width += m_sizes[kShadowX];
    height += m_sizes[kShadowY];
  }
  return {width, height};
}

void CPPTooltip::Place(QPoint display, QSize size, int& direction, QRect& placed) const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
  const int distance = m_sizes[kAnchorDistance];
  auto horizontal = [&](int d, int& left, int& right) {
    if (d == 1 || d == 3) {
      left = std::max(0, display.x() - distance);
      right = left + size.width();
    } else {
      right = std::min(screenSize.width(), display.x() + distance);
      left = right - size.width();
    }
    return left >= 0 && right <= screenSize.width();
  };
  auto vertical = [&](int d, int& top, int& bottom) {
    if (d == 0 || d == 1) {
      bottom = display.y();
      top = display.y() - size.height();
    } else {
      top = display.y();
      bottom = top + size.height();
    }
    return top >= 0 && bottom <= screenSize.height();
  };
  int left = 0, right = 0, top = 0, bottom = 0;
  if (!horizontal(direction, left, right)) {
    const int mirrored = direction ^ 1;  // 0<->1, 2<->3
    int l = 0, r = 0;
    if (horizontal(mirrored, l, r)) {
      left = l;
      right = r;
      direction = mirrored;
    } else {
      left = 0;
      right = size.width();
    }
  }
  if (!vertical(direction, top, bottom)) {
    const int mirrored = direction ^ 2;  // 0<->2, 1<->3
    int t = 0, b = 0;
    if (vertical(mirrored, t, b)) {
      top = t;
      bottom = b;
      direction = mirrored;
    } else {
      top = 0;
      bottom = size.height();
    }
  }
  placed = QRect(left, top, right - left, bottom - top);
  if ((m_current.style & tip_style::kShadow) && (direction == 0 || direction == 2)) {
    placed.translate(m_sizes[kShadowX], m_sizes[kShadowY]);
  }
}

void CPPTooltip::BuildShape(QSize size, int direction, QPoint anchorPoint) {
  QRect body(0, 0, size.width(), size.height());
  const bool shadow = (m_current.style & tip_style::kShadow) != 0;
  if (shadow) body.adjust(0, 0, -m_sizes[kShadowX], -m_sizes[kShadowY]);
  if (direction <= 1) {
    body.adjust(0, 0, 0, -m_sizes[kAnchorHeight]);
  } else {
    body.adjust(0, m_sizes[kAnchorHeight], 0, 0);
  }
  m_body = body;
  QRegion shape;
  if (m_current.style & tip_style::kRounded) {
    QPainterPath path;
    path.addRoundedRect(QRectF(body.adjusted(0, 0, 1, 1)), m_sizes[kCornerWidth] / 2.0, m_sizes[kCornerHeight] / 2.0);
    shape = QRegion(path.toFillPolygon().toPolygon());
  } else {
    shape = QRegion(body);
  }
  if (m_current.style & tip_style::kAnchor) {
    const int baseY = direction <= 1 ? body.y() + body.height() : body.y();
    int x1 = 0, x2 = 0;
    if (direction == 0 || direction == 2) {
      x1 = body.x() + body.width() - m_sizes[kAnchorDistance];
      x2 = x1 - m_sizes[kAnchorWidth];
    } else {
      x1 = body.x() + m_sizes[kAnchorDistance];
      x2 = x1 + m_sizes[kAnchorWidth];
    }
    shape += QRegion(QPolygon({anchorPoint, QPoint(x1, baseY), QPoint(x2, baseY)}));
  }
  m_shape = shape;
  m_shadow = shadow ? shape.translated(m_sizes[kShadowX], m_sizes[kShadowY]) : QRegion();
}

void CPPTooltip::RenderTexture(QSize size, int effect, int granularity) {
  const int w = std::max(size.width(), 1);
  const int h = std::max(size.height(), 1);
  const ColorRef start = m_current.colours[0];
  const ColorRef middle = m_current.colours[1];
  const ColorRef end = m_current.colours[2];
  QVector<QRgb> table(256);
  auto store = [&](int i, ColorRef c) {
    // Every entry moves 5% towards the start colour.
    const ColorRef moved = Rgb((RedOf(c) * 95 + RedOf(start) * 5) / 100, (GreenOf(c) * 95 + GreenOf(start) * 5) / 100,
                               (BlueOf(c) * 95 + BlueOf(start) * 5) / 100);
    table[i] = qRgb(RedOf(moved), GreenOf(moved), BlueOf(moved));
  };
  for (int i = 0; i <= 128; ++i) store(i, MixColour(end, middle, i, 128));
  for (int i = 1; i <= 128; ++i) store(127 + i, MixColour(middle, start, i, 128));
  auto random = [this] {
    m_randomState = m_randomState * 214013u + 2531011u;
    return static_cast<int>((m_randomState >> 16) & 0x7FFF);
  };
  const int g = granularity & 0xFF;
  const int k = g == 0 ? 1 : 2 * g;
  auto noise = [&] { return random() / std::max(1, 32767 / k) - g; };
  // Rows counted from the bottom, as such bitmaps are stored.
  std::vector<int> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  auto at = [&](int x, int y) -> int& { return pixels[static_cast<std::size_t>(y) * w + x]; };
  const int span = 255 - 2 * g;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int v = 0;
      switch (effect) {
        case 7:
          v = 128 + noise();
          break;
        case 8:
          v = g + (span / 2) * y / h + (w - x) * (span / 2) / w + noise();
          break;
        case 9:
          v = g + span * y / h + noise();
          break;
        case 10:
          v = g + (w - x) * span / w + noise();
          break;
        case 11:
          v = (128 - g) * CubeOf(Centred(y, h)) / 128 + 128 + noise();
          break;
        case 12:
          v = (128 - g) * CubeOf(Centred(w - x, w)) / 128 + 128 + noise();
          break;
        case 13:
          v = std::clamp((128 - g) * (CubeOf(Centred(y, h)) + CubeOf(Centred(w - x, w))) / 128 + 128, g, 255 - g) +
              noise();
          break;
        case 14: {
          v = (128 - 2 * g) * CubeOf(Centred(y, h)) / 128 + 128 + noise();
          const int r = std::max(1, std::min(w / 6, 16));
          const int quarter = std::max(1, h * h / 4);
          const int e = (w / 2 - r) + (y - h / 2) * (y - h / 2) * r / quarter;
          if (e < x - w / 2) v = (w - x) * 128 / r + g;
          if ((x - w / 2) + e < 0) v = (255 - g) - x * 128 / r;
          v += noise();
          break;
        }
        default:
          break;
      }
      at(x, y) = v & 0xFF;
    }
  }
  if (effect == 15) {
    std::fill(pixels.begin(), pixels.end(), 0);
    for (int streak = 0; streak < 200; ++streak) {
      const int cx = random() / std::max(1, 32767 / w);
      const int cyTop = random() / std::max(1, 32767 / h);
      const int length = random() / std::max(1, 32767 / std::min(w, h));
      const int value = random() / 819;
      for (int j = 0; j < length / 2; ++j) {
        // Counted from the top here.
        if (cx - j > 0 && cyTop + j < h) at(cx - j, h - 1 - (cyTop + j)) = value & 0xFF;
        if (cx + j < w && cyTop - j > 0) at(cx + j, h - 1 - (cyTop - j)) = value & 0xFF;
      }
    }
    const int s = (255 - 2 * g - 40) / 2;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        at(x, y) = (at(x, y) + s * y / h + (w - x) * s / w + random() / std::max(1, 32767 / k)) & 0xFF;
      }
    }
  }
  m_texture = QImage(w, h, QImage::Format_Indexed8);
  m_texture.setColorTable(table);
  for (int y = 0; y < h; ++y) {
    uchar* row = m_texture.scanLine(h - 1 - y);
    for (int x = 0; x < w; ++x) row[x] = static_cast<uchar>(at(x, y));
  }
}

bool CPPTooltip::ShowTipAt(int index, QPoint display) {
  if (index < 0 || index >= static_cast<int>(m_tips.size())) return false;
  m_current = Completed(m_tips[static_cast<std::size_t>(index)]);
  if (m_current.icon.isNull() && m_current.text.isEmpty()) return false;
  {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter measure(&scratch);
    m_textSize = m_markup.DrawMarkup(measure, QRect(0, 0, 0, 0), m_current.text, true);
  }
  m_iconSize = m_current.icon.isNull() ? QSize() : m_current.icon.actualSize(QSize(32, 32));
  QSize content = m_textSize;
  if (!m_current.icon.isNull()) {
    content.setWidth(m_textSize.width() + m_iconSize.width() + (m_textSize.width() != 0 ? m_sizes[kMarginX] : 0));
    content.setHeight(std::max(m_textSize.height(), m_iconSize.height()));
  }
  const QSize size = WindowSizeFor(m_current, content);
  if (m_current.effect >= 7 && m_current.effect <= 15) RenderTexture(size, m_current.effect, m_current.granularity);
  int direction = m_current.direction;
  QRect placed;
  Place(display, size, direction, placed);
  m_lastDirection = direction;
  setGeometry(QRect(placed.topLeft(), size + QSize(2, 2)));
  BuildShape(size, direction, display - placed.topLeft());
  setMask(m_shape + m_shadow);
  m_displayed = index;
  m_pending = -1;
  show();
  update();
  if (m_hideDelay != 0 && !(m_behaviour & tip_behaviour::kNoHideTimer)) SetTimer(kHideTimer, m_hideDelay);
  return true;
}

void CPPTooltip::PaintBackground(QPainter& painter, const QRect& rect, const TipRecord& tip) {
  const ColorRef start = tip.colours[0];
  const ColorRef middle = tip.colours[1];
  const ColorRef end = tip.colours[2];
  const int halfWidth = rect.width() / 2;
  const int halfHeight = rect.height() / 2;
  const QRect left(rect.left(), rect.top(), halfWidth, rect.height());
  const QRect right(rect.left() + halfWidth, rect.top(), rect.width() - halfWidth, rect.height());
  const QRect top(rect.left(), rect.top(), rect.width(), halfHeight);
  const QRect bottom(rect.left(), rect.top() + halfHeight, rect.width(), rect.height() - halfHeight);
  switch (tip.effect) {
    case 1:
      Gradient(painter, rect, start, end, true);
      break;
    case 2:
      Gradient(painter, rect, start, end, false);
      break;
    case 3:
      Gradient(painter, left, start, end, true);
      Gradient(painter, right, end, start, true);
      break;
    case 4:
      Gradient(painter, top, start, end, false);
      Gradient(painter, bottom, end, start, false);
      break;
    case 5:
      Gradient(painter, left, start, middle, true);
      Gradient(painter, right, middle, end, true);
      break;
    case 6:
      Gradient(painter, top, start, middle, false);
      Gradient(painter, bottom, middle, end, false);
      break;
    default:
      if (tip.effect >= 7 && tip.effect <= 15 && !m_texture.isNull()) {
        painter.drawImage(QPoint(0, 0), m_texture);
      } else {
        painter.fillRect(rect, ToQColor(PaletteColor(18)));
      }
      break;
  }
}

void CPPTooltip::PaintBalloon(QPainter& painter) {
  if (m_displayed < 0) return;
  const QSize size = geometry().size() - QSize(2, 2);
  QRect working(0, 0, size.width() + 1, size.height() + 1);
  painter.save();
  if (m_current.style & tip_style::kShadow) {
    QColor shadow = ToQColor(PaletteColor(24));
    shadow.setAlpha(128);
    painter.setClipRegion(m_shadow - m_shape);
    painter.fillRect(m_shadow.boundingRect(), shadow);
    working.adjust(0, 0, -m_sizes[kShadowX], -m_sizes[kShadowY]);
  }
  painter.setClipRegion(m_shape);
  PaintBackground(painter, working, m_current);
  // The frame: the shape's pixels that have a neighbour outside it.
  const QRegion inner = m_shape.translated(m_sizes[kBorderWidth], 0) & m_shape.translated(-m_sizes[kBorderWidth], 0) &
                        m_shape.translated(0, m_sizes[kBorderHeight]) & m_shape.translated(0, -m_sizes[kBorderHeight]);
  painter.setClipRegion(m_shape - inner);
  painter.fillRect(m_shape.boundingRect(), ToQColor(PaletteColor(25)));
  painter.setClipRegion(m_shape);

  QRect rect = working.adjusted(m_sizes[kMarginX], m_sizes[kMarginY], -m_sizes[kMarginX], -m_sizes[kMarginY]);
  if (m_lastDirection >= 2) {
    rect.setTop(rect.top() + m_sizes[kAnchorHeight]);
  } else {
    rect.setBottom(rect.bottom() - m_sizes[kAnchorHeight]);
  }
  if (!m_current.icon.isNull()) {
    int y = rect.top();
    if (m_current.style & tip_style::kIconCentred) y = rect.top() + (rect.height() - m_iconSize.height()) / 2;
    if (m_current.style & tip_style::kIconBottom) y = rect.bottom() + 1 - m_iconSize.height();
    painter.drawPixmap(QPoint(rect.left(), y), m_current.icon.pixmap(m_iconSize));
    rect.setLeft(rect.left() + m_iconSize.width() + m_sizes[kMarginX]);
  }
  if (m_current.style & tip_style::kTextCentred) rect.setTop(rect.top() + (rect.height() - m_textSize.height()) / 2);
  if (m_current.style & tip_style::kTextBottom) rect.setTop(rect.bottom() + 1 - m_textSize.height());
  painter.setPen(Qt::black);
  m_markup.DrawMarkup(painter, rect, m_current.text, false);
  painter.restore();
}

void CPPTooltip::OnPaint(QPainter& painter, const QRect&) {
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(rect(), Qt::transparent);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  PaintBalloon(painter);
}

QString RichTipText(const std::string& title, const std::string& body) {
  if (title.empty()) return QString::fromStdString(body);
  return QStringLiteral("<b><al_c>%1</b></al><br><hr=100%><br>%2")
      .arg(QString::fromStdString(title), QString::fromStdString(body));
}

std::intptr_t HandleRichTipRequest(CPPTooltip* tooltip, const settings::RichTipRequest& request) {
  if (tooltip == nullptr || tooltip->IsDestroyed()) return 0;
  tooltip->SetTip(nullptr, RichTipText(request.title, request.body), QIcon(), request.screenRect,
                  static_cast<std::uint32_t>(request.tipId));
  return 0;
}

}  // namespace controls
