#pragma once
// The skin layer of the main frame's bars: one style over the application's look that takes the
// colours of pop-up menu items, separators and bar buttons from the menu colour scheme, draws
// bar buttons with a label from the skin images named after the label, draws the buttons of a
// maximised page window (minimise, restore, close) from the skin images and sizes them after
// "关闭2.bmp", and covers bars marked with bar style 5 with "menu_back.bmp". A missing image or
// key falls back to the look's own painting.

#include <QtWidgets/QProxyStyle>
#include <string>

class QWidget;

namespace controls {

// The dynamic property that carries a bar's style value; 5 marks a skinned bar.
inline constexpr char kBarStyleProperty[] = "barStyle";
inline constexpr int kSkinnedBarStyle = 5;
inline constexpr char kMenuBackImage[] = "menu_back.bmp";

void SetBarStyle(QWidget* bar, int style);
int BarStyle(const QWidget* bar);

// The label of a bar button's text: the text up to its first "(" ("工具(&S)" gives "工具"),
// without the mnemonic marks.
std::string SkinLabelOf(const QString& text);

// The size of each button of a maximised page window: at least 18 x 18, grown to the size of
// "关闭2.bmp", then 2 less each way.
QSize MdiButtonSize();

// Puts the skin over the application's current look, for every window of the program.
void InstallSkinStyle();

class SkinStyle : public QProxyStyle {
  Q_OBJECT
 public:
  // Reads the menu colour scheme (once per run).
  explicit SkinStyle(QStyle* base = nullptr);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget) const override;
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;

 private:
  bool DrawBarBackground(const QRect& rect, QPainter* painter, const QWidget* widget) const;
  void DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
  bool DrawLabelImage(const QStyleOption* option, QPainter* painter, bool hovered, bool pressed) const;
};

}  // namespace controls
