#include "screening/DovExchCalc.h"

#include <algorithm>
#include <span>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CZQDataSource.h"
#include "marketdata/QuoteHelpers.h"
#include "marketdata/TradingSessions.h"
#include "screening/CalcEngine.h"
#include "screening/ConditionEval.h"

namespace screening {

std::int32_t DovExchReceiver::StoreLine(const formula::FormulaValue* first, std::int32_t count, std::int32_t line) {
  if (line < 0 || line > 2 || first == nullptr || count < 0) return 0;
  const auto index = static_cast<std::size_t>(line);
  if (counts[index] == nullptr || slots[index] == nullptr || count > capacities[index]) return 0;
  std::copy(first, first + count, slots[index]);
  *counts[index] = count;
  return 1;
}

std::int32_t DovExchCalc(DovExchRequest* request) {
  try {
    EnsureCalcResources();
    if (request == nullptr || request->code == nullptr) return kBadLineRequest;
    if (request->period < 1 || request->period > 10) return kBadLineRequest;
    ConditionContext context;
    formula::CFormulaCondition condition;
    condition.SetFormulaName(request->formulaName);
    condition.SetKind(request->formulaKind);
    condition.SetLineName(request->texts[0]);
    formula::ConditionComparison comparison;
    comparison.op = 0;
    comparison.value1 = request->texts[1];
    comparison.value2 = request->texts[2];
    condition.SetComparison(comparison);
    condition.SetPeriod(request->period, nullptr);
    context.condition = &condition;
    context.formulas = request->formulas;
    context.source = GetCalcDataSource();
    if (SetConditionPeriod(&context, request->period, &condition) == nullptr) return kBadLineRequest;
    const std::vector<marketdata::DayRecord>* bars = ReadContextBars(context, *request->code, request->adjust);
    if (bars == nullptr || bars->empty()) return kNoBarsInRange;
    const std::span<const marketdata::DayRecord> all(*bars);
    const std::int32_t last = FindBarFromDate(request->endDate, all);
    std::int32_t first = FindBarAtDate(request->startDate, all, kBarAfter);
    if (first < 0 || first > last) first = 0;
    if (last <= 0) return kNoBarsInRange;
    auto count = static_cast<std::int32_t>(all.size());
    if (last < count) count = last + 1;
    request->firstBar = &all[static_cast<std::size_t>(first)];
    request->firstBarIndex = first;
    const foundation::StockCode& code = *request->code;
    formula::PeriodRecord period;
    period.periodCode = static_cast<std::uint16_t>(request->period);
    period.count = 1;
    context.source->SetCurrentStock(formula::StockCode{code.marketType, code.GetCodeText()}, period);
    context.source->Prepare(all.data(), count, 1, 1, 0, marketdata::GetPriceUnitOfCode(&code),
                            static_cast<std::int16_t>(marketdata::GetCodeDecimals(&code)));
    if (ComputeConditionLines(context, 0, count) < 1) return kNoMainLine;
    if (context.mainSlot == nullptr || context.mainSlot->GetValues() == nullptr) return kNoMainLine;
    DovExchReceiver* receiver = request->receiver;
    const auto hand = [&](const formula::FormulaLine* line, std::int32_t number) {
      const std::int32_t values = std::min(line->GetCount(), count) - first;
      return receiver != nullptr && values >= 0 &&
             receiver->StoreLine(line->GetValues() + first, values, number) == 1;
    };
    if (!hand(context.mainSlot, 0)) return kLineRefused;
    if (context.value1Slot != nullptr && context.value1Slot->GetValues() != nullptr && !hand(context.value1Slot, 1)) {
      return kLineRefused;
    }
    if (context.value2Slot != nullptr && context.value2Slot->GetValues() != nullptr && !hand(context.value2Slot, 2)) {
      return kLineRefused;
    }
    return kLinesDelivered;
  } catch (...) {
    return kLineRefused;
  }
}

}  // namespace screening
