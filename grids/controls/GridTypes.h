#pragma once
// The small types of the grid control: cell addresses and ranges, the cell object, the style word,
// cell states, paint modes, the display bits of a column's flags word, the grid's rectangle and
// the page entries of paged mode.

#include <cstdint>
#include <string>

#include <QtCore/QRect>

#include "controls/SkinScrollBar.h"
#include "foundation/CStockRecord.h"
#include "platform/Messages.h"

namespace grids {

// A cell address; (-1, -1) is no cell.
struct CGridCellId {
  int row = -1;
  int col = -1;
  CGridCellId() = default;
  CGridCellId(int r, int c) : row(r), col(c) {}
  bool operator==(const CGridCellId&) const = default;
  bool IsSet() const { return row >= 0 && col >= 0; }
};

// A block of cells, all four ends inclusive; (-1, -1, -1, -1) is empty.
struct CGridCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;
  CGridCellRange() = default;
  CGridCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
  bool operator==(const CGridCellRange&) const = default;
  bool InRange(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
};

// One cell: its state bits, its text, the text before the last change (row fillers compare the
// two to mark changes) and the owner's data word (in a header cell of row 0: the column object).
class CGridCell {
 public:
  CGridCell() = default;
  virtual ~CGridCell() = default;
  CGridCell(const CGridCell&) = default;
  CGridCell& operator=(const CGridCell&) = default;

  std::uint32_t state = 0;
  std::string text;
  std::string previousText;
  std::uintptr_t data = 0;
};

// Cell state bits.
namespace cell_state {
inline constexpr std::uint32_t kSelected = 0x02;
inline constexpr std::uint32_t kDropTarget = 0x04;
inline constexpr std::uint32_t kReadOnly = 0x08;
inline constexpr std::uint32_t kFocusRow = 0x20;
inline constexpr std::uint32_t kHot = 0x40;
}  // namespace cell_state

// The grid's style word.
namespace grid_style {
inline constexpr std::uint32_t kNoLines = 0x1;
inline constexpr std::uint32_t kHorzLines = 0x2;
inline constexpr std::uint32_t kVertLines = 0x4;
inline constexpr std::uint32_t kBothLines = 0x8;
inline constexpr std::uint32_t kEditable = 0x10;
inline constexpr std::uint32_t kModified = 0x20;
inline constexpr std::uint32_t kRowSelect = 0x80;
inline constexpr std::uint32_t kAllowDraw = 0x100;
inline constexpr std::uint32_t kSelection = 0x200;
inline constexpr std::uint32_t kSortMark = 0x400;
inline constexpr std::uint32_t kWantTab = 0x800;
inline constexpr std::uint32_t kNoFixedLines = 0x4000;
inline constexpr std::uint32_t k3DFixed = 0x8000;
inline constexpr std::uint32_t kRowResize = 0x10000;
inline constexpr std::uint32_t kColResize = 0x20000;
inline constexpr std::uint32_t kFitColumns = 0x80000;
inline constexpr std::uint32_t kLargeFont = 0x100000;
// The line bits that the settings' line style replaces.
inline constexpr std::uint32_t kLineBits = 0x400F;
// What a new grid has: no lines, row selection, drawing, selection, the sort mark, Tab, fixed
// cells without lines, column resizing, and three bits that switch nothing (0x40, 0x1000, 0x2000).
inline constexpr std::uint32_t kDefault = 0x27FC1;
}  // namespace grid_style

// How a painter draws a cell: the low 16 bits of its mode argument.
namespace paint_mode {
inline constexpr std::uint32_t kOrdinary = 0;
inline constexpr std::uint32_t kLastRow = 1;       // fixed columns continue their lines downwards
inline constexpr std::uint32_t kLastGroupColumn = 2;  // text only left of the right limit (high 16 bits)
inline constexpr std::uint32_t kDragImage = 3;     // no lines, no sort fill
inline constexpr std::uint32_t kNoText = 5;        // background and decorations only
// The mode word with a right limit in its high 16 bits.
constexpr std::uint32_t WithRightLimit(std::uint32_t mode, int limit) {
  return (static_cast<std::uint32_t>(limit & 0xFFFF) << 16) | (mode & 0xFFFF);
}
}  // namespace paint_mode

// The display bits of a column's flags word (the low 7 bits are the header item mask).
namespace colf {
inline constexpr std::int32_t kSignMark = 0x100;      // the leading sign character is not drawn
inline constexpr std::int32_t kArrow = 0x200;         // an up or down arrow beside the value
inline constexpr std::int32_t kDecimalFont = 0x400;   // digits after the point in the decimal font
inline constexpr std::int32_t kKeepMark = 0x800;      // keeps the sign with kDecimalFont
inline constexpr std::int32_t kOwnColour = 0x1000;    // the column's colour instead of the sign colour
inline constexpr std::int32_t kHBar = 0x2000000;
inline constexpr std::int32_t kVBar = 0x4000000;
inline constexpr std::int32_t kBarText = 0x8000000;
inline constexpr std::int32_t kAnyBar = kHBar | kVBar | kBarText;
inline constexpr std::int32_t kGroupHeader = 0x10000000;  // a two-level header cell
}  // namespace colf

// Text format bits of cells (as the system's text drawing takes them).
namespace dt {
inline constexpr std::uint32_t kLeft = 0x0;
inline constexpr std::uint32_t kCenter = 0x1;
inline constexpr std::uint32_t kRight = 0x2;
inline constexpr std::uint32_t kVCenter = 0x4;
inline constexpr std::uint32_t kBottom = 0x8;
inline constexpr std::uint32_t kWordBreak = 0x10;
inline constexpr std::uint32_t kSingleLine = 0x20;
inline constexpr std::uint32_t kNoPrefix = 0x800;
inline constexpr std::uint32_t kAlignBits = 0xF;
}  // namespace dt

// A rectangle as the grid computes it: a cell of width w at x has left x and right x + w - 1
// (its last pixel column is where its grid line goes); fills cover left .. right - 1, so the
// painters widen a fill by one where no line is drawn.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  GridRect() = default;
  GridRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const GridRect&) const = default;
  // The pixels a fill of this rectangle covers.
  QRect FillRect() const { return QRect(left, top, right - left, bottom - top); }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  GridRect Offset(int dx, int dy) const { return GridRect(left + dx, top + dy, right + dx, bottom + dy); }
};

// One page of paged mode: its first and last absolute row, both inclusive.
struct PageEntry {
  std::int16_t first = 0;
  std::int16_t last = 0;
};

// What the mouse is doing.
namespace mouse_mode {
inline constexpr int kNothing = 0;
inline constexpr int kSelectAll = 1;
inline constexpr int kSelectColumns = 2;
inline constexpr int kSelectRows = 3;
inline constexpr int kSelectCells = 4;
inline constexpr int kOverRowDivider = 6;
inline constexpr int kSizingRow = 7;
inline constexpr int kOverColumnDivider = 8;
inline constexpr int kSizingColumn = 9;
inline constexpr int kPrepareEdit = 10;
inline constexpr int kDragRow = 13;
inline constexpr int kDragColumn = 14;
}  // namespace mouse_mode

// Scroll request codes of the scroll messages (low half of wParam; the position in the high half).
namespace sb {
inline constexpr int kLineUp = controls::scroll_code::kLineUp;
inline constexpr int kLineDown = controls::scroll_code::kLineDown;
inline constexpr int kPageUp = controls::scroll_code::kPageUp;
inline constexpr int kPageDown = controls::scroll_code::kPageDown;
inline constexpr int kThumbPosition = controls::scroll_code::kThumbPosition;
inline constexpr int kThumbTrack = controls::scroll_code::kThumbTrack;
inline constexpr int kTop = 6;
inline constexpr int kBottom = 7;
inline constexpr int kEndScroll = 8;
inline constexpr int kHorz = 0;
inline constexpr int kVert = 1;
}  // namespace sb

// A row dragged out of a grid, sent (never posted) with kMsgGridDrop to the grid's drop target:
// wParam the grid's handle, lParam the record's address, which lives only during the call.
class CZQGridCtrl;
struct GridDropRecord {
  std::int32_t kind = 1;
  CZQGridCtrl* grid = nullptr;
  const foundation::CStockRecord* stock = nullptr;  // the stock of the dragged row
};
inline constexpr platform::MessageId kMsgGridDrop = platform::kMsgUser + 101;  // 1125

}  // namespace grids
