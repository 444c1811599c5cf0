#include "pages/CZQTabManagerView.h"

#include "platform/PopupMenu.h"

#include <QtCore/QString>
#include <QtGui/QCursor>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <utility>

#include "childframe/CZQChildFrame.h"
#include "foundation/ProgramPaths.h"
#include "frame/RegisteredMessages.h"
#include "grids/controls/COrvCoolTab.h"
#include "marketdata/StockLookup.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDoc.h"
#include "pages/CZQMultiDocTemplate.h"
#include "pages/InsertContent.h"
#include "pages/PageChartPart.h"
#include "pages/PageFile.h"
#include "platform/Archive.h"
#include "platform/Profile.h"
#include "views/CViewObject.h"

namespace pages {
namespace {
// The bit of a unit's tab byte that says the record of the chart the unit shows follows.
constexpr std::uint8_t kUnitChartPart = 4;
}  // namespace

const platform::CRuntimeClass CZQTabManagerView::kRuntimeClass =
    platform::MakeRuntimeClass<CZQTabManagerView>("CZQTabManagerView", &views::CZQBaseView::kRuntimeClass);

namespace {

[[maybe_unused]] const bool kTabManagerRegistered = platform::RegisterRuntimeClass(&CZQTabManagerView::kRuntimeClass);

constexpr int kKeypadPlus = 107;
constexpr int kKeypadMinus = 109;

// Market class 0x1000 with an exchange and sub-type 0 or 14.
bool IsIndexLikeStock(const foundation::StockCode& code) {
  const unsigned type = code.marketType;
  const unsigned sub = type & 0x000F;
  return (type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && (sub == 0 || sub == 14);
}

// "1101.600000": a market type in hexadecimal, a dot and up to 6 code characters.
bool ParseMappedCode(const std::string& text, foundation::StockCode& out) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0) return false;
  bool ok = false;
  const uint type = QString::fromStdString(text.substr(0, dot)).trimmed().toUInt(&ok, 16);
  if (!ok || type > 0xFFFF) return false;
  const std::string code = QString::fromStdString(text.substr(dot + 1)).trimmed().left(6).toStdString();
  if (code.empty()) return false;
  out = foundation::StockCode(static_cast<foundation::MarketType>(type), code);
  return true;
}

// The caption without a ":N" number of its own.
std::string BaseCaption(const std::string& caption) {
  const std::size_t colon = caption.rfind(':');
  if (colon == std::string::npos || colon + 1 == caption.size()) return caption;
  const std::string tail = caption.substr(colon + 1);
  if (!std::all_of(tail.begin(), tail.end(), [](char c) { return c >= '0' && c <= '9'; })) return caption;
  return caption.substr(0, colon);
}

}  // namespace

bool StockToStockMap::Map(const foundation::StockCode& code, foundation::StockCode& out) {
  auto it = m_map.find(code);
  if (it == m_map.end()) return false;
  out = it->second;
  return true;
}

void StockToStockMap::Load(const std::string& path, const std::function<bool(const foundation::StockCode&)>& known) {
  for (const auto& [key, value] : platform::ReadProfileSection(path, "code")) {
    foundation::StockCode from, to;
    if (!ParseMappedCode(key, from) || !ParseMappedCode(value, to)) continue;
    if (known && (!known(from) || !known(to))) continue;
    m_map[from] = to;
    m_map[to] = from;
  }
}

CZQTabManagerView::CZQTabManagerView(QWidget* parent)
    : views::CZQBaseView(parent), m_strip(grids::COrvCoolTab::CreateTabStrip(this, grids::cool_tab::kTop, "")) {
  m_strip->setObjectName(QStringLiteral("TabStrip"));
  m_strip->hide();
}

platform::LResult CZQTabManagerView::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  // The strip's notices: a tab chosen by click, double click or from a list; a right click.
  if (message == grids::CoolTabChangeMessage() && lParam != 0) {
    const auto* notice = reinterpret_cast<const grids::CoolTabNotify*>(lParam);
    if (notice->code == grids::cool_tab::kNotifySelected || notice->code == grids::cool_tab::kNotifyDoubleClick) {
      const int index = static_cast<int>(wParam);
      if (index >= 0 && (index != m_current || notice->code == grids::cool_tab::kNotifyDoubleClick)) {
        OnTabSelected(index, notice->code);
      }
    }
    return 0;
  }
  if (message == grids::CoolTabRightButtonMessage()) {
    const int index = static_cast<int>(wParam);
    if (index >= 0 && index < TabCount() && index != m_current) ActivateTab(index);
    OnTabStripMenu(QCursor::pos());
    return 0;
  }
  if (message == frame::CommDataMessage()) {
    const platform::LResult result = views::CZQBaseView::OnMessage(message, wParam, lParam);
    // The content of the unit is the view of its current tab: it takes the answers too.
    if (views::CZQBaseView* shown = CurrentView(); shown != nullptr && !shown->IsDestroyed()) {
      shown->OnCommData(reinterpret_cast<const CommEvent*>(lParam));
    }
    return result;
  }
  return views::CZQBaseView::OnMessage(message, wParam, lParam);
}

CZQTabManagerView::~CZQTabManagerView() {
  for (Tab& tab : m_tabs) delete tab.view.data();
}

QWidget* CZQTabManagerView::GetSecondBar() const { return m_strip; }

views::CZQBaseView* CZQTabManagerView::CurrentView() const { return TabView(m_current); }

views::CZQBaseView* CZQTabManagerView::TabView(int index) const {
  if (index < 0 || index >= TabCount()) return nullptr;
  return m_tabs[static_cast<std::size_t>(index)].view.data();
}

std::string CZQTabManagerView::TabCaption(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].caption : std::string();
}

std::int32_t CZQTabManagerView::TabCommand(int index) const {
  return index >= 0 && index < TabCount() ? m_tabs[static_cast<std::size_t>(index)].command : 0;
}

void CZQTabManagerView::RetitleForNew(std::string& caption) {
  const std::string base = BaseCaption(caption);
  int same = 0;
  for (Tab& tab : m_tabs) {
    if (BaseCaption(tab.caption) == base) ++same;
  }
  if (same == 0) return;
  if (same == 1) {
    for (Tab& tab : m_tabs) {
      if (tab.caption == base) tab.caption = base + ":1";
    }
  }
  caption = base + ":" + std::to_string(same + 1);
}

views::CZQBaseView* CZQTabManagerView::AddTab(const std::string& viewClass, const std::string& caption,
                                              std::int32_t command) {
  std::unique_ptr<platform::CObject> object =
      platform::CreateObjectByName(viewClass, &views::CZQBaseView::kRuntimeClass);
  auto* view = dynamic_cast<views::CZQBaseView*>(object.get());
  if (view == nullptr) return nullptr;
  object.release();
  AddTabView(std::unique_ptr<views::CZQBaseView>(view), caption, command);
  return view;
}

void CZQTabManagerView::AddTabView(std::unique_ptr<views::CZQBaseView> view, const std::string& caption,
                                   std::int32_t command) {
  std::string title = caption;
  RetitleForNew(title);
  view->setParent(this);
  view->ShowRightPanel(false);
  // The view steps through the instrument lists of the unit's page frame, as the unit does: a chart
  // view without them shows no chart.
  if (view->GetCodeListProvider() == nullptr) {
    views::CCodeListProvider* provider = GetCodeListProvider();
    for (const QWidget* parent = parentWidget(); provider == nullptr && parent != nullptr; parent = parent->parentWidget()) {
      if (const CZQDoc* document = CZQDoc::OfFrame(parent)) provider = document->CodeList();
    }
    view->SetCodeListProvider(provider);
  }
  m_tabs.push_back(Tab{view.release(), title, command});
  RebuildStrip();
  ActivateTab(TabCount() - 1);
}

bool CZQTabManagerView::CloseCurrentTab() {
  if (m_current < 0 || m_current >= TabCount()) return false;
  const int closed = m_current;
  delete m_tabs[static_cast<std::size_t>(closed)].view.data();
  m_tabs.erase(m_tabs.begin() + closed);
  m_current = -1;
  RebuildStrip();
  // The tab to the left of the closed one takes its place (the first tab when it was the first).
  if (!m_tabs.empty()) ActivateTab(std::max(closed - 1, 0));
  update();
  return true;
}

void CZQTabManagerView::MoveTabsTo(CZQTabManagerView& other) {
  if (&other == this || m_tabs.empty()) return;
  const int current = m_current;
  const int first = other.TabCount();
  for (Tab& tab : m_tabs) {
    if (tab.view.isNull()) continue;
    tab.view->setParent(&other);
    other.m_tabs.push_back(tab);
  }
  m_tabs.clear();
  m_current = -1;
  RebuildStrip();
  other.RebuildStrip();
  other.ActivateTab(first + std::max(current, 0));
  update();
}

void CZQTabManagerView::ActivateTab(int index) {
  if (index < 0 || index >= TabCount()) return;
  m_current = index;
  for (int i = 0; i < TabCount(); ++i) {
    if (views::CZQBaseView* view = TabView(i)) view->setVisible(i == index);
  }
  m_strip->SetCurSel(index, 1);
  m_strip->update();
  LayoutTabs();
}

void CZQTabManagerView::OnTabSelected(int index, int code) {
  if (code == grids::cool_tab::kNotifyDoubleClick) {
    // The double-clicked tab is the current one once its first click came.
    if (TabCount() > 1) {
      if (index != m_current) ActivateTab(index);
      CloseCurrentTab();
    }
  } else {
    ActivateTab(index);
  }
  views::CZQBaseView* view = CurrentView();
  if (view == nullptr) return;
  if (childframe::CZQChildFrame* frame = childframe::FindParentChildFrame(this)) frame->SetActiveView(view);
  auto* page = qobject_cast<CViewCutPage*>(view);
  const settings::CodeRecord* record = page != nullptr ? page->GetCodeRecord() : nullptr;
  if (record == nullptr || record->code.IsNull()) return;
  const foundation::CStockRecord* stock = marketdata::FindStock(&record->code, false);
  if (stock == nullptr) return;
  page->RequestPageData(IsIndexLikeStock(record->code) ? kReasonRequestOnly : kReasonChangeStock, stock, true,
                        false);
}

void CZQTabManagerView::RebuildStrip() {
  m_strip->DeleteAllItems();
  for (const Tab& tab : m_tabs) {
    m_strip->AddItem(0, m_strip->GetItemCount(), tab.caption, -1, reinterpret_cast<std::uintptr_t>(tab.view.data()));
  }
  m_strip->SetCurSel(m_current, 1);
  if (TabCount() >= 2) {
    SetViewFlag(kTabStripShown, false);
  } else {
    ClearViewFlag(kTabStripShown, false);
  }
  LayoutTabs();
}

int CZQTabManagerView::CaptionStripHeight() const {
  if (!HasViewFlag(views::kViewFlagTopStrip)) return 0;
  return static_cast<int>(std::lround(20 * logicalDpiY() / 100.0));
}

void CZQTabManagerView::LayoutTabs() {
  QRect area = rect();
  area.setTop(area.top() + CaptionStripHeight());
  // The strip shows with two tabs or more.
  const bool strip = HasViewFlag(kTabStripShown) != 0 && TabCount() >= 2;
  m_strip->setVisible(strip);
  if (strip) {
    const int height = m_strip->CalcLayout().height();
    const bool top = HasViewFlag(kTabsOnTop) != 0;
    m_strip->setGeometry(0, top ? area.top() : area.bottom() + 1 - height, area.width(), height);
    if (top) {
      area.setTop(area.top() + height);
    } else {
      area.setBottom(area.bottom() - height);
    }
  }
  if (views::CZQBaseView* view = CurrentView()) view->setGeometry(area);
}

void CZQTabManagerView::OnSize(int width, int height) {
  views::CZQBaseView::OnSize(width, height);
  LayoutTabs();
  // A chart the unit shows itself (no tab over it) takes the unit's drawing area.
  views::CViewObject* main = GetMainObject();
  if (main != nullptr && TabCount() == 0 && views::CViewObject::IsLive(main) && ChartPartCut(*this) >= 0) {
    LayOutChart(*this, *main);
  }
}

bool CZQTabManagerView::MapStockToStock(const foundation::StockCode& code, foundation::StockCode& out) {
  out = code;
  if (!HasViewFlag(kCodeLinkage)) return true;
  if (m_stockMap.Empty()) {
    m_stockMap.Load(foundation::GetPathByKind(foundation::path_kind::kSetting) + kStockMapFile,
                    [](const foundation::StockCode& c) { return marketdata::FindStock(&c, false) != nullptr; });
  }
  return m_stockMap.Map(code, out);
}

void CZQTabManagerView::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                   bool forceIntraday) {
  views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
  for (int i = 0; i < TabCount(); ++i) {
    views::CZQBaseView* view = TabView(i);
    if (view == nullptr) continue;
    settings::CodeRecord passed = *view->GetCodeRecord();
    if (i == m_current) {
      if (!MapStockToStock(record.code, passed.code)) continue;
    } else {
      if (IsIndexLikeStock(record.code)) continue;
      passed.code = record.code;
    }
    view->AssignCodeRecord(passed);
    view->ChangeCode(passed, lookup, notify, value, forceIntraday);
  }
}

int CZQTabManagerView::OnKeyDownDefault(int key, int repeat, std::uint32_t flags) {
  if (TabCount() >= 2 && (key == kKeypadPlus || key == kKeypadMinus)) {
    const int step = key == kKeypadPlus ? 1 : TabCount() - 1;
    ActivateTab((m_current + step) % TabCount());
    return 1;
  }
  if (views::CZQBaseView* view = CurrentView()) return view->OnKeyDownDefault(key, repeat, flags);
  return views::CZQBaseView::OnKeyDownDefault(key, repeat, flags);
}

bool CZQTabManagerView::OnCommand(std::uint32_t id) {
  if (id == kCommandTabsOnTop) {
    if (HasViewFlag(kTabsOnTop)) {
      ClearViewFlag(kTabsOnTop, false);
    } else {
      SetViewFlag(kTabsOnTop, false);
    }
    LayoutTabs();
    if (views::CZQBaseView* view = CurrentView()) view->update();
    return true;
  }
  if (id == kCommandCloseTab) return CloseCurrentTab();
  return views::CZQBaseView::OnCommand(id);
}

void CZQTabManagerView::OnTabStripMenu(QPoint global) {
  QMenu menu(this);
  QAction* top = menu.addAction(QStringLiteral("标签顶部显示"));
  top->setData(static_cast<int>(kCommandTabsOnTop));
  top->setCheckable(true);
  top->setChecked(HasViewFlag(kTabsOnTop) != 0);
  menu.addAction(QStringLiteral("关闭当前页面"))->setData(static_cast<int>(kCommandCloseTab));
  menu.insertMenu(menu.actions().value(1), GetInsertContentMenuCopy(&menu));
  if (const std::uint32_t chosen = platform::RunPopupMenu(menu, global); chosen != 0) OnCommand(chosen);
}

bool CZQTabManagerView::Serialize(platform::Archive& archive) {
  if (!views::CZQBaseView::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    // Bit 1: the tabs follow; bit 2: a layout part follows them.
    // The strip's bit says what the strip shows (two tabs or more), also before it was first built.
    const std::uint32_t flags = (ViewFlags() & ~kTabStripShown) | (TabCount() >= 2 ? kTabStripShown : 0);
    // Bit 4: the chart the unit shows itself keeps its record after the layout part.
    const bool chart = ChartPartCut(*this) >= 0;
    if (!archive.WriteDword(flags) || !archive.WriteByte((WritesLayoutPart() ? 3 : 1) | (chart ? kUnitChartPart : 0))) {
      return false;
    }
    if (!archive.WriteWord(static_cast<std::uint16_t>(TabCount())) ||
        !archive.WriteShort(static_cast<std::int16_t>(m_current))) {
      return false;
    }
    for (const Tab& tab : m_tabs) {
      if (!archive.WriteString(tab.view->ClassName()) || !archive.WriteString(tab.caption) ||
          !archive.WriteLong(tab.command) || !tab.view->Serialize(archive)) {
        return false;
      }
    }
    if (WritesLayoutPart() && !StoreLayoutPart(archive)) return false;
    return !chart || StoreChartPart(*this, archive);
  }
  std::uint32_t flags = 0;
  std::uint8_t present = 0;
  if (!archive.ReadDword(flags) || !archive.ReadByte(present)) return false;
  if (present != 0 && !LoadTabs(archive)) return false;
  if (!LoadLayoutPart(archive, (present & 2) != 0)) return false;
  if ((present & kUnitChartPart) != 0) {
    std::string reason;
    if (!LoadChartPart(*this, archive, reason)) {
      NotePageFileRefusal(reason);
      return false;
    }
  }
  const std::uint32_t kept = ViewFlags() & kTabStripShown;
  ClearViewFlag(~0u, false);
  SetViewFlag((flags & ~kTabStripShown) | kept, false);
  LayoutTabs();
  return true;
}

bool CZQTabManagerView::IsTabPage(std::uintptr_t data) const {
  return std::any_of(m_tabs.begin(), m_tabs.end(), [data](const Tab& tab) {
    return data != 0 && reinterpret_cast<std::uintptr_t>(tab.view.data()) == data;
  });
}

bool CZQTabManagerView::StoreTabPage(platform::Archive& archive, std::uintptr_t data) {
  for (const Tab& tab : m_tabs) {
    if (reinterpret_cast<std::uintptr_t>(tab.view.data()) != data || tab.view == nullptr) continue;
    return archive.WriteString(tab.view->ClassName()) && archive.WriteString(tab.caption) &&
           archive.WriteLong(tab.command) && tab.view->Serialize(archive);
  }
  return false;
}

std::unique_ptr<views::CZQBaseView> CZQTabManagerView::ReadTabView(platform::Archive& archive, std::string& caption,
                                                                   std::int32_t& command) {
  std::string className;
  if (!archive.ReadString(className) || !archive.ReadString(caption) || !archive.ReadLong(command)) return nullptr;
  std::unique_ptr<platform::CObject> object = platform::CreateObjectByName(className, &views::CZQBaseView::kRuntimeClass);
  auto* view = dynamic_cast<views::CZQBaseView*>(object.get());
  if (view == nullptr) return nullptr;
  object.release();
  std::unique_ptr<views::CZQBaseView> owned(view);
  owned->ShowRightPanel(false);
  if (!owned->Serialize(archive)) return nullptr;
  return owned;
}

bool CZQTabManagerView::LoadTabPage(platform::Archive& archive) {
  if (TabCount() >= kMaxPageViews) return false;
  PageNestingGuard nesting;
  if (!nesting.Entered()) return false;
  std::string caption;
  std::int32_t command = 0;
  std::unique_ptr<views::CZQBaseView> owned = ReadTabView(archive, caption, command);
  if (owned == nullptr) return false;
  // The page adds its own tab.
  AddTabView(std::move(owned), caption, command);
  return true;
}

bool CZQTabManagerView::LoadTabs(platform::Archive& archive) {
  std::uint16_t count = 0;
  std::int16_t current = -1;
  if (!archive.ReadWord(count) || !archive.ReadShort(current) || count > kMaxPageViews) return false;
  PageNestingGuard nesting;
  if (!nesting.Entered()) return false;
  std::vector<std::pair<std::unique_ptr<views::CZQBaseView>, Tab>> read;
  for (std::uint16_t i = 0; i < count; ++i) {
    std::string caption;
    std::int32_t command = 0;
    std::unique_ptr<views::CZQBaseView> owned = ReadTabView(archive, caption, command);
    if (owned == nullptr) return false;
    read.emplace_back(std::move(owned), Tab{nullptr, caption, command});
  }
  for (Tab& tab : m_tabs) delete tab.view.data();
  m_tabs.clear();
  m_current = -1;
  for (auto& [view, tab] : read) {
    view->setParent(this);
    tab.view = view.release();
    m_tabs.push_back(tab);
  }
  RebuildStrip();
  if (!m_tabs.empty()) ActivateTab(current >= 0 && current < TabCount() ? current : 0);
  // Pages of layout units show their unit's title once they are in their tabs.
  for (const Tab& tab : m_tabs) {
    if (auto* page = qobject_cast<CViewCutPage*>(tab.view.data())) page->ForwardLayoutUnitTitle();
  }
  return true;
}

}  // namespace pages
