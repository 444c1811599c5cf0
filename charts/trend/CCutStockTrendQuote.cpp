// The values of the intraday cut's floating small quote box: the minute under the cross cursor.

#include <algorithm>
#include <cstdio>

#include "charts/trend/CCutStockTrend.h"
#include "foundation/MarketType.h"
#include "settings/ValueFormat.h"

namespace charts {
namespace {

constexpr std::uint32_t kQuoteMinutes = 0x2;
constexpr std::uint32_t kQuoteTicks = 0x40;
constexpr std::uint32_t kQuoteOpenInterest = 0x100;

std::string QuoteSignedText(std::int32_t value, std::int32_t reference, std::int32_t unit, int decimals) {
  char text[settings::kValueTextSize] = {};
  settings::FormatSignedValue(value, reference, unit, static_cast<std::int16_t>(decimals), text, 0);
  return text;
}

}  // namespace

std::uint32_t CCutStockTrend::SmallQuoteKind() const {
  if (HasStyle(kTrendStyleCompact) || m_stockRecord == nullptr) return 0;
  const foundation::MarketType type = m_stockRecord->Code().marketType;
  if (foundation::IsSameMarketClass(type, foundation::kMarketClassForex)) return kQuoteTicks;
  return IsFuturesOrForeign() ? kQuoteMinutes | kQuoteOpenInterest : kQuoteMinutes;
}

std::vector<std::string> CCutStockTrend::SmallQuoteValues(int index) {
  if (m_stockRecord == nullptr || index < 0 || index >= m_series.Count()) return {};
  const auto at = static_cast<std::size_t>(index);
  if (at >= m_series.Points().size()) return {};
  // The axis gives "MMDDhhmm" of the minute ("hhmm" where the page shows one day only).
  std::string axis;
  FormatAxisText(axis, index, 0.0, 0);
  if (axis.size() == 4) {
    char day[8];
    std::snprintf(day, sizeof day, "%04d", MarketDate() % 10000);
    axis = day + axis;
  }
  std::string date = " ";
  std::string time = " ";
  if (axis.size() == 8) {
    date = " " + axis.substr(0, 2) + "/" + axis.substr(2, 2);
    time = " " + axis.substr(4, 2) + ":" + axis.substr(6, 2);
  }
  const int unit = std::max(1, static_cast<int>(m_fPriceUnit));
  const std::int32_t price = m_series.Points()[at].price;
  const std::string change = price > 0 ? QuoteSignedText(price - m_nPrevClose, 0, unit, m_nPriceDecimals)
                                       : QuoteSignedText(0, 0, 0, m_nPriceDecimals);
  const auto valueAt = [at](const std::vector<std::int32_t>& series) { return at < series.size() ? series[at] : 0; };
  const std::uint32_t kind = SmallQuoteKind();
  std::vector<std::string> values = {date, time, QuoteSignedText(price, m_nPrevClose, unit, m_nPriceDecimals), change};
  if ((kind & kQuoteMinutes) != 0) {
    values.push_back(QuoteSignedText(valueAt(m_series.Averages()), m_nPrevClose, unit, m_nPriceDecimals));
  }
  // The series holds shares; the box shows hands, as the title and the data window do (an index
  // keeps its own unit).
  const bool indexLike = foundation::IsIndexOrOtherStock(m_stockRecord->Code().marketType);
  const int divisor = indexLike || m_nVolumeUnit <= 0 ? 1 : m_nVolumeUnit;
  values.push_back(QuoteSignedText(valueAt(m_series.Volumes()) / divisor, 0, 1, 0));
  if ((kind & kQuoteOpenInterest) != 0) values.push_back(QuoteSignedText(valueAt(m_series.OpenInterest()), 0, 1, 0));
  return values;
}

}  // namespace charts
