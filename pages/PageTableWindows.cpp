// The companion pages of a page view (the report, detail, information and multi-chart pages that
// take its instrument) and the table windows a page hosts in place of charts.

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "childframe/CZQChildFrame.h"
#include "grids/framework/CZQGridTable.h"
#include "pages/CChildFrameSplit.h"
#include "pages/CViewCutPage.h"
#include "pages/CZQDocManager.h"
#include "platform/MessageBox.h"
#include "settings/CurrentStock.h"

namespace pages {
namespace {

constexpr std::int32_t kCommandMultiChart = 29856;
constexpr int kMarketListKind = 272;
constexpr std::int32_t kMarketListFlag = 0x100;

// Handing a record on from page to page stops after this many steps (two pages that each find
// the other would otherwise hand it round for ever).
constexpr int kMaxHandOnDepth = 4;
int g_handOnDepth = 0;

struct HandOnStep {
  HandOnStep() { ++g_handOnDepth; }
  ~HandOnStep() { --g_handOnDepth; }
  HandOnStep(const HandOnStep&) = delete;
  HandOnStep& operator=(const HandOnStep&) = delete;
  static bool Allowed() { return g_handOnDepth < kMaxHandOnDepth; }
};

std::size_t SlotIndex(CViewCutPage::TableSlot slot) { return static_cast<std::size_t>(slot); }

// The page view a frame shows for its command; null without a frame or page view.
CViewCutPage* PageViewOf(childframe::CZQChildFrame* frame) {
  return frame != nullptr ? FramePageView(*frame) : nullptr;
}

// Opens the page of a command, first without activating it and then with; its frame or null.
childframe::CZQChildFrame* OpenQuietlyThenActive(std::int32_t command) {
  childframe::CZQChildFrame* frame = OpenPageByCommand(command, false, 0, nullptr);
  return frame != nullptr ? frame : OpenPageByCommand(command, true, 0, nullptr);
}

// The table's window shown in the target page as the page's table.
void ShowTableIn(CViewCutPage& target, CPageTableWindow& table, const settings::CodeRecord& record) {
  platform::Window* window = table.Window();
  if (CPageTableWindow* shown = target.GetTableWindow(); shown != nullptr && shown != &table) {
    if (platform::Window* old = shown->Window()) old->hide();
  }
  if (window->parentWidget() != &target) window->setParent(&target);
  target.SetTableWindow(&table);
  if (!window->isEnabled()) window->setEnabled(true);
  table.SetOwnerView(&target);
  table.Open(record, 0, 1);
  // A page read from its file gives the table what the file kept of it.
  target.ApplySavedTablePart();
  window->setGeometry(target.ClientLessBar());
  target.RecalcLayout(QRect(), -1);
  window->update();
  window->show();
  // A list's page carries its own tool bar in its frame, as a chart's page does.
  target.ShowFrameToolBar();
}

// The page found for a record switches to it and lays itself out (asking for its data with
// `refresh`); 1, or 0 without a page.
int ShowRecordIn(CViewCutPage* page, const settings::CodeRecord& record, bool refresh) {
  if (page == nullptr) return 0;
  page->ChangeCode(record, true, true, 0, false);
  page->RecalcLayout(QRect(), -1);
  if (refresh) page->RequestData();
  return 1;
}

// The table kinds of a record: its slot, class and page command.
struct TableOfKind {
  CViewCutPage::TableSlot slot;
  const char* className;
  std::int32_t command;
};

bool TableForKind(int kind, TableOfKind& out) {
  if (kind == 130 || kind == 131 || kind == 153 || kind == kMarketListKind) {
    out = {CViewCutPage::TableSlot::kReportA, views::kTableWindowClass, kCommandReportPage};
    return true;
  }
  if (kind >= views::kKindTickDetail && kind <= views::kKindBidAskDetail) {
    out = {CViewCutPage::TableSlot::kDetail, views::kDetailTableWindowClass, kCommandDetailPage};
    return true;
  }
  if ((kind >= 134 && kind <= 137) || kind == views::kKindHotSectorReport) {
    out = {CViewCutPage::TableSlot::kAnalysis, views::kAnalysisTableWindowClass, kCommandAnalysisPage};
    return true;
  }
  return false;
}

}  // namespace

bool IsViewOfPageClass(const views::CZQBaseView* view, std::string_view className) {
  if (view == nullptr) return false;
  for (const platform::CRuntimeClass* record = view->GetRuntimeClass(); record != nullptr; record = record->base) {
    if (record->className != nullptr && className == record->className) return true;
  }
  return false;
}

bool CViewCutPage::IsReportPageView() const { return IsViewOfPageClass(this, kReportPageClass); }
bool CViewCutPage::IsDetailPageView() const { return IsViewOfPageClass(this, kDetailPageClass); }
bool CViewCutPage::IsInfoPageView() const { return IsViewOfPageClass(this, kInfoPageClass); }
bool CViewCutPage::IsSplitPageUnit() const { return HasViewFlag(views::kViewFlagSplitA | views::kViewFlagSplitB) != 0; }

CPageTableWindow* CViewCutPage::TableWindowOf(TableSlot slot) const { return m_tableWindows[SlotIndex(slot)].get(); }

int CViewCutPage::OpenCodeInPage(const settings::CodeRecord& record, int command, bool refresh) {
  if (command == 0) command = kCommandReportPage;
  CViewCutPage* page = nullptr;
  if (IsSplitPageUnit() && ((command == kCommandReportPage && IsReportPageView()) ||
                            (command == kCommandDetailPage && IsDetailPageView()))) {
    page = this;
  } else if (command == kCommandReportPage && IsReportPageView()) {
    page = this;
  } else {
    page = PageViewOf(OpenPageByCommand(command, true, 0, nullptr));
    // The information page may show an instrument's chart in a pane beside its side pane (F7 or a
    // code typed on it): the information page itself takes the record, not the chart pane.
    if (command == kCommandInfoPage && page != nullptr && !page->IsInfoPageView()) {
      if (CViewCutPage* top = page->GetTopPageView(); top != nullptr && top->IsInfoPageView()) page = top;
    }
  }
  return ShowRecordIn(page, record, refresh);
}

int CViewCutPage::OpenDetailPage(const settings::CodeRecord& record, int command, bool refresh) {
  if (command == 0) command = kCommandDetailPage;
  CViewCutPage* page = nullptr;
  if (IsSplitPageUnit() && ((command == kCommandReportPage && IsReportPageView()) ||
                            (command == kCommandDetailPage && IsDetailPageView()))) {
    page = this;
  } else {
    page = PageViewOf(OpenPageByCommand(command, true, 0, nullptr));
  }
  return ShowRecordIn(page, record, refresh);
}

views::CZQView* CViewCutPage::OpenInfoPage(const settings::CodeRecord& record) {
  const auto takes = [](const CViewCutPage& page) {
    return page.HasViewFlag(kViewFlagBasicAnalysis) == 0 && page.IsSplitPageUnit() && page.IsInfoPageView();
  };
  if (takes(*this)) {
    AssignCodeRecord(record);
    return this;
  }
  childframe::CZQChildFrame* frame = OpenQuietlyThenActive(kCommandInfoPage);
  CViewCutPage* page = PageViewOf(frame);
  if (page == nullptr) return nullptr;
  if (frame != childframe::GetActiveChildFrame()) {
    if (CViewCutPage* top = page->GetTopPageView()) page = top;
  }
  if (!takes(*page)) {
    // The page found is no information page that takes records: the information page itself is
    // opened and shows the record.
    page = PageViewOf(OpenPageByCommand(kCommandInfoPage, true, 0, nullptr));
    if (page == nullptr) return nullptr;
  }
  page->AssignCodeRecord(record);
  return page;
}

int CViewCutPage::OpenMultiChartPage() {
  OpenPageByCommand(kCommandMultiChart, true, 0, nullptr);
  return 0;
}

int CViewCutPage::SendToMultiChartPage(const settings::CodeRecord& record) {
  if (HasPageCapability(kCapabilityMultiChart)) {
    m_pendingCapability = kCapabilityMultiChart;
    return OnPageRecordCommand(record, kCommandSendToMultiChart, 0, 0);
  }
  CViewCutPage* page = PageViewOf(OpenPageByCommand(kCommandMultiChart, true, 0, nullptr));
  CViewCutPage* top = page != nullptr ? page->GetTopPageView() : nullptr;
  return top != nullptr ? top->OnPageRecordCommand(record, kCommandSendToMultiChart, 0, 0) : 0;
}

int CViewCutPage::ShowReportTableA(int argument) {
  return CreateTabBaseWnd(TableSlot::kReportA, views::kTableWindowClass, kCommandReportPage, argument);
}

int CViewCutPage::ShowReportTableB(int argument) {
  return CreateTabBaseWnd(TableSlot::kReportB, views::kTableWindowClass, kCommandReportPage, argument);
}

int CViewCutPage::ShowDetailTable(int argument) {
  return CreateTabBaseWnd(TableSlot::kDetail, views::kDetailTableWindowClass, kCommandDetailPage, argument);
}

int CViewCutPage::ShowAnalysisTable(int argument) {
  return CreateTabBaseWnd(TableSlot::kAnalysis, views::kAnalysisTableWindowClass, kCommandAnalysisPage, argument);
}

int CViewCutPage::CreateTabBaseWnd(TableSlot slot, const char* className, int command, int) {
  const std::string_view windowClass = className != nullptr ? className : views::kTableWindowClass;
  // A class not registered yet makes no window: nothing is opened or kept.
  if (!views::IsTableWindowClassRegistered(windowClass)) return 0;
  CViewCutPage* target = this;
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (!IsSplitPageUnit() && qobject_cast<CChildFrameSplit*>(frame) == nullptr) {
    childframe::CZQChildFrame* opened = OpenQuietlyThenActive(command);
    target = PageViewOf(opened);
    if (target == nullptr) return 0;
    if (target != this && !target->IsReportPageView() && opened != childframe::GetActiveChildFrame()) {
      if (!HandOnStep::Allowed()) return 0;
      HandOnStep step;
      return target->OpenCodeInPage(m_record, command, true);
    }
  }
  std::unique_ptr<CPageTableWindow>& member = m_tableWindows[SlotIndex(slot)];
  if (member != nullptr) {
    if (member->Window() != nullptr) {
      ShowTableIn(*target, *member, m_record);
      return 1;
    }
    // The window is gone (its page closed): the object goes too.
    if (target->m_table == member.get()) target->m_table = nullptr;
    member.reset();
  }
  member = views::CreateTableWindow(windowClass);
  if (member == nullptr) return 0;
  if (!member->Create(target, views::kTableWindowControlId, m_record) || member->Window() == nullptr) return 0;
  ShowTableIn(*target, *member, m_record);
  return 1;
}

CViewCutPage* CViewCutPage::ShowMarketRecord(const std::int32_t* flags) {
  if (flags == nullptr) return nullptr;
  CPageTableWindow* market = m_tableWindows[SlotIndex(TableSlot::kMarket)].get();
  if (market == nullptr) return this;
  const settings::CodeRecord* current = market->CurrentMarketRecord();
  if (current == nullptr) return nullptr;
  settings::CodeRecord record = *current;
  record.kind = kMarketListKind;
  record.flags = *flags | kMarketListFlag;
  m_record = record;
  ChangeCode(record, true, true, 0, false);
  RecalcLayout(QRect(), -1);
  RequestData();
  return this;
}

void CViewCutPage::ReleaseTableWindows() {
  for (std::size_t i = 0; i < m_tableWindows.size(); ++i) {
    std::unique_ptr<CPageTableWindow>& member = m_tableWindows[i];
    if (member == nullptr) continue;
    if (i == SlotIndex(TableSlot::kAnalysis)) member->Shutdown();
    // The page that shows the window (this one or the page it was handed to) forgets it.
    if (platform::Window* window = member->Window()) {
      if (auto* owner = qobject_cast<CViewCutPage*>(window->parentWidget()); owner != nullptr && owner->m_table == member.get()) {
        owner->m_table = nullptr;
      }
    }
    if (m_table == member.get()) m_table = nullptr;
    member.reset();
  }
}

int CViewCutPage::ShowTableOfKind(const settings::CodeRecord& record) {
  TableOfKind table{};
  if (!TableForKind(record.kind, table)) return 0;
  return CreateTabBaseWnd(table.slot, table.className, table.command, 0);
}

bool CViewCutPage::ShowsTableOfKind(int kind) {
  TableOfKind table{};
  return TableForKind(kind, table) && views::IsTableWindowClassRegistered(table.className);
}

void CViewCutPage::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                              bool forceIntraday) {
  // A list or detail record goes to the page's table window of its kind once that table is there.
  const bool tableRecord = !forceIntraday && ShowsTableOfKind(record.kind);
  if (tableRecord) {
    // A list record on a chart that stands over a list (an instrument opened from the list, its
    // chart perhaps in the pane beside the side pane): the page of that list drops the chart and
    // shows the list again with the record, rather than a second table going under the chart.
    if (CViewCutPage* page = PageOfListUnderChart(record.kind); page != nullptr && page->RestoreListBeforeChart(&record)) {
      return;
    }
    AssignCodeRecord(record);
    if (ShowTableOfKind(record) != 0) {
      m_listBeforeChart.reset();
      return;
    }
  }
  // An instrument's chart takes the page: the table shown in it steps aside (it comes back with the
  // next list record) and the keys go to the chart. When nothing takes the page the table stays.
  if (!tableRecord && IsTableMode() && !record.code.IsNull()) {
    ShowChartOverTable([&] {
      views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
      return GetMainObject() != nullptr;
    });
    return;
  }
  views::CZQBaseView::ChangeCode(record, lookup, notify, value, forceIntraday);
}

bool CViewCutPage::ShowChartOverTable(const std::function<bool()>& show) {
  if (!IsTableMode()) return show();
  QPointer<platform::Window> parked = m_table->Window();
  std::optional<settings::CodeRecord> list;
  if (const settings::CodeRecord* shown = GetCodeRecord()) list = *shown;
  // The list comes back as it shows: its table's own record (the one its tab chose, which keeps
  // its rows and their sort), which the page's record need not name.
  if (const auto* grid = qobject_cast<const grids::CZQGridTable*>(m_table->GetGrid());
      grid != nullptr && list && grid->GetCurrentMarket().kind == list->kind && grid->ShowsStockRows()) {
    list = grid->GetCurrentMarket();
  }
  if (parked != nullptr) parked->setParent(nullptr);
  if (show()) {
    if (list) m_listBeforeChart = list;
    setFocus();
    return true;
  }
  if (parked == nullptr) return false;
  parked->setParent(this);
  parked->setGeometry(ClientLessBar());
  parked->show();
  return false;
}

CViewCutPage* CViewCutPage::PageOfListUnderChart(int kind) {
  // The quote lists alone: a detail table keeps its place beside the chart's side pane.
  TableOfKind table{};
  if (!TableForKind(kind, table) || table.slot != TableSlot::kReportA) return nullptr;
  for (QWidget* w = this; w != nullptr; w = w->parentWidget()) {
    if (qobject_cast<childframe::CZQChildFrame*>(w) != nullptr) break;
    auto* page = qobject_cast<CViewCutPage*>(w);
    if (page == nullptr || !page->m_listBeforeChart || page->m_table == nullptr || page->m_table->Window() == nullptr) continue;
    if (page->m_tableWindows[SlotIndex(table.slot)].get() == page->m_table) return page;
  }
  return nullptr;
}

bool CViewCutPage::RestoreListBeforeChart(const settings::CodeRecord* given) {
  if (!m_listBeforeChart || m_table == nullptr || m_table->Window() == nullptr) return false;
  settings::CodeRecord list = given != nullptr ? *given : *m_listBeforeChart;
  m_listBeforeChart.reset();
  // The instrument shown last: the list it left moves to its row when it is of the list's market.
  if (const settings::CodeRecord* shown = GetCodeRecord();
      given == nullptr && shown != nullptr && !shown->code.IsNull() && shown->code.marketType == list.code.marketType) {
    list.code = shown->code;
  }
  // The chart and its side pane go; the page is its frame's page again and shows the list whole.
  DropSplitter();
  if (views::CViewObject* main = GetMainObject()) RemoveObject(main);
  if (childframe::CZQChildFrame* frame = GetPageFrame()) {
    frame->AddView(this);
    frame->SetCurrentView(this);
  }
  AssignCodeRecord(list);
  ShowTableIn(*this, *m_table, list);
  // The paged rows were cut while the table stood aside: the page is filled again for its size.
  if (auto* grid = qobject_cast<grids::CZQGridTable*>(m_table->GetGrid()); grid != nullptr && grid->IsVirtualMode()) {
    grid->SetVirtualRowCount(grid->GetTotalRows(), grid->GetFocusRowAbsolute(), 0);
  }
  RequestData();
  if (platform::Window* table = m_table->Window()) table->setFocus();
  return true;
}

bool OpenDetailPageOfKey(CViewCutPage& page, const char* name, const settings::CodeRecord& given) {
  const std::string_view what = name != nullptr ? name : "";
  // A record for the quote list goes to the report page, which shows it in its table.
  if (what == "报价列表") {
    if (page.OpenCodeInPage(given, kCommandReportPage, true) != 0) return true;
    platform::MessageBox(&page, "「报价列表」暂不可用");
    return false;
  }
  if (what == "资讯页面") {
    // The information page of the record's instrument, or of the page's own when the record names
    // none (the quick numbers of the user's information items).
    settings::CodeRecord record = given;
    if (settings::GetStockInfo(&record.code, false) == nullptr) {
      const foundation::CStockRecord* stock = page.GetCurrentStock();
      record.code = stock != nullptr ? stock->Code() : foundation::StockCode();
    }
    if (page.OpenCodeInPage(record, kCommandInfoPage, true) != 0) return true;
    platform::MessageBox(&page, "「资讯页面」暂不可用");
    return false;
  }
  if (what == "多图组合") {
    // The quick numbers of the comprehensive rankings (81, 8101, ...): the market's nine
    // rankings on the multi-chart page, the period in the record's ranking word.
    if (page.SendToMultiChartPage(given) != 0) return true;
    platform::MessageBox(&page, "「多图组合」暂不可用");
    return false;
  }
  const bool ticks = what == "成交明细";
  if (!ticks && what != "分价表") {
    platform::MessageBox(&page, "「" + std::string(what) + "」暂不可用");
    return false;
  }
  settings::CodeRecord record = given;
  if (const foundation::CStockRecord* stock = page.GetCurrentStock()) record.code = stock->Code();
  return OpenDetailPageOfRecord(page, ticks, record);
}

bool OpenDetailPageOfRecord(CViewCutPage& page, bool ticks, const settings::CodeRecord& given) {
  settings::CodeRecord record = given;
  views::NormalizeDetailKind(record, ticks ? views::DetailKey::kTicks : views::DetailKey::kPriceTable);
  const int opened = ticks ? page.OpenCodeInPage(record, kCommandDetailPage, true)
                           : page.OpenDetailPage(record, kCommandDetailPage, true);
  if (opened == 0) platform::MessageBox(&page, ticks ? "「成交明细」暂不可用" : "「分价表」暂不可用");
  return opened != 0;
}

}  // namespace pages
