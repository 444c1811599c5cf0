// Evaluating a compiled formula: the operator table, CExpression::Calculate, the calculation of
// one output line, and the evaluators of calls, data-source switches, the index postfix and
// conditional statements.
#include "formula/compiler/FormulaEvaluation.h"

#include <algorithm>
#include <array>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/ConditionalRecord.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/ExprHolders.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/NumericConversion.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"

namespace formula {
namespace {

using Table = std::array<OperatorEvaluator, 256>;

Table MakeTable() {
  Table table{};
  for (std::uint8_t op : {42, 43, 45, 47, 94, 60, 61, 62, 161, 162, 163, 164, 165}) {
    table[op] = &FormulaEvaluation::TwoOperands;
  }
  for (std::uint32_t op = 151; op <= 160; ++op) table[op] = &FormulaEvaluation::OneOperand;
  table[124] = &FormulaEvaluation::OneOperand;
  table[33] = &FormulaEvaluation::OneOperand;
  table[64] = &FormulaEvaluation::Constant;
  table[166] = &FormulaEvaluation::Sequence;
  table[167] = &FormulaEvaluation::EvaluateList;
  table[168] = &FormulaEvaluation::DefineVariable;
  table[169] = &FormulaEvaluation::DefineLine;
  table[170] = &FormulaEvaluation::CallFunction;
  table[171] = &FormulaEvaluation::EvaluateFormulaReference;
  table[172] = &FormulaEvaluation::CallFunctionOnSource;
  table[173] = &FormulaEvaluation::EvalIndex;
  table[174] = &FormulaEvaluation::EvalConditional;
  for (std::uint8_t op : {176, 177, 178, 180}) table[op] = &FormulaEvaluation::Inert;
  return table;
}

// Nesting of evaluations on this thread.
thread_local std::int32_t t_depth = 0;

struct DepthScope {
  DepthScope() { ++t_depth; }
  ~DepthScope() { --t_depth; }
};

void ReportCallMissing(const SeriesBuffer* series) {
  if (FormulaEvaluation::Reports(series)) {
    RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kFunctionMissing), -1, -1, "");
  }
}

// Records the data source of one built-in call on the calling formula and puts back the record of
// the call around it when the call ends.
class CallSourceScope {
 public:
  CallSourceScope(CExpression* formula, CZQDataSource* source) : m_previous(CurrentCallSource()), m_source(source) {
    formula->SetCallSource(&m_source);
  }
  ~CallSourceScope() { CurrentCallSource() = m_previous; }
  CallSourceScope(const CallSourceScope&) = delete;
  CallSourceScope& operator=(const CallSourceScope&) = delete;

 private:
  CallSourceRecord m_previous;
  CZQDataSource* m_source;
};

// The number a call yields: the body's number for a negative status, except the series mark when
// the body left no series (a body without values gives missing values, never the mark itself).
double CallOutcome(std::int32_t code, double number, const SeriesBuffer* series) {
  if (code >= 0) return InvalidValue;
  if (number == SeriesResult && (series == nullptr || series->values == nullptr)) return InvalidValue;
  return number;
}

// A record's values, or a scalar spread over count values.
std::vector<double> SpreadValues(const SeriesBuffer& record, double scalar, std::int32_t count) {
  std::vector<double> values(static_cast<std::size_t>(std::max(count, 0)), scalar);
  if (record.values != nullptr) {
    for (std::int32_t i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = i < record.count ? record.values[i].GetValue() : InvalidValue;
  }
  return values;
}

}  // namespace

std::int32_t EvaluationDepth() { return t_depth; }

EvaluationDepthScope::EvaluationDepthScope(std::int32_t levels) : m_levels(levels) { t_depth += levels; }

EvaluationDepthScope::~EvaluationDepthScope() { t_depth -= m_levels; }

OperatorEvaluator GetOperatorEvaluator(std::uint32_t op) {
  static const Table table = MakeTable();  // made once, safely, by the first caller
  return op <= 254 ? table[op] : nullptr;
}

bool FormulaEvaluation::Reports(const SeriesBuffer* series) {
  return series == nullptr || (series->flags & SeriesFlagStrict) != 0;
}

double CExpression::Calculate(ExprNode* node, SeriesBuffer* series) {
  if (node == nullptr || node->op == 0) {
    if (FormulaEvaluation::Reports(series)) {
      RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kMissingNode), -1, -1, "");
    }
    return InvalidValue;
  }
  if (t_depth >= kMaxEvaluationDepth) {
    if (FormulaEvaluation::Reports(series)) {
      RegisterCompileError(static_cast<std::int32_t>(CompileErrorCode::kUnknown), -1, -1, "表达式嵌套层次过多");
    }
    return InvalidValue;
  }
  DepthScope depth;
  double left = InvalidValue;
  double right = InvalidValue;
  SeriesBuffer leftSeries(series);
  SeriesBuffer rightSeries(series);
  if (series != nullptr) {
    // The single-bar mode and its bar travel down with the context.
    leftSeries.flags = rightSeries.flags = series->flags & (SeriesFlagStrict | 0x2 | SeriesFlagSingleBar);
    leftSeries.barIndex = rightSeries.barIndex = series->barIndex;
  }
  OperatorEvaluator evaluate = GetOperatorEvaluator(node->op);
  if (evaluate == nullptr) evaluate = &FormulaEvaluation::EvaluateName;
  return evaluate(node, series, this, &left, &right, &leftSeries, &rightSeries);
}

std::int32_t CExpression::EvaluateRoot(double* result, SeriesBuffer* series) {
  if (m_root == nullptr) return -1;
  const double value = Calculate(m_root, series);
  if (result != nullptr) *result = value;
  return 0;
}

std::uint32_t CExpression::TestParentStyle(std::uint32_t mask) const {
  return m_parent != nullptr ? m_parent->TestStyle(mask) : 0;
}

std::int32_t CExpression::CalculateLine(FormulaLine* line, std::int32_t from, std::int32_t to, SeriesBuffer* out,
                                        BarRange* outRange, const BarRange* window) {
  if (line == nullptr || from < 0) return 0;
  SeriesBuffer record(0u);
  record.firstBar = from;
  record.endBar = to;
  record.dataSource = line->GetDataSource();
  record.request = line->GetRequest();
  // The root's number is kept per calculation, so lines may be calculated on several threads.
  double result = InvalidValue;
  if (EvaluateRoot(&result, &record) == -1) return 0;
  line->SetFlags(record.flags & SeriesFlagDrawing);
  // 0, 0 asks for every bar, whether the line is new or kept from an earlier calculation (its
  // storage is then reused when it has room).
  const bool firstFull = from == 0 && to == 0;
  if (record.values == nullptr) {
    // The series mark with no series is no number to plot.
    if (result == InvalidValue || result == SeriesResult) return 1;
    if (firstFull) {
      // A line that is one number holds it at every bar.
      CZQDataSource* source = ResolveDataSource(this, nullptr, &record, nullptr);
      const std::int32_t n = source != nullptr ? source->GetBarCount() : 0;
      if (n <= 0) return 1;
      FormulaValue* values = line->PrepareForWrite(n);
      if (values == nullptr) return 0;
      // A kept line may hold commands of an earlier calculation.
      ResetValues(values, n, result);
      if (out != nullptr) {
        out->Allocate(n, result);
      }
      if (outRange != nullptr) *outRange = BarRange{0, n};
      return 1;
    }
    const std::int32_t end = std::min(to, line->GetCount());
    for (std::int32_t i = from; i < end; ++i) line->GetValues()[i].SetValue(result);
    return 1;
  }
  const std::int32_t n = record.count;
  if (firstFull) {
    if (outRange != nullptr) *outRange = BarRange{0, n};
    // The record's own array becomes the line's as it is (commands included): no copy. Values lent
    // by the pool or borrowed are copied.
    const std::uint64_t stamp = record.stamp;
    if (FormulaValue* owned = record.TakeOwnedValues()) {
      line->AdoptValues(owned, n);
    } else {
      FormulaValue* values = line->PrepareForWrite(n);
      if (values == nullptr) return 0;
      CopyValues(values, record.values, n);
    }
    // The line holds exactly what the record held.
    line->SetStamp(stamp);
    if (out != nullptr) {
      out->Allocate(n, InvalidValue);
      if (out->values != nullptr) CopyValues(out->values, line->GetValues(), std::min(n, out->count));
    }
    return 1;
  }
  std::int32_t first = from;
  std::int32_t end = std::min(n, to);
  if (n == to && window != nullptr) {
    first = window->first;
    end = std::min(window->end, n);
  }
  end = std::min(end, line->GetCount());
  if (end > std::max(first, 0)) {
    const std::int32_t begin = std::max(first, 0);
    CopyValues(line->GetValues() + begin, record.values + begin, end - begin);
  }
  return 1;
}

double FormulaEvaluation::CallFunction(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*, double*,
                                       SeriesBuffer*, SeriesBuffer*) {
  FunctionCallHolder* holder = GetCallHolder(node);
  if (holder == nullptr || holder->GetEntry() == nullptr) {
    ReportCallMissing(series);
    return InvalidValue;
  }
  double number = InvalidValue;
  std::int32_t code = 0;
  {
    const CallSourceScope callSource(formula, ResolveDataSource(formula, nullptr, series, nullptr));
    code = holder->GetEntry()->Call(formula, &holder->GetArgs(), series, &number);
  }
  return CallOutcome(code, number, series);
}

double FormulaEvaluation::CallFunctionOnSource(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*,
                                               double*, SeriesBuffer*, SeriesBuffer*) {
  if (node->right == nullptr) return InvalidValue;
  DataSourceHolder* sourceHolder = GetSourceHolder(node);
  CZQDataSource* source = sourceHolder != nullptr ? sourceHolder->GetSource() : nullptr;
  if (source != nullptr) {
    source->AttachHost(ResolveDataSource(formula, nullptr, series, nullptr));
    source->LoadBars(std::string(), 0);
  }
  FunctionCallHolder* holder = GetCallHolder(node->right);
  if (holder == nullptr || holder->GetEntry() == nullptr) {
    ReportCallMissing(series);
    return InvalidValue;
  }
  // The body reads the switched source: as the formula's current one and as the call's own.
  CZQDataSource* const* previousCurrent = formula->m_currentSource;
  if (source != nullptr) formula->SetCurrentSource(sourceHolder->GetSourceSlot());
  CZQDataSource* previousSource = series != nullptr ? series->dataSource : nullptr;
  if (series != nullptr && source != nullptr) series->dataSource = source;
  double number = InvalidValue;
  std::int32_t code = 0;
  {
    const CallSourceScope callSource(formula, ResolveDataSource(formula, nullptr, series, nullptr));
    code = holder->GetEntry()->Call(formula, &holder->GetArgs(), series, &number);
  }
  if (series != nullptr) series->dataSource = previousSource;
  formula->SetCurrentSource(previousCurrent);
  return CallOutcome(code, number, series);
}

double FormulaEvaluation::EvalIndex(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*, double*,
                                    SeriesBuffer*, SeriesBuffer*) {
  if (node->left == nullptr || node->right == nullptr || series == nullptr) return InvalidValue;
  CZQDataSource* source = ResolveDataSource(formula, nullptr, series, nullptr);
  const std::int32_t n = source != nullptr ? source->GetBarCount() : 0;
  if (n <= 0) return InvalidValue;
  SeriesBuffer operand(series);
  SeriesBuffer index(series);
  const double a = formula->Calculate(node->left, &operand);
  const double b = formula->Calculate(node->right, &index);
  const std::vector<double> values = SpreadValues(operand, a, operand.values != nullptr ? operand.count : n);
  const std::vector<double> indexes = SpreadValues(index, b, index.values != nullptr ? index.count : n);
  series->Allocate(n, InvalidValue);
  if (series->values == nullptr) return InvalidValue;
  const auto count = static_cast<std::int32_t>(values.size());
  for (std::int32_t i = SeriesSkipCount(series, 0); i < n && i < count && i < static_cast<std::int32_t>(indexes.size());
       ++i) {
    const double v = values[static_cast<std::size_t>(i)];
    const double k = indexes[static_cast<std::size_t>(i)];
    if (v == InvalidValue || k == InvalidValue) continue;
    const std::int32_t at = DoubleToInt32(k);
    if (at >= 0 && at < count) series->values[i].SetValue(values[static_cast<std::size_t>(at)]);
  }
  return SeriesResult;
}

double FormulaEvaluation::EvalConditional(ExprNode* node, SeriesBuffer* series, CExpression* formula, double*,
                                          double*, SeriesBuffer*, SeriesBuffer*) {
  if (series == nullptr) return InvalidValue;
  auto* record = dynamic_cast<ConditionalRecord*>(node->attachment);
  if (record == nullptr) return InvalidValue;
  CZQDataSource* source = ResolveDataSource(formula, nullptr, series, nullptr);
  const std::int32_t n = source != nullptr ? source->GetBarCount() : 0;
  if (n > 0) record->Run(formula, n, series);
  return InvalidValue;
}

}  // namespace formula
