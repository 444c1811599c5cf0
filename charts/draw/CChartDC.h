#pragma once
// The drawing context through which chart objects paint: a painter in the view's logical units
// plus the colour rules of printing. On paper, white text turns black and black fills turn
// white, so nothing vanishes on white paper; in monochrome printing every colour is black on
// white. A context either owns its painter (begun on a device) or borrows another one's; a
// borrowing context leaves the painter running when it goes.

#include <QtGui/QBrush>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtGui/QRegion>
#include <memory>

#include "settings/CColorItem.h"

namespace charts {

// The colour of a colour word (red in the low byte).
QColor ColourOf(settings::ColorRef colour);
// The colour word of a colour.
settings::ColorRef ColourRefOf(const QColor& colour);
// A pen of the colour, at least one pixel wide, in the line style of a colour item's pen style
// (1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot, anything else solid).
QPen StyledPen(settings::ColorRef colour, int width, std::int32_t penStyle);

class CChartDC {
 public:
  // Owns its painter, which Begin starts on a device.
  CChartDC();
  // Borrows the painter; printing when it paints on a printer.
  explicit CChartDC(QPainter& painter);
  // Borrows the other context's painter and printing flag.
  explicit CChartDC(CChartDC& other);
  ~CChartDC();
  CChartDC& operator=(const CChartDC&) = delete;

  // The process-wide white brush and one-pixel black pen of the printing substitutions; made
  // once at the page frame's data start-up.
  static void InitPrintObjects();
  static bool PrintObjectsReady();

  // Starts the owned painter on the device; false for a borrowing context or a device that
  // cannot be painted.
  bool Begin(QPaintDevice* device);
  bool OwnsHandles() const { return m_ownsHandles; }
  // Null for an owning context that has not begun.
  QPainter* Painter() const { return m_painter; }

  bool IsPrinting() const { return m_printing; }
  void SetPrinting(bool printing) { m_printing = printing; }
  // Colour printing is on unless switched off; off and printing means monochrome.
  void SetColourPrint(bool colour) { m_colourPrint = colour ? 1 : 0; }
  bool IsMonoPrinting() const { return m_printing && m_colourPrint == 0; }

  // Each returns the previous value and applies the printing rules.
  settings::ColorRef SetBkColor(settings::ColorRef colour);
  settings::ColorRef SetTextColor(settings::ColorRef colour);
  settings::ColorRef TextColor() const { return m_textColour; }
  settings::ColorRef BkColor() const { return m_bkColour; }
  // Selects the pen on the painter (the black print pen instead where printing asks it).
  void SelectPen(const QPen& pen);
  void SelectBrush(const QBrush& brush);
  void FillRect(const QRect& rect, const QBrush& brush);
  void FillSolidRect(const QRect& rect, settings::ColorRef colour);
  void FillRgn(const QRegion& region, const QBrush& brush);
  // Draws text in the current text colour.
  void DrawText(const QRect& rect, int flags, const QString& text);

 private:
  // The pen or brush that printing puts in place of the given one.
  QPen PrintPen(const QPen& pen) const;
  QBrush PrintBrush(const QBrush& brush) const;

  std::unique_ptr<QPainter> m_owned;
  QPainter* m_painter = nullptr;
  bool m_ownsHandles = true;
  bool m_printing = false;
  int m_colourPrint = 1;
  settings::ColorRef m_textColour = 0;
  settings::ColorRef m_bkColour = 0xFFFFFF;
};

}  // namespace charts
