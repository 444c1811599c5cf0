// What the items and buttons of a tab strip do: the built-in fixed items, the action of a clicked
// fixed item, drop-down items, custom command items, the child buttons' commands, the tab-setting
// commands and the menu of outside order programs.

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <array>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "controls/OrvMenu.h"
#include "foundation/ProgramPaths.h"
#include "grids/controls/COrvCoolTab.h"
#include "grids/controls/CTabAddButton.h"
#include "grids/controls/CoolTabHosts.h"
#include "grids/controls/RankingMenus.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"
#include "settings/BlockStore.h"
#include "settings/CSysConfig.h"
#include "frame/AppProfile.h"
#include "frame/CMainFrame.h"

namespace grids {
namespace {

// The page store's new-page and open-page commands.
constexpr std::uint32_t kCommandNewPage = 57600;
constexpr std::uint32_t kCommandOpenPage = 57601;

struct StandardTab {
  std::uint32_t flag;
  const char* caption;
  std::int32_t kind;
  bool right;
  std::int32_t image;
};

// In the order they are added.
constexpr std::array<StandardTab, 15> kStandardTabs = {{
    {0x8000, "左", 0x8000, false, -1},
    {0x1, "沪深", 1, false, -1},
    {0x2, "港股", 2, false, -1},
    {0x8, "期货", 8, false, -1},
    {0x10, "外汇", 0x10, false, -1},
    {0x20, "板块", 0x20, false, -1},
    {0x40, "自定", 0x40, false, -1},
    {0x80, "排名", 0x80, false, -1},
    {0x1000, "^", 0x1000, false, -1},
    {0x2000000, "指标", 0x2000000, false, -1},
    {0x4000000, "模板", 0x4000000, false, -1},
    {0x4000, "操", 0x4000, true, 43},
    {0x400000, "原", 0x400000, true, 45},
    {0x200000, "大", 0x200000, true, 102},
    {0x2000, "关", 0x2000, true, 49},
}};

constexpr std::int32_t kKindDropDown = 0x100;
constexpr std::int32_t kKindMarketSource = 0x200;
constexpr std::int32_t kKindBlockDropDown = 0x400;
// The page frame's command that shows or hides the main frame's left bar.
constexpr std::uint32_t kCommandToggleLeftBar = 29251;
constexpr const char* kOrderSection = "外部委托设置";
constexpr const char* kFavourites = "自选板块";

// The market code table of "设置Tab标签".
constexpr std::array<std::pair<const char*, const char*>, 5> kMarketCodes = {{
    {"1000", "沪深股票"},
    {"2000", "香港股市"},
    {"4000", "国内期货"},
    {"5000", "国际指数"},
    {"8000", "外汇市场"},
}};

CCoolTabSource* SourceOf(const CCoolTabItem* item) {
  return item != nullptr ? reinterpret_cast<CCoolTabSource*>(item->data) : nullptr;
}

std::vector<int> TypesOfClass(foundation::MarketType marketClass) {
  std::vector<foundation::MarketType> keys;
  marketdata::GetMarketKeysOfClass(marketClass, keys);
  std::vector<int> types(keys.begin(), keys.end());
  std::sort(types.begin(), types.end());
  return types;
}

// A menu at a screen point whose choice is returned (the skin's pop-up with the return flags).
int TrackReturning(controls::COrvMenu& menu, QPoint at, QWidget* owner) {
  return menu.TrackPopupMenu(controls::tpm::kReturnCmd | controls::tpm::kNoNotify | controls::tpm::kRightButton,
                             at.x(), at.y(), owner);
}

}  // namespace

std::string MarketCodeDisplayName(std::string_view code) {
  for (const auto& [key, name] : kMarketCodes) {
    if (code == key) return name;
  }
  return std::string(code);
}

std::string MarketCodeOfName(std::string_view name) {
  for (const auto& [key, display] : kMarketCodes) {
    if (name == display) return key;
  }
  return std::string(name);
}

std::string BuildCategoryTabLine(std::string_view name) {
  const std::string text(name);
  return text + "=82;" + (text == kFavourites ? "300;" : "200;") + "1101;" + text;
}

void COrvCoolTab::RemoveStandardTabs() {
  const auto standard = [](const std::unique_ptr<CCoolTabItem>& item) {
    return std::any_of(kStandardTabs.begin(), kStandardTabs.end(),
                       [&item](const StandardTab& tab) { return item != nullptr && item->kind == tab.kind; });
  };
  std::erase_if(m_left, standard);
  std::erase_if(m_right, standard);
  RedrawStrip();
}

void COrvCoolTab::AddStandardTabs(std::uint32_t flags) {
  for (const StandardTab& tab : kStandardTabs) {
    if ((flags & tab.flag) == 0 || HasFixedItem(tab.kind)) continue;
    auto item = std::make_unique<CCoolTabItem>();
    item->text = tab.caption;
    item->kind = tab.kind;
    item->image = tab.image;
    if (tab.kind == 1 && (flags & cool_tab::kItemExtendedMarkets) != 0) item->flags = cool_tab::kItemExtendedMarkets;
    (tab.right ? m_right : m_left).push_back(std::move(item));
  }
  RedrawStrip();
}

int COrvCoolTab::OnItemAction(CCoolTabItem* item, platform::Window* notifyWindow, CoolTabNotify* notify) {
  if (item == nullptr) return 0;
  QWidget* frame = childframe::GetActiveChildFrame();
  const QPoint point = QCursor::pos();
  int result = 1;
  switch (item->kind) {
    case kKindDropDown:
      return TrackDropDownMenu(item->data, point);
    case cool_tab::kKindCustomCommand:
      return RunCustomCommand(*item);
    case kKindMarketSource:
      if (CCoolTabSource* source = SourceOf(item)) {
        const std::vector<int> types = {source->MarketType()};
        ShowMarketTabMenu(0, point.x(), point.y(), frame, &types, nullptr, "");
      }
      break;
    case kKindBlockDropDown:
      break;
    case cool_tab::kKindIndicatorTabs:
    case cool_tab::kKindTemplateTabs:
      result = 0;
      break;
    default:
      ShowMarketMenu(frame, point, item->kind, item->flags, item->text, item);
      break;
  }
  if (notifyWindow != nullptr) {
    platform::SendMessage(notifyWindow->Handle(), CoolTabChangeMessage(), reinterpret_cast<platform::WParam>(item),
                          reinterpret_cast<platform::LParam>(notify));
  }
  return result;
}

void COrvCoolTab::ShowMarketMenu(QWidget* frame, QPoint point, std::int32_t kind, std::uint32_t itemFlags,
                                 std::string_view caption, CCoolTabItem* item) {
  switch (kind) {
    case 1: {
      const std::vector<int> types = {0x1100, 0x1200, 0x1140};
      const std::vector<int> extended = {0x40, 0x1100, 0x1200};
      const bool excluded = (itemFlags & cool_tab::kItemExtendedMarkets) != 0;
      ShowMarketTabMenu(0, point.x(), point.y(), frame, &types, excluded ? &extended : nullptr, "");
      return;
    }
    case 2:
    case 4:
    case 8:
    case 0x10: {
      const foundation::MarketType marketClass = kind == 2 ? 0x2000 : kind == 4 ? 0x4000 : kind == 8 ? 0x5000 : 0x8000;
      const std::vector<int> types = TypesOfClass(marketClass);
      if (types.empty()) return;
      ShowMarketTabMenu(0, point.x(), point.y(), frame, &types, nullptr, "");
      return;
    }
    case 0x20:
      ShowMarketTabMenu(0x200, point.x(), point.y(), frame, nullptr, nullptr, caption);
      return;
    case 0x40:
      ShowMarketTabMenu(0x300, point.x(), point.y(), frame, nullptr, nullptr, "");
      return;
    case 0x80:
      BuildRankingMenu(point.x(), point.y(), frame, nullptr, 0);
      return;
    case cool_tab::kKindLeftBar:
      if (item != nullptr) {
        item->data = item->data != 0 ? 0 : 1;
        RedrawStrip();
      }
      if (childframe::CZQChildFrame* child = childframe::GetActiveChildFrame()) {
        platform::SendMessage(child->Handle(), platform::kMsgCommand, kCommandToggleLeftBar, 0);
      }
      return;
    default:
      return;
  }
}

std::int32_t COrvCoolTab::GetDropDownKind(const CCoolTabItem* item) {
  const CCoolTabSource* source = SourceOf(item);
  if (source == nullptr) return 0;
  if (item->kind == kKindDropDown && source->EntryCount() > 0) return kKindDropDown;
  if (item->kind == kKindBlockDropDown && !source->Address().empty()) return kKindBlockDropDown;
  return 0;
}

int COrvCoolTab::HandleDropDown(CCoolTabItem* item, QPoint point) {
  const std::int32_t kind = GetDropDownKind(item);
  if (kind == 0) return 0;
  CCoolTabSource* source = SourceOf(item);
  if (kind == kKindBlockDropDown && source->EntryCount() == 0) {
    // The sectors of the source's section of "block.def", once.
    const std::string section = source->Name();
    std::vector<std::string> keys;
    settings::GetSysConfig()->GetIniKeys(&section, keys, settings::GetBlockFolder() + "block.def");
    for (const std::string& key : keys) source->AddEntry(key.substr(0, 32), 0x82, 0x200);
  }
  const bool horizontal = IsHorizontal();
  const QRect part = horizontal ? QRect(QPoint(item->rect.right() + 1 - item->dropDownWidth, item->rect.top()),
                                        item->rect.bottomRight())
                                : QRect(QPoint(item->rect.left(), item->rect.bottom() + 1 - item->dropDownWidth),
                                        item->rect.bottomRight());
  if (!part.contains(point)) return 0;
  const QPoint strip = mapToGlobal(QPoint(0, 0));
  const int y = (m_style & cool_tab::kTop) != 0 ? strip.y() + height() : strip.y();
  const int result = TrackDropDownMenu(item->data, QPoint(item->rect.left() + strip.x(), y));
  if (result != 0 && source->Owner() != nullptr) source->Owner()->RequestData(-1, -1, 0, 0);
  return 1;
}

int COrvCoolTab::TrackDropDownMenu(std::uintptr_t data, QPoint screenPoint) {
  auto* source = reinterpret_cast<CCoolTabSource*>(data);
  if (source == nullptr) return 0;
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (int i = 0; i < source->EntryCount(); ++i) {
    if (const CCoolTabSource* entry = source->Entry(i)) menu.AppendMenu(controls::mf::kString, i + 1, entry->Name());
  }
  const int choice = TrackReturning(menu, screenPoint, source->OwnerWindow());
  if (choice <= 0 || choice > source->EntryCount()) return 0;
  CCoolTabSource* entry = source->Entry(choice - 1);
  if (entry == nullptr) return 0;
  const std::uint32_t category = entry->RequestType() & 0xF00;
  if (category == 0x200 || category == 0x300) entry->SetRequestName(entry->Name());
  CCoolTabTableHost* owner = source->Owner();
  return owner != nullptr ? owner->SetMarket(*entry, *source, 0) : 0;
}

int COrvCoolTab::RunCustomCommand(const CCoolTabItem& item) {
  if (item.command.empty()) return 0;
  std::vector<std::string> parts;
  for (const char separator : {';', ','}) {
    parts.clear();
    std::size_t start = 0;
    for (std::size_t at = item.command.find(separator); at != std::string::npos; at = item.command.find(separator, start)) {
      parts.push_back(item.command.substr(start, at - start));
      start = at + 1;
    }
    parts.push_back(item.command.substr(start));
    if (parts.size() >= 2) break;
  }
  if (parts.size() < 2) return 0;
  const HtmlPageOpener& opener = HtmlPageOpenerSlot();
  if (parts[0] == "page") {
    // The file is one of the HTML folder, never a path elsewhere.
    if (!foundation::IsPlainFileName(parts[1])) return 0;
    if (!opener) {
      SayNotAvailable(window(), "超文本页面");
      return 0;
    }
    return opener(0, foundation::GetPathByKind(foundation::path_kind::kHtml) + parts[1]) ? 1 : 0;
  }
  const int kind = GetUrlOpenKind(parts[0]);
  if (kind <= 0) return 1;
  if (!opener) {
    SayNotAvailable(window(), "超文本页面");
    return 0;
  }
  return opener(kind, parts[1]) ? 1 : 0;
}

void COrvCoolTab::OnTabCommand(int id) {
  auto topLeft = [this](int buttonId) {
    CTabAddButton* button = FindButton(buttonId);
    return button != nullptr ? button->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0));
  };
  auto pageList = [this](QPoint at) {
    controls::COrvMenu menu;
    menu.CreatePopupMenu();
    for (int i = 0; i < GetItemCount(); ++i) menu.AppendMenu(controls::mf::kString, i + 1, m_pages[static_cast<std::size_t>(i)]->text);
    const int choice = TrackReturning(menu, at, this);
    if (choice <= 0 || choice > GetItemCount()) return;
    SetCurSel(choice - 1, 1);
    RedrawStrip();
    Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(choice - 1), cool_tab::kNotifySelected);
  };
  switch (id) {
    case 1201:
    case 1202:
      pageList(topLeft(1202));
      return;
    case 1203:
      Notify(CoolTabChangeMessage(), static_cast<platform::WParam>(m_selected), cool_tab::kNotifyClose);
      return;
    case 1204:
    case 1210:
    case 1211: {
      CTabAddButton* layout = FindButton(1211) != nullptr ? FindButton(1211) : FindButton(1204);
      QPoint at;
      if (layout != nullptr && id != 1210) {
        at = layout->mapToGlobal(QPoint(0, layout->height()));
      } else {
        at = mapToGlobal(QPoint(IsHorizontal() ? m_addArea.left() : m_addArea.right(), m_addArea.bottom()));
      }
      if (id == 1211) {
        const PageLayoutMenu& menu = PageLayoutMenuSlot();
        if (!menu || !menu(at)) SayNotAvailable(window(), "版面菜单");
        return;
      }
      controls::COrvMenu menu;
      if (childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame()) {
        // The layout designer's menu; its commands go to the page frame.
        if (!menu.LoadMenu(10192) || menu.GetSubMenu(0) == nullptr) {
          SayNotAvailable(window(), "版面设计");
          return;
        }
        menu.GetSubMenu(0)->TrackPopupMenu(controls::tpm::kRightButton, at.x(), at.y(), frame);
        return;
      }
      menu.CreatePopupMenu();
      menu.AppendMenu(controls::mf::kString, 40502, "新建");
      menu.AppendMenu(controls::mf::kString, 40506, "打开");
      // Without a page frame the page store makes the new layout or opens one.
      const int choice = TrackReturning(menu, at, this);
      if (choice == 40502) frame::RunPageCommand(kCommandNewPage, window());
      if (choice == 40506) frame::RunPageCommand(kCommandOpenPage, window());
      return;
    }
    case 1205:
      ShowExternalOrderMenu(this, topLeft(1205).x(), topLeft(1205).y());
      return;
    case 1206:
      if (CTabAddButton* button = FindButton(1206)) button->RunAction();
      return;
    case 1208: {
      auto* table = dynamic_cast<CCoolTabTableHost*>(parentWidget());
      if (table != nullptr && table->IsHtmlPage()) {
        controls::COrvMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(controls::mf::kString, 1, "设置Tab标签");
        menu.AppendMenu(controls::mf::kString, 2, "设置商品分类");
        const QPoint at = topLeft(1208);
        const int choice = TrackReturning(menu, at, this);
        if (choice > 0) OnMarketCommand(27880 + choice);
        return;
      }
      OnMarketCommand(27881);
      return;
    }
    case 1209:
      if (GetItemCount() > 0) pageList(topLeft(1209));
      return;
    default:
      return;
  }
}

void COrvCoolTab::OnMarketCommand(int id) {
  auto* table = dynamic_cast<CCoolTabTableHost*>(parentWidget());
  if (table == nullptr) return;
  if (id == 27881) {
    const TabManageDialog& dialog = TabManageDialogSlot();
    if (!dialog) {
      SayNotAvailable(window(), "设置Tab标签");
      return;
    }
    TabManageRequest request;
    if (table->IsHtmlPage()) {
      request.tabLines = true;
      request.lines = table->ReportTabLines();
      if (!dialog(this, request)) return;
      table->LoadReportTabs(2, "", request.lines);
      return;
    }
    request.marketName = MarketCodeDisplayName(table->GetCurrentMarket());
    if (!dialog(this, request)) return;
    const std::string code = MarketCodeOfName(request.marketName);
    table->StorePageMarket(code);
    table->LoadReportTabs(1, code, {});
    return;
  }
  if (id == 27882 && table->IsHtmlPage()) {
    const BlockWizardDialog& wizard = BlockWizardSlot();
    if (!wizard) {
      SayNotAvailable(window(), "设置商品分类");
      return;
    }
    const CCoolTabItem* selected = GetCurSelItem();
    const std::string name = wizard(this, selected != nullptr ? selected->text : std::string());
    if (name.empty()) return;
    std::vector<std::string> lines = table->ReportTabLines();
    const bool present = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.substr(0, line.find('=')) == name;
    });
    if (!present) lines.push_back(BuildCategoryTabLine(name));
    table->SetCurrentTabLine(static_cast<int>(lines.size()) - 1);
    table->LoadReportTabs(2, "", lines);
  }
}

void COrvCoolTab::ShowExternalOrderMenu(QWidget* owner, int x, int y) {
  if (childframe::GetActiveChildFrame() == nullptr || QApplication::instance() == nullptr) return;
  std::vector<std::pair<std::string, std::string>> programs;
  for (const auto& [key, value] : platform::ReadProfileSection(frame::AppProfilePath(), kOrderSection)) {
    if (!value.empty()) programs.emplace_back(key, value);
  }
  auto open = [owner](const std::string& value) {
    const OrderLinkOpener& opener = OrderLinkOpenerSlot();
    if (!opener || !opener(value, kOrderSection)) SayNotAvailable(owner, "外部委托程序");
  };
  if (programs.size() == 1) {
    open(programs.front().second);
    return;
  }
  controls::COrvMenu menu;
  menu.CreatePopupMenu();
  for (std::size_t i = 0; i < programs.size(); ++i) {
    menu.AppendMenu(controls::mf::kString, static_cast<int>(i + 1), programs[i].first);
  }
  const int choice = TrackReturning(menu, QPoint(x, y), owner);
  if (choice > 0 && choice <= static_cast<int>(programs.size())) open(programs[static_cast<std::size_t>(choice - 1)].second);
}

}  // namespace grids
