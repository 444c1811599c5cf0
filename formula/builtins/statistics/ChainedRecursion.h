#pragma once
// A statement such as DEA:EMA(DIF,9), whose data is a variable made by an arithmetic node over two
// recursions (DIF:EMA(CLOSE,12)-EMA(CLOSE,26)), may have its own recursion run in that node's loop
// (MovingAverageBodies.cpp): its chain of waits then overlaps theirs instead of following them.
// The values it made are kept here, per thread, with the settings they came from and the stamp of
// the node's values they read (SeriesBuffer::stamp); the later statement takes them only when its
// own settings are the same and its data carries that stamp, which the values keep only while
// nothing changed them on their way to the variable's stored series. Taking them never changes a
// value; otherwise the statement runs its own loop, as it always did.

#include <cstdint>
#include <utility>
#include <vector>

#include "formula/compiler/ArithmeticPlan.h"
#include "formula/compiler/FormulaValue.h"
#include "formula/compiler/OperandPairing.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/WaitingValues.h"

namespace formula {

class CExpression;
class FormulaArgList;
struct ExprNode;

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

// A number of a formula that cannot depend on bars, such as a period argument: a constant or a
// parameter, calculated. False for anything else.
bool FixedArgument(CExpression* formula, const ExprNode* node, double& value);

// A statement after the later one that FindChainedCall found whose whole definition is a tree of
// plain arithmetic (IsArithmeticTree) over the variable the node makes, the variable the later
// statement makes and fixed numbers (FixedArgument): its values can be made in the same loop
// (AheadValues). plan: inputs 0 and 1 are those two variables.
struct AheadStatement {
  const ExprNode* root = nullptr;
  ArithmeticPlan plan;
  std::vector<std::pair<const ExprNode*, std::int32_t>> series;  // name leaves and their inputs
  std::vector<std::pair<const ExprNode*, double>> numbers;        // number leaves and their numbers
};
bool FindAheadStatement(const PairedNode& node, const CExpression* later, AheadStatement& found);

// The values of one recursion made ahead for the call whose argument list is the key.
// The output holds the later statement's values, every bar written.
struct ChainedSlot : WaitingArray {
  const FormulaArgList* key = nullptr;
  bool ready = false;
  RecursionSettings settings;
  std::uint64_t stamp = 0;  // the stamp of the values read
  bool none = true;         // no bar was present
  double last = 0.0;        // the last average
  std::uint64_t made = 0;   // the stamp the output carries once taken
};

// A stamp no values of the process carried before.
std::uint64_t NextChainStamp();

// The slot of this thread for key, not ready, with room for count values (the values it held are
// given back first).
ChainedSlot& OpenChainedSlot(const FormulaArgList* key, std::int32_t count);

// When the slot of key is ready with these settings and the data it reads carries the slot's stamp,
// hands its values to the target (as the recursion would write them, stamped as made), puts its
// last average into the target's scalar, and returns true. The slot is used up either way.
bool TakeChainedValues(const FormulaArgList* key, const RecursionSettings& settings, std::uint64_t dataStamp,
                       SeriesBuffer* target);

// How many times this thread's calculations took values made ahead (to show that they do).
std::uint64_t ChainedValuesTaken();

}  // namespace formula
