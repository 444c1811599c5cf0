#include "html/CFilterMenuTracker.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>

#include <charconv>
#include <optional>
#include <vector>

#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"

namespace html {
namespace {

// A click that closes a menu reaches the page as a link a moment later.
constexpr std::int64_t kClosingClickMs = 500;

std::int64_t SteadyMs() {
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return clock.elapsed();
}

MenuTrackerDesk& Desk() {
  static MenuTrackerDesk desk{
      [] { return QCursor::pos(); },
      [](QWidget* owner, controls::COrvMenu* menu, int x, int y, std::uint32_t flags) {
        return TrackSkinnedPopupMenu(owner, menu, x, y, flags, 0);
      },
      &SteadyMs};
  return desk;
}

// "left,top,right,bottom": four integers; nothing for any other text.
std::optional<QRect> ParseButton(const std::string& text) {
  std::vector<int> numbers;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end && numbers.size() < 5) {
    while (at < end && (*at == ' ' || *at == ',')) ++at;
    if (at == end) break;
    int value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at) return std::nullopt;
    numbers.push_back(value);
    at = next;
  }
  if (numbers.size() != 4 || numbers[2] <= numbers[0] || numbers[3] <= numbers[1]) return std::nullopt;
  return QRect(QPoint(numbers[0], numbers[1]), QPoint(numbers[2] - 1, numbers[3] - 1));
}

}  // namespace

int TrackSkinnedPopupMenu(QWidget* window, controls::COrvMenu* menu, int x, int y, std::uint32_t flags, int) {
  if (menu == nullptr) return 0;
  // The chosen command always comes back to the caller.
  return menu->TrackPopupMenu(flags | controls::tpm::kReturnCmd, x, y, window);
}

MenuTrackerDesk SetMenuTrackerDesk(MenuTrackerDesk desk) {
  MenuTrackerDesk before = Desk();
  Desk() = std::move(desk);
  return before;
}

CFilterMenuTracker::CFilterMenuTracker() = default;
CFilterMenuTracker::~CFilterMenuTracker() = default;

void CFilterMenuTracker::Bind(QWidget* owner, const std::string& section, int flag) {
  m_owner = owner;
  m_section = section;
  m_flag = flag;
  m_loaded = false;
  m_buttons.clear();
}

const std::map<std::string, QRect>& CFilterMenuTracker::Buttons() {
  if (!m_loaded && !m_section.empty()) {
    m_loaded = true;
    const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "FilterMenu.cfg";
    for (const auto& [key, value] : platform::ReadProfileSection(path, m_section)) {
      if (const std::optional<QRect> button = ParseButton(value)) m_buttons[key] = *button;
    }
  }
  return m_buttons;
}

QPoint CFilterMenuTracker::CursorInOwner() const {
  const QPoint screen = Desk().cursor ? Desk().cursor() : QPoint();
  return m_owner != nullptr ? m_owner->mapFromGlobal(screen) : screen;
}

int CFilterMenuTracker::TrackMenu(const std::string& key, controls::COrvMenu* menu, int x, int y,
                                  std::uint32_t flags) {
  if (menu == nullptr) return 0;
  const QPoint cursor = CursorInOwner();
  const std::int64_t now = Desk().nowMs ? Desk().nowMs() : 0;
  if (m_open && key == m_openKey && m_openButton.contains(cursor)) {
    // The second click on the button of the open menu closes it.
    if (m_openMenu != nullptr && m_openMenu->Menu() != nullptr) m_openMenu->Menu()->close();
    return 0;
  }
  if (!m_open && m_closedAtMs >= 0 && key == m_closedKey && m_closedButton.contains(cursor) &&
      now - m_closedAtMs <= kClosingClickMs) {
    // The click that closed the menu reached its button afterwards: it stays closed.
    m_closedAtMs = -1;
    return 0;
  }
  QRect button;
  for (const auto& [name, rect] : Buttons()) {
    if (rect.contains(cursor)) {
      button = rect;
      break;
    }
  }
  QPoint at(x, y);
  if (!button.isNull() && m_owner != nullptr) at = m_owner->mapToGlobal(button.bottomLeft() + QPoint(0, 1));
  m_open = true;
  m_openKey = key;
  m_openButton = button;
  m_openMenu = menu;
  const int chosen = Desk().show ? Desk().show(m_owner, menu, at.x(), at.y(), flags) : 0;
  m_open = false;
  m_openMenu = nullptr;
  if (chosen == 0) {
    m_closedKey = key;
    m_closedButton = button;
    m_closedAtMs = Desk().nowMs ? Desk().nowMs() : 0;
  } else {
    m_closedAtMs = -1;
  }
  return chosen;
}

}  // namespace html
