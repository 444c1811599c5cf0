#pragma once
// The base of every line study a user draws on a figure: two anchors in the figure's own terms
// (a bar date or number, and a value), the pen and the open ends set per tool, the same drawing,
// handles, hit test, drags by mouse and moves by arrow keys for every tool, the property request
// and the study's record in the figure's ".dawline" file. A tool adds its pieces and fields.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/figures/CZQMinuteFigure.h"
#include "charts/figures/LineStudy.h"
#include "charts/studies/StudyGeometry.h"
#include "settings/CColorItem.h"
#include "views/CZQBaseView.h"
#include "views/DrawObjectProperties.h"

class QFont;
class QPen;

namespace charts::studies {

// Sets the two anchor values of the record to 0.0; the anchors' time coordinates stay.
inline void ClearLineAnchor(StudyAnchors& anchors) {
  anchors.firstValue = 0.0;
  anchors.secondValue = 0.0;
}

// Style bits of a study.
inline constexpr std::uint32_t kStudyBaseStyle = 0x7;
inline constexpr std::uint32_t kLeftOpen = 0x1000;
inline constexpr std::uint32_t kRightOpen = 0x2000;
static_assert(kLeftOpen == views::kPropertyLeftOpen && kRightOpen == views::kPropertyRightOpen,
              "the property sheet edits the open ends of the style word");
// The bit of the object's 16-bit flag word by which a study ignores keys (an order was placed
// from it).
inline constexpr std::uint16_t kIgnoresKeys = 0x1;
// The study's own part of its record after the chart object's 49 bytes.
inline constexpr std::size_t kStudyRecordBytes = 153;
inline constexpr std::size_t kReservedBytes = 32;
// Key steps of the arrow keys.
inline constexpr int kSmallestKeyStep = 4;
inline constexpr int kLargestKeyStep = 30;
// The widest pen a record or setting may ask for.
inline constexpr int kWidestPen = 20;

// The study's pen: style (0 solid .. 4 dash-dot-dot, 5 none), width, a second width that stays
// 0, colour as 0x00BBGGRR.
struct StudyPen {
  std::int32_t style = 0;
  std::int32_t width = 1;
  std::int32_t widthY = 0;
  settings::ColorRef colour = 0x0000FF;
};

class CDrawLBase : public CLineStudy {
 public:
  CDrawLBase(const QRect& rect, CZQMinuteFigure* figure);
  ~CDrawLBase() override;

  // --- Chart-object operations ---
  // The record: the chart object's 49 bytes, then the study's 104 (pen, drag start, anchors, key
  // step, reserved, tool id, value range). A load refuses a short record and values that no
  // study of this program holds.
  bool Serialize(platform::Archive& archive) override;
  // Commits a new screen rectangle (the two anchor points) and saves the figure's studies.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  void OnDraw(CChartDC& dc, const QRect& clip) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  bool Intersects(const QRect& rect) const override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  void BeginEdit(views::CZQView* view) override;
  void FinishStudyEdit(int handle, views::CZQView* view) override {}

  // --- Study operations ---
  // Marks the handles of the selected study (mode 1 or 2: as the tool says, 3: all).
  virtual void DrawStudyHandles(CChartDC& dc, int mode, const QRect& clip);
  // The press that starts a drag.
  virtual void SetStartPoint(QPoint point);
  virtual int GetPieceCount() const { return GetHandleCount(); }
  // A tool's change of a rectangle that an arrow key produced; 0 when none.
  virtual int FitRect(QRect& rect) { return 0; }
  // Piece n (from 1) on the screen from the record in use; the empty piece when none is seen.
  virtual CStudySegment CalcShape(int piece) = 0;
  virtual void DrawShape(CChartDC& dc) = 0;
  // One step of a drag of the whole study.
  virtual int OnRegionChanged(const QRect& rect, views::CZQView* view);
  // Draws the study at its tracking position in the inverse of the chart background.
  virtual void DrawWithPen(CChartDC& dc);
  // Has the figure save its studies.
  virtual void Redraw();
  // The property request of the tool.
  void ShowProperties(int handle, views::CZQView* view) override {}
  std::unique_ptr<CLineStudy> Clone() const override;

  // --- Plain operations ---
  void LoadSettings(const std::string& typeKey);
  void SaveSettings(const std::string& typeKey) const;
  void LoadFontSettings(const std::string& typeKey);
  void SaveFontSettings(const std::string& typeKey) const;
  static void LoadPercentList(const std::string& typeKey, double* list, int count);
  static void SavePercentList(const std::string& typeKey, const double* list, int count);
  CZQMinuteFigure* GetFigure() const { return Owner(); }
  const StudyAnchors& GetCurrentRecord() const { return m_useTracking ? m_tracking : m_anchors; }
  StudyAnchors& CurrentRecord() { return m_useTracking ? m_tracking : m_anchors; }
  // The rectangle in use: the tracking rectangle while tracking.
  QRect CurrentRect() const { return m_useTracking ? m_trackingRect : m_rect; }
  QRect GetBoundingRect() const;
  // The visible part of the straight piece between two value points (time, value).
  CStudySegment MakeSegment(double firstTime, double firstValue, double secondTime, double secondValue,
                            std::uint32_t style) const;
  // The pen of the record as a Qt pen in the given colour.
  QPen MakePen(settings::ColorRef colour) const;
  // The request of the property sheet with the usual records.
  int RequestProperties(views::CZQView* view, std::vector<views::PropertyRecord> records);

  // The study's anchor record (both anchors at rest, as the drawing file keeps them).
  const StudyAnchors& GetLineAnchor() const { return m_anchors; }
  StudyAnchors& GetLineAnchor() { return m_anchors; }
  void SetAnchors(const StudyAnchors& anchors) { m_anchors = anchors; }
  const StudyPen& Pen() const { return m_pen; }
  void SetPen(const StudyPen& pen) { m_pen = pen; }
  int KeyStep() const { return m_keyStep; }
  QPoint DragStart() const { return m_dragStart; }
  bool OutlinePending() const { return m_outlinePending != 0; }
  const std::string& FontName() const { return m_fontName; }
  std::int32_t FontSize() const { return m_fontSize; }
  std::int32_t FontType() const { return m_fontType; }
  void SetFont(const std::string& name, std::int32_t size, std::int32_t type);
  // The type key of the tool (its settings section).
  virtual std::string TypeKey() const = 0;

 protected:
  // Copies the base's fields into a new study of the same tool.
  void CopyBaseInto(CDrawLBase& copy) const;
  // Commits a converted record: anchors, rectangle, tracking copies; false when the figure cannot
  // convert the rectangle.
  bool ConvertRect(const QRect& rect, StudyAnchors& out);
  // Marks handles 1 .. last that lie in the figure's data area.
  void MarkHandles(CChartDC& dc, const QRect& clip, int last);
  // After the anchors are placed and before the pen draws: a mark makes its box here.
  virtual void FitBox() {}
  // How a paint treats the study: whether it draws in the study's font, whether a pending
  // tracking outline is drawn, and whether an inactive study's pending outline is dropped.
  struct PaintRules {
    bool studyFont = true;
    bool trackingOutline = true;
    bool dropOutlineWhenInactive = true;
  };
  virtual PaintRules PaintRulesOf() const { return {}; }
  // Puts the pieces of the tracking record over the view's back buffer as the drag outline.
  void ShowTrackingOutline(views::CZQView* view);
  // The font the study draws text in: its own, else the configuration's "图元内文本".
  QFont StudyFont() const;
  // The move of a mark, which moves whole whatever handle is grabbed: nothing before the first
  // press; a drag step while a negative handle is dragged, else a commit by the distance moved.
  int MoveMark(int handle, QPoint point, views::CZQView* view);
  // Moves the tracking rectangle to the point and takes the drag step.
  int TrackTo(QPoint point, views::CZQView* view);
  // The whole-study move of a negative handle: a drag step, or the release's commit.
  int MoveWhole(QPoint point, views::CZQView* view);
  // The rectangle that a move of anchor 1 or 2, or the release of a whole-study drag, gives; none
  // for other handles (step 0) and for a drag step, which this takes itself (its answer in step).
  std::optional<QRect> MovedRect(int handle, QPoint point, views::CZQView* view, int& step);
  // The figure's bar of a time coordinate (the first bar at or after its date); none for a time
  // that is no date, without a figure or when no bar is.
  std::optional<int> BarOfTime(double time) const;
  // Handle 1 or 2: the first or second anchor's screen point; (-1, -1) for any other.
  QPoint AnchorHandle(int handle) const;
  bool ViewMessageIs(views::CZQView* view, int message) const;
  void InvalidateStudy(views::CZQView* view);

  StudyPen m_pen;
  QPoint m_dragStart{-1, -1};
  StudyAnchors m_anchors;
  std::int32_t m_keyStep = kSmallestKeyStep;
  std::string m_fontName;
  std::int32_t m_fontSize = 0;
  std::int32_t m_fontType = 0;
  StudyAnchors m_tracking;
  QPoint m_trackingPoint{-1, -1};
  QRect m_trackingRect;
  std::int32_t m_outlinePending = 0;
  std::int32_t m_rangeUpper = 0;
  std::int32_t m_rangeLower = 0;
  // While set the record and rectangle in use are the tracking ones (the drag outline draws).
  bool m_useTracking = false;
};

}  // namespace charts::studies
