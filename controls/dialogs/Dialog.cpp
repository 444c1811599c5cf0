#include "controls/dialogs/Dialog.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QEventLoop>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "controls/dialogs/DialogTip.h"

namespace controls {
namespace {

// The window a dialog belongs to: the top-level window of the given one, else the main frame.
QWidget* OwnerWindowOf(QWidget* parent, const QWidget* dialog) {
  QWidget* owner = parent != nullptr ? parent->window() : MainFrameWidget();
  return owner == dialog ? nullptr : owner;
}

}  // namespace

CDialog::CDialog() = default;

CDialog::CDialog(int templateId, QWidget* parent) : m_nIDHelp(templateId), m_templateId(templateId), m_pParentWnd(parent) {}

CDialog::~CDialog() {
  // A loop still running (the object deleted by its owner from inside) must not come back to it.
  for (const LoopFrame& frame : m_loops) frame.loop->exit(0);
}

bool CDialog::Create(int templateId, QWidget* parent) {
  const DialogTemplate* dialogTemplate = FindDialogTemplate(templateId);
  if (dialogTemplate == nullptr) return false;
  m_templateId = templateId;
  if (m_nIDHelp == 0) m_nIDHelp = templateId;
  return CreateFromTemplate(*dialogTemplate, parent != nullptr ? parent : m_pParentWnd.data());
}

bool CDialog::CreateIndirect(const DialogTemplate& dialogTemplate, QWidget* parent) {
  return CreateFromTemplate(dialogTemplate, parent != nullptr ? parent : m_pParentWnd.data());
}

void CDialog::ApplyWindowFlags(const DialogTemplate& dialogTemplate, QWidget* parent) {
  if (dialogTemplate.style & dialog_style::kChild) {
    setParent(parent, Qt::Widget);
    return;
  }
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (dialogTemplate.style & dialog_style::kSysMenu) flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  if (dialogTemplate.style & dialog_style::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
  if (dialogTemplate.style & dialog_style::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);
  // The owner keeps the dialog above it without owning the object.
  QWidget* owner = OwnerWindowOf(parent, this);
  if (owner != nullptr && owner->windowHandle() != nullptr) {
    create();
    if (windowHandle() != nullptr) windowHandle()->setTransientParent(owner->windowHandle());
  }
}

bool CDialog::CreateFromTemplate(const DialogTemplate& dialogTemplate, QWidget* parent) {
  if (parent != nullptr) m_pParentWnd = parent;
  BuildFromTemplate(dialogTemplate);
  ApplyWindowFlags(dialogTemplate, parent);
  if (dialogTemplate.style & dialog_style::kCentre) {
    QWidget* owner = OwnerWindowOf(parent, this);
    QRect area = owner != nullptr ? owner->frameGeometry() : QRect();
    if (area.isEmpty() && QApplication::primaryScreen() != nullptr) area = QApplication::primaryScreen()->availableGeometry();
    if (!area.isEmpty()) move(area.center() - rect().center());
  }
  QPointer<CDialog> self(this);
  if (OnInitDialog() && self && IsCreated()) focusNextChild();
  if (!self) return false;
  if ((dialogTemplate.style & dialog_style::kVisible) && IsCreated() && !(m_nFlags & wnd_flag::kContinueModal)) show();
  return IsCreated();
}

bool CDialog::OnInitDialog() {
  if (!UpdateData(false)) {
    EndDialog(-1);
    return false;
  }
  return true;
}

int CDialog::DoModal() {
  return DoModalWith([this](std::uint32_t flags) { return RunModalLoop(flags); });
}

int CDialog::DoModalWith(const std::function<int(std::uint32_t)>& runLoop) {
  const DialogTemplate* dialogTemplate = m_indirect ? &*m_indirect : FindDialogTemplate(m_templateId);
  if (dialogTemplate == nullptr) return -1;
  const DialogTemplate chosen = *dialogTemplate;
  QPointer<QWidget> owner = OwnerWindowOf(m_pParentWnd, this);
  // Disabling the owner takes the focus from its control; it gets it back when the dialog ends.
  QPointer<QWidget> ownerFocus = owner ? owner->focusWidget() : nullptr;
  bool reenable = false;
  if (owner && owner->isEnabled()) {
    owner->setEnabled(false);
    reenable = true;
  }
  QPointer<CDialog> self(this);
  m_nModalResult = -1;
  m_nFlags |= wnd_flag::kContinueModal;
  // Whether the dialog was the active window when it ended (hiding it makes it no longer so).
  bool wasActive = false;
  if (CreateFromTemplate(chosen, m_pParentWnd) && self && ContinueModal()) {
    std::uint32_t flags = modal_flag::kShowOnIdle;
    if (chosen.style & dialog_style::kNoIdleMessage) flags |= modal_flag::kNoEnterIdle;
    runLoop(flags);
    wasActive = self && QApplication::activeWindow() == this;
    if (self && IsCreated()) hide();
  }
  if (reenable && owner) owner->setEnabled(true);
  if (!self) return -1;
  if (owner && (wasActive || QApplication::activeWindow() == this)) owner->activateWindow();
  if (reenable && ownerFocus && ownerFocus->isEnabled()) ownerFocus->setFocus();
  const int result = m_nModalResult;
  DestroyWindow();
  return result;
}

void CDialog::ShowForModalLoop() {
  show();
  update();
}

int CDialog::RunModalLoop(std::uint32_t flags) {
  if (!IsCreated()) return 0;
  bool showOnIdle = (flags & modal_flag::kShowOnIdle) && !isVisible();
  QPointer<QWidget> owner = OwnerWindowOf(m_pParentWnd, this);
  m_nFlags |= wnd_flag::kModalLoop | wnd_flag::kContinueModal;
  QPointer<CDialog> self(this);

  bool idle = true;
  int idleCount = 0;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  const auto onBlock = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [&] {
    if (!idle || !IsCreated()) return;
    if (showOnIdle) {
      showOnIdle = false;
      ShowForModalLoop();
    }
    if (!(flags & modal_flag::kNoEnterIdle) && owner && idleCount == 0) {
      if (auto* target = qobject_cast<platform::Window*>(owner.data())) {
        target->DispatchMessage(kMsgEnterIdle, 0, static_cast<platform::LParam>(Handle()));
      }
    }
    if (flags & modal_flag::kNoKickIdle) {
      idle = false;
    } else if (DispatchMessage(kMsgKickIdle, 0, idleCount++) == 0) {
      idle = false;
    }
  });
  const auto onWake = connect(dispatcher, &QAbstractEventDispatcher::awake, this, [&] {
    idle = true;
    idleCount = 0;
  });

  bool quitting = false;
  while (ContinueModal() && IsCreated()) {
    QEventLoop loop;
    bool woken = false;
    m_loops.push_back({&loop, &woken});
    loop.exec(QEventLoop::DialogExec);
    if (!self) return -1;  // deleted from inside its own loop
    m_loops.pop_back();
    if (!woken) {
      quitting = true;  // the application ends every loop when it quits
      break;
    }
  }
  disconnect(onBlock);
  disconnect(onWake);
  m_nFlags &= ~(wnd_flag::kModalLoop | wnd_flag::kContinueModal);
  return quitting ? -1 : m_nModalResult;
}

void CDialog::WakeModalLoops() {
  for (const LoopFrame& frame : m_loops) {
    *frame.woken = true;
    frame.loop->exit(0);
  }
}

void CDialog::EndModalLoop(int result) {
  m_nModalResult = result;
  if (m_nFlags & wnd_flag::kContinueModal) {
    m_nFlags &= ~wnd_flag::kContinueModal;
    WakeModalLoops();
  }
}

void CDialog::EndDialog(int result) {
  if (m_nFlags & (wnd_flag::kModalLoop | wnd_flag::kContinueModal)) {
    EndModalLoop(result);
  } else {
    m_nModalResult = result;
  }
  if (!(m_nFlags & wnd_flag::kModalLoop) && IsCreated()) hide();
}

void CDialog::OnOK() {
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void CDialog::OnCancel() { EndDialog(kIdCancel); }

void CDialog::PostNcDestroy() {}

void CDialog::OnPostDestroy() {
  WakeModalLoops();
  PostNcDestroy();
}

bool CDialog::OnCommand(std::uint32_t id) {
  switch (id) {
    case kIdOk:
      OnOK();
      return true;
    case kIdCancel:
      OnCancel();
      return true;
    default:
      return false;
  }
}

QPushButton* CDialog::DefaultButton() const {
  for (QObject* object : children()) {
    auto* button = qobject_cast<QPushButton*>(object);
    if (button != nullptr && button->isDefault() && !button->isHidden()) return button;
  }
  return nullptr;
}

void CDialog::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  const DialogTemplate* own = Template();
  const bool child = own != nullptr && (own->style & dialog_style::kChild);
  if (child || (modifiers & Qt::AltModifier)) {
    CTemplateWnd::OnKeyDown(key, modifiers, autoRepeat);
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // The push button with the focus acts as the default button while it has it.
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    QPushButton* button = focused != nullptr && isAncestorOf(focused) ? focused : DefaultButton();
    if (button == nullptr) {
      DispatchMessage(platform::kMsgCommand, kIdOk, 0);
    } else if (button->isEnabled()) {
      DispatchMessage(platform::kMsgCommand, static_cast<platform::WParam>(ControlId(button)), 0);
    }
    return;
  }
  if (key == Qt::Key_Escape) {
    QWidget* cancel = GetDlgItem(kIdCancel);
    if (cancel == nullptr || cancel->isEnabled()) DispatchMessage(platform::kMsgCommand, kIdCancel, 0);
    return;
  }
  CTemplateWnd::OnKeyDown(key, modifiers, autoRepeat);
}

void CDialog::OnClose() {
  QWidget* cancel = GetDlgItem(kIdCancel);
  if (cancel == nullptr || cancel->isEnabled()) DispatchMessage(platform::kMsgCommand, kIdCancel, 0);
}

}  // namespace controls
