#include "screening/ConditionEval.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "formula/bridges/CFormulaCondition.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/CalculationLock.h"
#include "formula/compiler/SeriesSupport.h"
#include "foundation/CalcResults.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/QuoteHelpers.h"
#include "platform/ByteWriter.h"

namespace screening {
namespace {

constexpr std::int32_t kEvaluatorCount = 11;
constexpr std::uint8_t kTradeSystemOp = 9;
constexpr std::int16_t kStockRequestType = 0x0402;
constexpr std::int16_t kStockRequestWord = 3;
constexpr std::int32_t kMultiPeriodCode = 9;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The number a value text spells; false when it is no number (an empty text is 0).
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) {
    out = 0.0;
    return true;
  }
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  while (end != nullptr && *end != '\0' && std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;
  return end != text.c_str() && end != nullptr && *end == '\0';
}

double NumberOf(const std::string& text) {
  double value = 0.0;
  return ParseNumber(text, value) ? value : 0.0;
}

// Line names of a condition, the trade-system defaults applied.
std::string LineNameOf(const formula::CFormulaCondition& condition) {
  if (condition.GetComparison().op == kTradeSystemOp && condition.GetLineName().empty()) return "ENTERLONG";
  return condition.GetLineName();
}
std::string Value1Of(const formula::CFormulaCondition& condition) {
  if (condition.GetComparison().op == kTradeSystemOp && condition.GetComparison().value1.empty()) return "EXITLONG";
  return condition.GetComparison().value1;
}

// The value of one operand at a bar: the line's value, or the number; false when the line has no
// valid value there. The line's values are taken once, before the bars are walked.
struct Operand {
  const formula::FormulaValue* values = nullptr;
  std::int32_t count = 0;
  bool line = false;
  double number = 0.0;

  Operand(const formula::FormulaLine* slot, double n) : line(slot != nullptr), number(n) {
    if (slot != nullptr && slot->GetValues() != nullptr) {
      values = slot->GetValues();
      count = slot->GetCount();
    }
  }

  bool At(std::int32_t bar, double& out) const {
    if (!line) {
      out = number;
      return true;
    }
    if (bar < 0 || bar >= count) return false;
    out = values[bar].GetValue();
    return out != formula::InvalidValue;
  }
};

// Whether the comparison of index op holds at the bar.
bool Holds(std::uint8_t op, const Operand& l, const Operand& a, const Operand& b, std::int32_t bar) {
  double lv = 0.0;
  double av = 0.0;
  if (!l.At(bar, lv)) return false;
  switch (op) {
    case 0: return a.At(bar, av) && lv > av;
    case 1: return a.At(bar, av) && lv < av;
    case 2: return a.At(bar, av) && lv == av;
    case 3: {
      double bv = 0.0;
      if (!a.At(bar, av) || !b.At(bar, bv)) return false;
      return (lv > av && lv < bv) || (lv < av && lv > bv);
    }
    case 4:
    case 5: {
      double lp = 0.0;
      double ap = 0.0;
      if (bar < 1 || !l.At(bar - 1, lp) || !a.At(bar - 1, ap) || !a.At(bar, av)) return false;
      return op == 4 ? (lp < ap && lv > av) : (lp > ap && lv < av);
    }
    case 8:
    case 9:
    case 10: return lv != 0.0;
    default: return false;
  }
}

// An operand's value at a bar inside its line (a number's at every bar), and whether it is there.
template <bool kLine>
double ValueAt(const Operand& operand, std::int32_t bar) {
  if constexpr (kLine) {
    return operand.values[bar].GetValue();
  } else {
    return operand.number;
  }
}
// A line's value is missing when it is the reserved number: its bits compared as an integer, which
// is the same test as comparing the doubles (the number is no zero and no NaN) and a cheaper one.
template <bool kLine>
bool Present(double value) {
  return !kLine || std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(formula::InvalidValue);
}

// Holds for index kOp at a bar inside every line the comparison reads (from bar 1 on for the
// crossings), the comparands' kinds fixed: kALine and kBLine for a line, else a number. The tests
// are combined without branches: whether a line crosses another is no pattern a processor
// predicts.
template <std::uint8_t kOp, bool kALine, bool kBLine>
bool HoldsInside(const Operand& l, const Operand& a, const Operand& b, std::int32_t bar) {
  const double lv = ValueAt<true>(l, bar);
  bool holds = Present<true>(lv);
  if constexpr (kOp <= 5) {
    const double av = ValueAt<kALine>(a, bar);
    holds &= Present<kALine>(av);
    if constexpr (kOp == 0) holds &= lv > av;
    if constexpr (kOp == 1) holds &= lv < av;
    if constexpr (kOp == 2) holds &= lv == av;
    if constexpr (kOp == 3) {
      const double bv = ValueAt<kBLine>(b, bar);
      holds &= Present<kBLine>(bv);
      holds &= ((lv > av) & (lv < bv)) | ((lv < av) & (lv > bv));
    }
    if constexpr (kOp == 4 || kOp == 5) {
      const double lp = ValueAt<true>(l, bar - 1);
      const double ap = ValueAt<kALine>(a, bar - 1);
      holds &= Present<true>(lp);
      holds &= Present<kALine>(ap);
      holds &= kOp == 4 ? (lp < ap) & (lv > av) : (lp > ap) & (lv < av);
    }
  } else {
    holds &= lv != 0.0;  // 8 and 10
  }
  return holds;
}

// Two bars at a time: the values of two bars side by side and what the comparisons give for
// each (every bit set for a bar where it holds), so that the tests run on both at once.
using ValuePair = double __attribute__((vector_size(16)));
using MaskPair = decltype(ValuePair{} < ValuePair{});

template <bool kLine>
ValuePair PairAt(const Operand& operand, std::int32_t bar) {
  if constexpr (kLine) {
    return ValuePair{operand.values[bar].GetValue(), operand.values[bar + 1].GetValue()};
  } else {
    return ValuePair{operand.number, operand.number};
  }
}
template <bool kLine>
MaskPair PresentPair(ValuePair values) {
  if constexpr (kLine) {
    return values != ValuePair{formula::InvalidValue, formula::InvalidValue};
  } else {
    return MaskPair{-1, -1};
  }
}

// HoldsInside at bars bar and bar + 1.
template <std::uint8_t kOp, bool kALine, bool kBLine>
MaskPair HoldsInsidePair(const Operand& l, const Operand& a, const Operand& b, std::int32_t bar) {
  const ValuePair lv = PairAt<true>(l, bar);
  MaskPair holds = PresentPair<true>(lv);
  if constexpr (kOp <= 5) {
    const ValuePair av = PairAt<kALine>(a, bar);
    holds &= PresentPair<kALine>(av);
    if constexpr (kOp == 0) holds &= lv > av;
    if constexpr (kOp == 1) holds &= lv < av;
    if constexpr (kOp == 2) holds &= lv == av;
    if constexpr (kOp == 3) {
      const ValuePair bv = PairAt<kBLine>(b, bar);
      holds &= PresentPair<kBLine>(bv);
      holds &= ((lv > av) & (lv < bv)) | ((lv < av) & (lv > bv));
    }
    if constexpr (kOp == 4 || kOp == 5) {
      const ValuePair lp = PairAt<true>(l, bar - 1);
      const ValuePair ap = PairAt<kALine>(a, bar - 1);
      holds &= PresentPair<true>(lp);
      holds &= PresentPair<kALine>(ap);
      if constexpr (kOp == 4) {
        holds &= (lp < ap) & (lv > av);
      } else {
        holds &= (lp > ap) & (lv < av);
      }
    }
  } else {
    holds &= lv != ValuePair{0.0, 0.0};  // 8 and 10
  }
  return holds;
}

// Bit k set where HoldsInside holds at bar from + k, for the bars from ... to - 1 (at most 64).
template <std::uint8_t kOp, bool kALine, bool kBLine>
std::uint64_t HoldingMask(const Operand& l, const Operand& a, const Operand& b, std::int32_t from, std::int32_t to) {
  std::uint64_t bits = 0;
  std::int32_t k = 0;
  for (; from + k + 1 < to; k += 2) {
    const MaskPair holds = HoldsInsidePair<kOp, kALine, kBLine>(l, a, b, from + k);
    bits |= (static_cast<std::uint64_t>(holds[0] & 1) | static_cast<std::uint64_t>(holds[1] & 2)) << k;
  }
  if (from + k < to) bits |= static_cast<std::uint64_t>(HoldsInside<kOp, kALine, kBLine>(l, a, b, from + k)) << k;
  return bits;
}

// Records hits and marks of bars with their dates and closes. The close series is taken once, on
// the first record (a formula reads it anyway); the dates are read bar by bar, so that a run whose
// formula does not read them never makes the whole series for the few bars that hold.
class BarRecorder {
 public:
  explicit BarRecorder(ConditionContext& context) : m_context(context) {}

  // Records a hit (or mark) of the bar when the date and close series exist; false otherwise.
  bool Record(std::int32_t bar, bool mark) {
    if (!m_taken) {
      m_taken = true;
      m_closes = GetCloseSeries(m_context);
    }
    double date = 0.0;
    if (m_closes == nullptr || !m_context.source->ReadBarValue(formula::kFieldDate, bar, &date)) return false;
    const auto close = static_cast<float>(m_closes[bar].GetValue());
    if (mark) {
      AddMark(m_context, static_cast<std::int32_t>(date), bar, close, 0.0F, 0.0F);
    } else {
      AddHit(m_context, static_cast<std::int32_t>(date), bar, close, 0.0F, 0.0F);
    }
    return true;
  }

 private:
  ConditionContext& m_context;
  bool m_taken = false;
  const formula::FormulaValue* m_closes = nullptr;
};

std::int32_t EvalDataField(const formula::CFormulaCondition& condition, ConditionContext& context,
                           const std::string* fieldValue) {
  const std::uint8_t op = condition.GetComparison().op;
  if (op > 3 || fieldValue == nullptr) return 0;
  const double value = NumberOf(*fieldValue);
  const double a = NumberOf(condition.GetComparison().value1);
  const double b = NumberOf(condition.GetComparison().value2);
  bool holds = false;
  switch (op) {
    case 0: holds = value > a; break;
    case 1: holds = value < a; break;
    case 2: holds = value == a; break;
    default: holds = (value > a && value < b) || (value < a && value > b); break;
  }
  if (!holds) return 0;
  AddHit(context, -1, -1, 0.0F, static_cast<float>(value), op == 3 ? static_cast<float>(value) : 0.0F);
  return 1;
}

// The bars from first to end where the comparison holds: marked (monitors), counted at every bar,
// or tested at the last bar alone; maskOf(from, to) gives bit k for bar from + k (at most 64 bars).
// No bar at or after limit holds.
template <std::uint8_t kOp, class MaskOf>
std::int32_t ScanBars(ConditionContext& context, std::int32_t first, std::int32_t limit, std::int32_t end,
                      MaskOf maskOf) {
  BarRecorder recorder(context);
  const std::int32_t inside = std::min(end, limit);
  // The bars are tested 64 at a time, without a call in the loop, and the bars that hold recorded
  // after, in their order.
  const auto eachHolding = [&](auto record) {
    for (std::int32_t block = first; block < inside; block += 64) {
      std::uint64_t holding = maskOf(block, std::min(inside, block + 64));
      while (holding != 0) {
        const std::int32_t bar = block + std::countr_zero(holding);
        holding &= holding - 1;
        record(bar);
      }
    }
  };
  if (context.markBars) eachHolding([&](std::int32_t bar) { recorder.Record(bar, true); });
  if (context.countEveryBar) {
    std::int32_t count = 0;
    eachHolding([&](std::int32_t bar) {
      const bool recorded = recorder.Record(bar, false);
      if (kOp != 10 || recorded) ++count;
    });
    return count;
  }
  const std::int32_t last = end - 1;
  if (last < first || last >= inside || maskOf(last, last + 1) == 0) return 0;
  const bool recorded = recorder.Record(last, false);
  return recorded || kOp == 8 ? 1 : 0;
}

// The comparison of index kOp (not 9) over the bars, read inside the lines it compares.
template <std::uint8_t kOp, bool kALine, bool kBLine>
std::int32_t ScanComparison(ConditionContext& context, std::int32_t start, std::int32_t end, const Operand& l,
                            const Operand& a, const Operand& b) {
  std::int32_t first = 0;
  if constexpr (kOp == 4 || kOp == 5) first = 1;
  if constexpr (kOp >= 8) first = std::max(start, 0);
  // Past the end of a line it reads, the comparison never holds.
  std::int32_t limit = l.count;
  if constexpr (kOp <= 5 && kALine) limit = std::min(limit, a.count);
  if constexpr (kOp == 3 && kBLine) limit = std::min(limit, b.count);
  return ScanBars<kOp>(context, first, limit, end, [&](std::int32_t from, std::int32_t to) {
    return HoldingMask<kOp, kALine, kBLine>(l, a, b, from, to);
  });
}

// ScanComparison for the kinds of the comparands that index kOp reads.
template <std::uint8_t kOp>
std::int32_t ScanOperands(ConditionContext& context, std::int32_t start, std::int32_t end, const Operand& l,
                          const Operand& a, const Operand& b) {
  if constexpr (kOp >= 8) {
    return ScanComparison<kOp, false, false>(context, start, end, l, a, b);
  } else if constexpr (kOp != 3) {
    return a.line ? ScanComparison<kOp, true, false>(context, start, end, l, a, b)
                  : ScanComparison<kOp, false, false>(context, start, end, l, a, b);
  } else if (a.line) {
    return b.line ? ScanComparison<kOp, true, true>(context, start, end, l, a, b)
                  : ScanComparison<kOp, true, false>(context, start, end, l, a, b);
  } else {
    return b.line ? ScanComparison<kOp, false, true>(context, start, end, l, a, b)
                  : ScanComparison<kOp, false, false>(context, start, end, l, a, b);
  }
}

// Index 9 tests the entry line and the exit line apart, at every bar from the start.
std::int32_t ScanTradeSystem(ConditionContext& context, std::int32_t start, std::int32_t end, const Operand& l,
                             const Operand& a, const Operand& b) {
  const Operand exitLine(context.value1Slot, 0.0);
  const auto holdsAt = [&](std::int32_t bar, int part) {
    if (part == 0) return Holds(kTradeSystemOp, l, a, b, bar);
    return exitLine.line && Holds(kTradeSystemOp, exitLine, a, b, bar);
  };
  const std::int32_t first = std::max(start, 0);
  BarRecorder recorder(context);
  if (context.markBars) {
    for (std::int32_t bar = first; bar < end; ++bar) {
      for (int part = 0; part < 2; ++part) {
        if (holdsAt(bar, part)) recorder.Record(bar, true);
      }
    }
  }
  std::int32_t count = 0;
  if (context.countEveryBar) {
    for (std::int32_t bar = first; bar < end; ++bar) {
      for (int part = 0; part < 2; ++part) {
        if (holdsAt(bar, part)) recorder.Record(bar, false), ++count;
      }
    }
    return count;
  }
  const std::int32_t last = end - 1;
  if (last < first) return 0;
  for (int part = 0; part < 2; ++part) {
    if (holdsAt(last, part) && recorder.Record(last, false)) ++count;
  }
  return count;
}

// The common evaluator of the formula kinds: the comparison of index op.
std::int32_t EvalLines(const formula::CFormulaCondition& condition, ConditionContext& context, std::int32_t start,
                       std::int32_t end, const std::string* fieldValue) {
  try {
    const std::uint8_t op = condition.GetComparison().op;
    if ((condition.GetKind() & 0xFF) == kDataFieldKind) return EvalDataField(condition, context, fieldValue);
    if (op == 6 || op == 7 || op >= kEvaluatorCount) return 0;
    if (ComputeConditionLines(context, start, end) <= 0 || context.badValueText) return 0;
    if (context.mainSlot == nullptr || context.mainSlot->GetCount() <= 0) return 0;
    const Operand l(context.mainSlot, 0.0);
    const Operand a(context.value1Slot, context.value1Slot == nullptr ? NumberOf(Value1Of(condition)) : 0.0);
    const Operand b(context.value2Slot,
                    context.value2Slot == nullptr ? NumberOf(condition.GetComparison().value2) : 0.0);
    if ((a.line && a.count <= 0) || (b.line && b.count <= 0)) return 0;
    switch (op) {
      case 0: return ScanOperands<0>(context, start, end, l, a, b);
      case 1: return ScanOperands<1>(context, start, end, l, a, b);
      case 2: return ScanOperands<2>(context, start, end, l, a, b);
      case 3: return ScanOperands<3>(context, start, end, l, a, b);
      case 4: return ScanOperands<4>(context, start, end, l, a, b);
      case 5: return ScanOperands<5>(context, start, end, l, a, b);
      case 8: return ScanOperands<8>(context, start, end, l, a, b);
      case kTradeSystemOp: return ScanTradeSystem(context, start, end, l, a, b);
      default: return ScanOperands<10>(context, start, end, l, a, b);
    }
  } catch (...) {
    return 0;
  }
}

std::int32_t NeverHolds(const formula::CFormulaCondition&, ConditionContext&, std::int32_t, std::int32_t,
                        const std::string*) {
  return 0;
}

constexpr std::array<ConditionEvaluator, kEvaluatorCount> kEvaluators = {
    EvalLines, EvalLines, EvalLines, EvalLines, EvalLines, EvalLines, NeverHolds, NeverHolds,
    EvalLines, EvalLines, EvalLines};

const formula::FormulaValue* SeriesOf(ConditionContext& context, std::uint16_t field) {
  if (context.source == nullptr) return nullptr;
  return context.source->GetSeries(field);
}

// Compiles the context's own copy of its formula once.
bool EnsureCompiled(ConditionContext& context) {
  if (context.compiled) return true;
  if (context.formulas == nullptr || context.condition == nullptr) return false;
  const formula::CExpression* source =
      context.formulas->Find(context.condition->GetFormulaName(), context.condition->GetKind() & 0xFF);
  if (source == nullptr) return false;
  // The text declares the parameters itself: the copy is compiled from it alone.
  auto copy = std::make_unique<formula::CExpression>();
  copy->SetName(source->GetName());
  copy->SetKindByte(source->GetKindByte());
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(context.source);
  const bool ok = copy->CompileFormula(source->GetText()) == 0;
  formula::ExchangeDefaultDataSource(previous);
  if (!ok) return false;
  context.compiled = std::move(copy);
  context.outputs = formula::OutputsOf(context.compiled.get());
  return true;
}

std::int32_t FindOutput(const ConditionContext& context, const std::string& name) {
  const std::string upper = Upper(name);
  for (std::size_t i = 0; i < context.outputs.size(); ++i) {
    if (context.outputs[i].name == upper) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace

ConditionContext::ConditionContext() = default;
ConditionContext::~ConditionContext() = default;

void RunFormulaSet::Collect(const formula::CFormulaCondition& condition) {
  const std::int32_t kind = condition.GetKind() & 0xFF;
  if (kind == kDataFieldKind || Find(condition.GetFormulaName(), kind) != nullptr) return;
  const formula::CalculationLock calculating;
  const formula::CExpression* published =
      formula::FindPublishedFormula(Upper(condition.GetFormulaName()), static_cast<std::uint8_t>(kind));
  if (published == nullptr) return;
  auto copy = std::make_unique<formula::CExpression>();
  copy->CopyFrom(published);
  copy->SetKindByte(static_cast<std::uint8_t>(kind));
  Add(std::move(copy));
}

void RunFormulaSet::Add(std::unique_ptr<formula::CExpression> formula) {
  if (!formula) return;
  auto key = std::make_pair(Upper(formula->GetName()), static_cast<std::int32_t>(formula->GetKindByte()));
  m_formulas[std::move(key)] = std::move(formula);
}

const formula::CExpression* RunFormulaSet::Find(const std::string& name, std::int32_t kind) const {
  const auto found = m_formulas.find({Upper(name), kind});
  return found != m_formulas.end() ? found->second.get() : nullptr;
}

ConditionEvaluator GetConditionEvaluator(std::int32_t index) {
  return index >= 0 && index < kEvaluatorCount ? kEvaluators[static_cast<std::size_t>(index)] : nullptr;
}

std::int32_t EvalCondition(const formula::CFormulaCondition* condition, ConditionContext* context, std::int32_t start,
                           std::int32_t end, const std::string* fieldValue) {
  if (condition == nullptr || context == nullptr) return 0;
  const ConditionEvaluator evaluator = GetConditionEvaluator(condition->GetComparison().op);
  return evaluator != nullptr ? evaluator(*condition, *context, start, end, fieldValue) : 0;
}

ConditionContext* SetConditionPeriod(ConditionContext* context, std::int32_t period,
                                     const formula::CFormulaCondition* condition) {
  if (context == nullptr) return nullptr;
  if (period == kMultiPeriodCode && condition != nullptr) {
    context->bars.units = condition->GetPeriodDetail().count;
    context->bars.periodClass = condition->GetPeriodDetail().unit;
  } else if (period != kNoPeriod && period != kMultiPeriodCode) {
    int units = 0;
    int dataKind = 0;
    if (marketdata::GetPeriodInfo(period, units, dataKind, nullptr) == 0) return nullptr;
    context->bars.units = static_cast<std::int16_t>(units);
    context->bars.periodClass = static_cast<std::int16_t>(dataKind);
  }
  context->sourceFlag = 1;
  context->requestType = kStockRequestType;
  return context;
}

namespace {

// The record is written where it is kept: a record built apart and copied in is written and read
// back in pieces of other sizes, which the processor cannot pass on from its stores.
void PutHit(std::vector<ConditionHit>& hits, std::int32_t date, std::int32_t bar, float close, float value1,
            float value2) {
  ConditionHit& hit = hits.emplace_back();
  hit.date = date;
  hit.bar = bar;
  hit.close = close;
  hit.value1 = value1;
  hit.value2 = value2;
}

}  // namespace

void AddHit(ConditionContext& context, std::int32_t date, std::int32_t bar, float close, float value1, float value2) {
  PutHit(context.hits, date, bar, close, value1, value2);
}

void AddMark(ConditionContext& context, std::int32_t date, std::int32_t bar, float close, float value1, float value2) {
  PutHit(context.marks, date, bar, close, value1, value2);
}

const std::vector<marketdata::DayRecord>* ReadContextBars(const ConditionContext& context,
                                                          const foundation::StockCode& code, std::int32_t adjust) {
  foundation::BarRequestBody body;
  body.units = context.bars.units;
  body.kind = context.bars.periodClass;
  body.code = code;
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = static_cast<std::uint16_t>(kStockRequestType);
  head.count = kStockRequestWord;
  head.code = code;
  head.Write(writer);
  body.Write(writer);
  const std::vector<std::byte> request = writer.TakeBytes();
  const std::vector<marketdata::DayRecord>* bars = marketdata::CLocalDataProvider::ReadDayData(request, body, 1, adjust);
  return bars != nullptr && !bars->empty() ? bars : nullptr;
}

std::int32_t ResolveConditionLine(ConditionContext& context, const std::string& name, std::int32_t mode) {
  if (mode == kResolveRelease) {
    context.lineSlots.clear();
    context.slotKeys.clear();
    context.mainSlot = context.value1Slot = context.value2Slot = nullptr;
    return -1;
  }
  if (!EnsureCompiled(context)) return -1;
  if (mode == kResolveValue) return name.empty() ? -1 : FindOutput(context, name);
  if (context.outputs.empty()) return -1;
  if (std::none_of(context.outputs.begin(), context.outputs.end(), formula::IsDrawnOutput)) {
    context.lineSlots.clear();
    context.slotKeys.clear();
    return -1;
  }
  if (context.lineSlots.size() > context.outputs.size()) context.lineSlots.resize(context.outputs.size());
  context.slotKeys.resize(context.outputs.size(), 0);
  for (std::size_t i = 0; i < context.outputs.size(); ++i) {
    if (i >= context.lineSlots.size()) {
      context.lineSlots.push_back(std::make_unique<formula::FormulaLine>());
      if (context.holder != nullptr && context.columnCounter != nullptr && formula::IsDrawnOutput(context.outputs[i])) {
        context.slotKeys[i] = (*context.columnCounter)++;
        context.holder->AddColumn(context.slotKeys[i], context.condition->GetFormulaName() + "." + context.outputs[i].name);
      }
    }
    context.lineSlots[i]->SetDataSource(context.source);
  }
  if (name.empty()) return static_cast<std::int32_t>(context.outputs.size()) - 1;
  return FindOutput(context, name);
}

std::int32_t ComputeConditionLines(ConditionContext& context, std::int32_t, std::int32_t end) {
  if (context.condition == nullptr) return -1;
  if (!context.resolved) {
    context.resolved = true;
    context.mainLine = ResolveConditionLine(context, LineNameOf(*context.condition), kResolveMain);
    const auto resolveValue = [&](const std::string& text, std::int32_t& line) {
      double number = 0.0;
      if (text.empty() || ParseNumber(text, number)) return;
      line = ResolveConditionLine(context, text, kResolveValue);
      if (line < 0) {
        // A text that is no line of the formula and no number cannot be compared with.
        context.badValueText = true;
      } else if (line == context.mainLine) {
        // The main line itself: read as the number the text spells (0 for a name).
        line = -1;
      }
    };
    resolveValue(Value1Of(*context.condition), context.value1Line);
    resolveValue(context.condition->GetComparison().value2, context.value2Line);
  }
  if (context.mainLine < 0 || context.mainLine >= static_cast<std::int32_t>(context.lineSlots.size())) return -1;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(context.source);
  for (std::size_t i = 0; i < context.lineSlots.size() && i < context.outputs.size(); ++i) {
    formula::FormulaLine& slot = *context.lineSlots[i];
    slot.SetDataSource(context.source);
    slot.FreeValues();
    if (end > 0) context.outputs[i].value->CalculateLine(&slot, 0, 0, nullptr, nullptr);
    if (context.holder != nullptr && context.slotKeys[i] != 0 && end - 1 >= 0 && end - 1 < slot.GetCount() &&
        slot.GetValues()[end - 1].GetValue() != formula::InvalidValue) {
      context.holder->SetValue(context.slotKeys[i], slot.GetValues()[end - 1].GetValue());
    }
  }
  formula::ExchangeDefaultDataSource(previous);
  const auto slotOf = [&](std::int32_t line) {
    return line >= 0 && line < static_cast<std::int32_t>(context.lineSlots.size())
               ? context.lineSlots[static_cast<std::size_t>(line)].get()
               : nullptr;
  };
  context.mainSlot = slotOf(context.mainLine);
  context.value1Slot = slotOf(context.value1Line);
  context.value2Slot = slotOf(context.value2Line);
  return end - 1 >= 0 ? end - 1 : -1;
}

const formula::FormulaValue* GetDateSeries(ConditionContext& context) { return SeriesOf(context, formula::kFieldDate); }
const formula::FormulaValue* GetCloseSeries(ConditionContext& context) {
  return SeriesOf(context, formula::kFieldClose);
}

std::int32_t FindBarAtDate(std::int32_t date, std::span<const marketdata::DayRecord> bars, std::int32_t mode) {
  if (bars.empty()) return -1;
  const auto wanted = static_cast<std::uint32_t>(date);
  const auto found = std::lower_bound(bars.begin(), bars.end(), wanted,
                                      [](const marketdata::DayRecord& bar, std::uint32_t d) { return bar.date < d; });
  if (found == bars.end()) return -1;
  const auto index = static_cast<std::int32_t>(found - bars.begin());
  if (found->date == wanted) return index;
  if (index == 0) return mode == kBarAfter ? 0 : -1;
  return mode == kBarAfter ? index : index - 1;
}

std::int32_t FindBarFromDate(std::int32_t date, std::span<const marketdata::DayRecord> bars) {
  if (bars.empty()) return -1;
  const auto wanted = static_cast<std::uint32_t>(date);
  const auto found = std::lower_bound(bars.begin(), bars.end(), wanted,
                                      [](const marketdata::DayRecord& bar, std::uint32_t d) { return bar.date < d; });
  return static_cast<std::int32_t>(found - bars.begin());
}

}  // namespace screening
