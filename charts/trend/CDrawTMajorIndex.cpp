#include "charts/trend/CDrawTMajorIndex.h"

#include <QtGui/QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "charts/draw/CChartDC.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kIndexTrendRegistered = platform::RegisterRuntimeClass(&CDrawTMajorIndexTrend::kRuntimeClass);

constexpr std::uint32_t kIndexTrendStateBits = 0x4700;
constexpr int kIndexPriceColour = 30;
constexpr int kIndexLeadingColour = 32;
constexpr int kIndexUpColour = 9;
constexpr int kIndexDownColour = 10;
constexpr int kIndexBackgroundColour = 4;
constexpr int kAdlLineColour = 36;
constexpr int kAdlTextColour = 28;
// The painter's divisor of the strength bars' length.
constexpr int kIndexStrengthDivisor = 200;
// The room the ADL title takes above the data.
constexpr int kAdlTitleHeight = 15;

BreadthPaneMakerHook& BreadthMaker() {
  static BreadthPaneMakerHook hook;
  return hook;
}

}  // namespace

void InstallBreadthPaneMaker(BreadthPaneMakerHook hook) { BreadthMaker() = std::move(hook); }

std::unique_ptr<CMinuteIndicatorPane> MakeBreadthPane(int kind, const QRect& rect, const QMargins& margins) {
  return BreadthMaker() ? BreadthMaker()(kind, rect, margins) : nullptr;
}

void HighlightTitleInActiveView(CDrawTechKLine* pane, views::CZQView* view) {
  if (pane == nullptr || view == nullptr || pane->Painter() == nullptr) return;
  CIndicatorPainterBase* painter = pane->Painter();
  const auto* baseView = dynamic_cast<const views::CZQBaseView*>(view);
  if (view->IsEmbedded() && baseView != nullptr && baseView->IsActiveView()) {
    QRect title = painter->GetTitleRect();
    title.setLeft(title.left() - 1);
    painter->SetHighlight(title, 0);
  } else {
    painter->ClearHighlight();
  }
}

const platform::CRuntimeClass CDrawTMajorIndexTrend::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTMajorIndexTrend>("CDrawTMajorIndexTrend", &CDrawTechKLine::kRuntimeClass);

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend() : CDrawTMajorIndexTrend(QRect(), QMargins(), 0) {}

CDrawTMajorIndexTrend::CDrawTMajorIndexTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits)
    : CDrawTechKLine(rect, margins, -1, 2) {
  if (m_painter != nullptr) m_painter->SetState(stateBits | kIndexTrendStateBits);
  CDrawTMajorIndexTrend::RecalAxisScalePos(0);
  SetName("[大盘-分时走势]");
}

CDrawTMajorIndexTrend::~CDrawTMajorIndexTrend() = default;

std::int32_t CDrawTMajorIndexTrend::ValueAt(int index) const {
  if (index < 0 || index >= m_dataCount || index >= static_cast<int>(m_index.size())) return kMissingPoint;
  return m_index[static_cast<std::size_t>(index)].price;
}

int CDrawTMajorIndexTrend::GetDataText(std::string& out) {
  out.clear();
  const std::int32_t value = ValueAt(m_cursorIndex);
  if (value == kMissingPoint || m_priceUnit <= 0) return 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", std::max(0, m_priceDecimals), static_cast<double>(value) / m_priceUnit);
  out = text;
  return 1;
}

void CDrawTMajorIndexTrend::SyncAxisRange() {
  const int height = AxisHeight();
  if (m_dataCount <= 0 || m_preClose == 0 || height < 1) {
    m_axisTop = m_axisBottom = 0.0;
    return;
  }
  m_axisTop = static_cast<std::int32_t>(m_preClose + (height / 2) * m_scale + 0.5);
  m_axisBottom = static_cast<std::int32_t>(m_preClose - (height / 2) * m_scale + 0.5);
}

void CDrawTMajorIndexTrend::OnUpdate(const TrendDataBlock& block, views::CZQView* view) {
  m_dataCount = std::max(0, block.pointCount);
  if (m_dataCount == 0) {
    m_halfRange = 0;
    m_scale = 0.0;
    m_index = {};
    m_leading = {};
    m_strength = {};
    SyncAxisRange();
    return;
  }
  m_index = block.records;
  m_leading = block.values;
  m_strength = block.second;
  const std::int32_t oldPreClose = m_preClose;
  const std::int32_t oldHalf = m_halfRange;
  m_preClose = block.preClose;
  const int from = std::max(0, block.firstIndex);

  // A new high or a new low widens the axis alike, on a whole day and on every update.
  std::int32_t measure = 0;
  const int end = std::min(m_dataCount, static_cast<int>(m_index.size()));
  for (int index = from; index < end; ++index) {
    const std::int32_t value = m_index[static_cast<std::size_t>(index)].price;
    if (value > 0) measure = std::max(measure, std::abs(value - m_preClose));
  }
  m_halfRange = std::max(oldHalf, measure);

  if (!m_leading.empty()) {
    const int leadEnd = std::min(m_dataCount, static_cast<int>(m_leading.size()));
    if (m_halfRange != 0) {
      for (int index = from; index < leadEnd; ++index) {
        const std::int32_t value = m_leading[static_cast<std::size_t>(index)];
        if (value != kMissingPoint) m_halfRange = std::max(m_halfRange, std::abs(value - m_preClose));
      }
    } else {
      std::int32_t largest = kLowestValue;
      for (int index = from; index < leadEnd; ++index) {
        const std::int32_t value = m_leading[static_cast<std::size_t>(index)];
        if (value != kMissingPoint) largest = std::max(largest, value);
      }
      if (largest != kLowestValue) m_halfRange = largest - m_preClose;
    }
  }

  if (m_halfRange == oldHalf && m_preClose == oldPreClose) {
    SyncAxisRange();
    InvalidateIn(this, view);
    return;
  }
  // 64-bit: an index in thousandths times 10,000 does not fit 32 bits.
  const std::int64_t half = m_halfRange;
  if (m_preClose != 0 && (half * 10000 / m_preClose) % 100 != 0) {
    const std::int64_t percent = half * 100 / m_preClose + 1;
    m_halfRangeValue = static_cast<double>(m_preClose) * static_cast<double>(percent) / 100.0;
    m_halfRange = static_cast<std::int32_t>(m_halfRangeValue);
  } else {
    m_halfRangeValue = m_halfRange;
  }
  const int height = AxisHeight();
  if (height > 0) m_scale = 2.0 * m_halfRangeValue / height;
  SyncAxisRange();
  InvalidateIn(this, view);
}

void CDrawTMajorIndexTrend::RecalAxisScalePos(int mode) {
  CDrawTechKLine::RecalAxisScalePos(mode);
  const int height = AxisHeight();
  if (m_pointCount > 0 && height > 0) m_scale = 2.0 * m_halfRangeValue / height;
  SyncAxisRange();
}

void CDrawTMajorIndexTrend::OnDraw(CChartDC& dc, const QRect& rect) {
  const int height = AxisHeight();
  if (height < 1 || m_pointCount < 1) return;
  const int count = PointsToDraw(m_dataCount);
  // The painter draws the price and percentage scales of this range (CZQMinuteFigure::OnDraw).
  SyncAxisRange();
  CZQMinuteFigure::OnDraw(dc, rect);
  const double top = m_axisTop;
  const double bottom = m_axisBottom;
  DrawAreaFrame(dc, true);
  if (top > bottom) {
    DrawValueLine(dc, ItemColour(kIndexPriceColour), m_firstPoint, count, [this](int index) { return double(ValueAt(index)); },
                  bottom, top, true);
  }
  QPainter* painter = dc.Painter();
  if (painter != nullptr && !m_strength.empty()) {
    const QRect area = GetPainterRect();
    const int middle = area.y() + area.height() / 2;
    painter->save();
    const int end = std::min(m_firstPoint + count, static_cast<int>(m_strength.size()));
    for (int index = m_firstPoint; index < end; ++index) {
      const std::int32_t value = m_strength[static_cast<std::size_t>(index)];
      if (value == kMissingPoint || value == 0) continue;
      const int length = std::clamp(value / kIndexStrengthDivisor, -area.height() / 2, area.height() / 2);
      dc.SelectPen(QPen(ColourOf(ItemColour(value > 0 ? kIndexUpColour : kIndexDownColour)), 0));
      const int x = static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x);
      painter->drawLine(x, middle, x, middle - length);
    }
    painter->restore();
  }
  if (!m_leading.empty() && top > bottom) {
    DrawValueLine(dc, ItemColour(kIndexLeadingColour), m_firstPoint, count,
                  [this](int index) {
                    if (index < 0 || index >= static_cast<int>(m_leading.size())) return double(kMissingPoint);
                    return double(m_leading[static_cast<std::size_t>(index)]);
                  },
                  bottom, top, true);
  }
  if (auto* source = dynamic_cast<CTrendTitleSource*>(m_parent)) source->DrawTitleItems(dc, *this);
  DrawExtras(dc, rect);
}

// --- ADL ---

CDrawTMajorIndexADL::CDrawTMajorIndexADL(const QRect& rect, const QMargins& margins)
    : CMinuteIndicatorPane(rect, margins + QMargins(0, kAdlTitleHeight, 0, 0)) {
  if (m_painter != nullptr) m_painter->SetState(0x4000);
  CDrawTMajorIndexADL::RecalAxisScalePos(0);
  SetName("[大盘-ADL指标]");
}

CDrawTMajorIndexADL::~CDrawTMajorIndexADL() = default;

void CDrawTMajorIndexADL::SetADLData(const TrendDataBlock& block, views::CZQView* view) {
  m_dataCount = std::max(0, block.pointCount);
  if (m_dataCount == 0) {
    m_axisTop = m_axisBottom = 0.0;
    m_adl = {};
    m_scale = 0.0;
    m_cursorIndex = -1;
    return;
  }
  m_cursorIndex = m_dataCount - 1;
  m_adl = block.values;
  double top = m_axisTop, bottom = m_axisBottom;
  const int end = std::min(m_dataCount, static_cast<int>(m_adl.size()));
  for (int index = std::max(0, block.firstIndex); index < end; ++index) {
    const std::int32_t value = m_adl[static_cast<std::size_t>(index)];
    if (value == kMissingPoint) continue;
    top = std::max(top, static_cast<double>(value));
    bottom = std::min(bottom, static_cast<double>(value));
  }
  if (top != m_axisTop || bottom != m_axisBottom) {
    m_axisTop = top;
    m_axisBottom = bottom;
    const int height = AxisHeight();
    if (height > 0) m_scale = (top - bottom) / height;
  }
  InvalidateIn(this, view);
}

void CDrawTMajorIndexADL::RecalAxisScalePos(int mode) {
  CDrawTechKLine::RecalAxisScalePos(mode);
  const int height = AxisHeight();
  if (height > 0) m_scale = (m_axisTop - m_axisBottom) / height;
}

void CDrawTMajorIndexADL::OnDraw(CChartDC& dc, const QRect& rect) {
  if (AxisHeight() < 1 || m_pointCount < 1) return;
  CZQMinuteFigure::OnDraw(dc, rect);
  DrawAreaFrame(dc, false);
  const int count = PointsToDraw(m_dataCount);
  if (m_axisTop > m_axisBottom) {
    DrawValueLine(dc, ItemColour(kAdlLineColour), m_firstPoint, count,
                  [this](int index) {
                    if (index < 0 || index >= static_cast<int>(m_adl.size())) return double(kMissingPoint);
                    return double(m_adl[static_cast<std::size_t>(index)]);
                  },
                  m_axisBottom, m_axisTop, false);
  }
  m_titleIndex = -1;
  DrawTitle(dc);
  DrawExtras(dc, rect);
}

void CDrawTMajorIndexADL::DrawTitle(CChartDC& dc) {
  if (m_cursorIndex < 0 || m_adl.empty()) return;
  const QRect area = GetPainterRect();
  if (m_cursorIndex != m_titleIndex) {
    const QRect title(area.x() + 1, m_rect.y(), area.width() - 1, area.y() - m_rect.y() - 1);
    dc.FillSolidRect(title, ItemColour(kIndexBackgroundColour));
    ++m_titleErasures;
  }
  std::string value = "-";
  if (m_cursorIndex < static_cast<int>(m_adl.size()) && m_adl[static_cast<std::size_t>(m_cursorIndex)] != kMissingPoint) {
    char text[32];
    const int unit = m_priceUnit > 0 ? m_priceUnit : 1;
    std::snprintf(text, sizeof text, "%.*f", std::max(0, m_priceDecimals),
                  static_cast<double>(m_adl[static_cast<std::size_t>(m_cursorIndex)]) / unit);
    value = text;
  }
  DrawTitleLine(dc, {{" ＡＤＬ：" + value, ItemColour(kAdlLineColour)}, {"ＡＤＬ指标   ", ItemColour(kAdlTextColour)}});
  m_titleIndex = m_cursorIndex;
}

void CDrawTMajorIndexADL::MoveCursor(int index, views::CZQView* view) { MoveCursorDrawing(index, view, nullptr); }

void CDrawTMajorIndexADL::MoveCursorDrawing(int index, views::CZQView* view, CChartDC* dc) {
  CDrawTechKLine::MoveCursor(index, view);
  m_cursorIndex = index;
  if (dc != nullptr) DrawTitle(*dc);
}

}  // namespace charts
