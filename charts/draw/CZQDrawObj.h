#pragma once
// The base of every chart object that paints: cuts, figures and panes, text tables, line studies
// and panels. To the chart-object root it adds the eight resize handles with their hit test and
// cursors, rectangle moves that redraw the old and the new area, a private copy of the object's
// current instrument, the replay state of the bar replay and thin number-formatting entry points.
// The view draws it through a CChartDC over its painter.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <cstdint>
#include <memory>
#include <string>

#include "charts/model/CZQBase.h"
#include "foundation/CStockRecord.h"

namespace charts {

class CChartDC;

// The handle that stands for the whole object (a study being edited inside a figure).
inline constexpr int kWholeHandle = views::kWholeObjectHandle;

// The replay state that the bar replay keeps in every drawable object.
struct ReplayState {
  std::uint8_t on = 0;
  std::int32_t values[4] = {0, 0, 0, 0};
};

class CZQDrawObj : public CZQBase {
 public:
  CZQDrawObj();
  explicit CZQDrawObj(const QRect& rect);
  ~CZQDrawObj() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // --- Root overrides ---
  void FreeStockRecord() override;
  // Without a view only stores the rectangle; with one redraws the old area, stores the rectangle
  // and redraws the new one. Always true.
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  // Stores a changed value (and, asked to recurse, gives it to every child, last first), then
  // redraws the object in the given or its own view.
  void SetVisible(bool visible, views::CZQView* view, bool recurse = false) override;
  const foundation::CStockRecord* GetStockRecord() const override { return m_stockRecord.get(); }
  // Copies a record of the same instrument over the private one: 1; otherwise 0.
  int UpdateStockRecord(const foundation::CStockRecord* record) override;

  // --- The view's calls, turned into the chart operations below ---
  void Draw(QPainter& painter, const QRect& rect) override;
  void DrawSecondPass(QPainter& painter, const QRect& rect) override;
  void DrawHandles(QPainter& painter, const QRect& rect) override;
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  bool ShowHandleCursor(int handle) override;
  void MoveHandleTo(int handle, QPoint point, views::CZQView* view, std::uint32_t message) override;
  bool IntersectsRect(const QRect& rect) const override { return Intersects(rect); }

  // --- Drawable operations ---
  virtual int GetHandleCount() const { return 8; }
  // The point of a handle on the rectangle (1 top-left, clockwise to 8 left centre; any other
  // number the top-left corner).
  virtual QPoint GetHandle(int handle) const;
  // The size cursor of a handle; Qt::ArrowCursor (none) for other numbers.
  virtual Qt::CursorShape GetHandleCursor(int handle) const;
  virtual void OnDraw(CChartDC& dc, const QRect& rect) {}
  virtual void DrawExtras(CChartDC& dc, const QRect& rect) {}
  // Inverts a 5 x 5 pixel square on every handle for the states 1 and 2 (twice removes them).
  virtual void DrawHandleMarks(CChartDC& dc, int state, const QRect& rect);
  // Keeps the top-left corner and puts the bottom-right one at the point.
  virtual void ResizeTo(QPoint point, views::CZQView* view);
  // The first handle (1-8) whose 6 x 6 device-pixel square holds the point; 0 for none.
  virtual int HitHandle(QPoint point, views::CZQView* view) const;
  // False for an object that never intersects (style 0x08) or is hidden; otherwise whether the
  // normalised rectangle is not empty and meets the normalised one given.
  virtual bool Intersects(const QRect& rect) const;
  // Moves a side or corner of the rectangle to the point (may invert it).
  virtual int MoveHandle(int handle, QPoint point, views::CZQView* view);
  virtual void FinishEdit(int value, views::CZQView* view) {}
  static void DeleteObject(CZQDrawObj* object) { delete object; }
  virtual void StoreSettings(void* record, int flag) {}
  // Creates the private record on first use and copies the record into it; null changes nothing.
  virtual void SetStockRecord(const foundation::CStockRecord* record);
  virtual int ApplyStockRecord(const foundation::CStockRecord* record) { return 0; }
  virtual void PropagateValue(int value) {}
  // The period key (kind, value) of a cut that shows bars of a period; false for other objects.
  virtual bool GetPeriodKey(std::uint16_t& kind, std::int32_t& value) const { return false; }

  // Draws the object into the context with its last drawn rectangle; without one asks the view
  // to redraw; nothing without a view.
  void RedrawIn(views::CZQView* view, CChartDC* dc);

  // Number formatting through the configuration's value formats.
  std::string FormatValue(std::int32_t value, std::int32_t unit, std::int16_t decimals, std::int16_t flags) const;
  std::string FormatDouble(double value, std::int32_t unit, std::int16_t decimals, std::int16_t flags) const;

  ReplayState& Replay() { return m_replay; }
  std::int32_t PanelFlag() const { return m_panelFlag; }
  void SetPanelFlag(std::int32_t value) { m_panelFlag = value; }

 protected:
  ReplayState m_replay;
  std::int32_t m_panelFlag = 0;
  std::unique_ptr<foundation::CStockRecord> m_stockRecord;
};

}  // namespace charts
