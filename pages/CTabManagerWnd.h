#pragma once
// The main window's bar of page tabs, one per open page, and the named page groups of
// "WindowTab.ini" ("TAB页面分组"): one section per group, each page a key whose name and value are
// the page's name. The bar follows the page area (opening, closing, activating pages) with one
// synchronisation a second after a burst of changes; the tabs of a group stay on the bar when
// their pages close and reopen the page when clicked.

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QTabBar>

#include "grids/controls/COrvCoolTab.h"
#include "frame/CMainFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMdiSubWindow;

namespace pages {

inline constexpr const char* kWindowTabFile = "WindowTab.ini";
inline constexpr const char* kGroupSection = "TAB页面分组";
inline constexpr const char* kGroupKey = "TAB页面分组";
inline constexpr const char* kDefaultGroup = "当前打开分组";
// "AdvanceFile.cfg", section "Tab设置": the arrangement (0 top, 1 bottom, 2 left, 3 right).
inline constexpr const char* kTabSettingSection = "Tab设置";
inline constexpr const char* kTabArrangementKey = "页面页签管理排列";
// The strip's style flags (close boxes 0x8; without them the strip gets its close button).
inline constexpr const char* kTabStyleKey = "页面页签管理项";
// The key prefix of the strip's appearance in "Tab设置".
inline constexpr const char* kTabAppearancePrefix = "页面管理-";
// Non-zero: a strip at the top or on the left starts with the formula-tree item.
inline constexpr const char* kTabFormulaTreeKey = "是否显示公式树项";
// The application profile's section of dynamic items: a key is a caption, its value a page name.
inline constexpr const char* kDynamicItemSection = "TopTabDynamicItem";
inline constexpr const char* kFormulaTreeCaption = "公式树";
// A tab that goes when its page closes (pages that are in no group).
inline constexpr std::uint16_t kTabClosesWithPage = 0x0002;

// What the strip's formula-tree item does: the left tree bar's start-up (info::InstallInfoTreeBar)
// installs the toggle of that bar. Without one (only where the bar is not built) the item says
// "「公式树」暂不可用".
using FormulaTreeHook = std::function<void(QWidget* parent)>;
void InstallFormulaTreeHook(FormulaTreeHook hook);

std::string GetWindowTabIniPath();
// The current group of the application profile.
std::string CurrentPageGroup();
// Adds a page to, or removes it from, the current group; false when no group is named.
bool AddPageNameToGroup(const std::string& name);
bool RemovePageFromGroup(const std::string& name);

class CTabManagerWnd : public QObject {
  Q_OBJECT
 public:
  CTabManagerWnd();
  ~CTabManagerWnd() override;

  // Puts the bar beside the main frame's page area and loads the current group (the first group
  // of the file when the profile names none) without opening its pages; false when already
  // attached or the frame has no page area. With a tab control of the frame's own, the tabs go
  // there instead of onto a strip of the bar's: then a page opened outside the group joins it and
  // a page that closes leaves it, tab and all.
  bool Attach(CMainFrame& frame, QTabBar* control = nullptr);
  void Detach();
  bool IsAttached() const { return m_frame != nullptr; }

  // Loads a group's tabs (pages whose record the page store no longer has are dropped from the
  // group); with `open`, closes every page and opens the group's first page that exists. The group
  // becomes current. Without a page store a page name that is no built-in kind cannot be resolved:
  // its entry stays in the file, its tab shows disabled.
  bool LoadGroup(const std::string& group, bool open);
  // Appends a tab unless one of that page name is there.
  void AddPageTab(const std::string& caption, const std::string& pageName, QWidget* frame, std::uint16_t flags);
  // A page window that now shows a page of another name: the tabs of its former name let it go
  // (one of a page in no group goes with it), and the bar takes it under the new name.
  void RebindPageTab(QWidget* frame, const std::string& pageName);
  // A page renamed: its tabs take the new name (and the new caption where the caption was the name).
  void RenamePageTab(const std::string& oldName, const std::string& newName);
  // Brings the tabs in step with the open pages now.
  void Synchronise();
  // Arms the one-second synchronisation; false when one is pending already.
  bool ArmSync();

  // The bar's own strip (null with the frame's tab control), and the frame's tab control.
  grids::COrvCoolTab* Strip() const { return m_strip.data(); }
  QTabBar* Control() const { return m_control.data(); }
  int TabCount() const { return static_cast<int>(m_tabs.size()); }
  std::string TabPageName(int index) const;
  std::string TabCaption(int index) const;
  // Whether the tab is one of the profile's dynamic items or the formula-tree item.
  bool IsDynamicTab(int index) const;
  bool IsFormulaTreeTab(int index) const;
  // Whether the tab's page could be resolved (a disabled tab when not).
  bool IsTabEnabled(int index) const;
  QWidget* TabFrame(int index) const;
  bool SyncPending() const { return m_timer.isActive(); }

 private:
  enum class TabKind : std::uint8_t { kPage, kDynamic, kFormulaTree };
  struct PageTab {
    std::string caption;
    std::string pageName;
    QPointer<QWidget> frame;
    std::uint16_t flags = 0;
    TabKind kind = TabKind::kPage;
    // The tab has shown a page (a group tab that was never opened has not).
    bool opened = false;
    // A group page that nothing here can resolve: shown disabled, kept in the file.
    bool unresolved = false;
  };
  // The strip of the bar's own beside the page area, in a thin frame around the area.
  grids::COrvCoolTab* CreateTabStrip(CMainFrame& frame);
  // The strip's notices: a tab chosen (-1, -2) or closed (-8).
  void OnStripNotice(int index, int code);
  // A drag moved a tab: the list and the group follow the strip's new order.
  void OnTabMoved(int from, int to);
  // The fixed items of the strip: the formula-tree item and the dynamic items of the profile.
  void AddFixedItems(int arrangement);
  void OnTabClicked(int index);
  void OnSubWindowActivated(QMdiSubWindow* window);
  void Rebuild();

  QPointer<CMainFrame> m_frame;
  QPointer<grids::COrvCoolTab> m_strip;
  QPointer<QTabBar> m_control;
  std::vector<PageTab> m_tabs;
  QTimer m_timer;
  bool m_firstVariant = false;
};

// The bar of the running terminal; null before start-up made one.
CTabManagerWnd* GetTabManagerWnd();
void InstallTabManagerWnd(CTabManagerWnd* bar);

}  // namespace pages
