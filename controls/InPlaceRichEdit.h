#pragma once
// CInPlaceRichEdit: the free-text editor of an edit cell of a report list. The list lays it over the
// cell; it starts with the cell's text selected, aligns the text as the column does, widens itself
// while the text grows (never past the list's right edge), reports a changed text when it loses the
// focus, and lets the arrow keys and Tab leave the cell for a neighbouring one. Escape leaves the
// cell without reporting anything. It deletes itself once closed.

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QTextEdit>
#include <string>

#include "controls/CellEditorHost.h"

namespace controls {

class CInPlaceRichEdit : public QTextEdit {
  Q_OBJECT
 public:
  // `align`: the column's alignment (0 left, 1 right, 2 centred).
  CInPlaceRichEdit(CellEditorHost& host, int row, int column, std::string startText, bool clickThrough, int align);

  // Lays the editor over the cell (list coordinates), shows the text selected and takes the focus.
  bool Create(const QRect& cell, const QFont* listFont = nullptr);
  void SetTextColour(QColor colour);

  void Commit();
  void Destroy();

  std::string Text() const { return toPlainText().toStdString(); }
  const std::string& StartText() const { return m_startText; }
  bool Cancelled() const { return m_cancelled != 0; }
  bool IsClosed() const { return m_closed; }
  int Align() const { return m_align; }

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The keys taken before the edit sees them; true when handled.
  bool PreTranslateKey(QKeyEvent* event);
  void MoveTo(EditorMove move);
  void GrowToText();
  void FocusList();

  CellEditorHost& m_host;
  bool m_clickThrough;
  int m_row;
  int m_column;
  std::string m_startText;
  int m_cancelled = 0;
  int m_align;
  QFont m_listFont;
  bool m_closed = false;
};

}  // namespace controls
