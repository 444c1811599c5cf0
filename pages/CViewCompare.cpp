#include "pages/CViewCompare.h"

#include "charts/model/CNamedObject.h"
#include "foundation/MarketType.h"
#include "views/ViewTypes.h"

namespace pages {

const platform::CRuntimeClass CViewCompare::kRuntimeClass =
    platform::MakeRuntimeClass<CViewCompare>(kComparePageClass, &CViewQuote::kRuntimeClass);

CViewCompare::CViewCompare(QWidget* parent) : CViewQuote(parent) { setObjectName(QString::fromUtf8(kComparePageClass)); }

void CViewCompare::ChangeCode(const settings::CodeRecord& record, bool, bool, int, bool) {
  settings::CodeRecord shown = m_record;
  shown.code = record.code;
  // The flag word stays the page's own.
  shown.kind = foundation::IsIndexOrOtherStock(shown.code.marketType) ? views::kKindIndexKLine : views::kKindKLine;
  AssignCodeRecord(shown);
  std::vector<foundation::CStockRecord*> kept;
  if (const auto* list = GetInstrumentList()) kept = *list;
  CViewQuote::ChangeCode(shown, true, true, 0, false);
  if (auto* named = dynamic_cast<charts::CNamedObject*>(GetMainObject()); named != nullptr) named->SetName("[图形分析]");
  RecalcLayout(QRect(), -1);
  if (!kept.empty()) SetInstrumentList(GetCodeRecord(), &kept, -1);
}

int CViewCompare::GetInitialIndicators(const std::string&, std::vector<std::string>& out) {
  out.clear();
  return 0;
}

}  // namespace pages
