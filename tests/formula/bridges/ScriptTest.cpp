#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "formula/bridges/BridgeBodies.h"
#include "formula/bridges/ScriptEngineHost.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/FormulaScriptHost.h"
#include "tests/formula/bridges/BridgeFixture.h"
#include "tests/support/TestFolder.h"

namespace formulatest {
namespace {

using namespace formula;

class ScriptTest : public BridgeTest {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    ClearCompileErrors();
    m_limit = ScriptEngineHost::GetTimeLimit();
    ScriptEngineHost::SetTimeLimit(std::chrono::milliseconds(300));
  }
  void TearDown() override {
    ScriptEngineHost::SetTimeLimit(m_limit);
    ClearCompileErrors();
    BridgeTest::TearDown();
  }

  // SCRIPT(procedure, N, series...) over `bars` bars with the script section `script`.
  struct Outcome {
    double answer = 0.0;
    std::int32_t status = 0;
    std::vector<double> values;
    std::string error;
  };
  Outcome RunScript(const std::string& script, const std::string& procedure, double count,
                    const std::vector<std::vector<double>>& series = {}, std::int32_t bars = 5) {
    ClearCompileErrors();
    BarSource source(Ramp(bars));
    BodyCall call;
    UseSource(call, source);
    call.args.SetText(script);
    call.Text(procedure).Scalar(count);
    for (const auto& values : series) call.Series(values);
    Outcome outcome;
    outcome.answer = call.Run(&BuiltinSCRIPT);
    outcome.status = call.status;
    outcome.values = call.Values();
    const FormulaError* error = GetCompileError(0);
    if (error != nullptr) outcome.error = error->GetText();
    return outcome;
  }

 private:
  std::chrono::milliseconds m_limit{0};
};

constexpr double kNo = InvalidValue;

TEST_F(ScriptTest, ResultsBecomeSeries) {
  const std::string script =
      "function three(a) { return [1, 2, 3]; }\r\n"
      "function seven(a) { return 7; }\r\n"
      "function nothing(a) { }\r\n"
      "function nested(a) { return [1, [2, 3], 4]; }\r\n"
      "function yes(a) { return true; }\r\n"
      "function shape(a) { return a.length * 100 + a[a.length - 1]; }\r\n"
      "function sum(a) { var out = []; for (var i = 0; i <= a[2]; ++i) out.push(a[0][i] + a[1][i]); return out; }\r\n"
      "function missing(a) { return a[0][1] === 2147483647 ? 1 : 0; }\r\n"
      "function long(a) { var out = []; for (var i = 0; i < 1000; ++i) out.push(i); return out; }\r\n"
      "function typed(a) { return new Float64Array([5, 6]); }\r\n"
      "function text(a) { return '12'; }\r\n"
      "function MixedCase(a) { return 9; }\r\n";
  struct Case {
    const char* procedure;
    double count;
    std::vector<std::vector<double>> series;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"three", 0, {}, {1, 2, 3, kNo, kNo}},
      {"seven", 0, {}, {7, 7, 7, 7, 7}},
      {"nothing", 0, {}, {kNo, kNo, kNo, kNo, kNo}},
      {"nested", 0, {}, {1, kNo, 4, kNo, kNo}},
      {"yes", 0, {}, {-1, -1, -1, -1, -1}},
      {"shape", 0, {}, {104, 104, 104, 104, 104}},  // N = 0: only the last bar's index
      {"shape", 2, {Ramp(5), Ramp(5)}, {304, 304, 304, 304, 304}},
      {"sum", 2, {Ramp(5), {10, 20, 30, 40, 50}}, {11, 22, 33, 44, 55}},
      {"missing", 1, {{1, kNo, 3, 4, 5}}, {1, 1, 1, 1, 1}},
      {"long", 0, {}, {0, 1, 2, 3, 4}},
      {"typed", 0, {}, {5, 6, kNo, kNo, kNo}},
      {"text", 0, {}, {0, 0, 0, 0, 0}},
      {"SEVEN", 0, {}, {7, 7, 7, 7, 7}},  // letter case of the call does not matter
      {"mixedcase", 0, {}, {9, 9, 9, 9, 9}},
      // N larger than the series given is cut to them; a fraction is cut toward zero.
      {"shape", 7, {Ramp(5)}, {204, 204, 204, 204, 204}},
      {"shape", 1.9, {Ramp(5), Ramp(5)}, {204, 204, 204, 204, 204}},
      {"shape", -3, {Ramp(5)}, {104, 104, 104, 104, 104}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.procedure) + " " + std::to_string(c.count));
    const Outcome outcome = RunScript(script, c.procedure, c.count, c.series);
    EXPECT_EQ(outcome.answer, SeriesResult);
    EXPECT_EQ(outcome.status, kBodyStatusUnset);
    EXPECT_TRUE(SeriesNear(outcome.values, c.expected));
    EXPECT_EQ(outcome.error, "");
  }
}

TEST_F(ScriptTest, ScriptsReachNothingOutsideAndAreStoppedInTime) {
  const std::string secret = testsupport::WriteFile("secret.txt", "secret");
  struct Case {
    const char* label;
    std::string script;
    const char* errorPart;  // part of the reported error
  };
  const Case cases[] = {
      {"require", "function f(a) { return require('fs').readFileSync('" + secret + "'); }", "ReferenceError"},
      {"http request",
       "function f(a) { var r = new XMLHttpRequest(); r.open('GET', 'file://" + secret + "'); return 1; }",
       "ReferenceError"},
      {"module import", "function f(a) { return import('file://" + secret + "'); }", "SyntaxError"},
      {"host object", "function f(a) { return Qt.openUrlExternally('file://" + secret + "'); }", "ReferenceError"},
      {"print", "function f(a) { print('x'); return 1; }", "ReferenceError"},
      {"endless loop", "function f(a) { while (true) {} }", "中止"},
      {"loop that catches", "function f(a) { for (;;) { try { while (true) {} } catch (e) {} } }", "中止"},
      {"endless top level", "while (true) {}\r\nfunction f(a) { return 1; }", "中止"},
      {"thrown error", "function f(a) { throw new Error('boom'); }", "boom"},
      {"syntax error", "function f(a) { return (; }", "in line 1"},
      {"old script language", "Function f(a)\r\n  f = 1\r\nEnd Function", "JavaScript"},
      {"no such procedure", "function g(a) { return 1; }", "没有这个脚本函数"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // An endless script is stopped by the watchdog ("中止"); one that is not would hang the test.
    const Outcome outcome = RunScript(c.script, "f", 0);
    EXPECT_EQ(outcome.answer, SeriesResult);
    EXPECT_EQ(outcome.values, std::vector<double>(5, kNo));
    EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
    EXPECT_EQ(outcome.error.rfind("Error: ", 0), 0u) << outcome.error;
  }
}

TEST_F(ScriptTest, CallsThatCannotRun) {
  const std::string script = "function f(a) { return 1; }";
  // An empty script section answers 0.
  EXPECT_EQ(RunScript("", "f", 0).answer, 0.0);

  BarSource source(Ramp(5));
  BodyCall noArgs;
  UseSource(noArgs, source);
  EXPECT_EQ(noArgs.Run(&BuiltinSCRIPT, false), InvalidValue);
  EXPECT_EQ(noArgs.status, kBodyStatusFailed);

  BodyCall oneArg;
  UseSource(oneArg, source);
  oneArg.args.SetText(script);
  oneArg.Text("f");
  EXPECT_EQ(oneArg.Run(&BuiltinSCRIPT), InvalidValue);
  EXPECT_EQ(oneArg.status, kBodyStatusFailed);

  BodyCall numberName;
  UseSource(numberName, source);
  numberName.args.SetText(script);
  numberName.Scalar(1).Scalar(0);
  EXPECT_EQ(numberName.Run(&BuiltinSCRIPT), InvalidValue);
  EXPECT_EQ(numberName.status, kBodyStatusFailed);

  for (bool seriesCount : {true, false}) {
    SCOPED_TRACE(seriesCount);
    BodyCall badCount;
    UseSource(badCount, source);
    badCount.args.SetText(script);
    badCount.Text("f");
    if (seriesCount) {
      badCount.Series(Ramp(5));
    } else {
      badCount.Scalar(InvalidValue);
    }
    EXPECT_EQ(badCount.Run(&BuiltinSCRIPT), InvalidValue);
    EXPECT_EQ(badCount.status, kBodyStatusFailed);
  }

  BarSource empty({});
  BodyCall noBars;
  UseSource(noBars, empty);
  noBars.args.SetText(script);
  noBars.Text("f").Scalar(0);
  EXPECT_EQ(noBars.Run(&BuiltinSCRIPT), InvalidValue);
}

TEST_F(ScriptTest, HostProceduresAndCompileTimeCheck) {
  ScriptEngineHost host(ScriptEngineHost::Mode::kRun);
  ASSERT_TRUE(host.AddCode("var x = 1;\nfunction first(a) { return 1; }\nfunction second(a) { return 2; }\n"));
  std::vector<std::string> names{"old"};
  host.GetProcedureNames(&names);
  EXPECT_EQ(names, (std::vector<std::string>{"old", "first", "second"}));
  EXPECT_EQ(host.GetProcedureCount(), 2);
  EXPECT_EQ(host.GetProcedureName(-1), "");
  EXPECT_EQ(host.GetProcedureName(2), "");
  EXPECT_EQ(host.FindProcedure("FIRST"), "first");
  EXPECT_EQ(host.FindProcedure("third"), "");
  EXPECT_TRUE(host.ExecuteStatement("function third(a) { return 3; }"));
  EXPECT_EQ(host.FindProcedure("third"), "third");
  EXPECT_FALSE(host.ExecuteStatement("nosuchname()"));
  EXPECT_NE(host.GetErrorText().find("ReferenceError"), std::string::npos);
  EXPECT_EQ(host.GetErrorText(), "");  // reading clears it
  ScriptResult result;
  ASSERT_TRUE(host.Run("second", {}, 0, &result));
  EXPECT_EQ(result.kind, ScriptResult::Kind::kNumber);
  EXPECT_EQ(result.number, 2);
  host.Reset();
  EXPECT_EQ(host.GetProcedureCount(), 0);

  // The compiler's hosts only check the code: nothing of it runs while a formula compiles.
  RegisterBridgeBodies();
  BuiltinRegistry registry;
  registry.Fill();
  ASSERT_NE(registry.Find("SCRIPT"), nullptr);
  EXPECT_EQ(registry.Find("SCRIPT")->GetBody(), &BuiltinSCRIPT);
  EXPECT_EQ(registry.Find("DLLINPUT")->GetBody(), &BuiltinDLLINPUT);
  std::unique_ptr<FormulaScriptHost> check = CreateScriptHost();
  ASSERT_NE(check, nullptr);
  // Code that would fail or never end if it ran passes the check.
  EXPECT_TRUE(check->AddCode("throw new Error('ran');\nfunction f(a) { return 1; }"));
  EXPECT_TRUE(check->AddCode("while (true) {}\nfunction f(a) { return 1; }"));
  EXPECT_FALSE(check->AddCode("function f(a) {\n return (;\n}"));
  EXPECT_NE(check->GetErrorDescription().find("in line 2"), std::string::npos) << check->GetErrorDescription();
  EXPECT_FALSE(check->AddCode("Sub Main()\nEnd Sub"));
  EXPECT_NE(check->GetErrorDescription().find("JavaScript"), std::string::npos);
}

}  // namespace
}  // namespace formulatest
