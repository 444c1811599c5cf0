#include "controls/SkinButton.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "settings/DrawHelpers.h"

namespace controls {
namespace {

constexpr int kBumpShade = 6;

// The cube of a centred coordinate, scaled back to a byte's range.
int Cube(int c) { return c * c * c / 16384; }

}  // namespace

CSkinButton::CSkinButton()
    : m_light(GetSysColor(SysColor::ButtonHighlight)),
      m_face(GetSysColor(SysColor::ButtonFace)),
      m_shadow(GetSysColor(SysColor::ButtonShadow)),
      m_textColour(GetSysColor(SysColor::ButtonText)),
      m_fillColour(GetSysColor(SysColor::ButtonFace)) {}

CSkinButton::~CSkinButton() { Unsubclass(); }

int CSkinButton::NextRandom() {
  m_seed = m_seed * 214013u + 2531011u;
  return static_cast<int>((m_seed >> 16) & 0x7FFF);
}

bool CSkinButton::Subclass(QPushButton* button) {
  if (button == nullptr || m_watched) return false;
  m_button = button;
  m_watched = button;
  // Push buttons move their caption one pixel while pressed; the caption is centred on one line.
  m_pressedShift = true;
  m_textFormat = settings::text_format::kCenter | settings::text_format::kVCenter |
                 settings::text_format::kSingleLine;
  button->installEventFilter(this);
  button->setAttribute(Qt::WA_Hover, true);
  button->update();
  return true;
}

void CSkinButton::Unsubclass() {
  if (!m_watched) return;
  m_button->removeEventFilter(this);
  m_button->update();
  Forget();
}

void CSkinButton::Forget() {
  m_watched = nullptr;
  m_button = nullptr;
}

void CSkinButton::SetShade(int shadeKind, int granularity, int highlightPercent, int colouringPercent,
                           ColorRef colouring) {
  if (!m_watched || shadeKind != kBumpShade) return;
  const int width = m_button->width();
  const int height = m_button->height();
  const int m = kFocusMargin;
  const int g = granularity;
  CShadeDib& normal = m_images[static_cast<std::size_t>(Face::Normal)];
  CShadeDib& horizontal = m_images[static_cast<std::size_t>(Face::FocusHorizontal)];
  CShadeDib& vertical = m_images[static_cast<std::size_t>(Face::FocusVertical)];
  horizontal.Create(std::max(width - 2 * m - 1, 1), 1, 8);
  vertical.Create(1, std::max(height - 2 * m, 1), 8);
  if (!normal.Create(width, height, 8)) {
    // No face: the button fills with the face colour instead.
    for (CShadeDib& image : m_images) image.Create(0, 0, 8);
    return;
  }

  for (CShadeDib* image : {&normal, &horizontal, &vertical}) {
    auto set = [image](int index, ColorRef c) { image->SetPaletteIndex(index, RedOf(c), GreenOf(c), BlueOf(c)); };
    for (int i = 0; i <= 128; ++i) set(i, MixColour(m_shadow, m_face, i, 128));
    // Entry 128 is written twice; the second value stays.
    for (int i = 1; i <= 128; ++i) set(127 + i, MixColour(m_face, m_light, i, 128));
  }
  normal.BlendPalette(colouring, colouringPercent);

  // The focus edges: a dotted line of the darkest and the lightest entries.
  for (int n = 0; n < horizontal.Width(); ++n) horizontal.Bits()[n] = n % 2 == 0 ? 0 : 255;
  for (int n = 0; n < vertical.Height(); ++n) {
    vertical.Bits()[static_cast<std::size_t>(n) * vertical.LineWidth()] = n % 2 == 0 ? 0 : 255;
  }

  // The bump: a cubic slope along both axes, with a little noise.
  const int divisor = g == 0 ? 32767 : 32767 / (2 * g);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = normal.Bits() + static_cast<std::size_t>(y) * normal.LineWidth();
    const int a = y * 255 / height - 127;
    for (int x = 0; x < width; ++x) {
      const int b = (width - x) * 255 / width - 127;
      int v = Cube(a) + Cube(b);
      v = (128 - g) * v / 128 + 128;
      v = std::clamp(v, g, 255 - g);
      row[x] = static_cast<std::uint8_t>((v + NextRandom() / (divisor == 0 ? 1 : divisor) - g) & 0xFF);
    }
  }

  CShadeDib& over = m_images[static_cast<std::size_t>(Face::Over)];
  m_images[static_cast<std::size_t>(Face::Disabled)].Clone(normal);
  over.Clone(normal);
  over.BlendPalette(m_light, highlightPercent);
  m_images[static_cast<std::size_t>(Face::Down)].Clone(over);
}

void CSkinButton::DrawItem(QPainter& painter) {
  if (!m_watched) return;
  const int m = kFocusMargin;
  const QRect item = m_button->rect();
  QRect text(item.left() + m + 2, item.top(), item.width() - 2 * (m + 2), item.height());
  const QString caption = m_button->text();

  CMemoryPaintDC memory(painter, item);
  if (!memory.isActive()) return;
  memory.setFont(DefaultGuiFont());
  auto drawFace = [&](Face face, int x, int y) {
    if (!Image(face).Draw(memory, x, y)) memory.fillRect(item, ToQColor(m_fillColour));
  };

  if (!m_button->isEnabled()) {
    drawFace(Face::Disabled, 0, 0);
    DrawEdge(memory, item, Edge::Raised);
    DrawCaption(memory, text, caption, m_textFormat, GetSysColor(SysColor::ButtonHighlight));
    DrawCaption(memory, text.translated(-1, -1), caption, m_textFormat, GetSysColor(SysColor::GrayText));
    return;
  }

  if (m_button->isDown()) {
    drawFace(Face::Down, 1, 1);
    if (m_pressedShift) text.translate(1, 1);
    DrawEdge(memory, item, Edge::Sunken);
  } else {
    drawFace(m_tracking && Image(Face::Over).IsValid() ? Face::Over : Face::Normal, 0, 0);
    if (m_button->isDefault()) {
      DrawEdge(memory, item, Edge::Sunken);
      DrawEdge(memory, item.adjusted(1, 1, -1, -1), Edge::Raised);
    } else {
      DrawEdge(memory, item, Edge::Raised);
    }
  }

  if (m_button->hasFocus()) {
    // Edges of the focus rectangle, its right and bottom edges exclusive.
    const int left = item.left() + m;
    const int top = item.top() + m;
    const int right = item.left() + item.width() - m;
    const int bottom = item.top() + item.height() - m;
    Image(Face::FocusHorizontal).Draw(memory, left + 1, top);
    Image(Face::FocusHorizontal).Draw(memory, left + 1, bottom);
    Image(Face::FocusVertical).Draw(memory, left, top + 1);
    Image(Face::FocusVertical).Draw(memory, right, top + 1);
  }
  DrawCaption(memory, text, caption, m_textFormat, m_textColour);
}

bool CSkinButton::eventFilter(QObject* watched, QEvent* event) {
  if (!m_watched || watched != m_button) return false;
  switch (event->type()) {
    case QEvent::Paint: {
      QPainter painter(m_button);
      DrawItem(painter);
      return true;
    }
    case QEvent::Enter:
    case QEvent::HoverEnter:
      if (!m_tracking && !m_buttonDown) {
        m_tracking = true;
        m_button->update();
      }
      break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
      if (m_tracking) {
        m_tracking = false;
        m_button->update();
      }
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A pressed button shows its down face, not the hovered one.
      m_tracking = false;
      m_buttonDown = true;
      break;
    case QEvent::MouseButtonRelease:
      m_buttonDown = false;
      break;
    case QEvent::FocusOut:
      // Losing the focus while held lets the button go: the later release clicks nothing.
      if (m_buttonDown) {
        m_buttonDown = false;
        m_button->setDown(false);
      }
      break;
    default:
      break;
  }
  return false;
}

}  // namespace controls
