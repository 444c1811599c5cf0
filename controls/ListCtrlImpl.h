#pragma once
// CListCtrlImpl: the shared engine of the extended report lists (CListCtrlEx, CListViewEx). The
// owner addresses columns by their logical index; the engine keeps every column (hidden ones
// included) with its own left-to-right order, hands the list control only the visible ones, keeps
// every cell's text itself and answers the control's display requests from it, so that hiding a
// column and showing it again loses nothing. It also keeps the sort column and its header mark,
// the tint of the sorted column, the header menu of hideable columns, paints the rows of an
// owner-drawn list and saves the arrangement to the profile.
//
// Column numbers: "logical" (the owner's), "displayed" (the control's section index, visible
// columns only) and "order" (the place from the left, hidden columns included).

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

class QTreeWidgetItem;

namespace controls {

class CListCtrl;
class COrvMenu;

// Column record masks and formats.
namespace lvcf {
inline constexpr std::uint32_t kFormat = 0x01;
inline constexpr std::uint32_t kWidth = 0x02;
inline constexpr std::uint32_t kText = 0x04;
inline constexpr std::uint32_t kSubItem = 0x08;
inline constexpr std::uint32_t kImage = 0x10;
inline constexpr std::uint32_t kOrder = 0x20;
}  // namespace lvcf
namespace lvcfmt {
inline constexpr int kLeft = 0;
inline constexpr int kRight = 1;
inline constexpr int kCenter = 2;
inline constexpr int kJustifyMask = 3;
}  // namespace lvcfmt

// Cell record masks.
namespace lvif {
inline constexpr std::uint32_t kText = 0x01;
inline constexpr std::uint32_t kImage = 0x02;
inline constexpr std::uint32_t kParam = 0x04;
inline constexpr std::uint32_t kState = 0x08;
inline constexpr std::uint32_t kIndent = 0x10;
}  // namespace lvif

// Find flags.
namespace lvfi {
inline constexpr std::uint32_t kParam = 0x01;
inline constexpr std::uint32_t kWrap = 0x20;
}  // namespace lvfi

// Extended styles the engine keeps beyond the control's own (see ListCtrl.h for the others).
namespace lvs_ex {
inline constexpr std::uint32_t kCheckBoxes = 0x04;
inline constexpr std::uint32_t kOneClickActivate = 0x40;
inline constexpr std::uint32_t kTwoClickActivate = 0x80;
inline constexpr std::uint32_t kUnderlineHot = 0x800;
inline constexpr std::uint32_t kHotTracking = kOneClickActivate | kTwoClickActivate | kUnderlineHot;
}  // namespace lvs_ex

// A column description as the owner gives and reads it.
struct ListColumn {
  std::uint32_t mask = 0;
  int format = 0;
  int width = 0;
  std::optional<std::string> text;  // UTF-8
  int subItem = 0;
  int image = 0;
  int order = 0;
};

// A text of a cell: none, the owner's text, or "ask the owner when shown" (the callback marker).
struct ListText {
  std::string text;  // UTF-8
  bool callback = false;
};

// A cell as the owner gives and reads it.
struct ListItem {
  std::uint32_t mask = 0;
  int item = 0;
  int subItem = 0;
  std::uint32_t state = 0;
  std::uint32_t stateMask = 0;
  ListText text;
  int image = 0;
  std::intptr_t param = 0;
  int indent = 0;
};

// The kept copy of one cell.
struct ListSubItem {
  std::uint32_t mask = 0;
  std::uint32_t state = 0;
  std::uint32_t stateMask = 0;
  std::optional<ListText> text;
  int image = 0;
  int indent = 0;
};

// What the engine keeps of one row: the owner's data and its cells by logical column.
struct ListItemRecord {
  std::intptr_t userData = 0;
  std::vector<std::unique_ptr<ListSubItem>> subItems;
  const ListSubItem* SubItem(int column) const;
};

// What the engine keeps of one logical column.
struct ListColumnState {
  bool hideable = false;
  bool visible = true;
  int savedWidth = 0;
  int order = 0;
  ListColumn templ;  // used to insert the column again when it is shown
};

// Optional owner hooks.
class CListEventSink {
 public:
  virtual ~CListEventSink() = default;
  virtual bool OnListKeyDown(CListCtrl* list, int key) = 0;
  virtual void OnListDblClk(CListCtrl* list, int x, int y, int item) = 0;
  virtual void OnListMouseMove(CListCtrl* list, int x, int y) = 0;
  virtual void OnListColumnClick(int column, int newSortColumn) = 0;
  virtual void OnListContextMenu(CListCtrl* list, QPoint screen) = 0;
  virtual void OnListChildNotify(int code, int item, int subItem) = 0;
};

// The sort tint of a list background: channels above 231 become 255, others grow by a tenth;
// a background whose three channels are all above 240 is darkened by 8 instead.
QColor SortTintColour(QColor background);

// Copies a UTF-8 text into a caller's buffer of 8-bit text (GBK) with its closing zero. A text too
// long is cut without splitting a double-byte character. Returns the bytes written before the zero
// (0 and nothing written for an empty buffer).
int CopyTextToBuffer(std::string_view utf8, std::span<char> buffer);

// The profile's letters for bytes: 'A' plus the low four bits, then 'A' plus the high four bits.
std::string EncodeProfileBytes(std::span<const std::uint8_t> bytes);
// Nothing for an odd length or a letter outside 'A'..'P'.
std::optional<std::vector<std::uint8_t>> DecodeProfileBytes(std::string_view letters);

class CListCtrlImpl {
 public:
  explicit CListCtrlImpl(CListCtrl* list);
  virtual ~CListCtrlImpl();
  CListCtrlImpl(const CListCtrlImpl&) = delete;
  CListCtrlImpl& operator=(const CListCtrlImpl&) = delete;

  CListCtrl* List() const { return m_list; }
  void SetEventSink(CListEventSink* sink) { m_sink = sink; }
  CListEventSink* EventSink() const { return m_sink; }
  // Asked for a cell whose text is the callback marker (owner's data, logical column).
  void SetDisplayTextSource(std::function<std::string(std::intptr_t, int)> source) { m_textSource = std::move(source); }
  // Told of every column click with the logical column (after the sort column changed).
  void SetColumnClickNotice(std::function<void(int)> notice) { m_columnClickNotice = std::move(notice); }

  // ---- Columns (logical indexes) ----
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int InsertColumn(int column, const ListColumn& record);
  int DeleteColumn(int column);
  bool GetColumn(int column, ListColumn& record, std::span<char> textBuffer = {}) const;
  bool SetColumn(int column, const ListColumn& record);
  int GetColumnWidth(int column) const;
  bool SetColumnWidth(int column, int width);
  // Logical columns from left to right; the number of entries written.
  int GetColumnOrderArray(std::span<int> order) const;
  bool SetColumnOrderArray(std::span<const int> order);
  const ListColumnState* ColumnState(int column) const;

  void SetColumnHideable(int column, bool hideable);
  void ShowColumn(int column, bool show);
  int HideableCount() const { return m_hideableCount; }

  // Index conversions; -1 when there is no answer.
  int LogicalToDisplayed(int column) const;
  int DisplayedToLogical(int displayed) const;
  int OrderToDisplayedOrder(int order) const;
  int DisplayedOrderToOrder(int displayedOrder) const;

  // ---- Items ----
  int InsertItem(const ListItem& record);
  bool SetItem(const ListItem& record);
  bool SetItemText(int item, int subItem, const ListText& text);
  bool GetItem(ListItem& record, std::span<char> textBuffer = {}) const;
  // The text into the buffer (GBK, never a split character); the bytes written.
  int GetItemText(int item, int subItem, std::span<char> buffer) const;
  // The whole text (UTF-8).
  std::string GetItemText(int item, int subItem) const;
  bool DeleteItem(int item);
  bool DeleteAllItems();
  int FindItemByData(int start, std::intptr_t data, bool wrap) const;
  bool SortItems(const std::function<int(std::intptr_t, std::intptr_t, std::intptr_t)>& compare, std::intptr_t parameter);
  const ListItemRecord* Record(int item) const;
  // The text a displayed cell shows (the control's display request).
  QString DisplayText(const ListItemRecord& record, int displayed) const;
  // The background of a displayed cell in a list the control paints: the tint in the sort column.
  std::optional<QColor> CellTint(int displayed) const;

  std::uint32_t GetExtendedStyle() const { return m_extendedStyle; }
  std::uint32_t SetExtendedStyle(std::uint32_t mask, std::uint32_t styles);

  // ---- Sorting and the header ----
  int SortColumn() const { return m_sortColumn; }
  void ShowSortMarks(bool show, int sortColumn = 0);
  bool SortMarksShown() const { return m_sortMarks; }
  void SetSortColumn(int sortColumn);
  void TintSortColumn(bool tint, int sortColumn = 0);
  bool SortColumnTinted() const { return m_tinted; }
  QColor TintColour() const { return m_tint; }
  // The list's background changed: a tint that is on follows it.
  void BackgroundChanged();
  // The user clicked the header section with the displayed index; returns the logical column.
  int OnColumnClick(int displayed);
  // The header menu of the columns (logical order, command = logical index + 1); false when no
  // column is hideable.
  bool BuildHeaderMenu(COrvMenu& menu) const;
  void TrackHeaderMenu(QPoint screen);
  // A command from the header menu: toggles the logical column; other ids do nothing.
  bool OnCommand(int column);
  // The user dropped a header section (displayed index) at a new displayed order.
  void OnHeaderDragged(int displayed, int newDisplayedOrder);
  // A divider double click on the displayed column; true when the engine sized it.
  bool OnDividerDoubleClick(int displayed);
  // Key presses; true when the engine consumed the key.
  bool OnKeyDown(int key, bool control, bool keypad);
  void OnKeyUp(int key);
  // The horizontal band of the sort column in viewport coordinates; empty when there is none.
  QRect TintBand() const;
  void RedrawSortMarks();
  // The list's style changed: the header keeps its clicks and the mark.
  void HeaderStyleChanged();
  // True while the engine itself rearranges the header (its moves are not the user's drags).
  bool Arranging() const { return m_arranging; }
  // The selection stays shown (in the selection colour) while the list has no focus.
  void SetShowSelectionAlways(bool on) { m_showSelAlways = on; }

  // ---- Drawing and pointer ----
  bool SetIconInFirstColumn(bool on);
  bool IconInFirstColumn() const { return m_iconInFirst; }
  int HotItem() const { return m_hotItem; }
  QColor HotColour() const { return m_hotColour; }
  void DrawItem(QPainter& painter, int item, const QRect& rect, std::uint32_t state);
  // Follows the pointer (viewport coordinates); true when the hot item changed.
  bool TrackHot(QPoint point);
  const QCursor& CurrentCursor() const { return m_cursor; }
  // The check box of a row (state image 2 checked, 1 not); with check boxes on, a press on an
  // owner-drawn row's box toggles it without selecting (true: the press is consumed).
  bool IsChecked(int item) const;
  bool SetCheck(int item, bool checked);
  bool OnButtonDown(QPoint point);
  // Where a point of the viewport lies on a row of an owner-drawn list.
  enum class HitPart { Nowhere, OnItem, OnIcon, OnLabel, OnStateIcon };
  int HitTest(QPoint point, HitPart& part) const;
  // The parts of a row in viewport coordinates.
  struct RowParts {
    QRect bounds, icon, label, stateIcon;
  };
  bool ItemParts(int item, RowParts& parts) const;

  // The paint steps of a row; a derived engine may paint them its own way.
  virtual void DrawSmallIcon(QPainter& painter, int image, const QRect& icon);
  virtual void DrawStateImage(QPainter& painter, std::uint32_t state, const QRect& stateIcon, bool blend);
  virtual void DrawCellText(QPainter& painter, const QString& text, int format, const QRect& rect);

  // ---- Saved arrangement ----
  bool SaveState(std::string_view section, std::string_view key) const;
  bool RestoreState(std::string_view section, std::string_view key);
  // The blob of the arrangement (8 + 9 × n bytes) and its application.
  std::vector<std::uint8_t> StateBlob() const;
  bool ApplyStateBlob(std::span<const std::uint8_t> blob);

 private:
  void MoveColumn(int column, int order);
  int InsertControlColumn(int displayed, const ListColumn& templ, int displayOrder);
  bool DeleteControlColumn(int displayed);
  void ApplyColumn0Format(int format);
  void SyncHeaderOrder();
  ListItemRecord* MutableRecord(int item) const;
  void StoreSubItem(ListItemRecord& record, int column, const ListItem& given);
  int KitColumnWidth(int column) const;
  void InvalidateAll() const;

  CListCtrl* m_list;
  CListEventSink* m_sink = nullptr;
  std::function<std::string(std::intptr_t, int)> m_textSource;
  std::function<void(int)> m_columnClickNotice;
  std::vector<std::unique_ptr<ListColumnState>> m_columns;
  int m_hideableCount = 0;
  bool m_sortMarks = false;
  bool m_tinted = false;
  QColor m_tint;
  int m_sortColumn = 0;
  int m_column0Format = 0;
  bool m_iconInFirst = false;
  bool m_controlDown = false;
  std::uint32_t m_extendedStyle = 0;
  int m_hotItem = -1;
  QColor m_hotColour;
  QCursor m_cursor;
  bool m_showSelAlways = false;
  bool m_arranging = false;
  mutable bool m_inDisplayRequest = false;
};

}  // namespace controls
