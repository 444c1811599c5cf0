// The K-line figure's indicator painter: made with the figure as its owner, laid out over the
// figure's plot and given the one value range of the figure's area before any value becomes a
// pixel, so that the price bars, the formula lines, the scale, the tags and the title line of an
// area share one mapping of values to pixels in every scale kind.

#include <algorithm>
#include <cmath>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/kline/CKLineData.h"
#include "charts/kline/CTechAnalysisObj.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/FormulaTitle.h"
#include "formula/compiler/FormulaLine.h"

namespace charts {
namespace {

// The style of a figure drawn over another one of its area (an overlaid instrument or formula).
constexpr std::uint32_t kOverlaidStyle = 0x40000;
// Painter states of the scale's side: the value scale on the left, or the percent scale on the right.
constexpr std::uint32_t kScaleLeftStates = 0x10010;
constexpr std::uint32_t kScaleRightStates = 0x40040;
// The ticks of the scale and the state that labels its top row.
constexpr int kScaleTickLength = 3;
constexpr std::uint32_t kTopRowLabelState = 0x100;
// The formula kinds whose lines are signals (screening conditions, trading systems, colour bars).
constexpr std::uint32_t kSignalKinds = 2 | 4 | 8;

// The painter's view of the K-line figure that owns it.
class KLinePainterOwner : public IPainterOwner {
 public:
  explicit KLinePainterOwner(const CDrawTechKLine& figure) : m_owner(figure) {}

  std::uint16_t KindFlags() const override { return m_owner.OptionBits(); }
  std::uint32_t ObjectId() const override { return m_owner.GetId(); }
  std::uint32_t StyleBits() const override { return m_owner.GetStyle(); }
  std::uint32_t ParentStyleBits() const override {
    return m_owner.GetParent() != nullptr ? m_owner.GetParent()->GetStyle() : 0;
  }
  bool IsViewActive() const override { return m_owner.IsActive(); }
  bool IsInFirstGroup() const override { return m_owner.IsInFirstPaneGroup(); }
  // Instruments laid over one another compare by their change from the first visible open.
  bool PercentLabelsOnValueAxis() const override { return true; }
  int PreviousTitleEnd() const override { return m_owner.PreviousTitleEnd(); }
  int DataCount() const override { return static_cast<int>(m_owner.FigureBars().size()); }
  std::span<const marketdata::DayRecord> Bars() const override { return m_owner.FigureBars(); }
  std::string InstrumentCode() const override {
    const foundation::CStockRecord* stock = m_owner.GetStockRecord();
    return stock != nullptr ? stock->Code().GetCodeText() : std::string();
  }
  bool LastClose(double& out) const override {
    const std::span<const marketdata::DayRecord> bars = m_owner.FigureBars();
    if (bars.empty()) return false;
    out = bars.back().close;
    return true;
  }
  const BarExtreme* ExtremeRecord(bool highest) const override {
    const CTechAnalysisObj* chart = m_owner.MainChart();
    const BarMark* mark = chart == nullptr ? nullptr : highest ? chart->GetHighMark() : chart->GetLowMark();
    if (mark == nullptr || mark->index < 0) return nullptr;
    BarExtreme& kept = highest ? m_high : m_low;
    kept = {mark->index, mark->value};
    return &kept;
  }
  int GroupFigureCount() const override { return static_cast<int>(m_owner.GroupFigures().size()); }
  std::vector<SignalSource> GroupSignals() const override { return m_owner.SignalSources(); }
  int BarWidthLevel() const override { return m_owner.GetZoomStep(); }
  std::vector<TitleParameter> FormulaParameters(const std::string& name, std::uint8_t kind) const override {
    return FormulaTitleParameters(name, kind);
  }

 private:
  const CDrawTechKLine& m_owner;
  mutable BarExtreme m_high;
  mutable BarExtreme m_low;
};

}  // namespace

std::unique_ptr<CIndicatorPainter> CDrawTechKLine::MakeBarPainter() {
  return std::make_unique<CIndicatorPainter>(this, std::make_unique<KLinePainterOwner>(*this));
}

const CDrawTechKLine* CDrawTechKLine::AreaLeader() const {
  for (const CDrawTechKLine* figure : GroupFigures()) {
    if (!figure->HasStyle(kOverlaidStyle) && figure->MainChart() != nullptr) return figure;
  }
  return this;
}

bool CDrawTechKLine::MappedRange(double& bottom, double& top) const {
  double max = m_rangeMax;
  double min = m_rangeMin;
  // A formula laid over another figure of the area draws in that figure's range, in its own units
  // (a price figure keeps prices in price units, the formulas over it in shown prices).
  const CDrawTechKLine* leader = HasStyle(kOverlaidStyle) && (m_mainChart == nullptr || !m_mainChart->IsPriceChart())
                                     ? AreaLeader()
                                     : this;
  if (leader != this) {
    max = leader->m_rangeMax;
    min = leader->m_rangeMin;
    const bool pricedLeader = leader->m_mainChart != nullptr && leader->m_mainChart->IsPriceChart();
    const double unit = pricedLeader && leader->PriceUnit() != 0 ? leader->PriceUnit() : 1.0;
    max /= unit;
    min /= unit;
  }
  if (!IsUsableRangeEnd(max) || !IsUsableRangeEnd(min) || !(max > min)) {
    bottom = top = 0;
    return false;
  }
  const bool reversed = leader->m_upsideDown;
  bottom = reversed ? max : min;
  top = reversed ? min : max;
  return true;
}

CIndicatorPainter* CDrawTechKLine::SyncPainter() const {
  CIndicatorPainter* painter = m_barPainter;
  if (painter == nullptr) return nullptr;
  const QRect plot = GetPainterRect();
  PainterMargins bands;
  bands.left = std::max(0, plot.left() - m_dataRect.left());
  bands.top = std::max(0, plot.top() - m_rect.top());
  bands.right = std::max(0, m_dataRect.left() + m_dataRect.width() - (plot.left() + plot.width()));
  bands.bottom = std::max(0, m_dataRect.top() + m_dataRect.height() - (plot.top() + plot.height()));
  painter->SetPlotWithin(plot, bands);
  // The title band above the plot takes text as tall as the band: no tick marks reach into it,
  // and the top row's label, which would stand across the band, is left out.
  painter->SetTickLengths(kScaleTickLength, 0, kScaleTickLength, kScaleTickLength + 1);
  painter->ClearStateBits(kTopRowLabelState);
  // The scale stands in the wider of the two side bands.
  if (bands.left >= bands.right) {
    painter->ClearStateBits(kScaleRightStates);
    painter->SetStateBits(kScaleLeftStates);
  } else {
    painter->ClearStateBits(kScaleLeftStates);
    painter->SetStateBits(kScaleRightStates);
  }
  // The area's scale kind is the leader's, whatever kind a formula laid over it was given.
  const CDrawTechKLine* leader = HasStyle(kOverlaidStyle) ? AreaLeader() : this;
  if (leader != this && leader->m_barPainter != nullptr) painter->SetScaleKind(leader->m_barPainter->ScaleKind());
  double bottom = 0;
  double top = 0;
  MappedRange(bottom, top);
  const bool priced = m_mainChart != nullptr && m_mainChart->IsPriceChart();
  const double base = priced ? GetFirstVisibleOpen() : 0.0;
  int decimals = m_priceDecimals;
  if (!priced) {
    // Indicator labels: as many decimals as the step between two rows needs, at most three.
    const double step = m_rowCount > 0 ? std::abs(top - bottom) / m_rowCount : 0.0;
    decimals = step > 0 && step < 1 ? std::min(3, static_cast<int>(std::ceil(-std::log10(step) - 1e-9))) : 0;
  }
  painter->SetScale(bottom, top, base, priced ? std::max(1, m_priceUnit) : 1, decimals);
  painter->SetYDivisions(std::max(0, m_rowCount));
  return painter;
}

int CDrawTechKLine::PreviousTitleEnd() const {
  // The figures of one area share its title line: each one's texts follow those of the visible
  // figures before it. A figure outside a group starts at the offset it was given.
  if (m_paneGroup == nullptr) return -1;
  int end = -1;
  for (const CDrawTechKLine* figure : GroupFigures()) {
    if (figure == this) break;
    if (!figure->IsVisible() || figure->MainChart() == nullptr) continue;
    end = std::max(end, figure->CursorBoxRight());
  }
  return end;
}

std::vector<SignalSource> CDrawTechKLine::SignalSources() const {
  std::vector<SignalSource> sources;
  for (const CDrawTechKLine* figure : GroupFigures()) {
    const CTechAnalysisObj* object = figure->MainChart();
    if (object == nullptr || object->IsPriceChart() || !object->HasFormulaKind(kSignalKinds)) continue;
    SignalSource source;
    source.flags = object->KindFlags() | object->Formula().Kind();
    source.hidden = !figure->IsVisible() || !object->IsShown();
    for (int i = 0; i < object->LineCount(); ++i) {
      const formula::FormulaLine* line = object->GetLine(i);
      if (line == nullptr || line->IsEmpty() || line->GetValues() == nullptr || line->TestFlags(kLineDrawn) == 0) continue;
      SignalLine signal;
      signal.name = line->GetName();
      signal.colour = line->Colour().colour;
      signal.penStyle = line->Colour().penStyle;
      signal.penWidth = std::max(1, line->Colour().penWidth);
      signal.values.resize(static_cast<std::size_t>(line->GetCount()));
      for (int k = 0; k < line->GetCount(); ++k) signal.values[static_cast<std::size_t>(k)] = line->GetValues()[k].GetValue();
      source.lines.push_back(std::move(signal));
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace charts
