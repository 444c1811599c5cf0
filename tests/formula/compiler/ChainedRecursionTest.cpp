// A later statement's EMA or SMA over a variable made by an arithmetic node of two recursions (or
// by one recursion) is made in that node's loop; the statement takes those values only while the
// variable holds what the loop read, and they are the values its own loop makes (LineDigestTest
// holds the digests).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/builtins/statistics/ChainedRecursion.h"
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

TEST(ChainedRecursion, TakenOnlyWhereTheLaterStatementReadsTheNodesVariableWithFixedPeriods) {
  EnsureCompilerEnvironment();
  struct Case {
    const char* text;
    std::uint64_t taken;  // per calculation of every line
  };
  const Case cases[] = {
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;", 1},
      {"input:N(9,2,200,1);A:EMA(CLOSE,12)-EMA(CLOSE,26);B:EMA(A,N);", 1},
      {"A:SMA(CLOSE,6,1)+EMA(HIGH,9);B:SMA(A,5,2);", 1},
      {"DIF:EMA(CLOSE,12)-EMA(CLOSE,26),COLORWHITE;DEA:EMA(DIF,9),COLORYELLOW,LINETHICK2;", 1},
      {"A:=EMA(CLOSE,4)-EMA(CLOSE,8);B:EMA(A,3);", 1},
      {"A:EMA(CLOSE,3)*EMA(VOL,5);X:MA(CLOSE,5);B:EMA(A,6);Y:SMA(A,3,1);", 1},
      {"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);J:3*K-2*D;", 1},
      {"A:SMA(REF(CLOSE,5),4,1);B:EMA(A,6);", 1},
      // Not a recursion, not the variable itself, a period that is a variable, an operand that
      // is no recursion, a comparison node, a recursion that is not the whole definition.
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);B:MA(A,4);", 0},
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);B:EMA(A+0,4);", 0},
      {"A:EMA(CLOSE,5)-EMA(CLOSE,9);N:=4;B:EMA(A,N);", 0},
      {"A:EMA(CLOSE,5)-MA(CLOSE,9);B:EMA(A,4);", 0},
      {"A:EMA(CLOSE,5)>EMA(CLOSE,9);B:EMA(A,4);", 0},
      {"A:EMA(CLOSE,5)*2;B:EMA(A,4);", 0},
  };
  linedigests::WalkSource source;
  for (const Case& c : cases) {
    Lines lines;
    ASSERT_TRUE(lines.Compile(c.text, &source)) << c.text;
    for (int pass = 0; pass < 2; ++pass) {
      const std::uint64_t before = formula::ChainedValuesTaken();
      lines.CalculateAll();
      EXPECT_EQ(formula::ChainedValuesTaken() - before, c.taken) << c.text << " pass " << pass;
    }
  }
}

TEST(ChainedRecursion, LaterStatementReadsTheVariableAsItIsWhenItRuns) {
  EnsureCompilerEnvironment();
  linedigests::WalkSource source;
  Lines lines;
  ASSERT_TRUE(lines.Compile("DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);", &source));
  ASSERT_EQ(lines.lines.size(), 2u);
  CExpValue* dif = lines.lines[0].first;
  CExpValue* dea = lines.lines[1].first;
  FormulaLine* deaLine = lines.lines[1].second.get();
  auto expectPlainEma = [&](const char* what) {
    const std::vector<double> expected = PlainEma(dif->GetStoredValues(), dif->GetStoredCount(), 9.0);
    ASSERT_EQ(deaLine->GetCount(), static_cast<std::int32_t>(expected.size())) << what;
    for (std::int32_t i = 0; i < deaLine->GetCount(); ++i) {
      ASSERT_EQ(Bits(deaLine->GetValues()[i].GetValue()), Bits(expected[static_cast<std::size_t>(i)]))
          << what << " bar " << i;
    }
  };
  // As made in DIF's loop.
  std::uint64_t before = formula::ChainedValuesTaken();
  lines.CalculateAll();
  EXPECT_EQ(formula::ChainedValuesTaken() - before, 1u);
  expectPlainEma("made ahead");
  // DIF changed at one bar after its calculation, and DIF made missing at another: DEA runs its
  // own loop over what DIF holds now.
  for (const std::int32_t bar : {350, 40}) {
    lines.lines[0].first->CalculateLine(lines.lines[0].second.get(), 0, 0, nullptr, nullptr);
    formula::FormulaValue& value = dif->EditStoredValues()[bar];
    value.SetValue(bar == 350 ? value.GetValue() + 0.25 : InvalidValue);
    before = formula::ChainedValuesTaken();
    dea->CalculateLine(deaLine, 0, 0, nullptr, nullptr);
    EXPECT_EQ(formula::ChainedValuesTaken() - before, 0u) << bar;
    expectPlainEma(bar == 350 ? "one bar changed" : "one bar missing");
  }
}

}  // namespace
}  // namespace formulatest
