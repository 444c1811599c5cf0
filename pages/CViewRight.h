#pragma once
// The narrow right-hand page beside a chart: its main object is the right-hand panel manager,
// which shows one picture (a panel mode, 40000-40056) of the current instrument at a time. The
// pictures that are child windows (the hosted window of 40007, the pages of 40030 and up) are kept
// by picture id and shown, moved and hidden as the manager lays the page out.

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "pages/CViewCutPage.h"
#include "platform/Window.h"

class QTabBar;

namespace pages {

class CViewRight;

// A picture of the right-hand page: its id (a panel mode), the one-character text of its tab and its
// full title.
struct RightPicture {
  int id;
  const char* tab;
  const char* title;
};
// Every picture, and those a market class offers (the tab strip's menu lists them).
const RightPicture* FindRightPicture(int id);
std::vector<int> RightPicturesOfMarket(std::uint16_t marketType);
// The tabs of the strip for an instrument of the market type on a page of the style: the quote
// picture of the market class first, then the tabs of the right-hand strips' rule
// (RightTabIdsOfMarket; `simple` for an index, which shows its trend only); the information page
// alone while the side pane shows nothing else.
std::vector<int> RightTabsOfMarket(std::uint16_t marketType, int style, bool simple);
// The tabs the user laid out in "RightTabFile.cfg" (section "个股", key "%i-%hx": 1 for the strip
// beside the intraday page, else 0, and the market class) for the strip of an instrument of the
// market type: the pictures of the rows' leading numbers, in order, unknown ones and repeats left
// out; empty when the group has none.
std::vector<int> ConfiguredRightTabs(bool trendPage, std::uint16_t marketType);

// Makes the window of a window picture (40007 the information page, 40030-40048 the right-hand
// panel windows) as a child of the page; null when there is none. Installed with the right-hand
// panel windows (InstallRightPanelWindows); a picture without a window shows nothing but its area.
using RightPictureWindowMaker = std::function<platform::Window*(int pictureId, CViewRight& page)>;
// With ids, only those pictures have windows (the others say that they are not available); without, every
// window picture may have one.
void InstallRightPictureWindowMaker(RightPictureWindowMaker maker, std::vector<int> ids = {});
bool HasRightPictureWindowMaker();
// Whether the installed maker makes the window of the picture.
bool HasRightPictureWindowMaker(int pictureId);
// Gives the window of a window picture the page's instrument when the picture is shown (its panel
// made active). Installed with the right-hand panel windows, beside the window maker.
using RightPictureActivator =
    std::function<void(platform::Window* window, int pictureId, const foundation::CStockRecord* stock)>;
void InstallRightPictureActivator(RightPictureActivator activator);
// The pictures that are windows of the page: the hosted window of 40007 and the pages of
// 40029-40048.
bool IsWindowPicture(int id);

// The option "右边小图只显示ie页面": the right-hand page shows the HTML page (40007) only.
bool RightPageHtmlOnly();
// The view flag of a right-hand page that shows the HTML page only.
inline constexpr std::uint32_t kViewFlagHtmlOnly = 0x2000000;

inline constexpr int kFirstRightPicture = 40000;
inline constexpr int kLastRightPicture = 40056;

class CViewRight : public CViewCutPage {
  Q_OBJECT
 public:
  explicit CViewRight(QWidget* parent = nullptr);
  ~CViewRight() override;

  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Keeps the window of a picture: 1. When the id has a window already, the given one is destroyed
  // instead (0); a null window registers nothing (0).
  int RegisterWindow(int id, platform::Window* window);
  platform::Window* FindWindow(int id) const;
  // Destroys every picture window.
  void DestroyWindows();
  int CurrentPicture() const { return m_picture; }
  // Chooses a picture: a window picture gets its window (made when missing), the panel manager
  // shows the picture, the page is redrawn.
  void SelectRightPicture(int id);

  // Makes the page's panel manager for the page's instrument.
  void OnInitialUpdate() override;
  // The page's panel manager takes the record's instrument (its main object stays the manager);
  // a picture id in the record's flags (40000-40056) is chosen.
  void ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                  bool forceIntraday) override;
  bool NeedsMainObjectSwitch(const settings::CodeRecord& record) const override { return false; }
  // The tabs follow the instrument's market before the page is laid out.
  void RecalcLayout(const QRect& rect, int value) override;
  // The manager's page commands: the hosted window of 40007 (made, shown, hidden, destroyed), the
  // windows of 40030-40048 shown in their areas or hidden, and the data request of the panels
  // 40031, 40033 and 40034 (a record whose code is the panel id), asked of the panel window with
  // "ORV_PARENT_MSG"; 1 when a window took the command.
  int DoPageCommand(int command, views::PanelPageCommand* record) override;
  // The page's part, then the current picture; loading selects it again.
  bool Serialize(platform::Archive& archive) override;
  bool IsRightHandPage() const override { return true; }
  // --- The tab strip at the bottom of the page (CViewRightTabs.cpp) ---
  // The strip of one-character tabs that chooses the picture; its right-click menu lists every
  // picture of the instrument's market. A tab of a window picture that no maker gives a window
  // says that it is not available.
  QWidget* GetSecondBar() const override;
  // The strip lies along the bottom of the page.
  void LayoutBars() override;
  // Builds the tabs for the instrument's market: those the user laid out for the strip's group,
  // else the market's own (again when they changed).
  void RebuildTabs();
  // The picture of a tab or of the strip's menu, as the user chose it.
  void ChooseRightPicture(int id);

  // --- Keys, the wheel and the child windows (CViewRightKeys.cpp) ---
  // The page's keys: F1-F24 to the page view; Up and Down to the window of the shown picture (else
  // the panel manager); '+' and '-' of the keypad choose the next and the previous tab, round at
  // either end. In a unit of a split page (view flag 2), Page Up and Page Down give the panel the
  // previous or next instrument of the page's list (index-like instruments are not taken) and
  // announce it to the linked-quote window, Esc steps back.
  int OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) override;
  // A wheel over the window of the shown picture moves its rows, one Up or Down key per whole
  // notch, and is taken even for less than a notch; elsewhere the page view's wheel.
  int OnPageWheel(std::uint32_t flags, int delta, QPoint global) override;
  // The window of a picture: the registered one; for the pie chart (40035) it is made on first
  // use (the panel class "CWndPieChart" by name where it is registered, over the order-size
  // picture's pie), and handed the record when one is given. Null for any other picture without a
  // window.
  platform::Window* GetChildWindow(int id, const void* record);
  // The page as the right-hand part of a Level-2 panel: no tab strip, the panel manager of the
  // panel kind (none for 0).
  void InitialUpdateWithPanel(int kind);
  // The page as the content of a docking bar: no scrolling, the panel manager of the panel kind
  // for the page's instrument (InitialUpdateWithPanel).
  void CreatePanelManager(int kind);
  // Lets go of the panel manager and the picture windows (before the page is deleted).
  void ReleasePanels();
  // The panel manager takes the instrument, an index-like one aside (the page shows the panels of
  // the chart's shares); nothing in table mode. Always 0.
  int SetPageStock(const foundation::CStockRecord* stock, std::uint32_t flags) override;
  // The tab chosen by the keys ('+' forward, '-' back): its index, -1 without tabs.
  int StepTab(bool forward);

  // --- The picture item chosen for the chart page beside it (CViewRightPanelItem.cpp) ---
  // The cost-distribution picture (40008) is chosen, as its tab would be: 40008. Any other id: -1.
  int SelectPanelItem(int data) override;

 protected:
  void OnDestroy() override;
  // The strip's right button opens its menu (and no page menu).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowTabMenu(QPoint global);
  void MarkCurrentTab();
  // The first of the pictures that the page shows now (as its panel manager says), 0 for none.
  int ShownRightPicture(const std::vector<int>& candidates) const;

  bool m_usesTabStrip = true;
  std::map<int, QPointer<platform::Window>> m_windows;
  int m_picture = kFirstRightPicture;
  QPointer<QTabBar> m_tabs;
  std::uint16_t m_tabsMarket = 0;  // the market class the tabs were built for
  bool m_tabsCost = false;
  bool m_tabsHtmlOnly = false;
};

}  // namespace pages
