#pragma once
// The straight two-anchor studies that need no market data: the segment "线段", the straight line
// "直线" run on across the drawing area, the level line "水平线" with its value label, and the
// golden-section lines "黄金分割线" at fixed fractions between two values.

#include <array>

#include "charts/studies/CDrawLBase.h"

namespace charts::studies {

// The width and height of a value label beside a level line.
inline constexpr int kValueLabelWidth = 60;
inline constexpr int kValueLabelHeight = 18;
// The length of a level line.
inline constexpr int kLevelLength = 100;

// A straight piece between the two anchors, open at the ends its style says.
class CDrawLSegment : public CDrawLBase {
 public:
  CDrawLSegment(const QRect& rect, CZQMinuteFigure* figure) : CDrawLSegment(rect, figure, 0, "trendline") {}

  int GetHandleCount() const override { return 2; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  std::string TypeKey() const override { return m_typeKey; }

 protected:
  CDrawLSegment(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t style, std::string typeKey);

 private:
  std::string m_typeKey;
};

class CDrawLLong : public CDrawLSegment {
 public:
  CDrawLLong(const QRect& rect, CZQMinuteFigure* figure) : CDrawLSegment(rect, figure, kLeftOpen | kRightOpen, "LongLine") {}
};

// A horizontal line 100 units long with its value at the right end; it moves but does not stretch.
class CDrawLLevel : public CDrawLSegment {
 public:
  CDrawLLevel(const QRect& rect, CZQMinuteFigure* figure) : CDrawLLevel(rect, figure, "LevelLine") {}

  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  int FitRect(QRect& rect) override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void DrawShape(CChartDC& dc) override;

 protected:
  CDrawLLevel(const QRect& rect, CZQMinuteFigure* figure, std::string typeKey);
  // The value label at the second end of the drawn piece.
  void DrawValueLabel(CChartDC& dc, const CStudySegment& segment);
  // The level's commit without saving the figure's studies when `save` is false.
  bool CommitLevel(const QRect& rect, views::CZQView* view, bool save);
};

class CDrawLGolden : public CDrawLBase {
 public:
  static constexpr int kRatioCount = 12;
  CDrawLGolden(const QRect& rect, CZQMinuteFigure* figure);

  bool Serialize(platform::Archive& archive) override;
  int GetHandleCount() const override;
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  std::string TypeKey() const override { return "GoldenLine"; }
  std::unique_ptr<CLineStudy> Clone() const override;

  const std::array<double, kRatioCount>& Ratios() const { return m_ratios; }
  void SetRatios(const std::array<double, kRatioCount>& ratios) { m_ratios = ratios; }

 private:
  std::array<double, kRatioCount> m_ratios{};
};

}  // namespace charts::studies
