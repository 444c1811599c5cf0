#include "pages/CViewBlockSortReport.h"

#include <QtWidgets/QApplication>

#include <algorithm>

#include "childframe/AnswerQueue.h"
#include "foundation/OutsideRecords.h"

namespace pages {
namespace {

constexpr foundation::MarketType kSectorIndexSubType = 14;

}  // namespace

bool IsSectorIndexType(foundation::MarketType type) {
  return foundation::GetMarketClass(type) == foundation::kMarketClassStock && foundation::GetMarketExchange(type) != 0 &&
         foundation::GetMarketSubType(type) == kSectorIndexSubType;
}

const platform::CRuntimeClass CViewBlockSortReport::kRuntimeClass =
    platform::MakeRuntimeClass<CViewBlockSortReport>(kBlockSortReportPageClass, &CViewCutPage::kRuntimeClass);

CViewBlockSortReport::CViewBlockSortReport(QWidget* parent) : CViewSortReport(parent) {
  setObjectName(QString::fromUtf8(kBlockSortReportPageClass));
}

CViewBlockSortReport::~CViewBlockSortReport() = default;

void CViewBlockSortReport::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                                      bool forceIntraday) {
  // The record's code stays the sector shown unless the record names another sector index.
  settings::CodeRecord kept = record;
  if (!IsSectorIndexType(record.code.marketType) && IsSectorIndexType(m_record.code.marketType)) kept.code = m_record.code;
  CViewSortReport::ChangeCode(kept, lookup, notify, value, forceIntraday);
}

bool CViewBlockSortReport::ChangeStock(const foundation::CStockRecord* stock, std::uint32_t,
                                       const std::vector<foundation::CStockRecord*>*) {
  if (Table() == nullptr || stock == nullptr || !IsSectorIndexType(stock->Code().marketType)) return false;
  m_record.code = stock->Code();
  RequestData();
  m_stockChanged = true;
  return true;
}

std::vector<std::byte> CViewBlockSortReport::BuildRankingRequest(std::int8_t tag) const {
  const COrvGridTableSpe* table = Table();
  if (table == nullptr || table->GetRankingKind() == nullptr) return {};
  // Before a sector index is given there are no members to ask for.
  if (!IsSectorIndexType(m_record.code.marketType) ||
      m_record.code.GetCodeText().find_first_not_of(' ') == std::string::npos) {
    return {};
  }
  const bool parents = table->parentWidget() != nullptr && table->parentWidget()->parentWidget() != nullptr;
  const int rows = MinuteRankingRows(table->height(), table->GetDefaultRowHeight(), parents);
  const auto word = static_cast<std::uint32_t>(m_record.flags);
  const int first = std::max(table->FirstVisibleRankingIndex(), 0);
  return MakeBlockRankingRequest(tag, table->GetIdentity(), m_record.code.GetCodeText(), table->GetRankingKind()->flag,
                                 static_cast<std::uint16_t>(word >> 24), static_cast<std::uint16_t>(first),
                                 static_cast<std::int16_t>(rows));
}

int CViewBlockSortReport::OnPageCommData(platform::WParam, const CommEvent* event) {
  COrvGridTableSpe* table = Table();
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr || table == nullptr) {
    return 0;
  }
  RankingAnswer answer;
  if (!ParseBlockRanking(childframe::AnswerBytes(*event), answer) || answer.key != table->GetIdentity()) return 0;
  const RankingKind* kind = table->GetRankingKind();
  if (kind == nullptr || (static_cast<std::uint16_t>(answer.kindFlags) & kind->flag) == 0 || answer.count <= 0) return 0;
  // The answer's mask shares the kind's bit: its rows are this kind's.
  answer.kindFlags = static_cast<std::int16_t>(kind->flag);
  table->FillMinuteRanking(answer, kind->index);
  if (m_stockChanged) {
    m_stockChanged = false;
    PassChosenMember();
  }
  ArmRankingRefresh();
  return 0;
}

void CViewBlockSortReport::PassChosenMember() {
  COrvGridTableSpe* table = Table();
  const foundation::CStockRecord* member = table != nullptr ? table->GetFocusStock() : nullptr;
  if (member == nullptr && table != nullptr) {
    // Else the first ranked member.
    std::vector<const foundation::CStockRecord*> rows;
    if (table->CollectRankingStocks(rows) > 0) member = rows.front();
  }
  if (member == nullptr) return;
  // The linked units take the member and ask for their data; the keys stay where they were.
  QWidget* focused = QApplication::focusWidget();
  LinkUnitsToStock(kReasonChangeStock, member, true);
  if (focused != nullptr) focused->setFocus();
}

}  // namespace pages
