// The K-line page cut's bar marks: the information items of the instrument's after-close list and
// the ex-rights events of day bars set their flags on the shown bars; the marker word of a bar
// holds a small token of the cut's own lists, never an address. The bars of the instrument's hits
// in the last conditional selection carry the screening mark.

#include <algorithm>
#include <set>

#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CZQDataSource.h"
#include "foundation/CalcResults.h"
#include "foundation/InfoFiles.h"
#include "foundation/PacketTypes.h"
#include "marketdata/DayRecord.h"
#include "platform/Gbk.h"

namespace charts {
namespace {

// The after-close information list the page marks its bars with.
constexpr int kAfterCloseInfo = 105;
constexpr std::uint32_t kAnyMark = marketdata::kBarFlagNoteAttached;
// The bytes of an information record's title (GBK, zero-padded).
constexpr std::size_t kInfoTitleAt = 11;
constexpr std::size_t kInfoTitleBytes = 64;

// The dates of the instrument's hits in the last conditional selection, as the data source finds
// them (the stock hit cache's array of hits, newest first).
std::set<std::int32_t> ScreeningHitDates(const foundation::CStockRecord* stock) {
  std::set<std::int32_t> dates;
  if (stock == nullptr) return dates;
  formula::CZQDataSource source;
  const formula::StockCode code{stock->Code().marketType, stock->GetCodeText()};
  const auto* hits = static_cast<const std::vector<foundation::ConditionHit>*>(source.ResolveScreeningRecord(&code));
  if (hits == nullptr) return dates;
  for (const foundation::ConditionHit& hit : *hits) {
    if (hit.date > 0) dates.insert(hit.date);
  }
  return dates;
}

}  // namespace

void CCutTechAnalysis::MarkBars(const std::vector<foundation::InfoRecordGroup>* list,
                                std::span<marketdata::DayRecord> bars) {
  if (list != nullptr) m_infoGroups = *list;
  m_exRightsNotes.Clear();
  std::vector<const marketdata::ExRightsItem*> exRights;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock != nullptr && CurrentPeriod().IsDayType()) marketdata::CopyExRightsRecords(&stock->Code(), exRights);
  const int adjust = CKLineData::AdjustModeOf(this);
  const std::set<std::int32_t> hitDates = ScreeningHitDates(stock);
  for (marketdata::DayRecord& bar : bars) {
    bar.flags = 0;
    bar.attachment = 0;
    if (hitDates.count(static_cast<std::int32_t>(bar.date)) != 0) bar.flags |= kMarkerScreening;
    const std::uint32_t day = marketdata::DayOfDateKey(bar.date);
    const auto found = std::find_if(m_infoGroups.begin(), m_infoGroups.end(),
                                    [day](const foundation::InfoRecordGroup& group) { return group.date == day; });
    if (found != m_infoGroups.end()) {
      bar.flags |= kMarkerInformation | kAnyMark;
      bar.attachment = static_cast<std::uint32_t>(found - m_infoGroups.begin()) + 1;
    }
    if (!exRights.empty()) {
      marketdata::AdjustBarForExRights(bar, exRights, adjust, m_nPriceUnit, &m_exRightsNotes);
    }
  }
  MarkMemosAndOutside(bars);
  // The figure's screening tips name the selection of the bar's hit.
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetKLineData() != m_pData || pane->MarkerSource().screening) continue;
    KLineMarkerSource source = pane->MarkerSource();
    source.screening = [](const marketdata::DayRecord& bar, std::int32_t& date, std::string& name) {
      date = static_cast<std::int32_t>(bar.date);
      name = "条件选股";
      return (bar.flags & kMarkerScreening) != 0;
    };
    pane->SetMarkerSource(std::move(source));
  }
}

namespace {

std::string InformationTitle(const foundation::InfoRecord& item) {
  const char* text = reinterpret_cast<const char*>(item.data() + kInfoTitleAt);
  return platform::GbkToUtf8(std::string(text, std::find(text, text + kInfoTitleBytes, '\0')));
}

}  // namespace

std::vector<std::string> CCutTechAnalysis::InformationTitles(std::uint32_t date) const {
  std::vector<std::string> titles;
  const std::uint32_t day = marketdata::DayOfDateKey(date);
  for (const foundation::InfoRecordGroup& group : m_infoGroups) {
    if (group.date != day) continue;
    for (const foundation::InfoRecord& item : group.items) titles.push_back(InformationTitle(item));
  }
  return titles;
}

const foundation::InfoRecord* CCutTechAnalysis::FindInformationItem(const std::string& title) const {
  for (const foundation::InfoRecordGroup& group : m_infoGroups) {
    for (const foundation::InfoRecord& item : group.items) {
      if (InformationTitle(item) == title) return &item;
    }
  }
  return nullptr;
}

bool CCutTechAnalysis::TakeInfoList(std::span<const std::byte> answer, views::CZQView* view) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (m_pData == nullptr || stock == nullptr || answer.size() < foundation::RequestHeader::kCountOffset) return false;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  if (!(code == stock->Code())) return false;
  std::vector<foundation::InfoRecordGroup> groups;
  if (foundation::ReadInfoIndexAnswer(kAfterCloseInfo, answer, nullptr, &groups) == 0 || groups.empty()) return false;
  ApplyInfoGroups(std::move(groups), view);
  return true;
}

}  // namespace charts
