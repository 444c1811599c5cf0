#pragma once
// CReportHeaderCtrl: the column header of a report list. It draws every caption itself in the list
// colours of the trading colour scheme (a picture instead of text for captions written "n_", an
// etched arrow on the sorted column), remembers per column the next sort direction, lets the user
// move a column by dragging its caption (a red drop marker in the header, a drag rectangle over the
// list; the list's move handler does the move), keeps fixed dividers from being dragged or double
// clicked, and after a click that moves nothing asks the list's column set to save the layout.
//
// Header "indexes" are display positions (the order the captions stand in); a caption's "item
// parameter" is its column id (controls::kHeaderColumnIdRole). The three masks have 32 bits: id n
// stands on bit n mod 32.

#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtWidgets/QHeaderView>
#include <cstdint>
#include <functional>
#include <vector>

namespace listkits {

class CReportListCtrl;

// Moves a dragged column: (list, dragged display index, drop position); may change both values.
using ColumnMoveHandler = std::function<void(CReportListCtrl* list, int* dragColumn, int* dropIndex)>;

class CReportHeaderCtrl : public QHeaderView {
  Q_OBJECT
 public:
  explicit CReportHeaderCtrl(QWidget* parent = nullptr);
  ~CReportHeaderCtrl() override;

  // Returns the previous sort column.
  int SetSortColumn(int column, int ascending);
  bool IsColumnAscending(int column) const;
  void SetColumnAscending(int column, bool on);
  void SetColumnMoveHandler(ColumnMoveHandler handler, CReportListCtrl* list);
  // False near the right divider of a caption whose id is set in fixedWidthMask.
  bool IsDividerMovable(int x) const;
  void PrepareDragImage(int column);

  // The drop position of header x with the widths taken at the start of the drag: the display
  // index of the caption x lies on, 0 left of the first, the caption count beyond the last; `x0`
  // gets that position's left edge.
  int DropPositionAt(int x, int* x0 = nullptr) const;

  // The caption's id (its item parameter) at a display position; -1 for none.
  int ItemParameter(int index) const;

  // The members, public as the list reads and sets them.
  std::uint32_t ascendingMask = 0;
  std::uint32_t noArrowMask = 0;
  std::uint32_t fixedWidthMask = 0;
  int sortColumn = -1;
  int sortAscending = 0;
  const std::vector<QPixmap>* imageList = nullptr;
  bool dragEnabled = true;
  bool dragPending = false;
  bool dragging = false;
  std::vector<int> dragWidths;
  int dragColumn = -1;
  int dropIndex = -1;
  QRect markerRect;
  QRect dragImageRect;
  QRect lastDragRect;
  QFont font;
  bool dividerMovable = true;
  CReportListCtrl* ownerList = nullptr;

  // Draws one caption (display position `index`) into `rect`.
  void DrawItem(QPainter& painter, const QRect& rect, int index, bool pressed) const;

  // Bit n mod 32.
  static std::uint32_t ColumnBit(int id) { return std::uint32_t{1} << (static_cast<unsigned>(id) & 31u); }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void ShowDragRectangle(QPoint headerPoint);
  void HideDragRectangle();

  ColumnMoveHandler m_moveHandler;
  QWidget* m_dragFrame = nullptr;  // the drag rectangle over the list
  int m_pressedIndex = -1;
};

}  // namespace listkits
