// The start-up stage that joins the formula engine to the program: the bodies of the built-in
// functions, the host allocator shared with the formula library, the configuration's data
// source, the look-ups that the configuration makes in the published formula maps, and what the
// built-ins read of the program (sector members, sounds).

#include <memory>

#include "charts/cuts/CCutBase.h"
#include "childframe/CalcEngineHooks.h"
#include "formula/bridges/BridgeBodies.h"
#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/RuntimeBodies.h"
#include "formula/builtins/SourceFacts.h"
#include "formula/builtins/drawing/ArrayIconBodies.h"
#include "formula/builtins/market/SectorMembers.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/CStockRecord.h"
#include "marketdata/MarketStores.h"
#include "marketdata/QuoteFieldValues.h"
#include "marketdata/TradingSessions.h"
#include "pages/CViewCutPage.h"
#include "platform/ByteReader.h"
#include "platform/Sound.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"
#include "screening/CalcEngine.h"
#include "screening/MonitorEngine.h"
#include "settings/SectorCodes.h"
#include "shell/Startup.h"

namespace startup {
namespace {

// The option word of the configuration's data source.
constexpr std::uint32_t kConfigSourceOptions = 0x120000;

formula::FormulaObject* AsObject(void* pointer) { return static_cast<formula::FormulaObject*>(pointer); }
formula::CExpression* AsExpression(void* pointer) { return static_cast<formula::CExpression*>(pointer); }
const formula::CExpression* AsExpression(const void* pointer) {
  return static_cast<const formula::CExpression*>(pointer);
}

settings::FormulaLibraryHooks MakeFormulaLibraryHooks() {
  settings::FormulaLibraryHooks hooks;
  hooks.createNameMap = [] { return static_cast<void*>(new formula::CFormulaNameMap); };
  hooks.destroyNameMap = [](void* map) {
    formula::FreeNameMapValues(static_cast<formula::CFormulaNameMap*>(map), true);
  };
  hooks.lookupByKind = [](void* map, const std::string& name, std::uint8_t kind) {
    return static_cast<void*>(
        formula::LookupFormulaByKind(static_cast<const formula::CFormulaNameMap*>(map), name, kind));
  };
  hooks.expressionOf = [](void* node) -> void* {
    formula::CExpValue* value = formula::AsExpValue(AsObject(node));
    return value != nullptr ? value->GetReadyFormula() : nullptr;
  };
  hooks.expressionOrSelf = [](void* node) -> void* {
    if (formula::CExpValue* value = formula::AsExpValue(AsObject(node))) return value->GetFormula();
    return dynamic_cast<formula::CExpression*>(AsObject(node));
  };
  hooks.valueMapOf = [](void* expression) -> void* { return AsExpression(expression)->GetVariables(); };
  hooks.kindOf = [](const void* expression) { return AsExpression(expression)->GetKindByte(); };
  hooks.nameOf = [](const void* expression) { return AsExpression(expression)->GetName(); };
  hooks.fullNameOf = [](const void* expression) { return AsExpression(expression)->GetFullName(); };
  hooks.setStyle = [](void* expression, std::uint32_t bits) { AsExpression(expression)->SetStyle(bits); };
  hooks.clearStyle = [](void* expression, std::uint32_t bits) { AsExpression(expression)->ClearStyle(bits); };
  hooks.styleOf = [](const void* expression) { return AsExpression(expression)->GetStyleWord(); };
  hooks.descriptionOf = [](const void* expression) { return AsExpression(expression)->GetDescription(); };
  hooks.nodesOf = [](void* map) {
    std::vector<void*> nodes;
    if (map == nullptr) return nodes;
    for (const formula::CFormulaNameMap::Entry& entry : static_cast<formula::CFormulaNameMap*>(map)->Ordered()) {
      nodes.push_back(entry.object);
    }
    return nodes;
  };
  return hooks;
}

std::int32_t SummaryI32(const marketdata::StockSummary& summary, std::size_t offset) {
  platform::ByteReader reader(summary.bytes);
  std::int32_t value = 0;
  return reader.Seek(offset) && reader.ReadI32LE(value) ? value : 0;
}

// The members of a sector with their figures from the snapshot stores.
bool ReadSectorMembers(const std::string& sector, std::vector<formula::SectorMember>& members) {
  std::vector<foundation::CStockRecord*> records;
  settings::GetSysConfig()->ReadBlockMembers(&records, sector, 0);
  if (records.empty()) return false;
  namespace field = marketdata::summary_field;
  for (const foundation::CStockRecord* record : records) {
    if (record == nullptr) continue;
    formula::SectorMember member;
    member.code = formula::StockCode{record->Code().marketType, record->GetCodeText()};
    member.previousClose = static_cast<double>(record->PreviousClose());
    int unit = 1;
    for (int decimals = marketdata::GetCodeDecimals(&record->Code()); decimals > 0; --decimals) unit *= 10;
    member.priceUnit = unit;
    if (const marketdata::StockSummary* summary = marketdata::GetStockSummary(record->Code())) {
      member.open = SummaryI32(*summary, field::kOpen);
      member.last = SummaryI32(*summary, field::kLast);
      member.volume = static_cast<std::uint32_t>(SummaryI32(*summary, field::kTotalVolume));
      platform::ByteReader reader(summary->bytes);
      reader.Seek(field::kAmount);
      reader.ReadF32LE(member.amount);
      member.handWord = SummaryI32(*summary, field::kTradingUnit);
    }
    members.push_back(member);
  }
  return true;
}

}  // namespace

void InstallFormulaEngine() {
  // Every body is in the body table before the formula library fills the registry from it.
  formula::RegisterRuntimeBodies();
  formula::RegisterLibraryBodies();
  formula::RegisterBridgeBodies();
  foundation::InstallHostAllocator(formula::StandardHostAllocator());
  settings::InstallFormulaLibraryHooks(MakeFormulaLibraryHooks());
  auto source = std::make_unique<formula::CZQDataSource>(kConfigSourceOptions);
  formula::SetDefaultDataSource(source.get());
  settings::GetSysConfig()->InstallDataSource(
      settings::OpaqueObject(source.release(), [](void* p) { delete static_cast<formula::CZQDataSource*>(p); }),
      nullptr);
  // COST and WINNER measure in the instrument's tradable capital, from the store's finance data.
  formula::InstallSourceFactReaders(formula::HostSourceFactReaders());
  formula::InstallSectorMemberReader(&ReadSectorMembers);
  // The formula functions over sectors read the members from the sector files.
  formula::InstallSectorCodeReader(&settings::ReadSectorMemberCodes);
  formula::InstallSoundPlayer([](const std::string& path) { platform::GetSoundService().Play(path); });
  // A pane's hover tip names its indicator formula and shows the formula's description.
  charts::InstallFormulaTipText([](const void* formula, std::string& name, std::string& text) {
    const auto* expression = static_cast<const formula::CExpression*>(formula);
    name = expression->GetName();
    text = expression->GetDescription();
    return true;
  });
  // The pages' common-indicator menu shows each formula's description beside its name.
  pages::InstallFormulaDescription([](const void* formula) {
    return static_cast<const formula::CExpression*>(formula)->GetDescription();
  });
  // Batch calculations (the sector statistics) run on the calculation engine.
  screening::InstallCalcEngineHooks();
}

void ReleaseFormulaEngine() {
  screening::StopMonitorEngines();
  screening::GetCalcEngine().Stop();
  childframe::InstallCalcEngine({});
  charts::InstallFormulaTipText({});
  pages::InstallFormulaDescription({});
  formula::RemoveSourceFactReaders();
  formula::InstallSectorMemberReader({});
  formula::InstallSectorCodeReader({});
  formula::InstallSoundPlayer({});
  formula::SetDefaultDataSource(nullptr);
  // The data source goes while the engine it belongs to is still whole.
  settings::GetSysConfig()->InstallDataSource(settings::OpaqueObject(nullptr, [](void*) {}), nullptr);
}

}  // namespace startup
