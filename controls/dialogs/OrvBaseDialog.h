#pragma once
// COrvBaseDialog: the base of the system's dialogs. Over the framework dialog it adds, for every
// dialog at once: its own modal loop, so that a dialog created modeless can later run modally and
// be closed again by command codes (ShowDialogCmd); self-deleting modeless use (a dialog given its
// owner's slot deletes itself when its window is destroyed and empties the slot); shaded faces on
// its plain push buttons; context help from "HelpID.cfg" through the help mark (a "?" button in the
// dialog's top strip stands for the caption's help mark); F1 swallowed unless Shift is held; an
// optional accelerator table; and the program icon.

#include <QtCore/QPointer>
#include <cstdint>
#include <functional>
#include <string>

#include "controls/dialogs/Accelerators.h"
#include "controls/dialogs/ButtonSkinner.h"
#include "controls/dialogs/Dialog.h"
#include "controls/dialogs/HelpMark.h"
#include "platform/RuntimeClass.h"

#include <QtWidgets/QToolButton>

namespace controls {

// Show commands of ShowDialog and ShowDialogCmd.
namespace sw {
inline constexpr int kHide = 0;
inline constexpr int kShowNormal = 1;
inline constexpr int kShowMinimized = 2;
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowNoActivate = 4;
inline constexpr int kShow = 5;
inline constexpr int kMinimize = 6;
inline constexpr int kRestore = 9;
}  // namespace sw

// Codes of ShowDialogCmd beyond the show commands.
inline constexpr int kDialogCmdCancel = 18;   // ends the dialog as cancelled
inline constexpr int kDialogCmdEndOk = 273;   // ends the modal loop with 1

// What a help request (F1 with Shift) carries.
struct HelpInfo {
  int controlId = 0;    // the control with the focus
  QPoint mousePos;      // screen coordinates
};

// The program icon every dialog shows.
inline constexpr int kIconProgram = 10111;

class COrvBaseDialog : public CDialog, public platform::CObject {
  Q_OBJECT
 public:
  // The slot an owner keeps its pointer to a self-owning dialog in: the dialog empties it when it
  // deletes itself, so the owner makes a new dialog next time.
  class OwnerSlot {
   public:
    OwnerSlot() = default;
    template <class T>
    explicit OwnerSlot(T** slot)
        : m_holds([slot] { return *slot != nullptr; }), m_clear([slot] { *slot = nullptr; }) {}
    explicit operator bool() const { return static_cast<bool>(m_holds); }
    bool Holds() const { return m_holds && m_holds(); }
    void Clear() const {
      if (m_clear) m_clear();
    }

   private:
    std::function<bool()> m_holds;
    std::function<void()> m_clear;
  };

  COrvBaseDialog();
  COrvBaseDialog(int templateId, QWidget* parent);
  ~COrvBaseDialog() override;

  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }
  static const platform::CRuntimeClass kRuntimeClass;

  int DoModal() override;
  // Creates the dialog modeless with no parent; the base cannot (false). Dialogs that can create
  // themselves from their template and return the result.
  virtual bool CreateModeless();
  // Shows, hides, runs or closes the dialog by a show command or a code above; 0, or DoModal's
  // result when the window did not exist yet.
  virtual int ShowDialogCmd(int command);
  // Ends a running modal loop at once, whatever its result.
  virtual void StopModalLoop(int unused);

  // The dialog's own modal loop (modal_flag bits).
  int RunModalLoopEx(std::uint32_t flags);
  // Shows the window: kHide and kMinimize at once; other commands only for an existing window, a
  // minimised one is restored. Whether the window was visible before.
  bool ShowDialog(int command);
  // "Open DataTip": with wParam its own number, runs the modal loop with lParam as flags; with
  // wParam 0 and lParam the address of a std::string, writes the dialog's help key there.
  platform::LResult OnOpenDataTip(platform::WParam wParam, platform::LParam lParam);

  // The dialog's help key: the program file's name, "-" and the help id.
  std::string HelpKey() const;
  // The program file's name without its folder, found once.
  static const std::string& ModuleName();
  // Releases the shared picture of the help mark (at exit).
  static void FreeHelpImageList();

  void SetOwnerSlot(OwnerSlot slot) { m_pOwnerSlot = std::move(slot); }
  bool IsSelfOwning() const { return m_pOwnerSlot.Holds(); }
  void SetAccelerators(const AcceleratorTable* table) { m_hAccel = table; }
  std::int8_t CloseState() const { return m_nCloseState; }
  const CButtonSkinner& ButtonSkinner() const { return m_ButtonSkinner; }
  // The stand-in of the caption's help mark, or null while the dialog shows none.
  QToolButton* HelpMark() const { return m_helpMark; }

 protected:
  // Help requests (F1 with Shift): the base does nothing and answers true, so no other help opens.
  virtual bool OnHelpInfo(const HelpInfo* info);
  // The dialog's Help button (IDHELP); the base does nothing.
  virtual void OnHelp();
  // Where a point (screen coordinates) lies; the base answers kClient. A dialog that answers
  // kCaption for a strip can be dragged by it.
  virtual std::uint32_t OnNcHitTest(QPoint screenPoint);
  // A press outside the client part or on the help mark (screen coordinates): context help.
  virtual void OnNcLButtonDown(std::uint32_t hitTest, QPoint screenPoint);
  virtual void BeforePostNcDestroy();
  // First step of a cancel; dialogs release windows they own here.
  virtual void BeforeCancel();

  bool PreTranslateMessage(const KeyMessage& message) override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  void ShowForModalLoop() override;
  bool OnCommand(std::uint32_t id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnDestroy() override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnMouseMove(QPoint point, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) override;
  void OnMouseUp(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) override;
  void OnSize(int width, int height) override;

  const AcceleratorTable* m_hAccel = nullptr;
  std::int8_t m_nCloseState = 0;
  OwnerSlot m_pOwnerSlot;
  CButtonSkinner m_ButtonSkinner;

 private:
  void PlaceHelpMark();

  QPointer<QToolButton> m_helpMark;
  bool m_dragging = false;
  QPoint m_dragOffset;
};

}  // namespace controls
