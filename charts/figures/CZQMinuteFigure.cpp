#include "charts/figures/CZQMinuteFigure.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "charts/draw/CChartDC.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kMinuteFigureRegistered = platform::RegisterRuntimeClass(&CZQMinuteFigure::kRuntimeClass);

// The view's state that refuses drawing.
constexpr int kMinuteFigureNoDraw = 1024;
// The colour item whose inverse the cross cursor of a figure takes ("移动光标线").
constexpr int kMinuteFigureCursorColourId = 55;

// The price decimals that the configuration allows at most; no limit until it is set.
int g_configuredPriceDecimals = 255;

int RightOf(const QRect& rect) { return rect.x() + rect.width(); }
int BottomOf(const QRect& rect) { return rect.y() + rect.height(); }

}  // namespace

const platform::CRuntimeClass CZQMinuteFigure::kRuntimeClass =
    platform::MakeRuntimeClass<CZQMinuteFigure>("CZQMinuteFigure", &CZQDrawObj::kRuntimeClass);

CZQMinuteFigure::CZQMinuteFigure() : CZQMinuteFigure(QRect(), QMargins()) {}

CZQMinuteFigure::CZQMinuteFigure(const QRect& rect, const QMargins& margins) : CZQDrawObj(rect) {
  QRect data(rect.x() + margins.left(), rect.y() + margins.top(),
             rect.width() - margins.left() - margins.right(), rect.height() - margins.top() - margins.bottom());
  m_dataRect = ClampedDataRect(data);
  // What a redraw of the figure covers.
  m_oldRect = rect;
  AddStyle(kStyleNoIntersect);
  m_painter = MakeFigurePainter(this);
  if (settings::CSysConfig* config = settings::GetSysConfig()) {
    m_cursorColour = config->Color(kMinuteFigureCursorColourId).GetInverseColor();
  }
}

CZQMinuteFigure::~CZQMinuteFigure() {
  // Studies go before the painter and the buffers, which they may still ask while they go.
  m_selectedStudy = nullptr;
  m_studies.clear();
}

QRect CZQMinuteFigure::ClampedDataRect(const QRect& rect) {
  int left = rect.x(), top = rect.y(), right = RightOf(rect), bottom = BottomOf(rect);
  if (right < 0) left = right = 0;
  if (bottom < 0) top = bottom = 0;
  return QRect(left, top, right - left, bottom - top);
}

bool CZQMinuteFigure::SetRectInView(const QRect& rect, views::CZQView* view) {
  CZQDrawObj::SetRectInView(rect, view);
  m_dataRect = ClampedDataRect(rect);
  RecalAxisScalePos(0);
  return true;
}

void CZQMinuteFigure::SetRectEx(const QRect& rect, views::CZQView* view, int mode) {
  if (rect.isEmpty()) {
    RecalAxisScalePos(0);
    if (mode == 2 && view != nullptr) InvalidateIn(this, view);
    return;
  }
  CZQDrawObj::SetRectInView(rect, view);
  m_dataRect = ClampedDataRect(rect);
}

bool CZQMinuteFigure::GetClipRect(QRect& out, QPoint) const {
  QRect rect = GetPainterRect();
  views::CZQView* view = GetView();
  if (view != nullptr) {
    view->LogicalToDeviceRect(rect);
    if (platform::Window* window = view->ViewWindow()) rect.translate(window->mapToGlobal(QPoint(0, 0)));
  }
  out = rect;
  return true;
}

void CZQMinuteFigure::SetPointCount(int count) {
  m_pointCount = count;
  RecalAxisScalePos(0);
}

void CZQMinuteFigure::SetLineHeight(int pixels) {
  m_lineHeight = pixels;
  RecalAxisScalePos(0);
}

void CZQMinuteFigure::SetAxisUnits(int units, int value) {
  m_axisParam = value;
  m_axisUnits = units;
  if (units != 0) m_lineHeight = m_dataRect.height() / units;
  RecalAxisScalePos(0);
}

void CZQMinuteFigure::SetPoints(std::vector<PointRecord> points, std::vector<float> values) {
  m_pointX = std::move(points);
  m_pointValues = std::move(values);
  m_lastPoint = m_pointValues.empty() ? 0 : static_cast<int>(m_pointValues.size()) - 1;
}

double CZQMinuteFigure::GetPointX(int index) const {
  if (index < 0 || index >= m_pointCount || index >= static_cast<int>(m_pointX.size())) return -1;
  return m_pointX[static_cast<std::size_t>(index)].x;
}

double CZQMinuteFigure::GetPointValue(int index) const {
  if (index < 0 || index > m_lastPoint || index >= static_cast<int>(m_pointValues.size())) return kInvalidValue;
  return m_pointValues[static_cast<std::size_t>(index)];
}

int CZQMinuteFigure::ValueAtPoint(double& value, int x, int y) const {
  int index = PointFromPosition(x, y, false);
  int own = 0;
  if (GetIndexPosition(index, own) != 0) index = own;
  const QRect area = GetPainterRect();
  const int height = area.height();
  value = height == 0 ? 0.0
                      : m_axisBottom + static_cast<double>(BottomOf(area) - y) / height * (m_axisTop - m_axisBottom);
  return index;
}

QPoint CZQMinuteFigure::PointOfValue(int index, double value) const {
  const double range = m_axisTop - m_axisBottom;
  const int y = range == 0.0 ? -1
                             : static_cast<int>(BottomOf(m_dataRect) - (value - m_axisBottom) / range * m_dataRect.height());
  if (m_pointX.empty() || m_pointCount <= 1) return {-1, y};
  const double step = static_cast<double>(m_dataRect.width() - 2) / (m_pointCount - 1);
  const int x = static_cast<int>(std::floor(m_pointX.front().x + index * step + step / 2));
  return {x, y};
}

int CZQMinuteFigure::PointFromPosition(int x, int y, bool byRectangles) const {
  const int points = std::min(m_pointCount, static_cast<int>(m_pointX.size()));
  if (byRectangles) {
    int left = m_dataRect.x();
    for (int index = 0; index < points; ++index) {
      const int right = static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x) + 1;
      if (x >= left && x < right && y >= m_dataRect.y() && y < BottomOf(m_dataRect)) return index;
      left = right - 1;
    }
    return -1;
  }
  if (m_pointX.empty() || m_pointCount < 2) return -1;
  const double step = static_cast<double>(m_dataRect.width() - 2) / (m_pointCount - 1);
  if (step <= 0) return -1;
  const double distance = x - m_pointX.front().x;
  // Left of point 0 there is no point.
  if (distance < 0) return -1;
  return static_cast<int>(distance / step);
}

QRect CZQMinuteFigure::GetRangeRect(int first, int last) const {
  if (last > 0) --last;
  const int lowIndex = std::min(first, last - 1), highIndex = std::max(first, last - 1);
  const int left = std::max(static_cast<int>(GetPointX(lowIndex)) - 1, m_dataRect.x());
  const int right = std::min(static_cast<int>(GetPointX(highIndex)) + 1, RightOf(m_dataRect));
  return QRect(left, m_dataRect.y(), right - left, m_dataRect.height());
}

void CZQMinuteFigure::SetFormulaName(const std::string& text) { m_formulaName = text + std::to_string(m_group); }

bool CZQMinuteFigure::CanDraw() const {
  views::CZQView* view = OwnView();
  return view != nullptr && !view->IsViewMode(kMinuteFigureNoDraw) && m_notice.empty();
}

QRect CZQMinuteFigure::GetPainterRect() const { return m_painter != nullptr ? m_painter->DrawingRect() : m_dataRect; }

int CZQMinuteFigure::GetDataText(std::string& out) {
  out.clear();
  return 0;
}

Qt::CursorShape CZQMinuteFigure::GetHandleCursor(int handle) const {
  if (handle == kWholeHandle && m_selectedStudy != nullptr) return m_selectedStudy->GetHandleCursor(m_selectedHandle);
  return Qt::ArrowCursor;
}

void CZQMinuteFigure::OnDraw(CChartDC& dc, const QRect& rect) {
  if (!CanDraw() || m_painter == nullptr) return;
  // The painter measures its scale bands on the first paint and after a new rectangle: the
  // points are laid out again over the plot it settled on.
  const QRect laidOut = GetPainterRect();
  m_painter->Prepare(dc);
  if (GetPainterRect() != laidOut) RecalAxisScalePos(0);
  m_paintResult = m_painter->Paint(dc);
  if (dc.Painter() != nullptr) dc.Painter()->setBackgroundMode(Qt::TransparentMode);
}

void CZQMinuteFigure::DrawExtras(CChartDC& dc, const QRect& rect) {
  for (const auto& study : m_studies) study->OnDraw(dc, rect);
}

int CZQMinuteFigure::BarAtX(std::span<const PointRecord> records, int barWidth, int x) const {
  if (records.empty() || barWidth == 0 || m_lastPoint < 1) return -1;
  int index = std::max(0, static_cast<int>((x - records.front().x - 1) / barWidth) - 1);
  const int end = std::min(m_lastPoint, static_cast<int>(records.size()));
  for (; index < end; ++index) {
    if (std::abs(records[static_cast<std::size_t>(index)].x - x) <= barWidth / 2.0) {
      return records[static_cast<std::size_t>(index)].key;
    }
  }
  return -1;
}

double CZQMinuteFigure::PerAxisUnit(std::int32_t value, double& out) const {
  if (m_axisUnits > 0) out = static_cast<double>(value) / m_axisUnits;
  return value;
}

void CZQMinuteFigure::SetPriceUnit(std::int32_t unit, std::int32_t decimals, bool limit) {
  m_priceUnit = unit;
  m_priceDecimals = decimals;
  if (limit) {
    if (g_configuredPriceDecimals < m_priceDecimals) m_priceDecimals = g_configuredPriceDecimals;
  }
}

void CZQMinuteFigure::SetConfiguredPriceDecimals(int decimals) { g_configuredPriceDecimals = decimals; }

void CZQMinuteFigure::InvalidateIn(CZQBase* object, views::CZQView* view) {
  if (object != nullptr && view != nullptr) view->InvalidateObject(object);
}

bool CZQMinuteFigure::NameContains(const std::string& text) const {
  return m_formulaName.find(text) != std::string::npos;
}

std::int32_t CZQMinuteFigure::MaxMinOfInts(const std::int32_t* values, int from, int to, std::int32_t startMax,
                                           std::int32_t& inOutMin) {
  std::int32_t most = startMax;
  if (values == nullptr) return most;
  for (int index = from; index < to; ++index) {
    const std::int32_t value = values[index];
    if (value == kInvalidValue) continue;
    most = std::max(most, value);
    inOutMin = std::min(inOutMin, value);
  }
  return most;
}

std::int32_t CZQMinuteFigure::MaxOfIntsTrackMin(std::span<const std::int32_t> values, int from, int to,
                                                std::int32_t startMax, double& inOutMin) {
  std::int32_t most = startMax;
  const int end = std::min(to, static_cast<int>(values.size()));
  for (int index = std::max(from, 0); index < end; ++index) {
    const std::int32_t value = values[static_cast<std::size_t>(index)];
    if (value == kInvalidValue) continue;
    most = std::max(most, value);
    inOutMin = std::min(inOutMin, static_cast<double>(value));
  }
  return most;
}

double CZQMinuteFigure::MaxOfValues(std::span<const double> values, int from, int to, double startMax) {
  double most = startMax;
  const int end = std::min(to, static_cast<int>(values.size()));
  for (int index = std::max(from, 0); index < end; ++index) {
    const double value = values[static_cast<std::size_t>(index)];
    if (value == static_cast<double>(kInvalidValue) || std::isnan(value)) continue;
    most = std::max(most, value);
  }
  return most;
}

std::int32_t CZQMinuteFigure::MaxAbsDeviation(const std::int32_t* values, int from, int to, std::int32_t base,
                                              bool absolute) {
  std::int64_t most = 0;
  if (values == nullptr) return 0;
  for (int index = from; index < to; ++index) {
    if (values[index] == kInvalidValue) continue;
    std::int64_t deviation = static_cast<std::int64_t>(values[index]) - base;
    if (absolute) deviation = std::llabs(deviation);
    most = std::max(most, deviation);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(most, kInvalidValue - 1));
}

std::int32_t CZQMinuteFigure::MaxAbsDeviationOfRecords(std::span<const std::byte> records, int from, int to,
                                                       std::int32_t base, bool absolute) {
  constexpr std::size_t kMinuteRecordBytes = 10;
  std::int64_t most = 0;
  const int count = static_cast<int>(records.size() / kMinuteRecordBytes);
  for (int index = std::max(from, 0); index < std::min(to, count); ++index) {
    std::int32_t price = 0;
    std::memcpy(&price, records.data() + static_cast<std::size_t>(index) * kMinuteRecordBytes, sizeof price);
    if (price <= 0 || price == kInvalidValue) continue;
    std::int64_t deviation = static_cast<std::int64_t>(price) - base;
    if (absolute) deviation = std::llabs(deviation);
    most = std::max(most, deviation);
  }
  return static_cast<std::int32_t>(std::min<std::int64_t>(most, kInvalidValue - 1));
}

namespace {

// The field of a bar: 1 open, 2 high, 3 low, 4 close, 5 amount, 6 volume; nothing for others.
std::optional<std::int64_t> MinuteFigureBarField(const marketdata::DayRecord& bar, int field) {
  switch (field) {
    case 1: return bar.open;
    case 2: return bar.high;
    case 3: return bar.low;
    case 4: return bar.close;
    case 5: return bar.amount;
    case 6: return bar.volume;
    default: return std::nullopt;
  }
}

}  // namespace

std::int64_t CZQMinuteFigure::MaxMinOfBars(int field, std::span<const marketdata::DayRecord> bars, int from, int to,
                                           std::int64_t startMax, std::int64_t& inOutMin) const {
  std::int64_t most = startMax;
  for (int index = std::max(from, 0); index < std::min(to, static_cast<int>(bars.size())); ++index) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(index)];
    if (bar.date == 0 || (m_painter != nullptr && m_painter->RejectsBar(&bar))) continue;
    const std::optional<std::int64_t> value = MinuteFigureBarField(bar, field);
    if (!value || *value == kInvalidValue) continue;
    most = std::max(most, *value);
    inOutMin = std::min(inOutMin, *value);
  }
  return most;
}

void CZQMinuteFigure::SumOfBars(int field, std::span<const marketdata::DayRecord> bars, int from, int to,
                                double& sum) const {
  for (int index = std::max(from, 0); index < std::min(to, static_cast<int>(bars.size())); ++index) {
    const marketdata::DayRecord& bar = bars[static_cast<std::size_t>(index)];
    if (bar.date == 0 || (m_painter != nullptr && m_painter->RejectsBar(&bar))) continue;
    const std::optional<std::int64_t> value = MinuteFigureBarField(bar, field);
    if (value && *value != kInvalidValue) sum += static_cast<double>(*value);
  }
}

}  // namespace charts
