// The K-line figure's formula output lines, drawn through the indicator painter in the line
// style their formula gives (plain lines, sticks, volume sticks and sticks coloured by sign,
// dots, drawing functions), and the texts of an indicator's value scale.

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/FormulaOutput.h"
#include "formula/compiler/FormulaLine.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// The x of a bar without a position on the painter's side.
constexpr float kNoBarX = -2147483648.0f;
// The share of the point step a stick takes in a minute pane (the bar figures use their body).
constexpr double kTrendStickShare = 0.7;

// What the painter asks of the figure while it draws a formula line: the figure's bars, so that
// volume sticks take the direction of their bar.
class FormulaLineOwner : public IPainterOwner {
 public:
  explicit FormulaLineOwner(const CDrawTechKLine& figure) : m_lineFigure(figure) {}
  std::span<const marketdata::DayRecord> Bars() const override { return m_lineFigure.FigureBars(); }
  int DataCount() const override { return static_cast<int>(m_lineFigure.FigureBars().size()); }

 private:
  const CDrawTechKLine& m_lineFigure;
};

settings::CColorItem ConfigColourItem(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id) : settings::CColorItem(0xFFFFFF, 0, 1);
}

// Whether a range end holds a number the scale can use.
bool UsableEnd(double value) {
  return std::isfinite(value) && value != kRangeMaxUnset && value != kRangeMinUnset;
}

}  // namespace

void CDrawTechKLine::DrawFormulaLine(CChartDC& dc, const formula::FormulaLine& line, int first, int count,
                                     double max, double min, int number) const {
  const formula::FormulaValue* values = line.GetValues();
  if (values == nullptr || dc.Painter() == nullptr || !(max > min)) return;
  // A bar figure maps every value through its own aligned range (the axis may be upside down).
  double bottom = min;
  double top = max;
  if (m_barFigure) {
    bottom = m_upsideDown ? m_rangeMax : m_rangeMin;
    top = m_upsideDown ? m_rangeMin : m_rangeMax;
  }
  if (!UsableEnd(bottom) || !UsableEnd(top) || bottom == top) return;
  const int start = std::max(first, 0);
  const int end = std::min({first + count, line.GetCount(), GetEndIndex()});
  if (end <= start) return;
  const QRect area = GetPainterRect();
  if (area.width() <= 0 || area.height() <= 0) return;

  const int n = end - start;
  std::vector<BarX> positions(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const int x = GetBarX(start + k);
    positions[static_cast<std::size_t>(k)].x = x < 0 ? kNoBarX : static_cast<float>(x);
  }
  const double pitch = m_barFigure ? m_barWidth
                                   : (m_visibleCount > 0 ? static_cast<double>(area.width()) / m_visibleCount : 1.0);
  // Sticks as wide as the candle bodies: the painter puts a stick's left edge half its width left
  // of the bar, as the candles have it.
  const double stick = m_barFigure ? 2 * (static_cast<int>(m_bodyWidth) / 2) : std::max(1.0, pitch * kTrendStickShare);

  const OutputLineStyle* given = m_mainChart != nullptr ? m_mainChart->OutputStyleOf(line) : nullptr;
  const OutputLineStyle output = given != nullptr ? *given : OutputLineStyle{};
  // Drawing-function output is known only once the line has been calculated.
  const std::uint32_t style = output.style | (line.GetFlags() & line_style::kDrawing);

  const formula::LineColour& colour = line.Colour();
  const settings::CColorItem lineItem(colour.colour, colour.penStyle, std::max(1, colour.penWidth));
  // Sticks coloured by their sign rise and fall; volume sticks take their bar's candle colours.
  const bool bySign = (style & line_style::kColorStick) != 0;
  const settings::CColorItem up = ConfigColourItem(bySign ? kRiseItem : kUpBarLineItem);
  const settings::CColorItem down = ConfigColourItem(bySign ? kFallItem : kDownBarLineItem);
  const settings::CColorItem upFill = ConfigColourItem(bySign ? kRiseItem : kUpBarFillItem);
  const settings::CColorItem downFill = ConfigColourItem(bySign ? kFallItem : kDownBarFillItem);
  const FormulaLineColours colours{&lineItem, &up, &down, &upFill, &downFill};

  // The painter's plot is the figure's painter area; world x and y are pixels from its left and
  // bottom edges, so the bars keep the x the figure gives them.
  CIndicatorPainter painter(nullptr, std::make_unique<FormulaLineOwner>(*this));
  painter.ClearStateBits(0x000F0000);
  painter.SetMargins(0, 0, 0, 0);
  painter.SetRect(area);
  painter.SetScale(bottom, top, -1, -1, -1);
  painter.SetWorldRange(0, 0, area.width(), area.height());
  OutputSeries whole = MakeOutputSeries(line, output.attributes);
  whole.values = values + start;
  whole.count = line.GetCount() - start;
  if (!painter.BeginDraw(dc)) return;
  painter.DrawFormulaLine(style, {positions.data(), start, n}, {values + start, 0, n}, static_cast<float>(stick),
                          static_cast<float>(pitch), colours, number, nullptr, &whole);
  painter.EndDraw();
}

std::string CDrawTechKLine::IndicatorScaleLabel(double value, double magnitude, double step) {
  double divisor = 1.0;
  const char* unit = "";
  const double largest = std::abs(magnitude);
  if (largest >= 1e8) {
    divisor = 1e8;
    unit = "亿";
  } else if (largest >= 1e4) {
    divisor = 1e4;
    unit = "万";
  }
  // As many decimals as the step between two labels needs to tell them apart, at most three;
  // whole numbers where the step is one unit or more.
  const double scaledStep = std::abs(step) / divisor;
  int decimals = 0;
  if (scaledStep > 0 && scaledStep < 1) decimals = std::min(3, static_cast<int>(std::ceil(-std::log10(scaledStep) - 1e-9)));
  double shown = value / divisor;
  if (std::abs(shown) < 0.5 * std::pow(10.0, -decimals)) shown = 0;  // no "-0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, shown, value != 0 ? unit : "");
  return text;
}

}  // namespace charts
