// A whole day's tick list reaches the detail tables: a 0x0601 answer of 5,000 trades goes into the
// tick detail and into the price table, from the answer's bytes to the painted page (offscreen,
// 1280 x 1024). Goal: 5 ms or less each. Ten thousand day bars merged into the bar detail (joined,
// sorted by date, composed into weeks, five-bar averages): goal 10 ms or less.

#include <benchmark/benchmark.h>

#include <QtWidgets/QWidget>

#include <cstring>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "bench/grids/controls/GridBenchEnvironment.h"
#include "childframe/RequestTag.h"
#include "grids/reports/CGridSpread.h"
#include "grids/reports/CGridTrendDetail.h"
#include "grids/reports/DetailHistory.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "foundation/OutsideRecords.h"

namespace {

constexpr int kTicks = 5000;
const foundation::StockCode kCode(0x1101, "600000");

bool BuildMarket() {
  marketdata::DestroyAllTables();
  marketdata::CodeTableMarket market;
  market.name = "上海";
  market.marketType = 0x1100;
  market.date = 20241231;
  market.entries = {marketdata::MakeTypeEntry("指数", 0x1100), marketdata::MakeTypeEntry("Ａ股", 0x1101)};
  marketdata::CodeTableInstrument instrument;
  instrument.code = kCode;
  instrument.name = "浦发银行";
  instrument.previousClose = 10000;
  market.instruments.push_back(instrument);
  market.FillEntryRanges();
  const std::string record = marketdata::WriteMarketRecord(market);
  return marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}) == 1;
}

// The day's trades: cumulative volumes rising by one to nine hands, prices wandering over 60 steps.
std::vector<std::byte> DayAnswer(std::uint32_t key) {
  std::vector<std::byte> bytes(20 + kTicks * grids::detail::TickRecord::kSize);
  const std::uint16_t type = 0x0601;
  std::memcpy(bytes.data(), &type, 2);
  bytes[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  std::memcpy(bytes.data() + 4, &key, 4);
  const auto code = kCode.ToBytes();
  std::memcpy(bytes.data() + 8, code.data(), code.size());
  const std::int32_t count = kTicks;
  std::memcpy(bytes.data() + 16, &count, 4);
  std::uint32_t volume = 0;
  for (int i = 0; i < kTicks; ++i) {
    grids::detail::TickRecord tick;
    tick.minute = static_cast<std::int16_t>(i * 240 / kTicks);
    tick.price = 10000 + ((i * 7) % 60) - 30;
    volume += 100 * static_cast<std::uint32_t>(1 + i % 9);
    tick.volume = volume;
    tick.bid = tick.price - (i % 3 == 0 ? 0 : 10);
    tick.ask = tick.bid + 10;
    tick.Write(bytes.data() + 20 + static_cast<std::size_t>(i) * grids::detail::TickRecord::kSize);
  }
  return bytes;
}

template <class Table>
void RunDay(benchmark::State& state) {
  const benchsupport::GridBenchEnvironment environment;
  if (!BuildMarket()) {
    state.SkipWithError("no market table");
    return;
  }
  {
    QWidget parent;
    parent.resize(1280, 1024);
    auto* table = new Table();
    table->SetAutoDelete(false);
    if constexpr (std::is_same_v<Table, grids::CGridSpread>) {
      table->CreateSpread(QRect(0, 0, 1280, 1024), &parent, 0);
    } else {
      table->CreateTable(QRect(0, 0, 1280, 1024), &parent, 0);
    }
    parent.show();
    settings::CodeRecord record;
    record.kind = 97;
    record.code = kCode;
    table->SetCurrentMarket(record);
    grids::CTableInitParam param;
    table->InitTable(&param);
    const std::vector<std::byte> answer = DayAnswer(table->RequestKey());
    CommEvent event;
    event.code = comm_event::kAnswer;
    event.state = comm_event::kAnswerComplete;
    event.totalLength = static_cast<std::int32_t>(answer.size());
    event.receivedLength = event.totalLength;
    event.answer = answer.data();
    for (auto _ : state) {
      table->OnCommData(event);
      benchmark::DoNotOptimize(table->RenderToImage());
    }
    if (table->RecordCount() == 0) state.SkipWithError("the answer was not taken");
    table->DestroyWindow();
    delete table;
  }
  marketdata::DestroyAllTables();
}

void BM_TickDetailOfADay(benchmark::State& state) { RunDay<grids::CGridTrendDetail>(state); }
void BM_PriceTableOfADay(benchmark::State& state) { RunDay<grids::CGridSpread>(state); }
BENCHMARK(BM_TickDetailOfADay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceTableOfADay)->Unit(benchmark::kMillisecond);

// Ten thousand day bars in two answers of 5,000 (the newer first), merged as the bar detail merges
// them, composed into weeks with the averages of every bar.
void BM_BarDetailMergeOf10000Bars(benchmark::State& state) {
  if (!BuildMarket()) {
    state.SkipWithError("no market table");
    return;
  }
  std::vector<marketdata::DayRecord> older;
  std::vector<marketdata::DayRecord> newer;
  int year = 1980;
  int day = 0;
  for (int i = 0; i < 10000; ++i) {
    marketdata::DayRecord bar;
    bar.date = static_cast<std::uint32_t>(year * 10000 + (day / 28 + 1) * 100 + day % 28 + 1);
    if (++day == 12 * 28) {
      day = 0;
      ++year;
    }
    bar.close = 10000 + (i * 37) % 500;
    bar.open = bar.close - 20;
    bar.high = bar.close + 30;
    bar.low = bar.open - 30;
    bar.volume = 1000 + static_cast<std::uint32_t>(i % 97);
    (i < 5000 ? older : newer).push_back(bar);
  }
  marketdata::PeriodRequest period;
  period.units = 7;
  period.kind = 0x10;
  period.code = kCode;
  marketdata::CBarCompressor compressor;
  std::vector<grids::detail::DetailBar> shown;
  for (auto _ : state) {
    std::vector<marketdata::DayRecord> received;
    grids::detail::MergeBars(received, newer);
    grids::detail::MergeBars(received, older);
    grids::detail::ComposeDetailBars(received, period, compressor, shown);
    benchmark::DoNotOptimize(shown.data());
  }
  if (shown.empty()) state.SkipWithError("no bars were composed");
  marketdata::DestroyAllTables();
}
BENCHMARK(BM_BarDetailMergeOf10000Bars)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
