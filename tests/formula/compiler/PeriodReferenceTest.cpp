// Period words, references to lines of other formulas (also on another period) and the
// alignment of another period's values onto the chart's bars.
#include <gtest/gtest.h>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CompileErrors.h"
#include "formula/compiler/PeriodWords.h"
#include "formula/compiler/SeriesBuffer.h"
#include "formula/compiler/SeriesSupport.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

using formula::CExpression;
using formula::PeriodRecord;

struct WordCase {
  const char* word;
  std::int32_t code;
  std::uint16_t count;
  std::uint16_t mask;
  std::int32_t unit;
};

class PeriodWordTest : public testing::TestWithParam<WordCase> {};

TEST_P(PeriodWordTest, ParsesTheWord) {
  const WordCase& c = GetParam();
  PeriodRecord record{99, 99, 99, 99};
  std::uint16_t mask = 99;
  std::int32_t unit = 99;
  EXPECT_EQ(formula::ParsePeriodWord(c.word, &record, &mask, &unit), c.code);
  EXPECT_EQ(formula::IsPeriodWord(c.word), c.code != 0);
  if (c.code == 0) return;
  EXPECT_EQ(record.periodCode, c.code);
  EXPECT_EQ(record.count, c.count);
  EXPECT_EQ(mask, c.mask);
  EXPECT_EQ(unit, c.unit);
}

const WordCase kWords[] = {
    {"MIN1", 1, 1, 192, -1},   {"min5", 2, 1, 48, -1},   {"Min15", 3, 3, 48, -1}, {"MIN30", 4, 6, 48, -1},
    {"MIN60", 5, 12, 48, -1},  {"DAY", 6, 1, 16, -1},    {"week", 7, 7, 16, -1},  {"MONTH", 8, 30, 16, -1},
    {"SEC30", 9, 30, 224, 2},  {"MIN7", 9, 7, 192, 1},   {"day3", 9, 3, 16, 0},   {"DAY32767", 9, 32767, 16, 0},
    // A custom word needs a count: MIN and DAYX were read as period 9 with count 0.
    {"MIN", 0, 0, 0, 0},       {"SEC", 0, 0, 0, 0},      {"DAYX", 0, 0, 0, 0},    {"DAY0", 0, 0, 0, 0},
    {"DAY32768", 0, 0, 0, 0},  {"DAY3X", 0, 0, 0, 0},    {"XYZ3", 0, 0, 0, 0},    {"", 0, 0, 0, 0},
    {"WEEKS", 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, PeriodWordTest, testing::ValuesIn(kWords));

TEST(PeriodTimeSpanTest, SpansOfEachPeriod) {
  const std::pair<std::int32_t, std::int64_t> spans[] = {{1, 60},        {2, 300},        {3, 900},
                                                         {4, 1800},      {5, 3600},       {6, 86400},
                                                         {7, 7 * 86400}, {8, 30 * 86400}, {10, 10800}};
  for (const auto& [code, seconds] : spans) {
    std::int64_t span = -1;
    EXPECT_TRUE(formula::PeriodTimeSpan(code, 0, -1, &span));
    EXPECT_EQ(span, seconds) << code;
  }
  std::int64_t span = -1;
  EXPECT_TRUE(formula::PeriodTimeSpan(9, 5, 2, &span));
  EXPECT_EQ(span, 5);
  EXPECT_TRUE(formula::PeriodTimeSpan(9, 5, 1, &span));
  EXPECT_EQ(span, 300);
  EXPECT_TRUE(formula::PeriodTimeSpan(9, 5, 0, &span));
  EXPECT_EQ(span, 5 * 86400);
  span = -1;
  EXPECT_FALSE(formula::PeriodTimeSpan(11, 1, -1, &span));
  EXPECT_FALSE(formula::PeriodTimeSpan(0, 1, -1, &span));
  EXPECT_EQ(span, -1);
}

// Formulas published for the references of a test, taken out again at its end.
class FormulaReferenceTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    m_days.SetBars(CountingBars(15));  // three weeks of weekdays: closes 1-5, 6-10, 11-15
  }
  void TearDown() override {
    for (const std::string& key : m_keys) {
      formula::FormulaObject* object = PublishedFormulas().Lookup(key);
      PublishedFormulas().RemoveKey(key);
      delete object;
    }
  }
  CExpression* Publish(const std::string& name, const std::string& text, const std::string& notes = {}) {
    auto* published = new CExpression;
    published->SetName(name);
    published->SetKindByte(formula::kFormulaKindTech);
    published->SetText(text);
    published->SetNotes(notes);
    formula::AddFormula(&PublishedFormulas(), name, published);
    m_keys.push_back(published->GetFullName());
    return published;
  }
  LineValues Run(const std::string& text) {
    LineValues lines = CompileAndCalculate(text, m_days);
    EXPECT_EQ(formula::GetCompileErrorCount(), 0) << AllErrors();
    return lines;
  }

  FixtureDataSource m_days;
  std::vector<std::string> m_keys;
};

TEST_F(FormulaReferenceTest, LineOfAnotherFormulaOnTheSameBars) {
  Publish("TWOLINES", "A:C*2;B:C+100;");
  EXPECT_EQ(Run("X:\"TWOLINES.A\";").at("X"), std::vector<double>({2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30}));
  // Without a line name the last line is meant; the kind word may be written.
  EXPECT_EQ(Run("X:\"TECH.TWOLINES\"-100;").at("X")[14], 15);
}

TEST_F(FormulaReferenceTest, ArgumentsReplaceTheParametersOfTheInstance) {
  Publish("AVG", "input:N(2,1,10,1);M:MA(C,N);");
  const LineValues lines = Run("X:\"AVG.M\"(3);Y:\"AVG.M\";");
  EXPECT_EQ(lines.at("X")[4], 4.0);  // the mean of 3, 4, 5
  EXPECT_EQ(lines.at("Y")[4], 4.5);  // the mean of 4, 5
}

TEST_F(FormulaReferenceTest, WeeklyReferenceOnDailyBars) {
  Publish("WK", "W:C;");
  CExpression formula;
  formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&m_days);
  ASSERT_EQ(formula.CompileFormula("X:\"WK.W#WEEK\";"), 0) << AllErrors();
  formula::ExchangeDefaultDataSource(previous);
  ASSERT_EQ(formula.GetDataRequests().size(), 1u);
  EXPECT_EQ(formula.GetDataRequests()[0].kind, 2);
  EXPECT_EQ(formula.GetDataRequests()[0].periodCode, 7);
  // Each day takes the value of its own week: the first days took the second week's value.
  EXPECT_EQ(CalculateLines(formula, m_days).at("X"),
            std::vector<double>({5, 5, 5, 5, 5, 10, 10, 10, 10, 10, 15, 15, 15, 15, 15}));
}

TEST_F(FormulaReferenceTest, MonthlyReferenceNeverTakesALaterMonth) {
  Publish("MO", "M:C;");
  m_days.SetBars(CountingBars(30));  // 2024-01-01 to 2024-02-09
  const std::vector<double> x = Run("X:\"MO.M#MONTH\";").at("X");
  ASSERT_EQ(x.size(), 30u);
  for (std::size_t i = 0; i < 23; ++i) EXPECT_EQ(x[i], 23) << i;  // January's last close
  for (std::size_t i = 23; i < 30; ++i) EXPECT_EQ(x[i], 30) << i;
}

TEST_F(FormulaReferenceTest, ReferenceErrors) {
  Publish("WK", "W:C;", "每周收盘");
  CExpression formula;
  EXPECT_NE(formula.CompileFormula("X:\"WK.Z\";"), 0);
  EXPECT_EQ(FirstError(), "-1037 2 8 公式\" WK \"里无\" Z \"变量! 每周收盘");
  EXPECT_NE(formula.CompileFormula("X:\"NOSUCH.Z\";"), 0);
  EXPECT_EQ(FirstError(), "-1010 2 12 NOSUCH");
}

TEST_F(FormulaReferenceTest, FormulaReferringToItselfFailsInsteadOfRecursing) {
  CExpression* self = Publish("SELF", "X:\"SELF.X\"+1;");
  EXPECT_NE(self->Recompile(), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1037");
  Publish("PING", "X:\"PONG.Y\";");
  Publish("PONG", "Y:\"PING.X\";");
  CExpression formula;
  EXPECT_NE(formula.CompileFormula("Z:\"PING.X\";"), 0);
  EXPECT_EQ(FirstError().substr(0, 5), "-1037");
}

TEST(AlignToHostBarsTest, MissingInputsLeaveTheSeries) {
  EnsureCompilerEnvironment();
  formula::SeriesBuffer series;
  series.Allocate(3, 7.0);
  FixtureDataSource host;
  formula::AlignToHostBars(&series, nullptr, &host);
  formula::AlignToHostBars(&series, &host, nullptr);
  formula::AlignToHostBars(&series, &host, &host);  // no bars
  ASSERT_EQ(series.count, 3);
  EXPECT_EQ(series.values[2].GetValue(), 7.0);
  formula::AlignToHostBars(nullptr, &host, &host);
}

TEST(AlignToHostBarsTest, HostBarsBeforeTheOtherPeriodBeginsStayMissing) {
  EnsureCompilerEnvironment();
  FixtureDataSource host;
  host.SetBars(CountingBars(10));  // 2024-01-01 to 2024-01-12
  FixtureDataSource weeks;
  PeriodRecord week;
  week.periodCode = 7;
  week.count = 7;
  weeks.SetCurrentStock({}, week);
  std::vector<Bar> weekly = BarsWithCloses({50});
  weekly[0].date = 20240112;  // only the second week
  weeks.SetBars(weekly);
  formula::SeriesBuffer series;
  series.Allocate(1, 50.0);
  formula::AlignToHostBars(&series, &weeks, &host);
  ASSERT_EQ(series.count, 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(series.values[i].GetValue(), kNone) << i;
  for (int i = 5; i < 10; ++i) EXPECT_EQ(series.values[i].GetValue(), 50.0) << i;
}

}  // namespace
}  // namespace formulatest
