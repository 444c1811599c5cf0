#include "formula/compiler/ArithmeticPlan.h"

#include <algorithm>

#include "formula/compiler/ExprNode.h"
#include "formula/compiler/ValueBits.h"

namespace formula {
namespace {

// Readers of an operand's values over a block; kPresent: none of them is missing.
template <bool kKnownPresent>
struct NumberReader {
  static constexpr bool kPresent = kKnownPresent;
  double number;
  double operator()(std::int32_t) const { return number; }
};
template <bool kKnownPresent>
struct SeriesReader {
  static constexpr bool kPresent = kKnownPresent;
  const FormulaValue* values;
  double operator()(std::int32_t i) const { return values[i].GetValue(); }
};
struct BlockReader {
  static constexpr bool kPresent = false;
  const double* block;
  double operator()(std::int32_t i) const { return block[i]; }
};

// Bars 0 ... size - 1 of out(i, value) get kOp of the operands' values (left and right read a bar):
// one loop of selects, no branches, which runs on several bars at once.
template <std::uint8_t kOp, class Left, class Right, class Out>
[[gnu::always_inline]] inline void CombineBlock(Left left, Right right, Out out, std::int32_t size) {
  for (std::int32_t i = 0; i < size; ++i) {
    out(i, ArithmeticOfBar<kOp, Left::kPresent, Right::kPresent>(left(i), right(i)));
  }
}

template <class Left, class Right, class Out>
[[gnu::always_inline]] inline void CombineBy(std::uint8_t op, Left left, Right right, Out out, std::int32_t size) {
  switch (op) {
    case 43: CombineBlock<43>(left, right, out, size); break;
    case 45: CombineBlock<45>(left, right, out, size); break;
    case 42: CombineBlock<42>(left, right, out, size); break;
    default: CombineBlock<47>(left, right, out, size); break;
  }
}

// Two bars side by side: ArithmeticOfBar on both at once. A value is missing exactly when it equals
// InvalidValue as a double (the number is no zero and no NaN), so one comparison per operand tests
// both bars.
using ValuePair = double __attribute__((vector_size(16)));
using MaskPair = decltype(ValuePair{} == ValuePair{});

[[gnu::always_inline]] inline ValuePair SelectPair(MaskPair mask, ValuePair a, ValuePair b) {
  return reinterpret_cast<ValuePair>((reinterpret_cast<MaskPair>(a) & mask) | (reinterpret_cast<MaskPair>(b) & ~mask));
}

template <std::uint8_t kOp, bool kXPresent, bool kYPresent>
[[gnu::always_inline]] inline ValuePair ArithmeticOfPair(ValuePair x, ValuePair y) {
  const ValuePair missing{InvalidValue, InvalidValue};
  ValuePair value{};
  if constexpr (kOp == 43) value = x + y;
  if constexpr (kOp == 45) value = x - y;
  if constexpr (kOp == 42) value = x * y;
  if constexpr (kOp == 47) value = SelectPair(y == ValuePair{0.0, 0.0}, ValuePair{0.0, 0.0}, x / y);
  if constexpr (kXPresent && kYPresent) {
    return value;
  } else {
    MaskPair absent{};
    if constexpr (!kXPresent) absent |= x == missing;
    if constexpr (!kYPresent) absent |= y == missing;
    return SelectPair(absent, missing, value);
  }
}

// A root over an inner node of two series and a number (the number on either side), in one loop:
// each bar's inner value goes on to the root at once, tested as the inner node's block would be.
template <std::uint8_t kInner, std::uint8_t kRoot, bool kPresent, bool kNumberLeft>
void CombineFused(const FormulaValue* a, const FormulaValue* b, double number, FormulaValue* out, std::int32_t size) {
  const ValuePair numbers{number, number};
  std::int32_t i = 0;
  for (; i + 1 < size; i += 2) {
    const ValuePair inner = ArithmeticOfPair<kInner, kPresent, kPresent>(
        ValuePair{a[i].GetValue(), a[i + 1].GetValue()}, ValuePair{b[i].GetValue(), b[i + 1].GetValue()});
    const ValuePair root = kNumberLeft ? ArithmeticOfPair<kRoot, true, false>(numbers, inner)
                                       : ArithmeticOfPair<kRoot, false, true>(inner, numbers);
    out[i].SetValue(root[0]);
    out[i + 1].SetValue(root[1]);
  }
  for (; i < size; ++i) {
    const double inner = ArithmeticOfBar<kInner, kPresent, kPresent>(a[i].GetValue(), b[i].GetValue());
    out[i].SetValue(kNumberLeft ? ArithmeticOfBar<kRoot, true, false>(number, inner)
                                : ArithmeticOfBar<kRoot, false, true>(inner, number));
  }
}

template <std::uint8_t kInner, bool kPresent, bool kNumberLeft>
void CombineFusedRoot(std::uint8_t root, const FormulaValue* a, const FormulaValue* b, double number,
                      FormulaValue* out, std::int32_t size) {
  switch (root) {
    case 43: return CombineFused<kInner, 43, kPresent, kNumberLeft>(a, b, number, out, size);
    case 45: return CombineFused<kInner, 45, kPresent, kNumberLeft>(a, b, number, out, size);
    case 42: return CombineFused<kInner, 42, kPresent, kNumberLeft>(a, b, number, out, size);
    default: return CombineFused<kInner, 47, kPresent, kNumberLeft>(a, b, number, out, size);
  }
}

template <bool kPresent, bool kNumberLeft>
void CombineFusedInner(std::uint8_t inner, std::uint8_t root, const FormulaValue* a, const FormulaValue* b,
                       double number, FormulaValue* out, std::int32_t size) {
  switch (inner) {
    case 43: return CombineFusedRoot<43, kPresent, kNumberLeft>(root, a, b, number, out, size);
    case 45: return CombineFusedRoot<45, kPresent, kNumberLeft>(root, a, b, number, out, size);
    case 42: return CombineFusedRoot<42, kPresent, kNumberLeft>(root, a, b, number, out, size);
    default: return CombineFusedRoot<47, kPresent, kNumberLeft>(root, a, b, number, out, size);
  }
}

double NumberOf(std::uint8_t op, double a, double b) {
  switch (op) {
    case 43: return ArithmeticOfBar<43>(a, b);
    case 45: return ArithmeticOfBar<45>(a, b);
    case 42: return ArithmeticOfBar<42>(a, b);
    default: return ArithmeticOfBar<47>(a, b);
  }
}

// The slots of this thread; a formula rarely has more than one such statement.
using AheadSlots = SlotRing<AheadValues, 2>;

AheadSlots& ThreadAheadSlots() {
  thread_local AheadSlots slots;
  return slots;
}

}  // namespace

bool IsPlainArithmetic(const ExprNode* node) {
  return node != nullptr && node->left != nullptr && node->right != nullptr &&
         (node->op == 43 || node->op == 45 || node->op == 42 || node->op == 47);
}

bool IsArithmeticTree(const ExprNode* node) {
  return IsPlainArithmetic(node) && (IsPlainArithmetic(node->left) || IsPlainArithmetic(node->right));
}

std::int32_t ArithmeticPlan::AddSeries(std::int32_t input) {
  Term term;
  term.input = input;
  term.series = true;
  m_terms.push_back(term);
  return static_cast<std::int32_t>(m_terms.size()) - 1;
}

std::int32_t ArithmeticPlan::AddNumber(double number) {
  Term term;
  term.number = number;
  m_terms.push_back(term);
  return static_cast<std::int32_t>(m_terms.size()) - 1;
}

std::int32_t ArithmeticPlan::AddNode(std::uint8_t op, std::int32_t left, std::int32_t right) {
  const Term& a = m_terms[static_cast<std::size_t>(left)];
  const Term& b = m_terms[static_cast<std::size_t>(right)];
  Term term;
  term.op = op;
  term.left = left;
  term.right = right;
  term.series = a.series || b.series;
  if (!term.series) term.number = NumberOf(op, a.number, b.number);
  // The root's block is the output; every other series node gets one (the root is not known yet,
  // so every node gets one and the root's stays unused).
  if (term.series) term.block = m_blocks++;
  m_terms.push_back(term);
  return static_cast<std::int32_t>(m_terms.size()) - 1;
}

void ArithmeticPlan::Evaluate(const FormulaValue* const* inputs, std::int32_t first, std::int32_t end,
                              FormulaValue* out, bool inputsPresent) const {
  if (!RootIsSeries() || first >= end) return;
  // The blocks of the inner nodes, kept by the thread from one tree to the next.
  thread_local std::vector<double> t_blocks;
  const std::size_t room = static_cast<std::size_t>(m_blocks) * kBlock;
  if (t_blocks.size() < room) t_blocks.resize(room);
  double* blocks = t_blocks.data();
  const Term* root = &m_terms.back();
  // (s op s) op n and n op (s op s), the most common trees, run as one loop.
  if (root->op != 0 && m_terms.size() == 5) {
    const Term& left = m_terms[static_cast<std::size_t>(root->left)];
    const Term& right = m_terms[static_cast<std::size_t>(root->right)];
    const bool numberLeft = !left.series;
    const Term& inner = numberLeft ? right : left;
    const Term& number = numberLeft ? left : right;
    if (inner.op != 0 && !number.series && number.number != InvalidValue) {
      const Term& a = m_terms[static_cast<std::size_t>(inner.left)];
      const Term& b = m_terms[static_cast<std::size_t>(inner.right)];
      if (a.series && a.op == 0 && b.series && b.op == 0) {
        const FormulaValue* x = inputs[a.input] + first;
        const FormulaValue* y = inputs[b.input] + first;
        const std::int32_t size = end - first;
        if (inputsPresent) {
          numberLeft ? CombineFusedInner<true, true>(inner.op, root->op, x, y, number.number, out + first, size)
                     : CombineFusedInner<true, false>(inner.op, root->op, x, y, number.number, out + first, size);
        } else {
          numberLeft ? CombineFusedInner<false, true>(inner.op, root->op, x, y, number.number, out + first, size)
                     : CombineFusedInner<false, false>(inner.op, root->op, x, y, number.number, out + first, size);
        }
        return;
      }
    }
  }
  // A reader of a term's values over the block that starts at bar from.
  auto withOperand = [&](const Term& term, std::int32_t from, auto f) {
    if (!term.series && term.number != InvalidValue) {
      // A number that is not the missing value is never missing: its test is left out.
      f(NumberReader<true>{term.number});
    } else if (!term.series) {
      f(NumberReader<false>{term.number});
    } else if (term.op == 0 && inputsPresent) {
      f(SeriesReader<true>{inputs[term.input] + from});
    } else if (term.op == 0) {
      f(SeriesReader<false>{inputs[term.input] + from});
    } else {
      f(BlockReader{blocks + static_cast<std::size_t>(term.block) * kBlock});
    }
  };
  for (std::int32_t from = first; from < end; from += kBlock) {
    const std::int32_t size = std::min(kBlock, end - from);
    for (const Term& term : m_terms) {
      if (term.op == 0 || !term.series) continue;
      const Term& a = m_terms[static_cast<std::size_t>(term.left)];
      const Term& b = m_terms[static_cast<std::size_t>(term.right)];
      withOperand(a, from, [&](auto left) {
        withOperand(b, from, [&](auto right) {
          if (&term == root) {
            FormulaValue* at = out + from;
            CombineBy(term.op, left, right, [at](std::int32_t i, double v) { at[i].SetValue(v); }, size);
          } else {
            double* block = blocks + static_cast<std::size_t>(term.block) * kBlock;
            CombineBy(term.op, left, right, [block](std::int32_t i, double v) { block[i] = v; }, size);
          }
        });
      });
    }
  }
}

AheadValues& OpenAheadValues(const ExprNode* root, std::int32_t count) {
  AheadValues& slot = ThreadAheadSlots().SlotFor(root);
  slot.ready = false;
  slot.first = 0;
  slot.series.clear();
  slot.numbers.clear();
  slot.OpenArray(count);
  return slot;
}

AheadValues* TakeAheadSlot(const ExprNode* root) {
  AheadValues* slot = ThreadAheadSlots().ReadySlot(root);
  if (slot != nullptr) slot->ready = false;
  return slot;
}

std::uint64_t AheadValuesTaken() { return ThreadAheadSlots().taken; }

void CountAheadValuesTaken() { ++ThreadAheadSlots().taken; }

}  // namespace formula
