#pragma once
// CDragListBoxEx: the list box of the settings dialogs whose items the user orders by dragging:
// a press on an item and a move of the pointer start the drag, a line marks where the item would
// land, and letting go moves it there. A one-byte owner kind tells which dialog owns the list and
// what a click or a double click calls in it (DragListOwner):
//   1 (default): a double click calls the owner's TransferField after the default handling;
//   2: a click on another item first calls the owner's SaveColumnFormat with the selection of the
//      moment, so the edits of the item shown are kept before the selection moves;
//   3: a double click calls the owner's TransferIndicator with this list and an empty text.
// An owner-drawn list draws its items' texts in black and shows the selection only as a blue frame;
// kind 3 moves the text right to make room for the formula image.

#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <cstdint>
#include <string>

namespace dialogs {

class CDragListBoxEx;

// What a dialog that owns drag lists answers; the list finds it as its parent window.
class DragListOwner {
 public:
  virtual ~DragListOwner() = default;
  virtual void SaveColumnFormat(int /*selection*/) {}
  virtual void TransferField(CDragListBoxEx* /*list*/) {}
  virtual void TransferIndicator(CDragListBoxEx* /*list*/, const std::string& /*text*/) {}
};

namespace drag_list {
inline constexpr std::uint8_t kDisplayFields = 1;
inline constexpr std::uint8_t kColumnFormat = 2;
inline constexpr std::uint8_t kIndicators = 3;
// The formula image drawn before the items of kind 3, and the text's room for it.
inline constexpr int kIndicatorImage = 12;
inline constexpr int kIndicatorTextOffset = 18;
}  // namespace drag_list

// Exchanges the texts and data of two rows of a list (the 上移 and 下移 buttons of the settings pages).
void SwapListItems(QListWidget& list, int a, int b);

class CDragListBoxEx : public QListWidget {
  Q_OBJECT
 public:
  explicit CDragListBoxEx(QWidget* parent = nullptr);
  ~CDragListBoxEx() override;

  void SetOwnerKind(int kind) { m_ownerKind = static_cast<std::uint8_t>(kind & 0xFF); }
  std::uint8_t OwnerKind() const { return m_ownerKind; }
  // Owner drawing: black texts, the selection as a frame of RGB(0, 125, 250).
  void SetOwnerDrawn(bool ownerDrawn);
  bool IsOwnerDrawn() const { return m_ownerDrawn; }

  // The list-box operations of the dialogs: text and item data by index, -1 for none.
  int GetCurSel() const { return currentRow(); }
  void SetCurSel(int index);
  int AddString(const std::string& text, std::intptr_t data);
  int InsertString(int index, const std::string& text, std::intptr_t data);
  std::string GetText(int index) const;
  std::intptr_t GetItemData(int index) const;
  // Replaces the text and data of an item in place.
  void SetItem(int index, const std::string& text, std::intptr_t data);
  void DeleteString(int index);

  // Moves the dragged item `source` to the item `destination` lies on (see the header comment);
  // nothing for -1, for the item itself or for the one just below it.
  void Dropped(int source, int destination);
  // Shows the insertion mark before an item (-1: none).
  void DrawInsert(int index);
  int InsertMark() const { return m_insertMark; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  DragListOwner* Owner() const;
  // The item under a point in the list's coordinates, scrolling at the edges while dragging.
  int ItemAt(QPoint point, bool scroll);
  void CancelDrag();

  std::uint8_t m_ownerKind = drag_list::kDisplayFields;
  bool m_ownerDrawn = false;
  int m_pressed = -1;
  QPoint m_pressPoint;
  bool m_dragging = false;
  int m_insertMark = -1;
};

// The owner-drawn look of the drag lists.
class DragListDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit DragListDelegate(CDragListBoxEx* list);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  CDragListBoxEx* m_list;
};

}  // namespace dialogs
