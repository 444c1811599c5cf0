#include "controls/DropDownPopup.h"

#include <QtGui/QCursor>
#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>

#include <algorithm>

#include "controls/ReportListMenu.h"
#include "controls/skin/DrawGuards.h"

namespace controls {
namespace {

// The drop list is never taller than this.
constexpr int kMaxDropListHeight = 100;

QColor PopupSysColour(SysColor which) {
  const ColorRef c = GetSysColor(which);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QColor PopupWindowText() { return QGuiApplication::palette().color(QPalette::Active, QPalette::WindowText); }

// The combo box's arrow: a small black triangle pointing down.
void DrawComboArrow(QPainter& painter, const QRect& strip) {
  const int cx = strip.center().x();
  const int cy = strip.center().y() - 1;
  painter.setPen(Qt::black);
  for (int i = 0; i < 4; ++i) painter.drawLine(cx - 3 + i, cy + i, cx + 3 - i, cy + i);
}

bool IsTypeAheadKey(int key) { return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9); }

}  // namespace

// ---- CDropDownListBox ----

CDropDownListBox::CDropDownListBox(CDropDownPopup* editor, QWidget* parent) : QListWidget(parent), m_editor(editor) {
  setObjectName(QStringLiteral("dropDownList"));
  setProperty("controlId", kCellEditorDropListId);
  setFrameShape(QFrame::Box);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSortingEnabled(true);
}

void CDropDownListBox::Pick() {
  CDropDownPopup* editor = m_editor;
  int position = currentRow();
  std::string text = position >= 0 && currentItem() != nullptr ? currentItem()->text().toStdString() : m_lastText;
  if (position < 0) position = m_lastSelected;
  editor->setFocus(Qt::OtherFocusReason);
  editor->update(editor->ButtonRect());
  if (position >= 0) {
    // The drop list is sorted; the editor's current choice is the text's place among its choices.
    int choice = -1;
    if (editor->Choices()) {
      const auto& choices = *editor->Choices();
      const auto found = std::find(choices.begin(), choices.end(), text);
      if (found != choices.end()) choice = static_cast<int>(found - choices.begin());
    }
    editor->OnSetText(choice, text);
  }
  editor->CloseDropList();
}

void CDropDownListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr) Pick();
}

void CDropDownListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    Pick();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->CloseDropList();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void CDropDownListBox::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  m_lastSelected = currentRow();
  m_lastText = currentItem() != nullptr ? currentItem()->text().toStdString() : std::string();
  if (m_editor->IsClosed()) return;
  m_editor->setFocus(Qt::OtherFocusReason);
  m_editor->CloseDropList();
}

// ---- CDropDownLabel ----

CDropDownLabel::CDropDownLabel(CDropDownPopup* editor, QWidget* parent)
    : QLabel(parent), m_editor(editor), m_colour(PopupWindowText()) {
  setProperty("controlId", kCellEditorFieldId);
  setFocusPolicy(Qt::NoFocus);
}

void CDropDownLabel::SetTextColour(QColor colour) {
  m_colour = colour;
  update();
}

void CDropDownLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), PopupSysColour(SysColor::Window));
  painter.setFont(font());
  painter.setPen(m_colour);
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}

void CDropDownLabel::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  const QWidget* to = QApplication::focusWidget();
  if (to == m_editor || (to != nullptr && m_editor->isAncestorOf(to))) return;
  m_editor->Destroy();
}

// ---- CDropDownEdit ----

CDropDownEdit::CDropDownEdit(CDropDownPopup* editor, QWidget* parent) : QTextEdit(parent), m_editor(editor) {
  setProperty("controlId", kCellEditorFieldId);
  setAcceptRichText(false);
  setLineWrapMode(QTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(false);
  document()->setDocumentMargin(0);
  connect(this, &QTextEdit::textChanged, this, [this] { OnTextChanged(); });
}

std::string CDropDownEdit::Text() const { return toPlainText().toStdString(); }

void CDropDownEdit::showEvent(QShowEvent* event) {
  QTextEdit::showEvent(event);
  if (!m_clickThrough) return;
  m_clickThrough = false;
  // The click that opened the editor places the caret.
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  if (viewport()->rect().contains(at)) setTextCursor(cursorForPosition(at));
}

void CDropDownEdit::OnTextChanged() {
  if (m_completing) return;
  if (m_skipCompletion) {
    m_skipCompletion = false;
    return;
  }
  const QString typed = toPlainText();
  const int choice = m_editor->CompletionOf(typed);
  if (choice < 0) return;
  const QString completed = QString::fromStdString((*m_editor->Choices())[static_cast<std::size_t>(choice)]);
  if (completed == typed) return;
  m_completing = true;
  setPlainText(completed);
  QTextCursor cursor = textCursor();
  cursor.setPosition(static_cast<int>(typed.size()));
  cursor.setPosition(static_cast<int>(completed.size()), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  m_completing = false;
}

bool CDropDownEdit::event(QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (m_editor->PreTranslateKey(key)) return true;
  }
  return QTextEdit::event(event);
}

void CDropDownEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      m_cancelled = true;
      m_editor->setFocus(Qt::OtherFocusReason);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      m_editor->setFocus(Qt::OtherFocusReason);
      return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
      m_skipCompletion = true;
      QTextEdit::keyPressEvent(event);
      // A deletion that changed nothing leaves no skip behind for the next typed key.
      return;
    default:
      QTextEdit::keyPressEvent(event);
  }
}

void CDropDownEdit::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  // The field's own context menu takes the focus for a moment.
  if (m_editor->IsClosed() || event->reason() == Qt::PopupFocusReason) return;
  if (m_cancelled) {
    m_editor->m_cancelled = true;
    m_editor->Commit();
    m_editor->Destroy();
    return;
  }
  const QWidget* to = QApplication::focusWidget();
  if (to != nullptr && (to == m_editor->DropList() || m_editor->isAncestorOf(to) || to == m_editor)) return;
  m_lastText = Text();
  m_editor->OnSetText(0, m_lastText);
  m_editor->Commit();
  m_editor->Destroy();
}

void CDropDownEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  QTextEdit::mouseDoubleClickEvent(event);
  m_editor->Host().OnEditorDoubleClick();
}

void CDropDownEdit::contextMenuEvent(QContextMenuEvent* event) { ShowCellEditMenu(*this, event->globalPos()); }

// ---- CDropDownPopup ----

CDropDownPopup::CDropDownPopup(CellEditorHost& host, int row, int column, std::string startText,
                               std::optional<std::vector<std::string>> choices, bool editable, bool clickThrough)
    : QWidget(host.ListWindow()),
      m_host(host),
      m_clickThrough(clickThrough),
      m_editable(editable),
      m_buttonWidth(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent)),
      m_row(row),
      m_column(column),
      m_startText(std::move(startText)),
      m_choices(std::move(choices)),
      m_textColour(PopupWindowText()) {
  setObjectName(QStringLiteral("dropDownPopup"));
  setProperty("controlId", kCellEditorId);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  hide();
}

CDropDownPopup::~CDropDownPopup() {
  m_closed = true;
  if (m_dropList != nullptr) delete m_dropList;
}

QRect CDropDownPopup::ButtonRect() const { return QRect(width() - m_buttonWidth, 0, m_buttonWidth, height()); }

bool CDropDownPopup::Create(const QRect& cell) {
  if (parentWidget() == nullptr) return false;
  setGeometry(cell);
  const QRect textArea(0, 0, std::max(0, cell.width() - m_buttonWidth), cell.height());
  const QFont font = m_hasFont ? m_font : this->font();
  if (m_editable) {
    m_edit = new CDropDownEdit(this, this);
    m_edit->setGeometry(textArea);
    m_edit->SetClickThrough(m_clickThrough);
    m_edit->setFont(font);
    m_edit->m_completing = true;
    m_edit->setPlainText(QString::fromStdString(m_startText));
    m_edit->setTextColor(m_textColour);
    QTextCursor all = m_edit->textCursor();
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(m_textColour);
    all.mergeCharFormat(format);
    m_edit->setCurrentCharFormat(format);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->m_completing = false;
  } else {
    m_label = new CDropDownLabel(this, this);
    m_label->setGeometry(textArea);
    m_label->setText(QString::fromStdString(m_startText));
    m_label->setFont(font);
    m_label->SetTextColour(m_textColour);
  }
  m_current = -1;
  if (m_choices) {
    for (std::size_t i = 0; i < m_choices->size(); ++i) {
      if (!(*m_choices)[i].empty() && (*m_choices)[i] == m_startText) {
        m_current = static_cast<int>(i);
        break;
      }
    }
  }
  show();
  raise();
  setFocus(Qt::OtherFocusReason);
  if (m_edit != nullptr) m_edit->setFocus(Qt::OtherFocusReason);
  return true;
}

std::string CDropDownPopup::FieldText() const {
  if (m_editable) return m_edit != nullptr ? m_edit->Text() : std::string();
  return m_label != nullptr ? m_label->text().toStdString() : std::string();
}

void CDropDownPopup::OnSetText(int position, const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (m_edit != nullptr) {
    if (m_edit->toPlainText() != shown) {
      m_edit->m_completing = true;
      m_edit->setPlainText(shown);
      m_edit->m_completing = false;
      m_edit->moveCursor(QTextCursor::End);
    }
  } else if (m_label != nullptr) {
    m_label->setText(shown);
    m_label->update();
  }
  if (position >= 0) m_current = position;
}

void CDropDownPopup::Commit() {
  std::string text;
  if (m_editable) {
    text = m_edit != nullptr ? m_edit->Text() : std::string();
  } else {
    text = FieldText();
  }
  if (text == m_startText) return;
  m_startText = text;
  m_host.OnEndLabelEdit(ListEndLabelEdit::Of(m_row, m_column, m_cancelled, text));
}

void CDropDownPopup::Destroy() {
  if (m_closed) return;
  m_closed = true;
  CloseDropList();
  hide();
  deleteLater();
}

void CDropDownPopup::OpenDropList() {
  if (!m_choices || m_choices->empty() || m_dropList != nullptr) return;
  auto* list = new CDropDownListBox(this, parentWidget());
  for (const std::string& choice : *m_choices) list->addItem(QString::fromStdString(choice));
  list->setFont(m_hasFont ? m_font : font());
  const int itemHeight = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
  // The frame comes on top of the rows, so that a short list shows every row without scrolling.
  const int rows = itemHeight * static_cast<int>(m_choices->size()) + 2 * list->frameWidth();
  const int height = std::min(rows, kMaxDropListHeight);
  list->setGeometry(x(), y() + this->height(), width(), height);
  const QList<QListWidgetItem*> found =
      list->findItems(QString::fromStdString(FieldText()), Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (!found.isEmpty()) list->setCurrentItem(found.front());
  m_dropList = list;
  list->show();
  list->raise();
  list->setFocus(Qt::OtherFocusReason);
  update(ButtonRect());
}

void CDropDownPopup::CloseDropList() {
  if (m_dropList == nullptr) return;
  CDropDownListBox* list = m_dropList;
  m_dropList = nullptr;
  list->hide();
  list->deleteLater();
  update(ButtonRect());
}

bool CDropDownPopup::IsDropListOpen() const { return m_dropList != nullptr && m_dropList->isVisible(); }

void CDropDownPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect strip = ButtonRect();
  painter.fillRect(QRect(0, 0, strip.left(), height()), PopupSysColour(SysColor::Window));
  painter.fillRect(strip, PopupSysColour(SysColor::ButtonFace));
  DrawComboArrow(painter, strip);
  const QColor shadow = PopupSysColour(SysColor::ButtonShadow);
  const QColor light = PopupSysColour(SysColor::ButtonHighlight);
  const QColor face = PopupSysColour(SysColor::ButtonFace);
  auto edge = [&painter](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
  };
  if (IsDropListOpen()) {
    edge(strip, shadow, light);
    if (!m_thinFrame) edge(strip.adjusted(1, 1, -1, -1), Qt::black, face);
  } else {
    QRect r = strip;
    if (!m_thinFrame) {
      edge(r, face, Qt::black);
      r.adjust(1, 1, -1, -1);
    }
    edge(r, light, shadow);
  }
}

void CDropDownPopup::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect textArea(0, 0, std::max(0, width() - m_buttonWidth), height());
  if (m_edit != nullptr) m_edit->setGeometry(textArea);
  if (m_label != nullptr) m_label->setGeometry(textArea);
}

void CDropDownPopup::mousePressEvent(QMouseEvent* event) {
  const bool inButton = ButtonRect().contains(event->position().toPoint());
  if (m_choices && !m_choices->empty() && inButton) {
    if (m_dropList != nullptr) {
      CloseDropList();
    } else {
      OpenDropList();
    }
  } else if (m_dropList != nullptr) {
    CloseDropList();
  }
  update(ButtonRect());
}

void CDropDownPopup::mouseDoubleClickEvent(QMouseEvent* event) {
  QWidget::mouseDoubleClickEvent(event);
  m_host.OnEditorDoubleClick();
}

void CDropDownPopup::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  if (m_editable && m_edit != nullptr && !m_closed) m_edit->setFocus(Qt::OtherFocusReason);
}

bool CDropDownPopup::IsOwnWidget(const QWidget* widget) const {
  return widget != nullptr && (widget == this || isAncestorOf(widget) || widget == m_dropList);
}

void CDropDownPopup::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (m_closed) return;
  if (m_cancelled) {
    Destroy();
    return;
  }
  const QWidget* to = QApplication::focusWidget();
  if (IsOwnWidget(to)) return;
  // The editable field reports for itself when it loses the focus.
  if (m_editable) return;
  Commit();
  Destroy();
}

bool CDropDownPopup::event(QEvent* event) {
  // Tab and Shift+Tab belong to the editor, not to the dialog's focus chain.
  if (event->type() == QEvent::KeyPress && PreTranslateKey(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::event(event);
}

void CDropDownPopup::FocusList() {
  if (QWidget* list = m_host.ListWindow()) list->setFocus(Qt::OtherFocusReason);
}

void CDropDownPopup::StepChoice(int step) {
  if (!m_choices || m_choices->empty()) return;
  const int next = m_current + step;
  if (m_current < 0) {
    if (step > 0) OnSetText(0, (*m_choices)[0]);
    return;
  }
  if (next < 0 || next >= static_cast<int>(m_choices->size())) return;
  OnSetText(next, (*m_choices)[static_cast<std::size_t>(next)]);
}

void CDropDownPopup::MoveTo(EditorMove move) {
  Commit();
  const int row = m_row;
  const int column = m_column;
  CellEditorHost& host = m_host;
  Destroy();
  host.OnMoveEditor(move, row, column);
}

void CDropDownPopup::TypeAhead(QChar c) {
  if (!m_choices || m_choices->empty()) return;
  const int count = static_cast<int>(m_choices->size());
  const int start = m_current >= 0 ? m_current : 0;
  for (int i = 0; i < count; ++i) {
    const int at = (start + i) % count;
    const QString choice = QString::fromStdString((*m_choices)[static_cast<std::size_t>(at)]);
    if (!choice.isEmpty() && choice.front() == c) {
      OnSetText(at, (*m_choices)[static_cast<std::size_t>(at)]);
      return;
    }
  }
}

int CDropDownPopup::CompletionOf(const QString& text) const {
  if (!m_choices || text.isEmpty()) return -1;
  for (std::size_t i = 0; i < m_choices->size(); ++i) {
    const QString choice = QString::fromStdString((*m_choices)[i]);
    if (choice.size() >= text.size() && choice.startsWith(text, Qt::CaseInsensitive)) return static_cast<int>(i);
  }
  return -1;
}

bool CDropDownPopup::PreTranslateKey(QKeyEvent* event) {
  if (m_closed) return false;
  const int key = event->key();
  switch (key) {
    case Qt::Key_Up:
      StepChoice(-1);
      return true;
    case Qt::Key_Down:
      StepChoice(1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      Commit();
      FocusList();
      Destroy();
      return true;
    }
    case Qt::Key_Escape:
      m_cancelled = true;
      // In editable mode a changed text is still reported, without its text.
      if (m_editable) Commit();
      FocusList();
      Destroy();
      return true;
    case Qt::Key_Tab:
      MoveTo((event->modifiers() & Qt::ShiftModifier) != 0 ? EditorMove::kPrevious : EditorMove::kNext);
      return true;
    case Qt::Key_Backtab:
      MoveTo(EditorMove::kPrevious);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
      if (m_editable) return false;
      MoveTo(key == Qt::Key_Left ? EditorMove::kLeft : EditorMove::kRight);
      return true;
    default:
      break;
  }
  if (!m_editable && IsTypeAheadKey(key)) {
    TypeAhead(QChar(key));
    if (!event->text().isEmpty()) TypeAhead(event->text().front());
    return true;
  }
  return false;
}

}  // namespace controls
