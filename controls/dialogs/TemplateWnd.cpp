#include "controls/dialogs/TemplateWnd.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>

#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

bool IsKeyEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

KeyMessage MessageOf(const QKeyEvent& event, QWidget* target) {
  KeyMessage message;
  message.key = event.key();
  message.modifiers = event.modifiers();
  message.target = target;
  const bool alt = event.modifiers() & Qt::AltModifier;
  if (event.type() == QEvent::KeyRelease) {
    message.message = alt ? key_msg::kSysKeyUp : key_msg::kKeyUp;
  } else if (event.key() == Qt::Key_F1) {
    message.message = key_msg::kKeyF1;
  } else {
    message.message = alt ? key_msg::kSysKeyDown : key_msg::kKeyDown;
  }
  return message;
}

void RetireControl(QWidget* control) {
  control->hide();
  control->setParent(nullptr);
  control->deleteLater();
}

}  // namespace

CTemplateWnd::CTemplateWnd(QWidget* parent, Qt::WindowFlags flags) : platform::Window(parent, flags) {}

CTemplateWnd::~CTemplateWnd() = default;

QWidget* CTemplateWnd::GetDlgItem(int id) const {
  for (QObject* object : children()) {
    auto* control = qobject_cast<QWidget*>(object);
    if (control != nullptr && !control->isWindow() && ControlId(control) == id) return control;
  }
  return nullptr;
}

std::string CTemplateWnd::GetDlgItemText(int id) const { return ItemText(GetDlgItem(id)); }

void CTemplateWnd::SetDlgItemText(int id, const std::string& text) { SetItemText(GetDlgItem(id), text); }

bool CTemplateWnd::UpdateData(bool save) {
  CDataExchange exchange(this, save);
  DoDataExchange(exchange);
  return !exchange.Failed();
}

void CTemplateWnd::DoDataExchange(CDataExchange&) {}

bool CTemplateWnd::PreTranslateMessage(const KeyMessage&) { return false; }

void CTemplateWnd::ReleaseControls() {
  for (const QPointer<QWidget>& item : m_templateItems) {
    if (item) RetireControl(item);
  }
  m_templateItems.clear();
  for (const QPointer<QWidget>& control : m_boundControls) {
    if (!control) continue;
    // Bound again when the window is made anew; until then it belongs to its object alone.
    MarkBoundControl(control, false);
    control->hide();
    control->setParent(nullptr);
  }
  m_boundControls.clear();
}

void CTemplateWnd::BuildFromTemplate(const DialogTemplate& dialogTemplate) {
  ReleaseControls();
  if (IsDestroyed()) Recreate();
  m_template = dialogTemplate;
  const QFont font = TemplateFont(m_template);
  setFont(font);
  m_units = DialogUnits(font);
  if (!(m_template.style & dialog_style::kChild)) setWindowTitle(QString::fromStdString(m_template.caption));
  resize(m_units.ToPixels(m_template.size));
  for (const DialogItem& item : m_template.items) {
    QWidget* control = CreateDialogItem(item, this, m_units);
    WireCommand(control);
    m_templateItems.emplace_back(control);
  }
  if (!m_filtering && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->installEventFilter(this);
    m_filtering = true;
  }
  m_created = true;
}

void CTemplateWnd::WireCommand(QWidget* control) {
  auto* button = qobject_cast<QAbstractButton*>(control);
  if (button == nullptr) return;
  connect(button, &QAbstractButton::clicked, this, [this, button] {
    const int id = ControlId(button);
    if (IsCreated()) DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(id), 0);
  });
}

void CTemplateWnd::OnDestroy() {
  if (m_filtering && QCoreApplication::instance() != nullptr) {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  m_filtering = false;
  platform::Window::OnDestroy();
}

bool CTemplateWnd::eventFilter(QObject* watched, QEvent* event) {
  if (!IsKeyEvent(event->type()) || !IsCreated()) return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  auto* target = qobject_cast<QWidget*>(watched);
  if (m_overrideKey != 0 && m_overrideKey == keyEvent->key() && event->type() != QEvent::ShortcutOverride) {
    // The press that follows a shortcut check this window answered is the window's, also when the
    // answer moved the focus elsewhere in the top-level window (a typed digit that opened an entry
    // box beside the window): that focus must not type the key a second time. A release without
    // its press ends the wait.
    if (event->type() == QEvent::KeyPress && target != nullptr && target->window() == window()) {
      m_overrideKey = 0;
      return m_overrideTaken;
    }
    if (event->type() == QEvent::KeyRelease) m_overrideKey = 0;
  }
  if (target == nullptr || (target != this && !isAncestorOf(target))) return false;
  if (event->type() == QEvent::ShortcutOverride) {
    // Asked before the program's shortcuts: a key the window takes here is not a shortcut, and its
    // press (which follows) is swallowed without asking twice.
    const bool taken = PreTranslateMessage(MessageOf(*keyEvent, target));
    m_overrideKey = keyEvent->key();
    m_overrideTaken = taken;
    if (taken) keyEvent->accept();  // and not handed on to the parents, which would ask again
    return taken;
  }
  return PreTranslateMessage(MessageOf(*keyEvent, target));
}

bool DDX_ControlEx(CDataExchange& exchange, int id, QWidget& control) {
  CTemplateWnd* window = exchange.m_pDlgWnd;
  if (window == nullptr) return false;
  if (control.parentWidget() != nullptr) return true;  // has its window already
  QWidget* item = window->GetDlgItem(id);
  if (item == nullptr) {
    exchange.Fail();
    return false;
  }
  if (auto* inner = qobject_cast<platform::Window*>(&control); inner != nullptr && inner->IsDestroyed()) {
    inner->Recreate();
  }
  const bool hidden = item->isHidden();
  control.setParent(window);
  control.setGeometry(item->geometry());
  SetControlId(&control, id);
  SetItemStyle(&control, ItemStyleOf(item));
  const std::string text = ItemText(item);
  if (!text.empty()) SetItemText(&control, text);
  control.setEnabled(item->isEnabled());
  if (item->focusPolicy() == Qt::NoFocus) control.setFocusPolicy(Qt::NoFocus);
  if (auto* edit = qobject_cast<QLineEdit*>(&control); edit && (ItemStyleOf(item) & item_style::kReadOnly)) {
    edit->setReadOnly(true);
  }
  auto* placeholderButton = qobject_cast<QPushButton*>(item);
  if (auto* button = qobject_cast<QPushButton*>(&control); button && placeholderButton) {
    button->setAutoDefault(false);
    button->setDefault(placeholderButton->isDefault());
  }
  // The object takes the control's place in the focus order and the stacking.
  QWidget::setTabOrder(item, &control);
  control.stackUnder(item);
  control.setVisible(!hidden);
  MarkBoundControl(&control, true);
  auto& items = window->m_templateItems;
  items.erase(std::remove(items.begin(), items.end(), QPointer<QWidget>(item)), items.end());
  RetireControl(item);
  window->WireCommand(&control);
  window->m_boundControls.emplace_back(&control);
  return true;
}

}  // namespace controls
