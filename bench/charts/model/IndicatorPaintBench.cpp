// One paint of a K-line chart into a 1600×900 back buffer: candles with MA5, MA10, MA20 and MA60
// in the main pane, VOL as volume sticks with two averages, and MACD (two lines and the coloured
// sticks), each over 5,000 bars. Goal: one paint in 10 ms or less.

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>
#include <vector>

#include "bench/charts/ChartEnvironment.h"
#include "bench/formula/FormulaEnvironment.h"
#include "charts/draw/CChartDC.h"
#include "charts/painter/CIndicatorPainter.h"
#include "charts/painter/FormulaOutput.h"
#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesSupport.h"
#include "settings/CSysConfig.h"

namespace {

constexpr int kBars = 5000;

std::vector<marketdata::DayRecord> BenchBars(int count) {
  std::vector<marketdata::DayRecord> bars(static_cast<std::size_t>(count));
  std::uint32_t seed = 12345;
  int close = 10000;
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int move = static_cast<int>((seed >> 16) % 201) - 100;
    marketdata::DayRecord& bar = bars[static_cast<std::size_t>(i)];
    bar.date = static_cast<std::uint32_t>(19900101 + i);
    bar.open = close;
    close = std::max(1000, close + move);
    bar.close = close;
    bar.high = std::max(bar.open, bar.close) + static_cast<int>((seed >> 8) % 50);
    bar.low = std::min(bar.open, bar.close) - static_cast<int>((seed >> 4) % 50);
    bar.volume = 100000 + (seed >> 12) % 90000;
  }
  return bars;
}

// The calculated lines of one indicator.
struct Indicator {
  formula::CExpression formula;
  std::vector<std::unique_ptr<formula::FormulaLine>> lines;
  std::vector<charts::OutputLineStyle> styles;
  double min = 1e300, max = -1e300;

  void Calculate(const std::string& text, formula::CZQDataSource& source) {
    formula::CZQDataSource* previous = formula::ExchangeDefaultDataSource(&source);
    formula.CompileFormula(text);
    formula::ExchangeDefaultDataSource(previous);
    if (formula.GetVariables() == nullptr) return;
    for (const auto& entry : formula.GetVariables()->Ordered()) {
      formula::CExpValue* value = formula::AsExpValue(entry.object);
      if (value == nullptr) continue;
      auto line = std::make_unique<formula::FormulaLine>();
      line->SetDataSource(&source);
      value->CalculateLine(line.get(), 0, 0, nullptr, nullptr);
      for (int i = 0; i < line->GetCount(); ++i) {
        const double v = line->GetValues()[i].GetValue();
        if (charts::CIndicatorPainter::IsValid(v)) {
          min = std::min(min, v);
          max = std::max(max, v);
        }
      }
      styles.push_back(charts::ReadOutputLineStyle(value, *line));
      lines.push_back(std::move(line));
    }
  }
};

// Which parts of the chart one paint draws: all of it, or one part, so that a slow part shows.
enum Part { kWhole, kPriceBars, kMainLines, kVolume, kMacd };

void PaintChart(benchmark::State& state, int part, int count = kBars) {
  benchsupport::EnsureChartEnvironment();
  benchsupport::EnsureFormulaEnvironment();

  const std::vector<marketdata::DayRecord> bars = BenchBars(count);
  formula::CZQDataSource source;
  source.Prepare(bars.data(), count, 1, 1, 0, 1, 0);
  Indicator main, volume, macd;
  main.Calculate("MA5:MA(CLOSE,5);MA10:MA(CLOSE,10);MA20:MA(CLOSE,20);MA60:MA(CLOSE,60);", source);
  volume.Calculate("VOLUME:VOL,VOLSTICK;MA5:MA(VOL,5);MA10:MA(VOL,10);", source);
  macd.Calculate(
      "DIF:EMA(CLOSE,12)-EMA(CLOSE,26);DEA:EMA(DIF,9);MACD:(DIF-DEA)*2,COLORSTICK;", source);
  for (const marketdata::DayRecord& bar : bars) {
    main.min = std::min(main.min, static_cast<double>(bar.low));
    main.max = std::max(main.max, static_cast<double>(bar.high));
  }
  volume.min = 0;

  QImage buffer(1600, 900, QImage::Format_RGB32);
  const QRect panes[] = {QRect(0, 0, 1600, 500), QRect(0, 500, 1600, 200), QRect(0, 700, 1600, 200)};
  Indicator* indicators[] = {&main, &volume, &macd};
  std::vector<std::unique_ptr<charts::CIndicatorPainter>> painters;
  for (int k = 0; k < 3; ++k) {
    auto painter = std::make_unique<charts::CIndicatorPainter>(nullptr, nullptr);
    painter->SetScale(indicators[k]->min, indicators[k]->max, 0, 1, 2);
    painter->SetRect(panes[k]);
    const QRect plot = painter->PlotRect();
    painter->SetWorldRange(0, 0, plot.width(), plot.height());
    painters.push_back(std::move(painter));
  }
  const QRect plot = painters[0]->PlotRect();
  const float step = static_cast<float>(plot.width()) / static_cast<float>(count);
  std::vector<charts::BarX> positions(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) positions[static_cast<std::size_t>(i)].x = static_cast<float>(plot.left()) + step * (i + 0.5f);
  const charts::SeriesSpan<charts::BarX> span{positions.data(), 0, count};
  settings::CColorItem lineItem(0x00FFFF, 0, 1), up(0x0000FF, 0, 1), down(0x00FF00, 0, 1);
  const charts::FormulaLineColours colours{&lineItem, &up, &down, &up, &down};
  const charts::PriceBarColours barColours{&up, &down, &up, &down};

  for (auto _ : state) {
    QPainter qp(&buffer);
    charts::CChartDC dc(qp);
    qp.fillRect(buffer.rect(), Qt::black);
    charts::MainChartStyle style;
    style.flags = 0x2000;
    if (part == kWhole || part == kPriceBars) {
      painters[0]->BeginDraw(dc);
      painters[0]->DrawPriceBars(style, span, {bars.data(), 0, count}, std::max(1, static_cast<int>(step * 0.6f)),
                                 barColours);
      painters[0]->EndDraw();
    }
    for (int k = 0; k < 3; ++k) {
      if (part != kWhole && part != kMainLines + k) continue;
      painters[static_cast<std::size_t>(k)]->BeginDraw(dc);
      const Indicator& indicator = *indicators[k];
      for (std::size_t l = 0; l < indicator.lines.size(); ++l) {
        const formula::FormulaLine& line = *indicator.lines[l];
        const charts::OutputSeries whole = charts::MakeOutputSeries(line, indicator.styles[l].attributes);
        painters[static_cast<std::size_t>(k)]->DrawFormulaLine(indicator.styles[l].style, span,
                                                               {line.GetValues(), 0, line.GetCount()}, step * 0.6f, step,
                                                               colours, static_cast<std::int32_t>(l) + 1, nullptr, &whole);
      }
      painters[static_cast<std::size_t>(k)]->EndDraw();
    }
    benchmark::DoNotOptimize(buffer.constBits());
  }
  state.SetItemsProcessed(state.iterations() * count);
  // With PAINT_BENCH_PICTURES naming a folder the last paint is kept there, to look at or to
  // compare before and after a change of the painter.
  const QString folder = qEnvironmentVariable("PAINT_BENCH_PICTURES");
  if (!folder.isEmpty()) buffer.save(folder + QStringLiteral("/chart-%1-part%2.png").arg(count).arg(part));
}
void BM_PaintKLineChart(benchmark::State& state) { PaintChart(state, kWhole); }
BENCHMARK(BM_PaintKLineChart)->Unit(benchmark::kMillisecond);

// The parts alone: 1 price bars, 2 main-pane lines, 3 volume, 4 MACD.
void BM_PaintChartPart(benchmark::State& state) { PaintChart(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_PaintChartPart)->DenseRange(kPriceBars, kMacd)->Unit(benchmark::kMillisecond);

// The same chart over 250 bars, each several pixels wide.
void BM_PaintWideChart(benchmark::State& state) { PaintChart(state, kWhole, 250); }
BENCHMARK(BM_PaintWideChart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
