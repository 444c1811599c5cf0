#pragma once
// CReportListCtrl: the list kit's report list. Every row is drawn by the list itself: its own
// colours (from the trading colour scheme or the system), four cell fonts made from the one list
// font of the program, grid lines, alternating rows, picture cells, the current cell, group rows
// with an expand box while grouping is on, a tiled background picture and the message shown while
// the list is empty. The owner may change the font and colour of each cell through the cell
// notification (ReportCellNotify). Its header is a CReportHeaderCtrl and the tip over cut-off cells
// a CListTipWnd.
//
// Column ids: every column keeps the id it was inserted with (its insertion index, or its position
// in the definitions of LoadColumns); display indexes change when columns move, ids do not. The
// column masks use bit (id mod 32).

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/CellEditorHost.h"
#include "controls/ListCategorySet.h"
#include "controls/ListColumnSet.h"
#include "controls/ListCtrl.h"
#include "listkits/ListTipWnd.h"
#include "listkits/ReportHeaderCtrl.h"
#include "listkits/ReportListPrint.h"
#include "settings/CItemFont.h"

class QKeyEvent;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace listkits {

// Option flags of listStyle.
namespace report_style {
inline constexpr std::uint32_t kFullWidthSelection = 0x0001;
inline constexpr std::uint32_t kVerticalGrid = 0x0002;
inline constexpr std::uint32_t kHorizontalGrid = 0x0004;
inline constexpr std::uint32_t kHeaderSort = 0x0008;
inline constexpr std::uint32_t kAskCellFormat = 0x0010;
inline constexpr std::uint32_t kImageCells = 0x0020;
inline constexpr std::uint32_t kEditAllSelected = 0x0040;
inline constexpr std::uint32_t kRowDrawnNotify = 0x0080;
inline constexpr std::uint32_t kCellTips = 0x0100;
inline constexpr std::uint32_t kKeepOwnerColour = 0x0200;
inline constexpr std::uint32_t kEnterDoubleClick = 0x0800;
inline constexpr std::uint32_t kEnterEdits = 0x1000;
inline constexpr std::uint32_t kScrollBarsAlways = 0x2000;
inline constexpr std::uint32_t kMarkCurrentCell = 0x4000;
inline constexpr std::uint32_t kDefault = 0x793F;
}  // namespace report_style

// Column flags of InsertColumnEx (the column set uses the same values, plus 0x0200).
namespace report_column {
inline constexpr std::uint32_t kDropList = 0x0001;
inline constexpr std::uint32_t kCombo = 0x0002;
inline constexpr std::uint32_t kTextEdit = 0x0004;
inline constexpr std::uint32_t kNumericSort = 0x0008;
inline constexpr std::uint32_t kDottedSort = 0x0010;
inline constexpr std::uint32_t kDescendingFirst = 0x0020;
inline constexpr std::uint32_t kImage = 0x0040;
inline constexpr std::uint32_t kNoArrow = 0x0080;
inline constexpr std::uint32_t kFixedWidth = 0x0100;
inline constexpr std::uint32_t kHeaderPicture = 0x0200;
}  // namespace report_column

// Answer flags of ReportCellNotify.
namespace report_answer {
inline constexpr std::uint32_t kBold = 0x01;
inline constexpr std::uint32_t kItalic = 0x02;
inline constexpr std::uint32_t kUnderline = 0x04;
inline constexpr std::uint32_t kOwnFont = 0x08;
inline constexpr std::uint32_t kTextColour = 0x10;
inline constexpr std::uint32_t kFillEmpty = 0x100;
}  // namespace report_answer

// What the list asks or tells its owner about one cell or row.
struct ReportCellNotify {
  virtual ~ReportCellNotify() = default;
  int code = -1;  // 0 cell format, 1 choices, 2 edit finished, 3 row drawn, 4 row gap to paint
  int controlId = 0;
  int row = 0;
  int columnId = 0;
  std::intptr_t itemData = 0;
  int textLimit = 0;
  std::uint32_t flags = 0;  // the owner's answer (report_answer)
  std::uint32_t color = 0;  // 0x00BBGGRR
  const QFont* fontHandle = nullptr;
  std::string text;
  std::vector<std::string>* choices = nullptr;
};

// Codes 3 and 4: the row just drawn, or the gap below it to paint.
struct ReportRowPaint : ReportCellNotify {
  QPainter* dc = nullptr;
  QRect rect;
};

using ReportNotifyCallback = std::function<int(QWidget* parent, ReportCellNotify* record)>;
using ReportCellTextCallback =
    std::function<int(QWidget* owner, int row, int column, std::intptr_t itemData, std::string& text)>;
using ReportGroupRowClassifier = controls::CListCategorySet::RowCallback;
using ReportGroupListClassifier = controls::CListCategorySet::BulkCallback;

// A request for a text-callback cell's text or image (the list-view's display-info request).
struct ReportDispInfo {
  static constexpr std::uint32_t kText = 0x1;
  static constexpr std::uint32_t kImage = 0x2;
  int item = 0;
  int subItem = 0;  // display index
  std::intptr_t itemData = 0;
  std::uint32_t mask = 0;
  char* text = nullptr;  // the buffer, textMax bytes with its terminating zero
  int textMax = 0;
  int image = -1;
};

// A column definition for LoadColumns.
struct ReportColumnDef {
  virtual ~ReportColumnDef() = default;
  std::string name;
  int format = 0;  // controls::column_align
  int width = 0;
  std::uint32_t flags = 0;
};

// The application profile's list font: section and key, a binary value of one 60-byte record.
inline constexpr const char* kListFontSection = "Gfx-系统";
inline constexpr const char* kListFontKey = "Gfx-列表字体";
inline constexpr std::size_t kListFontBytes = 60;

class CReportListRecordset;


class CReportListCtrl : public controls::CListCtrl, public controls::CellEditorHost {
  Q_OBJECT
 public:
  explicit CReportListCtrl(QWidget* parent = nullptr);
  ~CReportListCtrl() override;

  // Creation and attachment.
  int AttachHeader();
  bool IsAttached() const { return m_attached; }
  CReportHeaderCtrl* GetHeaderCtrl() const { return m_header; }
  CListTipWnd& GetTipWnd() { return tipWnd; }

  // Appearance.
  void SetListFont(const settings::LogFont& logical, bool updateRowHeight);
  bool GetListFont(settings::LogFont& out) const;
  void SetRowHeight(int height, bool forGrouping);
  int RowHeightInUse() const;
  void UseSchemeColors(bool on);
  void RefreshSchemeColors();
  void ModifyListStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t positionFlags = 0);
  void ModifyExtendedStyle(std::uint32_t remove, std::uint32_t add, std::uint32_t positionFlags = 0);
  // The colours the list-view messages would set.
  void SetTextColor(std::uint32_t colour);
  void SetTextBkColor(std::uint32_t colour);
  void SetBkColor(std::uint32_t colour);
  void SetSelectionColor(std::uint32_t colour) { selectionColor = colour; viewport()->update(); }
  // A picture (a file or resource path) tiled behind the rows; -1 removes it.
  bool SetBkImage(int resource);
  bool SetBkImage(const QString& name);

  // Notifications.
  QWidget* GetNotifyOwner() const;
  int NotifyOwner(ReportCellNotify* record);
  bool QueryCellFormat(ReportCellNotify* record, QPainter* painter);

  // Columns.
  int InsertColumnEx(int index, const std::string& caption, int format, int width, std::uint32_t flags);
  int GetColumnCount() const;
  int GetColumnId(int displayIndex) const;
  int LogicalColumn(int displayIndex) const;
  void DeleteAllColumns();
  void LoadColumns(std::vector<std::unique_ptr<ReportColumnDef>>& definitions, const std::string& storeName,
                   bool attach, int rowHeight, bool marker);
  void CreateColumnStore();
  controls::CListColumnSet* GetColumnStore() const { return columnStore.get(); }
  void ApplyColumnStore();
  void ReadColumnLayout();
  void SetHeaderPicture(int displayIndex, int image);
  void SetHeaderImageList(const std::vector<QPixmap>* images);
  void EnableColumnDrag(bool on);
  // Moves a dragged column in front of the drop position (the header's move handler).
  static void MoveColumn(CReportListCtrl* list, int* dragColumn, int* dropIndex);

  // Cells and rows.
  bool GetCellText(int row, int displayIndex, std::string& text, const std::intptr_t* itemData = nullptr) const;
  bool SetCellImage(int row, int displayIndex, int image);
  int InsertCallbackRow(int row, std::intptr_t itemData);
  void DeleteRowsByData(int row, std::intptr_t itemData);
  void SetEmptyText(const std::string& text);
  const std::string& EmptyText() const { return emptyText; }
  void DeleteAllRows();
  void SetCellImageList(const std::vector<QPixmap>* images) { cellImageList = images; }

  // Selection (the selected row is the first selected row).
  int GetSelectedRow() const;
  void SelectFirstRow();
  void SelectLastRow();
  void SelectNextRow();
  void SelectPreviousRow();
  bool CanSelectPreviousRow() const;
  bool CanSelectNextRow() const;

  // Grouping.
  void EnableGrouping(bool on);
  controls::CListCategorySet* GetGroupSet() const { return groupSet.get(); }

  // A text cut to fit `width` with "..." when `offset` + its width does not fit.
  static QString ShortenText(const QFontMetrics& metrics, const QString& text, int width, int offset);

  void UpdateScrollBars();

  // Sorting, the header menu, column moves and copying (ReportListSort.cpp).
  // Sorts by the column at a display index; `byMenu` also checks the column store outside
  // recordset mode.
  void SortByColumn(int displayIndex, bool ascending, bool byMenu);
  // A click on a caption (the header's column click): the opposite of the remembered direction.
  int OnColumnClick(int displayIndex);
  // The header menu's commands: true when handled.
  bool OnListCommand(int command);
  // Whether a command of the header menu is enabled now.
  bool IsListCommandEnabled(int command) const;
  // A right click on the header at a point of the header: sets menuColumn and shows the menu.
  void OnHeaderRightClick(QPoint headerPoint);
  // The menuColumn a header point gives: the caption it lies on, -1 beside the last.
  int HeaderItemAt(QPoint headerPoint) const;
  // A width change of a column: true when it is refused (any column but the first below 16).
  bool IsWidthChangeRefused(int displayIndex, int newWidth) const;
  bool CopyToClipboard(bool selectedOnly);
  // The text CopyToClipboard puts on the clipboard.
  std::string ClipboardText(bool selectedOnly) const;

  // Editing, the current cell and input (ReportListEdit.cpp).
  QWidget* EditCellWithList(int row, int displayIndex, bool typing, bool byClick);
  QWidget* EditCellWithText(int row, int displayIndex, bool byClick);
  // Opens the editor the cell's column asks for; null when the cell is not editable.
  QWidget* EditCellByKind(int row, int displayIndex, bool byClick);
  bool IsCellEditable(int displayIndex) const;
  void ToggleGroup(int row);
  bool IsGroupRow(int row) const;
  void SetCellTextByData(int row, int displayIndex, std::intptr_t itemData, const std::string& text);
  void SetCellTextCallbackByData(int row, int displayIndex, std::intptr_t itemData);
  // The click at a viewport point: the first click selects, a second one on the focused row edits.
  int OnItemClick(QPoint point, bool rowWasFocused);
  // Enter: true when the key was eaten.
  bool OnEnterKey();
  void OnArrowKey(int key);
  // The editor's move request (the navigation message).
  void NavigateEditor(int direction, int row, int displayIndex);
  // The editor that is open now, or null.
  QWidget* OpenEditor() const { return m_editor.data(); }

  // CellEditorHost.
  QWidget* ListWindow() override { return this; }
  void OnEndLabelEdit(const controls::ListEndLabelEdit& edit) override;
  void OnMoveEditor(controls::EditorMove move, int row, int column) override;
  void OnEditorDoubleClick() override;

  // Recordset binding (ReportListRecordset.cpp).
  bool SetRecordset(CReportListRecordset* bound);
  CReportListRecordset* GetRecordset() const { return recordset; }
  bool BuildColumnsFromRecordset();
  bool LoadRecordset();
  // Answers a display-info request from the bound table; the result is 0.
  int FillDispInfo(ReportDispInfo& info);
  bool GetRecordsetCellText(int row, int displayIndex, std::intptr_t itemData, std::string& out);
  int HandleRecordsetNotify(ReportCellNotify* record);
  bool SetColumnLookup(int field, CReportListRecordset* lookup, int keyField, int displayField);
  bool SetColumnLookupByName(const std::string& field, CReportListRecordset* lookup, const std::string& keyField,
                             const std::string& displayField);
  std::string GetItemTextById(int row, int columnId) const;
  int SetItemDouble(int row, int columnId, double value, int decimals);
  int SetItemInt(int row, int columnId, int value);
  int SetItemString(int row, int columnId, const std::string& text);

  // Printing (ReportListPrint.cpp): the three steps of a print loop, and the whole loop on a device.
  void OnBeginPrinting(QPaintDevice& device, ReportPrintInfo& info);
  void OnPrint(QPainter& painter, ReportPrintInfo& info);
  void OnEndPrinting(QPaintDevice& device, ReportPrintInfo& info);
  // Prints every page on a printer or PDF writer; the number of pages printed.
  int PrintAll(QPagedPaintDevice& device);

  // Geometry (viewport coordinates; columns are display indexes).
  int HitTestCell(QPoint point, int* column) const;
  int HitTestVisibleCell(QPoint point, QRect* cell, int* column) const;
  bool GetCellRect(int row, int displayIndex, QRect& rect) const;
  bool EnsureColumnVisible(int displayIndex);

  // The process-wide list font: the profile's value when it held exactly one record, else the
  // system's fixed font. Reading is tried again at each construction until a value is found.
  static settings::LogFont ListFont();
  static bool ParseListFontValue(std::string_view value, settings::LogFont& out);
  static std::string ListFontValue(const settings::LogFont& logical);
  static void ForgetListFont();

  // Paints one row in grouping mode.
  virtual void DrawGroupedItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state);

  // The members the painters read (public as the owner may tune them).
  std::unique_ptr<controls::CListColumnSet> columnStore;
  std::unique_ptr<controls::CListCategorySet> groupSet;
  std::uint32_t textColor = 0;
  std::uint32_t selectionColor = 0;
  std::uint32_t textBkColor = 0;
  std::uint32_t bkColor = 0;
  std::uint32_t groupRowColor = 0;
  int notifyId = -1;
  int currentColumn = -1;
  int clientWidth = 0;
  int stateImageWidth = 0;
  int rowHeight = 17;
  int rowGap = 0;
  int groupRowHeight = 16;
  int menuColumn = -1;
  QPen gridPen;
  QPen separatorPen;
  QFont font;
  QFont underlineFont;
  QFont boldFont;
  QFont italicFont;
  QWidget* notifyOwner = nullptr;
  bool recordsetMode = false;
  std::string title = "Gfx list Control";
  bool blendSelection = true;
  bool useSchemeColors = true;
  bool showSelectionAlways = false;
  QPixmap bkBitmap;
  std::string emptyText = "请求数据中，请稍候...";
  ReportNotifyCallback notifyCallback;
  ReportCellTextCallback cellTextCallback;
  ReportGroupRowClassifier groupRowClassifier;
  ReportGroupListClassifier groupListClassifier;
  std::uint32_t listStyle = report_style::kDefault;
  std::uint32_t dropListColumns = 0;
  std::uint32_t comboColumns = 0;
  std::uint32_t textEditColumns = 0;
  std::uint32_t numericSortColumns = 0;
  std::uint32_t dottedSortColumns = 0;
  std::uint32_t imageColumns = 0;
  const std::vector<QPixmap>* cellImageList = nullptr;
  CListTipWnd tipWnd;
  CReportListRecordset* recordset = nullptr;
  // Printing.
  QFont printFont;
  QFont printBoldFont;
  QFont printItalicFont;
  QFont printUnderlineFont;
  bool hasPrintFonts = false;
  int linesPerPage = 0;
  int printMargins[4] = {10, 10, 10, 10};  // millimetres: left, top, right, bottom
  std::uint32_t printFlags = 0x1F;

 Q_SIGNALS:
  // The owner's side of NotifyOwner when no callback is set: a direct connection answers through
  // `answer` (non-zero: the owner answered).
  void OwnerNotify(listkits::ReportCellNotify* record, int* answer);
  // The double-click notice to the owner (Enter with 0x0800, a double click in an editor).
  void OwnerDoubleClick();

 protected:
  int OnCreate() override;
  void DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void ConnectHeaderSignals();
  void SortRows(int displayIndex, bool ascending);
  void OnChooseColumns();
  void OnFormatColumns();
  void RepaintCell(int row, int displayIndex);
  bool IsWindowCreated() const { return m_attached; }
  void Remeasure();
  void ApplyColumnFlags(int id, std::uint32_t flags, int logical);
  bool RowSelected(std::uint32_t state) const;
  QRect RowRect(int row) const;
  QRect LabelRect(int row) const;
  void TileBackground(QPainter& painter, const QRect& region, int row) const;
  QRect ClipBox(QPainter& painter) const;
  bool DrawCellImage(QPainter& painter, const QRect& textRect, const std::string& text, bool centred) const;

  // The columns in display order as the painters read them, kept for the length of one paint.
  struct PaintColumn {
    int logical = 0;
    int width = 0;
    int id = 0;
    int format = 0;
  };
  const std::vector<PaintColumn>& PaintColumns();
  QString CellQText(int row, const PaintColumn& column, std::intptr_t itemData) const;
  bool HasOwner() const;

  std::vector<PaintColumn> m_paintColumns;
  bool m_inPaint = false;
  CReportHeaderCtrl* m_header = nullptr;
  bool m_attached = false;
  settings::LogFont m_fontLogical;
  bool m_hasFont = false;
  QPointer<QWidget> m_editor;
  int m_pressRow = -1;
  bool m_pressRowFocused = false;
  bool m_pressed = false;
};

}  // namespace listkits
