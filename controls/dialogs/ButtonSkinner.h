#pragma once
// CButtonSkinner: gives every plain push button of a dialog (and of the group boxes inside it) a
// shaded face when the dialog initialises, and takes the faces off again when it is destroyed.
// Check boxes, radio buttons, flat, checkable and owner-drawn buttons (buttons of our own classes)
// keep their look; nested dialogs are not entered.

#include <QtCore/QObject>
#include <map>
#include <memory>

class QPushButton;
class QWidget;

namespace controls {

class CSkinButton;

class CButtonSkinner {
 public:
  CButtonSkinner();
  virtual ~CButtonSkinner();
  CButtonSkinner(const CButtonSkinner&) = delete;
  CButtonSkinner& operator=(const CButtonSkinner&) = delete;

  // Skins the plain push buttons among the dialog's children and inside its group boxes.
  void Attach(QWidget* dialog);
  // true when the window is a plain push button that was not skinned yet and now is.
  bool AttachButton(QWidget* window);
  // Takes the faces off the buttons inside the dialog.
  void Detach(QWidget* dialog);
  bool DetachButton(QWidget* window);

  bool IsSkinned(const QWidget* window) const;
  CSkinButton* SkinOf(const QWidget* window) const;
  std::size_t Count() const { return m_buttons.size(); }

 private:
  void AttachChildren(QWidget* parent);

  std::map<const QObject*, std::unique_ptr<CSkinButton>> m_buttons;
  // Forgets buttons destroyed while skinned.
  QObject m_watcher;
};

}  // namespace controls
