// The K-line page cut's bar marks: the information items of the instrument's after-close list and
// the ex-rights events of day bars set their flags on the shown bars; the marker word of a bar
// holds a small token of the cut's own lists, never an address.

#include <algorithm>

#include "charts/kline/CCutTechAnalysis.h"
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

}  // namespace

void CCutTechAnalysis::MarkBars(const std::vector<foundation::InfoRecordGroup>* list,
                                std::span<marketdata::DayRecord> bars) {
  if (list != nullptr) m_infoGroups = *list;
  m_exRightsNotes.Clear();
  std::vector<const marketdata::ExRightsItem*> exRights;
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock != nullptr && CurrentPeriod().IsDayType()) marketdata::CopyExRightsRecords(&stock->Code(), exRights);
  const int adjust = CKLineData::AdjustModeOf(this);
  for (marketdata::DayRecord& bar : bars) {
    bar.flags = 0;
    bar.attachment = 0;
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
}

std::vector<std::string> CCutTechAnalysis::InformationTitles(std::uint32_t date) const {
  std::vector<std::string> titles;
  const std::uint32_t day = marketdata::DayOfDateKey(date);
  for (const foundation::InfoRecordGroup& group : m_infoGroups) {
    if (group.date != day) continue;
    for (const foundation::InfoRecord& item : group.items) {
      const char* text = reinterpret_cast<const char*>(item.data() + kInfoTitleAt);
      const std::string raw(text, std::find(text, text + kInfoTitleBytes, '\0'));
      titles.push_back(platform::GbkToUtf8(raw));
    }
  }
  return titles;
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
