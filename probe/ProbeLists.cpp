#include "probe/ProbeLists.h"

#include <algorithm>

#include "childframe/CZQChildFrame.h"
#include "foundation/CStockRecord.h"
#include "pages/COrvGridTableSpe.h"

namespace probe {
namespace {

std::string Spaced(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text.empty() ? "~" : text;
}

}  // namespace

std::string RankingRowsReport(int flag) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr) return "rankrows -";
  for (const pages::COrvGridTableSpe* table : frame->findChildren<pages::COrvGridTableSpe*>()) {
    const pages::RankingKind* kind = table->GetRankingKind();
    if (!table->isVisible() || kind == nullptr || kind->flag != flag) continue;
    const int priceColumn = table->GetColumnOfField(pages::kRankingPriceField);
    const int valueColumn = table->GetColumnOfField(pages::kRankingValueField);
    std::string rows;
    for (int row = table->GetFixedRowCount(); row < table->GetRowCount(); ++row) {
      const foundation::CStockRecord* stock = table->GetRowStock(row);
      if (stock == nullptr) continue;
      rows += (rows.empty() ? "" : ",") + Spaced(stock->GetCodeText()) + "=" +
              Spaced(priceColumn >= 0 ? table->GetItemText(row, priceColumn) : std::string()) + "=" +
              Spaced(valueColumn >= 0 ? table->GetItemText(row, valueColumn) : std::string());
    }
    return "rankrows " + std::to_string(flag) + " " + Spaced(kind->name) + " " + (rows.empty() ? "-" : rows);
  }
  return "rankrows -";
}

}  // namespace probe
