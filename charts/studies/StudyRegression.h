#pragma once
// The regression studies over the closes of the bars between the two anchors of a K-line
// figure: the regression line "线性回归", the band "线性回归带" with parallels through the highest
// high above and the lowest low below it, and the channel "回归通道" whose outer lines may run on
// past the anchors. Every placement, handle move and drop refits them; only the anchors' dates
// matter, their values follow the fit.

#include <span>

#include "charts/studies/CDrawLBase.h"
#include "marketdata/DayRecord.h"

namespace charts::studies {

// The fitted lines of a study, at rest or at its tracking position.
struct RegressionLines {
  StudyAnchors line;
  double upperDeviation = 0.0;
  double lowerDeviation = 0.0;
  StudyAnchors upper;
  StudyAnchors lower;
};

// Fits the closes of the bars between the record's dates by least squares. The record's values
// become the fit at its two bars; with a band also the deviations, the outer lines and the
// record's values the band's top-left and bottom-right corners. False when no line was fitted
// (fewer than two bars between the dates: the second date is then set to the first).
bool FitRegression(std::span<const marketdata::DayRecord> bars, std::optional<int> firstIndex,
                   std::optional<int> secondIndex, StudyAnchors& record, RegressionLines& lines, bool band);

class CDrawLRegression : public CDrawLBase {
 public:
  CDrawLRegression(const QRect& rect, CZQMinuteFigure* figure);

  bool Serialize(platform::Archive& archive) override;
  std::unique_ptr<CLineStudy> Clone() const override;
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  int GetHandleCount() const override { return 2; }
  QPoint GetHandle(int handle) const override;
  Qt::CursorShape GetHandleCursor(int handle) const override;
  int MoveHandle(int handle, QPoint point, views::CZQView* view) override;
  void SetStartPoint(QPoint point) override;
  int OnRegionChanged(const QRect& rect, views::CZQView* view) override;
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  void ShowProperties(int handle, views::CZQView* view) override;
  std::string TypeKey() const override { return "HGLine"; }

  // Refits the lines at rest to the bars between the anchors' dates.
  virtual void Recalculate();
  // Refits the tracking lines to the tracking record.
  virtual void RecalculateTracking();

  const RegressionLines& Lines() const { return m_lines; }
  void SetLines(const RegressionLines& lines) { m_lines = lines; }

 protected:
  // The band and the channel fit the outer lines too.
  virtual bool IsBand() const { return false; }
  const RegressionLines& CurrentLines() const { return m_useTracking ? m_trackingLines : m_lines; }
  void Fit(StudyAnchors& record, RegressionLines& lines);

  RegressionLines m_lines;
  RegressionLines m_trackingLines;
};

class CDrawLRegBand : public CDrawLRegression {
 public:
  CDrawLRegBand(const QRect& rect, CZQMinuteFigure* figure);

  bool Serialize(platform::Archive& archive) override;
  // Piece 1 the regression line, 2 the upper and 3 the lower line.
  CStudySegment CalcShape(int piece) override;
  void DrawShape(CChartDC& dc) override;
  std::string TypeKey() const override { return "HGDLine"; }

 protected:
  bool IsBand() const override { return true; }
  // The style word of the outer lines.
  virtual std::uint32_t OuterStyle() const { return 0; }
};

class CDrawLRegChannel : public CDrawLRegBand {
 public:
  CDrawLRegChannel(const QRect& rect, CZQMinuteFigure* figure);
  std::string TypeKey() const override { return "HGChannel"; }

 protected:
  // The outer lines run on as the study's open ends say.
  std::uint32_t OuterStyle() const override { return m_style; }
};

}  // namespace charts::studies
