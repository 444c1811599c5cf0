#include "controls/InPlaceRichEdit.h"

#include <QtGui/QCursor>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>

#include <algorithm>

#include "controls/ListColumnSet.h"
#include "controls/ReportListMenu.h"

namespace controls {

CInPlaceRichEdit::CInPlaceRichEdit(CellEditorHost& host, int row, int column, std::string startText,
                                   bool clickThrough, int align)
    : QTextEdit(host.ListWindow()),
      m_host(host),
      m_clickThrough(clickThrough),
      m_row(row),
      m_column(column),
      m_startText(std::move(startText)),
      m_align(align) {
  setObjectName(QStringLiteral("inPlaceEdit"));
  setProperty("controlId", kCellEditorId);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document()->setDocumentMargin(0);
  hide();
}

bool CInPlaceRichEdit::Create(const QRect& cell, const QFont* listFont) {
  if (parentWidget() == nullptr) return false;
  setGeometry(cell);
  m_listFont = listFont != nullptr ? *listFont : parentWidget()->font();
  setFont(m_listFont);
  setPlainText(QString::fromStdString(m_startText));
  Qt::Alignment alignment = Qt::AlignLeft;
  if (m_align == column_align::kRight) alignment = Qt::AlignRight;
  if (m_align == column_align::kCentre) alignment = Qt::AlignHCenter;
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(alignment);
  document()->setDefaultTextOption(option);
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  selectAll();
  if (m_clickThrough) {
    // The click that opened the editor places the caret.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(at)) setTextCursor(cursorForPosition(at));
  }
  return true;
}

void CInPlaceRichEdit::SetTextColour(QColor colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Text, colour);
  setPalette(palette);
}

void CInPlaceRichEdit::Commit() {
  const std::string text = Text();
  if (text == m_startText) return;
  m_startText = text;
  m_host.OnEndLabelEdit(ListEndLabelEdit::Of(m_row, m_column, m_cancelled != 0, text));
}

void CInPlaceRichEdit::Destroy() {
  if (m_closed) return;
  m_closed = true;
  hide();
  deleteLater();
}

void CInPlaceRichEdit::FocusList() {
  if (QWidget* list = m_host.ListWindow()) list->setFocus(Qt::OtherFocusReason);
}

void CInPlaceRichEdit::MoveTo(EditorMove move) {
  Commit();
  const int row = m_row;
  const int column = m_column;
  CellEditorHost& host = m_host;
  Destroy();
  host.OnMoveEditor(move, row, column);
}

bool CInPlaceRichEdit::PreTranslateKey(QKeyEvent* event) {
  if (m_closed) return false;
  const QTextCursor cursor = textCursor();
  switch (event->key()) {
    case Qt::Key_Left:
      if (cursor.position() == 0 && !cursor.hasSelection()) {
        MoveTo(EditorMove::kLeft);
        return true;
      }
      return false;
    case Qt::Key_Right:
      if (cursor.position() == static_cast<int>(toPlainText().size()) && !cursor.hasSelection()) {
        MoveTo(EditorMove::kRight);
        return true;
      }
      return false;
    case Qt::Key_Up:
      MoveTo(EditorMove::kUp);
      return true;
    case Qt::Key_Down:
      MoveTo(EditorMove::kDown);
      return true;
    case Qt::Key_Tab:
      MoveTo((event->modifiers() & Qt::ShiftModifier) != 0 ? EditorMove::kPrevious : EditorMove::kNext);
      return true;
    case Qt::Key_Backtab:
      MoveTo(EditorMove::kPrevious);
      return true;
    default:
      return false;
  }
}

bool CInPlaceRichEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress && PreTranslateKey(static_cast<QKeyEvent*>(event))) return true;
  // Keys the edit itself handles do not go to the window's accelerators first.
  if (event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & Qt::ControlModifier) != 0 || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Escape ||
        key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Tab) {
      event->accept();
      return true;
    }
  }
  return QTextEdit::event(event);
}

void CInPlaceRichEdit::keyPressEvent(QKeyEvent* event) {
  if (m_closed) return;
  switch (event->key()) {
    case Qt::Key_Escape:
      m_cancelled = 1;
      FocusList();
      Destroy();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Commit();
      FocusList();
      Destroy();
      return;
    default:
      QTextEdit::keyPressEvent(event);
      if (!event->text().isEmpty()) GrowToText();
  }
}

void CInPlaceRichEdit::GrowToText() {
  const QFontMetrics metrics(m_listFont);
  const int wanted = metrics.horizontalAdvance(toPlainText()) + 5;
  if (wanted <= width() || parentWidget() == nullptr) return;
  const int listRight = parentWidget()->rect().right() + 1;
  const int right = std::min(x() + wanted, listRight);
  if (right > x() + width()) resize(right - x(), height());
}

void CInPlaceRichEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (m_closed) return;
  // The edit's own context menu takes the focus for a moment.
  if (event->reason() == Qt::PopupFocusReason) return;
  if (m_cancelled == 0) Commit();
  Destroy();
}

void CInPlaceRichEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextEdit::mouseDoubleClickEvent(event);
  m_host.OnEditorDoubleClick();
}

void CInPlaceRichEdit::contextMenuEvent(QContextMenuEvent* event) { ShowCellEditMenu(*this, event->globalPos()); }

}  // namespace controls
