#pragma once
// Evaluation of one formula condition over the bars of one instrument: the context a run keeps
// per condition (its own compiled copy of the formula, its line slots, its hits), the eleven
// evaluators with their exact tests, the hit and mark records, and the searches of bars by date.
//
// A context is used by one thread only: every thread of a run has contexts, formulas and a data
// source of its own.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "formula/calc/OutputLines.h"
#include "formula/compiler/FormulaLine.h"
#include "foundation/CalcResults.h"
#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"

namespace formula {
class CExpression;
class CFormulaCondition;
class CZQDataSource;
}  // namespace formula

namespace screening {

// Kind of a condition that compares a quote or finance field of the instrument with numbers.
inline constexpr std::int32_t kDataFieldKind = 18;
// The period code that leaves a context's bar period unset.
inline constexpr std::int32_t kNoPeriod = -1;

// One hit or mark.
using ConditionHit = foundation::ConditionHit;

// The formulas a run's conditions name, copied from the published set on the user-interface
// thread before the run (the engine's copy of the formula name map). The workers read them only,
// each compiling a copy of its own.
class RunFormulaSet {
 public:
  // Copies the published formula of the condition unless it is held already (any thread but a
  // worker's; takes the calculation lock). A data-field condition names none.
  void Collect(const formula::CFormulaCondition& condition);
  // Puts a formula in the set (tests and callers that bring their own).
  void Add(std::unique_ptr<formula::CExpression> formula);
  // The formula of the name (any letter case) and kind; null when none.
  const formula::CExpression* Find(const std::string& name, std::int32_t kind) const;
  bool Empty() const { return m_formulas.empty(); }

 private:
  std::map<std::pair<std::string, std::int32_t>, std::unique_ptr<formula::CExpression>> m_formulas;
};

// The bars a context reads: multiplier and period class (192 one-minute, 48 minute-based, 16
// day-based), the instrument and the value handed to the data source.
struct BarRequest {
  std::int16_t units = 0;
  std::uint16_t skip = 0;
  std::uint16_t count = 0;
  std::int16_t periodClass = 0;
  foundation::StockCode code;
  std::int32_t requestValue = 0;
};

struct ConditionContext {
  ConditionContext();
  ~ConditionContext();
  ConditionContext(const ConditionContext&) = delete;
  ConditionContext& operator=(const ConditionContext&) = delete;

  const formula::CFormulaCondition* condition = nullptr;
  // Where the formula comes from; the context compiles its own copy on first use.
  const RunFormulaSet* formulas = nullptr;
  std::unique_ptr<formula::CExpression> compiled;
  std::vector<formula::FormulaOutput> outputs;
  // Output indexes of the main line and the lines named by the value texts (-1: none).
  std::int32_t mainLine = -1;
  std::int32_t value1Line = -1;
  std::int32_t value2Line = -1;
  // The value texts that name no line and are no number either: the condition cannot hold.
  bool badValueText = false;
  formula::FormulaLine* mainSlot = nullptr;
  formula::FormulaLine* value1Slot = nullptr;
  formula::FormulaLine* value2Slot = nullptr;
  // The data source the lines are calculated on.
  formula::CZQDataSource* source = nullptr;
  bool resolved = false;
  foundation::CalcResultHolder* holder = nullptr;
  std::vector<std::int32_t> slotKeys;
  std::vector<std::unique_ptr<formula::FormulaLine>> lineSlots;
  std::int16_t requestType = 0;
  BarRequest bars;
  std::int32_t sourceFlag = 0;
  std::int32_t result = 0;
  std::vector<ConditionHit> hits;
  std::vector<ConditionHit> marks;
  // Set by the monitors: every bar where the condition holds also gets a mark.
  bool markBars = false;
  // Every bar where the condition holds is a hit (kind bit 0x1000), else only the last bar is
  // tested. Copied from the run's request, so two runs never share it.
  bool countEveryBar = false;
  // Next column key, advanced for every drawn line given a column (the run's counter).
  std::int32_t* columnCounter = nullptr;
};

// The instrument's bars in the context's period from the local store (the whole file, compressed
// to the period), read into the calling thread's buffer: valid until its next read. Null without
// bars, for a file that is no whole number of bars, or for one that cannot be read.
const std::vector<marketdata::DayRecord>* ReadContextBars(const ConditionContext& context,
                                                          const foundation::StockCode& code, std::int32_t adjust);

// args: first bar to test and the end (exclusive); fieldValue the text of a data field's value.
using ConditionEvaluator = std::int32_t (*)(const formula::CFormulaCondition& condition, ConditionContext& context,
                                            std::int32_t start, std::int32_t end, const std::string* fieldValue);

// Entries 0 to 10; null outside.
ConditionEvaluator GetConditionEvaluator(std::int32_t index);
// 0 for a null condition or an index without evaluator, else what the evaluator answers.
std::int32_t EvalCondition(const formula::CFormulaCondition* condition, ConditionContext* context, std::int32_t start,
                           std::int32_t end, const std::string* fieldValue = nullptr);

// Converts the period code into the context's bar request (code 9 takes the condition's own
// multiplier and class); null for an unknown code, the context unchanged.
ConditionContext* SetConditionPeriod(ConditionContext* context, std::int32_t period,
                                     const formula::CFormulaCondition* condition);

void AddHit(ConditionContext& context, std::int32_t date, std::int32_t bar, float close, float value1, float value2);
void AddMark(ConditionContext& context, std::int32_t date, std::int32_t bar, float close, float value1, float value2);

// Mode of ResolveConditionLine.
inline constexpr std::int32_t kResolveValue = 0;
inline constexpr std::int32_t kResolveMain = 1;
inline constexpr std::int32_t kResolveRelease = 2;
// The output index of a name of the context's formula (compiled on first use): mode 1 the main
// line (the last output for an empty name), also setting up the line slots, mode 0 a value text
// (a variable of the formula only), mode 2 releases the slots; -1 when none.
std::int32_t ResolveConditionLine(ConditionContext& context, const std::string& name, std::int32_t mode);
// Calculates every output line of the context's formula over bars 0 to end on its data source;
// the index of the last bar, or -1 without a main line or without bars.
std::int32_t ComputeConditionLines(ConditionContext& context, std::int32_t start, std::int32_t end);

// The date and close series of the context's data source; null when it has none.
const formula::FormulaValue* GetDateSeries(ConditionContext& context);
const formula::FormulaValue* GetCloseSeries(ConditionContext& context);

// Mode of FindBarAtDate for a date between two bars: the earlier or the later bar.
inline constexpr std::int32_t kBarBefore = 0;
inline constexpr std::int32_t kBarAfter = 1;
// The bar of the date; between two bars the earlier (mode 0) or later (mode 1); before the first
// bar -1 (mode 0) or 0 (mode 1); after the last bar -1. -1 without bars.
std::int32_t FindBarAtDate(std::int32_t date, std::span<const marketdata::DayRecord> bars, std::int32_t mode);
// The first bar dated on or after the date; the bar count when every bar is earlier; -1 without bars.
std::int32_t FindBarFromDate(std::int32_t date, std::span<const marketdata::DayRecord> bars);

}  // namespace screening
