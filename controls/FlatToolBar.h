#pragma once
// CFlatToolBar: the frame's tool bar (a CFrameToolBar, filled by resource number) painted in the
// same flat look as the pop-up menus: a light face, highlight boxes for hot and checked buttons,
// icons lifted over a shadow when hot, split drop-down buttons with a 13-pixel arrow part. While
// the bar lies in a vertical dock, the placeholders of embedded controls take no room.

#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QToolBar>

#include "controls/ToolBarEx.h"
#include "controls/skin/DrawGuards.h"

namespace controls {

// The width of the arrow part of a split drop-down button.
inline constexpr int kDropDownArrowWidth = 13;

// The look of the flat bar's buttons, separators and face; colours are lightness and saturation
// moves of the face and selection colours, so they follow the user's colour scheme.
class FlatToolBarStyle : public QProxyStyle {
  Q_OBJECT
 public:
  FlatToolBarStyle();
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

class CFlatToolBar : public CFrameToolBar {
  Q_OBJECT
 public:
  explicit CFlatToolBar(QWidget* parent = nullptr);
  ~CFlatToolBar() override;
  // Adds an embedded control (a combo box, an edit) at the end; it is the placeholder that a
  // vertical dock hides.
  QAction* AddEmbeddedControl(QWidget* control);

 private:
  void ApplyOrientation(Qt::Orientation orientation);
  FlatToolBarStyle* m_style;
};

}  // namespace controls
