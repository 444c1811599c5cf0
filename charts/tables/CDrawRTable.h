#pragma once
// The base of the text tables beside and under the charts (quote, book, tick detail, index
// information): a grid of text cells laid out from column and row descriptors, repeated side by
// side in groups, with an optional header row and caption column; fitted to its rectangle, painted
// with rise/fall colours and marks by each value's code character, with a keyboard cursor cell and
// a one-instrument real-time request (0x0201). Subclasses choose the descriptors and fill the cells
// from answers; the base never interprets a value.

#include <QtCore/QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "charts/draw/CZQDrawObj.h"
#include "charts/tables/TableTypes.h"
#include "charts/tables/TextFitting.h"

class QFontMetrics;

namespace settings {
class CFontItem;
}

namespace charts {

class CDrawRTable : public CZQDrawObj {
 public:
  CDrawRTable();
  explicit CDrawRTable(const QRect& rect);
  ~CDrawRTable() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  bool IsOwnKind() const override { return IsKindOf(&kRuntimeClass); }

  // Replaces the descriptors, ors the style (unless its low 16 bits are 0xFFFF), measures the
  // captions with the font and sizes the cells; then fits the grid to the rectangle. Always 1.
  virtual int InitTable(std::uint32_t style, int columns, int rowsPerGroup, int groups,
                        const settings::CFontItem* font, std::int32_t penStyle, int marginX, int marginY,
                        const settings::CColorItem* horizontal, const settings::CColorItem* vertical,
                        const std::vector<TableLineDesc>& columnDescs, const std::vector<TableLineDesc>& rowDescs,
                        views::CZQView* view);
  // Holds copies of the records (the first is the table's instrument), clears the cells and, for
  // a name column under a header, writes the names. Nothing for an empty list.
  virtual void SetTableStock(const std::vector<foundation::CStockRecord>& records, views::CZQView* view);
  // Draws one cell's text; subclasses draw their own faces.
  virtual void DrawCellText(CChartDC& dc, const std::string& text, const QRect& rect, int format);
  // Whether the code is the table's instrument; false without one.
  virtual bool IsForStock(const foundation::StockCode& code) const;
  // New code tables were built: every record copy takes its instrument's previous close from
  // them, which the cells show from the next answer on. Whether a copy changed.
  bool TakeListedPreviousCloses();
  void OnCodeTablesBuilt() override { TakeListedPreviousCloses(); }

  // --- Overrides of the drawable object ---
  bool Serialize(platform::Archive& archive) override { return true; }
  bool SetRectInView(const QRect& rect, views::CZQView* view) override;
  Qt::CursorShape GetHandleCursor(int handle) const override { return Qt::PointingHandCursor; }
  void OnDraw(CChartDC& dc, const QRect& rect) override;
  // With the cursor style: the 1-based cell under the point (first column, filled rows), else 0.
  int HitTest(QPoint point, views::CZQView* view, bool select, std::uint32_t mouseFlags) override;
  int OnCursorKey(int key, int repeat, std::uint32_t flags, views::CZQView* view) override;
  virtual int OnEnterKey(int flag, views::CZQView* view);
  int OnLButtonDown(std::uint32_t flags, int x, int y, views::CZQView* view) override { return 0; }
  // A 28-byte 0x0201 request for the instrument; empty without one.
  childframe::RequestBuffer BuildRequest(const foundation::CStockRecord* stock, std::int8_t tag, int mode,
                                         childframe::StockItemList& items) override;
  // The rectangle with its bottom at rows per group text lines; a table whose rows fit the height
  // it is given (SetRowsFitHeight), its own rectangle: its rows' height.
  QRect GetFittedRect() const;
  // Rows of an equal share lower than their captions' line when the table is given less height
  // than their captions need: down to the values' line, the captions in a font made smaller to
  // match, so that the last row stays inside the rectangle.
  void SetRowsFitHeight(bool fit) { m_rowsFitHeight = fit; }

  // --- Cells ---
  // Negative when the cell does not exist; marks the cell for redrawing.
  int SetCellText(int column, int row, const std::string& text);
  bool GetCellText(int cell, std::string& out) const;
  bool GetCellTextAt(int column, int row, std::string& out) const;
  void AddRows(int rows);
  int IndexOfCell(int column, int row) const;
  // (column, row) of a cell, (-1, -1) outside the cells.
  QPoint CellFromIndex(int cell) const;
  bool GetCellRect(int column, int row, QRect& out) const;
  bool GetCellRectByIndex(int cell, QRect& out) const;
  // Shrinks the cell rectangle to where its text goes (an empty cell becomes " －").
  void GetCellTextRect(QRect& rect, int cell);
  // The same, and how the text is shown there: in a smaller font or a shorter form when the cell
  // is too narrow for it, never cut (TextFitting.h).
  text_fit::Fitted FitCellText(QRect& rect, int cell);
  // The text of a value as the line shows it: without its code character (a line that keeps the
  // sign keeps a "-").
  static std::string ShownText(const TableLineDesc& desc, const std::string& text);
  int SetCursorCell(int cell, views::CZQView* view);
  void SetScrollPos(views::CZQView* view, int column, int row);
  // The value area of an outer rectangle, and the inverse.
  QRect GetValueArea(const QRect& outer) const;
  QRect GetOuterRect(const QRect& valueArea) const;

  int ColumnCount() const { return m_columns; }
  int RowsPerGroup() const { return m_rowsPerGroup; }
  int FilledRows() const { return m_filledRows; }
  void SetFilledRows(int rows) { m_filledRows = rows; }
  int GroupCount() const { return m_groups; }
  int CaptionWidth() const { return m_captionWidth; }
  int CellCount() const { return static_cast<int>(m_cells.size()); }
  QPoint CursorCell() const { return {m_cursorColumn, m_cursorRow}; }
  QPoint ScrollPos() const { return {m_firstColumn, m_firstRow}; }
  const std::vector<TableLineDesc>& Columns() const { return m_columnDescs; }
  const std::vector<TableLineDesc>& Rows() const { return m_rowDescs; }
  std::vector<TableLineDesc>& MutableRows() { return m_rowDescs; }
  const TableLinePen& FramePen() const { return m_framePen; }
  const std::vector<std::string>& Cells() const { return m_cells; }
  // The descriptor whose value style governs the cell.
  const TableLineDesc& GoverningDesc(int column, int row) const;
  // The table's instruments; empty without any.
  const std::vector<foundation::CStockRecord>& Records() const { return m_records; }

 protected:
  // A descriptor by position; descriptor 0 outside the array (a default one when there is none).
  const TableLineDesc& ColumnDesc(int index) const;
  const TableLineDesc& RowDesc(int index) const;
  QFont TableFont() const;
  // The font of the values ("右边小图数字字体"; the table font before the table is set up).
  QFont ValueFont() const;
  // The table font as the row captions are drawn: smaller when the captions would take more than
  // half of a group (FitCaptionColumn).
  QFont CaptionFont() const;
  // Sets the caption column's width as its captions need it.
  void SetCaptionWidth(int width);
  // The caption column's width for a rectangle: its captions' own width, or half a group in a
  // smaller caption font when that is less.
  void FitCaptionColumn(const QRect& rect);
  void FitTable(const QRect& rect);
  void PaintGrid(CChartDC& dc);
  void PaintValues(CChartDC& dc, const QRect& clip);
  void RedrawCell(int column, int row, views::CZQView* view);
  void RedrawWhole(views::CZQView* view);
  // A table in history-day form, or one on a page that shows a past day: it takes that day's
  // answers and none of today's.
  bool IsHistoryDay() const;
  // The answer of an event that every table considers: complete, received whole, current, and the
  // table has an instrument; empty otherwise.
  AnswerBytes TakenAnswer(const CommEvent* event) const;
  // The instrument's price unit and decimals (1000 and 2 without one).
  std::int32_t PriceUnit() const;
  std::int16_t PriceDecimals() const;
  // The 20-byte head of a real-time request (0x0201) for the instrument with this object's key.
  childframe::RequestBuffer RealTimeRequestHead(std::int8_t tag, std::int16_t count) const;
  // The given previous close, or the instrument record's when the given one is below 1.
  std::int32_t PreviousCloseOr(std::int32_t given) const;

  std::vector<std::string> m_cells;
  int m_columns = 0;
  int m_rowsPerGroup = 0;
  int m_filledRows = 0;
  int m_groups = 1;
  int m_headerHeight = 0;
  int m_captionWidth = 0;
  int m_naturalCaptionWidth = 0;  // the captions' width in the table font
  double m_captionScale = 1.0;    // of the table font, for the captions
  bool m_rowsFitHeight = false;
  int m_cursorColumn = 0;
  int m_cursorRow = 0;
  int m_firstColumn = 0;
  int m_firstRow = 0;
  std::vector<TableLineDesc> m_columnDescs;
  std::vector<TableLineDesc> m_rowDescs;
  const settings::CFontItem* m_font = nullptr;
  TableLinePen m_framePen;
  std::vector<foundation::CStockRecord> m_records;
};

}  // namespace charts
