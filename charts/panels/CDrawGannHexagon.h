#pragma once
// The Gann hexagon ("江恩六角"): sixteen regular hexagons around a centre with the numbers 1 to
// 720 along their sides (each ring six more than the one inside it), twelve spokes labelled with
// the 21st of each month, and at the angle of the start date a cross and two further spokes 120°
// apart. The number nearest to start price × coefficient is red; a double click frames a number in
// the rise colour, again in the fall colour, a third time not at all. Markings last as long as the
// tool: the sides keep their cells across layouts.

#include <array>
#include <vector>

#include "charts/panels/CDrawGannBase.h"
#include "charts/panels/GannParams.h"

namespace charts {

inline constexpr int kGannHexRings = 16;
inline constexpr int kGannHexLastShown = 720;
// Cell flags: the marking in bits 0 … 3, and the highlighted number.
inline constexpr std::int32_t kGannHexMarkMask = 0x0F;
inline constexpr std::int32_t kGannHexHighlight = 0x10;

struct GannHexCell {
  std::int32_t number = 0;
  std::int32_t flags = 0;
  QRect rect;  // the text as last drawn, grown by 1 pixel; empty until drawn
};

struct GannHexSide {
  std::vector<GannHexCell> cells;
  QPoint start;
  QPoint end;
};

struct GannHexRing {
  std::array<GannHexSide, 6> sides;
};

// A point at an angle (degrees, counter-clockwise from the right) and distance from the origin,
// each coordinate truncated toward zero.
QPoint GannPolarPoint(QPoint origin, double degrees, double distance);
// The date angle of a yyyymmdd date: 21 March 0°, each month 30°, each day 1°; 0 for -1.
int GannDateAngle(std::int32_t date);

class CDrawGannHexagon : public CDrawGannBase {
 public:
  CDrawGannHexagon();
  ~CDrawGannHexagon() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  int Layout() override;
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  int OnToolClick(std::uint32_t flags, int x, int y) override;
  QPoint GetOrigin() const override { return m_centre + m_pan; }
  std::string GetTitleText() const override;
  int ShowSettings() override;
  int GetMenuId() const override { return kGannHexagonMenu; }
  int GetTipInfo(ChartTipInfo* tip, QPoint point) override { return 0; }

  const std::array<GannHexRing, kGannHexRings>& Rings() const { return m_rings; }
  // The cell of a number (1 … 816), null for others.
  const GannHexCell* FindNumber(int number) const;
  QPoint Centre() const { return m_centre; }
  int Radius() const { return m_radius; }
  int DateAngle() const { return m_dateAngle; }
  // The highlighted number: (int)(coefficient × price + 0.5) in single precision; 0 (none) when
  // that product is not a finite number within the numbers' range.
  int HighlightedNumber() const;

  // The cross at the date angle: the two lengths and whether they swap (Algorithms of the tool).
  struct CrossLengths {
    int l1 = 0;
    int l2 = 0;
    bool swapped = false;
    int m = 0;
    int mPrime = 0;
  };
  static CrossLengths CrossFor(int dateAngle, int radius);

 private:
  void DrawSpokes(CChartDC& dc);
  void DrawRings(CChartDC& dc);

  std::array<GannHexRing, kGannHexRings> m_rings;
  QPoint m_centre;
  std::int32_t m_radius = 0;
  std::int32_t m_dateAngle = 0;
};

}  // namespace charts
