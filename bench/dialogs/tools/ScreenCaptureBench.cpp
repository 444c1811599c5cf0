// Saving a screen capture: the picture of a whole 1920 × 1080 screen composed with a title and a
// source, and written as a bitmap file. One iteration is both. Goal: at most 100 ms, so that the
// tool closes without a pause the user notices.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <string>

#include "bench/WidgetBenchMain.h"
#include "dialogs/tools/CaptureImage.h"

namespace {

void BM_ComposeAndWriteCapture(benchmark::State& state) {
  QTemporaryDir folder;
  const std::string path = folder.path().toStdString() + "/capture.bmp";
  QImage screen(1920, 1080 + 2 * dialogs::kCaptureBandStep, QImage::Format_RGB32);
  for (int y = 0; y < screen.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(screen.scanLine(y));
    for (int x = 0; x < screen.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
  }
  for (auto _ : state) {
    const QImage picture =
        dialogs::ComposeCapture(screen, QSize(1920, 1080), {0, 0, 1920, 1080}, "上证指数日线走势", "来源：行情分析系统");
    benchmark::DoNotOptimize(dialogs::WriteBitmapFile(path, picture));
  }
}
BENCHMARK(BM_ComposeAndWriteCapture)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
