#include "pages/CViewMulti.h"

#include <QtWidgets/QGridLayout>

#include <algorithm>
#include <ctime>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "marketdata/StockLookup.h"
#include "marketdata/TradingSessions.h"
#include "foundation/OutsideRecords.h"
#include "pages/CZQDocManager.h"
#include "platform/Archive.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "settings/MarketNames.h"

namespace pages {

const platform::CRuntimeClass CViewMulti::kRuntimeClass =
    platform::MakeRuntimeClass<CViewMulti>(kMultiChartPageClass, &CViewCutPage::kRuntimeClass);

namespace {

constexpr int kTrendKind = 96;
constexpr int kKLineKind = 105;
constexpr int kIndexKLineKind = 36;
constexpr std::int32_t kTrendWord = 0x30;
constexpr std::int32_t kPeriodTrendWord = 0x20030;
constexpr int kDailyPeriod = 6;
constexpr int kFirstPeriod = 2;
constexpr std::uint32_t kKeyMarked = 0x1000;
constexpr std::uint32_t kKeyDown = 0x100;
constexpr int kKeyF3 = 0x72;
constexpr int kKeyF4 = 0x73;
constexpr int kKeyF5 = 0x74;
// The code-entry box's choice of an instrument.
constexpr int kChosenInstrument = 4096;
constexpr foundation::MarketType kAShares = 0x1141;
constexpr foundation::MarketType kTradingEndMarket = 0x1100;
// The display-option and data-source bits of the adjustment.
constexpr std::uint32_t kAdjustOn = 0x40000;
constexpr std::uint32_t kAdjustBackwardBit = 0x80000;

PaneExRightsReload& ExRightsReload() {
  static PaneExRightsReload reload;
  return reload;
}

bool IsRankingCommand(std::int32_t command) { return command == kGridRankingA || command == kGridRankingB; }

}  // namespace

platform::MessageId ParentKeyMessage() {
  static const platform::MessageId message = platform::RegisterMessage("ORV_PARENT_MSG");
  return message;
}

void InstallPaneExRightsReload(PaneExRightsReload reload) { ExRightsReload() = std::move(reload); }

CViewMulti::CViewMulti(QWidget* parent) : CViewCutPage(parent) { setObjectName(QString::fromUtf8(kMultiChartPageClass)); }

CViewMulti::~CViewMulti() = default;

CViewMulti* CViewMulti::GridPage() const {
  QWidget* grid = parentWidget();
  return grid != nullptr ? qobject_cast<CViewMulti*>(grid->parentWidget()) : nullptr;
}

QWidget* CViewMulti::CreateGridPane(const char* viewClass, std::int32_t command) {
  if (IsRankingCommand(command)) {
    auto* table = new COrvGridTableSpe;
    table->CreateTable(QRect(0, 0, 100, 100), this);
    return table;
  }
  QWidget* pane = CViewCutPage::CreateGridPane(viewClass, command);
  if (auto* multi = qobject_cast<CViewMulti*>(pane)) multi->SetMultiStyle(m_style);
  return pane;
}

std::vector<COrvGridTableSpe*> CViewMulti::RankingTables() const {
  std::vector<COrvGridTableSpe*> tables;
  const GridSize& shape = GridShape();
  for (int row = 0; row < shape.rows; ++row) {
    for (int column = 0; column < shape.columns; ++column) {
      if (auto* table = qobject_cast<COrvGridTableSpe*>(GridCell(row, column))) tables.push_back(table);
    }
  }
  return tables;
}

std::vector<CViewCutPage*> CViewMulti::GridPanes() const {
  std::vector<CViewCutPage*> panes;
  const GridSize& shape = GridShape();
  for (int row = 0; row < shape.rows; ++row) {
    for (int column = 0; column < shape.columns; ++column) {
      if (auto* pane = qobject_cast<CViewCutPage*>(GridCell(row, column))) panes.push_back(pane);
    }
  }
  return panes;
}

int CViewMulti::FillMultiGrid(std::int32_t, const settings::CodeRecord* record,
                              const std::vector<foundation::CStockRecord*>* stocks) {
  if (record == nullptr || GridShape().rows == 0) return 0;
  AssignCodeRecord(*record);
  bool filled = false;
  if (m_style == kMultiStyleRanking) {
    FillRankingGrid();
    filled = true;
  } else if (m_style == kMultiStyleStock) {
    filled = FillStockGrid(stocks);
  } else if (m_style == kMultiStylePeriod) {
    filled = FillPeriodGrid();
  }
  RecalcLayout(QRect(), -1);
  if (filled) RequestData();
  ShowFundamentalTab(0);
  RefreshMainTitle();
  return 1;
}

void CViewMulti::FillRankingGrid() {
  m_rankingMarket = m_record.code.marketType;
  m_stockList.clear();
  m_panes.clear();
  m_requestMode = 1;
  const std::span<const RankingKind> kinds = GetRankingKinds();
  std::size_t entry = 0;
  COrvGridTableSpe* first = nullptr;
  for (COrvGridTableSpe* table : RankingTables()) {
    if (entry >= kinds.size()) break;
    table->SetRankingKind(FindRankingKind(kinds[entry++].flag));
    table->InitRankingTable();
    table->SetStockArray({});
    if (first == nullptr) first = table;
  }
  if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && first != nullptr) {
    frame->SetCurrentView(first);
  }
}

bool CViewMulti::FillStockGrid(const std::vector<foundation::CStockRecord*>* stocks) {
  m_panes.clear();
  m_stockList.clear();
  m_offset = 0;
  if (stocks != nullptr && !stocks->empty()) {
    m_stockList = *stocks;
  } else if (views::CCodeListProvider* provider = GetCodeListProvider()) {
    provider->FillInstrumentList(m_record, m_stockList);
  }
  std::erase(m_stockList, nullptr);
  if (m_stockList.empty()) {
    if (foundation::CStockRecord* stock = marketdata::FindStock(&m_record.code, false)) m_stockList.push_back(stock);
  }
  if (m_stockList.empty()) return false;
  int start = 0;
  if (!m_record.code.IsNull()) {
    for (std::size_t i = 0; i < m_stockList.size(); ++i) {
      if (m_stockList[i]->Code() == m_record.code) {
        start = static_cast<int>(i);
        m_saved.CopyFrom(m_stockList[i]);
        break;
      }
    }
  }
  settings::CodeRecord working = m_record;
  if (working.kind == kKLineKind || working.kind == kIndexKLineKind) {
    int period = working.flags & 0xFF;
    if (period == 0 || period > 9) period = kDailyPeriod;
    working.kind = kKLineKind;
    working.flags = period + 0x20000;
  } else {
    working.kind = kTrendKind;
    working.flags = kTrendWord;
  }
  m_offset = start;
  const std::vector<CViewCutPage*> panes = GridPanes();
  const std::size_t count = std::min(panes.size(), m_stockList.size());
  for (std::size_t n = 0; n < count; ++n) {
    const foundation::CStockRecord* stock = m_stockList[(static_cast<std::size_t>(start) + n) % m_stockList.size()];
    working.code = stock->Code();
    panes[n]->AssignCodeRecord(working);
    panes[n]->ChangeCode(working, true, false, 0, false);
    m_panes.emplace_back(panes[n]);
  }
  if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && !m_panes.empty()) {
    frame->SetCurrentView(m_panes.front().data());
  }
  return !m_panes.empty();
}

bool CViewMulti::FillPeriodGrid() {
  m_panes.clear();
  m_stockList.clear();
  m_offset = 0;
  if (m_record.code.IsNull()) return false;
  settings::CodeRecord working = m_record;
  int period = kFirstPeriod;
  bool first = true;
  for (CViewCutPage* pane : GridPanes()) {
    if (first) {
      working.kind = kTrendKind;
      working.flags = kPeriodTrendWord;
      first = false;
    } else {
      working.kind = kKLineKind;
      working.flags = period + 0x10000;
      // 5, 15, 30 and 60 minutes, day, week, month: periods 2 to 8 in turn.
      ++period;
    }
    pane->AssignCodeRecord(working);
    pane->ChangeCode(working, true, false, 0, false);
    m_panes.emplace_back(pane);
  }
  if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && !m_panes.empty()) {
    frame->SetCurrentView(m_panes.front().data());
  }
  return !m_panes.empty();
}

void CViewMulti::ResetMultiGrid() {
  if (m_style == kMultiStyleRanking) {
    KillTimer(kMultiRefreshTimer);
    m_refreshArmed = false;
    return;
  }
  m_panes.clear();
  m_offset = 0;
}

int CViewMulti::OnPageRecordCommand(const settings::CodeRecord& record, int command, int, int) {
  if (!IsRankingCommand(command)) return 0;
  BuildUnitGrid(kRankingTableClass, command, &record);
  return 1;
}

// --- Data ---

std::vector<std::byte> CViewMulti::BuildRankingRequest(std::int8_t tag) const {
  const std::vector<COrvGridTableSpe*> tables = RankingTables();
  if (tables.empty()) return {};
  std::vector<std::byte> request = tables.front()->MakeRankingRequest(tag, m_rankingMarket);
  if (request.size() >= 28) {
    const auto minutes = static_cast<std::uint16_t>(static_cast<std::uint32_t>(m_record.flags) >> 24);
    request[26] = static_cast<std::byte>(minutes & 0xFF);
    request[27] = static_cast<std::byte>(minutes >> 8);
  }
  return request;
}

void CViewMulti::RequestData() {
  if (CViewMulti* page = GridPage(); page != nullptr && GridShape().rows == 0) {
    page->RequestData();
    return;
  }
  if (m_style == kMultiStyleRanking) {
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    std::vector<std::byte> request = BuildRankingRequest(tag);
    if (request.empty()) return;
    m_rankingTag = tag;
    m_rankingAsked = true;
    childframe::RequestList requests;
    requests.push_back(std::move(request));
    childframe::SendRequestBatch(tag, requests, {}, m_requestMode, this);
    return;
  }
  if (m_style == kMultiStyleStock || m_style == kMultiStylePeriod) {
    const std::int8_t tag = childframe::AdvanceRequestTag(1);
    childframe::RequestList requests;
    childframe::StockItemList items;
    for (const QPointer<CViewCutPage>& pane : m_panes) {
      if (pane == nullptr) continue;
      childframe::RequestBuffer request = pane->BuildRequest(tag, m_style == kMultiStyleStock ? 0x302 : 0, items);
      if (!request.empty()) requests.push_back(std::move(request));
    }
    if (!requests.empty()) childframe::SendRequestBatch(tag, requests, items, 1, this);
    return;
  }
  CViewCutPage::RequestData();
  m_requestMode = 1;
}

int CViewMulti::CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) {
  int count = 0;
  for (const QPointer<CViewCutPage>& pane : m_panes) {
    if (pane != nullptr && !pane->BuildRequest(tag, mode, items).empty()) ++count;
  }
  return count + CViewCutPage::CollectRequests(tag, mode, items);
}

int CViewMulti::OnPageCommData(platform::WParam wParam, const CommEvent* event) {
  if (m_style != kMultiStyleRanking) {
    // A pane of the grid takes the answers itself, as a page does; the page hands them to its panes.
    if (GridShape().rows == 0) return CViewCutPage::OnPageCommData(wParam, event);
    const std::vector<QPointer<CViewCutPage>> panes = m_panes;
    for (const QPointer<CViewCutPage>& pane : panes) {
      if (pane != nullptr) pane->OnPageCommData(wParam, event);
    }
    return 0;
  }
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  const std::int32_t local = childframe::GetLocalProviderHandle();
  TakeRankingAnswer(childframe::AnswerBytes(*event), local != 0 && event->handle == local);
  return 0;
}

bool CViewMulti::TakeRankingAnswer(std::span<const std::byte> answer, bool local) {
  RankingAnswer head;
  if (!ReadRankingHead(answer, head) || head.type != kRankingRequestType) return false;
  if (!m_rankingAsked || head.tag != m_rankingTag) return false;
  const std::vector<RankingAnswer> blocks = SplitRankingAnswer(answer);
  if (blocks.empty()) return false;
  const std::vector<COrvGridTableSpe*> tables = RankingTables();
  bool last = false;
  for (const RankingAnswer& block : blocks) {
    const auto flag = static_cast<std::uint16_t>(block.kindFlags);
    if (flag == kAmountKind) last = true;
    for (COrvGridTableSpe* table : tables) {
      const RankingKind* kind = table->GetRankingKind();
      if (kind != nullptr && kind->flag == flag) table->FillRankingBlock(block, kind->index);
    }
  }
  if (!last || local) return last;
  // The time of day against the trading end's (the code table's day may lie in the past).
  const std::time_t now = std::time(nullptr);
  foundation::CalendarTime close = 0;
  bool beforeClose = false;
  if (marketdata::GetLastSessionCloseTime(close, kTradingEndMarket) == 1) {
    const std::time_t end = static_cast<std::time_t>(close);
    std::tm today{};
    std::tm closing{};
    localtime_r(&now, &today);
    localtime_r(&end, &closing);
    beforeClose = today.tm_hour * 60 + today.tm_min < closing.tm_hour * 60 + closing.tm_min;
  }
  // The timer stays armed while the page refreshes (each tick asks again, so a lost answer only
  // delays the next one); after the close the first refresh is the last.
  const bool keepRefreshing = m_requestMode == 1 || beforeClose;
  if (keepRefreshing && !m_refreshArmed) {
    ArmRefresh();
  } else if (!keepRefreshing && m_refreshArmed) {
    KillTimer(kMultiRefreshTimer);
    m_refreshArmed = false;
  }
  m_requestMode = 2;
  return true;
}

void CViewMulti::ArmRefresh() {
  SetTimer(kMultiRefreshTimer, kMultiRefreshMs);
  m_refreshArmed = true;
}

bool CViewMulti::InActiveFrame() const {
  childframe::CZQChildFrame* frame = GetPageFrame();
  return frame != nullptr && frame == childframe::GetActiveChildFrame();
}

void CViewMulti::OnTimer(platform::TimerId id) {
  if (id != kMultiRefreshTimer) return;
  if (!InActiveFrame()) return;
  if (m_style != kMultiStyleRanking) return;
  RequestData();
}

void CViewMulti::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  if (m_style != kMultiStyleRanking || GridShape().rows == 0) return;
  if (!InActiveFrame()) {
    m_resizeRequest = false;
    return;
  }
  // The rows per kind follow the tables' height.
  if (m_resizeRequest) {
    RequestData();
  } else {
    m_resizeRequest = true;
  }
}

void CViewMulti::OnDestroy() {
  ResetMultiGrid();
  CViewCutPage::OnDestroy();
}

// --- Keys ---

void CViewMulti::RefillFromOffset() {
  if (m_stockList.empty()) return;
  const std::size_t length = m_stockList.size();
  for (std::size_t n = 0; n < m_panes.size(); ++n) {
    CViewCutPage* pane = m_panes[n].data();
    if (pane == nullptr) continue;
    const foundation::CStockRecord* stock = m_stockList[(static_cast<std::size_t>(m_offset) + n) % length];
    settings::CodeRecord record = *pane->GetCodeRecord();
    record.code = stock->Code();
    pane->AssignCodeRecord(record);
    pane->ChangeCode(record, true, false, 0, false);
  }
}

void CViewMulti::ShowInstrumentInPanes(const foundation::CStockRecord* stock) {
  if (stock == nullptr) return;
  for (const QPointer<CViewCutPage>& pane : m_panes) {
    if (pane == nullptr) continue;
    settings::CodeRecord record = *pane->GetCodeRecord();
    record.code = stock->Code();
    pane->AssignCodeRecord(record);
    pane->ChangeCode(record, true, false, 0, false);
  }
  m_record.code = stock->Code();
}

int CViewMulti::OnParentKey(std::uint32_t key) {
  const bool period = m_style == kMultiStylePeriod;
  const int panes = static_cast<int>(m_panes.size());
  const int length = static_cast<int>(m_stockList.size());
  bool taken = true;
  switch (key) {
    case 27:
      GoBackStep(static_cast<int>(key));
      return 1;
    case 33:
    case 34:
      if (period) {
        const foundation::CStockRecord* current = marketdata::FindStock(&m_record.code, false);
        ShowInstrumentInPanes(current != nullptr ? StepInstrument(current, key == 34) : nullptr);
      } else if (length > 0 && panes < length) {
        m_offset = ((m_offset + (key == 34 ? panes : -panes)) % length + length) % length;
        RefillFromOffset();
      }
      break;
    case 35:
    case 36:
      if (period) return 0;
      m_offset = key == 36 ? 0 : std::max(length - panes, 0);
      RefillFromOffset();
      break;
    case 38:
    case 40:
      if (period) return 0;
      for (const QPointer<CViewCutPage>& pane : m_panes) {
        if (pane != nullptr) pane->ForwardKeyToMainObject(static_cast<int>(key), 1, 0);
      }
      break;
    case 116:
    case 119:
      if (period) return 0;
      for (const QPointer<CViewCutPage>& pane : m_panes) {
        if (pane == nullptr) continue;
        // A pane whose record changed shows it again: trend <-> K-line, or the next period.
        if ((key == 116 ? pane->OnSwitchAnalysisKey() : pane->OnNextPeriodKey()) == 1) pane->ApplyCodeRecordToView(pane);
      }
      break;
    default: taken = false;
  }
  if (!taken) return 0;
  RequestData();
  return 1;
}

platform::LResult CViewMulti::OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) {
  if (message == ParentKeyMessage()) {
    const auto* record = reinterpret_cast<const ParentKeyRecord*>(lParam);
    if (record == nullptr || wParam == static_cast<platform::WParam>(Handle()) || record->message != kKeyDown) return 0;
    return OnParentKey(record->key);
  }
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

int CViewMulti::OnPageKeyDown(int key, int repeat, std::uint32_t modifiers) {
  CViewMulti* page = GridPage();
  // A pane offers its keys to the page that holds the grid first.
  if (page != nullptr && GridShape().rows == 0 && (static_cast<std::uint32_t>(repeat) & kKeyMarked) == 0) {
    ParentKeyRecord record;
    record.key = static_cast<std::uint32_t>(key);
    record.keyData = static_cast<std::uint32_t>(repeat);
    if (platform::SendMessage(page->Handle(), ParentKeyMessage(), static_cast<platform::WParam>(Handle()),
                              reinterpret_cast<platform::LParam>(&record)) != 0) {
      return 1;
    }
  }
  const CViewMulti* holder = page != nullptr && GridShape().rows == 0 ? page : this;
  if ((static_cast<std::uint32_t>(repeat) & kKeyMarked) == 0) {
    // F5 on a multi-stock pane the page did not take: the pane alone switches trend <-> K-line.
    if (key == kKeyF5 && page != nullptr && holder->m_style == kMultiStyleStock) {
      if (OnSwitchAnalysisKey() == 1) ApplyCodeRecordToView(this);
      return 1;
    }
    // F3 and F4 on a multi-period page: the default page takes the instrument and the key.
    if ((key == kKeyF3 || key == kKeyF4) && holder->m_style == kMultiStylePeriod) {
      OpenDefaultPageWithKey(key);
      return 1;
    }
  }
  return CViewCutPage::OnPageKeyDown(key, repeat, modifiers);
}

bool CViewMulti::OpenDefaultPageWithKey(int key) {
  const CViewMulti* holder = GridPage() != nullptr ? GridPage() : this;
  foundation::StockCode code = holder->m_record.code;
  if (const foundation::CStockRecord* stock = GetCurrentStock()) code = stock->Code();
  childframe::CZQChildFrame* frame = OpenPageByCommand(-1, true, 0, nullptr);
  if (frame == nullptr) frame = OpenPageByCommand(-1, true, 0, nullptr);
  CViewCutPage* target = frame != nullptr ? FramePageView(*frame) : nullptr;
  if (target == nullptr || target == this || target == holder) return false;
  if (!code.IsNull()) {
    // The default page keeps its kind and takes the instrument.
    settings::CodeRecord record = target->KeyRecord();
    record.code = code;
    target->ChangeCode(record, true, true, 0, false);
    target->RecalcLayout(QRect(), -1);
  }
  target->OnViewKeyDown(key, 1, 0);
  return true;
}

CViewCutPage* CViewMulti::ActivePane() const {
  childframe::CZQChildFrame* frame = GetPageFrame();
  platform::Window* current = frame != nullptr ? frame->GetCurrentView() : nullptr;
  for (const QPointer<CViewCutPage>& pane : m_panes) {
    if (pane != nullptr && pane.data() == current) return pane.data();
  }
  return nullptr;
}

const foundation::CStockRecord* CViewMulti::WorkedStock() {
  if (CViewCutPage* pane = ActivePane()) return pane->GetCurrentStock();
  return GetCurrentStock();
}

void CViewMulti::OnMouseDown(Qt::MouseButton button, QPoint point, Qt::KeyboardModifiers modifiers) {
  if (GridPage() != nullptr) {
    if (childframe::CZQChildFrame* frame = GetPageFrame(); frame != nullptr && frame->GetCurrentView() != this) {
      frame->SetCurrentView(this);
    }
  }
  CViewCutPage::OnMouseDown(button, point, modifiers);
}

void CViewMulti::OnLButtonDblClk(std::uint32_t flags, QPoint point) {
  // A pane opens its instrument in the quote page.
  settings::CodeRecord record = *GetCodeRecord();
  if (GridPage() == nullptr || record.code.IsNull()) {
    CViewCutPage::OnLButtonDblClk(flags, point);
    return;
  }
  childframe::CZQChildFrame* frame = OpenPageByCommand(-1, true, 0, nullptr);
  CViewCutPage* target = frame != nullptr ? FramePageView(*frame) : nullptr;
  if (target == nullptr || target == this) return;
  target->ChangeCode(record, true, true, 0, false);
  target->RecalcLayout(QRect(), -1);
  target->RequestData();
}

int CViewMulti::OnCodeChosen(int kind, const foundation::StockCode* choice) {
  CViewMulti* page = GridPage() != nullptr ? GridPage() : this;
  if (page->m_style != kMultiStylePeriod || kind != kChosenInstrument || choice == nullptr) {
    return CViewCutPage::OnCodeChosen(kind, choice);
  }
  const foundation::CStockRecord* stock = marketdata::FindStock(choice, false);
  if (stock == nullptr) return 0;
  page->DeleteInstrumentList();
  page->ShowInstrumentInPanes(stock);
  page->RequestData();
  return 1;
}

int CViewMulti::OnAdjustCommand(std::uint32_t command) {
  settings::CSysConfig* config = settings::GetSysConfig();
  if (config == nullptr) return 0;
  const bool forwardOn = config->TestFlags(kAdjustOn, 0) && !config->TestFlags(kAdjustBackwardBit, 0);
  bool on = true;
  if (command == kAdjustNone || (command == kAdjustForward && forwardOn)) {
    config->ClearFlags(kAdjustOn | kAdjustBackwardBit, 0);
    on = false;
  } else if (command == kAdjustForward) {
    config->SetFlags(kAdjustOn, 0);
    config->ClearFlags(kAdjustBackwardBit, 0);
  } else if (command == kAdjustBackward) {
    config->SetFlags(kAdjustOn | kAdjustBackwardBit, 0);
  } else {
    return static_cast<int>(m_panes.size());
  }
  for (const QPointer<CViewCutPage>& pane : m_panes) {
    if (pane != nullptr && ExRightsReload()) ExRightsReload()(*pane, on);
  }
  return static_cast<int>(m_panes.size());
}

// --- Titles, page file ---

std::string CViewMulti::GetPageTitle() const {
  switch (m_style) {
    case kMultiStyleRanking: {
      const std::string name = m_rankingMarket == kAShares ? std::string("A股")
                                                           : settings::GetMarketName(m_rankingMarket & 0xFFF0, m_rankingMarket & 0xF);
      return name + "综合排名";
    }
    case kMultiStyleStock: return "多股票组合";
    case kMultiStylePeriod: return "多周期组合";
    default: return "多图组合";
  }
}

const foundation::CStockRecord* CViewMulti::GetCurrentStock() {
  if (m_style == kMultiStyleRanking) {
    childframe::CZQChildFrame* frame = GetPageFrame();
    if (auto* table = frame != nullptr ? qobject_cast<COrvGridTableSpe*>(frame->GetCurrentView()) : nullptr) {
      return table->GetFocusStock();
    }
    return nullptr;
  }
  return CViewCutPage::GetCurrentStock();
}

bool CViewMulti::Serialize(platform::Archive& archive) {
  if (!CViewCutPage::Serialize(archive)) return false;
  if (archive.IsStoring()) {
    archive.WriteDword(m_style);
    if (m_style == kMultiStyleStock) return m_saved.Serialize(archive);
    return true;
  }
  std::uint32_t style = 0;
  if (!archive.ReadDword(style)) return false;
  m_style = style;
  if (m_style == kMultiStyleStock && !m_saved.Serialize(archive)) return false;
  ReloadAfterLoad();
  return true;
}

void CViewMulti::ReloadAfterLoad() {
  settings::CodeRecord record = *GetCodeRecord();
  switch (m_style) {
    case kMultiStyleRanking: BuildUnitGrid(kRankingTableClass, kGridRankingB, &record); break;
    case kMultiStyleStock:
      if (m_saved.GetCodeText() == "000000" || m_saved.Code().IsNull()) return;
      record.code = m_saved.Code();
      BuildUnitGrid(kMultiChartPageClass, kGridMultiStock, &record);
      break;
    case kMultiStylePeriod: BuildUnitGrid(kMultiChartPageClass, kGridMultiPeriod, &record); break;
    default: break;
  }
}

}  // namespace pages
