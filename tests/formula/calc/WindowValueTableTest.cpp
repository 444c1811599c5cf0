// Every window built-in over the day bars of every instrument of the sample store, beside a plain
// double-precision reference written here from the definitions: each window added up afresh at
// every bar, the recursions as their formulas read (a division per bar), and the dispersions from
// the deviations of a window's values from its mean. The engine keeps running sums and multiplies
// by factors it computes once; its values stay within 1e-12 of the reference, relative to the size
// of what the statistic is made of (the value itself, or for the dispersions the spread of the
// window, of which they are the square root or a multiple).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostAllocator.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tests/childframe/StoreFormulaFixture.h"

namespace {

using Series = std::vector<double>;
constexpr double kNone = formula::InvalidValue;

bool Present(double v) { return v != kNone; }

// ---- The reference, from the definitions ----

Series ReferenceMA(const Series& x, int n) {
  Series out(x.size(), kNone);
  std::size_t i = 0;
  while (i < x.size() && !Present(x[i])) ++i;
  for (; i < x.size(); ++i) {
    double sum = 0;
    int c = 0;
    for (std::size_t j = i + 1 > static_cast<std::size_t>(n) ? i + 1 - n : 0; j <= i; ++j) {
      if (Present(x[j])) sum += x[j], ++c;
    }
    if (c > 0) out[i] = sum / c;
  }
  return out;
}

// Y = (m·X + (n - m)·Y') / n from the first present bar, which seeds Y (and is written when
// writeSeed is set).
Series ReferenceRecursion(const Series& x, double n, double m, bool writeSeed) {
  Series out(x.size(), kNone);
  bool first = true;
  double y = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!Present(x[i])) continue;
    if (first) {
      y = x[i];
      first = false;
      if (writeSeed) out[i] = y;
      continue;
    }
    y = (m * x[i] + (n - m) * y) / n;
    out[i] = y;
  }
  return out;
}

Series ReferenceDMA(const Series& x, double a) {
  Series out(x.size(), kNone);
  bool first = true;
  double y = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!Present(x[i])) continue;
    if (first) y = x[i], first = false;
    y = y * (1 - a) + x[i] * a;
    out[i] = y;
  }
  return out;
}

Series ReferenceWMA(const Series& x, int n) {
  Series out(x.size(), kNone);
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (!Present(x[i])) continue;
    double sum = 0;
    double weights = 0;
    for (int j = 0; j < n && static_cast<std::size_t>(j) <= i; ++j) {
      if (Present(x[i - j])) sum += (n - j) * x[i - j], weights += n - j;
    }
    if (weights != 0) out[i] = sum / weights;
  }
  return out;
}

// The window of bar i: bars max(0, i - n + 1) ... i.
std::size_t WindowStart(std::size_t i, int n) { return i + 1 > static_cast<std::size_t>(n) ? i + 1 - n : 0; }

Series ReferenceSum(const Series& x, int n, bool count) {
  Series out(x.size(), kNone);
  std::size_t i = 0;
  while (i < x.size() && !Present(x[i])) ++i;
  for (; i < x.size(); ++i) {
    double sum = 0;
    int hits = 0;
    for (std::size_t j = WindowStart(i, n); j <= i; ++j) {
      if (!Present(x[j])) continue;
      if (count && x[j] == 0) continue;
      sum += x[j], ++hits;
    }
    if (hits > 0) out[i] = count ? hits : sum;
  }
  return out;
}

// HHV, LLV (bars false) or HHVBARS, LLVBARS (bars true): the earliest of equal extremes.
Series ReferenceExtreme(const Series& x, int n, bool greatest, bool bars) {
  Series out(x.size(), kNone);
  std::size_t i = 0;
  while (i < x.size() && !Present(x[i])) ++i;
  for (; i < x.size(); ++i) {
    long best = -1;
    for (std::size_t j = WindowStart(i, n); j <= i; ++j) {
      if (!Present(x[j])) continue;
      if (best < 0 || (greatest ? x[j] > x[best] : x[j] < x[best])) best = static_cast<long>(j);
    }
    if (best >= 0) out[i] = bars ? static_cast<double>(i - best) : x[best];
  }
  return out;
}

enum class Dispersion { kStd, kStdP, kVar, kVarP, kDevSq, kAveDev };

// N·Σx² - (Σx)² of a window with c present values of mean m, from the deviations:
// N·Σ(x - m)² + c·m²·(N - c).
struct WindowSpread {
  int present = 0;
  double sum = 0;
  double deviations = 0;  // Σ(x - m)²
  double absolute = 0;    // Σ|x - m|
  double spread = 0;
};

WindowSpread SpreadOf(const Series& x, std::size_t first, std::size_t last, double n, double mean = kNone) {
  WindowSpread w;
  for (std::size_t j = first; j <= last; ++j) {
    if (Present(x[j])) w.sum += x[j], ++w.present;
  }
  if (w.present == 0) return w;
  const double m = mean != kNone ? mean : w.sum / w.present;
  for (std::size_t j = first; j <= last; ++j) {
    if (!Present(x[j])) continue;
    w.deviations += (x[j] - m) * (x[j] - m);
    w.absolute += std::fabs(x[j] - m);
  }
  const double own = w.sum / w.present;
  double squares = 0;
  for (std::size_t j = first; j <= last; ++j) {
    if (Present(x[j])) squares += (x[j] - own) * (x[j] - own);
  }
  w.spread = n * squares + w.present * own * own * (n - w.present);
  return w;
}

Series ReferenceDispersion(const Series& x, int period, Dispersion kind) {
  Series out(x.size(), kNone);
  const double n = kind == Dispersion::kVar && period == 1 ? 2 : period;
  if (kind == Dispersion::kStd) {
    std::size_t s = 0;
    while (s < x.size() && !Present(x[s])) ++s;
    for (std::size_t v = s; v + 1 < static_cast<std::size_t>(period) && v < x.size(); ++v) {
      if (v == 0) continue;
      const WindowSpread w = SpreadOf(x, 0, v, n);
      if (w.present > 0) out[v] = std::sqrt(w.spread / (n * (n - 1)));
    }
    for (std::size_t i = s + period - 1; i < x.size(); ++i) {
      const WindowSpread w = SpreadOf(x, i + 1 - period, i, n);
      if (w.present > 0) out[i] = std::sqrt(w.spread / (n * (n - 1)));
    }
    return out;
  }
  for (std::size_t i = 0; i < x.size(); ++i) {
    const std::size_t first = WindowStart(i, period);
    WindowSpread w = SpreadOf(x, first, i, n);
    if (w.present == 0) continue;
    switch (kind) {
      case Dispersion::kStdP: out[i] = std::sqrt(w.spread / (n * n)); break;
      case Dispersion::kVar: out[i] = w.spread / (n * (n - 1)); break;
      case Dispersion::kVarP: out[i] = w.spread / (n * n); break;
      case Dispersion::kDevSq: out[i] = SpreadOf(x, first, i, n, w.sum / n).deviations; break;
      case Dispersion::kAveDev: {
        if (!Present(x[i])) break;
        const double bars = static_cast<double>(i - first + 1);
        if (bars <= 1) break;
        out[i] = SpreadOf(x, first, i, n, w.sum / bars).absolute / bars;
        break;
      }
      case Dispersion::kStd: break;
    }
  }
  return out;
}

// ---- The table ----

struct Row {
  std::string call;  // the built-in call over X, as the formula writes it
  std::function<Series(const Series&)> reference;
  bool spread = false;  // a dispersion: compared relative to the spread it is made of
  bool root = false;    // the square root of a spread
};

std::vector<Row> Rows() {
  std::vector<Row> rows;
  for (int n : {5, 20, 60, 250}) {
    const std::string p = std::to_string(n);
    rows.push_back({"MA(X," + p + ")", [n](const Series& x) { return ReferenceMA(x, n); }});
    rows.push_back({"EMA(X," + p + ")", [n](const Series& x) { return ReferenceRecursion(x, n + 1, 2, true); }});
    rows.push_back({"SMA(X," + p + ",2)", [n](const Series& x) { return ReferenceRecursion(x, n, 2, false); }});
    rows.push_back({"WMA(X," + p + ")", [n](const Series& x) { return ReferenceWMA(x, n); }});
    rows.push_back({"SUM(X," + p + ")", [n](const Series& x) { return ReferenceSum(x, n, false); }});
    rows.push_back({"COUNT(X," + p + ")", [n](const Series& x) { return ReferenceSum(x, n, true); }});
    rows.push_back({"HHV(X," + p + ")", [n](const Series& x) { return ReferenceExtreme(x, n, true, false); }});
    rows.push_back({"LLV(X," + p + ")", [n](const Series& x) { return ReferenceExtreme(x, n, false, false); }});
    rows.push_back({"HHVBARS(X," + p + ")", [n](const Series& x) { return ReferenceExtreme(x, n, true, true); }});
    rows.push_back({"LLVBARS(X," + p + ")", [n](const Series& x) { return ReferenceExtreme(x, n, false, true); }});
    rows.push_back({"STD(X," + p + ")", [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kStd); },
                    true, true});
    rows.push_back({"STDP(X," + p + ")",
                    [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kStdP); }, true, true});
    rows.push_back({"VAR(X," + p + ")", [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kVar); },
                    true});
    rows.push_back({"VARP(X," + p + ")",
                    [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kVarP); }, true});
    rows.push_back({"DEVSQ(X," + p + ")",
                    [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kDevSq); }, true});
    rows.push_back({"AVEDEV(X," + p + ")",
                    [n](const Series& x) { return ReferenceDispersion(x, n, Dispersion::kAveDev); }, true, true});
  }
  rows.push_back({"DMA(X,0.3)", [](const Series& x) { return ReferenceDMA(x, 0.3); }});
  return rows;
}

// The largest magnitude among the present values of bars first ... last.
double Largest(const Series& x, std::size_t first, std::size_t last) {
  double most = 0;
  for (std::size_t j = first; j <= last; ++j) {
    if (Present(x[j])) most = std::max(most, std::fabs(x[j]));
  }
  return most;
}

class WindowValueTable : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    if (HasFatalFailure()) return;
    formula::SetPublishedMaps({&m_formulas, nullptr, storeformula::FilledRegistry()});
  }
  void TearDown() override {
    formula::SetPublishedMaps({});
    storeformula::CloseSampleStore();
  }

  formula::ScopedHostAllocator m_allocator;
  formula::CFormulaNameMap m_formulas;
};

TEST_F(WindowValueTable, EveryWindowBuiltInMatchesThePlainReferenceOnTheSampleStore) {
  std::vector<foundation::CStockRecord*> stocks;
  marketdata::GetAllStocks(&stocks, 0);
  ASSERT_GT(stocks.size(), 10u);
  const std::vector<Row> rows = Rows();
  const std::pair<const char*, std::uint16_t> inputs[] = {{"CLOSE", formula::kFieldClose},
                                                          {"VOL", formula::kFieldVolume}};
  int instruments = 0;
  // The largest relative difference of each call, over every bar of every instrument.
  std::vector<std::pair<std::string, double>> worst;
  for (const Row& row : rows) {
    for (const auto& [name, field] : inputs) {
      std::string call = row.call;
      call.replace(call.find('X'), 1, name);
      worst.emplace_back(call, 0.0);
    }
  }
  for (const foundation::CStockRecord* stock : stocks) {
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, stock->Code());
    const std::vector<marketdata::DayRecord>* days = marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    if (days == nullptr || days->size() < 30) continue;
    std::vector<marketdata::DayRecord> bars = *days;
    formula::CZQDataSource source;
    storeformula::PrepareDayBars(source, *stock, bars);
    ++instruments;
    std::size_t k = 0;
    for (const Row& row : rows) {
      for (const auto& [name, field] : inputs) {
        auto& [call, largest] = worst[k++];
        const formula::FormulaValue* series = source.GetSeries(field);
        ASSERT_NE(series, nullptr);
        Series x;
        for (std::int32_t i = 0; i < source.GetBarCount(); ++i) x.push_back(series[i].GetValue());
        const Series engine = storeformula::LineX(source, "X:" + call + ";");
        const Series reference = row.reference(x);
        ASSERT_EQ(engine.size(), reference.size()) << call << " " << stock->GetCodeText();
        const int n = std::stoi(call.substr(call.find(',') + 1));
        for (std::size_t i = 0; i < engine.size(); ++i) {
          const double a = engine[i];
          const double b = reference[i];
          ASSERT_EQ(Present(a), Present(b)) << call << " of " << stock->GetCodeText() << " bar " << i << ": " << a
                                            << " against " << b;
          if (!Present(b)) continue;
          double size = std::fabs(b);
          double difference = std::fabs(a - b);
          if (row.spread) {
            // A square root compares as its square; the spread is measured against the squares of
            // the window's values around its mean, the digits that any sum of squares keeps.
            if (row.root) {
              difference = std::fabs(a * a - b * b);
              size = b * b;
            }
            const double most = Largest(x, WindowStart(i, n), i);
            size = std::max(size, most * most * 1e-6);
          }
          const double relative = size > 0 ? difference / size : difference;
          largest = std::max(largest, relative);
        }
      }
    }
  }
  EXPECT_GT(instruments, 10);
  for (const auto& [call, largest] : worst) {
    std::printf("%-18s %.3g\n", call.c_str(), largest);
    EXPECT_LE(largest, 1e-12) << call;
  }
}

}  // namespace
