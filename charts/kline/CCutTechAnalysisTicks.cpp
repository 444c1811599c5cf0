// The K-line page cut's pushed ticks and data-source feeds: ticks keep the tick list of the cut's
// formula data source, one entry per bar, and feeds hand their blocks to it; the panes then
// calculate again. Every answer is read within the bytes received.

#include <QtCore/QDate>
#include <algorithm>
#include <array>
#include <cstring>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineShared.h"
#include "charts/kline/LinkedBar.h"
#include "foundation/PackedDate.h"
#include "foundation/PacketTypes.h"
#include "marketdata/DayRecord.h"

namespace charts {
namespace {

constexpr std::uint16_t kFeedPushType = 0x0509;
constexpr std::uint16_t kFeedAnswerType = 0x0B0B;
// A tick record of an answer: a leading word, then the list entry (its time word first).
constexpr std::size_t kTickEntryAt = 4;
// The feed block: its kind, time, length and data.
constexpr std::size_t kFeedKindAt = 16;
constexpr std::size_t kFeedTimeAt = 20;
constexpr std::size_t kFeedLengthAt = 32;
constexpr std::size_t kFeedDataAt = 36;

QDate DateOfNumber(std::uint32_t number) {
  return QDate(static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100), static_cast<int>(number % 100));
}

}  // namespace

bool CCutTechAnalysis::IsNewBar(const CKLineData& data, std::span<const std::byte> last, std::int64_t recordTime) const {
  if (GetStockRecord() == nullptr) return false;
  // A list without an entry, or an entry without a time, starts one.
  const auto tickDate = ReadWordAt<std::uint32_t>(last, 0);
  if (last.size() < formula::kTickRecordBytes || tickDate == 0) return true;
  const TechPeriod period = CurrentPeriod();
  if (period.IsMinuteType()) {
    const auto found = m_tickStates.find(&data);
    const std::int32_t updated = found != m_tickStates.end() ? found->second.updatedBars : 0;
    return updated < data.Count();
  }
  if (period.type == kPeriodCustom) return false;
  const QDate record = DateOfNumber(static_cast<std::uint32_t>(foundation::CTimeToDate(recordTime)));
  const QDate tick = DateOfNumber(marketdata::DayOfDateKey(tickDate));
  if (!record.isValid() || !tick.isValid()) return true;
  switch (period.type) {
    case kPeriodWeek: {
      const qint64 apart = tick.daysTo(record);
      return !(record.dayOfWeek() >= tick.dayOfWeek() && apart >= 0 && apart < 7);
    }
    // Months and days of another year are other bars.
    case kPeriodMonth: return record.year() != tick.year() || record.month() != tick.month();
    default: return record != tick;
  }
}

bool CCutTechAnalysis::UpdateTickList(CKLineData* data, std::span<const std::byte> record) {
  if (data == nullptr || record.size() < kTickEntryAt + formula::kTickRecordBytes) return false;
  std::array<std::byte, formula::kTickRecordBytes> last{};
  const bool hasLast = m_dataSource.GetLastTick(last);
  const auto recordTime = static_cast<std::int64_t>(ReadWordAt<std::int32_t>(record, 4));
  const bool fresh = IsNewBar(*data, hasLast ? std::span<const std::byte>(last) : std::span<const std::byte>(), recordTime);
  std::array<std::byte, formula::kTickRecordBytes> tick{};
  std::copy_n(record.begin() + kTickEntryAt, formula::kTickRecordBytes, tick.begin());
  std::uint32_t date = 0;
  if (const marketdata::DayRecord* bar = data->BarAt(data->Count() - 1)) {
    date = bar->date;
  } else {
    date = MakeDateKey(recordTime, CurrentPeriod());
  }
  std::memcpy(tick.data(), &date, sizeof date);
  if (!m_dataSource.PutTick(tick, fresh)) return false;
  m_tickStates[data].updatedBars = m_dataSource.GetTickCount();
  return true;
}

bool CCutTechAnalysis::TakeTicks(std::span<const std::byte> answer, views::CZQView* view) {
  const foundation::CStockRecord* stock = GetStockRecord();
  if (m_pData == nullptr || stock == nullptr || answer.size() < foundation::RequestHeader::kSize) return false;
  if (ReadWordAt<std::uint32_t>(answer, 4) != 0 || ReadWordAt<std::int32_t>(answer, 16) <= 0) return false;
  const foundation::StockCode code = foundation::StockCode::FromBytes(answer.subspan<8, 8>());
  if (!(code == stock->Code()) || !m_pData->HasUpdateTime()) return false;
  const std::optional<std::span<const std::byte>> records = TickRecordBytes(answer);
  if (!records || !m_dataSource.HasTickList()) return false;
  TickState& state = m_tickStates[m_pData];
  bool taken = false;
  {
    CRedrawSuspender suspension;
    for (std::size_t at = 0; at + kTickAnswerRecordBytes <= records->size(); at += kTickAnswerRecordBytes) {
      const std::span<const std::byte> record = records->subspan(at, kTickAnswerRecordBytes);
      const auto time = static_cast<std::int64_t>(ReadWordAt<std::int32_t>(record, 4));
      if (state.lastTick > time) continue;
      if (!UpdateTickList(m_pData, record)) continue;
      state.lastTick = time;
      taken = true;
    }
  }
  if (taken) RedrawCut(view);
  return taken;
}

bool CCutTechAnalysis::OnDataSourceAnswer(std::span<const std::byte> answer, views::CZQView* view) {
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  if ((type != kFeedPushType && type != kFeedAnswerType) || m_pData == nullptr || answer.size() < kFeedDataAt) {
    return false;
  }
  const auto kind = ReadWordAt<std::int16_t>(answer, kFeedKindAt);
  const auto length = ReadWordAt<std::int32_t>(answer, kFeedLengthAt);
  if (kind != 'g' && kind != 'h' && kind != 'i') return false;
  // The length the answer states counts only as far as the answer holds it.
  if (length <= 0 || static_cast<std::uint64_t>(length) > answer.size() - kFeedDataAt) return false;
  if (!m_dataSource.SetSeriesRecord(static_cast<std::uint16_t>(kind), answer.data() + kFeedDataAt, length)) {
    return false;
  }
  TickState& state = m_tickStates[m_pData];
  state.updatedBars = m_pData->Count();
  state.lastTick = ReadWordAt<std::int32_t>(answer, kFeedTimeAt);
  const std::uint8_t incremental = m_bIncremental;
  m_bIncremental = 1;
  Recalculate(m_pData, view, false, nullptr);
  m_bIncremental = incremental;
  RedrawCut(view);
  NotifyLinkedBar(*this, -1, view);
  return true;
}

namespace {

LinkedBarHook& LinkedBarSlot() {
  static LinkedBarHook hook;
  return hook;
}

}  // namespace

void InstallLinkedBarHook(LinkedBarHook hook) { LinkedBarSlot() = std::move(hook); }

void NotifyLinkedBar(const CCutTechAnalysis& cut, int index, views::CZQView* view) {
  const CKLineData* data = cut.MainData();
  if (view == nullptr || data == nullptr || !LinkedBarSlot()) return;
  const std::span<const marketdata::DayRecord> bars = data->Bars();
  if (bars.empty()) return;
  const std::size_t at = index < 0 ? bars.size() - 1 : static_cast<std::size_t>(index);
  if (at >= bars.size()) return;
  LinkedBarRecord record;
  record.cut = &cut;
  record.findSeries = [&cut](std::uint16_t id) { return cut.DataSource().FindSeriesRecord(id); };
  record.bar = &bars[at];
  LinkedBarSlot()(view, record);
}

}  // namespace charts
