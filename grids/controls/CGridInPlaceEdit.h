#pragma once
// CGridInPlaceEdit: the one-line edit that the grid places over a cell while the user edits it.
// It takes the key or click that started the edit, grows to the right as the text gets longer (up
// to the parent's edge), and ends on Enter, Tab, Escape (which restores the first text), the arrow
// and page keys (unless a click started it; with Ctrl always) or the loss of the focus. It then
// tells its parent the final text, the cell and the ending key in one notice and deletes itself.

#include <cstdint>
#include <string>

#include "controls/OrvEdit.h"
#include "platform/Messages.h"

namespace grids {

// The notice to the parent (wParam the control id, lParam the notice's address).
inline constexpr platform::MessageId kMsgGridNotify = 0x004E;
inline constexpr std::int32_t kEndLabelEditCode = -106;
// Key codes of how an edit starts besides a typed key.
inline constexpr int kStartByClick = 1;

// What the edit reports when it ends: the notice's header (the edit, its id, the code) and the cell's item
// as the grid takes it: row, column, mask (text and data), text and, as data, the ending key (0
// when the focus left without one).
class CGridInPlaceEdit;
struct GridEditEndNotice {
  const CGridInPlaceEdit* from = nullptr;
  int controlId = 0;
  std::int32_t code = kEndLabelEditCode;
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::int32_t mask = 0x01 | 0x04;
  std::string text;
  std::uintptr_t data = 0;
};

class CGridInPlaceEdit : public controls::COrvEdit {
  Q_OBJECT
 public:
  // `firstKey`: the key code that started the edit (kStartByClick for a click); `cell` in the
  // parent's coordinates.
  CGridInPlaceEdit(QWidget* parent, const QRect& cell, int controlId, int row, int column, const std::string& initial,
                   int firstKey);
  ~CGridInPlaceEdit() override;

  int Row() const { return m_row; }
  int Column() const { return m_column; }
  int LastKey() const { return m_lastKey; }
  bool ExitsOnArrows() const { return m_exitOnArrows; }
  // Ends the edit now: the notice goes to the parent, the edit deletes itself afterwards.
  void EndEdit();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Finish(int key);
  void Grow();

  int m_controlId;
  int m_row;
  int m_column;
  std::string m_initial;
  int m_lastKey = 0;
  bool m_exitOnArrows;
  bool m_ended = false;
};

// The grid's way to start an edit over a cell: the edit, shown and focused (the parent owns it
// until it deletes itself).
CGridInPlaceEdit* CreateInPlaceEdit(QWidget* parent, const QRect& cell, int controlId, int row, int column,
                                    const std::string& initial, int firstKey);

}  // namespace grids
