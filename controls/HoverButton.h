#pragma once
// CHoverButton: the hover-highlighted button of the docking dialog bars. For the indicator
// commands it opens a pop-up menu of indicator formulas instead of clicking. No bar of the program
// installs that menu (InstallHoverButtonMenuHandler): a press clicks.

#include <QtWidgets/QPushButton>
#include <cstdint>
#include <functional>

#include "controls/skin/DrawGuards.h"

namespace controls {

class CHoverButton;

// Opens the menu of a command at the button's lower-left corner; true when the command has one.
// The program installs none: no button opens a menu.
using HoverButtonMenuHandler = std::function<bool(CHoverButton& button, std::uint32_t commandId)>;
void InstallHoverButtonMenuHandler(HoverButtonMenuHandler handler);
// The commands whose press opens a menu: the three indicator lists and the function list.
bool HoverButtonOpensMenu(std::uint32_t commandId);

class CHoverButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CHoverButton(std::uint32_t commandId, QWidget* parent = nullptr);
  ~CHoverButton() override;

  std::uint32_t CommandId() const { return m_commandId; }
  bool IsHover() const { return m_tracker.IsHover(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  CHoverTracker m_tracker;
  std::uint32_t m_commandId;
};

}  // namespace controls
