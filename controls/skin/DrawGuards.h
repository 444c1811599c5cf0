#pragma once
// Scope-bound painting helpers of the owner-drawn controls: an off-screen painter that puts its
// picture on the target when it ends, selectors that keep a pen, brush or font on a painter for
// their lifetime and restore the one before, the lightness/saturation transform from which every
// colour of the flat look is derived, the system colours, three-dimensional edges, and the
// mouse-hover tracker.
//
// Colours are 0x00BBGGRR numbers (red in the low byte), as the settings files keep them.

#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdint>
#include <string>

class QWidget;

namespace controls {

using ColorRef = std::uint32_t;

inline constexpr ColorRef Rgb(int r, int g, int b) {
  return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
         (static_cast<ColorRef>(b & 0xFF) << 16);
}
inline constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }
// The colour i/n of the way from a to b, channel by channel, truncated.
inline constexpr ColorRef MixColour(ColorRef a, ColorRef b, int i, int n) {
  return Rgb((RedOf(a) * (n - i) + RedOf(b) * i) / n, (GreenOf(a) * (n - i) + GreenOf(b) * i) / n,
             (BlueOf(a) * (n - i) + BlueOf(b) * i) / n);
}
QColor ToQColor(ColorRef colour);
ColorRef FromQColor(const QColor& color);

// The system colours the controls draw with, read from the application's palette.
enum class SysColor {
  ButtonFace,
  ButtonShadow,
  ButtonHighlight,
  ButtonText,
  DarkShadow,
  Light3d,
  GrayText,
  Highlight,
  HighlightText,
  InfoBackground,
  InfoText,
  Window,
  MenuText,
};
ColorRef GetSysColor(SysColor which);

// The default user-interface font (the stock font every owner-drawn control starts from).
QFont DefaultGuiFont();

// The main frame's window, found through the main window handle; null before there is one.
QWidget* MainFrameWidget();

// ---- Colour transforms ----
// A packed HLS value: hue in the low byte, lightness in the second, saturation in the third, each
// 0 to 255 (the hue's 0 to 255 stands for 0 to 360 degrees).
std::uint32_t RgbToHls(ColorRef colour);
ColorRef HlsToRgb(std::uint32_t hls);
std::uint8_t HueToRgb(double m1, double m2, double hue);
// Moves the lightness and the saturation of a colour by percentages: a positive share moves the
// component towards 255 by that share of the remaining distance, a negative one towards 0.
ColorRef HLSTransform(ColorRef colour, int percentL, int percentS);

// ---- Off-screen painting ----

// A painter on an off-screen picture that covers the target from its origin to the area's far
// corner; the user paints with the target's coordinates, limited to the area. The destructor
// copies the area onto the same place of the target (replacing its pixels). Selectors given this
// painter must end before it does.
class CMemoryPaintDC : public QPainter {
 public:
  // An empty area stands for the target's clip box (the whole device without clipping).
  CMemoryPaintDC(QPainter& target, const QRect& area);
  ~CMemoryPaintDC();
  CMemoryPaintDC(const CMemoryPaintDC&) = delete;
  CMemoryPaintDC& operator=(const CMemoryPaintDC&) = delete;

  const QRect& Area() const { return m_area; }
  const QImage& Picture() const { return m_picture; }

 private:
  QPainter& m_target;
  QRect m_area;
  QImage m_picture;
};

// Keeps a solid one-pixel pen of a colour on the painter; restores the pen before on destruction.
class CPenSelector {
 public:
  CPenSelector(QPainter& painter, ColorRef colour);
  ~CPenSelector();
  CPenSelector(const CPenSelector&) = delete;
  CPenSelector& operator=(const CPenSelector&) = delete;
  void SetColor(ColorRef colour);
  ColorRef GetColor() const { return m_colour; }

 private:
  QPainter& m_painter;
  QPen m_previous;
  ColorRef m_colour;
};

// Keeps a solid brush of a colour (or no brush for kHollowBrush) on the painter.
class CBrushSelector {
 public:
  static constexpr ColorRef kHollowBrush = 0xFFFFFFFF;
  CBrushSelector(QPainter& painter, ColorRef colour);
  ~CBrushSelector();
  CBrushSelector(const CBrushSelector&) = delete;
  CBrushSelector& operator=(const CBrushSelector&) = delete;
  void SetColor(ColorRef colour);

 private:
  QPainter& m_painter;
  QBrush m_previous;
};

// Selects the default user-interface font and, unless the colour is kKeepColour, a text colour
// (the painter draws text with its pen colour). Restores both on destruction.
class CStockFontSelector {
 public:
  static constexpr ColorRef kKeepColour = 0xFF000000;
  static constexpr int kDefaultGuiFont = 17;
  explicit CStockFontSelector(QPainter& painter, int stockIndex = kDefaultGuiFont,
                              ColorRef colour = kKeepColour);
  ~CStockFontSelector();
  CStockFontSelector(const CStockFontSelector&) = delete;
  CStockFontSelector& operator=(const CStockFontSelector&) = delete;
  void SelectStockFont(int stockIndex);
  void SetTextColor(ColorRef colour);

 private:
  QPainter& m_painter;
  QFont m_previousFont;
  QPen m_previousPen;
  bool m_colourChanged = false;
};

// Makes the painter's font bold (or normal) for its lifetime when it is not so already.
class CBoldFontSelector {
 public:
  CBoldFontSelector(QPainter& painter, bool bold);
  ~CBoldFontSelector();
  CBoldFontSelector(const CBoldFontSelector&) = delete;
  CBoldFontSelector& operator=(const CBoldFontSelector&) = delete;
  // Whether a font was replaced.
  bool Replaced() const { return m_replaced; }

 private:
  QPainter& m_painter;
  QFont m_previous;
  bool m_replaced = false;
};

// ---- Small helpers ----
std::string GetWindowTextString(const QWidget* window);
QRect GetClientRectOf(const QWidget* window);

// Three-dimensional edges of buttons: raised (light outside top-left) or sunken, two pixels wide,
// drawn along the inside of the rectangle.
enum class Edge { Raised, Sunken };
void DrawEdge(QPainter& painter, const QRect& rect, Edge edge);
// A one-pixel frame along the inside of the rectangle: one colour top and left, one bottom and right.
void DrawFrame(QPainter& painter, const QRect& rect, ColorRef topLeft, ColorRef bottomRight);

// Draws a one-line caption in a rectangle with text-format flags (settings::text_format), the
// painter's font, and an '&' marking the mnemonic ("&&" a literal '&').
void DrawCaption(QPainter& painter, const QRect& rect, const QString& caption, std::uint32_t format,
                 ColorRef colour, bool showMnemonic = true);
// The format of a push button's caption: centred on one line.
extern const std::uint32_t kButtonCaptionFormat;

// Keeps the hover state of a window: the owner asks it from its mouse-move and mouse-leave
// handlers, and it repaints (or re-lays out) the owner when the state changes.
class CHoverTracker {
 public:
  static constexpr std::uint16_t kInvalidate = 0x1;
  static constexpr std::uint16_t kFrameChanged = 0x2;

  void Init(QWidget* owner, std::uint16_t flags);
  bool IsHover() const { return m_hovering; }
  // Both with null meaning the owner; both return whether the hover state changed.
  bool OnMouseMove(QWidget* window = nullptr);
  bool OnMouseLeave(QWidget* window = nullptr);
  QWidget* Tracked() const { return m_tracked; }

 private:
  void NotifyOwner();

  QWidget* m_owner = nullptr;
  QWidget* m_tracked = nullptr;
  std::uint16_t m_flags = 0;
  bool m_hovering = false;
};

}  // namespace controls
