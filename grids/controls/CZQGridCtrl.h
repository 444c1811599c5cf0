#pragma once
// CZQGridCtrl: the grid control of every quote list, report and detail table. It keeps a rectangular
// array of cells with fixed (title) rows at the top and fixed columns at the left, scrolls the other
// cells by pixels, pages long tables (paged mode: the cells hold one screen page of a long list),
// shows two or three column groups side by side, and paints every cell with the configuration's
// fonts and colours. The data word of a column's title cell (row 0) holds its column object
// (CGridColumn), from which the grid takes the column's field, formats, flags and colours; a column
// without one is neither painted nor sized.
//
// Operations are virtual where a table changes one step; a hook's base does nothing (or answers
// 0, false, -1 or null) and the grid table gives it its meaning. Mouse, keys, selection, the
// clipboard, sorting, printing and text files are in GridInput.cpp, GridClipboard.cpp, GridSort.cpp,
// GridPrint.cpp and GridFiles.cpp.
//
// Rows, columns and pixels: rows and columns count from 0; coordinates are the grid window's
// client coordinates (or the page view's, in draw-in-page mode). User-interface thread only.

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtGui/QFont>
#include <QtGui/QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "grids/controls/CGridItem.h"
#include "grids/controls/CGridSortCache.h"
#include "grids/controls/GridTypes.h"
#include "platform/LiveTokens.h"
#include "platform/RuntimeClass.h"
#include "platform/Window.h"
#include "views/GridSupport.h"

class QMimeData;
class QPrinter;
class QScrollBar;

namespace charts {
class CChartDC;
}
namespace controls {
class CSkinScrollBar;
struct ScrollInfo;
}
namespace settings {
class CFontItem;
struct DynamicTipStyle;
}
namespace childframe {
class CZQChildFrame;
}
namespace settings {
struct CodeRecord;
}
namespace views {
class CZQView;
}

namespace grids {

class CGridColumn;
class CGridDC;
class CGridPageHost;
class CGridScrollHost;
class CGridDragWnd;
class CGridInPlaceEdit;
using CellHighlightStyle = settings::DynamicTipStyle;
using CGridRowCells = views::CGridRow<CGridCell>;

// The grid's timers.
inline constexpr platform::TimerId kTimerAutoScroll = 513;
inline constexpr int kAutoScrollMs = 25;
inline constexpr platform::TimerId kTimerReleaseRows = 4112;
inline constexpr int kReleaseRowsMs = 2000;
inline constexpr int kPageReportMs = 50;
// Window style bits: the grid shows its own scroll bars.
inline constexpr std::uint32_t kWsVScroll = 0x00200000;
inline constexpr std::uint32_t kWsHScroll = 0x00100000;
// The horizontal text margin of every cell.
inline constexpr int kCellMargin = 1;
// Fields the grid knows by number.
inline constexpr int kFieldName = 10047;
inline constexpr int kFieldCode = 10058;

// Key and button flags of the input entries.
inline constexpr std::uint32_t kMkLButton = 0x1;
inline constexpr std::uint32_t kMkRButton = 0x2;
inline constexpr std::uint32_t kMkShift = 0x4;
inline constexpr std::uint32_t kMkControl = 0x8;

// The clipboard format of an instrument copied from a grid: its 8-byte code (16-bit little-endian
// market type, six code characters).
inline constexpr const char* kStockCodeMimeType = "application/x-grid-stockcode";

// A grid's own key message: wParam the key code, lParam the repeat count (a wheel step carries the
// key code there). The wheel posts these; the key handler takes them.
inline constexpr platform::MessageId kMsgGridKeyDown = platform::kMsgUser + 0x300;

class CZQGridCtrl : public platform::Window, public platform::CObject {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Makes sure the column-property table is built, sets the defaults and the counts.
  explicit CZQGridCtrl(int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0);
  ~CZQGridCtrl() override;

  // Places the grid in the parent and shows it; an id of 0 takes the next automatic id (the first
  // is 1002). Reads the profile's sizes and the line style, sizes every row and column. The id,
  // or 0 when the grid cannot be created (a second Create, or the arrays cannot be sized).
  int Create(const QRect& rect, QWidget* parent, int id, std::uint32_t style = 0);
  bool HasWindow() const { return m_created && !IsDestroyed(); }
  int GetDlgCtrlID() const { return m_id; }
  void SetAutoDelete(bool on) { m_autoDelete = on; }

  // ---- Counts, rows and columns (CZQGridCtrl.cpp) ----
  int GetRowCount() const { return m_rows; }
  int GetColumnCount() const { return m_cols; }
  int GetFixedRowCount() const { return m_fixedRows; }
  int GetFixedColumnCount() const { return m_fixedCols; }
  bool SetRowCount(int n);
  bool SetColumnCount(int n);
  bool SetFixedRowCount(int n);
  bool SetFixedColumnCount(int n);
  int InsertColumn(std::string_view heading, std::int32_t format = kDefaultCellFormat, int before = -1);
  int InsertRow(std::string_view heading, int before = -1);
  int DuplicateColumn(int source, int before, bool resetScrollBars);
  int InsertFieldColumn(int fieldId, int before, bool resetScrollBars);
  void DeleteColumn(int col, bool resetScrollBars);
  bool DeleteRow(int row);
  bool DeleteNonFixedRows();
  bool DeleteAllItems(bool reset = true);
  virtual void ClearCellTexts();
  // The rows a smaller row count cut off, kept until timer 4112 releases them.
  const views::CPendingRowDeletion<CGridRowCells>& PendingRows() const { return m_pendingRows; }

  // ---- Cells and items ----
  CGridCell* GetCell(int row, int col) const;
  CGridRowCells* GetRow(int row) const;
  bool SetCell(int row, int col, std::unique_ptr<CGridCell> cell);
  virtual std::string GetItemText(int row, int col) const;
  virtual std::string GetFixedItemText(int row, int col) const;
  // Sets text and previous text; flag 0x4 repaints the cell and its row's fixed cells at once.
  bool SetCellText(int row, int col, std::string_view text, std::uint32_t flags = 0,
                   const CellHighlightStyle* highlight = nullptr);
  virtual std::uintptr_t GetItemData(int row, int col) const;
  std::uint32_t GetItemState(int row, int col) const;
  bool SetItemState(int row, int col, std::uint32_t state);
  std::uint32_t* GetItemStatePtr(int row, int col) const;
  std::int32_t* GetItemFormatPtr(int row, int col) const;
  bool SetItemFormat(int row, int col, std::int32_t format);
  settings::ColorRef* GetItemBkColour(int row, int col) const;
  settings::ColorRef* GetItemFgColour(int row, int col) const;
  int GetItemImage(int, int) const { return 0; }
  bool GetItem(CGridItem& item) const;
  bool StoreItem(const CGridItem& item);
  bool StoreItemInCell(int row, int col, const CGridItem* item);
  // What the painters draw (see the painters); `column` and `dataFormat` may be null.
  bool GetDisplayItem(CGridItem& item, CGridColumn* column, std::int32_t* dataFormat) const;
  virtual std::unique_ptr<CGridCell> CreateCell(int row, int col);
  virtual std::unique_ptr<CGridCell> CreateCellFromItem(int row, int col, const CGridItem& item);
  virtual void DestroyCell(CGridCell& cell, int row, int col);
  bool IsValid(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_cols; }
  bool IsValid(const CGridCellId& cell) const { return IsValid(cell.row, cell.col); }
  bool IsValidRange(const CGridCellRange& range) const;
  bool IsCellEditable(int row, int col) const;
  // The column object in the data word of the column's title cell; null without one.
  CGridColumn* GetColumnDescriptor(int col) const;
  // Caption overrides by field id (report and detail tables fill them).
  void SetCaptionOverride(int fieldId, std::string caption) { m_captionOverrides[fieldId] = std::move(caption); }
  void ClearCaptionOverrides() { m_captionOverrides.clear(); }
  std::string GetCaptionOverride(int fieldId) const {
    const auto found = m_captionOverrides.find(fieldId);
    return found != m_captionOverrides.end() ? found->second : std::string();
  }
  void SetCallbackMode(bool on) { m_callbackMode = on; }
  bool IsCallbackMode() const { return m_callbackMode; }
  void SetDrawInPage(bool on) { m_drawInPage = on; }
  bool IsDrawInPage() const { return m_drawInPage; }

  // ---- What the grid table asks of the client sort cache, the quick buttons and text files ----
  // (the bases answer as a grid without them: no client sort, no quick buttons, no file).
  // The field whose numeric keys the client sort cache holds (keys built, a direction set); -1
  // when it holds none.
  virtual int GetSortCacheNumericField() const;
  // The cached key of the table-list position `listIndex` (title entries counted) for the stock;
  // 0 when the position is outside the keys or holds another stock.
  virtual double GetSortCacheKey(int listIndex, const foundation::CStockRecord* stock) const;
  // The field of the cache's keys, numeric or text; -1 none.
  virtual int GetSortCacheField() const { return m_sortCache.GetKeyField(); }
  virtual void ResetSortCache() { m_sortCache.Reset(); }
  virtual bool IsQuickButtonOn() const { return false; }

  // ---- Sizes (CZQGridCtrl.cpp, GridSizing.cpp) ----
  int GetRowHeight(int row) const;
  int GetColumnWidth(int col) const;
  bool SetRowHeight(int row, int height);
  bool SetRowHeights(int height, int from = -1, int to = -1);
  bool SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  int GetVirtualHeight() const;
  int GetVirtualWidth() const;
  virtual int GetDefaultFixedRowHeight(int row) const;
  virtual int GetDefaultColumnWidth(int col) const;
  virtual int GetDefaultRowHeight() const;
  void AutoSize();
  void AutoSizeColumn(int col);
  void AutoSizeFieldColumn(int fieldId);
  int GetFieldColumnWidth(int fieldId);
  void SetColumnWidthChars(int col, int pixels);
  void ToggleLargeFont();
  // The width of "0" in a font: the unit of column widths in characters.
  static int CharWidthOf(const QFont& font);
  // Characters to pixels, and pixels to characters rounded up (0 to 127, what a column property
  // holds).
  static int CharsToPixels(int characters, int charWidth);
  static int PixelsToChars(int pixels, int charWidth);
  // Writes the column widths the user changed (SetColumnWidthChars) to the column file; true when
  // nothing needed writing. The grid also writes them when its window is destroyed.
  bool SaveColumnWidths();
  bool HasUnsavedColumnWidths() const { return m_widthsChanged; }

  // ---- Style ----
  std::uint32_t GetGridStyle() const { return m_style; }
  void SetGridStyle(std::uint32_t style) { m_style = style; }
  bool HasStyle(std::uint32_t bits) const { return (m_style & bits) != 0; }
  void ModifyGridStyle(std::uint32_t bits, bool redraw);
  virtual void ApplyGridLineStyle(bool reload);
  virtual int GetGridLineOptionId() const { return 0; }
  virtual std::uint32_t ReadGridLineStyle();

  // ---- Fonts and colours ----
  enum FontKind { kFontHeader = 0, kFontFixed = 1, kFontCell = 2 };
  virtual QFont GetGridFont(int kind) const;
  virtual QFont GetCellFont(int row, int col) const;
  virtual const QFont* GetCustomFont() const { return nullptr; }
  settings::ColorRef GetCellBkColour() const;
  settings::ColorRef GetGridBkColour() const { return GetCellBkColour(); }
  settings::ColorRef GetFixedBkColour() const { return GetCellBkColour(); }

  // ---- Focus, selection and sort state ----
  CGridCellId GetFocusCell() const { return m_focus; }
  // Sets the focus cell (nothing when it is unchanged); the focus cell before.
  CGridCellId SetFocusCell(int row, int col);
  CGridCellId SetFocusCell(const CGridCellId& cell) { return SetFocusCell(cell.row, cell.col); }
  CGridCellRange GetSelectedCellRange() const;
  void ResetSelectedRange();
  const std::unordered_map<std::uint32_t, CGridCellId>& SelectedCells() const { return m_selected; }
  int GetSortColumn() const { return m_sortColumn; }
  bool GetSortAscending() const { return m_sortAscending; }
  void SetSortColumn(int col, bool ascending) { m_sortColumn = col; m_sortAscending = ascending; }
  int GetMouseMode() const { return m_mouseMode; }
  CGridCellId GetSelectionStart() const { return m_selectionStart; }
  CGridCellId GetPressedCell() const { return m_pressedCell; }

  // ---- Selection (GridInput.cpp; all only with GRID_SELECTION) ----
  // Cells outside the new range lose the selected bit, the earlier selection kept by Ctrl comes
  // back, the range is added; repainted at once with redrawNow, else invalidated.
  void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow = false);
  void SetSelectedRange(const CGridCellRange& range, bool redrawNow = false) {
    SetSelectedRange(range.minRow, range.minCol, range.maxRow, range.maxCol, redrawNow);
  }
  void SelectAllCells();
  void SelectColumns(const CGridCellId& cell);
  void SelectRows(const CGridCellId& cell);
  void SelectCells(const CGridCellId& cell);
  void OnSelecting(const CGridCellId& cell);
  // Clears the selection and sets the focus to (-1, -1).
  void ResetSelection();
  // What keys the grid wants from a dialog: arrows and characters, and Tab with GRID_WANT_TAB
  // while Ctrl is up (0x83, else 0x81).
  std::uint32_t OnGetDlgCode() const;
  // The cursor of the mouse mode: the row or column sizing cursor over a divider.
  virtual void OnSetCursor();
  // Another window took the mouse: the auto-scroll timer stops.
  virtual void OnCaptureChanged(QWidget* window);
  bool HasCapture() const { return m_captured; }
  // The inverted line of a row or column resize, in client coordinates; empty when none.
  QRect GetSizingLine() const { return m_sizingLine; }

  // ---- Clipboard (GridClipboard.cpp) ----
  // The copy of the focus row's instrument: its 8-byte code under kStockCodeMimeType; null
  // without a focus stock. The caller owns it.
  virtual std::unique_ptr<QMimeData> CopySelection();
  virtual void OnEditCopy();
  virtual void OnEditCut();
  virtual void CutSelection();
  virtual void OnEditPaste();
  // Spreads the text of `data` over the cells from (row, col): lines at "\n", fields at tab,
  // comma or newline, each trimmed. False when the target is not an editable cell or no text is
  // offered.
  virtual bool PasteSelection(int row, int col, const QMimeData* data);
  virtual void OnEditSelectAll();
  // Whether ID_EDIT_COPY, ID_EDIT_CUT, ID_EDIT_PASTE and ID_EDIT_SELECT_ALL are enabled.
  bool CanEditCopy() const;
  bool CanEditCut() const;
  bool CanEditPaste() const;
  bool CanEditSelectAll() const;

  // ---- Sorting (GridSort.cpp) ----
  // Sorts rows first .. last (-1: the last row) by the texts of column col, moving whole rows.
  // False for a bad column or fewer than two rows.
  virtual bool SortTextItems(int col, bool ascending, int first = -1, int last = -1);
  // Sorts the data rows by column col; with keep the focus stays on the same row, at the same
  // distance below the top visible row. False for a column without a descriptor, a hidden grid or
  // a column that is never sorted on the client (mask 0x100000).
  bool SortByColumn(int col, bool ascending, bool keep);
  // A title cell was clicked: direction -1 toggles.
  virtual void OnTitleClick(const CGridCellId& cell, int direction);
  virtual void OnFixedColumnClick(const CGridCellId& cell);
  // -1, 0 or 1 by the sort mask: numbers come largest first.
  virtual int CompareCellTexts(std::string_view a, std::string_view b) const;
  // Removes the sort: false when there was none.
  virtual bool ClearSort();
  virtual bool CanSortByColumn(int row, int col) const;
  int FindRowOfCell(const CGridCell* cell, int col) const;
  void ScrollRowIntoPlace(int row, int offset);
  std::int32_t GetSortMask() const { return m_sortMask; }
  void SetSortMask(std::int32_t mask) { m_sortMask = mask; }
  CGridSortCache& GetSortCache() { return m_sortCache; }

  // ---- Printing (GridPrint.cpp) ----
  // The print dialog, then the whole document on the chosen printer.
  void Print();
  // Prints every page on the printer; false when it cannot be printed on.
  bool PrintDocument(QPrinter& printer);
  struct PrintInfo {
    int minPage = 1;
    int maxPage = 0;
    int currentPage = 1;
    QRect drawRect;  // the paper, in printer pixels
  };
  virtual void OnBeginPrinting(QPainter* painter, PrintInfo* info);
  virtual void OnPrint(QPainter* painter, PrintInfo* info);
  virtual void OnEndPrinting(QPainter*, PrintInfo*) {}
  virtual void PrintTitleRows(QPainter* painter, PrintInfo* info);
  virtual void PrintHeader(QPainter* painter, PrintInfo* info, const QRect& rect);
  virtual void PrintFooter(QPainter* painter, PrintInfo* info, const QRect& rect);
  virtual std::string GetPrintTitle() const { return "报价表"; }
  virtual std::string GetPrintSubtitle() const { return {}; }
  // The page sizes of the print under way (valid from OnBeginPrinting on).
  struct PrintMetrics {
    QSize charSize;
    QSize paper;
    QSize logicalPage;
    int pageHeight = 0;
  };
  static const PrintMetrics& GetPrintMetrics();
  // Pages of data rows first .. by running height: a page ends before the row that would make it
  // taller than pageHeight. The first row of each page.
  std::vector<int> PrintPageStarts(int pageHeight) const;
  static std::string PrintPageText(int page, int pages);

  // ---- Files (GridFiles.cpp) ----
  // Kind 2: a bitmap (0, or -1 after "保存失败"); any other kind: tab-separated text (1, or 0).
  virtual int SaveToFile(const std::string& path, int kind, int spare = 0);
  // Writes the rows as comma-separated text; false when nothing was written.
  virtual bool WriteCsv(const std::string& path);
  bool LoadCsv(const std::string& path);
  virtual bool SaveAsBitmap(const std::string& path, QWidget* window, int spare = 0);
  virtual void SaveGridLineStyle(std::string_view text);
  // The text of a cell as the export files take it: what the cell shows, without the direction
  // mark that the column does not draw and without subscript tags.
  std::string GetExportText(int row, int col) const;

  // ---- Geometry and scrolling (GridGeometry.cpp) ----
  virtual void GetGridClientRect(GridRect& rect) const;
  int GetScrollPos32(int bar, bool track = false) const;
  bool SetScrollPos32(int bar, int position, bool redraw = true);
  virtual void ResetScrollBars();
  bool GetVertScrollInfo(controls::ScrollInfo& info) const;
  int GetVertMax() const { return m_vertMax; }
  int GetHorzMax() const { return m_horzMax; }
  CGridCellId GetVisibleNonFixedRange() const;
  virtual CGridCellRange GetVisibleNonFixedCellRange(GridRect* rect = nullptr) const;
  bool GetCellOrigin(int row, int col, QPoint& origin) const;
  bool GetCellRect(int row, int col, GridRect& rect) const;
  bool IsCellVisible(int row, int col) const;
  CGridCellId HitTest(QPoint point, bool allowFixed = false) const;
  void EnsureVisible(int row, int col, int right = -1, int left = -1);
  virtual void OnHScroll(int code, int position, QWidget* bar);
  virtual void OnVScroll(int code, int position, QWidget* bar);
  void OnMouseWheel(int delta, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnSize(int width, int height) override;
  virtual bool ShowVertScrollBar() const { return true; }
  virtual bool ShowHorzScrollBar() const { return true; }
  controls::CSkinScrollBar* GetHostScrollBar(bool vertical) const;
  bool AutoSizeColumnByExtent(int col, bool reset);
  bool AutoSizeRowByExtent(int row, bool reset);
  void AutoSizeColumns(bool reset);
  void AutoSizeColumnsToText(bool reset);
  int GetColumnTextWidth(int col, int fromRow, int toRow, const QFont* font, bool reset) const;
  int GetRowTextHeight(int row) const;
  void ExpandColumnsToFit();

  // ---- Paged rows and column groups (GridPaging.cpp) ----
  void SetVirtualMode(bool on) { m_pagedMode = on; }
  bool IsVirtualMode() const { return m_pagedMode; }
  bool SetVirtualRowCount(int total, int row, std::uint32_t flags);
  const PageEntry* GetCurrentPage() const;
  const PageEntry* GetPageEntry(int index) const;
  int GetPageCount() const { return m_pageCount; }
  int GetCurrentPageIndex() const { return m_currentPage; }
  // Only for a step that wraps round: -1 before the first page, the page count after the last.
  void SetCurrentPageIndex(int index) { m_currentPage = index; }
  int GetRowsPerSlice() const { return m_rowsPerSlice; }
  int GetTotalRows() const { return m_totalRows; }
  void SetPendingRow(int row) { m_pendingRow = row; }
  int ShowRow(int row, bool find);
  int GetFocusRowAbsolute() const;
  void FindPageOfRow(int row);
  bool AppendPagedRows(int count);
  bool ShiftPages(bool up, int row);
  virtual void OnPagedKey(int key);
  virtual bool UpdateClientCache();
  void SetColumnGroupCount(int n);
  int GetColumnGroupCount() const { return m_columnGroups; }
  bool IsMultiGroup() const { return m_columnGroups > 1; }
  int GetFirstVisibleRowIndex() const;
  int GetVisibleRowCount() const;
  int GetTitleRowsHeight() const;
  void SetPagedHorzScroll();
  // The id of the 50 ms page-report timer: a live token of the grid (never below 0x10000, so never
  // one of the fixed timer ids).
  platform::TimerId PageReportTimerId() const { return m_pageTimerId; }

  // ---- Painting (GridPaint.cpp, GridCellPaint.cpp) ----
  // The whole paint into the grid's back buffer, copied onto the painter (on paper: straight).
  virtual void OnDrawGroups(charts::CChartDC& dc);
  virtual void OnDraw(charts::CChartDC& dc, int x, int group);
  virtual bool HasTitleRow() const { return false; }
  virtual bool DrawTitleRow(charts::CChartDC&, int, int, int, int, const QFont&) { return false; }
  // Repaints one cell at once (a changed value cell with the change highlight, when given).
  bool RedrawCell(int row, int col, charts::CChartDC* dc = nullptr, const CellHighlightStyle* highlight = nullptr);
  bool RedrawCell(const CGridCellId& cell, charts::CChartDC* dc = nullptr,
                  const CellHighlightStyle* highlight = nullptr) {
    return RedrawCell(cell.row, cell.col, dc, highlight);
  }
  bool RedrawRow(int row);
  bool InvalidateCellRect(const CGridCellId& cell);
  void Redraw(bool erase = false);
  void InvalidateGridRect(const GridRect& rect, bool erase);
  virtual void RedrawVisibleRows();
  void RedrawTitleRows();
  virtual void SetRowHighlight(charts::CChartDC* dc, int first, int last, bool set, std::uint32_t flags);
  virtual bool SetCellHot(int row, int col, bool clear);
  // A painter on the grid's back buffer (or the page's); repaints of what it draws reach the
  // screen with the next paint.
  std::unique_ptr<CGridDC> GetGridDC();
  // Paints the whole grid into an image of the grid's client size (tests, bitmaps).
  QImage RenderToImage();

  // Cell painters: the painter arguments of every cell painter.
  struct PaintArgs {
    int row = 0;
    int col = 0;
    GridRect rect;
    bool erase = false;
    std::uint32_t mode = 0;
    CGridColumn* column = nullptr;
    std::int32_t* format = nullptr;
    const QFont* font = nullptr;
    const QFont* decimalFont = nullptr;
  };
  virtual bool SkipCellText(charts::CChartDC& dc, int row, int col, const GridRect& rect, const CGridItem& item,
                            CGridColumn* column);
  virtual bool DrawGroupHeader(charts::CChartDC& dc, int row, int col, const GridRect& rect, const CGridItem& item,
                               CGridColumn* column);
  virtual int DrawCell(charts::CChartDC& dc, const PaintArgs& args);
  virtual int DrawNormalCell(charts::CChartDC& dc, const PaintArgs& args, float barMax, float barMin,
                             const CellHighlightStyle* highlight);
  virtual int DrawTextCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item,
                           const CellHighlightStyle* highlight);
  virtual int DrawBarCell(charts::CChartDC& dc, const PaintArgs& args, const CGridItem& item, float barMax,
                          float barMin);
  bool IsHighlightField(const CellHighlightStyle* highlight, CGridColumn* column) const;

  // ---- Column moves and drags (GridSizing.cpp) ----
  // Starts the drag of the cell pressed at the point (mouse mode kDragColumn or kDragRow): true
  // when it started; the drag then follows the mouse until the button is released.
  virtual bool TrackDrag(QPoint point);
  virtual bool MoveColumn(int from, int to);
  virtual bool MoveStockRow(int, int) { return false; }
  virtual void OnColumnsChanged() {}
  virtual bool IsInPageView() const { return false; }
  virtual bool CanDragColumn(int, int) const { return true; }
  // A picture of the focus cell; null when it is not visible.
  virtual std::unique_ptr<QImage> CreateDragImage(QSize* size);
  bool IsDragging() const { return m_drag != nullptr; }
  void SetDropTarget(platform::WindowHandle window) { m_dropTarget = window; }
  bool HasTitleTip() const { return platform::IsWindowAlive(m_dropTarget); }
  void SetMouseMode(int mode) { m_mouseMode = mode; }
  void SetPressedCell(const CGridCellId& cell, QPoint point) { m_pressedCell = cell; m_pressPoint = point; }

  // ---- Services (GridServices.cpp) ----
  int FindFirstEmptyValueRow(int col) const;
  virtual void OnEndEditCell(int row, int col, std::string_view text);
  virtual void OnEditCell(int, int, std::uint32_t) {}
  virtual bool OnClickQuickButtons(std::uint32_t, QPoint) { return false; }
  // F1 (tick detail), F2 (price table) and F10 (information, without a record) of the focus
  // stock's code record, through the active view; false when the page was not opened.
  virtual bool OpenViewDetailPage(views::CZQView& view, int key, const settings::CodeRecord* record);
  // The name of what lies at the point, for context help.
  virtual std::string GetHelpName(QPoint) const { return "CZQGridCtrl"; }
  virtual CGridInPlaceEdit* CreateInPlaceEdit(const QRect& placement, std::uint32_t style, int id, int row, int col,
                                              const std::string& text, int firstChar);
  virtual int FindFieldColumn(int, std::string_view, int, std::string* showValue) const;
  virtual int GetFieldColumn(int) const { return -1; }
  QSize GetCellExtent(int row, int col) const;
  QSize GetCharsCellExtent(int row, int col, int n) const;
  QSize GetTextCellExtent(int row, int col, std::string_view text) const;
  QSize GetTextExtentWithMargin(std::string_view text, bool semiBold) const;
  virtual CGridPageHost* FindParentCutPage() const;
  virtual CGridPageHost* GetOwnerPage() const { return FindParentCutPage(); }
  virtual childframe::CZQChildFrame* GetParentChildFrame() const;
  virtual bool OnNameClick(std::uint32_t flags, QPoint point);
  virtual bool IsOnPriceText(QPoint point, CGridCellId* cell) const;
  void ActivateOwnerPage();

  // ---- Hooks of the grid table ----
  virtual int FindColumnByField(int) const { return -1; }
  virtual bool HasField(int) const { return false; }
  virtual int GetColumnOfField(int) const { return -1; }
  virtual void UpdateSerialColumn() {}
  virtual void OnFocusRowMoved(int, int) {}
  virtual void InsertColumnAt(int, int) {}
  virtual void OnColumnDuplicated(int, int) {}
  virtual void OnColumnDeleted(int) {}
  virtual void* GetColumnObject(int) const { return nullptr; }
  // True while the rows come sorted from the server: a sort column whose column object names a
  // field other than the one the client sort cache holds.
  virtual bool IsServerSorted() const;
  virtual void InitInsertedCell(int, int, CGridCell&) {}
  virtual void RefillRow(int) {}
  virtual void RefillVisibleRows() {}
  virtual int FindVisibleRowOfStock(const foundation::CStockRecord*) const { return -1; }
  virtual int OnPageChanged(const PageEntry*) { return 0; }
  virtual void FillRowsFromStockList() {}
  virtual void OnRowsScrolled(int, int) {}
  virtual const foundation::CStockRecord* GetStockAt(int) const { return nullptr; }
  virtual const foundation::CStockRecord* GetFocusStock() const { return nullptr; }
  virtual void RequestData() {}
  virtual std::string GetColumnSetName() const { return {}; }
  virtual int SetColumnSetName(std::string_view) { return 0; }
  virtual bool CanSwitchColumnSet() const { return true; }

  // ---- Input (GridInput.cpp) ----
  // flags: kMk* bits; points in client coordinates.
  virtual void OnLButtonDown(std::uint32_t flags, QPoint point);
  virtual void OnLButtonUp(std::uint32_t flags, QPoint point);
  virtual void OnLButtonDblClk(std::uint32_t flags, QPoint point);
  virtual void OnRButtonDown(std::uint32_t flags, QPoint point);
  virtual void OnRButtonUp(std::uint32_t flags, QPoint point);
  virtual void OnGridMouseMove(std::uint32_t flags, QPoint point);
  // key: a key code of platform/VirtualKeys.h; repeat: the repeat count (0x26 or 0x28 for a wheel
  // step, which the wheel posts as kMsgGridKeyDown); flags: kMk* bits of Shift and Ctrl.
  virtual void OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  virtual void OnGridChar(std::uint32_t character, std::uint32_t flags);

  // The profile's default sizes, read at window creation.
  struct DefaultSizes {
    int fixedRowHeight = 27;
    int columnWidth = 49;
    int rowHeight = 20;
  };
  const DefaultSizes& GetDefaultSizes() const { return m_defaults; }
  void SetDefaultSizes(const DefaultSizes& sizes) { m_defaults = sizes; }
  // Reads "表格头高度" (+ 4), "表格列宽度" and "表格行高度" of the profile's section "system"; sizes
  // out of reason fall back to the defaults.
  static DefaultSizes ReadDefaultSizes();

  // The shared "no colour" word that absent item colours point at.
  static settings::ColorRef* DefaultColourWord();

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnPaint(QPainter& painter, const QRect& dirty) override;
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  void OnPostDestroy() override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseDoubleClick(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnChar(char32_t character) override;
  bool focusNextPrevChild(bool next) override;

  // Paged-mode parts of the scroll handlers.
  void OnPagedVScroll(int code, int position, QWidget* bar);
  // The grid window's client rectangle (less its own scroll bars).
  GridRect ClientRect() const;
  // The layout of the size handler (the notify flag runs the rows-scrolled hook).
  void SizeLayout(bool notify);
  // A paged grid sized while its page was in the background lays its pages out (and asks for its
  // rows) once its page becomes the active one.
  void LayOutWhenFrameActivated();

 private:
  friend class CGridDragWnd;
  friend class CGridDC;
  struct DragState;

  void ReleasePendingRows();
  int SliceCount(int total);
  void UpdatePagedScrollBars(bool horizontalOnly);
  void StartPageReportTimer();
  void SetBarInfo(int bar, const controls::ScrollInfo& info);
  void GetBarInfo(int bar, controls::ScrollInfo& info) const;
  void EnsureOwnBars();
  void LayoutOwnBars();
  void OnOwnBarAction(int bar, int action);
  int MeasureFontCharWidth(int kind) const;
  void DragMove(QPoint point);
  void DragEnd(QPoint point, bool cancelled);
  int DragFeedback(QPoint point);
  void EraseDropMark();
  void PaintDragMark(QPainter& painter) const;
  void OnAutoScrollTimer();
  bool DragMoved() const;
  // Input helpers (GridInput.cpp).
  void SetCapture();
  void ReleaseCapture();
  void OnSelectTimer();
  void SetSizingLine(const QRect& line);
  void PaintSizingLine(QPainter& painter) const;
  void ClearSelectionState();
  void KeyDefault();
  void PaintPrintRow(QPainter& painter, int row, int y, bool firstOnPage, const QRect& paperClip);
  void UpdateRangeCell(const CGridCellId& cell, bool redrawNow, CGridDC* dc);
  // Row 0 to its text height, never below the profile's title height.
  void FitTitleRowToText();
  void PaintFixedCellLines(charts::CChartDC& dc, const PaintArgs& args, std::int32_t flags, const GridRect& cell,
                           CGridColumn& column);
  // Multi-group mode: the last visible column of a group ends before the group's border.
  void NarrowLastGroupColumn(PaintArgs& args, const GridRect& client, int x, int group) const;
  void MarkBackBufferStale() { m_backBufferStale = true; }

  // Counts and sizes.
  int m_rows = 0;
  int m_fixedRows = 0;
  int m_cols = 0;
  int m_fixedCols = 0;
  std::vector<unsigned> m_rowHeights;
  std::vector<unsigned> m_colWidths;
  DefaultSizes m_defaults;
  std::vector<CGridRowCells*> m_rowData;  // owned; null in callback mode
  views::CPendingRowDeletion<CGridRowCells> m_pendingRows;
  int m_vertMax = 0;
  int m_horzMax = 0;
  // Focus, pressed cell, selection.
  CGridCellId m_focus;
  CGridCellId m_pressedCell;
  CGridCellId m_selectionStart;
  QPoint m_pressPoint;
  QPoint m_lastMouse;
  std::unordered_map<std::uint32_t, CGridCellId> m_selected;
  std::unordered_map<std::uint32_t, CGridCellId> m_previousSelected;
  int m_mouseMode = 0;
  int m_wheelRows = 1;
  int m_sortColumn = -1;
  bool m_sortAscending = true;
  std::int32_t m_sortMask = kDefaultItemMask;
  CGridSortCache m_sortCache{this};
  // Input state.
  bool m_captured = false;
  QRect m_sizingLine;
  int m_sizingIndex = -1;  // the row or column being sized
  bool m_keyPassedOn = false;  // the key handler left the key to the default handling
  Qt::KeyboardModifiers m_keyModifiers;
  // Paged mode and column groups.
  bool m_pagedMode = false;
  QMetaObject::Connection m_activationWait;
  int m_totalRows = 0;
  int m_rowsPerSlice = 0;
  std::vector<std::unique_ptr<PageEntry>> m_pages;
  int m_pageCount = 0;
  int m_currentPage = 0;
  int m_pendingRow = -1;
  GridRect m_clientCache;
  int m_columnGroups = 1;
  platform::LiveToken m_pageTimerId = 0;
  bool m_pageTimerRunning = false;
  // Window state.
  bool m_created = false;
  bool m_callbackMode = false;
  bool m_drawInPage = false;
  bool m_autoDelete = true;
  int m_id = 0;
  std::uint32_t m_style = grid_style::kDefault;
  std::unordered_map<int, std::string> m_captionOverrides;
  // The grid's own scroll bars (when its window style asks for them) and their states.
  std::uint32_t m_windowStyle = 0;
  QScrollBar* m_ownBars[2] = {nullptr, nullptr};
  struct BarState {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
    int trackPos = 0;
    bool enabled = true;
  };
  BarState m_barStates[2];
  bool m_settingOwnBar = false;
  // Painting.
  QImage m_backBuffer;
  bool m_backBufferStale = true;
  // Dragging.
  std::unique_ptr<DragState> m_drag;
  bool m_widthsChanged = false;
  platform::WindowHandle m_dropTarget = 0;
};

// A painter on the grid's back buffer for immediate repaints; what it paints reaches the screen
// with the grid's next paint (the painters ask the window for one).
class CGridDC {
 public:
  explicit CGridDC(CZQGridCtrl& grid);
  ~CGridDC();
  CGridDC(const CGridDC&) = delete;
  CGridDC& operator=(const CGridDC&) = delete;
  charts::CChartDC& DC() { return *m_dc; }
  bool IsValid() const;

 private:
  std::unique_ptr<QPainter> m_painter;
  std::unique_ptr<charts::CChartDC> m_dc;
};

// The codes of the user's self-selected sector (the cell painters show them in the title colour).
// Rebuilt at start-up and after every sector change.
void RebuildUserSectorCodes();
bool IsUserSectorCode(std::string_view code);

// Draws text with "<sub>"..."</sub>" parts as subscripts in the painter's font.
void DrawSubscriptText(QPainter& painter, std::string_view text, const GridRect& rect, std::uint32_t format);
// Draws one value of a field as a grid cell would (other windows: the news bar): 0 when the field
// is not in the column-property table, else the rectangle's right edge.
int DrawFieldText(QPainter& painter, std::string_view text, int fieldId, const GridRect& rect, std::uint32_t format);
// Draws text by a cell format word into the fill area of the rectangle.
void DrawGridText(QPainter& painter, const GridRect& rect, std::string_view text, std::uint32_t format);
// The height of text drawn word-wrapped into the rectangle's width.
int MeasureWrappedTextHeight(const QFont& font, const GridRect& rect, std::string_view text);
int TextWidth(const QFont& font, std::string_view text);

}  // namespace grids
