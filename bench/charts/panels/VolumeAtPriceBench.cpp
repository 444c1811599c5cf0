// The volume-at-price chart of the bottom panel: a day's tick answer (0x0601) of 20,000 trades
// booked by price and the chart painted offscreen, goal 15 ms or less; one pushed trade added to
// a booked day, goal 0.5 ms or less.

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <algorithm>
#include <span>
#include <vector>

#include "bench/charts/ChartEnvironment.h"
#include "charts/draw/CChartDC.h"
#include "charts/panels/CDrawRStockPrice.h"
#include "childframe/RequestTag.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"

namespace {

constexpr int kTicks = 20000;
constexpr std::int32_t kPreClose = 10000;
const foundation::StockCode kCode(0x1101, "600000");

// A day of trades wandering around the previous close between a bid and an ask a step apart.
std::vector<charts::PriceTick> DayTicks() {
  std::vector<charts::PriceTick> ticks(kTicks);
  std::uint32_t seed = 2024;
  std::int32_t price = kPreClose;
  std::uint32_t volume = 0;
  for (charts::PriceTick& tick : ticks) {
    seed = seed * 1103515245u + 12345u;
    price = std::clamp(price + static_cast<std::int32_t>((seed >> 16) % 5) * 10 - 20, 9000, 11000);
    volume += 100 + (seed >> 8) % 2000;
    tick.price = price;
    tick.volume = volume;
    tick.bid = (seed & 1) != 0 ? price : price - 10;
    tick.ask = tick.bid + 10;
  }
  return ticks;
}

std::vector<std::byte> TickAnswer(const std::vector<charts::PriceTick>& ticks) {
  std::vector<std::byte> answer(20 + 24 * ticks.size());
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(charts::kStockPriceTicks);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(8);
  foundation::WriteStockCode(writer, kCode);
  writer.WriteI32LE(static_cast<std::int32_t>(ticks.size()));
  for (const charts::PriceTick& tick : ticks) {
    writer.WriteI32LE(570);
    writer.WriteI32LE(tick.price);
    writer.WriteU32LE(tick.volume);
    writer.WriteI32LE(tick.bid);
    writer.WriteI32LE(tick.ask);
    writer.WriteI32LE(0);
  }
  return answer;
}

struct Chart {
  Chart() {
    benchsupport::EnsureChartEnvironment();
    stock.SetCode(kCode);
    stock.SetPreviousClose(kPreClose);
    chart.AddStyle(charts::kPriceFormCompact);
    chart.SetStock(&stock, 1, nullptr);
    chart.SetRectInView(QRect(0, 0, 420, 640), nullptr);
  }
  settings::CMainHost host;
  foundation::CStockRecord stock;
  charts::CDrawRStockPrice chart{QRect(0, 0, 420, 640), QMargins(60, 30, 30, 40)};
};

void BM_BookDayAnswerAndPaint(benchmark::State& state) {
  Chart setup;
  const std::vector<std::byte> answer = TickAnswer(DayTicks());
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  QImage buffer(420, 640, QImage::Format_RGB32);
  for (auto _ : state) {
    setup.chart.OnCommData(&event, nullptr);
    buffer.fill(Qt::black);
    QPainter painter(&buffer);
    charts::CChartDC dc(painter);
    setup.chart.OnDraw(dc, buffer.rect());
    painter.end();
    benchmark::DoNotOptimize(buffer.constBits());
  }
  if (setup.chart.Entries().empty()) state.SkipWithError("nothing booked");
}
BENCHMARK(BM_BookDayAnswerAndPaint)->Unit(benchmark::kMillisecond);

void BM_AddOnePushedTick(benchmark::State& state) {
  Chart setup;
  const std::vector<charts::PriceTick> day = DayTicks();
  setup.chart.AddTicks(day, true, nullptr, 0);
  charts::PriceTick next = day.back();
  std::uint32_t step = 0;
  for (auto _ : state) {
    ++step;
    next.volume += 100;
    next.price = kPreClose + static_cast<std::int32_t>(step % 40) * 10 - 200;
    setup.chart.AddTicks(std::span<const charts::PriceTick>(&next, 1), false, nullptr, 0);
  }
  benchmark::DoNotOptimize(setup.chart.Entries().data());
}
BENCHMARK(BM_AddOnePushedTick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
