#pragma once
// CSkinButton: the shaded face that the dialog, page and sheet bases put on every plain push
// button of their windows. It takes over the painting of an existing button (as an event filter)
// and keeps six pre-computed faces: normal, down, disabled, hovered, and the two dotted focus
// edges. The button keeps its own press, drag-off and click behaviour.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <array>
#include <cstdint>

#include "controls/ShadeDib.h"

class QPushButton;

namespace controls {

class CSkinButton : public QObject {
  Q_OBJECT
 public:
  enum class Face { Normal, Down, Disabled, Over, FocusHorizontal, FocusVertical };
  static constexpr int kFocusMargin = 4;

  CSkinButton();
  ~CSkinButton() override;

  // Takes over the painting of the button; false for a null button or when one is held already.
  bool Subclass(QPushButton* button);
  // Gives the button its own painting back.
  void Unsubclass();
  // The button is being destroyed: let go of it without touching it.
  void Forget();
  QPushButton* Button() const { return m_watched ? m_button : nullptr; }

  // Builds the faces from the button's current size: shade kind (the bump shading of kind 6 is
  // the only one), granularity of the noise, hover lightening and colouring in percent, colour.
  void SetShade(int shadeKind, int granularity, int highlightPercent, int colouringPercent, ColorRef colouring);
  const CShadeDib& Image(Face face) const { return m_images[static_cast<std::size_t>(face)]; }

  // Seeds the noise of the shading (faces are the same for the same seed and size).
  void SetSeed(std::uint32_t seed) { m_seed = seed; }
  bool IsTracking() const { return m_tracking; }
  bool IsButtonDown() const { return m_buttonDown; }
  std::uint32_t TextFormat() const { return m_textFormat; }

  // Paints the button into a painter over its whole rectangle.
  void DrawItem(QPainter& painter);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int NextRandom();

  QPointer<QObject> m_watched;  // clears itself when the button dies
  QPushButton* m_button = nullptr;
  ColorRef m_light = 0;
  ColorRef m_face = 0;
  ColorRef m_shadow = 0;
  bool m_pressedShift = false;
  std::array<CShadeDib, 6> m_images;
  bool m_tracking = false;
  bool m_buttonDown = false;
  ColorRef m_textColour = 0;
  ColorRef m_fillColour = 0;
  int m_border = 1;
  std::uint32_t m_textFormat = 0;
  std::uint32_t m_seed = 1;
};

}  // namespace controls
