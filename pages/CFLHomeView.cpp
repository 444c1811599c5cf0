#include "pages/CFLHomeView.h"

#include <QtWidgets/QSplitter>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "childframe/AnswerQueue.h"
#include "childframe/CZQChildFrame.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "controls/SplitterWnd.h"
#include "foundation/CStockRecord.h"
#include "foundation/PacketTypes.h"
#include "foundation/StockCode.h"
#include "grids/framework/CZQGridTable.h"
#include "grids/reports/CTableBaseWnd.h"
#include "pages/CZQDoc.h"
#include "platform/Archive.h"
#include "platform/RuntimeClass.h"
#include "settings/CurrentStock.h"
#include "views/CZQView.h"
#include "views/TableWindows.h"

namespace pages {
namespace {

// The records the panes are given: the sector indexes as a market list, the members of a system
// sector, the intraday chart.
constexpr std::int32_t kHomeListKind = 272;
constexpr std::int32_t kHomeMarketListFlags = 0x140;
constexpr std::int32_t kHomeSectorListFlags = 0x200;
constexpr std::int32_t kHomeTrendKind = 96;
constexpr std::int32_t kHomeTrendFlags = 48;
constexpr foundation::MarketType kHomeSectorIndexMarket = 0x110E;
// The sizes the panes start with: the tables' column, the charts' column, each row.
constexpr int kHomeTableWidth = 400;
constexpr int kHomeChartWidth = 100;
constexpr int kHomeRowHeight = 300;
// The minute answers of an intraday chart (an index's and a price-only one) and their head up to
// the instrument's code.
constexpr std::uint16_t kHomeIndexMinuteAnswer = 0x0702;
constexpr std::uint16_t kHomePriceMinuteAnswer = 0x0703;
constexpr std::size_t kHomeMinuteAnswerHead = 16;
// The characters of a code text the member record takes as its name.
constexpr std::size_t kHomeCodeNameChars = 6;

void ShowRecordAsUnit(CViewBlockPage& pane, const settings::CodeRecord& record) {
  // As a unit of a split page the pane shows a list in its own table window, not in the report page.
  pane.SetViewFlag(views::kViewFlagSplitA, true);
  pane.ChangeCode(record, true, true, 0, false);
  pane.ClearViewFlag(views::kViewFlagSplitA, true);
}

grids::CTableBaseWnd* HomeTableWindowOf(views::CPageTableWindow& window) {
  return dynamic_cast<grids::CTableBaseWnd*>(window.Window());
}

}  // namespace

const platform::CRuntimeClass CFLHomeView::kRuntimeClass =
    platform::MakeRuntimeClass<CFLHomeView>(kHomeViewClass, &CViewCutPage::kRuntimeClass);

CFLHomeView::CFLHomeView(QWidget* parent) : CViewCutPage(parent) { setObjectName(QString::fromUtf8(kHomeViewClass)); }

CFLHomeView::~CFLHomeView() { DropPanes(); }

CViewBlockPage* CFLHomeView::GetPane(int row, int column) const {
  if (row < 0 || row > 1 || column < 0 || column > 1) return nullptr;
  return m_panes[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].data();
}

grids::CZQGridTable* CFLHomeView::PaneTable(const CViewCutPage* pane) {
  views::CPageTableWindow* window = pane != nullptr ? pane->GetTableWindow() : nullptr;
  return window != nullptr ? qobject_cast<grids::CZQGridTable*>(window->GetGrid()) : nullptr;
}

void CFLHomeView::DropPanes() {
  if (m_pSplitter == nullptr) return;
  // The panes go before the page: they still find their frame through it while they close.
  delete m_pSplitter;
  m_pSplitter = nullptr;
  m_columns = {};
  m_panes = {};
}

bool CFLHomeView::BuildPanes() {
  auto* splitter = new controls::ST_SplitterWnd(0, 1, this);
  splitter->SetSplitterStyle(kHomeSplitterStyle);
  std::array<controls::ST_SplitterWnd*, 2> columns{};
  for (std::size_t column = 0; column < columns.size(); ++column) {
    columns[column] = new controls::ST_SplitterWnd(0, 0, splitter);
    columns[column]->SetSplitterStyle(kHomeSplitterStyle);
    splitter->AddPane(columns[column]);
  }
  // (0, 0), (1, 0), (0, 1), (1, 1).
  std::array<std::array<QPointer<CViewBlockPage>, 2>, 2> panes{};
  for (std::size_t column = 0; column < 2; ++column) {
    for (std::size_t row = 0; row < 2; ++row) {
      // Made by its class name, as a page file names its views.
      std::unique_ptr<platform::CObject> made = platform::CreateObjectByName(kBlockPageClass, &CViewCutPage::kRuntimeClass);
      auto* pane = dynamic_cast<CViewBlockPage*>(made.get());
      if (pane == nullptr) {
        delete splitter;
        return false;
      }
      made.release();
      columns[column]->AddPane(pane);
      panes[row][column] = pane;
    }
  }
  // The tables' column and the top row keep their sizes; the charts and the bottom row take what
  // the page has beyond them.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kHomeTableWidth, std::max(width() - kHomeTableWidth, kHomeChartWidth)});
  for (std::size_t column = 0; column < 2; ++column) {
    controls::ST_SplitterWnd* rows = columns[column];
    rows->setStretchFactor(0, 0);
    rows->setStretchFactor(1, 1);
    rows->setSizes({kHomeRowHeight, std::max(height() - kHomeRowHeight, kHomeRowHeight)});
    // The rows of both columns move together, as the rows of one grid.
    controls::ST_SplitterWnd* other = columns[1 - column];
    connect(rows, &QSplitter::splitterMoved, this, [rows, other](int, int) { other->setSizes(rows->sizes()); });
  }
  m_pSplitter = splitter;
  m_columns = columns;
  m_panes = panes;
  ShareCodeList();
  m_pSplitter->setGeometry(rect());
  m_pSplitter->show();
  return true;
}

void CFLHomeView::FillPanes() {
  CViewBlockPage* sectors = GetPane(0, 0);
  CViewBlockPage* members = GetPane(1, 0);
  CViewBlockPage* sectorChart = GetPane(0, 1);
  CViewBlockPage* memberChart = GetPane(1, 1);

  settings::CodeRecord record;
  record.kind = kHomeListKind;
  record.flags = kHomeMarketListFlags;
  record.code = foundation::StockCode(kHomeSectorIndexMarket, "");
  ShowRecordAsUnit(*sectors, record);
  if (views::CPageTableWindow* window = sectors->GetTableWindow()) {
    if (grids::CTableBaseWnd* table = HomeTableWindowOf(*window)) table->SetStandardTabFlags(0);
    if (grids::CZQGridTable* table = PaneTable(sectors)) table->SetColumnSetName(kSectorIndexColumnSet);
    window->Open(record, 0, 1);
  }

  grids::CZQGridTable* sectorTable = PaneTable(sectors);
  if (sectorTable != nullptr) {
    record.Clear();
    if (const foundation::CStockRecord* chosen = sectorTable->GetFocusStock()) {
      record.SetName(chosen->Code().GetCodeText().substr(0, kHomeCodeNameChars));
    }
    record.kind = kHomeListKind;
    record.flags = kHomeSectorListFlags;
    ShowRecordAsUnit(*members, record);
    if (views::CPageTableWindow* window = members->GetTableWindow()) {
      if (grids::CTableBaseWnd* table = HomeTableWindowOf(*window)) table->SetStandardTabFlags(0);
      window->Open(record, 0, 1);
      if (platform::Window* shown = window->Window()) sectorTable->SetLinkedWindow(shown->Handle());
    }
  }

  // The charts take the working record as it is now (no instrument once the sector table is there);
  // they keep its kind for the instruments the tables hand them later.
  record.kind = kHomeTrendKind;
  record.flags = kHomeTrendFlags;
  for (CViewBlockPage* chart : {sectorChart, memberChart}) {
    chart->AssignCodeRecord(record);
    chart->ChangeCode(record, true, true, 0, false);
  }

  sectors->AddLinkedPage(sectorChart);
  members->AddLinkedPage(memberChart);
  sectors->AddUnitPage(sectorChart);
  sectors->AddUnitPage(members);
}

void CFLHomeView::OnInitialUpdate() {
  CViewCutPage::OnInitialUpdate();
  if (m_pSplitter != nullptr) return;
  if (!BuildPanes()) return;
  FillPanes();
  SetTimer(RequestTimerId(), kHomeStartDelayMs);
}

bool CFLHomeView::Serialize(platform::Archive& archive) {
  if (!CViewCutPage::Serialize(archive)) return false;
  if (archive.IsLoading() && m_pSplitter == nullptr) OnInitialUpdate();
  return true;
}

int CFLHomeView::RequestPageData(int, const foundation::CStockRecord*, bool, bool) { return 0; }

int CFLHomeView::OnPageCommData(platform::WParam, const CommEvent* event) {
  childframe::CZQChildFrame* frame = GetPageFrame();
  if (m_pSplitter == nullptr || frame == nullptr) return 0;
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  // The sector's index chart asks in one batch with the sector's members; the members' answer
  // makes the member chart ask on its own, under a newer tag, so the index's answer may come out
  // of date. Both charts then ask again together, once per index.
  if (IsStaleSectorChartAnswer(childframe::AnswerBytes(*event))) RequestCharts();
  try {
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        if (CViewBlockPage* pane = GetPane(row, column)) pane->OnPageCommData(0, event);
      }
    }
  } catch (const std::exception&) {
    // A pane that failed on the answer ends its distribution; the next answer comes to all again.
  }
  if (m_nStartState == kHomeStateRequested && !frame->IsLocalSource(event)) {
    m_nStartState = kHomeStateServerAnswered;
    SetTimer(LinkTimerId(), kHomeStartDelayMs);
  }
  return kCommDataAnswer;
}

void CFLHomeView::OnTimer(platform::TimerId id) {
  if (id != 0 && id == RequestTimerId()) {
    KillTimer(id);
    if (childframe::CZQChildFrame* frame = GetPageFrame()) {
      ShareCodeList();
      frame->RequestAllData();
      RequestPanes();
      m_nStartState = kHomeStateRequested;
    }
    return;
  }
  if (id != 0 && id == LinkTimerId()) {
    KillTimer(id);
    // The chosen sector's members below it (unless shown already), its index beside it.
    if (grids::CZQGridTable* sectorTable = PaneTable(GetPane(0, 0))) sectorTable->NotifyLinkedTable(true);
    return;
  }
  CViewCutPage::OnTimer(id);
}

void CFLHomeView::ShareCodeList() {
  // A view read from a page file gets its frame's instrument lists only once it is in its tab;
  // a chart pane without them shows no chart.
  views::CCodeListProvider* provider = GetCodeListProvider();
  // A view that a unit read from a page file has none of its own: its unit's, else its frame's.
  for (const QWidget* parent = parentWidget(); provider == nullptr && parent != nullptr; parent = parent->parentWidget()) {
    if (const auto* view = dynamic_cast<const views::CZQBaseView*>(parent)) provider = view->GetCodeListProvider();
    if (provider == nullptr) {
      if (const CZQDoc* document = CZQDoc::OfFrame(parent)) provider = document->CodeList();
    }
  }
  if (provider == nullptr) return;
  SetCodeListProvider(provider);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      if (CViewBlockPage* pane = GetPane(row, column)) pane->SetCodeListProvider(provider);
    }
  }
}

void CFLHomeView::RequestPanes() {
  // The panes are no views of the frame here: their requests go with the frame's, in one batch
  // under one tag, so that no pane's request makes another's answer out of date.
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList batch;
  childframe::StockItemList items;
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      CViewBlockPage* pane = GetPane(row, column);
      if (pane == nullptr) continue;
      childframe::RequestBuffer request = pane->BuildRequest(tag, 0, items);
      if (!request.empty()) batch.push_back(std::move(request));
    }
  }
  if (!batch.empty()) childframe::SendRequestBatch(tag, batch, items, childframe::kBatchSendNow, this);
}

bool CFLHomeView::IsStaleSectorChartAnswer(std::span<const std::byte> answer) {
  if (m_nStartState != kHomeStateServerAnswered || answer.size() < kHomeMinuteAnswerHead) return false;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if (type != kHomeIndexMinuteAnswer && type != kHomePriceMinuteAnswer) return false;
  if (foundation::PacketTagOf(answer) == childframe::AdvanceRequestTag(0)) return false;
  CViewBlockPage* chart = GetPane(0, 1);
  const foundation::CStockRecord* stock = chart != nullptr ? chart->GetCurrentStock() : nullptr;
  if (stock == nullptr) return false;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, foundation::StockCode::kSize>());
  if (!(code == stock->Code()) || (m_chartsAskedAgain && *m_chartsAskedAgain == code)) return false;
  m_chartsAskedAgain = code;
  return true;
}

void CFLHomeView::RequestCharts() {
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestList batch;
  childframe::StockItemList items;
  for (CViewBlockPage* chart : {GetPane(0, 1), GetPane(1, 1)}) {
    if (chart == nullptr) continue;
    childframe::RequestBuffer request = chart->BuildRequest(tag, 0, items);
    if (!request.empty()) batch.push_back(std::move(request));
  }
  if (!batch.empty()) childframe::SendRequestBatch(tag, batch, items, childframe::kBatchSendNow, this);
}

void CFLHomeView::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  if (m_pSplitter != nullptr) m_pSplitter->setGeometry(rect());
}

}  // namespace pages
