// A back test over 5,000 day bars with 500 points in each of the long opening and closing lists:
// the lists copied, the walk, every trade's rows and the statistics. Goal: at most 10 ms.

#include <benchmark/benchmark.h>

#include <map>

#include "bench/WidgetBenchMain.h"
#include "dialogs/tools/TradeBackTest.h"

namespace {

constexpr int kBars = 5000;
constexpr int kPoints = 500;

void BM_RunOver5000BarsWith500PointsPerList(benchmark::State& state) {
  using namespace dialogs;
  std::map<std::pair<std::uint32_t, int>, TradePointLists> lists;
  TradePointList opens, closes;
  // Newest first, as the calculation engine hands them: an opening every 10 bars, its close 5 later.
  for (int n = kPoints - 1; n >= 0; --n) {
    const int bar = n * (kBars / kPoints);
    TradePoint open;
    open.position = bar;
    open.date = 20000101 + bar;
    open.price = 10.0f + static_cast<float>(n % 17);
    TradePoint close = open;
    close.position = bar + 5;
    close.price = open.price + static_cast<float>(n % 5) - 2.0f;
    opens.push_back(open);
    closes.push_back(close);
  }
  lists[{kSignalOpen, kSideLong}][0] = opens;
  lists[{kSignalClose, kSideLong}][0] = closes;
  const BackTestSignalSource source = [&lists](std::uint32_t kind, int side) -> const TradePointLists* {
    const auto found = lists.find({kind, side});
    return found != lists.end() ? &found->second : nullptr;
  };
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode(0x1101, "600000"));
  BackTestChartData chart;
  chart.instruments = std::vector<foundation::CStockRecord>{stock};
  chart.period = {"日线", 6};
  const BackTestOrderPlan plan;
  for (auto _ : state) {
    BackTestSettings settings;
    settings.balance = 100000.0f;
    foundation::CStockRecord out;
    CTradeBackTest test;
    benchmark::DoNotOptimize(test.Run(&settings, &out, &source, &chart, &plan));
    benchmark::DoNotOptimize(test.Rows().size());
  }
}
BENCHMARK(BM_RunOver5000BarsWith500PointsPerList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
