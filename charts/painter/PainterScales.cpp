#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "charts/painter/CIndicatorPainter.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// The labels down one scale: a label that would overlap the one drawn above it is left out, so a short
// pane with many rows shows every other label, or fewer, each one whole.
class ScaleLabelSpacing {
 public:
  explicit ScaleLabelSpacing(int textHeight) : m_textHeight(textHeight) {}
  bool Takes(int y) {
    if (m_lastY && std::abs(y - *m_lastY) < m_textHeight) return false;
    m_lastY = y;
    return true;
  }

 private:
  int m_textHeight;
  std::optional<int> m_lastY;
};

constexpr int kScaleBackground = 4;
constexpr int kScaleUp = 9;
constexpr int kScaleDown = 10;
constexpr int kScaleFlat = 11;
constexpr int kScaleMiddleLine = 31;
constexpr int kScaleTopLine = 40;

settings::CColorItem& ScaleItem(int id) {
  static settings::CColorItem unset;
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(id) : unset;
}

bool ScaleOption(std::uint32_t bit) {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr && config->TestFlags(bit, 0);
}

QPen ScalePen(const settings::CColorItem& item) {
  QPen pen(ColourOf(item.GetColor()));
  pen.setWidth(std::max(1, item.penWidth));
  pen.setStyle(item.penStyle == 1 ? Qt::DashLine : (item.penStyle == 2 ? Qt::DotLine : Qt::SolidLine));
  return pen;
}

// Heights far off the plot (and undefined ones) are held to a range a pixel coordinate can take.
int ScaleTrunc(double v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1e8, 1e8)) : 0; }

}  // namespace

void CIndicatorPainter::Prepare(CChartDC& dc) {
  if (m_figure == nullptr) return;
  m_keepDC = false;
  std::int32_t lineHeight = 0;
  CalcMargins(lineHeight, m_owner != nullptr ? m_owner->KindFlags() : 0, dc.Painter());
  SetRect(m_figure->DataRect());
  if (m_figure->AxisTop() != 0 || m_figure->AxisBottom() != 0) {
    SetScale(m_figure->AxisBottom(), m_figure->AxisTop(), m_figure->ScaleBase(), m_figure->PriceUnit(),
             m_figure->PriceDecimals());
  }
}

int CIndicatorPainter::Paint(CChartDC& dc) {
  if (!BeginDraw(dc)) return 0;
  DrawCurves();
  DrawGrid();
  PaneTitle title;
  title.name = m_figure != nullptr ? m_figure->FormulaName() : std::string();
  title.colour = SlotColour(kTitle);
  m_titleEnd = DrawIndicator(title, {}, -1, 0, 0, 0, 0, 0);
  EndDraw();
  return 1;
}

bool CIndicatorPainter::BeginDraw(CChartDC& dc) {
  if (m_keepDC && m_painter != nullptr) {
    // A draw inside another draw of this painter goes on with the context attached already.
    ++m_nestedDraws;
    return true;
  }
  if (dc.Painter() == nullptr) return false;
  m_dc = &dc;
  m_painter = dc.Painter();
  m_painter->save();
  m_painter->setBackgroundMode(Qt::TransparentMode);
  if (TestState(0x800) != 0) {
    m_painter->fillRect(m_figureRect, ColourOf(SlotColour(kBackground)));
  }
  if (TestState(0x1000) != 0) {
    m_painter->setPen(ScalePen(ScaleItem(m_slots[kFrame])));
    m_painter->drawRect(QRect(m_region.topLeft(), QSize(m_region.width() - 1, m_region.height() - 1)));
  }
  return true;
}

void CIndicatorPainter::EndDraw() {
  FlushColumns();
  if (m_nestedDraws > 0) {
    --m_nestedDraws;
    return;
  }
  if (m_painter != nullptr) m_painter->restore();
  m_painter = nullptr;
  m_dc = nullptr;
}

void CIndicatorPainter::Line(int x1, int y1, int x2, int y2) {
  FlushColumns();
  if (m_painter != nullptr) m_painter->drawLine(x1, y1, x2, y2);
}

void CIndicatorPainter::VerticalLine(int x, int y1, int y2, const QColor& colour) {
  if (m_painter == nullptr) return;
  if (m_batchColumns && colour.alpha() == 255) {
    m_columns.AddSpan(*m_painter, x, y1, y2, colour);
    return;
  }
  FlushColumns();
  const QPen old = m_painter->pen();
  QPen pen = old;
  pen.setColor(colour);
  m_painter->setPen(pen);
  m_painter->drawLine(x, y1, x, y2);
  m_painter->setPen(old);
}

void CIndicatorPainter::SelectItemPen(int itemId) {
  if (m_painter != nullptr) m_painter->setPen(ScalePen(ScaleItem(itemId)));
}

void CIndicatorPainter::SetTextColour(settings::ColorRef colour) {
  if (m_dc != nullptr) m_dc->SetTextColor(colour);
}

int CIndicatorPainter::TextWidth(const std::string& text) const {
  if (m_painter == nullptr) return 0;
  // Every paint measures the same titles, values and labels again: each text is measured once
  // per font and device resolution. The few fonts of the panes keep a table each, on the thread
  // that paints.
  struct MeasuredFont {
    QFont font;
    int dpiX = 0, dpiY = 0;
    std::unordered_map<std::string, int> widths;
  };
  constexpr std::size_t kMostFonts = 8;
  constexpr std::size_t kMostTexts = 4096;
  thread_local std::vector<MeasuredFont> measured;
  const QFont& font = m_painter->font();
  const QPaintDevice* device = m_painter->device();
  const int dpiX = device != nullptr ? device->logicalDpiX() : 0;
  const int dpiY = device != nullptr ? device->logicalDpiY() : 0;
  auto kept = std::find_if(measured.begin(), measured.end(), [&](const MeasuredFont& entry) {
    return entry.dpiX == dpiX && entry.dpiY == dpiY && entry.font == font;
  });
  if (kept == measured.end()) {
    if (measured.size() >= kMostFonts) measured.erase(measured.begin());
    measured.push_back(MeasuredFont{font, dpiX, dpiY, {}});
    kept = measured.end() - 1;
  }
  if (const auto found = kept->widths.find(text); found != kept->widths.end()) return found->second;
  if (kept->widths.size() >= kMostTexts) kept->widths.clear();
  const int width = m_painter->fontMetrics().horizontalAdvance(QString::fromStdString(text));
  kept->widths.emplace(text, width);
  return width;
}

int CIndicatorPainter::TextHeight() const { return m_painter != nullptr ? m_painter->fontMetrics().height() : 0; }

int CIndicatorPainter::CentredLabelStride(int middle) const {
  // Every row's label when the rows are a text line apart; else every second, third, ... row counted
  // from the middle one, which always keeps its label.
  const int rows = m_intervalV != 0 ? m_subV / m_intervalV : 0;
  if (rows <= 0 || middle < 0) return 1;
  const double spacing = static_cast<double>(m_plot.height()) / rows;
  const int height = TextHeight();
  return spacing > 0 && height > spacing ? static_cast<int>(std::ceil(height / spacing)) : 1;
}

int CIndicatorPainter::SubdivisionY(int i) const {
  return m_subV != 0 ? ScaleTrunc(m_plot.top() + static_cast<double>(m_plot.height()) * i / m_subV) : m_plot.top();
}

void CIndicatorPainter::DrawTextAt(int x, int y, const std::string& text, int flags) {
  if (m_painter == nullptr || text.empty()) return;
  FlushColumns();
  const QString q = QString::fromStdString(text);
  const QFontMetrics metrics = m_painter->fontMetrics();
  const int cx = metrics.horizontalAdvance(q);
  const int cy = metrics.height();
  const int dx = m_alignH == 1 ? cx / 2 : (m_alignH == 2 ? cx : 0);
  const int dy = m_alignV == 4 ? cy / 2 : (m_alignV == 8 ? cy : 0);
  const int left = x - dx;
  const int top = y - dy;
  if ((flags & 2) != 0) {
    const QPen old = m_painter->pen();
    m_painter->setPen(ScalePen(ScaleItem(m_slots[kFrame])));
    m_painter->drawRect(left, top, cx, cy - 3);
    m_painter->setPen(old);
  }
  const QPen old = m_painter->pen();
  m_painter->setPen(ColourOf(m_dc != nullptr ? m_dc->TextColor() : 0));
  m_painter->drawText(left, top + metrics.ascent(), q);
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawLineStyled(int x1, int y1, int x2, int y2, int step, const settings::CColorItem* item) {
  if (m_painter == nullptr) return;
  const int s = step & 0xFF;
  if (s != 0) {
    if (item != nullptr) DrawDottedLine(x1, y1, x2, y2, s, item->GetColor());
    return;
  }
  const QPen old = m_painter->pen();
  if (item != nullptr) m_painter->setPen(ScalePen(*item));
  Line(x1, y1, x2, y2);
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawDottedLine(int x1, int y1, int x2, int y2, int step, settings::ColorRef colour) {
  if (m_painter == nullptr || step <= 0) return;
  const QPen old = m_painter->pen();
  m_painter->setPen(QPen(ColourOf(colour), 1));
  if (y1 == y2) {
    for (int x = x1; x <= x2; x += step) m_painter->drawPoint(x, y1);
  } else {
    for (int y = y1; y <= y2; y += step) m_painter->drawPoint(x1, y);
  }
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawCurves() {
  if (m_painter == nullptr) return;
  DrawBorders();
  const QPen old = m_painter->pen();
  m_painter->setPen(ScalePen(ScaleItem(m_slots[kTicks])));
  SetTextColour(SlotColour(kScaleText));
  DrawAxes();
  DrawRightAxis();
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawBorders() {
  if (m_owner == nullptr || m_painter == nullptr) return;
  const QPen old = m_painter->pen();
  m_painter->setPen(ScalePen(ScaleItem(m_slots[kFrame])));
  const int xr = RegionRight() + 2;
  const int pl = m_plot.left(), pt = m_plot.top(), pr = PlotRight(), pb = PlotBottom();
  if ((m_owner->KindFlags() & 0x0001) != 0) {
    if (TestState(0x400) != 0) {
      m_painter->drawRect(pl, pt, pr - pl, pb - pt);
    } else {
      Line(pl, m_region.top(), pl, pb);
      Line(pl, pt, pr, pt);
      Line(pr, m_region.top(), pr, pb);
      Line(m_region.left(), pb, xr, pb);
    }
  } else if (TestState(0x40000) != 0) {
    DrawDottedLine(pl, pt, pr, pt, 3, ScaleItem(kScaleTopLine).GetColor());
    Line(pr, m_region.top(), pr, pb);
    Line(pl, pb, xr, pb);
  } else {
    const QPen frame = m_painter->pen();
    m_painter->setPen(ScalePen(ScaleItem(m_slots[kVerticalGrid])));
    Line(pl, pt, pr, pt);
    m_painter->setPen(frame);
    Line(pl, m_region.top(), pl, pb);
    Line(m_region.left(), pb, xr, pb);
  }
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawAxes() {
  if (TestState(0x80) != 0) {
    SetTextAlign(1, 0);
    DrawHorzAxis();
  }
  if (TestState(0x10) != 0) {
    SetTextAlign(2, 4);
    if (TestState(0x400) != 0) DrawCentredValueAxis();
    else DrawValueAxis();
  }
}

void CIndicatorPainter::DrawRightAxis() {
  if (m_legend || TestState(0x40) == 0) return;
  if (TestState(0x400) != 0) DrawCentredPercentAxis();
  else if (Labelled()) DrawPercentAxis();
}

void CIndicatorPainter::DrawHorzAxis() {
  if (m_painter == nullptr || m_subH == 0) return;
  m_painter->setFont(GetFont(4));
  int last = -1;
  const int pb = PlotBottom();
  for (int j = 0; j <= m_subH; ++j) {
    if ((j == 0 && TestState(0x800000) != 0) || (j == m_subH && TestState(0x1000000) != 0)) continue;
    const int x = ScaleTrunc(m_plot.left() + static_cast<double>(m_plot.width()) * j / m_subH);
    int tickEnd = pb + 2;
    if (m_intervalH != 0 && j % m_intervalH == 0) {
      tickEnd = pb + m_ticks[3];
      std::string text;
      if (TestState(0x8000) != 0) {
        if (m_owner != nullptr) {
          const int style = (m_owner->ParentStyleBits() & 0x600000) != 0 ? 2 : (j == m_subH ? 4 : 3);
          m_owner->FormatAxisText(ScaleTrunc((j / m_intervalH) * m_xStep + m_xOffset), style, text);
        }
      } else {
        float value = static_cast<float>(m_xStart + j * (m_xEnd - m_xStart) / m_subH);
        if (m_xStep != 0) value /= static_cast<float>(m_xStep);
        text = FormatValue(m_xDecimals, value);
      }
      const int w = TextWidth(text);
      if (text.empty() || (last != -1 && x - last < w + 1)) continue;
      DrawTextAt(x, pb + m_ticks[3], text);
      last = x;
    }
    if (j > 0 && j < m_subH) Line(x, pb, x, tickEnd);
  }
}

std::string CIndicatorPainter::ValueLabel(double value, int power, bool percent, settings::ColorRef& colour,
                                          double step) const {
  const bool plain = TestState(0x2000000) != 0 || m_owner == nullptr || !m_owner->IsInFirstGroup();
  if (plain) {
    const int unit = m_divisor != 0 ? m_divisor : 1;
    return FormatValue(LabelDecimals(m_decimals, step / unit), value / unit);
  }
  // Percentages and differences compare the value itself, not its unit-scaled label, with the base.
  if (power != 0) value *= power;
  if (percent) {
    const double ratio = m_base != 0 ? std::fabs((value - m_base) / m_base) * 100 : 0.0;
    colour = ScaleItem(value < m_base ? kScaleDown : (value > m_base ? kScaleUp : kScaleFlat)).GetColor();
    return FormatValue(2, ratio) + "%";
  }
  // Two decimals, or as many as labels close together need to read apart (a MACD of a few
  // thousandths); a difference that rounds to nothing carries no minus sign.
  const std::string diff = FormatValue(LabelDecimals(2, step * (power != 0 ? power : 1)), std::fabs(value - m_base));
  colour = ScaleItem(value < 0 ? kScaleDown : (value > 0 ? kScaleUp : kScaleFlat)).GetColor();
  const bool nothing = diff.find_first_not_of("0.") == std::string::npos;
  return (value < 0 && !nothing ? "-" : "") + diff;
}

void CIndicatorPainter::DrawUnitCaption(int x, int y, int power) {
  const QFont old = m_painter->font();
  const settings::ColorRef text = m_dc != nullptr ? m_dc->TextColor() : 0;
  m_painter->setFont(GetFont(10));
  SetTextColour(ScaleItem(kScaleBackground).GetInverseColor());
  DrawTextAt(x, y, GetUnitCaption(power), 2);
  SetTextColour(text);
  m_painter->setFont(old);
}

void CIndicatorPainter::DrawValueAxis() {
  if (m_painter == nullptr || (m_min == 0 && m_max == 0)) return;
  m_painter->setFont(GetFont(5));
  double lo = m_min, hi = m_max;
  const int power = AutomaticUnit(m_axes[0].size, lo, hi);
  double ratio = 1;
  const bool logarithmic = MapsLogarithmically() && lo > 0 && hi > 0;
  if (m_gridH != 0 && logarithmic && m_scaleKind == 4) ratio = std::pow(10.0, (std::log10(hi) - std::log10(lo)) / m_gridH);
  if (m_gridH != 0 && logarithmic && m_scaleKind == 5) ratio = std::exp((std::log(hi) - std::log(lo)) / m_gridH);
  const int labelX = m_plot.left() - m_ticks[0];
  const settings::ColorRef text = m_dc != nullptr ? m_dc->TextColor() : 0;
  const bool percent = m_owner != nullptr && m_owner->PercentLabelsOnValueAxis();
  // A label the last close's tag would cover in part is left out: the tag carries its own price.
  const std::optional<int> tagY = LastCloseTagY();
  const int labelHeight = TextHeight();
  ScaleLabelSpacing spacing(labelHeight);
  m_valueAxisLabels.clear();
  // The distance between neighbouring labels, which their decimals must show.
  double step = 0;
  auto label = [&](double value, int y) {
    if (tagY && std::abs(y - *tagY) < labelHeight) return;
    if (!spacing.Takes(y)) return;
    settings::ColorRef colour = text;
    const std::string t = ValueLabel(value, power, percent, colour, step);
    SetTextColour(colour);
    DrawTextAt(labelX, y, t);
    SetTextColour(text);
    m_valueAxisLabels.push_back(t);
  };
  if (m_scaleKind == 7 || m_scaleKind == 8) {
    step = (hi - lo) * (m_scaleKind == 8 ? 0.25 : 0.118);
    m_references = m_scaleKind == 8 ? std::vector<double>{0.25, 0.5, 0.75}
                                    : std::vector<double>{0.191, 0.382, 0.5, 0.618, 0.809};
    for (double f : m_references) {
      const int y = m_plot.top() + ScaleTrunc(m_plot.height() * f);
      label(hi - (hi - lo) * f, y);
      Line(m_plot.left() - m_ticks[0], y, m_plot.left(), y);
    }
    m_references.clear();
    DrawLastCloseOnValueAxis();
    return;
  }
  if (m_subV == 0) return;
  if (m_intervalV != 0) {
    // A logarithmic scale's labels lie closest at its bottom.
    step = logarithmic && ratio > 1 ? lo * (ratio - 1) : (hi - lo) * m_intervalV / m_subV;
  }
  for (int i = 0; i <= m_subV; ++i) {
    int y = SubdivisionY(i);
    int tickStart = m_plot.left() - 1;
    if (m_intervalV != 0 && i % m_intervalV == 0) {
      tickStart = m_plot.left() - m_ticks[0];
      if (i == 0 && TestState(0x100) == 0) continue;
      if (i / m_intervalV == m_subV / m_intervalV && TestState(0x200) == 0) {
        if (power != 0) DrawUnitCaption(labelX, y - 2 * m_ticks[3], power);
        continue;
      }
      double value = 0;
      if (logarithmic) {
        value = hi / PowInt(static_cast<float>(ratio), m_gridH - i / m_intervalV - 1);
        y = PlotBottom() - ScaleTrunc(ValueToY(value * (power != 0 ? power : 1)));
      } else {
        value = hi - i * (hi - lo) / m_subV;
      }
      label(value, y);
    }
    if (i > 0 && i < m_subV) Line(tickStart, y, m_plot.left(), y);
  }
  DrawLastCloseOnValueAxis();
}

void CIndicatorPainter::DrawLastCloseOnValueAxis() {
  // A main price pane whose only scale is this one carries the last close's tag on it.
  double close = 0;
  if (TestState(0x40) == 0 && m_owner != nullptr && m_owner->ObjectId() == 0x20000 && m_owner->LastClose(close)) {
    DrawLeftPriceTag(close);
  }
}

std::optional<int> CIndicatorPainter::LastCloseTagY() const {
  double close = 0;
  if (TestState(0x40) != 0 || m_owner == nullptr || m_owner->ObjectId() != 0x20000 || !m_owner->LastClose(close)) {
    return std::nullopt;
  }
  const int y = PlotBottom() - ScaleTrunc(ValueToY(close));
  if (y < m_plot.top() || y > PlotBottom()) return std::nullopt;
  return y;
}

void CIndicatorPainter::DrawLeftPriceTag(double value) {
  const int y = PlotBottom() - ScaleTrunc(ValueToY(value));
  if (m_painter == nullptr || y < m_plot.top() || y > PlotBottom()) return;
  DrawDottedLine(m_plot.left(), y, PlotRight() - 1, y, 10, SlotColour(kVerticalGrid));
  const std::string text = FormatValue(m_decimals, m_divisor != 0 ? value / m_divisor : value);
  const int height = TextHeight();
  const int right = m_plot.left() - 1;
  const int left = std::max(m_region.left(), right - TextWidth(text) - 4);
  m_painter->fillRect(QRect(QPoint(left, y - height / 2), QPoint(right, y + height / 2)), ColourOf(0xEFF7F0));
  const settings::ColorRef old = m_dc != nullptr ? m_dc->TextColor() : 0;
  SetTextColour(0x0000FF);
  SetTextAlign(2, 4);
  DrawTextAt(right - 1, y, text);
  SetTextColour(old);
}

void CIndicatorPainter::DrawPercentAxis() {
  if (m_painter == nullptr || (m_min == 0 && m_max == 0)) return;
  m_painter->setFont(GetFont(5));
  const settings::ColorRef text = SlotColour(kScaleText);
  SetTextColour(text);
  SetTextAlign(2, 4);
  const int pr = PlotRight();
  if (m_references.empty()) {
    double lo = m_min, hi = m_max;
    const int power = AutomaticUnit(m_margins.right, lo, hi);
    ScaleLabelSpacing spacing(TextHeight());
    for (int i = 0; i <= m_subV && m_subV != 0; ++i) {
      const int y = SubdivisionY(i);
      int tickEnd = pr + 1;
      if (m_intervalV != 0 && i % m_intervalV == 0) {
        tickEnd = pr + m_ticks[2];
        if (i == 0 && TestState(0x100) == 0) continue;
        if (i / m_intervalV == m_subV / m_intervalV && TestState(0x200) == 0) {
          if (power != 0) DrawUnitCaption(RegionRight(), y - m_ticks[3] - 1, power);
          continue;
        }
        if (spacing.Takes(y)) {
          const double value = hi - i * (hi - lo) / m_subV;
          settings::ColorRef colour = text;
          const std::string t = ValueLabel(value, power, true, colour, (hi - lo) * m_intervalV / m_subV);
          SetTextColour(colour);
          DrawTextAt(RegionRight() - 2, y, t);
          SetTextColour(text);
        }
      }
      if (i > 0 && i < m_subV) Line(tickEnd, y, pr, y);
    }
    // The last close and the confirmed order lines of the main price pane.
    double close = 0;
    if (m_owner != nullptr && m_owner->ObjectId() == 0x20000 && m_owner->LastClose(close)) {
      SetTextAlign(2, 4);
      DrawPriceTag(close, 0x0000FF, 0xEFF7F0, SlotColour(kVerticalGrid), {}, 10);
      SetTextAlign(0, 8);
      for (const OrderLine& line : GetOrderLines(m_owner->InstrumentCode())) {
        const int unit = m_divisor != 0 ? m_divisor : 1;
        if (line.price > 0) DrawPriceTag(line.price * unit, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, line.label, 5);
        if (line.upper > 0) {
          DrawPriceTag(line.upper * unit, line.textColour, line.fillColour, ScaleItem(kScaleUp).GetColor(), " ", 5);
        }
        if (line.lower > 0) {
          DrawPriceTag(line.lower * unit, line.textColour, line.fillColour, ScaleItem(kScaleDown).GetColor(), " ", 5);
        }
      }
    }
    return;
  }
  for (double v : m_references) {
    const float value = static_cast<float>(v);
    if (value == static_cast<float>(m_min)) continue;
    const int y = PlotBottom() - ScaleTrunc(ValueToY(value));
    Line(pr + m_ticks[2], y, pr, y);
    DrawTextAt(RegionRight(), y, FormatValue(m_decimals, value));
    DrawDottedLine(m_plot.left() + 1, y, pr - 1, y, 3, SlotColour(kHorizontalGrid));
  }
}

void CIndicatorPainter::DrawPriceTag(double value, settings::ColorRef text, settings::ColorRef fill,
                                     settings::ColorRef line, const std::string& label, int step) {
  if (m_painter == nullptr) return;
  const int y = PlotBottom() - ScaleTrunc(ValueToY(value));
  if (y < m_region.top() || y > RegionBottom()) return;
  const int tagLeft = RegionRight() - m_margins.right + 1;
  DrawDottedLine(m_region.left(), y, tagLeft, y, step, line);
  const settings::ColorRef old = m_dc != nullptr ? m_dc->TextColor() : 0;
  SetTextColour(text);
  if (label.empty()) {
    m_painter->fillRect(QRect(QPoint(tagLeft, y - 8), QPoint(RegionRight() - 1, y + 9)), ColourOf(fill));
    DrawTextAt(RegionRight() - 2, y, FormatValue(m_decimals, m_divisor != 0 ? value / m_divisor : value));
  } else {
    DrawTextAt(m_region.left(), y, label);
  }
  SetTextColour(old);
}

void CIndicatorPainter::DrawCentredValueAxis() {
  if (m_painter == nullptr || (m_min == 0 && m_max == 0) || m_subV == 0) return;
  m_painter->setFont(GetFont(6));
  const settings::ColorRef text = m_dc != nullptr ? m_dc->TextColor() : 0;
  const int middle = m_intervalV != 0 ? m_subV / m_intervalV / 2 : 0;
  const int stride = CentredLabelStride(middle);
  m_valueAxisLabels.clear();
  const double step = (m_max - m_min) * m_intervalV * stride / m_subV / (m_divisor != 0 ? m_divisor : 1);
  const int decimals = LabelDecimals(m_decimals, step);
  for (int i = 0; i <= m_subV; ++i) {
    const int y = SubdivisionY(i);
    int tickStart = m_plot.left() - 1;
    if (m_intervalV != 0 && i % m_intervalV == 0) {
      tickStart = m_plot.left() - m_ticks[0];
      if (i == 0 && TestState(0x100) == 0) continue;
      if (i / m_intervalV == m_subV / m_intervalV && TestState(0x200) == 0) continue;
      if ((i / m_intervalV - middle) % stride != 0) {
        if (i > 0 && i < m_subV) Line(tickStart, y, m_plot.left(), y);
        continue;
      }
      double value = m_max - i * (m_max - m_min) / m_subV;
      if (m_divisor != 0) value /= m_divisor;
      const int row = i / m_intervalV;
      SetTextColour(ScaleItem(row < middle ? kScaleUp : (row > middle ? kScaleDown : kScaleFlat)).GetColor());
      const std::string label = FormatValue(decimals, value);
      DrawTextAt(m_plot.left() - m_ticks[0], y, label);
      SetTextColour(text);
      m_valueAxisLabels.push_back(label);
    }
    if (i > 0 && i < m_subV) Line(tickStart, y, m_plot.left(), y);
  }
}

void CIndicatorPainter::DrawCentredPercentAxis() {
  if (m_painter == nullptr || (m_min == 0 && m_max == 0) || m_subV == 0) return;
  if (m_scaleKind != 0 && m_scaleKind != 1) return;
  m_painter->setFont(GetFont(9));
  SetTextAlign(0, 4);
  const settings::ColorRef text = m_dc != nullptr ? m_dc->TextColor() : 0;
  const int middle = m_intervalV != 0 ? m_subV / m_intervalV / 2 : 0;
  const int pr = PlotRight();
  const int stride = CentredLabelStride(middle);
  for (int i = 0; i <= m_subV; ++i) {
    const int y = SubdivisionY(i);
    int tickEnd = pr + 2;
    if (m_intervalV != 0 && i % m_intervalV == 0) {
      tickEnd = pr + m_ticks[2];
      if (i == 0 && TestState(0x100) == 0) continue;
      if (i / m_intervalV == m_subV / m_intervalV && TestState(0x200) == 0) continue;
      if ((i / m_intervalV - middle) % stride != 0) {
        if (i > 0 && i < m_subV) Line(tickEnd, y, pr, y);
        continue;
      }
      const double value = m_max - i * (m_max - m_min) / m_subV;
      std::string t;
      if (TestState(0x2000000) != 0) t = FormatValue(m_decimals, m_divisor != 0 ? value / m_divisor : value);
      else t = FormatValue(2, m_base != 0 ? std::fabs((value - m_base) / m_base) * 100 : 0.0) + "%";
      const int row = i / m_intervalV;
      SetTextColour(ScaleItem(row < middle ? kScaleUp : (row > middle ? kScaleDown : kScaleFlat)).GetColor());
      DrawTextAt(pr + m_ticks[2], y, t);
      SetTextColour(text);
    }
    if (i > 0 && i < m_subV) Line(pr, y, tickEnd, y);
  }
}

void CIndicatorPainter::DrawGrid() {
  if (m_painter == nullptr) return;
  const QPen old = m_painter->pen();
  const int pl = m_plot.left(), pt = m_plot.top(), pr = PlotRight(), pb = PlotBottom();
  const settings::CColorItem& middle = ScaleItem(kScaleMiddleLine);
  auto middleLine = [&](int x1, int y1, int x2, int y2, int width, Qt::PenStyle style) {
    QPen pen(ColourOf(middle.GetColor()), std::max(1, width));
    pen.setStyle(style);
    m_painter->setPen(pen);
    Line(x1, y1, x2, y2);
  };
  const Qt::PenStyle middleStyle = ScalePen(middle).style();
  if (ScaleOption(8) && m_gridV > 0) {
    const settings::ColorRef colour = SlotColour(kVerticalGrid);
    for (int d = 1; d < m_gridV; ++d) {
      const int x = pl + ScaleTrunc(static_cast<double>(d) * (pr - pl) / m_gridV);
      if (d % 8 == 0 && m_timeSections) middleLine(x, pt + 1, x, pb - 1, middle.penWidth, middleStyle);
      else DrawDottedLine(x, pt + 1, x, pb - 1, d % 2 == 0 && TestState(0x4000) != 0 ? 1 : 3, colour);
    }
  }
  const settings::ColorRef horizontal = SlotColour(kHorizontalGrid);
  const QPen solidPen = ScalePen(ScaleItem(m_slots[kHorizontalGrid]));
  auto solid = [&](int y) {
    m_painter->setPen(solidPen);
    Line(pl + 1, y, pr - 1, y);
  };
  auto dotted = [&](int y) { DrawDottedLine(pl + 1, y, pr - 1, y, 3, horizontal); };
  const double span = m_max - m_min;
  if (m_references.empty() && m_gridH != 0) {
    if ((m_scaleKind == 5 || m_scaleKind == 7 || m_scaleKind == 8) && span != 0) {
      double middleValue = 0.5 * span;
      if (m_scaleKind == 5) {
        for (int i = 1; i < m_gridH; ++i) m_references.push_back(i * span / m_gridH);
        middleValue = (m_gridH / 2) * span / m_gridH;
      } else if (m_scaleKind == 8) {
        m_references = {0.25 * span, 0.5 * span, 0.75 * span};
      } else {
        for (double f : {0.191, 0.382, 0.5, 0.618, 0.809}) m_references.push_back(f * span);
      }
      const double ratio = MapsLogarithmically() ? std::exp((std::log(m_max) - std::log(m_min)) / m_gridH) : 1.0;
      for (std::size_t n = 0; n < m_references.size(); ++n) {
        const double e = m_references[n];
        int y = pt + ScaleTrunc(m_plot.height() * e / span);
        if (TestState(0x400) != 0 && e == middleValue) {
          middleLine(pl + 1, y, pr - 1, y, middle.penWidth, Qt::SolidLine);
        } else if (Labelled()) {
          if (m_scaleKind == 5 && MapsLogarithmically()) {
            y = MapPoint(0, ValueToY(m_max / PowInt(static_cast<float>(ratio), m_gridH - static_cast<int>(n) - 1))).y();
          }
          if (ScaleOption(2)) dotted(y);
        } else if (ScaleOption(16)) {
          solid(y);
        }
      }
      m_references.clear();
    } else if (m_scaleKind != 5 && m_scaleKind != 7 && m_scaleKind != 8) {
      const bool logarithmic = m_scaleKind == 4 && MapsLogarithmically();
      const double ratio = logarithmic ? std::pow(10.0, (std::log10(m_max) - std::log10(m_min)) / m_gridH) : 1.0;
      for (int i = 1; i < m_gridH; ++i) {
        int y = pt + ScaleTrunc(static_cast<double>(i) * m_plot.height() / m_gridH);
        if (TestState(0x400) != 0 && i == m_gridH / 2) {
          middleLine(pl + 1, y, pr - 1, y, middle.penWidth, Qt::SolidLine);
        } else if (Labelled()) {
          if (logarithmic) y = PlotBottom() - ScaleTrunc(ValueToY(m_max / PowInt(static_cast<float>(ratio), m_gridH - i)));
          if (ScaleOption(2)) dotted(y);
        } else if (ScaleOption(16)) {
          m_painter->setPen(solidPen);
          Line(pl + 1, y, pr, y);
        }
      }
    }
  }
  if (TestState(0x2000) != 0 && span != 0) {
    const int y = pb - ScaleTrunc(m_plot.height() * (0 - m_min) / span + 0.5);
    middleLine(pl + 1, y, pr - 1, y, 1, Qt::SolidLine);
  }
  m_painter->setPen(old);
}

void CIndicatorPainter::DrawLegendItem(settings::ColorRef colour, int row, const std::string& text) {
  if (m_painter == nullptr) return;
  const int height = SetFontSize(3);
  const QFont font = LegendFont();
  const int c = (RegionRight() - PlotRight()) / 20 + 1;
  const int x0 = PlotRight() + 2 * c;
  const int y = m_plot.top() - row * 3 * height / 2;
  Line(x0, y, x0 + 4 * c, y);
  const QFont old = m_painter->font();
  m_painter->setFont(font);
  SetTextColour(colour);
  SetTextAlign(0, 4);
  DrawTextAt(x0 + 5 * c, y, text);
  m_painter->setFont(old);
}

void CIndicatorPainter::DrawBottomCaption(const std::string& text, int h) {
  if (m_painter == nullptr || text.empty()) return;
  const QFont old = m_painter->font();
  m_painter->setFont(GetFont(4));
  SetTextAlign(h, 4);
  const int x = h == 2 ? PlotRight() - 8 : m_plot.left() + 8;
  DrawTextAt(x, PlotBottom() + m_margins.bottom / 2 + 1, text);
  m_painter->setFont(old);
}

void CIndicatorPainter::DrawLeftCaption(const std::string& text, bool atBottom) {
  if (m_painter == nullptr || text.empty()) return;
  // One grid row high; the whole plot when the pane has no horizontal grid rows.
  const int row = m_gridH > 0 ? m_plot.height() / m_gridH : m_plot.height();
  const int left = m_plot.left() - m_margins.left + 8;
  const int right = m_plot.left() - 4;
  if (right <= left) return;
  const QRect box = atBottom ? QRect(QPoint(left, PlotBottom() - row), QPoint(right - 1, PlotBottom() - 2))
                             : QRect(QPoint(left, m_plot.top()), QPoint(right - 1, m_plot.top() + row - 1));
  const QFont oldFont = m_painter->font();
  const QPen oldPen = m_painter->pen();
  m_painter->setFont(GetFont(5));
  m_painter->setPen(ColourOf(m_dc != nullptr ? m_dc->TextColor() : 0));
  const int flags = static_cast<int>(Qt::TextWordWrap) | static_cast<int>(Qt::AlignLeft) |
                    static_cast<int>(atBottom ? Qt::AlignBottom : Qt::AlignTop);
  m_painter->drawText(box, flags, QString::fromStdString(text));
  m_painter->setPen(oldPen);
  m_painter->setFont(oldFont);
}

void CIndicatorPainter::DrawIconPoints(std::span<const IconPoint> points) {
  if (m_painter == nullptr || points.empty()) return;
  double xs = m_xEnd - m_xStart;
  double ys = m_max - m_min;
  // Spans close to zero count as 1, so no point divides by them.
  if (xs > -0.000005 && xs < 0.00005) xs = 1;
  if (ys > -0.000005 && ys < 0.00005) ys = 1;
  for (const IconPoint& p : points) {
    int index = 91;
    const bool marked = (p.flags & 0x100) != 0;
    if (p.kind <= 2) index = 91 + p.kind + (marked ? 3 : 0);
    int y = ScaleTrunc(PlotBottom() - (m_plot.height() - 16) * (p.y - m_min) / ys - 8);
    int x = ScaleTrunc(m_plot.left() + (m_plot.width() - 16) * (p.x - m_xStart) / xs + 8);
    y = std::clamp(y, m_plot.top(), PlotBottom());
    x = std::clamp(x, m_plot.left(), PlotRight());
    DrawIcon(index, x - 8, y - 8);
  }
}

}  // namespace charts
