#pragma once
// The pop-up menus of the buttons of a hypertext tool bar or page: the menu of a button shows at
// the button, whose rectangle the settings file "FilterMenu.cfg" lists in the tracker's section
// (one key a button: "left,top,right,bottom" in the owner's client coordinates). A second click on
// the button of the menu that is open closes it instead of opening it again. TrackSkinnedPopupMenu
// shows a menu and answers the chosen command. User-interface thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace controls {
class COrvMenu;
}  // namespace controls

namespace html {

// Shows the menu at the screen point for the window and answers the chosen command, 0 for none.
int TrackSkinnedPopupMenu(QWidget* window, controls::COrvMenu* menu, int x, int y, std::uint32_t flags, int reserved);

// What the tracker asks of the desktop (tests replace it): the cursor's screen position, the menu
// shown (answering the command), the milliseconds of a steady clock.
struct MenuTrackerDesk {
  std::function<QPoint()> cursor;
  std::function<int(QWidget* owner, controls::COrvMenu* menu, int x, int y, std::uint32_t flags)> show;
  std::function<std::int64_t()> nowMs;
};
MenuTrackerDesk SetMenuTrackerDesk(MenuTrackerDesk desk);

class CFilterMenuTracker {
 public:
  CFilterMenuTracker();
  ~CFilterMenuTracker();

  // Remembers the owner window and the settings section of its buttons.
  void Bind(QWidget* owner, const std::string& section, int flag);
  // Shows the menu at the button under the cursor (at x, y, screen, when no button is there) and
  // answers the chosen command; 0 when the cursor is on the button of the menu that is open (or
  // that the same click just closed), which closes it.
  int TrackMenu(const std::string& key, controls::COrvMenu* menu, int x, int y, std::uint32_t flags);

  bool IsOpen() const { return m_open; }
  const std::string& OpenKey() const { return m_openKey; }
  // The buttons of the section (loaded on first use), by key.
  const std::map<std::string, QRect>& Buttons();

 private:
  QPoint CursorInOwner() const;

  QPointer<QWidget> m_owner;
  std::string m_section;
  int m_flag = 0;
  bool m_loaded = false;
  std::map<std::string, QRect> m_buttons;
  bool m_open = false;
  std::string m_openKey;
  QRect m_openButton;
  controls::COrvMenu* m_openMenu = nullptr;
  // The menu that closed last without a choice: a click on its button just then closed it.
  std::string m_closedKey;
  QRect m_closedButton;
  std::int64_t m_closedAtMs = -1;
};

}  // namespace html
