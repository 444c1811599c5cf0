#pragma once
// CListCtrl: the report list control that dialogs place: columns with headers, rows with a text per
// column, a small image and an item value, a selection, the focused row (the selection mark) and
// the row under the mouse (the hot row). Rows are numbered from 0 in their shown order. With the
// owner-draw style a derived class paints each row itself (DrawItem).
//
// Changes of a row's focus and selection are reported to the derived class (OnItemStateChanged),
// as the list's own notification of item changes.

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QTreeWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace controls {

// Row states.
namespace lvis {
inline constexpr std::uint32_t kFocused = 0x1;
inline constexpr std::uint32_t kSelected = 0x2;
}  // namespace lvis

// Extended styles.
namespace lvs_ex {
inline constexpr std::uint32_t kHeaderDragDrop = 0x10;
inline constexpr std::uint32_t kFullRowSelect = 0x20;
}  // namespace lvs_ex

// Parts of a row for ItemRect.
enum class RowPart { Bounds, Icon, Label };

class CListCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CListCtrl(QWidget* parent = nullptr);
  ~CListCtrl() override;

  // Creates the control by code (style: item_style bits), then OnCreate runs; -1 from it fails.
  bool Create(std::uint32_t style, const QRect& rect, QWidget* parent, int id);

  int InsertColumn(int column, const std::string& heading, int width);
  int GetColumnCount() const { return columnCount(); }
  int GetColumnWidth(int column) const { return columnWidth(column); }

  int InsertItem(int row, const std::string& text, int image = -1);
  // A row for AppendRows: its texts from column 0 on, its image and its item value.
  struct Row {
    std::vector<std::string> texts;
    int image = -1;
    std::intptr_t data = 0;
  };
  // Appends the rows at the end in one insertion, as InsertItem, SetItemText and SetItemData would row
  // by row; the number of the first appended row.
  int AppendRows(const std::vector<Row>& rows);
  bool DeleteItem(int row);
  void DeleteAllItems();
  int GetItemCount() const { return topLevelItemCount(); }
  // Texts of a cell: at most `maxText` characters; empty for a cell or row that does not exist.
  std::string GetItemText(int row, int column, int maxText = 260) const;
  bool SetItemText(int row, int column, const std::string& text);
  std::intptr_t GetItemData(int row) const;
  bool SetItemData(int row, std::intptr_t data);
  // The row's image index; false for a row that does not exist.
  bool GetItemImage(int row, int& image) const;
  bool SetItemImage(int row, int image);
  std::uint32_t GetItemState(int row, std::uint32_t mask) const;
  bool SetItemState(int row, std::uint32_t state, std::uint32_t mask);

  // The focused row, or -1.
  int GetSelectionMark() const;
  int SetSelectionMark(int row);
  // The row under the mouse, or -1.
  int GetHotItem() const { return m_hotRow; }
  // The row at a point of the list's viewport, or -1; `onIcon` tells whether the point is on the
  // row's image.
  int HitTest(QPoint point, bool* onIcon = nullptr) const;
  // A part of a row in viewport coordinates; false for a row that does not exist.
  bool ItemRect(int row, QRect& rect, RowPart part) const;

  // The small images the rows show (an empty list: none).
  void SetImageList(std::vector<QPixmap> images);
  const std::vector<QPixmap>& ImageList() const { return m_images; }
  bool HasImageList() const { return !m_images.empty(); }

  std::uint32_t GetExtendedStyle() const { return m_extendedStyle; }
  void SetExtendedStyle(std::uint32_t style);
  std::uint32_t Style() const;
  void ModifyStyle(std::uint32_t remove, std::uint32_t add);
  bool OwnerDraws() const;

  QColor TextColour() const;
  QColor BackColour() const;

 protected:
  virtual int OnCreate();
  // Paints one row of an owner-drawn list into its rectangle (viewport coordinates).
  virtual void DrawItem(QPainter& painter, int row, const QRect& rect, std::uint32_t state);
  // A row's focus and selection changed (lvis bits before and after).
  virtual void OnItemStateChanged(int row, std::uint32_t oldState, std::uint32_t newState);

  void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void ShowImage(QTreeWidgetItem* item);
  void ReportStates();

  std::vector<QPixmap> m_images;
  std::vector<QIcon> m_icons;  // one per image, shared by the rows that show it
  std::uint32_t m_extendedStyle = 0;
  int m_hotRow = -1;
  // The state last reported for the focused row.
  int m_reportedRow = -1;
  std::uint32_t m_reportedState = 0;
};

}  // namespace controls
