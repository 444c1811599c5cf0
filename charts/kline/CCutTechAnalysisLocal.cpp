// The K-line page cut's local bars: the bars of the page's period read from the local store, and
// which answers of the local provider the page takes.

#include <span>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/TechLocalBars.h"
#include "foundation/ServerCapabilities.h"
#include "marketdata/ExRightsData.h"

namespace charts {

bool CCutTechAnalysis::PeriodBase(int& units, int& kind) const {
  return PeriodBaseOf(m_nPeriod, m_nCustomPeriod, m_nCustomLength, units, kind);
}

bool CCutTechAnalysis::LoadLocalPeriodBars(CKLineData& data) {
  int units = 1;
  int kind = 0;
  if (!PeriodBase(units, kind)) return false;
  // The block names the period the bars are of: the raw bars handed to the store later go to the
  // period's own file.
  PeriodBlock block = GetPeriodBlock();
  block.units = static_cast<std::int16_t>(units);
  block.kind = static_cast<std::int16_t>(kind);
  block.code = data.Code();
  SetPeriodBlock(block);
  const std::vector<marketdata::DayRecord> bars = ReadLocalPeriodBars(data.Code(), units, kind);
  if (bars.empty() || data.SetSavedBars(bars) == nullptr) return false;
  data.SetSavedCount(static_cast<std::int32_t>(bars.size()));
  data.RestoreCopy();
  if (const int mode = CKLineData::AdjustModeOf(this); mode != 0) {
    marketdata::AdjustBarsForExRights(data.MutableBars(), &data.Code(), mode);
  }
  return true;
}

bool CCutTechAnalysis::DropsLocalAnswer() const {
  // The provider answers with the bars as stored: on a period folded from a base (15, 30, 60 and
  // 180 minutes, several days or minutes) those are base bars, which the page's own folded bars
  // already hold. Merged in, they would stand between the period's bars.
  const bool folded = m_nPeriod == kPeriod15Min || m_nPeriod == kPeriod30Min || m_nPeriod == kPeriod60Min ||
                      m_nPeriod == kPeriod180Min || (m_nPeriod == kPeriodCustom && !IsSecondsPeriod());
  if (!folded) return false;
  const PeriodBlock block = GetPeriodBlock();
  return !foundation::IsServerPeriod(block.kind, block.units);
}

}  // namespace charts
