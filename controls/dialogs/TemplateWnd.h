#pragma once
// CTemplateWnd: a window whose controls come from a dialog template: the common ground of dialogs,
// property sheets and pages, and dialog bars. It builds the controls, finds them by id, turns
// button clicks into commands (kMsgCommand with the control id), exchanges data with the objects
// of the derived class (DoDataExchange), and lets the derived class see key messages before the
// control with the focus does (PreTranslateMessage).
//
// The window can be created again after it was destroyed (a dialog shown once more): the controls
// of the earlier creation go, controls bound to the object's members are bound afresh.

#include <QtCore/QPointer>
#include <cstdint>
#include <string>
#include <vector>

#include "controls/dialogs/DialogTemplate.h"
#include "platform/Window.h"

namespace controls {

class CDataExchange;

// Key messages as the window's keyboard filter sees them.
namespace key_msg {
inline constexpr platform::MessageId kKeyF1 = 0x004D;  // F1 pressed (the help key)
inline constexpr platform::MessageId kKeyDown = 0x0100;
inline constexpr platform::MessageId kKeyUp = 0x0101;
inline constexpr platform::MessageId kSysKeyDown = 0x0104;  // with Alt held
inline constexpr platform::MessageId kSysKeyUp = 0x0105;
inline constexpr platform::MessageId kFirstKeyMessage = 0x0100;
inline constexpr platform::MessageId kLastKeyMessage = 0x0109;
}  // namespace key_msg

struct KeyMessage {
  platform::MessageId message = key_msg::kKeyDown;
  int key = 0;  // a Qt::Key value
  Qt::KeyboardModifiers modifiers;
  QWidget* target = nullptr;  // the control the key goes to
};

// Control ids the framework gives meaning to.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 9;

class CTemplateWnd : public platform::Window {
  Q_OBJECT
 public:
  explicit CTemplateWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~CTemplateWnd() override;

  // Whether the window was created and is not destroyed.
  bool IsCreated() const { return m_created && !IsDestroyed(); }
  // The template the window was created from (null before).
  const DialogTemplate* Template() const { return m_created ? &m_template : nullptr; }

  // The control with an id (the first one when ids repeat), or null.
  QWidget* GetDlgItem(int id) const;
  std::string GetDlgItemText(int id) const;
  void SetDlgItemText(int id, const std::string& text);
  // Dialog units of the window's font in pixels.
  QRect MapDialogRect(const QRect& units) const { return m_units.ToPixels(units); }
  const DialogUnits& Units() const { return m_units; }

  // Moves data between the controls and the object: save = true reads the controls (and may
  // fail validation), false fills them. Binding of controls (DDX_ControlEx) happens here too.
  bool UpdateData(bool save = true);

 protected:
  // Builds the window from a template (client size, caption, controls); the controls of an
  // earlier creation go first. A destroyed window comes alive again.
  void BuildFromTemplate(const DialogTemplate& dialogTemplate);
  virtual void DoDataExchange(CDataExchange& exchange);
  // Sees key messages meant for the window or its controls before they do; true swallows one.
  virtual bool PreTranslateMessage(const KeyMessage& message);

  void OnDestroy() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Makes button clicks of the control arrive as commands with its id.
  void WireCommand(QWidget* control);
  void MarkCreated(bool created) { m_created = created; }

 private:
  friend bool DDX_ControlEx(CDataExchange& exchange, int id, QWidget& control);
  void ReleaseControls();

  bool m_created = false;
  DialogTemplate m_template;
  DialogUnits m_units{6, 12};
  std::vector<QPointer<QWidget>> m_templateItems;  // built from the template
  std::vector<QPointer<QWidget>> m_boundControls;  // the derived class's own, bound in their place
  bool m_filtering = false;
  // The key of the last shortcut check and whether the window took it.
  int m_overrideKey = 0;
  bool m_overrideTaken = false;
};

// A data exchange between a window's controls and its object: the direction and whether it failed.
class CDataExchange {
 public:
  CDataExchange(CTemplateWnd* window, bool saveAndValidate) : m_pDlgWnd(window), m_bSaveAndValidate(saveAndValidate) {}
  CTemplateWnd* m_pDlgWnd;
  bool m_bSaveAndValidate;
  void Fail() { m_failed = true; }
  bool Failed() const { return m_failed; }

 private:
  bool m_failed = false;
};

// Binds a control object of the window's class to the template control with the id: the object
// takes the control's place (geometry, text, state, style, id, position in the focus order) and the
// template's control goes. Nothing happens when the object has a window already. A missing id
// fails the exchange (false).
bool DDX_ControlEx(CDataExchange& exchange, int id, QWidget& control);

}  // namespace controls
