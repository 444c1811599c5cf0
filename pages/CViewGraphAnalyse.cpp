#include "pages/CViewGraphAnalyse.h"

#include "pages/CViewCompare.h"

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/model/CNamedObject.h"
#include "foundation/MarketType.h"
#include "frame/AppProfile.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "views/ViewTypes.h"

namespace pages {

const platform::CRuntimeClass CViewTLFX::kRuntimeClass =
    platform::MakeRuntimeClass<CViewTLFX>("CViewTLFX", &CViewQuote::kRuntimeClass);
const platform::CRuntimeClass CViewGraphAnalyse::kRuntimeClass =
    platform::MakeRuntimeClass<CViewGraphAnalyse>("CViewGraphAnalyse", &CViewCutPage::kRuntimeClass);

namespace {

constexpr std::uint32_t kDayPeriod = 6;

std::string& LastFormulaSlot() {
  static std::string formula;
  return formula;
}

// The change of instrument of both pages: the record's instrument in the day period, the chart
// named by the graphic-analysis section, the instrument list handed back.
template <typename Change>
void ChangeGraphAnalysisCode(CViewCutPage& page, const settings::CodeRecord& given, Change&& change) {
  settings::CodeRecord record = *page.GetCodeRecord();
  record.code = given.code;
  record = GraphAnalysisRecord(record);
  page.AssignCodeRecord(record);
  std::vector<foundation::CStockRecord*> kept;
  if (const auto* list = page.GetInstrumentList()) kept = *list;
  change(record);
  if (auto* named = dynamic_cast<charts::CNamedObject*>(page.GetMainObject()); named != nullptr) {
    named->SetName(kGraphAnalysisSection);
  }
  page.RecalcLayout(QRect(), -1);
  if (!kept.empty()) page.SetInstrumentList(page.GetCodeRecord(), &kept, -1);
  if (views::CCodeListProvider* provider = page.GetCodeListProvider()) provider->OnViewCodeChanged();
}

}  // namespace

settings::CodeRecord GraphAnalysisRecord(settings::CodeRecord record) {
  record.kind = foundation::IsIndexOrOtherStock(record.code.marketType) ? views::kKindIndexKLine : views::kKindKLine;
  record.flags = static_cast<std::int32_t>((static_cast<std::uint32_t>(record.flags) & 0xFF00FF00u) | kDayPeriod | 0x10000u);
  return record;
}

const std::string& LastFinanceFormula() {
  std::string& formula = LastFormulaSlot();
  if (formula.empty()) formula = platform::ReadProfileString(frame::AppProfilePath(), "UserData", "LastFinFormula", "");
  return formula;
}

void ResetLastFinanceFormula() { LastFormulaSlot().clear(); }

void RegisterQuotePageViews() {
  RegisterPageViewBase();
  for (const platform::CRuntimeClass* record : {&CViewQuote::kRuntimeClass, &CViewLevel2Quote::kRuntimeClass,
                                                &CViewTLFX::kRuntimeClass, &CViewGraphAnalyse::kRuntimeClass,
                                                &CViewCompare::kRuntimeClass}) {
    if (platform::FindRuntimeClass(record->className) == nullptr) platform::RegisterRuntimeClass(record);
  }
}

CViewTLFX::CViewTLFX(QWidget* parent) : CViewQuote(parent) { setObjectName(QStringLiteral("CViewTLFX")); }

void CViewTLFX::ChangeCode(const settings::CodeRecord& record, bool lookup, bool notify, int value,
                           bool forceIntraday) {
  // A list or detail record (a market chosen from the menus) goes to the page's table as on any
  // page: only an instrument becomes the day bars.
  if (ShowsTableOfKind(record.kind)) {
    CViewQuote::ChangeCode(record, lookup, notify, value, forceIntraday);
    return;
  }
  ChangeGraphAnalysisCode(*this, record, [this](const settings::CodeRecord& shown) {
    CViewQuote::ChangeCode(shown, true, true, 0, false);
  });
}

CViewGraphAnalyse::CViewGraphAnalyse(QWidget* parent) : CViewCutPage(parent) {
  setObjectName(QStringLiteral("CViewGraphAnalyse"));
}

void CViewGraphAnalyse::ChangeCode(const settings::CodeRecord& record, bool, bool, int, bool) {
  ChangeGraphAnalysisCode(*this, record, [this](const settings::CodeRecord& shown) {
    CViewCutPage::ChangeCode(shown, true, true, 0, false);
  });
}

bool CViewGraphAnalyse::OnMainObjectShown(views::CViewObject* object, const foundation::CStockRecord* stock, int value) {
  const bool result = CViewCutPage::OnMainObjectShown(object, stock, value);
  AddFinanceFormula(object);
  return result;
}

void CViewGraphAnalyse::AddFinanceFormula(views::CViewObject* object) {
  m_formulas.assign(1, LastFinanceFormula());
  auto* cut = dynamic_cast<charts::CCutTechAnalysis*>(object);
  if (cut == nullptr || m_formulas.front().empty()) return;
  cut->AddIndicatorPanes(m_formulas);
  if (cut->MainData() != nullptr) cut->Recalculate(cut->MainData(), this, true, nullptr);
}

platform::LResult CViewGraphAnalyse::OnMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  static const platform::MessageId infoModule = platform::RegisterMessage("Info Module Operate Message");
  if (message == infoModule) return -1;
  return CViewCutPage::OnMessage(message, wParam, lParam);
}

}  // namespace pages
