#pragma once
// The two-anchor studies that draw a family of straight pieces: the rectangle "矩形", the
// percentage lines "百分比线" and band lines "波段线" at fractions between two values, and the
// parallel lines "平行线" at pixel distances beside their main line.

#include <array>

#include "charts/studies/CDrawLBase.h"

namespace charts::studies {

// The length of a tool's fraction list in its record and its "Percent" setting.
inline constexpr int kFractionCount = 12;
using FractionList = std::array<double, kFractionCount>;
// The widest parallel distance a record may hold, in pixels.
inline constexpr int kWidestParallelOffset = 100000;

// The number of fractions in use: the entries above 0, wherever they stand.
int FractionsInUse(const FractionList& list);

// The four sides of the rectangle whose opposite corners are the anchors; the eight handles of a
// chart object resize it.
class CDrawLRect : public CDrawLBase {
 public:
  CDrawLRect(const QRect& rect, CZQMinuteFigure* figure);

  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  std::string TypeKey() const override { return "dwrect"; }
};

// A study with a fraction list of 12 entries after the base record.
class CDrawLFractions : public CDrawLBase {
 public:
  bool Serialize(platform::Archive& archive) override;
  std::unique_ptr<CLineStudy> Clone() const override;
  void ShowProperties(int handle, views::CZQView* view) override;

  const FractionList& Fractions() const { return m_fractions; }
  void SetFractions(const FractionList& list) { m_fractions = list; }

 protected:
  CDrawLFractions(const QRect& rect, CZQMinuteFigure* figure, std::uint32_t style, std::initializer_list<double> defaults);
  // Reads the type key's settings and "Percent" list; called by the final class's constructor.
  void LoadToolSettings();
  // Moves anchor 1 or 2 or the whole study (a negative handle); 0 for other handles.
  int MoveAnchors(int handle, QPoint point, views::CZQView* view);
  // The fraction of a list slot when it is in use.
  std::optional<double> FractionAt(int index) const;
  // The handle of a list slot: where the line between the anchors crosses the slot's level;
  // (-1, -1) when the slot is not in use or they do not cross within that line's extent.
  QPoint LevelCrossing(int index) const;

  FractionList m_fractions{};
};

// Horizontal lines at the two anchors' values and at each fraction between them, labelled with
// the fraction unless the left button is held in the view.
class CDrawLPercent : public CDrawLFractions {
 public:
  CDrawLPercent(const QRect& rect, CZQMinuteFigure* figure);

  int GetHandleCount() const override { return FractionsInUse(m_fractions) + 3; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "PercentLine"; }

 protected:
  CDrawLPercent(const QRect& rect, CZQMinuteFigure* figure, std::initializer_list<double> defaults);
  // The band lines write their labels over the lines, the percentage lines under them.
  virtual bool LabelsOnTop() const { return false; }
};

class CDrawLBand : public CDrawLPercent {
 public:
  CDrawLBand(const QRect& rect, CZQMinuteFigure* figure);
  std::string TypeKey() const override { return "bdline"; }

 protected:
  bool LabelsOnTop() const override { return true; }
};

// The main line through the anchors and lines of its slope at a signed pixel distance (the
// offset) and at fractions of it, each running from edge to edge of the drawing area.
class CDrawLParallel : public CDrawLFractions {
 public:
  CDrawLParallel(const QRect& rect, CZQMinuteFigure* figure);

  bool Serialize(platform::Archive& archive) override;
  std::unique_ptr<CLineStudy> Clone() const override;
  int GetHandleCount() const override { return FractionsInUse(m_fractions) + 3; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "prline"; }

  int Offset() const { return m_offset; }

 private:
  std::int32_t m_offset = 20;
};

// The Gann grid: the box of the anchors, levels and times at each fraction inside it, rays from
// the first anchor through them, and the diagonal.
class CDrawLGannLine : public CDrawLFractions {
 public:
  CDrawLGannLine(const QRect& rect, CZQMinuteFigure* figure);

  int GetHandleCount() const override { return 4 * FractionsInUse(m_fractions) + 5; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "spline"; }
};

// The speed-resistance lines: rays from the first anchor through the second anchor's time at
// each fraction of the value range, and the line through both anchors.
class CDrawLSpeed : public CDrawLFractions {
 public:
  CDrawLSpeed(const QRect& rect, CZQMinuteFigure* figure);

  int GetHandleCount() const override { return 4 * FractionsInUse(m_fractions) + 5; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "DovSpeedLine"; }
};

}  // namespace charts::studies
