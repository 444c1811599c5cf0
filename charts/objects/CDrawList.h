#pragma once
// A list of text items laid out as a grid of equal cells, drawn in one font with a small colour
// scheme, with a cursor cell that the arrow keys and the mouse move and, in the multiple-selection
// style, a set of selected items. Menu screens are built from it; it stores nothing of its own.

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QIcon>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/draw/CZQDrawObj.h"

namespace settings {
class CColorItem;
class CFontItem;
}  // namespace settings

namespace charts {

namespace list_style {
inline constexpr std::uint32_t kCursorIcon = 0x100;    // "CUR"
inline constexpr std::uint32_t kCheckerboard = 0x200;  // "INV"
inline constexpr std::uint32_t kExactWidth = 0x400;    // "CDF"
inline constexpr std::uint32_t kMultiple = 0x800;      // "MUL"
inline constexpr std::uint32_t kColumnMajor = 0x1000;  // "COL"
inline constexpr std::uint32_t kCentred = 0x2000;      // "CEN"
inline constexpr std::uint32_t kVCentred = 0x4000;     // "VCE"
inline constexpr std::uint32_t kTallRows = 0x8000;     // "RHF"
}  // namespace list_style

// The list's colours: the normal text colour given by its maker and the three that follow it.
struct ListColours {
  const settings::CColorItem* normal = nullptr;
  const settings::CColorItem* alternate = nullptr;
  const settings::CColorItem* selectedText = nullptr;
  const settings::CColorItem* selectedBack = nullptr;
};
// The colours that follow the menu text colour in the configuration.
ListColours MenuListColours(const settings::CColorItem* normal);

class CDrawList : public CZQDrawObj {
 public:
  // The width of the cursor icon.
  static constexpr int kIconWidth = 32;

  CDrawList();
  CDrawList(const QRect& rect, int columns, int rows, const settings::CFontItem* font,
            const settings::CColorItem* normal, std::uint32_t style);
  ~CDrawList() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Appends the items, measures them, lays the list out and puts the cursor on the first item;
  // a view smaller than the list resizes it to the view less a scroll bar. The item count.
  int SetItems(const std::vector<std::string>& items, views::CZQView* view);
  // Lays the list out for the size, tells the view its extent (mode 2) and redraws. Always 1.
  int Resize(const QSize& size, views::CZQView* view);
  // Moves the cursor to the item (toggling it in the multiple style); the index, -1 outside.
  int Select(int index, views::CZQView* view);
  // The cursor item; -1 in the multiple style.
  int GetCurrentIndex() const;
  // Multiple style: the index's position in the selected set or -1; else the index when it is
  // the cursor item, else -1.
  int IsSelected(int index) const;
  // (column, row) of an index; (-1, -1) below 0 or past the count (the count gives the cell
  // after the last item).
  QPoint CellFromIndex(int index) const;
  int IndexFromCell(int column, int row) const;
  bool GetItemRect(int index, QRect& out) const;
  // The text rectangle of an item within its cell.
  QRect TextRect(int index) const;

  int ItemCount() const { return static_cast<int>(m_items.size()); }
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  QPoint CursorCell() const { return {m_cursorColumn, m_cursorRow}; }
  QSize CellSize() const { return {m_cellWidth, m_cellHeight}; }
  const std::vector<int>& SelectedItems() const { return m_selected; }
  // The colour item an item's text takes when it is neither selected nor the checkerboard's.
  const settings::CColorItem* TextColourOf(int index) const;

  // --- Overrides of the drawable object ---
  bool Serialize(platform::Archive& archive) override { return true; }
  void OnDraw(CChartDC& dc, const QRect& clip) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  // The item under the point (its index + 1), 0 for none; `toggle` selects it.
  int HitTest(QPoint point, views::CZQView* view, bool toggle, std::uint32_t mouseFlags) override;
  Qt::CursorShape GetHandleCursor(int handle) const override { return Qt::PointingHandCursor; }
  // Acts like Enter pressed in the view.
  int OnActivate(std::uint32_t flags, int x, int y, views::CZQView* view) override;

 private:
  void Layout(int width, int height);
  void RedrawItem(int index, views::CZQView* view);
  void MoveCursorTo(int column, int row, views::CZQView* view);
  int ItemAtCursor() const { return IndexFromCell(m_cursorColumn, m_cursorRow); }

  std::vector<std::string> m_items;
  std::vector<int> m_selected;
  int m_columnsSet = 0;
  int m_rowsSet = 0;
  int m_columns = 1;
  int m_rows = 1;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_widest = 0;
  int m_lineHeight = 0;
  int m_cursorColumn = -1;
  int m_cursorRow = 0;
  int m_textTop = 0;
  int m_textLeft = 0;
  QIcon m_cursorIcon;
  const settings::CFontItem* m_font = nullptr;
  ListColours m_colours;
};

}  // namespace charts
