#pragma once
// CDialog: the framework's dialog over a template. It is created modeless (Create) or run modally
// (DoModal: the owner is disabled while the dialog's own event loop runs, and the window is
// destroyed when the loop ends; the object stays with its creator). Enter runs the focused push
// button or the default button (IDOK when there is none), Esc and the close button run IDCANCEL;
// IDOK reads the controls (UpdateData) and ends the dialog, IDCANCEL ends it at once.
//
// The window flag word keeps the modal loop's state as the system's dialogs read and set it:
// wnd_flag::kModalLoop while a modal loop runs, wnd_flag::kContinueModal while it may go on.

#include <QtCore/QPointer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "controls/dialogs/TemplateWnd.h"

class QEventLoop;
class QPushButton;

namespace controls {

namespace wnd_flag {
inline constexpr std::uint32_t kModalLoop = 0x08;
inline constexpr std::uint32_t kContinueModal = 0x10;
}  // namespace wnd_flag

// Flags of the modal loop.
namespace modal_flag {
inline constexpr std::uint32_t kNoEnterIdle = 0x1;  // no idle notice to the owner
inline constexpr std::uint32_t kNoKickIdle = 0x2;   // no idle notice to the dialog
inline constexpr std::uint32_t kShowOnIdle = 0x4;   // shown when the loop first waits
}  // namespace modal_flag

// Messages of the modal loop's idle times.
inline constexpr platform::MessageId kMsgEnterIdle = 0x0121;  // to the owner: wParam 0, lParam the dialog's handle
inline constexpr platform::MessageId kMsgKickIdle = 0x036A;   // to the dialog: lParam the idle count; 0 ends idling

class CDialog : public CTemplateWnd {
  Q_OBJECT
 public:
  CDialog();
  // The template's number is also the dialog's help id.
  CDialog(int templateId, QWidget* parent);
  ~CDialog() override;

  // Creates the dialog modeless from a numbered template or a template in memory; false without a
  // template. A template with dialog_style::kVisible shows at once.
  virtual bool Create(int templateId, QWidget* parent = nullptr);
  virtual bool CreateIndirect(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
  // The template DoModal runs instead of the numbered one.
  void InitModalIndirect(const DialogTemplate& dialogTemplate) { m_indirect = dialogTemplate; }
  // Runs the dialog modally; its result, or -1 when there is no template.
  virtual int DoModal();
  // Ends a modal loop with the result; a modeless dialog hides.
  void EndDialog(int result);

  int TemplateId() const { return m_templateId; }
  int HelpId() const { return m_nIDHelp; }
  QWidget* ParentWnd() const { return m_pParentWnd; }
  void SetParentWnd(QWidget* parent) { m_pParentWnd = parent; }
  std::uint32_t FlagWord() const { return m_nFlags; }
  int ModalResult() const { return m_nModalResult; }
  bool ContinueModal() const { return (m_nFlags & wnd_flag::kContinueModal) != 0; }
  void EndModalLoop(int result);

 protected:
  virtual bool OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // After the window is destroyed; a dialog that owns itself deletes itself here.
  virtual void PostNcDestroy();

  // The modal loop (modal_flag bits): runs until the continue-modal flag is cleared and returns the
  // modal result; 0 when the window does not exist; -1 when the application quits meanwhile.
  int RunModalLoop(std::uint32_t flags);
  // How the loop shows a dialog that is not visible yet when it first waits.
  virtual void ShowForModalLoop();
  // DoModal's steps around a loop (the template, the disabled owner, creation, hiding and
  // destruction), so that a derived dialog can run its own loop in them.
  int DoModalWith(const std::function<int(std::uint32_t flags)>& runLoop);
  // Builds the window from the template and initialises it; the owner is `parent`.
  bool CreateFromTemplate(const DialogTemplate& dialogTemplate, QWidget* parent);
  // Ends every running modal loop of the dialog so that each looks at the flag word again.
  void WakeModalLoops();

  bool OnCommand(std::uint32_t id) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnClose() override;
  void OnPostDestroy() override;

  std::uint32_t m_nFlags = 0;
  int m_nModalResult = -1;
  int m_nIDHelp = 0;

 private:
  struct LoopFrame {
    QEventLoop* loop;
    bool* woken;
  };
  void ApplyWindowFlags(const DialogTemplate& dialogTemplate, QWidget* parent);
  QPushButton* DefaultButton() const;

  int m_templateId = 0;
  std::optional<DialogTemplate> m_indirect;
  QPointer<QWidget> m_pParentWnd;
  std::vector<LoopFrame> m_loops;
};

}  // namespace controls
