#pragma once
// CGradientProgressCtrl: a progress bar painted as a colour gradient (red to blue) over the button
// face, with the percentage in white in the middle. The colour of a point depends on its x alone;
// the bar reveals the gradient from the left, its end rounded up to the end of a gradient step.

#include <QtWidgets/QProgressBar>

#include "controls/skin/DrawGuards.h"

namespace controls {

class CGradientProgressCtrl : public QProgressBar {
  Q_OBJECT
 public:
  explicit CGradientProgressCtrl(QWidget* parent = nullptr);

  // Stores the fraction (0 empty, 1 full) and gives the bar's own position its integer part;
  // returns the position before.
  int SetPos(float fraction);
  float Pos() const { return m_position; }
  void SetShowText(bool show) { m_showText = show; }

  // Paints the bar into a painter over a client rectangle of the given size.
  void PaintBar(QPainter& painter, const QSize& client) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  float m_position = 0.0F;
  ColorRef m_start = 0x0000FF;
  ColorRef m_end = 0xFF0000;
  ColorRef m_background;
  ColorRef m_text = 0xFFFFFF;
  bool m_showText = true;
};

}  // namespace controls
