#pragma once
// CDlgToolBarInfoTree: the main frame's left tree bar (4101), docked on the left, with the tab
// "资讯" (the information tree of "InfoTree.ini") and the tab "选股" (the stock-pick tree of
// "SelectStockTree.ini"). It takes the answers that reach its trees: stock picks (0x0506) for the
// stock-pick tree and newly received tree files (0x0505), which it reloads. The information
// browser and the page frame add and remove the user's favourites and saved searches below
// "我的资讯" through it. One bar at a time; user-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <string>

#include "info/service/NewsTreeCtrl.h"
#include "platform/Window.h"

class QDockWidget;
class QTabWidget;

namespace childframe {
class CZQChildFrame;
}  // namespace childframe

namespace info {

inline constexpr int kInfoTreeBarId = 4101;
inline constexpr std::uint32_t kCommandToggleInfoTreeBar = 29251;

class CDlgToolBarInfoTree : public platform::Window {
  Q_OBJECT
 public:
  explicit CDlgToolBarInfoTree(QWidget* parent = nullptr);
  ~CDlgToolBarInfoTree() override;

  // The bar while it exists.
  static CDlgToolBarInfoTree* Instance();

  // Fills a tree from a tree file of the settings folder; the last entry appended goes to `last`.
  // Every root item but "我的资讯" (with its subtree) is removed first.
  static void LoadTreeFile(CNewsTreeCtrl& tree, const std::string& fileName, QTreeWidgetItem** last);
  // An entry below the parent label of the information tree; null when none was added.
  QTreeWidgetItem* AddEntry(const std::string& parentLabel, const std::string& label, std::int8_t kind,
                            const std::string& section, bool expand);
  // Removes the entry below the parent ("我的资讯" for an empty label); the entry's node is
  // taken off the item, not destroyed. False when there is no such entry.
  bool RemoveEntry(const std::string& parentLabel, const std::string& label);
  // Reloads the information tree and, when the file named is the stock-pick file, the stock-pick
  // tree too.
  void ReloadTrees(const std::string& receivedFile);

  CNewsTreeCtrl* InfoTree() const { return m_infoTree; }
  CNewsTreeCtrl* StockPickTree() const { return m_pickTree; }
  QTabWidget* Tabs() const { return m_tabs; }

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override;
  void OnSize(int width, int height) override;

 private:
  QTabWidget* m_tabs = nullptr;
  CNewsTreeCtrl* m_infoTree = nullptr;
  CNewsTreeCtrl* m_pickTree = nullptr;
};

// Shows the bar (show 1), hides it (0) or toggles it (-1), creating and docking it on the main
// frame when it is missing; the bar, or null without a main frame.
CDlgToolBarInfoTree* ShowLeftTreeBar(int show);

// Sends the three operations by which the page frame learns that the entry `label` of the group
// was removed.
void SendInfoModuleRemoval(childframe::CZQChildFrame& frame, std::uint32_t operation, const std::string& group,
                           const std::string& label);

// The page frame's answers to "Info Module Operate Message", the left bar's command (29251), the
// page tab bar's formula-tree item (which toggles the bar) and its hooks in the frame's
// program-wide answers; called once by the start-up.
void InstallInfoTreeBar();

}  // namespace info
