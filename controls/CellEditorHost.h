#pragma once
// What the report list that lays a cell editor over one of its cells hears from the editor: the
// end of an edit with the new text, the request to move the editor to a neighbouring cell, and a
// double click, which the list passes on to its owner.

#include <QtGui/QFont>
#include <optional>
#include <string>

class QWidget;

namespace controls {

// Control ids of a cell editor and of its parts.
inline constexpr int kCellEditorId = 104;
inline constexpr int kCellEditorFieldId = 105;     // the editor's text field
inline constexpr int kCellEditorDropListId = 106;  // the drop list

// Notification codes of the list's notifications.
inline constexpr int kEndLabelEditCode = -106;
inline constexpr int kDoubleClickCode = -3;

// The editor's messages: 1026 sets the shown choice, 1027 asks the list to move the editor.
inline constexpr int kEditorSetTextMessage = 1026;
inline constexpr int kEditorMoveMessage = 1027;

// Where the list is asked to move the editor to.
enum class EditorMove : int {
  kNext = 0,      // Tab
  kPrevious = 1,  // Shift+Tab
  kLeft = 2,
  kRight = 3,
  kUp = 4,
  kDown = 5,
};

// The end-of-edit record.
struct ListEndLabelEdit {
  int code = kEndLabelEditCode;
  int editorId = kCellEditorId;
  int row = 0;
  int column = 0;
  std::optional<std::string> text;  // none when the edit was cancelled
  int length = 0;                   // bytes of the text

  // The record of a finished edit: the text when it was kept, none when it was cancelled.
  static ListEndLabelEdit Of(int row, int column, bool cancelled, const std::string& text) {
    ListEndLabelEdit edit;
    edit.row = row;
    edit.column = column;
    if (!cancelled) {
      edit.text = text;
      edit.length = static_cast<int>(text.size());
    }
    return edit;
  }
};

class CellEditorHost {
 public:
  virtual ~CellEditorHost() = default;
  // The list's window: the editor and its drop list are its children.
  virtual QWidget* ListWindow() = 0;
  virtual void OnEndLabelEdit(const ListEndLabelEdit& edit) = 0;
  // Sent after the editor is gone: the cell being left and where to go.
  virtual void OnMoveEditor(EditorMove move, int row, int column) = 0;
  virtual void OnEditorDoubleClick() {}
};

}  // namespace controls
