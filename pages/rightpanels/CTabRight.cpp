#include "pages/rightpanels/CTabRight.h"

#include "charts/rightpanel/CCutRBottom.h"
#include "charts/rightpanel/CCutRMainManager.h"
#include "charts/rightpanel/CDrawRStockName.h"
#include "frame/RegisteredMessages.h"
#include "pages/CZQDocManager.h"
#include "pages/LayoutUnits.h"
#include "pages/rightpanels/AlarmPanels.h"
#include "pages/rightpanels/BigOrderDialogs.h"
#include "pages/rightpanels/RightPanels.h"
#include "platform/Profile.h"
#include "platform/RuntimeClass.h"
#include "settings/CSysConfig.h"
#include "settings/DisplayFlags.h"

namespace pages::rightpanels {

const platform::CRuntimeClass CTabRight::kRuntimeClass =
    platform::MakeRuntimeClass<CTabRight>("CTabRight", &grids::COrvCoolTab::kRuntimeClass);

namespace {

constexpr std::uint32_t kStripStyle = 0x20000;
constexpr std::uint32_t kSystemColourLook = 0x8000;
constexpr int kItemMargin = 3;
constexpr int kQuoteTab = 40000;
constexpr int kTicks = 40001;
constexpr int kPriceTable = 40002;
constexpr int kIndex = 40004;
constexpr int kCost = 40008;

bool IsPanelId(int id) { return id >= kFinancePanel && id <= kValuePanel; }
bool IsAlarmPanelId(int id) { return id >= kAlarmPanel && id <= kMovementPanel; }

// The alarm, screening or movement panel of the id, made by its class name.
CDefRightBase* CreateAlarmPanel(int id, QWidget* parent) {
  std::unique_ptr<platform::CObject> object = platform::CreateObjectByName("CWndAlarmList", &CDefRightBase::kRuntimeClass);
  auto* panel = dynamic_cast<CWndAlarmList*>(object.get());
  if (panel == nullptr) return nullptr;
  static_cast<void>(object.release());
  if (!panel->CreatePanel(parent, id)) {
    delete panel;
    return nullptr;
  }
  return panel;
}

// The label panel of the page's movement mode: it keeps the kind mask and asks for the list.
charts::CDrawRStockName* MovementLabelOf(CViewRight& page) {
  auto* manager = dynamic_cast<charts::CCutRMainManager*>(page.GetRightPanelManager());
  charts::CCutRBottom* bottom = manager != nullptr ? manager->GetBottomPanel() : nullptr;
  return bottom != nullptr ? bottom->Label(kMovementPanel) : nullptr;
}

}  // namespace

std::string RightTabText(int id) { return GetRightTabTitle(id, true); }

CTabRight::CTabRight() : COrvCoolTab(kStripStyle | kSystemColourLook) {
  setObjectName(QStringLiteral("CTabRight"));
  SetTabOverlap(kItemMargin);
  SetAppearancePrefix("右小图-");
}

int CTabRight::FindTabByData(std::uintptr_t data) const { return FindItemByData(data); }

int CTabRight::AddTab(std::string_view text, int id, int position) {
  if (FindTabByData(static_cast<std::uintptr_t>(id)) >= 0) return 1;
  const int at = position < 0 ? GetItemCount() : position;
  return AddItem(0, at, text, -1, static_cast<std::uintptr_t>(id));
}

void CTabRight::HideHostPanel(int id) {
  if (m_host == nullptr) return;
  if (platform::Window* panel = m_host->FindWindow(id); panel != nullptr && panel->isVisible()) panel->hide();
}

int CTabRight::RemoveTab(int id) {
  const int index = FindTabByData(static_cast<std::uintptr_t>(id));
  if (index < 0 || m_host == nullptr) return -1;
  DeleteItem(index);
  HideHostPanel(id);
  return index;
}

void CTabRight::RemoveAllTabs() {
  if (m_host == nullptr) return;
  for (const int id : TabIds()) HideHostPanel(id);
  DeleteAllItems();
}

std::vector<int> CTabRight::TabIds() const {
  std::vector<int> ids;
  for (int i = 0; i < GetItemCount(); ++i) {
    if (const grids::CCoolTabItem* item = GetItemPtr(i)) ids.push_back(static_cast<int>(item->data));
  }
  return ids;
}

CDefRightBase* CTabRight::CreatePanelTab(CViewRight* host, int id, int position) {
  if (id == -1) id = kQuoteTab;
  if (host == nullptr) return nullptr;
  m_host = host;
  CDefRightBase* panel = nullptr;
  if (IsPanelId(id) || IsAlarmPanelId(id)) {
    panel = IsPanelId(id) ? CreateRightPanel(id, host) : CreateAlarmPanel(id, host);
    // The host keeps the first panel of an id; a second one is discarded there.
    if (panel != nullptr && host->RegisterWindow(id, panel) == 0) panel = nullptr;
  }
  AddTab(RightTabText(id), id, position);
  return panel;
}

bool CTabRight::CostTabHidden() const {
  const settings::CSysConfig* config = settings::GetSysConfig();
  if (config != nullptr && config->TestFlags(settings::display_flag::kCostSwitch, 0)) return true;
  if (m_host == nullptr) return false;
  const int style = m_host->GetPageModeOf(nullptr);
  return style == 0 || style == 3 || style == 6 || style == 7 || style == 15;
}

void CTabRight::BuildTabs(CViewRight* host, const std::vector<int>* ids) {
  m_host = host;
  if (host == nullptr) return;
  int p = 0;
  if (ids != nullptr) {
    for (const int id : *ids) AddTab(RightTabText(id), id, p++);
    return;
  }
  for (const int id : {kTicks, kPriceTable, kIndex}) AddTab(RightTabText(id), id, p++);
  CreatePanelTab(host, kValuePanel, p++);
  CreatePanelTab(host, kPlacingPanel, p++);
  if (!CostTabHidden()) AddTab(RightTabText(kCost), kCost, p++);
  CreatePanelTab(host, kFinancePanel, -1);
}

int CTabRight::BuildTabsForMarket(int simple, int style, std::uint16_t type) {
  const std::uint16_t market = type & 0xF000;
  if (style == m_lastStyle && market == (m_lastType & 0xF000)) return 0;
  m_lastStyle = style;
  m_lastType = type;
  RemoveAllTabs();
  int p = 0;
  // The chart pages' right-hand strips follow the same rule.
  for (const int id : RightTabIdsOfMarket(simple != 0, style, type)) AddTab(RightTabText(id), id, p++);
  const bool htmlOnly = platform::ReadProfileInt(GetFilterMenuCfgPath(), "选项", "右边小图只显示ie页面", 0) != 0;
  const bool ticksFirst = style == 3 || style == 6 || style == 7 || style == 15 || market == 0x8000;
  if (!htmlOnly && simple == 0 && ticksFirst) SetCurSel(0, 1);
  return 1;
}

int CTabRight::CalcLayout(QRect& out, QRect* area) {
  const QSize ideal = COrvCoolTab::CalcLayout();
  const int height = ideal.height() + ideal.height() / 5;
  out = QRect(0, 0, ideal.width(), height);
  if (area != nullptr) area->setBottom(area->bottom() - (height + 1));
  return 0;
}

// --- The right-hand page's window pictures ---

void InstallRightPanelWindows() {
  InstallRightPictureWindowMaker([](int id, CViewRight& page) -> platform::Window* {
    if (!IsPanelId(id) && !IsAlarmPanelId(id)) return nullptr;
    // One strip of panel tabs per page, kept hidden: the page's own strip shows the tabs.
    auto* strip = page.findChild<CTabRight*>(QStringLiteral("CTabRight"), Qt::FindDirectChildrenOnly);
    if (strip == nullptr) {
      strip = new CTabRight;
      strip->Create(&page, 0, -1);
      strip->hide();
    }
    if (platform::Window* existing = page.FindWindow(id)) return existing;
    return strip->CreatePanelTab(&page, id, -1);
  }, {kFinancePanel, kBidAskPanel, kPlacingPanel, kBigOrderPanel, kValuePanel, kAlarmPanel, kSelectPanel, kMovementPanel});
  InstallBigOrderDialogs();
  InstallAlarmPanels();
  InstallRightPictureActivator([](platform::Window* window, int id, const foundation::CStockRecord* stock) {
    auto* panel = dynamic_cast<CDefRightBase*>(window);
    if (panel == nullptr) return;
    panel->OnActivatePanel(id, stock);
    // The movement list learns its filter owner, the label panel of the page's movement mode.
    if (auto* list = dynamic_cast<CWndAlarmList*>(panel); list != nullptr && id == kMovementPanel) {
      for (QWidget* w = list->parentWidget(); w != nullptr; w = w->parentWidget()) {
        auto* page = dynamic_cast<CViewRight*>(w);
        if (page == nullptr) continue;
        if (charts::CDrawRStockName* label = MovementLabelOf(*page)) {
          platform::SendMessage(list->Handle(), frame::CommDataMessage(),
                                static_cast<platform::WParam>(frame::CommDataMessage()),
                                reinterpret_cast<platform::LParam>(label));
        }
        break;
      }
    }
  });
}

}  // namespace pages::rightpanels
