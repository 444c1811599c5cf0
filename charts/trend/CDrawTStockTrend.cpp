#include "charts/trend/CDrawTStockTrend.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CCutStockTrend.h"
#include "charts/trend/CDrawTMajorIndex.h"
#include "foundation/CStockRecord.h"
#include "marketdata/TradingSessions.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kStockTrendRegistered = platform::RegisterRuntimeClass(&CDrawTStockTrend::kRuntimeClass);

constexpr std::uint32_t kStockTrendStateBits = 0x4700;
constexpr std::uint32_t kStockTrendNoDrawA = 0x4000;
constexpr std::uint32_t kStockTrendNoDrawB = 0x800000;
// Colour items of the average and the price line.
constexpr int kStockTrendAverageColour = 32;
constexpr int kStockTrendPriceColour = 30;
// The colour item of the information marks (the rise colour).
constexpr int kStockTrendMarkColour = 9;
// The height of an overlay's label strip.
constexpr int kOverlayLabelHeight = 20;

// The fixed-range choice keeps the percentage it replaced, process-wide.
double g_stockTrendSavedPercent = 0.0;
bool g_stockTrendSaved = false;
int g_overlaySelected = -1;

std::int32_t Truncate(double value) { return static_cast<std::int32_t>(value); }

}  // namespace

const platform::CRuntimeClass CDrawTStockTrend::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTStockTrend>("CDrawTStockTrend", &CDrawTechKLine::kRuntimeClass);

CDrawTStockTrend::CDrawTStockTrend() : CDrawTStockTrend(QRect(), QMargins(), 0) {}

CDrawTStockTrend::CDrawTStockTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits)
    : CDrawTechKLine(rect, margins, -1, 2) {
  if (m_painter != nullptr) m_painter->SetState(stateBits | kStockTrendStateBits);
  CDrawTStockTrend::RecalAxisScalePos(0);
  SetName("[分时走势]");
}

CDrawTStockTrend::~CDrawTStockTrend() = default;

double CDrawTStockTrend::PriceAt(int index) const {
  if (index < 0 || index >= m_dataCount || index >= static_cast<int>(m_prices.size())) return kMissingPoint;
  return m_prices[static_cast<std::size_t>(index)].price;
}

int CDrawTStockTrend::GetIntervalStat(IntervalStat& stat) {
  int first = m_firstPoint;
  int last = m_firstPoint + m_visibleCount - 1;
  if (stat.startTime != -1 || stat.endTime != -1) {
    if (m_stockRecord == nullptr) return 0;
    const foundation::MarketType market = m_stockRecord->Code().marketType;
    first = marketdata::TimeToTrendIndex(market, stat.startTime);
    last = marketdata::TimeToTrendIndex(market, stat.endTime);
  }
  const int dataEnd = std::min(m_dataCount, static_cast<int>(m_prices.size()));
  last = std::min(last, dataEnd - 1);
  const std::int32_t startTime = stat.startTime, endTime = stat.endTime;
  stat = IntervalStat{};
  stat.startTime = startTime;
  stat.endTime = endTime;
  if (first < 0 || first > last || first >= dataEnd) return 0;
  if (m_stockRecord != nullptr) stat.code = m_stockRecord->Code();
  stat.count = last - first + 1;
  stat.first = m_prices[static_cast<std::size_t>(first)].price;
  stat.last = m_prices[static_cast<std::size_t>(last)].price;
  stat.high = stat.low = stat.first;
  for (int i = first; i <= last; ++i) {
    const std::int32_t price = m_prices[static_cast<std::size_t>(i)].price;
    stat.high = std::max(stat.high, price);
    stat.low = std::min(stat.low, price);
  }
  if (first > 0) stat.before = m_prices[static_cast<std::size_t>(first) - 1].price;
  else stat.before = m_stockRecord != nullptr ? m_stockRecord->PreviousClose() : m_preClose;
  return 1;
}

void CDrawTStockTrend::SetTrendData(const TrendDataBlock& block, views::CZQView* view) {
  m_dataCount = block.pointCount;
  if (m_dataCount <= 0) {
    m_dataCount = 0;
    m_halfRange = 0;
    m_preClose = 0;
    m_prices = {};
    m_averages = {};
    m_seriesMap = nullptr;
    m_scale = 0.0;
    if (m_share != nullptr) m_share->percent = 0.0;
    SyncAxisRange();
    return;
  }
  m_prices = block.records;
  m_averages = block.values;
  m_seriesMap = block.seriesMap;
  const std::int32_t oldHalf = m_halfRange;
  m_preClose = block.preClose;
  const int height = AxisHeight();
  // Scans read only points that the block and its series both hold.
  const int from = std::max(0, block.firstIndex);
  const int priceEnd = std::min(m_dataCount, static_cast<int>(m_prices.size()));

  // The least half range: one price step for each line of the scale, so that a flat day is not
  // drawn against lines that all read the same price. (A step for every pixel would stretch the
  // scale of a day that moved 2 % to ±20 %.)
  std::int32_t minHalf = 0;
  if (m_priceDecimals > 0) {
    const double step = m_priceUnit / std::pow(10.0, m_priceDecimals);
    const int lines = std::max(2, height / std::max(1, m_lineHeight));
    minHalf = Truncate(m_preClose + (lines / 2) * step + 0.5) - m_preClose;
  }

  if (m_seriesMap != nullptr) {
    m_halfRange = (block.high >= 1 && block.low >= 1) ? std::max(m_preClose - block.low, block.high - m_preClose) : 0;
    for (const auto& [key, series] : *m_seriesMap) {
      std::int32_t largest = 0;
      const int end = std::min(m_dataCount, static_cast<int>(series.size()));
      for (int index = from; index < end; ++index) largest = std::max(largest, series[static_cast<std::size_t>(index)]);
      m_halfRange = std::max(m_halfRange, largest - m_preClose);
    }
  } else {
    std::int32_t distance = 0;
    for (int index = from; index < priceEnd; ++index) {
      const std::int32_t price = m_prices[static_cast<std::size_t>(index)].price;
      if (price > 0) distance = std::max(distance, std::abs(price - m_preClose));
    }
    const bool flat = block.high == block.low && block.high != 0;
    const bool partial = block.high == 0 || block.low == 0;
    if (flat) {
      m_halfRange = distance;
    } else if (partial) {
      m_halfRange = std::max(oldHalf, distance);
    } else {
      m_halfRange = std::max({oldHalf, m_preClose - block.low, block.high - m_preClose, distance});
    }
    if ((flat || partial) && block.averageFlag) {
      const int end = std::min(m_dataCount, static_cast<int>(m_averages.size()));
      const bool absolute = m_halfRange != 0;
      std::int32_t measure = absolute ? 0 : kLowestValue;
      for (int index = from; index < end; ++index) {
        const std::int32_t average = m_averages[static_cast<std::size_t>(index)];
        if (average == kMissingPoint) continue;
        measure = absolute ? std::max(measure, std::abs(average - m_preClose)) : std::max(measure, average);
      }
      if (!absolute) measure = measure == kLowestValue ? 0 : measure - m_preClose;
      m_halfRange = std::max(m_halfRange, measure);
    }
  }
  m_halfRange = std::max(m_halfRange, minHalf);
  if (height > 0) m_scale = 2.0 * m_halfRange / height;
  UpdateSharedPercent();
  SyncAxisRange();
  InvalidateIn(this, view);
}

void CDrawTStockTrend::SyncAxisRange() {
  if (m_dataCount <= 0 || m_preClose == 0) {
    m_axisTop = m_axisBottom = 0.0;
    // No points: the scale of an earlier instrument must not stay on the axes.
    if (auto* painter = dynamic_cast<CIndicatorPainter*>(Painter())) painter->SetScale(0.0, 0.0, -1, -1, -1);
    return;
  }
  double bottom = 0.0, top = 0.0, scale = 0.0;
  DrawingRange(bottom, top, scale);
  m_axisTop = top;
  m_axisBottom = bottom;
}

int CDrawTStockTrend::ValueAtPoint(double& value, int x, int y) const {
  const int index = CDrawTechKLine::ValueAtPoint(value, x, y);
  if (m_priceUnit > 0) value /= m_priceUnit;
  return index;
}

void CDrawTStockTrend::UpdateSharedPercent() {
  if (m_share == nullptr) return;
  switch (m_share->mode) {
    case 1:
      if (m_preClose != 0) {
        const std::int32_t top = Truncate(m_preClose + (AxisHeight() / 2) * m_scale + 0.5);
        m_share->percent = std::max(m_share->percent, static_cast<double>(top - m_preClose) / m_preClose);
      }
      break;
    case 2: m_share->percent = 0.1; break;
    default: m_share->percent = m_scale; break;
  }
}

void CDrawTStockTrend::RecalAxisScalePos(int mode) {
  CDrawTechKLine::RecalAxisScalePos(mode);
  const int height = AxisHeight();
  if (height > 0) m_scale = 2.0 * m_halfRange / height;
  UpdateSharedPercent();
  SyncAxisRange();
}

void CDrawTStockTrend::DrawingRange(double& bottom, double& top, double& scale) const {
  const int half = AxisHeight() / 2;
  const std::uint8_t mode = ShareMode();
  scale = m_scale;
  if ((mode == 1 || mode == 2) && m_share->percent != 0.0 && half > 0) {
    scale = m_preClose * 2.0 * m_share->percent / (2.0 * half);
  }
  top = Truncate(m_preClose + half * scale);
  bottom = Truncate(m_preClose - half * scale);
}

void CDrawTStockTrend::OnDraw(CChartDC& dc, const QRect& rect) {
  const std::uint32_t state = m_painter != nullptr ? m_painter->State() : 0;
  const bool suppressed = (state & kStockTrendNoDrawA) != 0 && (state & kStockTrendNoDrawB) != 0;
  if (!IsVisible() || m_drawEnabled == 0 || m_pointCount <= 0 || suppressed) return;
  const int count = PointsToDraw(m_dataCount);
  double bottom = 0, top = 0, scale = 0;
  DrawingRange(bottom, top, scale);
  CZQMinuteFigure::OnDraw(dc, rect);
  DrawAreaFrame(dc, true);
  if (m_preClose != 0 && top > bottom) {
    if (m_seriesMap == nullptr) {
      DrawValueLine(dc, ItemColour(kStockTrendAverageColour), m_firstPoint, count,
                    [this](int index) {
                      if (index < 0 || index >= static_cast<int>(m_averages.size())) return double(kMissingPoint);
                      return double(m_averages[static_cast<std::size_t>(index)]);
                    },
                    bottom, top, true);
      DrawValueLine(dc, ItemColour(kStockTrendPriceColour), m_firstPoint, count,
                    [this](int index) { return PriceAt(index); }, bottom, top, true);
    } else {
      int colourIndex = 0;
      for (const auto& entry : *m_seriesMap) {
        const std::span<const std::int32_t> series = entry.second;
        DrawValueLine(dc, ItemColour(kStockTrendPriceColour + 2 * (colourIndex++ % 2)), m_firstPoint, count,
                      [series](int index) {
                        if (index < 0 || index >= static_cast<int>(series.size())) return double(kMissingPoint);
                        return double(series[static_cast<std::size_t>(index)]);
                      },
                      bottom, top, true);
      }
    }
  }
  DrawInfoMarks(dc, count);
  m_titleWidth = 0;
  if (CanDraw()) {
    // A cut with a title strip of its own draws it; else the pane's name stands there.
    auto* source = dynamic_cast<CTrendTitleSource*>(m_parent);
    const int drawn = source != nullptr ? source->DrawTitleItems(dc, *this) : 0;
    if (drawn == 0) {
      const std::string name = GetNameAt({});
      m_titleWidth = DrawTitleLine(dc, {{name, ItemColour(kStockTrendPriceColour)}}) - 70;
    }
  }
}

void CDrawTStockTrend::DrawInfoMarks(CChartDC& dc, int count) {
  QPainter* painter = dc.Painter();
  if (painter == nullptr) return;
  const QRect area = GetPainterRect();
  const int end = std::min({m_firstPoint + count, m_dataCount, static_cast<int>(m_prices.size())});
  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(ColourOf(ItemColour(kStockTrendMarkColour)));
  // A small flag at the top of the plot over each minute that carries information items.
  for (int n = std::max(0, m_firstPoint); n < end; ++n) {
    if ((m_prices[static_cast<std::size_t>(n)].mark & 1) == 0) continue;
    const int x = static_cast<int>(GetPointX(n));
    const QPoint flag[] = {QPoint(x - 3, area.y() + 2), QPoint(x + 3, area.y() + 2), QPoint(x, area.y() + 8)};
    painter->drawPolygon(flag, 3);
  }
  painter->restore();
}

int CDrawTStockTrend::ScaleState(void* record, bool set) {
  if (record == nullptr) return 0;
  auto* state = static_cast<TrendScaleState*>(record);
  if (!set) {
    state->scale = m_scale;
    state->halfRange = m_halfRange;
    state->preClose = m_preClose;
    return 1;
  }
  if (state->scale != kMissingPoint) m_scale = state->scale;
  if (state->halfRange != kMissingPoint) m_halfRange = state->halfRange;
  if (state->preClose != kMissingPoint) m_preClose = state->preClose;
  SyncAxisRange();
  InvalidateIn(this, OwnView());
  return 1;
}

std::string CDrawTStockTrend::GetNameAt(QPoint point) const {
  if (m_parent != nullptr && m_parent->HasStyle(kCutStyleTickChart)) return "[TICK图]";
  return CDrawTechKLine::GetNameAt(point);
}

void CDrawTStockTrend::ToggleScaleMode(double& percent, std::uint8_t& mode, std::uint8_t wanted) {
  if (wanted == 2 && mode == 1) {
    mode = 2;
    g_stockTrendSavedPercent = percent;
    g_stockTrendSaved = true;
  } else if (wanted == 2 && g_stockTrendSaved) {
    mode = 1;
    percent = g_stockTrendSavedPercent;
    g_stockTrendSaved = false;
    g_stockTrendSavedPercent = 0.0;
    return;
  } else {
    mode = mode == 2 ? 0 : wanted;
  }
  percent = mode == 2 ? 0.1 : 0.0;
}

// --- The overlay ---

CDrawTOverlayTrend::CDrawTOverlayTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits)
    : CDrawTStockTrend(rect, margins, stateBits) {}

CDrawTOverlayTrend::~CDrawTOverlayTrend() = default;

void CDrawTOverlayTrend::OnDraw(CChartDC& dc, const QRect& rect) {
  if (!IsVisible() || m_drawEnabled == 0 || m_pointCount <= 0) return;
  const int count = PointsToDraw(m_dataCount);
  const int half = AxisHeight() / 2;
  double scale = m_scale;
  const std::uint8_t mode = ShareMode();
  if (m_share != nullptr && m_share->percent != 0.0) {
    if (mode == 1 || mode == 2) {
      if (half > 0) scale = m_preClose * 2.0 * m_share->percent / (2.0 * half);
    } else if (m_parent != nullptr && m_parent->HasStyle(kCutStyleSharedOverlay)) {
      scale = m_share->percent;
    }
  }
  const double top = Truncate(m_preClose + half * scale + 0.5);
  const double bottom = Truncate(m_preClose - half * scale + 0.5);
  if (top > bottom) {
    DrawValueLine(dc, m_lineColour, m_firstPoint, count, [this](int index) { return PriceAt(index); }, bottom, top,
                  true, IsSelected() ? 2 : 1);
  }
  DrawExtras(dc, rect);
}

QRect CDrawTOverlayTrend::GetPainterRect() const {
  const auto* cut = dynamic_cast<const CCutStockTrend*>(m_parent);
  const CDrawTStockTrend* trend = cut != nullptr ? cut->TrendPane() : nullptr;
  if (trend == nullptr || trend == this) return CDrawTStockTrend::GetPainterRect();
  return trend->GetPainterRect();
}

int CDrawTOverlayTrend::HitLabel(std::uint32_t packedXWidth, QPoint point) {
  const QRect area = GetPainterRect();
  const int x = static_cast<std::int16_t>(packedXWidth & 0xFFFF);
  const int width = static_cast<int>(packedXWidth >> 16);
  const QRect strip(x, area.y(), width, kOverlayLabelHeight);
  if (!strip.contains(point)) return 0;
  SetSelected(m_overlayIndex);
  InvalidateIn(this, OwnView());
  return 1;
}

void CDrawTOverlayTrend::SetSelected(int index) { g_overlaySelected = static_cast<std::int16_t>(index); }
int CDrawTOverlayTrend::SelectedIndex() { return g_overlaySelected; }

void CDrawTOverlayTrend::AllocateBuffers(int points) {
  const auto size = static_cast<std::size_t>(std::max(0, points));
  m_records.assign(size, MinuteRecord{});
  m_volumes.assign(size, 0);
  m_third.assign(size, 0);
  m_lastVolume = 0;
  m_accumulator = 0.0;
}

void CDrawTOverlayTrend::FreeBuffers() {
  m_records = {};
  m_volumes = {};
  m_third = {};
  m_prices = {};
  m_averages = {};
  m_dataCount = 0;
}

}  // namespace charts
