#pragma once
// CDropDownPopup: the in-place editor of a drop-list or drop-down cell of a report list, a small
// child of the list laid over the cell that looks like a combo box: a text field and a drop button.
// The button opens a sorted list of choices below the cell (at most 100 pixels high). In fixed-text
// mode the field is a label and the user only picks a choice (drop list, Up and Down, or the first
// letter of a choice); in editable mode the field is a text edit that completes the typed text from
// the choices, ignoring case. Enter or losing the focus reports a changed text to the list; Tab and
// the arrow keys ask the list to move the editor. The editor deletes itself once closed.
//
// CDropDownListBox, CDropDownLabel and CDropDownEdit are its drop list and its two kinds of field;
// only the editor makes them.

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTextEdit>
#include <optional>
#include <string>
#include <vector>

#include "controls/CellEditorHost.h"

namespace controls {

class CDropDownPopup;

class CDropDownListBox : public QListWidget {
  Q_OBJECT
 public:
  CDropDownListBox(CDropDownPopup* editor, QWidget* parent);
  // Hands the selected (or last remembered) choice to the editor and closes.
  void Pick();
  int LastSelected() const { return m_lastSelected; }

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CDropDownPopup* m_editor;
  int m_lastSelected = -1;
  std::string m_lastText;
};

class CDropDownLabel : public QLabel {
  Q_OBJECT
 public:
  CDropDownLabel(CDropDownPopup* editor, QWidget* parent);
  void SetTextColour(QColor colour);
  QColor TextColour() const { return m_colour; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  CDropDownPopup* m_editor;
  QColor m_colour;
};

class CDropDownEdit : public QTextEdit {
  Q_OBJECT
 public:
  CDropDownEdit(CDropDownPopup* editor, QWidget* parent);
  std::string Text() const;
  void SetClickThrough(bool on) { m_clickThrough = on; }
  const std::string& LastText() const { return m_lastText; }
  bool Cancelled() const { return m_cancelled; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  friend class CDropDownPopup;
  void OnTextChanged();

  CDropDownPopup* m_editor;
  bool m_clickThrough = true;
  bool m_cancelled = false;
  std::string m_lastText;
  bool m_skipCompletion = false;
  bool m_completing = false;
};

class CDropDownPopup : public QWidget {
  Q_OBJECT
 public:
  CDropDownPopup(CellEditorHost& host, int row, int column, std::string startText,
                 std::optional<std::vector<std::string>> choices, bool editable, bool clickThrough);
  ~CDropDownPopup() override;

  // The list's wishes, set before Create.
  void SetEditorFont(const QFont& font) { m_font = font; m_hasFont = true; }
  void SetThinFrame(bool on) { m_thinFrame = on; }
  void SetTextColour(QColor colour) { m_textColour = colour; }

  // Lays the editor over the cell (list coordinates), makes its field and takes the focus.
  bool Create(const QRect& cell);

  // Message 1026: shows a text; a position from 0 up becomes the current choice.
  void OnSetText(int position, const std::string& text);
  // Reports a changed text to the list (no text when cancelled).
  void Commit();
  // Closes the editor (and its drop list); it deletes itself.
  void Destroy();

  void OpenDropList();
  void CloseDropList();
  bool IsDropListOpen() const;
  CDropDownListBox* DropList() const { return m_dropList; }
  CDropDownLabel* Label() const { return m_label; }
  CDropDownEdit* Edit() const { return m_edit; }
  CellEditorHost& Host() const { return m_host; }

  int CurrentChoice() const { return m_current; }
  const std::string& StartText() const { return m_startText; }
  bool Cancelled() const { return m_cancelled; }
  bool IsEditable() const { return m_editable; }
  bool IsClosed() const { return m_closed; }
  const std::optional<std::vector<std::string>>& Choices() const { return m_choices; }
  // The text the field shows now.
  std::string FieldText() const;
  // The strip of the drop button, in editor coordinates.
  QRect ButtonRect() const;

  // The keys the editor takes before its field sees them; true when handled.
  bool PreTranslateKey(QKeyEvent* event);
  // Picks the choice whose first character is `c`, starting at the current one (fixed-text mode).
  void TypeAhead(QChar c);
  // The choice that completes a typed text, or -1.
  int CompletionOf(const QString& text) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  friend class CDropDownEdit;
  friend class CDropDownLabel;
  friend class CDropDownListBox;
  void StepChoice(int step);
  void MoveTo(EditorMove move);
  void FocusList();
  bool IsOwnWidget(const QWidget* widget) const;

  CellEditorHost& m_host;
  QFont m_font;
  bool m_hasFont = false;
  bool m_thinFrame = true;
  bool m_clickThrough;
  int m_current = -1;
  bool m_editable;
  int m_buttonWidth;
  int m_row;
  int m_column;
  std::string m_startText;
  bool m_cancelled = false;
  std::optional<std::vector<std::string>> m_choices;
  CDropDownListBox* m_dropList = nullptr;
  CDropDownLabel* m_label = nullptr;
  CDropDownEdit* m_edit = nullptr;
  QColor m_textColour;
  bool m_closed = false;
};

}  // namespace controls
