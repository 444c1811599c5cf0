// The K-line page cut's referenced instruments: the instruments and periods its panes' formulas
// read besides the page's own bars, asked for with the page's requests as one code list and one
// reference-data request.

#include <array>
#include <cstddef>

#include "charts/kline/CCutTechAnalysis.h"
#include "formula/compiler/CExpression.h"
#include "marketdata/StockLookup.h"

namespace charts {
namespace {

// What a formula's data request names: another instrument, or another period of the page's own.
constexpr std::int32_t kRequestOtherStock = 1;
constexpr std::int32_t kRequestOwnStock = 2;

foundation::StockCode CodeOfRequest(const std::array<std::uint8_t, 8>& record) {
  std::array<std::byte, 8> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(record[i]);
  return foundation::StockCode::FromBytes(bytes);
}

}  // namespace

std::vector<ReferencedEntry> CCutTechAnalysis::ListReferencedStocks() const {
  std::vector<ReferencedEntry> entries;
  const foundation::CStockRecord* stock = GetStockRecord();
  for (const auto& owned : m_panes) {
    const auto* pane = dynamic_cast<const CDrawTechKLine*>(owned.get());
    const CTechAnalysisObj* kind = pane != nullptr ? pane->MainChart() : nullptr;
    formula::CExpression* expression = kind != nullptr ? kind->GetExpression() : nullptr;
    if (expression == nullptr) continue;
    for (const formula::DataRequest& request : expression->GetDataRequests()) {
      ReferencedEntry entry;
      entry.parameter = static_cast<std::uint32_t>(request.periodCode) | (static_cast<std::uint32_t>(request.periodCount) << 16);
      if (request.kind == kRequestOwnStock) {
        if (stock != nullptr) entry.code = stock->Code();
      } else if (request.kind == kRequestOtherStock) {
        const foundation::StockCode named = CodeOfRequest(request.stockCode);
        // An instrument the code tables do not know is kept with a zero code.
        if (const foundation::CStockRecord* found = marketdata::FindStock(&named, false)) entry.code = found->Code();
      } else {
        continue;
      }
      entries.push_back(entry);
    }
  }
  return entries;
}

childframe::RequestList CCutTechAnalysis::BuildReferencedRequests(std::int8_t tag) const {
  childframe::RequestList requests;
  const foundation::CStockRecord* stock = GetStockRecord();
  const std::vector<ReferencedEntry> entries = ListReferencedStocks();
  if (stock == nullptr || entries.empty()) return requests;
  std::vector<foundation::StockCode> codes;
  for (const ReferencedEntry& entry : entries) {
    if (!entry.code.IsNull()) codes.push_back(entry.code);
  }
  if (!codes.empty()) requests.push_back(BuildReferencedListRequest(tag, codes));
  requests.push_back(BuildReferenceDataRequest(tag, stock->Code(), entries));
  return requests;
}

}  // namespace charts
