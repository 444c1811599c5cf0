#pragma once
// The main-menu page (主菜单): a full-page keyboard menu. Each pop-up of menu 26027 is one level,
// shown as a centred title over one list of numbered entries; Enter or a click on an entry goes
// down a level, sends a command or runs a page specification ("kind;value"), Escape goes back up
// with the entry of the level just left selected. The page keeps the path of pop-up positions from
// the root to the level on show and nothing else; it saves nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "views/CZQBaseView.h"

class QMenu;

namespace charts {
class CDrawList;
}  // namespace charts

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace controls {
class COrvMenu;
}  // namespace controls

namespace pages {

inline constexpr int kMainMenuResource = 26027;
// The id of a level header and of an entry that carries a page specification.
inline constexpr int kMenuTextItemId = 65535;
inline constexpr int kMenuExitCommand = 57665;
inline constexpr std::uint32_t kCommandTrading = 28912;
// Headers are read up to this many characters.
inline constexpr std::size_t kMaxMenuHeader = 127;

// The layout and title a level header ("columns;rows;styles;title") gives.
struct MenuHeader {
  int columns = 0;
  int rows = 0;
  std::uint32_t style = 0;
  std::string title;
};
// Parses a header: decimal columns and rows (anything else is 0), the three-letter style words in
// any case, the title (three spaces when missing after a styles field). A header with fewer than
// three fields keeps `previousTitle`.
MenuHeader ParseMenuHeader(std::string_view header, const std::string& previousTitle);
// The display part of an entry text (before the first "?", or all of it); `text` keeps what
// follows the "?" (the page specification), or becomes empty.
std::string SplitMenuItemText(std::string& text);
// Menu 26027 into the bar: one pop-up, the root level, whose items are the levels below.
void BuildMainMenuPageMenu(QMenu& bar);

// Runs a page specification for the frame: 1 when a page was shown. The chooser and the page
// openers live above this library, which installs the interpreter at start-up; without one no
// specification runs.
using PageSpecRunner = std::function<int(childframe::CZQChildFrame& frame, std::string_view spec)>;
PageSpecRunner InstallPageSpecRunner(PageSpecRunner runner);
int RunPageSpecFor(childframe::CZQChildFrame& frame, std::string_view spec);

// Registers the page's class (made by name for page kind 30121) and its menu resource.
void RegisterMenuPageView();

class CViewMenuPage : public views::CZQBaseView {
  Q_OBJECT
 public:
  explicit CViewMenuPage(QWidget* parent = nullptr);
  ~CViewMenuPage() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Loads the menu and shows the root level with its first entry selected.
  void OnInitialUpdate() override;
  // The title above the list (logical units).
  void OnDrawExtraA(QPainter& painter, const QRect& rect) override;
  // The page's keys after the list had them: Enter, Escape and the scroll keys. 1 when taken.
  int OnViewKey(int key, int repeat, std::uint32_t flags) override;
  void OnViewKeyDown(int key, int repeat, std::uint32_t flags) override;
  // The list's Enter (a click on an entry) runs the selected entry.
  int OnHotKey(int key, int a, int b, views::CZQView* origin) override;
  void OnLButtonDown(std::uint32_t flags, QPoint point) override;
  void OnLButtonDblClk(std::uint32_t flags, QPoint point) override;
  // Names the page frame "主菜单".
  virtual void SetPageCaption();
  // Code 1: the list lays itself out for the size (device units); code 2: no scroll extent.
  void OnViewSize(int code, int width, int height);

  // The page asks for no data.
  childframe::RequestBuffer BuildRequest(std::int8_t, int, childframe::StockItemList&) override { return {}; }
  int CollectRequests(std::int8_t, int, childframe::StockItemList&) override { return 0; }
  void RequestData() override {}
  bool Serialize(platform::Archive&) override { return true; }

  // Builds the current level and selects the entry.
  void ShowLevel(int index);
  // Runs the selected entry; 0 when none is selected.
  int RunSelected();
  // Back to the parent level; 0 at the root.
  int LevelUp();
  bool IsAtRoot() const { return m_path.empty(); }

  const std::string& Title() const { return m_title; }
  const std::vector<unsigned>& LevelPath() const { return m_path; }
  const std::vector<std::string>& Entries() const { return m_entries; }
  int SelectedEntry() const;
  charts::CDrawList* List() const { return m_list.get(); }
  // The scroll code of the last scroll key (low byte horizontal, high byte vertical).
  int LastScrollCode() const { return m_lastScroll; }
  // The title band's rectangle (logical units).
  QRect TitleBand() const;

 protected:
  // The code-entry box's Enter (kKeyMessageDown with the box's key-flag word) and other keys sent
  // as messages.
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ClearList();
  QRect ListArea() const;
  // One scroll call of the view; the page never scrolls, so only the code stays.
  int ScrollBy(int code);
  // Enter; `fromEntry` for the one the code-entry box sends.
  int OnEnter(bool fromEntry);

  std::unique_ptr<controls::COrvMenu> m_root;
  // The level on show: the root or a pop-up inside it (never owning).
  controls::COrvMenu* m_level = nullptr;
  std::vector<unsigned> m_path;
  std::string m_title;
  std::vector<std::string> m_entries;
  std::unique_ptr<charts::CDrawList> m_list;
  bool m_initialised = false;
  int m_lastScroll = -1;
};

}  // namespace pages
