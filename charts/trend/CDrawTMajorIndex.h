#pragma once
// The panes of an index's intraday chart: the index trend (the index line, its leading line and
// the red and green strength bars around the previous close, on an axis whose half range is
// rounded up to a whole percent of the previous close) and the ADL pane (the running difference
// between rising and falling issues, with the value at the cursor in its title). Panes of the
// other breadth indicators (long/short, buy/sell force) come through a maker their library
// installs.

#include <cstdint>
#include <functional>
#include <memory>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/trend/TrendData.h"

namespace charts {

// A cut that draws the title line of its panes.
class CTrendTitleSource {
 public:
  virtual ~CTrendTitleSource() = default;
  // Draws the title items of the pane; the width drawn.
  virtual int DrawTitleItems(CChartDC& dc, CDrawTechKLine& pane) = 0;
};

class CDrawTMajorIndexTrend : public CDrawTechKLine {
 public:
  CDrawTMajorIndexTrend();
  CDrawTMajorIndexTrend(const QRect& rect, const QMargins& margins, std::uint32_t stateBits);
  ~CDrawTMajorIndexTrend() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Takes a block: records the index, values the leading line, second the strength bars.
  void OnUpdate(const TrendDataBlock& block, views::CZQView* view);
  void SetPreClose(std::int32_t preClose) { m_preClose = preClose; }
  void RecalAxisScalePos(int mode) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The centre of the percentage scale.
  double ScaleBase() const override { return m_preClose != 0 ? m_preClose : -1; }
  void SetNotice(const std::string& text) override {}
  bool Serialize(platform::Archive& archive) override { return true; }
  int GetDataText(std::string& out) override;

  std::int32_t HalfRange() const { return m_halfRange; }
  double HalfRangeValue() const { return m_halfRangeValue; }
  std::int32_t PreClose() const { return m_preClose; }
  int DataCount() const { return m_dataCount; }
  double Scale() const { return m_scale; }
  // The index value of a point; kMissingPoint outside the data.
  std::int32_t ValueAt(int index) const;

 private:
  // The axis top and bottom around the previous close, which the painter's scales read.
  void SyncAxisRange();

  std::int32_t m_halfRange = 0;
  double m_halfRangeValue = 0.0;
  std::int32_t m_preClose = 0;
  int m_dataCount = 0;
  std::span<const MinuteRecord> m_index;
  std::span<const std::int32_t> m_leading;
  std::span<const std::int32_t> m_strength;
};

// Highlights the pane's title while the view is an embedded view that is active, and clears the
// highlight otherwise.
void HighlightTitleInActiveView(CDrawTechKLine* pane, views::CZQView* view);

// A bottom pane of the index cut fed with the cut's minute block.
class CMinuteIndicatorPane : public CDrawTechKLine {
 public:
  CMinuteIndicatorPane(const QRect& rect, const QMargins& margins) : CDrawTechKLine(rect, margins, -1, 2) {}
  virtual void SetIndicatorData(const TrendDataBlock& block, views::CZQView* view) = 0;
  bool Serialize(platform::Archive& archive) override { return true; }
};

class CDrawTMajorIndexADL : public CMinuteIndicatorPane {
 public:
  CDrawTMajorIndexADL(const QRect& rect, const QMargins& margins);
  ~CDrawTMajorIndexADL() override;

  // Takes the ADL values (block values); missing points never move the axis.
  void SetADLData(const TrendDataBlock& block, views::CZQView* view);
  void SetIndicatorData(const TrendDataBlock& block, views::CZQView* view) override { SetADLData(block, view); }
  void RecalAxisScalePos(int mode) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // The ADL at the cursor; erases the title line first only when the cursor moved.
  void DrawTitle(CChartDC& dc);
  void MoveCursor(int index, views::CZQView* view) override;
  // The cursor move with a context to draw the title into.
  void MoveCursorDrawing(int index, views::CZQView* view, CChartDC* dc);

  int DataCount() const { return m_dataCount; }
  int TitleIndex() const { return m_titleIndex; }
  int TitleErasures() const { return m_titleErasures; }

 private:
  int m_dataCount = 0;
  std::span<const std::int32_t> m_adl;
  int m_titleIndex = -1;
  int m_titleErasures = 0;
};

// The page kinds of the breadth panes a maker makes: long/short and buy/sell force.
inline constexpr int kBreadthLongShort = 22;
inline constexpr int kBreadthBuySell = 23;
// Makes the breadth pane of a kind; empty until the panes' library installs it, and the index cut
// then shows its two upper panes only.
using BreadthPaneMakerHook =
    std::function<std::unique_ptr<CMinuteIndicatorPane>(int kind, const QRect& rect, const QMargins& margins)>;
void InstallBreadthPaneMaker(BreadthPaneMakerHook hook);
std::unique_ptr<CMinuteIndicatorPane> MakeBreadthPane(int kind, const QRect& rect, const QMargins& margins);

}  // namespace charts
