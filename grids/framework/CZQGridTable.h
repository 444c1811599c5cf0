#pragma once
// CZQGridTable: the base of every report and detail table. It turns the grid into a list of
// instruments: one column object per shown field (owned here, kept in column order, with a field
// index where the first column of a field wins), one stock record per grid row (not owned: the
// code tables own them), named column sets the user switches, the cells that need no quote (name,
// code, serial number, information mark, previous close, finance and sector-member values), a
// cell cache by instrument, and the dispatch of a quote row to the row filler of its market.
//
// The concrete tables build their columns in SetColumnSet and take over the other virtual steps
// they change. The row fillers, the requests and answers, sorting and paging, and the commands,
// menus and keys come with their own parts of the framework: their operations here are the slots
// they fill, and answer "not available yet" (0, -1 or nothing). User-interface thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formula/calc/CIndicatorCalcObj.h"
#include "foundation/CStockRecord.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/framework/ColumnSets.h"
#include "grids/framework/TableTypes.h"
#include "settings/CurrentStock.h"

class QCursor;
class QMenu;

namespace platform {
class Archive;
}

namespace grids {

class CGridColumn;

class CZQGridTable : public CZQGridCtrl {
  Q_OBJECT

 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  CZQGridTable();
  ~CZQGridTable() override;

  // ---- Grid hooks (CZQGridTable.cpp, TableColumns.cpp) ----
  int FindColumnByField(int fieldId) const override;
  bool HasField(int fieldId) const override { return FindColumnByField(fieldId) >= 0; }
  int GetColumnOfField(int fieldId) const override { return FindColumnByField(fieldId); }
  std::uintptr_t GetItemData(int row, int col) const override;
  // The column object of a column, null beyond the column objects (ColumnAt, typed).
  void* GetColumnObject(int col) const override { return ColumnAt(col); }
  CGridColumn* ColumnAt(int col) const;
  const foundation::CStockRecord* GetStockAt(int index) const override;
  const foundation::CStockRecord* GetFocusStock() const override;
  // The stock of the first visible row that shows the code, and that row.
  using CZQGridCtrl::FindVisibleRowOfStock;
  virtual const foundation::CStockRecord* FindVisibleRowOfStock(const foundation::StockCode& code, int* row) const;
  bool IsInPageView() const override;
  CGridPageHost* GetOwnerPage() const override { return FindParentCutPage(); }
  // Unlike the grid's, touches no cell: forgets the requested rows, the sort and the sort cache.
  void ClearCellTexts() override;
  // The grid's line style, then (reload) the column widths again, then a redraw.
  void ApplyGridLineStyle(bool reload) override;
  std::string GetColumnSetName() const override;
  int SetColumnSetName(std::string_view name) override;

  // ---- Stock rows (CZQGridTable.cpp) ----
  virtual const foundation::CStockRecord* GetRowStock(int row) const;
  virtual bool IsRowsResetHandled() { return false; }
  virtual int ResetProcessMarker();
  virtual void RebuildRows() {}
  void ResetRows();
  virtual bool IsCurrentMarket(const settings::CodeRecord& record) const;
  virtual int CollectRequestStocks(std::vector<const foundation::CStockRecord*>& out) const;
  virtual int CollectRowStocks(std::vector<const foundation::CStockRecord*>* out, int mode);
  // Places the table window over the host's rectangle (the parent's coordinates), moved in by the
  // margins: left + 1, top + 1, right and bottom pixels.
  virtual void FitToHostRect(const QRect& host, int left, int top, int right, int bottom);
  virtual void SetStockRowsFromList(const std::vector<const foundation::CStockRecord*>& list, int count);
  // records: the code table's records, by address.
  virtual void SetStockRowsFromRecords(const foundation::CStockRecord* records, int count);
  virtual void AddStockRow(const foundation::CStockRecord* stock) { m_stockRows.push_back(stock); }
  virtual void RemoveAllStockRows() { m_stockRows.clear(); }
  void ClearStockRows();
  const std::vector<const foundation::CStockRecord*>& StockRows() const { return m_stockRows; }
  int GetStockRowCount() const { return static_cast<int>(m_stockRows.size()); }

  // ---- Initialisation ----
  virtual int InitTable(CTableInitParam* param);
  int GetPendingFillCount() const { return m_pendingFill; }

  // ---- Columns and column sets (TableColumns.cpp) ----
  // Builds the columns of a named set: the base only rebuilds the field index.
  virtual void SetColumnSet(std::string_view name);
  // Adds the columns of a set's fields in order (what a concrete table's SetColumnSet does); the
  // number of columns added.
  int AddColumnsOfSet(std::string_view name);
  virtual void DeleteColumnObjects(int start, int end);
  virtual int GetColumnIndexOfObject(const CGridColumn* column) const;
  virtual void AddFieldColumn(int fieldId);
  // Inserts a grid column for a new column object before index (appended for a negative index);
  // the cells come from the items when given, else from a column of the same field, else empty.
  // The new column's index, -1 for an index beyond the columns.
  virtual int InsertGridColumn(std::unique_ptr<CGridColumn> column, int index, bool replace,
                               const std::vector<CGridItem>* items);
  virtual void ReplaceColumnAt(int index, int fieldId);
  void InsertColumnAt(int fieldId, int index) override;
  void OnColumnDuplicated(int source, int index) override;
  void OnColumnDeleted(int index) override;
  // The column object of a field and its index (-1 and null when absent).
  CGridColumn* FindColumnObject(int fieldId, int* index) const;
  int GetFieldColumn(int fieldId) const override;
  // The field's column, and in showValue the show value configured for the code and field.
  int FindFieldColumn(int fieldId, std::string_view codeText, int marketType, std::string* showValue) const override;
  int FindColumnsOfField(int fieldId, std::vector<int>* columns) const;
  void RebuildColumnIndex();
  const std::vector<std::unique_ptr<CGridColumn>>& ColumnObjects() const { return m_columns; }
  int GetColumnObjectCount() const { return static_cast<int>(m_columns.size()); }

  virtual void StoreColumnSetName(std::string_view name) { m_columnSetName = std::string(name); }
  virtual void SetTableKey(std::string_view key) { m_tableKey = std::string(key); }
  virtual std::string GetTableKey() const { return m_tableKey; }
  virtual std::string GetTabSettingsSection() const;
  virtual void SaveColumnSetName(std::string_view name);
  // 1 when the name comes from the table's own choice or the profile, 0 otherwise.
  virtual int ResolveColumnSetName(std::string& name) const;
  virtual bool SerializeColumnSet(platform::Archive& archive);
  virtual void BuildColumnSetMenu(QMenu& menu) const;
  virtual void DescribeColumnSet(std::string& text, std::string_view name) const;
  const std::string& GetBaseColumnSetName() const { return m_baseColumnSetName; }
  void SetBaseColumnSetName(std::string_view name) { m_baseColumnSetName = std::string(name); }

  // ---- Widths ----
  // Keeps the column's demanded width in characters large enough for a text of that length.
  void UpdateColumnTextWidth(int col, int textLength);
  // The caption override of the column's field, else its own caption.
  std::string CaptionOf(CGridColumn& column) const;
  void LayoutColumnWidths();
  int SetColumnWidthByField(int fieldOrColumn, int chars, int extra, std::uint32_t isColumn);
  virtual std::string GetExportDirectory() const;
  // "<caption>.TXT" in the export folder, the caption reduced to a plain file name; empty when
  // nothing of it is left.
  std::string GetTextExportPath() const;
  // Writes the rows there; false when nothing was written.
  virtual bool SaveAsText();

  // ---- Cells of fixed and stored fields (TableCells.cpp) ----
  // Fills a cell of a stock row by its field. index: the row's place in the stock list, -1 when
  // unknown; mode: 0 the column's width follows the text, 1 also repaints the cell, 2 neither;
  // cache: the stock's cell copies, for the fields that need a quote.
  using CZQGridCtrl::InitInsertedCell;
  virtual void InitInsertedCell(int row, int col, CGridCell& cell, const foundation::CStockRecord* stock, int index,
                                int mode, charts::CChartDC* dc, const GridCellMap* cache);
  // Sizes the grid for count rows and fills the fixed columns of the stock rows (from the current
  // row count on unless fromStart).
  using CZQGridCtrl::FillRowsFromStockList;
  virtual void FillRowsFromStockList(int count, bool fromStart);
  // Refills a row for the stock (the row's stock list entry when none); flag 0x1 forces it when
  // the row shows that stock already. The stock used.
  using CZQGridCtrl::RefillRow;
  virtual const foundation::CStockRecord* RefillRow(int row, const foundation::CStockRecord* stock,
                                                    std::uint32_t flags);
  void RefillVisibleRows() override;
  virtual void CacheRowCells(const foundation::CStockRecord* stock, int row);
  const GridCellMap* FindCachedCells(const foundation::CStockRecord* stock) const;
  void UpdateSerialColumn() override;
  virtual int UpdateColumnValueRange(CGridColumn* column, int col);
  virtual int UpdateAllColumnValueRanges();
  void RefillInfoMarkColumn(const PageEntry* page);

  // ---- The row-filler dispatch (CZQGridTable.cpp) and the fillers (RowFillers*.cpp) ----
  virtual int FillRowByMarket(const RowFillArgs& args);
  // A pushed update of a row: not available in the base (0).
  virtual int UpdateRowFromPush(const RowFillArgs&) { return 0; }
  // Each filler writes the cells of the fields it knows that the table shows (show values first)
  // and leaves every other cell alone. 1, or 0 (nothing written) without a stock or with now-data
  // shorter than its class's layout (stock 112, index 80, Hong Kong 108, futures, foreign markets
  // and price offers 96, forex 24 bytes).
  virtual int FillStockRow(const RowFillArgs& args);
  virtual int FillIndexRow(const RowFillArgs& args);
  virtual int FillFuturesRow(const RowFillArgs& args);
  virtual int FillForexRow(const RowFillArgs& args);
  virtual int FillHKRow(const RowFillArgs& args);
  // Price-offer rows and their detail rows: no market class leads here; a table calls them itself.
  virtual int FillPriceOfferRow(const RowFillArgs& args);
  virtual int FillPriceOfferDetailRow(const RowFillArgs& args);

  // ---- Cell setters (CellSetters.cpp) ----
  // cellFlags: 0x01 col is a field id (unless 0x08), 0x02 a zero value shows the empty-value text
  // even with 0x40, 0x04 a changed cell is redrawn at once in `hintStyle`, 0x08 col is a column
  // index, 0x10 the column's width follows the text, 0x40 a zero value shows " 0.00". A text equal
  // to the cell's is neither stored, redrawn nor measured.
  // value / unit with the decimals, marked against the reference: -1 without columns or when the
  // grid refuses the text, 0 for a column out of range, 1 otherwise.
  virtual int SetCellValue(int row, int col, std::int32_t value, std::int32_t reference, std::int32_t unit,
                           std::int16_t decimals, std::uint16_t cellFlags, const CellHighlightStyle* hintStyle);
  // The same for a floating-point value (an amount); never " 0.00".
  virtual int SetCellDouble(int row, int col, double value, std::int32_t reference, std::int32_t unit,
                            std::int16_t decimals, std::uint16_t cellFlags, const CellHighlightStyle* hintStyle);
  // A given text; in a fixed row also the column's caption. -1 without columns, for a column out
  // of range or when the grid refuses the text; else the row.
  virtual int SetCellString(int row, int col, std::string_view text, std::uint16_t cellFlags,
                            const CellHighlightStyle* hintStyle);

  // ---- Market record and state ----
  virtual int SetMarket(const settings::CodeRecord* record, const std::vector<const foundation::CStockRecord*>* list);
  virtual void SetCurrentMarket(const settings::CodeRecord& record) { m_market = record; }
  const settings::CodeRecord& GetCurrentMarket() const { return m_market; }
  virtual int GetExtraSortField() const { return m_extraSortField; }
  virtual bool IsMarkedColumnValue(std::int16_t value) const { return value == m_markedValue; }
  // Automatic page turning (-1 off): the base only stops it.
  virtual int SetAutoPageTurn(int mode);
  int GetAutoPageTurn() const { return m_autoPageTurn; }
  int GetRequestedFirstRow() const { return m_requestedFirst; }
  int GetRequestedRowCount() const { return m_requestedCount; }
  void SetRowsReplaced(bool on) { m_rowsReplaced = on; }
  formula::CIndicatorCalcObj& IndicatorCalc() { return *m_indicatorCalc; }
  // The drag cursors of tables (inside and outside the table) and the third table cursor.
  static const QCursor& TableCursor(int index);

 protected:
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  // Out of memory while the grid's counts change: the standard report.
  void ReportCountFailure();
  // Sets the row count; false (reported) when the grid cannot hold it.
  bool SetRowCountReported(int rows);
  // The sort field of the client sort cache when the table is client-sorted by a numeric field.
  bool IsClientSortedBy(int fieldId) const;

  std::vector<std::unique_ptr<CGridColumn>> m_columns;
  std::unordered_map<int, int> m_fieldIndex;
  std::vector<const foundation::CStockRecord*> m_stockRows;
  std::vector<const foundation::CStockRecord*> m_requestCodes;
  settings::CodeRecord m_market;
  std::string m_tableKey;
  std::string m_baseColumnSetName;
  std::string m_columnSetName;
  int m_extraSortField = -1;
  platform::WindowHandle m_linkedWindow = 0;
  int m_headerMenuColumn = -1;
  int m_requestedFirst = 0;
  int m_requestedCount = 0;
  int m_requestedStocks = 0;
  bool m_rowsReplaced = false;
  std::int16_t m_markedValue = -1;
  int m_pendingFill = 0;
  int m_autoPageTurn = -1;
  platform::TimerId m_dataListTimer = 0;
  platform::TimerId m_fillTimer = 0;
  platform::TimerId m_deferredTimer = 0;
  platform::TimerId m_sortedRefreshTimer = 0;
  std::unique_ptr<CTableCellCache> m_cellCache;
  std::unique_ptr<formula::CIndicatorCalcObj> m_indicatorCalc;

 private:
  // The header cells' column items of the column step; false when a fixed row has no column object.
  bool StoreHeaderItems(int fixedRows);
  int InitNameCodeCells();
  int InitEmptyRows(const CTableInitParam& param);
  void InitRows(std::uint32_t mask);
  // Where AddFieldColumn puts the column of a fixed field.
  int FixedFieldPlace(int fieldId) const;
  void InsertColumnObject(int index, std::unique_ptr<CGridColumn> column);
};

// Whether a market type is a Shanghai or Shenzhen index (stock class, an exchange, sub-type 0 or 14).
bool IsIndexCode(foundation::MarketType type);
// The main frame that holds the window (the window itself when it is one), or null.
QWidget* FindMainFrameOf(QWidget* window);
// The length of a text in characters of the grid's digit width: its bytes in the code page, where a
// Chinese character takes two.
int DisplayLength(std::string_view text);
// Whether a field's column sits in the fixed columns at the left.
bool IsFixedField(int fieldId);
// Whether a number names a field with a caption.
bool IsValidFieldId(int fieldId);
// base to the power exponent in 32-bit integers (repeated squaring, wrapping); a negative exponent
// gives the integer quotient of 1 by the power, exponent 0 gives 1.
double IntPowerF(std::int32_t base, int exponent);

}  // namespace grids
