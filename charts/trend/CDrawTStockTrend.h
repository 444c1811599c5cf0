#pragma once
// The price pane of an intraday trend chart: the minute price line and the average-price line of
// one instrument on an axis centred on the previous close, kept in step with the other panes of
// its cut through the cut's scale mode and shared percentage. The overlay pane draws the price
// line of one overlaid instrument over it.

#include <cstdint>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/trend/TrendData.h"

namespace charts {

// Cut style bits the price panes read.
inline constexpr std::uint32_t kCutStyleTickChart = 0x400000;
inline constexpr std::uint32_t kCutStyleSharedOverlay = 0x200000;

class CDrawTStockTrend : public CDrawTechKLine {
 public:
  CDrawTStockTrend();
  CDrawTStockTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits);
  ~CDrawTStockTrend() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // The cut's shared scale; null (the default) is no shared state.
  void SetScaleShare(TrendScaleShare* share) { m_share = share; }
  // Takes a block and has the view redraw the pane.
  virtual void SetTrendData(const TrendDataBlock& block, views::CZQView* view);
  void SetPreClose(std::int32_t preClose) { m_preClose = preClose; }
  void SetDrawEnabled(bool enabled) { m_drawEnabled = enabled ? 1 : 0; }
  void RecalAxisScalePos(int mode) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The record is a TrendScaleState.
  int ScaleState(void* record, bool set) override;
  // The points of the interval (by the trading sessions of the instrument's market; -1 and -1
  // the visible window, cut to the points with data): their count, first, highest, lowest and
  // last price and the price before them. 0 for an empty or reversed interval or one that starts
  // beyond the data.
  int GetIntervalStat(IntervalStat& stat) override;
  // "[TICK图]" when the cut shows ticks.
  std::string GetNameAt(QPoint point) const override;
  // Nothing of the pane goes into a page file: its cut makes it.
  bool Serialize(platform::Archive& archive) override { return true; }

  // The cut's choice of scale mode (0, 1 or 2); choosing the fixed range twice from mode 1 goes
  // back to mode 1 with the percentage in force before.
  static void ToggleScaleMode(double& percent, std::uint8_t& mode, std::uint8_t wanted);

  std::int32_t HalfRange() const { return m_halfRange; }
  std::int32_t PreClose() const { return m_preClose; }
  int DataCount() const { return m_dataCount; }
  double Scale() const { return m_scale; }
  // The value range the pane draws in: bottom and top around the previous close.
  void DrawingRange(double& bottom, double& top, double& scale) const;
  // The scale's percentages are measured from the previous close.
  double ScaleBase() const override { return m_preClose != 0 ? m_preClose : -1; }
  // The price under the point in whole currency units (the axis holds prices in the price unit).
  int ValueAtPoint(double& value, int x, int y) const override;

 protected:
  // The mode of the shared scale, 0 without a share.
  std::uint8_t ShareMode() const { return m_share != nullptr ? m_share->mode : 0; }
  // Step 8 of taking data: the shared percentage by the cut's mode.
  void UpdateSharedPercent();
  // The value axis the painter labels and the cursor reads: the drawing range.
  void SyncAxisRange();
  double PriceAt(int index) const;
  // The flags over the minutes whose records carry the information mark (bit 0).
  void DrawInfoMarks(CChartDC& dc, int count);

  std::uint8_t m_drawEnabled = 1;
  std::int32_t m_halfRange = 0;
  std::int32_t m_preClose = 0;
  int m_dataCount = 0;
  std::span<const MinuteRecord> m_prices;
  std::span<const std::int32_t> m_averages;
  const MinuteSeriesMap* m_seriesMap = nullptr;
  TrendScaleShare* m_share = nullptr;
  int m_titleWidth = 0;
};

// The price line of one overlaid instrument over the main price pane, in its own colour.
class CDrawTOverlayTrend : public CDrawTStockTrend {
 public:
  CDrawTOverlayTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits);
  ~CDrawTOverlayTrend() override;

  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The trend pane's drawing area when the overlay lies over a cut's trend pane: its points and
  // prices fall where the trend's own do, inside the pane's scales.
  QRect GetPainterRect() const override;
  // The overlay is never dragged.
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  // Selects the overlay when the point lies in the 20-pixel strip at the top of the painter area
  // from x (low 16 bits) over the width (high 16 bits): 1; else 0.
  int HitLabel(std::uint32_t packedXWidth, QPoint point);
  bool IsSelected() const { return m_overlayIndex == SelectedIndex(); }
  static void SetSelected(int index);
  static int SelectedIndex();
  void SetOverlayIndex(int index) { m_overlayIndex = static_cast<std::int16_t>(index); }
  void SetLineColour(settings::ColorRef colour) { m_lineColour = colour; }
  settings::ColorRef LineColour() const { return m_lineColour; }
  int OverlayIndex() const { return m_overlayIndex; }

  // The overlay's own buffers, one entry per point of the time axis.
  void AllocateBuffers(int points);
  void FreeBuffers();
  std::vector<MinuteRecord>& Records() { return m_records; }
  std::vector<std::int32_t>& Volumes() { return m_volumes; }
  // What the pushed rows build on: the points filled, the cumulative volume and the amount
  // (price x volume) taken so far.
  struct Totals {
    int count = 0;
    std::uint32_t volume = 0;
    double amount = 0.0;
  };
  Totals& Filled() { return m_filled; }

 private:
  std::vector<MinuteRecord> m_records;
  std::vector<std::int32_t> m_volumes;
  std::vector<std::int32_t> m_third;
  std::int32_t m_lastVolume = 0;
  double m_accumulator = 0.0;
  settings::ColorRef m_lineColour = 0xFFFFFF;
  std::int16_t m_overlayIndex = 0;
  Totals m_filled;
};

}  // namespace charts
