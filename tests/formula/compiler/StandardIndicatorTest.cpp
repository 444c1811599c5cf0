// The standard indicators written in the formula language, over the 2000 sample bars, against
// computations written here from their definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesBufferPool.h"
#include "formula/compiler/CompileErrors.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace formulatest {
namespace {

using Series = std::vector<double>;

constexpr const char* kMa = "input:N(5,1,100,1);MA5:MA(CLOSE,N);";
constexpr const char* kMacd =
    "input:SHORT(12,2,200,1),LONG(26,2,200,1),MID(9,2,200,1);\r\n"
    "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\n"
    "DEA:EMA(DIF,MID);\r\n"
    "MACD:(DIF-DEA)*2,COLORSTICK;";
constexpr const char* kKdj =
    "input:N(9,1,100,1),M1(3,2,40,1),M2(3,2,40,1);\r\n"
    "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\n"
    "K:SMA(RSV,M1,1);\r\n"
    "D:SMA(K,M2,1);\r\n"
    "J:3*K-2*D;";
constexpr const char* kRsi =
    "input:N1(6,2,100,1);\r\n"
    "LC:=REF(CLOSE,1);\r\n"
    "RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;";
constexpr const char* kBoll =
    "input:N(20,5,100,1),P(2,1,10,1);\r\n"
    "MID:MA(CLOSE,N);\r\n"
    "UPPER:MID+P*STD(CLOSE,N);\r\n"
    "LOWER:MID-P*STD(CLOSE,N);";

Series Field(double Bar::*field) {
  Series values;
  for (const Bar& bar : SampleBars()) values.push_back(bar.*field);
  return values;
}

// The mean of the bars available in the window of the last n bars.
Series Mean(const Series& x, int n) {
  Series out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t from = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
    double sum = 0.0;
    for (std::size_t j = from; j <= i; ++j) sum += x[j];
    out[i] = sum / static_cast<double>(i - from + 1);
  }
  return out;
}

// Exponential average with weight 2 / (n + 1), started at the first value.
Series Exponential(const Series& x, int n, std::size_t first = 0) {
  Series out(x.size(), kNone);
  const double alpha = 2.0 / (n + 1);
  for (std::size_t i = first; i < x.size(); ++i) out[i] = i == first ? x[i] : alpha * x[i] + (1 - alpha) * out[i - 1];
  return out;
}

// Smoothed average with weight m / n: the first value seeds it and shows only from the next bar.
Series Smoothed(const Series& x, int n, int m, std::size_t first) {
  Series out(x.size(), kNone);
  double y = x[first];
  for (std::size_t i = first + 1; i < x.size(); ++i) {
    y = (m * x[i] + (n - m) * y) / n;
    out[i] = y;
  }
  return out;
}

Series Extreme(const Series& x, int n, bool highest) {
  Series out(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t from = i + 1 >= static_cast<std::size_t>(n) ? i + 1 - n : 0;
    double best = x[from];
    for (std::size_t j = from; j <= i; ++j) best = highest ? std::max(best, x[j]) : std::min(best, x[j]);
    out[i] = best;
  }
  return out;
}

// The sample standard deviation of each full window of n bars.
Series SampleDeviation(const Series& x, int n) {
  Series out(x.size(), kNone);
  for (std::size_t i = n - 1; i < x.size(); ++i) {
    double mean = 0.0;
    for (std::size_t j = i + 1 - n; j <= i; ++j) mean += x[j];
    mean /= n;
    double squares = 0.0;
    for (std::size_t j = i + 1 - n; j <= i; ++j) squares += (x[j] - mean) * (x[j] - mean);
    out[i] = std::sqrt(squares / (n - 1));
  }
  return out;
}

class StandardIndicatorTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureCompilerEnvironment();
    ASSERT_EQ(SampleBars().size(), 2000u);
    m_source.SetBars(SampleBars());
  }

  LineValues Calculate(const char* text) {
    const LineValues lines = CompileAndCalculate(text, m_source);
    EXPECT_EQ(formula::GetCompileErrorCount(), 0) << AllErrors();
    return lines;
  }

  // Every bar from first on equals the expected value within 1e-9; missing bars match too.
  static void ExpectSeries(const LineValues& lines, const std::string& name, const Series& expected,
                           std::size_t first = 0) {
    const auto found = lines.find(name);
    ASSERT_NE(found, lines.end()) << name;
    ASSERT_EQ(found->second.size(), expected.size()) << name;
    for (std::size_t i = first; i < expected.size(); ++i) {
      if (expected[i] == kNone) {
        ASSERT_EQ(found->second[i], kNone) << name << " bar " << i;
      } else {
        ASSERT_NEAR(found->second[i], expected[i], 1e-9) << name << " bar " << i;
      }
    }
  }

  FixtureDataSource m_source;
};

TEST_F(StandardIndicatorTest, MovingAverage) { ExpectSeries(Calculate(kMa), "MA5", Mean(Field(&Bar::close), 5)); }

TEST_F(StandardIndicatorTest, Macd) {
  const Series close = Field(&Bar::close);
  const Series fast = Exponential(close, 12);
  const Series slow = Exponential(close, 26);
  Series dif(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) dif[i] = fast[i] - slow[i];
  const Series dea = Exponential(dif, 9);
  Series macd(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) macd[i] = (dif[i] - dea[i]) * 2;
  const LineValues lines = Calculate(kMacd);
  ExpectSeries(lines, "DIF", dif);
  ExpectSeries(lines, "DEA", dea);
  ExpectSeries(lines, "MACD", macd);
}

TEST_F(StandardIndicatorTest, Kdj) {
  const Series close = Field(&Bar::close);
  const Series lowest = Extreme(Field(&Bar::low), 9, false);
  const Series highest = Extreme(Field(&Bar::high), 9, true);
  Series rsv(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) {
    const double range = highest[i] - lowest[i];
    rsv[i] = range == 0.0 ? 0.0 : (close[i] - lowest[i]) / range * 100;
  }
  const Series k = Smoothed(rsv, 3, 1, 0);
  const Series d = Smoothed(k, 3, 1, 1);
  Series j(close.size(), kNone);
  for (std::size_t i = 2; i < close.size(); ++i) j[i] = 3 * k[i] - 2 * d[i];
  const LineValues lines = Calculate(kKdj);
  ExpectSeries(lines, "K", k);
  ExpectSeries(lines, "D", d);
  ExpectSeries(lines, "J", j);
}

TEST_F(StandardIndicatorTest, Rsi) {
  const Series close = Field(&Bar::close);
  Series up(close.size()), move(close.size());
  for (std::size_t i = 0; i < close.size(); ++i) {
    const double change = i == 0 ? 0.0 : close[i] - close[i - 1];
    up[i] = std::max(change, 0.0);
    move[i] = std::fabs(change);
  }
  const Series gains = Smoothed(up, 6, 1, 0);
  const Series moves = Smoothed(move, 6, 1, 0);
  Series rsi(close.size(), kNone);
  for (std::size_t i = 1; i < close.size(); ++i) rsi[i] = moves[i] == 0.0 ? 0.0 : gains[i] / moves[i] * 100;
  ExpectSeries(Calculate(kRsi), "RSI1", rsi);
}

TEST_F(StandardIndicatorTest, BollingerBands) {
  const Series close = Field(&Bar::close);
  const Series mid = Mean(close, 20);
  const Series deviation = SampleDeviation(close, 20);
  Series upper(close.size(), kNone), lower(close.size(), kNone);
  for (std::size_t i = 19; i < close.size(); ++i) {
    upper[i] = mid[i] + 2 * deviation[i];
    lower[i] = mid[i] - 2 * deviation[i];
  }
  const LineValues lines = Calculate(kBoll);
  ExpectSeries(lines, "MID", mid);
  // The bands start with the first full window; the first bar has no deviation at all.
  ExpectSeries(lines, "UPPER", upper, 19);
  ExpectSeries(lines, "LOWER", lower, 19);
  EXPECT_EQ(lines.at("UPPER")[0], kNone);
}

// Series memory is reused from one calculation to the next (arrays released by the thread, lines
// kept by their caller): the values are the same, bit for bit, as those of a first calculation into
// fresh memory, whatever earlier calculations left in the arrays.
TEST_F(StandardIndicatorTest, ReusedMemoryGivesTheSameValuesBitForBit) {
  using Lines = std::vector<std::pair<formula::CExpValue*, std::unique_ptr<formula::FormulaLine>>>;
  const char* const formulas[] = {
      kMa, kMacd, kKdj, kRsi, kBoll,
      "X:IF(CLOSE>OPEN,CLOSE,OPEN);Y:REF(X,3);Z:HHV(X,5)-LLV(Y,5);",
      "A:SUM(VOL,10);B:COUNT(CLOSE>REF(CLOSE,1),20);C1:BARSLAST(CLOSE>MA(CLOSE,5));",
      "7",
  };
  auto bits = [](const formula::FormulaLine& line) {
    std::vector<std::uint64_t> words(static_cast<std::size_t>(line.GetCount()));
    for (std::int32_t i = 0; i < line.GetCount(); ++i) std::memcpy(&words[i], &line.GetValues()[i], sizeof(double));
    return words;
  };
  for (const char* text : formulas) {
    SCOPED_TRACE(text);
    formula::ThreadSeriesCache::Clear();
    formula::CExpression formula;
    ASSERT_EQ(formula.CompileFormula(text), 0) << AllErrors();
    Lines lines;
    for (const auto& entry : formula.GetVariables()->Ordered()) {
      if (formula::CExpValue* line = formula::AsExpValue(entry.object)) {
        lines.emplace_back(line, std::make_unique<formula::FormulaLine>());
        lines.back().second->SetDataSource(&m_source);
      }
    }
    ASSERT_FALSE(lines.empty());
    std::vector<std::vector<std::uint64_t>> fresh;
    for (auto& [line, output] : lines) {
      ASSERT_EQ(line->CalculateLine(output.get(), 0, 0, nullptr, nullptr), 1);
      fresh.push_back(bits(*output));
    }
    // Another formula dirties the arrays the thread keeps, then every line is recalculated twice
    // into the kept lines.
    ASSERT_FALSE(CompileAndCalculate(kKdj, m_source).empty());
    for (int round = 0; round < 2; ++round) {
      for (std::size_t k = 0; k < lines.size(); ++k) {
        ASSERT_EQ(lines[k].first->CalculateLine(lines[k].second.get(), 0, 0, nullptr, nullptr), 1);
        EXPECT_EQ(bits(*lines[k].second), fresh[k]) << "line " << k << ", round " << round;
      }
    }
  }
  formula::ThreadSeriesCache::Clear();
}

TEST_F(StandardIndicatorTest, ParametersChangeTheCalculation) {
  formula::CExpression formula;
  ASSERT_EQ(formula.CompileFormula(kMa), 0) << AllErrors();
  ASSERT_EQ(formula.GetParameterCount(), 1);
  ASSERT_EQ(formula.CompileFormula("input:N(10,1,100,1);MA5:MA(CLOSE,N);"), 0);
  ExpectSeries(CalculateLines(formula, m_source), "MA5", Mean(Field(&Bar::close), 10));
}

}  // namespace
}  // namespace formulatest
