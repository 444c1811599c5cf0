// The K-line page cut's marks from the memo book and the outside marker lists, and the information
// answers of the information connection. A bar's marker word holds a token: the list in its high
// byte (0 information, 1 memo, 2 to 5 the outside lists) and the entry's number + 1 below it.

#include <algorithm>
#include <cstring>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/DayRecord.h"
#include "marketdata/StartupFiles.h"
#include "platform/Gbk.h"
#include "views/CZQView.h"

namespace charts {
namespace {

// The memo book's index record: its title and date.
constexpr std::size_t kMemoTitleAt = 5;
constexpr std::size_t kMemoTitleBytes = 64;
constexpr std::size_t kMemoDateAt = 195;

constexpr std::uint32_t kTokenListShift = 24;
constexpr std::uint32_t kTokenMemo = 1;
constexpr std::uint32_t kTokenOutside = 2;
constexpr std::uint32_t kTokenEntryMask = 0xFFFFFF;

// The outside lists: kind, variant and the bar flag they set.
struct OutsideList {
  std::uint32_t kind;
  int variant;
  std::uint32_t flag;
};
constexpr std::array<OutsideList, 4> kOutsideLists{{
    {0x10000, 32, 0x4000},
    {0x10000, 64, 0x8000},
    {0x20000, 32, 0x10000},
    {0x20000, 64, 0x20000},
}};

std::uint32_t MemoDate(const std::vector<std::byte>& record) {
  std::uint32_t date = 0;
  std::memcpy(&date, record.data() + kMemoDateAt, sizeof date);
  return date;
}

OutsideMarkerHook& OutsideMarkerSlot() {
  static OutsideMarkerHook hook;
  return hook;
}

InfoAnswerDecoder& InfoDecoderSlot() {
  static InfoAnswerDecoder decoder;
  return decoder;
}

BackTestMarksHook& BackTestMarksSlot() {
  static BackTestMarksHook hook;
  return hook;
}

}  // namespace

void InstallOutsideMarkers(OutsideMarkerHook hook) { OutsideMarkerSlot() = std::move(hook); }
void InstallBackTestMarks(BackTestMarksHook hook) { BackTestMarksSlot() = std::move(hook); }

std::vector<OutsideMarker> GetTradeSignalList(const foundation::StockCode& code, const PeriodBlock& block,
                                              std::uint32_t kind, int side) {
  const OutsideMarkerHook& hook = OutsideMarkerSlot();
  return hook ? hook(code, block, kind, side, 1) : std::vector<OutsideMarker>();
}
void InstallInfoAnswerDecoder(InfoAnswerDecoder decoder) { InfoDecoderSlot() = std::move(decoder); }

void CCutTechAnalysis::ReadMarkLists(const foundation::StockCode& code) {
  m_memoRecords.clear();
  for (auto& list : m_outsideLists) list.clear();
  m_memoDates.clear();
  std::vector<marketdata::MemoIndexRecord> memos;
  if (marketdata::ReadMemoIndex(&code, memos) > 0) {
    for (const marketdata::MemoIndexRecord& memo : memos) m_memoRecords.emplace_back(memo.bytes.begin(), memo.bytes.end());
  }
  const PeriodBlock block = GetPeriodBlock();
  // A running back test of this instrument and period marks its own trades.
  std::optional<BackTestMarks> backTest;
  if (const BackTestMarksHook& marks = BackTestMarksSlot()) backTest = marks(code, m_strPeriodName);
  if (backTest) m_backTests = std::move(backTest->results);
  for (std::size_t k = 0; k < kOutsideLists.size(); ++k) {
    if (backTest) {
      m_outsideLists[k] = std::move(backTest->lists[k]);
      continue;
    }
    m_outsideLists[k] = GetTradeSignalList(code, block, kOutsideLists[k].kind, kOutsideLists[k].variant);
    const OutsideMarkerHook& hook = OutsideMarkerSlot();
    if (m_outsideLists[k].empty() && hook) {
      m_outsideLists[k] = hook(code, block, kOutsideLists[k].kind, kOutsideLists[k].variant, 2);
    }
  }
  // The memos by date (the first of a date kept first) for the look-up of each bar.
  m_memoDates.reserve(m_memoRecords.size());
  for (std::size_t m = 0; m < m_memoRecords.size(); ++m) {
    m_memoDates.emplace_back(MemoDate(m_memoRecords[m]), static_cast<std::uint32_t>(m + 1));
  }
  std::sort(m_memoDates.begin(), m_memoDates.end());
  m_markListsRead = true;
  ++m_markListReads;
  m_markListsCode = code;
  m_markListsBlock = m_periodBlock;
}

void CCutTechAnalysis::MarkMemosAndOutside(std::span<marketdata::DayRecord> bars) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (stock == nullptr) {
    m_memoRecords.clear();
    for (auto& list : m_outsideLists) list.clear();
    m_memoDates.clear();
    m_markListsRead = false;
    return;
  }
  const foundation::StockCode code = stock->Code();
  if (!m_markListsRead || !(m_markListsCode == code) || m_markListsBlock != m_periodBlock) ReadMarkLists(code);
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& memoDates = m_memoDates;
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < bars.size(); ++i) {
    marketdata::DayRecord& bar = bars[i];
    const std::uint32_t day = marketdata::DayOfDateKey(bar.date);
    const auto memo = std::lower_bound(memoDates.begin(), memoDates.end(), std::pair<std::uint32_t, std::uint32_t>{day, 0});
    if (memo != memoDates.end() && memo->first == day) {
      bar.flags |= kMarkerMemo | marketdata::kBarFlagNoteAttached;
      if (bar.attachment == 0) bar.attachment = (kTokenMemo << kTokenListShift) | memo->second;
    }
    // An outside item marks the bar its date falls in: after the bar before, up to this one (the
    // first bar takes only its own date).
    for (std::size_t k = 0; k < m_outsideLists.size(); ++k) {
      const std::vector<OutsideMarker>& list = m_outsideLists[k];
      for (std::size_t n = 0; n < list.size(); ++n) {
        const std::uint32_t date = list[n].date;
        if (!(date == bar.date || (i > 0 && date > previous && date <= bar.date))) continue;
        bar.flags |= kOutsideLists[k].flag | marketdata::kBarFlagNoteAttached;
        bar.attachment = ((kTokenOutside + static_cast<std::uint32_t>(k)) << kTokenListShift) |
                         static_cast<std::uint32_t>(n + 1);
      }
    }
    previous = bar.date;
  }
  // The figure's memo tips read the titles of the bar's date.
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetKLineData() != m_pData || pane->MarkerSource().memos) continue;
    KLineMarkerSource source = pane->MarkerSource();
    source.memos = [this](std::uint32_t date) { return MemoTitles(date); };
    pane->SetMarkerSource(std::move(source));
  }
}

std::vector<std::string> CCutTechAnalysis::MemoTitles(std::uint32_t date) const {
  std::vector<std::string> titles;
  const std::uint32_t day = marketdata::DayOfDateKey(date);
  for (const std::vector<std::byte>& record : m_memoRecords) {
    if (MemoDate(record) != day) continue;
    const char* text = reinterpret_cast<const char*>(record.data() + kMemoTitleAt);
    titles.push_back(platform::GbkToUtf8(std::string(text, std::find(text, text + kMemoTitleBytes, '\0'))));
  }
  return titles;
}

const OutsideMarker* CCutTechAnalysis::OutsideMarkerOfBar(const marketdata::DayRecord& bar) const {
  const std::uint32_t list = bar.attachment >> kTokenListShift;
  const std::uint32_t entry = bar.attachment & kTokenEntryMask;
  if (list < kTokenOutside || list >= kTokenOutside + m_outsideLists.size() || entry == 0) return nullptr;
  const std::vector<OutsideMarker>& markers = m_outsideLists[list - kTokenOutside];
  return entry <= markers.size() ? &markers[entry - 1] : nullptr;
}

void CCutTechAnalysis::ApplyInfoGroups(std::vector<foundation::InfoRecordGroup> groups, views::CZQView* view) {
  m_infoGroups = std::move(groups);
  // The figure's information tips read the titles of the bar's date.
  for (const auto& owned : m_panes) {
    auto* pane = dynamic_cast<CDrawTechKLine*>(owned.get());
    if (pane == nullptr || pane->GetKLineData() != m_pData) continue;
    KLineMarkerSource source = pane->MarkerSource();
    source.information = [this](const marketdata::DayRecord& bar) { return InformationTitles(bar.date); };
    pane->SetMarkerSource(std::move(source));
  }
  Recalculate(m_pData, view, true, nullptr);
  RedrawCut(view);
}

bool CCutTechAnalysis::TakeInfoAnswer(std::span<const std::byte> answer, views::CZQView* view) {
  if (view == nullptr) view = OwnView();
  const InfoAnswerDecoder& decoder = InfoDecoderSlot();
  if (!decoder || m_pData == nullptr || view == nullptr || view->IsEmbedded()) return false;
  if (answer.size() < foundation::RequestHeader::kSize) return false;
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if ((type & 0x000F) != 0x0002 || (type & 0x0F00) != 0x0100) return false;
  if (foundation::PacketTagOf(answer) != childframe::AdvanceRequestTag(0)) return false;
  std::vector<foundation::InfoRecordGroup> groups;
  if (!decoder(answer, groups)) return false;
  ApplyInfoGroups(std::move(groups), view);
  return true;
}

}  // namespace charts
