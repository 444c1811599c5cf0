#pragma once
// A statement such as DEA:EMA(DIF,9), whose data is a variable made by an arithmetic node over two
// recursions (DIF:EMA(CLOSE,12)-EMA(CLOSE,26)), may have its own recursion run in that node's loop
// (MovingAverageBodies.cpp): its chain of waits then overlaps theirs instead of following them.
// The values it made are kept here, per thread, with the exact input and settings they came from;
// the later statement takes them only when its own input and settings are the same, bit for bit,
// so taking them never changes a value. Otherwise it runs its own loop, as it always did.

#include <cstdint>
#include <vector>

#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/OperandPairing.h"

namespace formula {

class FormulaArgList;
struct SeriesBuffer;

// The settings of one recursion: weights, whether the first present bar is written, and the bars
// start ... count - 1 it walks.
struct RecursionSettings {
  double weight = 0.0;
  double rest = 0.0;
  double length = 1.0;
  bool writeSeed = true;
  std::int32_t start = 0;
  std::int32_t count = 0;

  friend bool operator==(const RecursionSettings&, const RecursionSettings&) = default;
};

// The call of a later statement of the node's formula whose data argument names the variable the
// node makes (the node being the whole definition of that variable): that statement's formula and
// the call node. False when there is none.
bool FindChainedCall(const PairedNode& node, CExpression*& formula, const ExprNode*& call);

// The values of one recursion made ahead for the call whose argument list is the key.
struct ChainedSlot {
  const FormulaArgList* key = nullptr;
  bool ready = false;
  RecursionSettings settings;
  std::vector<FormulaValue> input;   // the data read, bars start ... count - 1
  std::vector<FormulaValue> output;  // what was written over InvalidValue, the same bars
  bool none = true;                  // no bar was present
  double last = 0.0;                 // the last average
};

// The slot of this thread for key, not ready, with room for count values (kept and grown, never
// shrunk, from one calculation to the next).
ChainedSlot& OpenChainedSlot(const FormulaArgList* key, std::int32_t count);

// When the slot of key is ready with these settings and input x, writes its values into out (bars
// start ... count - 1, as the recursion would over InvalidValue) and its last average into the
// target's scalar, and returns true. The slot is used up either way.
bool TakeChainedValues(const FormulaArgList* key, const RecursionSettings& settings, const FormulaValue* x,
                       FormulaValue* out, SeriesBuffer* target);

// How many times this thread's calculations took values made ahead (to show that they do).
std::uint64_t ChainedValuesTaken();

}  // namespace formula
