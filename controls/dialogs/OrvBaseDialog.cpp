#include "controls/dialogs/OrvBaseDialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolButton>

#include "controls/DataTip.h"
#include "controls/Resources.h"
#include "controls/dialogs/DialogTip.h"
#include "controls/dialogs/HelpMark.h"

namespace controls {
namespace {

bool DrawsHelpMark(const DialogTemplate* dialogTemplate) {
  if (dialogTemplate == nullptr) return false;
  constexpr std::uint32_t kNeeded = dialog_style::kMinimizeBox | dialog_style::kMaximizeBox |
                                    dialog_style::kSysMenu | dialog_style::kContextHelp;
  return (dialogTemplate->style & kNeeded) == kNeeded;
}

}  // namespace

const platform::CRuntimeClass COrvBaseDialog::kRuntimeClass{"COrvBaseDialog", sizeof(COrvBaseDialog), 0,
                                                            &platform::CObject::kRuntimeClass, nullptr};
[[maybe_unused]] static const bool kBaseDialogRegistered = platform::RegisterRuntimeClass(&COrvBaseDialog::kRuntimeClass);

COrvBaseDialog::COrvBaseDialog() = default;

COrvBaseDialog::COrvBaseDialog(int templateId, QWidget* parent) : CDialog(templateId, parent) {}

COrvBaseDialog::~COrvBaseDialog() { m_ButtonSkinner.Detach(this); }

const std::string& COrvBaseDialog::ModuleName() {
  static const std::string name = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString();
  return name;
}

void COrvBaseDialog::FreeHelpImageList() { FreeHelpMarkPicture(); }

std::string COrvBaseDialog::HelpKey() const { return ModuleName() + "-" + std::to_string(m_nIDHelp); }

int COrvBaseDialog::DoModal() {
  return DoModalWith([this](std::uint32_t flags) { return RunModalLoopEx(flags); });
}

bool COrvBaseDialog::CreateModeless() { return false; }

int COrvBaseDialog::RunModalLoopEx(std::uint32_t flags) { return RunModalLoop(flags); }

void COrvBaseDialog::ShowForModalLoop() {
  ShowDialog(sw::kShowNormal);
  update();
}

bool COrvBaseDialog::ShowDialog(int command) {
  const bool wasVisible = isVisible();
  if (command == sw::kHide) {
    hide();
    return wasVisible;
  }
  if (command == sw::kMinimize) {
    showMinimized();
    return wasVisible;
  }
  if (!IsCreated()) return false;
  if (isMinimized()) command = sw::kRestore;
  switch (command) {
    case sw::kShowMinimized:
      showMinimized();
      break;
    case sw::kShowMaximized:
      showMaximized();
      break;
    case sw::kShowNoActivate:
      setAttribute(Qt::WA_ShowWithoutActivating, true);
      show();
      setAttribute(Qt::WA_ShowWithoutActivating, false);
      break;
    case sw::kShowNormal:
    case sw::kRestore:
      showNormal();
      break;
    default:
      show();
      break;
  }
  return wasVisible;
}

int COrvBaseDialog::ShowDialogCmd(int command) {
  if (!IsCreated()) {
    m_nFlags = wnd_flag::kContinueModal;
    return DoModal();
  }
  constexpr std::uint32_t kModal = wnd_flag::kContinueModal | wnd_flag::kModalLoop;
  if (command == kDialogCmdCancel) {
    m_nCloseState = 1;
    if (!(m_nFlags & wnd_flag::kContinueModal)) {
      CDialog::OnCancel();
    } else {
      EndModalLoop(kIdCancel);
    }
    return 0;
  }
  if (command == kDialogCmdEndOk) {
    m_nCloseState = 1;
    EndModalLoop(kIdOk);
    return 0;
  }
  if (command == sw::kHide || command == sw::kMinimize) {
    m_nFlags &= ~kModal;
    WakeModalLoops();
    ShowDialog(command);
    return 0;
  }
  if (command >= 1 && command <= 5) {
    m_nFlags = wnd_flag::kContinueModal;
    m_nModalResult = -1;
    ShowDialog(command);
    m_nFlags &= ~kModal;
    WakeModalLoops();
    setFocus();
    // The loop runs from the dialog's own message, so the caller goes on at once.
    platform::PostMessage(Handle(), OpenDataTipMessage(), OpenDataTipMessage(), modal_flag::kShowOnIdle | modal_flag::kNoEnterIdle);
    if (m_nCloseState == 1 && IsCreated()) DestroyWindow();
    return 0;
  }
  return 0;
}

void COrvBaseDialog::StopModalLoop(int) {
  m_nFlags = 0;
  if (IsCreated()) WakeModalLoops();
}

platform::LResult COrvBaseDialog::OnOpenDataTip(platform::WParam wParam, platform::LParam lParam) {
  if (wParam == OpenDataTipMessage()) {
    RunModalLoopEx(static_cast<std::uint32_t>(lParam));
    return 0;
  }
  if (lParam != 0) {
    *reinterpret_cast<std::string*>(lParam) = HelpKey();
    return lParam;
  }
  return 0;
}

platform::LResult COrvBaseDialog::OnMessage(platform::MessageId message, platform::WParam wParam,
                                            platform::LParam lParam) {
  if (message == OpenDataTipMessage()) return OnOpenDataTip(wParam, lParam);
  return CDialog::OnMessage(message, wParam, lParam);
}

bool COrvBaseDialog::PreTranslateMessage(const KeyMessage& message) {
  if (message.message == key_msg::kKeyF1) {
    if (!(message.modifiers & Qt::ShiftModifier)) return true;
  } else if (message.message >= key_msg::kFirstKeyMessage && message.message <= key_msg::kLastKeyMessage) {
    const bool press = message.message == key_msg::kKeyDown || message.message == key_msg::kSysKeyDown;
    if (m_hAccel != nullptr && press &&
        TranslateAccelerator(*this, *m_hAccel, QKeyCombination(message.modifiers, static_cast<Qt::Key>(message.key)))) {
      return true;
    }
  }
  return CDialog::PreTranslateMessage(message);
}

void COrvBaseDialog::OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  if (key == Qt::Key_F1) {
    HelpInfo info;
    info.controlId = ControlId(focusWidget());
    info.mousePos = QCursor::pos();
    OnHelpInfo(&info);
    return;
  }
  CDialog::OnKeyDown(key, modifiers, autoRepeat);
}

bool COrvBaseDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
    const QImage icon = LoadBitmapResource(kIconProgram);
    if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
  }
  m_ButtonSkinner.Attach(this);
  PlaceHelpMark();
  return true;
}

void COrvBaseDialog::PlaceHelpMark() {
  if (!DrawsHelpMark(Template())) {
    if (m_helpMark) m_helpMark->hide();
    return;
  }
  if (!m_helpMark) {
    m_helpMark = CreateHelpMark(this, [this](QPoint screenPoint) { OnNcLButtonDown(hit::kHelp, screenPoint); });
  }
  controls::PlaceHelpMark(m_helpMark, this);
  m_helpMark->show();
}

void COrvBaseDialog::OnSize(int width, int height) {
  CDialog::OnSize(width, height);
  if (m_helpMark && m_helpMark->isVisible()) PlaceHelpMark();
}

bool COrvBaseDialog::OnHelpInfo(const HelpInfo*) { return true; }

void COrvBaseDialog::OnHelp() {}

std::uint32_t COrvBaseDialog::OnNcHitTest(QPoint) { return hit::kClient; }

void COrvBaseDialog::OnNcLButtonDown(std::uint32_t hitTest, QPoint screenPoint) {
  const DialogTemplate* own = Template();
  const bool contextHelp = own != nullptr && (own->style & dialog_style::kContextHelp);
  if (contextHelp && hitTest != hit::kHelp && InHelpColumn(QRect(mapToGlobal(QPoint(0, 0)), size()), screenPoint)) {
    hitTest = hit::kHelp;
  }
  if (hitTest != hit::kHelp) {
    if (hitTest == hit::kCaption) {
      m_dragging = true;
      m_dragOffset = screenPoint - pos();
    }
    return;
  }
  std::string key;
  platform::SendMessage(Handle(), OpenDataTipMessage(), 0, reinterpret_cast<platform::LParam>(&key));
  ShowContextHelp(key, screenPoint);
}

void COrvBaseDialog::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (button == Qt::LeftButton) {
    const QPoint screenPoint = mapToGlobal(point);
    const std::uint32_t where = OnNcHitTest(screenPoint);
    if (where != hit::kClient) {
      OnNcLButtonDown(where, screenPoint);
      return;
    }
  }
  CDialog::OnMouseDown(button, point, modifiers);
}

void COrvBaseDialog::OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  if (m_dragging && (buttons & Qt::LeftButton)) {
    move(mapToGlobal(point) - m_dragOffset);
    return;
  }
  m_dragging = false;
  CDialog::OnMouseMove(point, buttons, modifiers);
}

void COrvBaseDialog::OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  m_dragging = false;
  CDialog::OnMouseUp(button, point, modifiers);
}

bool COrvBaseDialog::OnCommand(std::uint32_t id) {
  if (id == kIdHelp) {
    OnHelp();
    return true;
  }
  return CDialog::OnCommand(id);
}

void COrvBaseDialog::OnOK() {
  if (IsSelfOwning()) {
    DestroyWindow();
    return;
  }
  CDialog::OnOK();
}

void COrvBaseDialog::OnCancel() {
  BeforeCancel();
  if (IsSelfOwning()) {
    DestroyWindow();
    return;
  }
  CDialog::OnCancel();
}

void COrvBaseDialog::BeforePostNcDestroy() {}

void COrvBaseDialog::BeforeCancel() {}

void COrvBaseDialog::PostNcDestroy() {
  BeforePostNcDestroy();
  if (IsSelfOwning()) {
    m_pOwnerSlot.Clear();
    deleteLater();
  }
}

void COrvBaseDialog::OnDestroy() {
  m_ButtonSkinner.Detach(this);
  ShowDialogTip(0, 0, "", "", 0, nullptr, this);
  CDialog::OnDestroy();
}

}  // namespace controls
