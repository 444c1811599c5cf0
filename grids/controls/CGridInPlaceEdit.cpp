#include "grids/controls/CGridInPlaceEdit.h"

#include <QtGui/QKeyEvent>
#include <algorithm>

#include "platform/VirtualKeys.h"
#include "platform/Window.h"

namespace grids {
namespace {

constexpr int kGrowthMargin = 5;

bool IsMoveKey(int key) {
  return key == platform::vk::kPrior || key == platform::vk::kNext ||
         (key >= platform::vk::kLeft && key <= platform::vk::kDown);
}

}  // namespace

CGridInPlaceEdit::CGridInPlaceEdit(QWidget* parent, const QRect& cell, int controlId, int row, int column,
                                   const std::string& initial, int firstKey)
    : controls::COrvEdit(parent),
      m_controlId(controlId),
      m_row(row),
      m_column(column),
      m_initial(initial),
      m_exitOnArrows(firstKey != kStartByClick) {
  if (parent != nullptr) setFont(parent->font());
  setGeometry(cell);
  setText(QString::fromStdString(initial));
  if (firstKey == kStartByClick || firstKey == platform::vk::kReturn) {
    end(false);
  } else if (firstKey == platform::vk::kBack) {
    end(false);
    backspace();
  } else if (firstKey >= platform::vk::kSpace && firstKey <= platform::vk::kDown) {
    selectAll();
  } else {
    selectAll();
    if (firstKey > 0 && firstKey < 0x110000) {
      const char32_t character = static_cast<char32_t>(firstKey);
      insert(QString::fromUcs4(&character, 1));
    }
  }
  Grow();
}

CGridInPlaceEdit::~CGridInPlaceEdit() = default;

bool CGridInPlaceEdit::event(QEvent* event) {
  // Tab and Enter end the edit here, before the window's focus chain or default button take them.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      Finish(platform::vk::kTab);
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Finish(platform::vk::kReturn);
      return true;
    }
  }
  return controls::COrvEdit::event(event);
}

void CGridInPlaceEdit::keyPressEvent(QKeyEvent* event) {
  const int key = platform::VirtualKeyOf(event->key());
  if (IsMoveKey(key) && (m_exitOnArrows || (event->modifiers() & Qt::ControlModifier) != 0)) {
    Finish(key);
    return;
  }
  if (key == platform::vk::kEscape) {
    setText(QString::fromStdString(m_initial));
    Finish(key);
    return;
  }
  controls::COrvEdit::keyPressEvent(event);
  if (!event->text().isEmpty()) Grow();
}

void CGridInPlaceEdit::Grow() {
  const int needed = fontMetrics().horizontalAdvance(text()) + kGrowthMargin;
  if (needed <= contentsRect().width()) return;
  QWidget* parent = parentWidget();
  const int frame = width() - contentsRect().width();
  int right = x() + needed + frame;
  if (parent != nullptr) right = std::min(right, parent->rect().right() + 1);
  if (right > x() + width()) {
    resize(right - x(), height());
    update();
  }
}

void CGridInPlaceEdit::Finish(int key) {
  m_lastKey = key;
  // Handing the focus back ends the edit through the focus loss.
  if (QWidget* parent = parentWidget(); parent != nullptr && hasFocus()) {
    parent->setFocus();
    if (!m_ended && hasFocus()) EndEdit();
  } else {
    EndEdit();
  }
}

void CGridInPlaceEdit::focusOutEvent(QFocusEvent* event) {
  controls::COrvEdit::focusOutEvent(event);
  EndEdit();
}

void CGridInPlaceEdit::EndEdit() {
  if (m_ended) return;
  m_ended = true;
  GridEditEndNotice notice;
  notice.from = this;
  notice.controlId = m_controlId;
  notice.row = m_row;
  notice.column = m_column;
  notice.text = text().toStdString();
  notice.data = static_cast<std::uintptr_t>(m_lastKey);
  if (auto* owner = qobject_cast<platform::Window*>(parentWidget())) {
    platform::SendMessage(owner->Handle(), kMsgGridNotify, static_cast<platform::WParam>(m_controlId),
                          reinterpret_cast<platform::LParam>(&notice));
  }
  hide();
  deleteLater();
}

CGridInPlaceEdit* CreateInPlaceEdit(QWidget* parent, const QRect& cell, int controlId, int row, int column,
                                    const std::string& initial, int firstKey) {
  auto* edit = new CGridInPlaceEdit(parent, cell, controlId, row, column, initial, firstKey);
  edit->show();
  edit->setFocus();
  return edit;
}

}  // namespace grids
