#pragma once
// CTabRight: the strip of one-character tabs of the right-hand page beside a chart. Every tab
// carries a panel id (40000 and up) as its item data; the strip builds the tabs that suit the
// market and page style of the instrument, and creates the panel windows that some tabs show
// (40030-40034, and the alarm, screening and movement lists 40036-40038 made by class name) as
// children of its host page, which keeps them by id. User-interface thread only.

#include <QtCore/QPointer>

#include <cstdint>
#include <string>
#include <vector>

#include "grids/controls/COrvCoolTab.h"
#include "pages/CViewRight.h"

namespace pages::rightpanels {

class CDefRightBase;

// The one-character text of a tab id (GetRightTabTitle's short form), "" for an unknown id.
std::string RightTabText(int id);

class CTabRight : public grids::COrvCoolTab {
  Q_OBJECT
 public:
  static const platform::CRuntimeClass kRuntimeClass;
  const platform::CRuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

  // Strip style 0x20000 with the system-colour look 0x8000, items 3 pixels apart, settings
  // name "右小图-".
  CTabRight();

  // A tab of the id at the position (-1: the end); 1 and nothing added when the id has a tab.
  int AddTab(std::string_view text, int id, int position);
  // The first tab whose item data is data; -1 when none.
  int FindTabByData(std::uintptr_t data) const;
  // Deletes the id's tab and hides the host's panel of the id; the former index, -1 when no tab
  // has the id or there is no host.
  int RemoveTab(int id);
  // Hides the host's panels of every tab, then deletes all tabs. Nothing without a host.
  void RemoveAllTabs();
  // Creates the panel of the id (40030-40034, 40036-40038; -1 means 40000) as a child of the host, registers it
  // there and adds the id's tab; the panel, or null for an id without one or without a host.
  CDefRightBase* CreatePanelTab(CViewRight* host, int id, int position);
  // With a list: one tab per id, no panels. Without: 40001, 40002, 40004, the value and
  // rights-issue panels, 40008 (unless hidden), the finance panel.
  void BuildTabs(CViewRight* host, const std::vector<int>* ids);
  // The tabs of a page style and market type; 0 without building when both the style and the
  // market class are those of the last build, else 1.
  int BuildTabsForMarket(int simple, int style, std::uint16_t type);
  // The strip's ideal size into `out`; the bottom of `area` (when given) moves up by its height
  // plus 1. Always 0.
  int CalcLayout(QRect& out, QRect* area);

  CViewRight* Host() const { return m_host.data(); }
  void SetHost(CViewRight* host) { m_host = host; }
  // The ids of the tabs in order.
  std::vector<int> TabIds() const;

 private:
  void HideHostPanel(int id);
  bool CostTabHidden() const;

  QPointer<CViewRight> m_host;
  std::int32_t m_lastStyle = -1;
  std::uint16_t m_lastType = 0;
};

// Makes the right-hand page's window pictures (40030-40034, 40036-40038) through its strip of panel
// tabs, installs the alarm panels' part of the page frame, and hands the movement list its filter
// owner when it is shown.
void InstallRightPanelWindows();

}  // namespace pages::rightpanels
