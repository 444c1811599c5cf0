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

// A line's visible stretch as the painter takes it: bars start .. start + count - 1 at their x,
// the stick width and the bar pitch, and the painter laid out over the figure's painter area
// with the value axis from bottom to top (world x and y are pixels from the area's left and
// bottom edges, so the bars keep the x the figure gives them).
struct LineFrame {
  int start = 0;
  int count = 0;
  std::vector<BarX> positions;
  float stick = 0;
  float pitch = 0;
  std::unique_ptr<CIndicatorPainter> painter;
};

std::optional<LineFrame> FrameOf(const CDrawTechKLine& figure, const formula::FormulaLine& line, int first, int count,
                                 double bottom, double top) {
  if (line.GetValues() == nullptr || !IsUsableRangeEnd(bottom) || !IsUsableRangeEnd(top) || bottom == top) return std::nullopt;
  const QRect area = figure.GetPainterRect();
  LineFrame frame;
  frame.start = std::max(first, 0);
  const int end = std::min({first + count, line.GetCount(), figure.GetEndIndex()});
  frame.count = end - frame.start;
  if (frame.count <= 0 || area.width() <= 0 || area.height() <= 0) return std::nullopt;
  frame.positions.resize(static_cast<std::size_t>(frame.count));
  for (int k = 0; k < frame.count; ++k) {
    const int x = figure.GetBarX(frame.start + k);
    frame.positions[static_cast<std::size_t>(k)].x = x < 0 ? kNoBarX : static_cast<float>(x);
  }
  const int visible = figure.VisibleCount();
  frame.pitch = figure.IsBarFigure() ? figure.GetBarWidth()
                                     : static_cast<float>(visible > 0 ? static_cast<double>(area.width()) / visible : 1.0);
  // Sticks as wide as the candle bodies: the painter puts a stick's left edge half its width left
  // of the bar, as the candles have it.
  frame.stick = figure.IsBarFigure() ? static_cast<float>(2 * (static_cast<int>(figure.GetBodyWidth()) / 2))
                                     : std::max(1.0f, frame.pitch * static_cast<float>(kTrendStickShare));
  frame.painter = std::make_unique<CIndicatorPainter>(nullptr, std::make_unique<FormulaLineOwner>(figure));
  frame.painter->ClearStateBits(0x000F0000);
  frame.painter->SetMargins(0, 0, 0, 0);
  frame.painter->SetRect(area);
  frame.painter->SetScale(bottom, top, -1, -1, -1);
  frame.painter->SetWorldRange(0, 0, area.width(), area.height());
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
  // A bar figure maps every value through its own aligned range (the axis may be upside down).
  const double bottom = m_barFigure ? (m_upsideDown ? m_rangeMax : m_rangeMin) : min;
  const double top = m_barFigure ? (m_upsideDown ? m_rangeMin : m_rangeMax) : max;
  std::optional<LineFrame> frame = FrameOf(*this, line, first, count, bottom, top);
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
  painter.DrawFormulaLine(output.style, {frame->positions.data(), frame->start, frame->count}, {values, 0, frame->count},
                          frame->stick, frame->pitch, colours, number, nullptr, &whole);
  painter.EndDraw();
}

int CDrawTechKLine::HitTestLine(int x, int y, const formula::FormulaLine& line, int first, int count, double max,
                                double min, std::uint32_t) const {
  if (!(max > min)) return -1;
  const double bottom = m_barFigure ? (m_upsideDown ? m_rangeMax : m_rangeMin) : min;
  const double top = m_barFigure ? (m_upsideDown ? m_rangeMin : m_rangeMax) : max;
  std::optional<LineFrame> frame = FrameOf(*this, line, first, count, bottom, top);
  if (!frame) return -1;
  const std::span<const marketdata::DayRecord> bars = FigureBars();
  const int barCount = static_cast<int>(bars.size());
  const SeriesSpan<marketdata::DayRecord> prices{
      frame->start < barCount ? bars.data() + frame->start : nullptr, 0, std::max(0, barCount - frame->start)};
  // The figure keeps its own selection: the painter only tests.
  const std::uint32_t style = StyleOf(m_mainChart.get(), line).style | line_style::kKeepSelection;
  const int hit = frame->painter->HitTestFormulaLine(style, QPoint(x, y), {frame->positions.data(), frame->start, frame->count},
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
