// One full repaint of an intraday day offscreen: the price pane (price and average lines over
// the centred price scale, the percentage scale and the time axis) and the volume pane below it,
// 241 points each, into a 1280×800 back buffer. Goal: one repaint in 5 ms or less.

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <vector>

#include "bench/charts/ChartEnvironment.h"
#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/trend/CDrawTStockTrend.h"
#include "charts/trend/CDrawTVolume.h"

namespace {

constexpr int kPoints = 241;
constexpr std::int32_t kPreClose = 10000;

void BM_RepaintIntradayDay(benchmark::State& state) {
  benchsupport::EnsureChartEnvironment();
  charts::InstallIndicatorPainter();

  // A day that wanders around the previous close, with its running average and minute volumes.
  std::vector<charts::MinuteRecord> prices(kPoints);
  std::vector<std::int32_t> averages(kPoints), volumes(kPoints);
  std::uint32_t seed = 2024;
  std::int32_t price = kPreClose;
  double amount = 0, total = 0;
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1103515245u + 12345u;
    price = std::max(1000, price + static_cast<std::int32_t>((seed >> 16) % 41) - 20);
    const auto at = static_cast<std::size_t>(i);
    prices[at].price = price;
    volumes[at] = 100 + static_cast<std::int32_t>((seed >> 8) % 5000);
    amount += static_cast<double>(price) * volumes[at];
    total += volumes[at];
    averages[at] = static_cast<std::int32_t>(amount / total);
  }
  charts::TrendDataBlock block;
  block.pointCount = kPoints;
  block.preClose = kPreClose;
  block.records = prices;
  block.values = averages;
  charts::TrendDataBlock volumeBlock = block;
  volumeBlock.values = volumes;

  const QRect trendRect(0, 0, 1280, 530);
  const QRect volumeRect(0, 531, 1280, 269);
  charts::CDrawTStockTrend trend(trendRect, QMargins(), 0x10 | 0x40 | 0x10000 | 0x40000 | 0x100);
  charts::CDrawTVolume volume(volumeRect, QMargins(), 0x10 | 0x10000 | 0x40000 | 0x88080);
  trend.SetRectInView(trendRect, nullptr);
  volume.SetRectInView(volumeRect, nullptr);
  trend.SetTimeAxis(kPoints);
  volume.SetTimeAxis(kPoints);
  trend.SetPriceUnit(1000, 2, false);
  volume.SetPriceUnit(100, 0, false);
  trend.SetTrendData(block, nullptr);
  volume.SetVolumeData(volumeBlock, nullptr);

  QImage buffer(1280, 800, QImage::Format_RGB32);
  const QRect whole(0, 0, 1280, 800);
  for (auto _ : state) {
    buffer.fill(Qt::black);
    QPainter painter(&buffer);
    charts::CChartDC dc(painter);
    trend.OnDraw(dc, whole);
    volume.OnDraw(dc, whole);
    painter.end();
    benchmark::DoNotOptimize(buffer.constBits());
  }
}
BENCHMARK(BM_RepaintIntradayDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
