// The K-line figure's formula output lines, drawn and hit-tested through the indicator painter
// in the line style their formula gives (plain lines, sticks, volume sticks and sticks coloured
// by sign, dots, drawing functions), and the texts of an indicator's value scale.

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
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

// The share of the point step a stick takes in a minute pane (the bar figures use their body).
constexpr double kTrendStickShare = 0.7;

settings::CColorItem ConfigColourItem(int id) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id) : settings::CColorItem(0xFFFFFF, 0, 1);
}

// A line's visible stretch as the painter takes it: bars start .. start + count - 1 at their x,
// the stick width and the bar pitch, and the painter that maps the values (world x and y are
// pixels from the plot's left and bottom edges, so the bars keep the x the figure gives them).
struct LineFrame {
  int start = 0;
  int count = 0;
  const std::vector<BarX>* positions = nullptr;
  float stick = 0;
  float pitch = 0;
  CIndicatorPainter* painter = nullptr;
};

std::optional<LineFrame> FrameOf(const CDrawTechKLine& figure, const formula::FormulaLine& line, int first, int count,
                                 double bottom, double top) {
  if (line.GetValues() == nullptr) return std::nullopt;
  const QRect area = figure.GetPainterRect();
  LineFrame frame;
  frame.start = std::max(first, 0);
  const int end = std::min({first + count, line.GetCount(), figure.GetEndIndex()});
  frame.count = end - frame.start;
  if (frame.count <= 0 || area.width() <= 0 || area.height() <= 0) return std::nullopt;
  frame.painter = figure.PainterFor(bottom, top);
  if (frame.painter == nullptr) return std::nullopt;
  frame.positions = &figure.BarPositions(frame.start, frame.count);
  const int visible = figure.VisibleCount();
  frame.pitch = figure.IsBarFigure() ? figure.GetBarWidth()
                                     : static_cast<float>(visible > 0 ? static_cast<double>(area.width()) / visible : 1.0);
  // Sticks as wide as the candle bodies: the painter puts a stick's left edge half its width left
  // of the bar, as the candles have it.
  frame.stick = figure.IsBarFigure() ? static_cast<float>(2 * (static_cast<int>(figure.GetBodyWidth()) / 2))
                                     : std::max(1.0f, frame.pitch * static_cast<float>(kTrendStickShare));
  return frame;
}

// The style word of a line: the one its formula gives, with the drawing-function bit that only
// the calculation sets.
OutputLineStyle StyleOf(const CTechAnalysisObj* kind, const formula::FormulaLine& line) {
  const OutputLineStyle* given = kind != nullptr ? kind->OutputStyleOf(line) : nullptr;
  OutputLineStyle style = given != nullptr ? *given : OutputLineStyle{};
  style.style |= line.GetFlags() & line_style::kDrawing;
  return style;
}

}  // namespace

void CDrawTechKLine::DrawFormulaLine(CChartDC& dc, const formula::FormulaLine& line, int first, int count,
                                     double max, double min, int number) const {
  if (dc.Painter() == nullptr || !(max > min)) return;
  // A bar figure maps every value through its area's one range; a minute pane through min .. max.
  std::optional<LineFrame> frame = FrameOf(*this, line, first, count, min, max);
  if (!frame) return;
  const OutputLineStyle output = StyleOf(m_mainChart.get(), line);

  const formula::LineColour& colour = line.Colour();
  const settings::CColorItem lineItem(colour.colour, colour.penStyle, std::max(1, colour.penWidth));
  // Sticks coloured by their sign rise and fall; volume sticks take their bar's candle colours.
  const bool bySign = (output.style & line_style::kColorStick) != 0;
  const settings::CColorItem up = ConfigColourItem(bySign ? kRiseItem : kUpBarLineItem);
  const settings::CColorItem down = ConfigColourItem(bySign ? kFallItem : kDownBarLineItem);
  const settings::CColorItem upFill = ConfigColourItem(bySign ? kRiseItem : kUpBarFillItem);
  const settings::CColorItem downFill = ConfigColourItem(bySign ? kFallItem : kDownBarFillItem);
  const FormulaLineColours colours{&lineItem, &up, &down, &upFill, &downFill};

  const formula::FormulaValue* values = line.GetValues() + frame->start;
  OutputSeries whole = MakeOutputSeries(line, output.attributes);
  whole.values = values;
  whole.count = line.GetCount() - frame->start;
  CIndicatorPainter& painter = *frame->painter;
  if (!painter.BeginDraw(dc)) return;
  painter.DrawFormulaLine(output.style, {frame->positions->data(), frame->start, frame->count}, {values, 0, frame->count},
                          frame->stick, frame->pitch, colours, number, nullptr, &whole);
  painter.EndDraw();
}

int CDrawTechKLine::HitTestLine(int x, int y, const formula::FormulaLine& line, int first, int count, double max,
                                double min, std::uint32_t) const {
  if (!(max > min)) return -1;
  std::optional<LineFrame> frame = FrameOf(*this, line, first, count, min, max);
  if (!frame) return -1;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int barCount = static_cast<int>(bars.size());
  const SeriesSpan<marketdata::DayRecord> prices{
      frame->start < barCount ? bars.data() + frame->start : nullptr, 0, std::max(0, barCount - frame->start)};
  // The figure keeps its own selection: the painter only tests.
  const std::uint32_t style = StyleOf(m_mainChart.get(), line).style | line_style::kKeepSelection;
  const int hit = frame->painter->HitTestFormulaLine(style, QPoint(x, y), {frame->positions->data(), frame->start, frame->count},
                                                     {line.GetValues() + frame->start, 0, frame->count}, prices,
                                                     static_cast<int>(frame->stick), 0, 0, nullptr);
  return hit < 0 ? -1 : frame->start + hit;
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
