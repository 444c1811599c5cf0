#include "charts/trend/CDrawTVolume.h"

#include <QtGui/QPainter>
#include <algorithm>

#include "charts/draw/CChartDC.h"
#include "foundation/MarketType.h"

namespace charts {
namespace {

[[maybe_unused]] const bool kVolumePaneRegistered = platform::RegisterRuntimeClass(&CDrawTVolume::kRuntimeClass);

// With plain values: volumes are counts, never differences from a base.
constexpr std::uint32_t kVolumePaneStateBits = 0x2024000;
constexpr std::uint32_t kVolumePaneTitleBit = 0x20000;
constexpr std::uint32_t kVolumePaneNoDrawA = 0x4000;
constexpr std::uint32_t kVolumePaneNoDrawB = 0x800000;
constexpr int kVolumePaneTextColour = 25;
constexpr int kVolumePaneDownColour = 33;
constexpr int kVolumePaneUpColour = 34;
constexpr int kVolumePaneStripHeight = 16;

}  // namespace

const platform::CRuntimeClass CDrawTVolume::kRuntimeClass =
    platform::MakeRuntimeClass<CDrawTVolume>("CDrawTVolume", &CDrawTechKLine::kRuntimeClass);

CDrawTVolume::CDrawTVolume() : CDrawTVolume(QRect(), QMargins(), 0) {}

CDrawTVolume::CDrawTVolume(const QRect& rect, const QMargins& margins, std::uint32_t stateBits)
    : CDrawTechKLine(rect, margins, -1, 2) {
  m_axisTop = 0.0;
  m_axisBottom = 0.0;
  if (m_painter != nullptr) m_painter->SetState(stateBits | kVolumePaneStateBits);
  CDrawTVolume::RecalAxisScalePos(0);
  SetName("[分时成交量]");
}

CDrawTVolume::~CDrawTVolume() = default;

std::string CDrawTVolume::Title() const {
  const foundation::CStockRecord* stock = m_parent != nullptr ? m_parent->GetStockRecord() : nullptr;
  if (stock != nullptr && foundation::GetMarketClass(stock->Code().marketType) == foundation::kMarketClassForex) {
    return "跳动量   ";
  }
  return "成交量   ";
}

void CDrawTVolume::SetVolumeData(const TrendDataBlock& block, views::CZQView* view) {
  m_dataCount = std::max(0, block.pointCount);
  if (m_dataCount == 0) {
    m_axisTop = 0.0;
    m_volumes = {};
    m_colours = {};
    m_scale = 0.0;
    return;
  }
  m_volumes = block.values;
  m_colours = block.records;
  const double start = block.firstIndex == 0 ? 0.0 : m_axisTop;
  double top = start;
  const int end = std::min(m_dataCount, static_cast<int>(m_volumes.size()));
  for (int index = std::max(0, block.firstIndex); index < end; ++index) {
    const std::int32_t volume = m_volumes[static_cast<std::size_t>(index)];
    if (volume != kMissingPoint) top = std::max(top, static_cast<double>(volume));
  }
  m_axisTop = top;
  const int height = AxisHeight();
  if (top != start && height > 0) m_scale = top / height;
  InvalidateIn(this, view);
}

void CDrawTVolume::RecalAxisScalePos(int mode) {
  CDrawTechKLine::RecalAxisScalePos(mode);
  const int height = AxisHeight();
  if (m_pointCount > 0 && height > 0) m_scale = m_axisTop / height;
}

void CDrawTVolume::OnDraw(CChartDC& dc, const QRect& rect) {
  const std::uint32_t state = m_painter != nullptr ? m_painter->State() : 0;
  if (m_drawEnabled == 0 || ((state & kVolumePaneNoDrawA) && (state & kVolumePaneNoDrawB))) return;
  if (m_pointCount <= 0) {
    DrawButtonStrip(dc);
    return;
  }
  CZQMinuteFigure::OnDraw(dc, rect);
  DrawAreaFrame(dc, false);
  QPainter* painter = dc.Painter();
  const QRect area = GetPainterRect();
  if (painter != nullptr && !m_volumes.empty() && m_axisTop > 0 && area.height() > 0) {
    const int count = PointsToDraw(std::min(m_dataCount, static_cast<int>(m_volumes.size())));
    const int base = area.y() + area.height() - 1;
    painter->save();
    for (int index = m_firstPoint; index < m_firstPoint + count; ++index) {
      const std::int32_t volume = m_volumes[static_cast<std::size_t>(index)];
      if (volume == kMissingPoint || volume <= 0) continue;
      bool down = false;
      if (index > 0 && index < static_cast<int>(m_colours.size())) {
        down = m_colours[static_cast<std::size_t>(index)].price < m_colours[static_cast<std::size_t>(index - 1)].price;
      }
      dc.SelectPen(QPen(ColourOf(ItemColour(down ? kVolumePaneDownColour : kVolumePaneUpColour)), 0));
      const int x = static_cast<int>(m_pointX[static_cast<std::size_t>(index)].x);
      const int y = YOfValue(volume, 0.0, m_axisTop);
      painter->drawLine(x, base, x, std::min(base, y));
    }
    painter->restore();
  }
  m_paintResult = 0;
  if (m_painter != nullptr && (m_painter->State() & kVolumePaneTitleBit) != 0) {
    DrawTitleLine(dc, {{Title(), ItemColour(kVolumePaneTextColour)}});
  }
  DrawExtras(dc, rect);
  DrawButtonStrip(dc);
}

void CDrawTVolume::DrawButtonStrip(CChartDC& dc) {
  if (m_buttonStrip.Buttons().empty()) return;
  // At the right end of the title line, over the plot's width.
  const QRect area = GetPainterRect();
  const QRect pane = GetObjectRect();
  m_buttonStrip.Draw(dc, QRect(area.x(), pane.y() + 1, std::max(0, area.width()), kVolumePaneStripHeight));
}

int CDrawTVolume::ScaleState(void* record, bool set) {
  if (record == nullptr) return 0;
  auto* state = static_cast<TrendScaleState*>(record);
  if (!set) {
    state->preClose = static_cast<std::int32_t>(m_axisTop);
    return 1;
  }
  if (state->preClose != kMissingPoint) {
    m_axisTop = state->preClose;
    InvalidateIn(this, OwnView());
  }
  return 1;
}

}  // namespace charts
