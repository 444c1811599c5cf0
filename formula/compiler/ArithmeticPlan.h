#pragma once
// A tree of the four arithmetic operators whose leaves are series and numbers, evaluated in one pass
// over the leaves' values: every node's values are made block by block, the blocks of inner nodes
// staying in the processor's caches. Each node does the arithmetic of its own loop (ArithmeticOfBar):
// missing where an operand is missing, 0 for a 0 divisor.
//
// A loop that makes the values a later statement of such arithmetic reads (the loop of DIF and DEA,
// MovingAverageBodies.cpp, and MACD:(DIF-DEA)*2) may make that statement's values too, block by
// block while the values it reads are still in the caches. They wait here (AheadValues), per
// thread, with the stamps of the values the loop read (SeriesBuffer::stamp) and the numbers it
// took; the statement takes them only when the data its leaves read carry those stamps and its
// numbers are the same. Taking them never changes a value.

#include <cstdint>
#include <utility>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/WaitingValues.h"

namespace formula {

struct ExprNode;

// A node of one of the four arithmetic operators with both operands.
bool IsPlainArithmetic(const ExprNode* node);
// A node that evaluates as a tree in one pass (ArithmeticPlan) when it makes a whole series: plain
// arithmetic with plain arithmetic below it.
bool IsArithmeticTree(const ExprNode* node);

class ArithmeticPlan {
 public:
  static constexpr std::int32_t kBlock = 256;

  // A leaf reading the series input (an index into the inputs given to Evaluate); returns the
  // term's index.
  std::int32_t AddSeries(std::int32_t input);
  // A leaf that is a number.
  std::int32_t AddNumber(double number);
  // A node of op (+ - * /) over two earlier terms; a node over two numbers is a number itself.
  std::int32_t AddNode(std::uint8_t op, std::int32_t left, std::int32_t right);

  bool Empty() const { return m_terms.empty(); }
  // Whether the last term added (the root) is a series; else its number.
  bool RootIsSeries() const { return !m_terms.empty() && m_terms.back().series; }
  double RootNumber() const { return m_terms.empty() ? InvalidValue : m_terms.back().number; }

  // Bars first ... end - 1 of out get the root's values, inputs[k] holding the values of input k
  // (read at those bars); inputsPresent: none of those is missing. The root must be a series.
  void Evaluate(const FormulaValue* const* inputs, std::int32_t first, std::int32_t end, FormulaValue* out,
                bool inputsPresent = false) const;

 private:
  struct Term {
    std::uint8_t op = 0;      // 0: a leaf
    std::int32_t left = -1;   // a node's operands
    std::int32_t right = -1;
    std::int32_t input = -1;  // a series leaf's input
    double number = InvalidValue;
    bool series = false;
    std::int32_t block = -1;  // an inner series node's block of values
  };

  std::vector<Term> m_terms;
  std::int32_t m_blocks = 0;
};

// The values of a statement of plain arithmetic made ahead (the output, every bar written), for the
// statement whose tree's root is the key.
struct AheadValues : WaitingArray {
  const ExprNode* key = nullptr;
  bool ready = false;
  std::int32_t first = 0;  // the bars before are missing
  // The name leaves and the stamps their data must carry; the number leaves and their numbers.
  std::vector<std::pair<const ExprNode*, std::uint64_t>> series;
  std::vector<std::pair<const ExprNode*, double>> numbers;
};

// This thread's slot, for root, not ready, with room for count values and no leaves.
AheadValues& OpenAheadValues(const ExprNode* root, std::int32_t count);

// The ready slot of root, or null. Whoever looks takes it: it is not ready afterwards.
AheadValues* TakeAheadSlot(const ExprNode* root);

// How many times this thread's calculations took values made ahead (to show that they do).
std::uint64_t AheadValuesTaken();
void CountAheadValuesTaken();

}  // namespace formula
