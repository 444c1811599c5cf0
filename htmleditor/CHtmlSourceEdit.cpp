#include "htmleditor/CHtmlSourceEdit.h"

namespace htmleditor {

CHtmlSourceEdit::CHtmlSourceEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Scroll bars stay, disabled, when there is nothing to scroll.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(false);
}

}  // namespace htmleditor
