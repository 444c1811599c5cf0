#include "charts/kline/KLineShared.h"

#include <cctype>
#include <string_view>

#include "foundation/MarketType.h"
#include "marketdata/TradingSessions.h"
#include "views/PaintSuspension.h"

namespace charts {
namespace {

bool SameCodeText(const std::array<char, foundation::StockCode::kCodeLength>& code, std::string_view text) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char expected = i < text.size() ? text[i] : '\0';
    const char actual = code[i] == ' ' ? '\0' : code[i];
    if (std::toupper(static_cast<unsigned char>(actual)) != std::toupper(static_cast<unsigned char>(expected))) {
      return false;
    }
  }
  return true;
}

void SetCodeText(std::array<char, foundation::StockCode::kCodeLength>& code, std::string_view text) {
  for (std::size_t i = 0; i < code.size(); ++i) code[i] = i < text.size() ? text[i] : '\0';
}

}  // namespace

CRedrawSuspender::CRedrawSuspender(int count) {
  // A guard gives back exactly what it took, so a count above one cannot leave redrawing
  // suspended for good.
  if (count <= 0) return;
  m_count = count;
  for (int i = 0; i < count; ++i) views::SuspendPainting();
}

CRedrawSuspender::~CRedrawSuspender() { Release(); }

void CRedrawSuspender::Release() {
  for (; m_count > 0; --m_count) views::ResumePainting();
}

bool IsRedrawSuspended() { return views::IsPaintingSuspended(); }

CostDistributionRecord& CostDistributionState() {
  static CostDistributionRecord record;
  return record;
}

bool FindTradingSegment(const marketdata::MarketTypeEntry* entry, const foundation::CalendarTime& time,
                        foundation::CalendarTime& start, foundation::CalendarTime& end) {
  if (entry == nullptr) return false;
  return marketdata::FindSessionOfTime(entry->sessions, time, start, end);
}

bool GetBarEndTime(const marketdata::MarketTypeEntry* entry, int periodSeconds, std::int64_t& elapsed,
                   foundation::CalendarTime& segmentStart, const foundation::CalendarTime& time,
                   foundation::CalendarTime& barEnd) {
  if (entry == nullptr) return false;
  foundation::CalendarTime start = 0;
  if (!marketdata::GetSessionPeriodEnd(entry->sessions, periodSeconds, time, barEnd, &start)) return false;
  segmentStart = start;
  elapsed = time - start;
  return true;
}

bool ConvertIndexCode(const foundation::StockCode* source, foundation::StockCode* out) {
  if (source == nullptr || out == nullptr) return false;
  *out = *source;
  if (!foundation::IsIndexOrOtherStock(source->marketType)) return false;
  if (SameCodeText(source->code, "1A0001")) {
    SetCodeText(out->code, "000001");
    return true;
  }
  if (SameCodeText(source->code, "2A01")) {
    SetCodeText(out->code, "399001");
    return true;
  }
  return false;
}

}  // namespace charts
