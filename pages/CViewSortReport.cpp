#include "pages/CViewSortReport.h"

#include "childframe/AnswerQueue.h"
#include "childframe/CommDataWindows.h"
#include "frame/RegisteredMessages.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/OutsideRecords.h"
#include "pages/CFLHomeView.h"
#include "pages/CViewBlockPage.h"
#include "pages/CViewBlockSortReport.h"
#include "pages/CViewMulti.h"

namespace pages {

const platform::CRuntimeClass CViewSortReport::kRuntimeClass =
    platform::MakeRuntimeClass<CViewSortReport>(kSortReportPageClass, &CViewCutPage::kRuntimeClass);

CViewSortReport::CViewSortReport(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QString::fromUtf8(kSortReportPageClass));
}

CViewSortReport::~CViewSortReport() { childframe::RemoveCommDataWindow(this); }

void CViewSortReport::OnDestroy() {
  childframe::RemoveCommDataWindow(this);
  CViewCutPage::OnDestroy();
}

platform::LResult CViewSortReport::OnMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam lParam) {
  // The page has neither units nor child pages to hand an answer on to.
  if (message == frame::CommDataMessage()) return OnPageCommData(wParam, reinterpret_cast<const CommEvent*>(lParam));
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

bool CViewSortReport::CreateReportTable(const settings::CodeRecord& record) {
  if (m_table != nullptr) return false;
  auto* table = new COrvGridTableSpe;
  if (!table->CreateTable(rect(), this)) {
    delete table;
    return false;
  }
  table->SetOwnerPage(this);
  m_table = table;
  // The answers of its requests reach the page wherever it stands (an analysis unit too).
  childframe::AddCommDataWindow(this);
  m_stocks.clear();
  table->SetRankingKind(FindRankingKind(RankingWordKind(static_cast<std::uint32_t>(record.flags))));
  table->InitRankingTable();
  table->SetStockArray(m_stocks);
  LayoutTable();
  table->show();
  return true;
}

void CViewSortReport::LayoutTable() {
  if (m_table != nullptr && m_table->geometry() != rect()) m_table->setGeometry(rect());
}

void CViewSortReport::ResetRankingTable() {
  if (m_table == nullptr) return;
  m_table->ClearStockRows();
  m_table->RebuildRows();
}

void CViewSortReport::ChangeCode(const settings::CodeRecord& record, bool, bool, int, bool) {
  AssignCodeRecord(record);
  if (m_table == nullptr) {
    CreateReportTable(record);
  } else if (const RankingKind* kind = m_table->GetRankingKind();
             kind == nullptr || kind->flag != RankingWordKind(static_cast<std::uint32_t>(record.flags))) {
    m_table->SetRankingKind(FindRankingKind(RankingWordKind(static_cast<std::uint32_t>(record.flags))));
    ResetRankingTable();
  }
  LayoutTable();
}

std::vector<std::byte> CViewSortReport::BuildRankingRequest(std::int8_t tag) const {
  if (m_table == nullptr || m_table->GetRankingKind() == nullptr) return {};
  const bool parents = m_table->parentWidget() != nullptr && m_table->parentWidget()->parentWidget() != nullptr;
  const int rows = MinuteRankingRows(m_table->height(), m_table->GetDefaultRowHeight(), parents);
  const settings::CodeRecord& record = m_record;
  const auto word = static_cast<std::uint32_t>(record.flags);
  const int first = std::max(m_table->FirstVisibleRankingIndex(), 0);
  return MakeMinuteRankingRequest(tag, 0, m_table->GetIdentity(), record.code.marketType, m_table->GetRankingKind()->flag,
                                  static_cast<std::uint16_t>(RankingWordMinutes(word)), static_cast<std::int16_t>(first),
                                  static_cast<std::int16_t>(rows));
}

void CViewSortReport::RequestData() {
  KillTimer(kRankingRefreshTimer);
  m_refreshArmed = false;
  if (m_table == nullptr) return;
  const std::int8_t tag = childframe::AdvanceRequestTag(0);
  std::vector<std::byte> request = BuildRankingRequest(tag);
  if (request.empty()) return;
  childframe::RequestList requests;
  requests.push_back(std::move(request));
  childframe::SendRequestBatch(tag, requests, {}, kSortReportBatchFlags, this);
}

childframe::RequestBuffer CViewSortReport::BuildRequest(std::int8_t tag, int, childframe::StockItemList&) {
  return BuildRankingRequest(tag);
}

int CViewSortReport::CollectRequests(std::int8_t tag, int mode, childframe::StockItemList& items) {
  return BuildRequest(tag, mode, items).empty() ? 0 : 1;
}

int CViewSortReport::OnPageCommData(platform::WParam, const CommEvent* event) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr) return 0;
  if (m_table == nullptr) return 0;
  RankingAnswer answer;
  if (!ParseMinuteRanking(childframe::AnswerBytes(*event), answer)) return 0;
  if (answer.key != m_table->GetIdentity()) return 0;
  const RankingKind* kind = m_table->GetRankingKind();
  if (kind == nullptr || (static_cast<std::uint16_t>(answer.kindFlags) & kind->flag) == 0 || answer.count <= 0) return 0;
  m_table->FillMinuteRanking(answer, kind->index);
  ArmRankingRefresh();
  return 0;
}

void CViewSortReport::ArmRankingRefresh() {
  SetTimer(kRankingRefreshTimer, kRankingRefreshMs);
  m_refreshArmed = true;
}

void CViewSortReport::OnTimer(platform::TimerId id) {
  if (id != kRankingRefreshTimer) {
    CViewCutPage::OnTimer(id);
    return;
  }
  // A hidden page keeps the timer: its first tick once shown asks again.
  if (!isVisible()) return;
  KillTimer(id);
  m_refreshArmed = false;
  RequestData();
}

void CViewSortReport::OnSize(int width, int height) {
  CViewCutPage::OnSize(width, height);
  LayoutTable();
}

const foundation::CStockRecord* CViewSortReport::GetCurrentStock() {
  if (m_table != nullptr) return m_table->GetFocusStock();
  return CViewCutPage::GetCurrentStock();
}

void RegisterRankingPageViews() {
  for (const platform::CRuntimeClass* record :
       {&CViewSortReport::kRuntimeClass, &CViewBlockSortReport::kRuntimeClass, &CViewMulti::kRuntimeClass,
        &CViewBlockPage::kRuntimeClass, &CFLHomeView::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

}  // namespace pages
