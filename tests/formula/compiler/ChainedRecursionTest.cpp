// A later statement's EMA or SMA over a variable made by an arithmetic node of two recursions (or
// by one recursion) is made in that node's loop, and so is a statement after it of plain arithmetic
// over the two variables; the statements take those values only while the variables hold what the
// loop read, and they are the values their own loops make (LineDigestTest holds the digests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/builtins/statistics/ChainedRecursion.h"
#include "formula/compiler/ArithmeticPlan.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaLine.h"
#include "tests/formula/compiler/CompilerTestSupport.h"
#include "tests/formula/compiler/LineDigests.h"

namespace formulatest {
namespace {

using formula::CExpValue;
using formula::FormulaLine;
using formula::InvalidValue;

struct Lines {
  formula::CExpression formula;
  std::vector<std::pair<CExpValue*, std::unique_ptr<FormulaLine>>> lines;

  bool Compile(const std::string& text, formula::CZQDataSource* source) {
    if (formula.CompileFormula(text) != 0) return false;
    for (const auto& entry : formula.GetVariables()->Ordered()) {
      if (CExpValue* line = formula::AsExpValue(entry.object)) {
        lines.emplace_back(line, std::make_unique<FormulaLine>());
        lines.back().second->SetDataSource(source);
      }
    }
    return true;
  }
  void CalculateAll() {
    for (auto& [line, output] : lines) line->CalculateLine(output.get(), 0, 0, nullptr, nullptr);
  }
};

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// EMA(x, n) as a plain loop with the engine's arithmetic: missing bars bridged, the first present
// bar its own average, then x·2/(n + 1) + previous·(n - 1)/(n + 1).
std::vector<double> PlainEma(const formula::FormulaValue* x, std::int32_t count, double n) {
  std::vector<double> out(static_cast<std::size_t>(count), InvalidValue);
  const double gain = 2.0 / (n + 1.0);
  const double keep = (n - 1.0) / (n + 1.0);
  bool first = true;
  double average = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double value = x[i].GetValue();
    if (value == InvalidValue) continue;
    average = first ? value : value * gain + average * keep;
    first = false;
    out[static_cast<std::size_t>(i)] = average;
  }
  return out;
}

// (DIF - DEA)·2 at every bar by the nodes' rules, from the variables' values as they are.
std::vector<double> PlainMacd(const CExpValue* dif, const CExpValue* dea) {
  std::vector<double> out(static_cast<std::size_t>(dif->GetStoredCount()), InvalidValue);
  for (std::int32_t i = 0; i < dif->GetStoredCount() && i < dea->GetStoredCount(); ++i) {
    const double a = dif->GetStoredValues()[i].GetValue();
    const double b = dea->GetStoredValues()[i].GetValue();
    if (a != InvalidValue && b != InvalidValue) out[static_cast<std::size_t>(i)] = (a - b) * 2.0;
  }
  return out;
}

void ExpectLine(const FormulaLine* line, const std::vector<double>& expected, const std::string& what) {
  ASSERT_EQ(line->GetCount(), static_cast<std::int32_t>(expected.size())) << what;
  for (std::int32_t i = 0; i < line->GetCount(); ++i) {
    ASSERT_EQ(Bits(line->GetValues()[i].GetValue()), Bits(expected[static_cast<std::size_t>(i)]))
        << what << " bar " << i;
  }
}

TEST(ChainedRecursion, TakenOnlyWhereTheLaterStatementsReadTheVariablesWithFixedNumbers) {
  EnsureCompilerEnvironment();
  struct Case {
    const char* text;
    std::uint64_t taken;  // recursions, per calculation of every line
    std::uint64_t ahead;  // statements of arithmetic
    bool macd;            // the third line is (DIF - DEA)·2
  };
  const Case cases[] = {
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 1, 1, true},
      // Large values, which the loop tests after each block; a parameter as the factor.
      {"input:F(2,1,9,1);DIF:EMA(CLOSE*1000000000,12)-EMA(CLOSE*1000000000,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*F;",
       1, 1, true},
      {"input:N(9,2,200,1);A:EMA(CLOSE,12)-EMA(CLOSE,26);B:EMA(A,N);", 1, 0, false},
      {"A:SMA(CLOSE,6,1)+EMA(HIGH,9);B:SMA(A,5,2);X:MA(CLOSE,5);R:(A+B)/(A-B);", 1, 1, false},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26),COLORWHITE;DEA:EMA(DIF,9),COLORYELLOW,LINETHICK2;", 1, 0, false},
      {"A:=EMA(CLOSE,4)-EMA(CLOSE,8);B:EMA(A,3);", 1, 0, false},
      {"A:EMA(CLOSE,3)*EMA(VOL,5);X:MA(CLOSE,5);B:EMA(A,6);Y:SMA(A,3,1);", 1, 0, false},
      {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 1, 1, false},
      {"A:SMA(REF(CLOSE,5),4,1);B:EMA(A,6);", 1, 0, false},
      // Not a recursion, not the variable itself, a period that is a variable, an operand that
      // is no recursion, a comparison node, a recursion that is not the whole definition.
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);B:MA(A,4);", 0, 0, false},
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);B:EMA(A+0,4);", 0, 0, false},
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);N:=4;B:EMA(A,N);", 0, 0, false},
      {"A:EMA(CLOSE,5)-MA(CLOSE,9);B:EMA(A,4);", 0, 0, false},
      {"A:EMA(CLOSE,5)>EMA(CLOSE,9);B:EMA(A,4);", 0, 0, false},
      {"A:EMA(CLOSE,5)*2;B:EMA(A,4);", 0, 0, false},
      // Arithmetic that is one node alone, a factor that is a variable or a field, a leaf that is
      // neither of the two variables.
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:DIF-DEA;", 1, 0, false},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);F:=2;MACD:(DIF-DEA)*F;", 1, 0, false},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*VOL;", 1, 0, false},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-CLOSE)*2;", 1, 0, false},
  };
  linedigests::WalkSource source;
  for (const Case& c : cases) {
    Lines lines;
    ASSERT_TRUE(lines.Compile(c.text, &source)) << c.text;
    for (int pass = 0; pass < 2; ++pass) {
      const std::uint64_t before = formula::ChainedValuesTaken();
      const std::uint64_t aheadBefore = formula::AheadValuesTaken();
      lines.CalculateAll();
      EXPECT_EQ(formula::ChainedValuesTaken() - before, c.taken) << c.text << " pass " << pass;
      EXPECT_EQ(formula::AheadValuesTaken() - aheadBefore, c.ahead) << c.text << " pass " << pass;
    }
    if (c.macd) ExpectLine(lines.lines[2].second.get(), PlainMacd(lines.lines[0].first, lines.lines[1].first), c.text);
  }
}

TEST(ChainedRecursion, LaterStatementsReadTheVariablesAsTheyAreWhenTheyRun) {
  EnsureCompilerEnvironment();
  linedigests::WalkSource source;
  Lines lines;
  ASSERT_TRUE(lines.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", &source));
  ASSERT_EQ(lines.lines.size(), 3u);
  CExpValue* dif = lines.lines[0].first;
  CExpValue* dea = lines.lines[1].first;
  CExpValue* macd = lines.lines[2].first;
  FormulaLine* deaLine = lines.lines[1].second.get();
  FormulaLine* macdLine = lines.lines[2].second.get();
  auto expectPlain = [&](const std::string& what) {
    const std::vector<double> ema = PlainEma(dif->GetStoredValues(), dif->GetStoredCount(), 9.0);
    ExpectLine(deaLine, ema, what + ", DEA");
    ExpectLine(macdLine, PlainMacd(dif, dea), what + ", MACD");
  };
  // As made in DIF's loop.
  std::uint64_t before = formula::ChainedValuesTaken();
  std::uint64_t aheadBefore = formula::AheadValuesTaken();
  lines.CalculateAll();
  EXPECT_EQ(formula::ChainedValuesTaken() - before, 1u);
  EXPECT_EQ(formula::AheadValuesTaken() - aheadBefore, 1u);
  expectPlain("made ahead");
  // DIF changed at one bar after its calculation, or made missing at another: DEA and MACD run
  // their own loops over what DIF holds now. DEA changed after its calculation: MACD runs its own.
  struct Change {
    const char* what;
    bool dif;
    std::int32_t bar;
    bool missing;
  };
  const Change changes[] = {{"DIF changed", true, 350, false},
                            {"DIF missing", true, 40, true},
                            {"DEA missing", false, 40, true}};
  for (const Change& change : changes) {
    lines.lines[0].first->CalculateLine(lines.lines[0].second.get(), 0, 0, nullptr, nullptr);
    auto edit = [&](CExpValue* variable) {
      formula::FormulaValue& value = variable->EditStoredValues()[change.bar];
      value.SetValue(change.missing ? InvalidValue : value.GetValue() + 0.25);
    };
    if (change.dif) edit(dif);
    before = formula::ChainedValuesTaken();
    aheadBefore = formula::AheadValuesTaken();
    dea->CalculateLine(deaLine, 0, 0, nullptr, nullptr);
    if (!change.dif) edit(dea);
    macd->CalculateLine(macdLine, 0, 0, nullptr, nullptr);
    EXPECT_EQ(formula::ChainedValuesTaken() - before, change.dif ? 0u : 1u) << change.what;
    EXPECT_EQ(formula::AheadValuesTaken() - aheadBefore, 0u) << change.what;
    if (change.dif) {
      expectPlain(change.what);
    } else {
      ExpectLine(macdLine, PlainMacd(dif, dea), change.what);
    }
  }
}

}  // namespace
}  // namespace formulatest
