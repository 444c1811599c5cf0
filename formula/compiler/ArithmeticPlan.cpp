#include "formula/compiler/ArithmeticPlan.h"

#include <algorithm>

#include "formula/compiler/ExprNode.h"
#include "formula/compiler/ValueBits.h"

namespace formula {
namespace {

// Readers of an operand's values over a block; kPresent: none of them is missing.
struct NumberReader {
  static constexpr bool kPresent = false;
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
  // A reader of a term's values over the block that starts at bar from.
  auto withOperand = [&](const Term& term, std::int32_t from, auto f) {
    if (!term.series) {
      f(NumberReader{term.number});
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
