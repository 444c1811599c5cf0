#include "controls/NumericEdit.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLineEdit>
#include <algorithm>


namespace controls {
namespace {

const QColor kNegativeColour(255, 0, 0);

}  // namespace

CNumericEdit::CNumericEdit(QWidget* parent, const NumberLocale& locale) : COrvEdit(parent), m_value(locale) {
  m_textColour = palette().color(QPalette::Text);
  // The toolkit's own menu, drops and undo would change the text behind the number's back.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setDragEnabled(false);
  Show(0);
}

CNumericEdit::~CNumericEdit() = default;

void CNumericEdit::Show(int caret, int anchor) {
  const bool negative = m_value.ShownNegative();
  m_textColour = negative ? kNegativeColour : QPalette().color(QPalette::Text);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, m_textColour);
  setPalette(colours);
  if (text() != m_value.DisplayText()) setText(m_value.DisplayText());
  if (anchor >= 0 && anchor != caret) {
    setSelection(anchor, caret - anchor);
  } else {
    setCursorPosition(caret);
  }
}

void CNumericEdit::SetDecimals(int decimals) {
  m_value.SetDecimals(decimals);
  Show(0);
}

void CNumericEdit::SetLeadingZeroStyle(int style) {
  m_value.SetLeadingZero(style == 21);
  Show(0);
}

void CNumericEdit::SetGroupSize(int size) {
  m_value.SetGroupSize(size);
  Show(0);
}

bool CNumericEdit::SetNumberText(const QString& text, bool keepSign) {
  if (!m_value.SetNumberText(text, keepSign)) return false;
  Show(0);
  return true;
}

void CNumericEdit::SetWindowText(const QString& text) {
  if (text == m_value.DisplayText()) return;
  SetNumberText(text, false);
}

int CNumericEdit::CaretValue() const {
  const int index = m_value.DisplayToValue(cursorPosition());
  return index < 0 ? m_value.ValueCount() : index;
}

void CNumericEdit::ValueSelection(int& from, int& to) const {
  if (!hasSelectedText()) {
    from = to = CaretValue();
    return;
  }
  from = m_value.DisplayToValue(selectionStart());
  to = m_value.DisplayToValue(selectionEnd());
  if (from < 0) from = m_value.ValueCount();
  if (to < 0) to = m_value.ValueCount();
}

int CNumericEdit::SnapToValue(int position) const {
  int index = m_value.DisplayToValue(position);
  if (index < 0) index = m_value.ValueCount();
  // The boundary of value `index` may stand after `position` when separators lie between.
  while (index > 0 && m_value.ValueToDisplay(index) > position) --index;
  return m_value.ValueToDisplay(index);
}

void CNumericEdit::SetSel(int start, int end) {
  const int count = m_value.ValueCount();
  const auto toValue = [&](int position) {
    const int index = m_value.DisplayToValue(position);
    return index < 0 ? count : index;
  };
  const int from = start < 0 ? 0 : toValue(start);
  const int to = end < 0 ? count : toValue(end);
  Show(m_value.ValueToDisplay(to), m_value.ValueToDisplay(from));
}

void CNumericEdit::MoveCaret(int valueIndex, bool extend) {
  const int index = std::clamp(valueIndex, 0, m_value.ValueCount());
  const int caret = m_value.ValueToDisplay(index);
  if (!extend) {
    Show(caret);
    return;
  }
  // The caret is the moving end; the other end of the selection stays.
  int anchor = cursorPosition();
  if (hasSelectedText()) anchor = cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
  Show(caret, anchor);
}

void CNumericEdit::DeleteSelection(int from, int to) {
  m_value.DeleteRange(from, to);
  Show(m_value.ValueToDisplay(from));
}

void CNumericEdit::Copy() {
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  if (from == to) return;
  QGuiApplication::clipboard()->setText(m_value.NumberText(false).mid(from, to - from));
}

void CNumericEdit::Cut() {
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  if (from == to) return;
  Copy();
  DeleteSelection(from, to);
}

void CNumericEdit::Clear() {
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  if (from != to) DeleteSelection(from, to);
}

void CNumericEdit::Paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  if (pasted.isEmpty()) return;
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  const QString number = m_value.NumberText(true);
  const QString before = number.left(from);
  const QString after = number.mid(to);
  QString text = before + pasted + after;
  const bool negative = m_value.IsNegative();
  if (negative && (!before.isEmpty() || !after.isEmpty())) text.prepend(QLatin1Char('-'));
  if (!m_value.SetNumberText(text, false)) {
    m_value.SetNumberText(number, true);
    m_value.SetNegative(negative);
  }
  Show(m_value.ValueToDisplay(from));
}

void CNumericEdit::OnKey(int key, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers & Qt::ShiftModifier;
  const int caret = CaretValue();
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      MoveCaret(caret - 1, shift);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      MoveCaret(caret + 1, shift);
      break;
    case Qt::Key_Home:
      MoveCaret(0, shift);
      break;
    case Qt::Key_End:
      MoveCaret(m_value.ValueCount(), shift);
      break;
    case Qt::Key_Insert:
      m_insertMode = !m_insertMode;
      break;
    case Qt::Key_Delete: {
      int from = 0;
      int to = 0;
      ValueSelection(from, to);
      DeleteSelection(from, from == to ? from + 1 : to);
      break;
    }
    default:
      break;
  }
}

void CNumericEdit::OnCharacter(QChar character) {
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  if (character.isDigit() && character.unicode() < 0x80) {
    if (from != to) {
      m_value.ReplaceRange(from, to, QString(character));
      Show(m_value.ValueToDisplay(from + 1));
      return;
    }
    const auto& values = m_value.Values();
    const bool onPlaceholder =
        from < m_value.ValueCount() && values[static_cast<std::size_t>(from)].type == CQeNumericData::Type::Placeholder;
    m_value.PutDigit(from, character, !m_insertMode || onPlaceholder);
    Show(m_value.ValueToDisplay(from + 1));
    return;
  }
  if (character == QLatin1Char('\b')) {
    if (from != to) {
      DeleteSelection(from, to);
    } else if (from > 0) {
      // Backspace over the decimal point only moves the caret.
      if (m_value.Values()[static_cast<std::size_t>(from - 1)].type != CQeNumericData::Type::DecimalPoint) {
        m_value.DeleteRange(from - 1, from);
      }
      Show(m_value.ValueToDisplay(from - 1));
    }
    return;
  }
  if (character == QLatin1Char('+')) {
    m_value.SetNegative(false);
    Show(m_value.ValueToDisplay(from));
    return;
  }
  if (character == m_value.Locale().decimalPoint) {
    const auto& values = m_value.Values();
    for (int i = 0; i < m_value.ValueCount(); ++i) {
      if (values[static_cast<std::size_t>(i)].type == CQeNumericData::Type::DecimalPoint) {
        Show(m_value.ValueToDisplay(i + 1));
        break;
      }
    }
  }
}

void CNumericEdit::keyPressEvent(QKeyEvent* event) {
  if (isReadOnly()) {
    COrvEdit::keyPressEvent(event);
    return;
  }
  if (event->matches(QKeySequence::Copy)) return Copy();
  if (event->matches(QKeySequence::Cut)) return Cut();
  if (event->matches(QKeySequence::Paste)) return Paste();
  if (event->matches(QKeySequence::SelectAll)) return SetSel(0, -1);
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // The dialog's keys.
      event->ignore();
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
      OnKey(event->key(), event->modifiers());
      return;
    case Qt::Key_Backspace:
      OnCharacter(QLatin1Char('\b'));
      return;
    default:
      break;
  }
  if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F35) {
    event->ignore();
    return;
  }
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
    event->ignore();
    return;
  }
  for (const QChar c : event->text()) OnCharacter(c);
}

void CNumericEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly()) return;
  for (const QChar c : event->commitString()) OnCharacter(c);
  event->accept();
}

void CNumericEdit::focusInEvent(QFocusEvent* event) {
  COrvEdit::focusInEvent(event);
  int from = 0;
  int to = 0;
  ValueSelection(from, to);
  if (from == 0 && to == m_value.ValueCount() && from != to) Show(m_value.ValueToDisplay(0));
}

void CNumericEdit::mousePressEvent(QMouseEvent* event) {
  COrvEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  m_dragAnchor = SnapToValue(cursorPosition());
  Show(m_dragAnchor);
}

void CNumericEdit::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton) || m_dragAnchor < 0) return;
  if (!rect().contains(event->position().toPoint())) return;
  Show(SnapToValue(cursorPositionAt(event->position().toPoint())), m_dragAnchor);
}

void CNumericEdit::mouseReleaseEvent(QMouseEvent* event) {
  COrvEdit::mouseReleaseEvent(event);
  m_dragAnchor = -1;
}

void CNumericEdit::mouseDoubleClickEvent(QMouseEvent*) { SetSel(0, -1); }

}  // namespace controls
