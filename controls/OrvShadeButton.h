#pragma once
// COrvShadeButton: a flat push button in system colours, lighter while hovered, info-coloured
// while it has the focus, that shows its help tip (from "DialogTip.cfg") when the mouse is over it.

#include <QtWidgets/QPushButton>
#include <string>

#include "controls/skin/DrawGuards.h"

namespace controls {

class COrvShadeButton : public QPushButton {
  Q_OBJECT
 public:
  // Faces drawn by DrawBackground.
  enum BackgroundState { kNormal = 0, kHovered = 1, kFocused = 2 };

  explicit COrvShadeButton(QWidget* parent = nullptr);
  ~COrvShadeButton() override;

  // Fills the rectangle for a state and frames it in black; false without a painter.
  virtual bool DrawBackground(QPainter* painter, const QRect& rect, int state);

  void SetTipText(const std::string& text) { m_tipText = text; }
  void SetBorder(bool border) { m_border = border; }
  bool IsHover() const { return m_hover; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool m_hover = false;
  bool m_buttonDown = false;
  std::string m_tipText;
  ColorRef m_textColour;
  bool m_border = false;
};

}  // namespace controls
