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
// they fill, and answer "not available" (0, -1 or nothing). User-interface thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "childframe/RequestBatch.h"
#include "formula/calc/CIndicatorCalcObj.h"
#include "foundation/CStockRecord.h"
#include "grids/controls/CZQGridCtrl.h"
#include "grids/framework/ColumnSets.h"
#include "grids/framework/SeriesColumn.h"
#include "grids/framework/TableTypes.h"
#include "settings/CurrentStock.h"

struct CommEvent;
class QCursor;
class QMenu;

namespace controls {
class COrvMenu;
}

namespace platform {
class Archive;
}

namespace grids {

class CGridColumn;

// The registered message a table sends its parent when the Delete key asks to take the selected
// rows out of the sector it lists (wParam the table's identity); the parent answers 1 when it did.
platform::MessageId DeleteRowsMessage();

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
  // The visible rows' stocks by code, taken once for an answer of many records: each look-up
  // answers as FindVisibleRowOfStock did when the rows were taken.
  class VisibleRows {
   public:
    explicit VisibleRows(const CZQGridTable& table);
    const foundation::CStockRecord* Find(const foundation::StockCode& code, int* row) const;

   private:
    struct Shown {
      foundation::StockCode code;
      int row;
      const foundation::CStockRecord* stock;
    };
    std::vector<Shown> m_rows;  // by code, rows of one code in row order
  };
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
  // Whether the table holds the rows of this very record already (shown again, it keeps them and
  // their sort).
  virtual bool HoldsRowsOf(const settings::CodeRecord& record) const { return false; }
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
  // True when a row on screen shows an instrument.
  bool ShowsStockRows() const;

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
  // Stores every cell of the row, filled from an answer, in the cell cache under the stock and
  // each column's field id (the cache made on first use).
  virtual void CacheRowCells(const foundation::CStockRecord* stock, int row);
  const GridCellMap* FindCachedCells(const foundation::CStockRecord* stock) const;
  // The cell cache, made on first use and bounded to twice the rows of the stock list (at least
  // twice the grid's rows).
  CStockCellCache& CellCache();
  void UpdateSerialColumn() override;
  virtual int UpdateColumnValueRange(CGridColumn* column, int col);
  virtual int UpdateAllColumnValueRanges();
  void RefillInfoMarkColumn(const PageEntry* page);

  // ---- The row-filler dispatch (CZQGridTable.cpp) and the fillers (RowFillers*.cpp) ----
  virtual int FillRowByMarket(const RowFillArgs& args);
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


  // ==== Requests and answers (TableRequests.cpp, TableAnswers.cpp) ====
  // The table's identity: a live token, never an address. Its requests carry it as their key and
  // it names the data-list timer (the periodic sorted refresh runs under identity + 2).
  platform::LiveToken GetIdentity() const { return m_identity; }
  // The live table of an identity; null for a destroyed table or another value.
  static CZQGridTable* FromIdentity(platform::LiveToken identity);
  // Builds and sends the table's requests; the arguments are for the derived tables.
  void RequestData() override { RequestData(-1, -1, 0, 0); }
  virtual void RequestData(int first, int count, int mode, int spare);
  // The table's request for the rows on screen (a sorted page or the list request), or empty.
  // pageMode -1 builds no information request, -2 neither the information request nor a new
  // client sort. stockList receives the stocks of the listed rows; requests receives the further
  // requests (the caller puts the returned one first).
  virtual childframe::RequestBuffer MakeDataRequest(std::int8_t tag, int pageMode, childframe::StockItemList* stockList,
                                                    childframe::RequestList* requests);
  // The sorted-page request kind of a market record for a field and the number of listed rows;
  // false when the record gives none. A sector by name (0x200) becomes a code list (0x300).
  virtual bool GetRequestKind(settings::CodeRecord& record, int fieldId, int* count, int* kind);
  // Sends the sorted page now; with nothing built and requestWhenEmpty, RequestData instead.
  virtual int RequestSortedPage(int column, int row, int requestWhenEmpty);
  // The same page again, through the deferred batch (mode 6146); 0 when nothing was built.
  int RequestDeferredRefresh();
  // The instruments of the rows on screen, top to bottom (the code lists of the table's batches).
  childframe::StockItemList ShownRowStocks() const;
  // "ORV Comm Data": lParam is the CommEvent. 0.
  virtual platform::LResult OnCommDataMsg(platform::WParam wParam, platform::LParam lParam);
  virtual void OnCommData(const CommEvent& event);
  virtual bool IsOwnAnswer(std::span<const std::byte> answer) const;
  // False only for a data list (0x0A01) of a tag other than the current request tag.
  virtual bool IsAnswerTagAccepted(std::int8_t tag, std::uint16_t type) const;
  // records: the bytes from the first record to the end of the answer.
  virtual void OnListAnswer(std::span<const std::byte> answer, std::span<const std::byte> records, int count,
                            const CommEvent* event);
  virtual void OnSortedPage(const CommEvent* event, std::span<const std::byte> answer);
  virtual void OnDataList(std::span<const std::byte> answer, std::span<const std::byte> records, int count,
                          const CommEvent* event);
  virtual void OnPushData(const CommEvent& event);
  // The cells of one pushed record (the packet's sub-kind says which) that the table shows.
  virtual int UpdateRowFromPush(const RowFillArgs& args, std::span<const std::byte> packet,
                                std::span<const std::byte> record);
  // Answer look-ups of the derived tables; a null stock means the focus stock.
  int FindStockOffsetInAnswer(std::span<const std::byte> answer, const foundation::CStockRecord* stock) const;
  int FindStockInAnswer(std::span<const std::byte> answer, std::span<const std::byte>* record,
                        const foundation::CStockRecord* stock, std::vector<std::span<const std::byte>>* list) const;
  bool IsAnswerForCurrentStock(std::span<const std::byte> answer, const foundation::CStockRecord* stock) const;
  platform::TimerId GetDataListTimer() const { return m_dataListTimer; }
  platform::TimerId GetSortedRefreshTimer() const { return m_sortedRefreshTimer; }

  // ==== Sorting and paging (TableSorting.cpp) ====
  // Whether the sort column's field is sorted on the client (name, code, share capital, finance).
  virtual bool IsLocalSortField() const;
  static bool IsClientSortField(int fieldId);
  bool CanSortByColumn(int row, int col) const override;
  bool ClearSort() override;
  virtual int SortByExtraField(int fieldId);
  virtual void SetExtraSortState(int fieldId, bool ascending);
  int OnPageChanged(const PageEntry* page) override;
  // Automatic page turning: -1 off, 0 line up, 1 line down (1 s), 2 page up, 3 page down (the
  // option "自动换页(秒):" in seconds). The timer's result.
  virtual int SetAutoPageTurn(int mode);
  // The interval of modes 2 and 3 in milliseconds (the option, at least 1 s when unset or 0).
  static int AutoPageTurnInterval();

  // ==== Keys, mouse, menus and commands (TableKeys.cpp, TableCommands.cpp) ====
  void OnGridKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
  // The table's own keys after the grid's: Enter, F5, '-', F3, F4, F6, F12; 1 when taken.
  virtual int OnTableKey(std::uint32_t key);
  // F10: 个股资料 of the active page frame.
  virtual void OnSysKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
  void OnLButtonDown(std::uint32_t flags, QPoint point) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  void OnRButtonUp(std::uint32_t flags, QPoint point) override;
  virtual void OnContextMenu(QPoint screenPoint);
  void OnFocusRowMoved(int flags, int spare) override;
  int NotifyLinkedTable(bool onlyWhenChanged);
  int NotifyLinkedViews(const foundation::CStockRecord* stock, bool fromData);
  int OpenRowStock(std::uint32_t key);
  void OpenStockPage(const foundation::CStockRecord* stock, std::uint32_t key);
  // Whether the table is a quote report table (the column sets of its header menu).
  bool IsQuoteReportTable() const;
  // The header menu (column sets) and the data menu; the menu shown, or null.
  virtual QMenu* ShowHeaderMenu(QPoint point);
  virtual QMenu* ShowDataMenu(QPoint point);
  // The header menu, emptied: the table keeps it, so the menu last shown lives as long as the table
  // and goes with it, before the application's windows are gone.
  controls::COrvMenu& EmptyHeaderMenu();
  // The table commands 27432-27474; true when the id is one of them.
  virtual bool OnTableCommand(std::uint32_t id);
  int GetHeaderMenuColumn() const { return m_headerMenuColumn; }
  void SetHeaderMenuColumn(int col) { m_headerMenuColumn = col; }
  // WM_USER + 100: wParam 1 the rows-scrolled hook, else RequestData. 0.
  virtual platform::LResult OnRefreshRequest(platform::WParam wParam, platform::LParam lParam);
  bool MoveStockRow(int from, int to) override;
  // The selected rows leave the table and the sector of the name is written with the rest. 0.
  virtual int DeleteSelectedRows(const std::string* sectorName);
  int RemoveCurrentStock(bool rewriteSector, const foundation::CStockRecord* stock);
  // Asks for a file and writes the stock rows ("%i <code> <name>" a line); the count, -1 when
  // cancelled or not written.
  int ExportStockList();
  // The same without the dialog (the dialog's choice); the count, -1 when not written.
  int WriteStockList(const std::string& path) const;
  virtual bool TrackRowDrag(std::uint32_t flags, int x, int y);
  // The order record of the cell under the point: the row's instrument and a price.
  struct OrderInfo {
    std::int32_t first = 0;
    foundation::StockCode code;
    std::string name;
    std::string secondName;
    std::int32_t values[2] = {0, 0};
    double price = 0.0;
  };
  virtual bool GetCellOrderInfo(int x, int y, OrderInfo* record) const;
  void SetLinkedWindow(platform::WindowHandle window) { m_linkedWindow = window; }
  platform::WindowHandle GetLinkedWindow() const { return m_linkedWindow; }

  // ---- Market record and state ----
  virtual int SetMarket(const settings::CodeRecord* record, const std::vector<const foundation::CStockRecord*>* list);
  virtual void SetCurrentMarket(const settings::CodeRecord& record) { m_market = record; }
  const settings::CodeRecord& GetCurrentMarket() const { return m_market; }
  virtual int GetExtraSortField() const { return m_extraSortField; }
  virtual bool IsMarkedColumnValue(std::int16_t value) const { return value == m_markedValue; }
  int GetAutoPageTurn() const { return m_autoPageTurn; }
  int GetRequestedFirstRow() const { return m_requestedFirst; }
  int GetRequestedRowCount() const { return m_requestedCount; }
  void SetRowsReplaced(bool on) { m_rowsReplaced = on; }
  formula::CIndicatorCalcObj& IndicatorCalc() { return *m_indicatorCalc; }
  const formula::CIndicatorCalcObj& IndicatorCalc() const { return *m_indicatorCalc; }
  // The drag cursors of tables (inside and outside the table) and the third table cursor.
  static const QCursor& TableCursor(int index);

  // ---- Quote lists and indicator columns (TableSeriesColumn.cpp) ----
  // Loads the rows of a page record (the quote report table); the base only redraws. 3 when
  // nothing had to be done, else 1.
  virtual int LoadMarket(const settings::CodeRecord& record);
  // A command of the table window's ranking menu; nothing in the base.
  virtual void OnRankingCommand(int commandId) {}
  // Writes one output series of the indicator calculator into the column of its field, one value
  // per row (see SeriesColumn.h for the flags); the result of the paged resize in paged mode, else
  // the number of cells written.
  virtual int ShowSeriesColumn(int outputIndex, const SeriesColumnData& series, const settings::CodeRecord& record,
                               int* startRow, int pagedArgument, std::uint32_t flags);
  // The width in characters the series column at the index keeps (0: none yet).
  int GetSeriesColumnWidth(int col) const;

 protected:
  void OnTimer(platform::TimerId id) override;
  void OnDestroy() override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  // The tick of the automatic page turning (timer 30030).
  void OnAutoPageTurnTick();
  // Restarts the 5000 ms periodic refresh of a server-sorted page.
  void RestartSortedRefresh();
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
  // Set while a focus move opens the row's instrument in the units that follow the table.
  bool m_followingFocus = false;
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
  std::unique_ptr<CStockCellCache> m_cellCache;
  std::unique_ptr<controls::COrvMenu> m_headerMenu;
  std::unique_ptr<formula::CIndicatorCalcObj> m_indicatorCalc;
  // The widths in characters that the series columns keep, by column index.
  std::map<int, int> m_seriesWidths;
  // A series line the table's calculator hands over from its worker (TableSeriesColumn.cpp): true
  // with the result when the message is one.
  bool OnSeriesLineMessage(platform::MessageId message, platform::LParam lParam, platform::LResult* result);
  platform::LiveToken m_identity = 0;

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
