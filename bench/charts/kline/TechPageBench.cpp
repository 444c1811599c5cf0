// The K-line page offscreen as a user has it: the market tables of the sample store loaded, a page
// of an instrument of the table with 5,000 day bars, all 5,000 shown at once, in four pane areas
// (the price bars with their moving averages, VOL, MACD and KDJ) painted into a 1280×800 back
// buffer through the indicator painter: one full repaint, goal 6 ms or less; and one move of the
// cross cursor drawn over that back buffer (the strips it leaves and enters copied back, the lines
// and labels drawn again), goal 1 ms or less. Every run is repeated, in a random order; after the
// runs each least processor time is printed beside its goal as a ratio.

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/RepeatedRuns.h"
#include "bench/TimeKeepingReporter.h"
#include "bench/charts/kline/TechPageFixture.h"
#include "charts/draw/CChartDC.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace {

constexpr int kBars = 5000;
constexpr double kRepaintGoalMs = 6.0;
constexpr double kCursorGoalUs = 1000.0;
using benchsupport::kPage;

// A view whose window is an image: restoring a rectangle copies it from the back buffer.
class ImageView : public views::CZQView {
 public:
  ImageView(const QImage& back, QImage& screen) : m_back(back), m_screen(screen) {}
  void RestoreFromBitmap(const QRect& rect) override {
    QPainter painter(&m_screen);
    painter.drawImage(rect.topLeft(), m_back, rect);
  }

 private:
  const QImage& m_back;
  QImage& m_screen;
};

// With PAINT_BENCH_PICTURES naming a folder the last picture is kept there, to compare before and
// after a change of the painter.
void KeepPicture(const QImage& image, const char* name) {
  const QString folder = qEnvironmentVariable("PAINT_BENCH_PICTURES");
  if (!folder.isEmpty()) image.save(folder + QStringLiteral("/kline-%1.png").arg(QLatin1String(name)));
}

struct Page : benchsupport::TechPage {
  Page() : benchsupport::TechPage(kBars) {}
};

void BM_RepaintKLinePage(benchmark::State& state) {
  Page page;
  QImage buffer(kPage.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    page.Paint(buffer);
    benchmark::DoNotOptimize(buffer.constBits());
  }
  KeepPicture(buffer, "page");
}
BENCHMARK(BM_RepaintKLinePage)->Unit(benchmark::kMillisecond);

void BM_MoveCrossCursor(benchmark::State& state) {
  Page page;
  QImage back(kPage.size(), QImage::Format_RGB32);
  page.Paint(back);
  QImage screen = back.copy();
  ImageView view(back, screen);
  settings::GetSysConfig()->SetFlags(charts::kCrossCursorOn, 0);
  charts::CDrawTechKLine* main = page.cut->GetMainPane();
  const int first = main->GetStartIndex();
  const int end = main->GetEndIndex();
  page.cut->SetCursorBar(end - 1, 200, nullptr);
  int bar = first;
  for (auto _ : state) {
    bar = bar + 1 < end ? bar + 1 : first;
    page.cut->MoveCrossCursor(bar, 200 + bar % 300, &view);
    QPainter painter(&screen);
    page.cut->DrawDirect(painter, kPage);
    painter.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
  KeepPicture(screen, "cursor");
}
BENCHMARK(BM_MoveCrossCursor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args = benchsupport::WithRepeatedRuns(argc, argv, 10);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchsupport::TimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::printf("\n");
  if (const double repaint = reporter.Time("BM_RepaintKLinePage"); repaint > 0) {
    std::printf("repaint / goal:      %5.2f  (goal at most 1; %.2f ms, goal %.0f ms)\n", repaint / kRepaintGoalMs, repaint,
                kRepaintGoalMs);
  }
  if (const double cursor = reporter.Time("BM_MoveCrossCursor"); cursor > 0) {
    std::printf("cursor move / goal:  %5.2f  (goal at most 1; %.0f us, goal %.0f us)\n", cursor / kCursorGoalUs, cursor,
                kCursorGoalUs);
  }
  return 0;
}
