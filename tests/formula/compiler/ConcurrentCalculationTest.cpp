// Formulas compiled and calculated on several threads at once give what one thread gives: the
// operator table, the error lists and the result of a line are no longer shared unguarded.
#include <gtest/gtest.h>

#include <thread>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

TEST(ConcurrentCalculationTest, ThreadsCompileAndCalculateIndependently) {
  EnsureCompilerEnvironment();
  const char* texts[] = {
      "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2;",
      "X:=MA(C,5);IF C>X THEN Y:=1 ELSE Y:=0;Z:Y*X;80;",
      "C+",  // fails: its errors stay on its own thread
  };
  FixtureDataSource reference;
  reference.SetBars(SampleBars());
  std::vector<LineValues> expected;
  for (const char* text : texts) expected.push_back(CompileAndCalculate(text, reference));
  ASSERT_TRUE(expected[2].empty());

  std::vector<std::thread> threads;
  std::vector<int> mismatches(6, 0);
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      FixtureDataSource source;
      source.SetBars(SampleBars());
      for (int round = 0; round < 3; ++round) {
        const int which = (t + round) % 3;
        const LineValues got = CompileAndCalculate(texts[which], source);
        const std::int32_t errors = formula::GetCompileErrorCount();
        if (got != expected[static_cast<std::size_t>(which)] || (which == 2) != (errors != 0)) ++mismatches[t];
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 6; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  EXPECT_EQ(formula::GetCompileErrorCount(), 2);  // this thread's last compile ("C+")
}

}  // namespace
}  // namespace formulatest
