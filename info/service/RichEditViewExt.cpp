#include "info/service/RichEditViewExt.h"

#include <QtCore/QMimeData>
#include <QtGui/QKeyEvent>

namespace info {

CRichEditViewExt::CRichEditViewExt(QWidget* parent, bool oneLine) : QTextEdit(parent), m_oneLine(oneLine) {
  setAcceptRichText(false);
  // Tab moves on to the next field, as in the other fields of a dialog.
  setTabChangesFocus(true);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  if (oneLine) {
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  } else {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
}

void CRichEditViewExt::SetText(const std::string& text) { setPlainText(QString::fromStdString(text)); }

void CRichEditViewExt::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // A title is one line: Enter is taken and adds nothing.
  if (m_oneLine && enter) {
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

void CRichEditViewExt::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) return;
  QString text = source->text();
  if (m_oneLine) text = text.section(u'\n', 0, 0).remove(u'\r');
  insertPlainText(text);
}

}  // namespace info
