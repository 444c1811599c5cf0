// The engine as the page frames and the charts reach it: the hooks of the child frame (batch
// calculations, calculation requests, the stop, the single-instrument line calculation) and the
// resolver through which a chart's data source finds the hits of its instrument.

#include <memory>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "formula/compiler/CZQDataSource.h"
#include "screening/BatchReports.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionWatch.h"
#include "screening/ConditionEval.h"
#include "screening/ConditionSelect.h"
#include "screening/DovExchCalc.h"
#include "screening/MonitorEngine.h"

namespace screening {
namespace {

// The formulas every condition of the request names, copied now on the calling thread.
std::shared_ptr<RunFormulaSet> CollectFormulas(const formula::CalcRequest& request) {
  auto formulas = std::make_shared<RunFormulaSet>();
  if (request.GetCondition() != nullptr) formulas->Collect(*request.GetCondition());
  if (request.GetList() != nullptr) {
    for (const auto& group : request.GetList()->GetGroups()) {
      for (const auto& condition : group->GetConditions()) formulas->Collect(*condition);
    }
  }
  if (const formula::RankingSet* ranking = request.GetRankingSet()) {
    for (const formula::CFormulaCondition& indicator : ranking->indicators) formulas->Collect(indicator);
  }
  return formulas;
}

int DispatchOf(const formula::CalcRequest* request, platform::WindowHandle window, bool* silentOnEmpty) {
  if (request == nullptr) return kDispatchRefused;
  if (silentOnEmpty != nullptr) *silentOnEmpty = request->IsSilentOnEmptyRange();
  CalcJob job;
  job.request = request->CloneForCalculation();
  job.stocks = request->GetRange().GetInstruments();
  job.resultWindow = window;
  job.formulas = CollectFormulas(*request);
  return DispatchCalcRequest(std::move(job));
}

int LineCalcOf(void* argument) {
  auto* request = static_cast<DovExchRequest*>(argument);
  if (request == nullptr) return kBadLineRequest;
  // The formula is copied from the published set for this calculation when the caller brought none.
  RunFormulaSet formulas;
  if (request->formulas == nullptr) {
    formula::CFormulaCondition condition;
    condition.SetFormulaName(request->formulaName);
    condition.SetKind(request->formulaKind);
    formulas.Collect(condition);
    request->formulas = &formulas;
    const std::int32_t result = DovExchCalc(request);
    request->formulas = nullptr;
    return result;
  }
  return DovExchCalc(request);
}

}  // namespace

void InstallCalcEngineHooks() {
  childframe::CalcEngineHooks hooks;
  hooks.dispatch = [](childframe::CalcRun run) { return GetCalcEngine().Dispatch(std::move(run)); };
  hooks.stop = [] { GetCalcEngine().Stop(); };
  hooks.running = [] { return GetCalcEngine().IsRunning(); };
  hooks.finish = [] { GetCalcEngine().Finish(); };
  hooks.dispatchRequest = DispatchOf;
  hooks.lineCalc = LineCalcOf;
  childframe::InstallCalcEngine(std::move(hooks));
  InstallBatchWorkers();
  InstallConditionWatch();
  InstallMonitorEngines();
  formula::InstallScreeningRecordResolver([](const formula::StockCode& code) -> void* {
    const foundation::StockCode key(code.marketType, code.code);
    return const_cast<std::vector<ConditionHit>*>(GetStockHits(&key));
  });
}

}  // namespace screening
