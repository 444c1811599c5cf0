#pragma once
// The scatter chart of the star field: every stock of the cut's category is a star placed by the
// two quantities the cut chose, drawn as a small picture that says whether the stock is up, down
// or unchanged and whether it is the selected one. It reads the stars and the field ids from its
// parent cut; the title line reads "星空图", the category name and the star count, and the axes
// carry the captions of the two quantities. Hovering lists the stars near the cursor, a
// double-click selects the nearest one.

#include <string>
#include <vector>

#include "charts/kline/CDrawTechKLine.h"
#include "charts/starfield/StarFieldData.h"

namespace charts {

class CCutStarField;

// The tip of the star field: the stars near the cursor and the two values under it.
struct StarTipInfo {
  std::string title;
  std::string text;
  std::string xText;
  std::string yText;
};

// A point of the chart in value units.
struct ValuePoint {
  double x = 0.0;
  double y = 0.0;
};

class CDrawTStarField : public CDrawTechKLine {
 public:
  CDrawTStarField();
  CDrawTStarField(const QRect& rect, const QMargins& margins);
  ~CDrawTStarField() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // 4 vertical and 10 horizontal grid divisions, the y range reset, then the axis recalculation.
  void InitAxes();
  void SetCategoryName(const std::string& name) { m_categoryName = name; }
  const std::string& CategoryName() const { return m_categoryName; }
  void SetValueDecimals(int decimals) { m_valueDecimals = decimals; }
  int ValueDecimals() const { return m_valueDecimals; }

  // The value ranges of the stars first .. last - 1 (all stars when the range is not one).
  void ComputeRange(int first, int last);
  double MinX() const { return m_minX; }
  double MaxX() const { return m_maxX; }
  double MinY() const { return m_minY; }
  double MaxY() const { return m_maxY; }
  int MinXIndex() const { return m_minXIndex; }
  int MaxXIndex() const { return m_maxXIndex; }

  // The data area less the axis strips, and that area less 8 pixels on every side, which the stars
  // and the value mapping use.
  QRect DrawingArea() const;
  QRect InnerArea() const;
  ValuePoint PointToValue(int x, int y) const;
  QPoint ValueToPoint(double x, double y) const;
  // Where a star is drawn: its place over the inner area, kept within the drawing area.
  QPoint StarPosition(const StarRecord& star) const;
  // The stars near a value point: indexes into the cut's stars, in array order (a star that passes
  // two tests is listed twice); their number.
  int FindStarsNear(std::vector<int>& list, double x, double y) const;
  // FindStarsNear at the value of a point of the drawing area; 0 outside it.
  int FindStarsAt(std::vector<int>& list, QPoint point) const;
  // The values under the point and the stars near it; 0 without a tip record.
  int FillStarTip(StarTipInfo* tip, QPoint point) const;

  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void RecalAxisScalePos(int mode) override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // Selects the star nearest the point among those near it: 1, or 0 when none is near.
  int OnLButtonDblClk(std::uint32_t flags, int x, int y, views::CZQView* view) override;
  int OnMouseMove(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  int OnContextMenu(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }

  int VerticalDivisions() const { return m_verticalDivisions; }
  int HorizontalDivisions() const { return m_horizontalDivisions; }

 private:
  CCutStarField* Cut() const;
  void DrawGridAndScales(CChartDC& dc, const QRect& area, int xField, int yField) const;

  int m_maxXIndex = -1;
  double m_maxX = -1.0;
  int m_minXIndex = -1;
  double m_minX = -1.0;
  double m_minY = 0.0;
  double m_maxY = 0.0;
  int m_valueDecimals = 2;
  std::string m_categoryName;
  int m_verticalDivisions = 4;
  int m_horizontalDivisions = 10;
};

}  // namespace charts
