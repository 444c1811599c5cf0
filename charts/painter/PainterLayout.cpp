#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "charts/draw/CChartDC.h"
#include "charts/figures/CZQMinuteFigure.h"
#include "charts/painter/CIndicatorPainter.h"
#include "platform/Archive.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

// The spacing of the value scale's label lines for a font of that height.
int LabelLineSpacing(int fontHeight) { return fontHeight + fontHeight / 3; }

// The configured colour items of the seven slots: background, vertical and horizontal grid,
// frame, scale ticks, scale text, title.
constexpr std::array<int, CIndicatorPainter::kSlotCount> kLayoutSlotItems{47, 20, 19, 21, 22, 24, 46};

OrderLinesHook& LayoutOrderLines() {
  static OrderLinesHook hook;
  return hook;
}

int LayoutTrunc(double v) { return static_cast<int>(v); }

}  // namespace

void InstallOrderLines(OrderLinesHook hook) { LayoutOrderLines() = std::move(hook); }
std::vector<OrderLine> GetOrderLines(const std::string& code) {
  return LayoutOrderLines() ? LayoutOrderLines()(code) : std::vector<OrderLine>{};
}

LegendFontRecord& SharedLegendFont() {
  static LegendFontRecord font;
  return font;
}

bool IsUpBar(std::span<const marketdata::DayRecord> bars, int i) {
  if (i < 0 || static_cast<std::size_t>(i) >= bars.size()) return false;
  const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
  if (bar.close != bar.open) return bar.close > bar.open;
  return i == 0 || bar.close >= bars[static_cast<std::size_t>(i) - 1].close;
}

CIndicatorPainter::CIndicatorPainter(CZQMinuteFigure* figure, std::unique_ptr<IPainterOwner> owner)
    : CIndicatorPainterBase(figure), m_owner(std::move(owner)) {
  SharedLegendFont();
  SetState(0x00050010);
  m_slots = kLayoutSlotItems;
  m_axes = {AxisInfo{66, 45, 70}, AxisInfo{20, 20, 30}, AxisInfo{50, 35, 60}, AxisInfo{23, 20, 30}};
  SetMargins(m_axes[0].size, m_axes[1].size, m_axes[2].size, m_axes[3].size);
}

CIndicatorPainter::~CIndicatorPainter() = default;

bool CIndicatorPainter::Serialize(platform::Archive& archive) { return archive.IsStoring(); }

int CIndicatorPainter::SetFontSize(int kind) {
  LegendFontRecord& font = SharedLegendFont();
  // A height of at least 15 pixels: a computed height above -15 becomes -15.
  auto atLeast15 = [](int height) { return std::min(height, -15); };
  // A height of at most `pixels` pixels.
  auto atMost = [](int height, int pixels) { return std::max(height, -std::max(1, pixels)); };
  const int s = m_shortest;
  switch (kind) {
    case 0:
      font.height = atLeast15(s / -15);
      font.weight = 700;
      break;
    case 1:
    case 2:
      font.height = atLeast15(s / -20);
      font.weight = 700;
      break;
    case 3:
      font.height = atLeast15(s / -25);
      font.weight = 500;
      break;
    case 4:
      font.height = atMost(atLeast15(s / -25), m_margins.bottom - m_ticks[3] - 1);
      font.weight = 500;
      break;
    case 5:
      font.height = -15;
      font.weight = 500;
      break;
    case 10:
      font.height = -12;
      break;
    case 11:
    case 12:
      font.height = atMost(atLeast15(s / -10), m_margins.top - m_ticks[1] - 2);
      font.weight = kind == 12 ? 700 : 0;
      break;
    default:
      break;
  }
  return font.height;
}

QFont CIndicatorPainter::LegendFont() {
  const LegendFontRecord& record = SharedLegendFont();
  QFont font(QString::fromStdString(record.face));
  // A band too small for text still gets a font of one pixel.
  font.setPixelSize(std::max(1, record.height < 0 ? -record.height : record.height));
  // Weight 0 leaves the choice to the font: the normal weight.
  font.setWeight(record.weight > 0 ? static_cast<QFont::Weight>(std::clamp(record.weight, 100, 900)) : QFont::Normal);
  font.setItalic(record.italic);
  font.setUnderline(record.underline);
  font.setStrikeOut(record.strikeOut);
  return font;
}

const BarExtreme* CIndicatorPainter::GetExtremeRecord(bool second) const {
  return m_owner != nullptr ? m_owner->ExtremeRecord(second) : nullptr;
}

bool CIndicatorPainter::OwnerTest(int i) const { return m_owner != nullptr && IsUpBar(m_owner->Bars(), i); }

double CIndicatorPainter::CeilFloat(float x) { return static_cast<double>(std::ceil(x)); }

QRect CIndicatorPainter::DrawingRect() const {
  return m_plot.isValid() ? m_plot : CIndicatorPainterBase::DrawingRect();
}

void CIndicatorPainter::SetRect(const QRect& rect) {
  m_figureRect = rect;
  const double w = rect.width();
  const double h = rect.height();
  const int l = rect.left(), t = rect.top(), r = rect.left() + rect.width(), b = rect.top() + rect.height();
  const int rl = LayoutTrunc(l + w * m_fracL), rt = LayoutTrunc(t + h * m_fracT);
  const int rr = LayoutTrunc(r - w * (1 - m_fracR)), rb = LayoutTrunc(b - h * (1 - m_fracB));
  m_region = QRect(QPoint(rl, rt), QPoint(rr - 1, rb - 1));
  // The plot keeps right and bottom as exclusive edges: width = right - left.
  m_plot = QRect(QPoint(rl + m_margins.left, rt + m_margins.top),
                 QPoint(rr - m_margins.right - 1, rb - m_margins.bottom - 1));
  m_unitX = m_plot.width() > 0 ? (m_x1 - m_x0) / m_plot.width() : 0;
  m_unitY = m_plot.height() > 0 ? (m_y1 - m_y0) / m_plot.height() : 0;
  m_shortest = std::min(m_plot.width(), m_plot.height());
  m_highlightRect.setTop(rt + 1);
  m_highlightRect.setBottom(rt + m_axes[1].size - 2);
  CIndicatorPainterBase::SetMargins(QMargins(m_margins.left, m_margins.top, m_margins.right, m_margins.bottom));
}

void CIndicatorPainter::SetPlotWithin(const QRect& plot, const PainterMargins& bands) {
  m_margins = bands;
  m_plot = plot;
  m_region = QRect(QPoint(plot.left() - bands.left, plot.top() - bands.top),
                   QPoint(plot.left() + plot.width() + bands.right - 1, plot.top() + plot.height() + bands.bottom - 1));
  m_figureRect = m_region;
  m_x0 = 0;
  m_y0 = 0;
  m_x1 = plot.width();
  m_y1 = plot.height();
  m_unitX = plot.width() > 0 ? 1.0 : 0.0;
  m_unitY = plot.height() > 0 ? 1.0 : 0.0;
  m_shortest = std::min(plot.width(), plot.height());
  m_highlightRect.setTop(m_region.top() + 1);
  m_highlightRect.setBottom(m_region.top() + bands.top - 2);
}

void CIndicatorPainter::SetRegionFractions(double l, double t, double r, double b) {
  m_fracL = l;
  m_fracT = t;
  m_fracR = r;
  m_fracB = b;
}

void CIndicatorPainter::SetMargins(int l, int t, int r, int b) {
  m_margins.left = TestState(0x10000) ? l : 0;
  m_margins.top = TestState(0x20000) ? t : 0;
  m_margins.right = TestState(0x40000) ? r : 0;
  m_margins.bottom = TestState(0x80000) ? b : 0;
}

const PainterMargins& CIndicatorPainter::CalcMargins(std::int32_t& lineHeight, std::uint16_t flags, QPainter* measure) {
  if (measure != nullptr) MeasureScales(measure);
  m_margins.left = TestState(0x10000) ? m_axes[0].size : 0;
  lineHeight = LineRowHeight(flags);
  if (TestState(0x20000) == 0) m_margins.top = TestState(0x100) ? m_axes[1].size : 0;
  m_margins.right = TestState(0x40000) ? ((flags & 0x0001) != 0 ? m_axes[2].size : 70) : 0;
  m_margins.bottom = TestState(0x80000) ? m_axes[3].size + 1 : 0;
  return m_margins;
}

int CIndicatorPainter::LabelLineHeight(std::uint16_t flags) {
  m_axes[0].second = LabelLineSpacing(QFontMetrics(GetFont(5)).height());
  return LineRowHeight(flags);
}

int CIndicatorPainter::LineRowHeight(std::uint16_t flags) const {
  return m_axes[0].second + ((flags & 0x0001) != 0 ? 1 : 3);
}

void CIndicatorPainter::MeasureScales(QPainter* measure) {
  if (measure == nullptr) return;
  const QFontMetrics values(GetFont(5), measure->device());
  settings::CSysConfig* config = settings::GetSysConfig();
  const QFontMetrics floating(config != nullptr ? config->Font(2015).GetFont() : QFont(), measure->device());
  const int w1 = values.horizontalAdvance(QStringLiteral("999999.99"));
  const int h1 = values.height();
  const int w2 = floating.horizontalAdvance(QStringLiteral("+19990909 "));
  m_axes[0].size = std::max(w1, w2) + 4;
  m_axes[0].second = LabelLineSpacing(h1);
  m_axes[2].size = values.horizontalAdvance(QStringLiteral("999.99%"));
  m_axes[1].size = QFontMetrics(GetFont(11), measure->device()).height() + 4;
  m_axes[3].size = QFontMetrics(GetFont(4), measure->device()).height() + 4;
  SetMargins(m_axes[0].size, m_axes[1].size, m_axes[2].size, m_axes[3].size);
}

void CIndicatorPainter::InitScales(QPainter* measure) {
  MeasureScales(measure);
  std::int32_t scratch = 0;
  CalcMargins(scratch, 0, nullptr);
}

void CIndicatorPainter::SetXDivisions(int n) {
  m_gridV = n;
  m_subH = n * m_intervalH;
  m_timeSections = false;
}

void CIndicatorPainter::SetTimeSections(int sections, int pointsPerSection) {
  if (sections <= 0 || pointsPerSection <= 0) return;
  SetXDivisions(sections);
  m_timeSections = true;
  m_xStep = pointsPerSection;
  m_xOffset = 0;
}

void CIndicatorPainter::SetYDivisions(int n) {
  m_gridH = n;
  m_subV = n * m_intervalV;
}

void CIndicatorPainter::SetTickLengths(int l, int t, int r, int b) { m_ticks = {l, t, r, b}; }

void CIndicatorPainter::SetAxisInfo(const AxisInfo& info, int index) {
  if (index >= 0 && index < 4) m_axes[static_cast<std::size_t>(index)] = info;
}

const AxisInfo* CIndicatorPainter::GetAxisInfo(int index) const {
  const int slot = index & 0xFF;
  return slot < 4 ? &m_axes[static_cast<std::size_t>(slot)] : nullptr;
}

QRect CIndicatorPainter::GetTitleRect() const {
  // A figure that draws itself never lays the painter out: its title band is the base's.
  if (!m_plot.isValid()) return CIndicatorPainterBase::GetTitleRect();
  const int reserved = m_owner != nullptr ? m_owner->ReservedTitleWidth() : 0;
  return QRect(QPoint(m_plot.left() + 1, m_region.top() + 1),
               QPoint(m_plot.left() + m_plot.width() + 1 - reserved - m_margins.right - 1,
                      m_region.top() + m_margins.top - 2));
}

QRect CIndicatorPainter::GetEdgeRect(std::uint32_t which) const {
  QRect r = m_region;
  if (which == 0x10000) r.setRight(m_plot.left() - 1);
  else if (which == 0x20000) r.setBottom(m_plot.top() - 1);
  else if (which == 0x40000) r.setLeft(m_plot.left() + m_plot.width());
  else if (which == 0x80000) r.setTop(m_plot.top() + m_plot.height());
  else return {};
  return r;
}

void CIndicatorPainter::SetScale(double min, double max, double base, int divisor, int decimals) {
  m_min = min;
  m_max = max;
  if (base != -1 && base != kPainterInvalid) m_base = base;
  if (divisor != -1) m_divisor = divisor;
  if (decimals != -1) m_decimals = decimals;
}

void CIndicatorPainter::SetXRange(double start, double end, double offset, int step, int decimals) {
  if (start != -1) m_xStart = start;
  if (end != -1) m_xEnd = end;
  if (offset != -1) m_xOffset = offset;
  if (step != -1) m_xStep = step;
  if (decimals != -1) m_xDecimals = decimals;
}

void CIndicatorPainter::SetWorldRange(double x0, double y0, double x1, double y1) {
  m_x0 = x0;
  m_y0 = y0;
  m_x1 = x1;
  m_y1 = y1;
  // The scales follow the range at once, so that a figure may set it after its rectangle.
  m_unitX = m_plot.width() > 0 ? (m_x1 - m_x0) / m_plot.width() : 0;
  m_unitY = m_plot.height() > 0 ? (m_y1 - m_y0) / m_plot.height() : 0;
}

double CIndicatorPainter::LogValueToY(double value) const {
  const double h = m_plot.height();
  const double span = m_max - m_min;
  auto lg = [this](double v) { return m_scaleKind == 4 ? std::log10(v) : std::log(v); };
  // A value without a logarithm lies below the plot.
  if (!(value > 0)) return -h;
  if (span != 0) {
    const double den = lg(m_max) - lg(m_min);
    return den != 0 && std::isfinite(den) ? h * (lg(value) - lg(m_min)) / den : 0.0;
  }
  return m_min == kPainterInvalid ? h * lg(value) + 0.5 : h * (lg(value) - lg(m_min)) + 0.5;
}

double CIndicatorPainter::YToValue(double y) const {
  const double h = m_plot.height();
  if (h <= 0 || m_max == m_min) return m_min;
  const double share = y / h;
  if (MapsLogarithmically()) {
    if (m_scaleKind == 4) return std::pow(10.0, std::log10(m_min) + share * (std::log10(m_max) - std::log10(m_min)));
    return std::exp(std::log(m_min) + share * (std::log(m_max) - std::log(m_min)));
  }
  return m_min + share * (m_max - m_min);
}

int CIndicatorPainter::AutomaticUnit(int referenceWidth, double& lo, double& hi) const {
  lo = m_min;
  hi = m_max;
  if (!Labelled() || m_max == 0) return 0;
  const std::string text = FormatValue(m_decimals, m_divisor != 0 ? m_max / m_divisor : m_max);
  if (text.empty()) return 0;
  const QFontMetrics metrics(GetFont(6));
  const int n = static_cast<int>(text.size());
  const int w = metrics.horizontalAdvance(QString::fromStdString(text));
  const int over = w - referenceWidth;
  const float per = static_cast<float>(w) / static_cast<float>(n);
  if (per <= 0 || over <= 0) return 0;
  const int k = static_cast<int>(std::ceil(static_cast<float>(over) / per));
  if (k > 9) return 0;
  int power = 1;
  for (int i = 0; i < k; ++i) power *= 10;
  lo = m_min / power;
  hi = m_max / power;
  return power;
}

int CIndicatorPainter::YToValueText(ChartTipInfo* tip, QPoint point) {
  if (tip == nullptr) return 0;
  const int h = m_plot.height();
  if (h == 0 || m_divisor == 0 || point.y() > m_plot.top() + h) {
    tip->cursorValueText.clear();
    return 0;
  }
  double lo = m_min, hi = m_max;
  AutomaticUnit(TestState(0x10) ? m_margins.left : m_margins.right, lo, hi);
  double value = 0;
  if (m_scaleKind == 4 || m_scaleKind == 5) {
    const float ratio = static_cast<float>(std::pow(10.0, (std::log10(hi) - std::log10(lo)) / h));
    value = hi / PowInt(ratio, point.y() - m_plot.top());
  } else {
    value = hi - (point.y() - m_plot.top()) * (hi - lo) / h;
  }
  if (lo <= value && value <= hi) {
    tip->cursorValueText = FormatValue(m_decimals, value / m_divisor);
    return 1;
  }
  tip->cursorValueText.clear();
  return 0;
}

int CIndicatorPainter::AddReferenceValue(double v) {
  m_references.push_back(v);
  return static_cast<int>(m_references.size()) - 1;
}

float CIndicatorPainter::PowInt(float x, int n) {
  const bool negative = n < 0;
  long long e = negative ? -static_cast<long long>(n) : n;
  float result = 1.0f;
  float base = x;
  while (e > 0) {
    if ((e & 1) != 0) result *= base;
    base *= base;
    e >>= 1;
  }
  return negative ? 1.0f / result : result;
}

std::string CIndicatorPainter::FormatValue(int decimals, double value) {
  const int places = std::clamp(decimals, 0, 20);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string out = text;
  if (!out.empty() && out.back() == '.') out.pop_back();
  // A value that rounds to zero reads "0", not "-0.00".
  if (!out.empty() && out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

int CIndicatorPainter::LabelDecimals(int decimals, double step) {
  constexpr int kMostDecimals = 8;
  int places = std::clamp(decimals, 0, 20);
  step = std::fabs(step);
  if (!std::isfinite(step) || step == 0) return places;
  // A hair below the unit (a step computed in floating point) still counts as a whole unit.
  while (places < kMostDecimals && step * std::pow(10.0, places) < 1.0 - 1e-9) ++places;
  return places;
}

std::string CIndicatorPainter::GetUnitCaption(int divisor) {
  switch (divisor) {
    case 10: return "x10";
    case 100: return "x百";
    case 1000: return "x千";
    case 10000: return "x万";
    case 100000: return "x10万";
    case 1000000: return "x百万";
    case 10000000: return "x仟万";
    case 100000000: return "x亿";
    case 1000000000: return "x10亿";
    default: return "越界";
  }
}

int CIndicatorPainter::HitTest(std::uint32_t style, QPoint point, const QRect& rect, int index) {
  if ((style & 0x70) != 0) return 2;
  // The rectangle carries the item's two ends as drawn (first corner, second corner); the area
  // tests use them ordered, the segment test keeps them as drawn.
  const int l = std::min(rect.left(), rect.right()), r = std::max(rect.left(), rect.right());
  const int t = std::min(rect.top(), rect.bottom()), b = std::max(rect.top(), rect.bottom());
  const int x = point.x(), y = point.y();
  if ((style & 0x40000) != 0) {
    if (m_owner == nullptr) return 0;
    const std::uint32_t mode = m_owner->DataModeBits();
    int top = t, bottom = b;
    std::uint32_t bit = 0;
    if ((mode & 2) != 0) {
      top = b, bottom = b + 16, bit = 0x20000000;
    } else if ((mode & 4) != 0) {
      const int count = m_owner->DataCount();
      if (count == index + 1) top = t - 16, bottom = t;
      else if (count == index + 2) top = b, bottom = b + 16;
      bit = 0x80000000;
    } else if ((mode & 8) != 0) {
      top = b, bottom = b + 16, bit = 0x40000000;
    } else {
      return 0;
    }
    if (x < l || x > r || y < top || y > bottom) return 0;
    if ((style & 0x4000) == 0) m_owner->RecordHit(bit);
    return 1;
  }
  if ((style & (0x4 | 0x80 | 0x200)) != 0) return x >= l && x < r && y >= t && y < b ? 1 : 0;
  QPoint a = rect.topLeft();
  QPoint e = rect.bottomRight();
  auto nearEnd = [x, y](QPoint end) { return std::abs(x - end.x()) < 2 && std::abs(y - end.y()) < 2; };
  if (nearEnd(a) || nearEnd(e)) return 1;
  if (a.x() > e.x()) std::swap(a, e);
  if (x < a.x() || x > e.x()) return 0;
  if (a.x() == e.x()) return y >= std::min(a.y(), e.y()) && y <= std::max(a.y(), e.y()) ? 1 : 0;
  const float lineY = static_cast<float>(a.y()) +
                      static_cast<float>(e.y() - a.y()) * static_cast<float>(x - a.x()) / static_cast<float>(e.x() - a.x());
  return std::fabs(static_cast<float>(y) - lineY) < 8.0f ? 1 : 0;
}

void CIndicatorPainter::SetHighlight(const QRect& rect, int mode) {
  if (mode == 3) {
    m_highlightRect = rect;
  } else if (mode == 2) {
    return;
  } else if (mode == 0) {
    m_highlightRect = rect;
    if (!rect.isEmpty()) SetStateBits(0x100000);
    if (m_owner != nullptr) m_owner->ClearOtherHighlights();
  } else if (!m_highlightRect.isEmpty()) {
    m_highlightRect = rect;
  }
}

void CIndicatorPainter::ClearHighlight() {
  CIndicatorPainterBase::ClearHighlight();
  if (TestState(0x100000) != 0) {
    ClearStateBits(0x100000);
    m_highlightRect = QRect();
  }
}

QRect CIndicatorPainter::GetHighlightEdge() const {
  if (TestState(0x100000) == 0) return {};
  return QRect(QPoint(m_highlightRect.left(), m_highlightRect.top()), QPoint(m_highlightRect.left(), m_highlightRect.bottom()));
}

QFont CIndicatorPainter::GetFont(int kind) const {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return {};
  int id = 2014;
  switch (kind % 256) {
    case 4: id = 2010; break;
    case 5: case 6: case 8: case 9: id = 2011; break;
    case 10: id = 2012; break;
    case 11: id = 2013; break;
    default: break;
  }
  return config->Font(id).GetFont();
}

settings::ColorRef CIndicatorPainter::SlotColour(ColourSlot slot) const {
  settings::CSysConfig* config = settings::GetSysConfig();
  return config != nullptr ? config->Color(m_slots[slot]).GetColor() : 0;
}

}  // namespace charts
