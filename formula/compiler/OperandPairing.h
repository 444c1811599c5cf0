#pragma once
// The two operands of an arithmetic node are evaluated one after the other but do not depend on
// each other. A built-in body whose last loop is a recursion (each step waits for the one before)
// may leave that loop, when it computes the first operand, until the body of the second operand
// has its own loop ready: the two recursions then run side by side and their waits overlap. Each
// loop does exactly the arithmetic it would do alone, so results do not change.
//
// Only a body called directly for an operand takes part: its target is the operand's own record
// and it runs one evaluation level below the arithmetic node, so a body evaluating an argument
// (deeper, or into another record) never does.

#include <cstdint>
#include <memory>

namespace formula {

class CExpression;
struct ExprNode;
struct SeriesBuffer;

// The arithmetic node whose operands' loops run together: a body may also run, in the same loop,
// a recursion that a later statement asks for over the node's values (ChainedRecursion.h), and
// then write the node's values into its record itself.
struct PairedNode {
  CExpression* formula = nullptr;  // the formula that evaluates the node
  const ExprNode* node = nullptr;
  SeriesBuffer* record = nullptr;  // the record that gets the node's values
  // Set when the loop wrote the node's values into the record (null: the node writes them itself,
  // always).
  bool* written = nullptr;
};

// The last loop of a body, with everything it reads and writes held until it runs.
class PairedLoop {
 public:
  virtual ~PairedLoop() = default;
  // The loop is to run later: from now on it reads only what is its own, so that nothing the
  // other operand's evaluation does can change its inputs. False when that cannot be (it then
  // runs at once).
  virtual bool Keep() = 0;
  // Runs the loop alone.
  virtual void Run() = 0;
  // Runs this loop and later together, the operands of node, and returns true; false (nothing
  // ran) when they cannot pair.
  virtual bool RunWith(PairedLoop& later, const PairedNode& node) = 0;
};

// Hands the last loop of a body whose result goes to target to the arithmetic node being
// evaluated. True when the node took it: it is kept (first operand) or has run (second operand);
// false when the body must run it itself now.
bool OfferPairedLoop(const SeriesBuffer* target, std::unique_ptr<PairedLoop>& loop);

// The pairing of one arithmetic node, from the evaluation of its first operand to the end of
// its second; scopes of nested nodes stack. A loop still kept at the end runs then.
class OperandPairScope {
 public:
  OperandPairScope(const SeriesBuffer* first, const SeriesBuffer* second, std::int32_t depth,
                   const PairedNode& node);
  ~OperandPairScope();
  OperandPairScope(const OperandPairScope&) = delete;
  OperandPairScope& operator=(const OperandPairScope&) = delete;

  // The first operand is evaluated: from now on the second operand's body may join the kept loop.
  void BeginSecond() { m_second = true; }
  // Runs the kept loop, if any; the operands' records then hold their values.
  void Finish();

 private:
  friend bool OfferPairedLoop(const SeriesBuffer* target, std::unique_ptr<PairedLoop>& loop);

  const SeriesBuffer* m_firstRecord;
  const SeriesBuffer* m_secondRecord;
  std::int32_t m_depth;
  PairedNode m_node;
  bool m_second = false;
  std::unique_ptr<PairedLoop> m_kept;
  OperandPairScope* m_outer;
};

}  // namespace formula
