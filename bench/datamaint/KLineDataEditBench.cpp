// 修改数据 on a K-line page of 10,000 day bars: a bar inserted before the cursor's bar through the
// editor window (the page takes the new bars and computes its formulas again) and the page painted
// into a 1280×800 back buffer, as the user sees the change; goal 5 ms or less. The inserted bar is
// deleted again outside the timing, so that every pass edits the same page.

#include <benchmark/benchmark.h>

#include <QtWidgets/QLineEdit>

#include "bench/WidgetBenchMain.h"
#include "bench/charts/kline/TechPageFixture.h"
#include "datamaint/KLineDataEditDialog.h"

namespace {

constexpr int kBars = 10000;
constexpr int kEditedBar = kBars - 100;

void BM_InsertBarAndRedraw(benchmark::State& state) {
  benchsupport::TechPage page(kBars, false);
  page.cut->SetCursorBar(kEditedBar, 200, nullptr);
  auto* editor = new datamaint::CDlgKLineDataEdit(page.cut.get(), nullptr);
  auto* close = qobject_cast<QLineEdit*>(editor->GetDlgItem(datamaint::edit_ids::kClose));
  if (close == nullptr) {
    state.SkipWithError("the editor has no close box");
    return;
  }
  QImage buffer(benchsupport::kPage.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    state.PauseTiming();
    editor->ShowRecord(kEditedBar);
    // The close typed anew, as the user's typing marks it.
    close->setText(QStringLiteral("12.34"));
    Q_EMIT close->textEdited(close->text());
    state.ResumeTiming();
    if (!editor->ApplyEdit(1)) {
      state.SkipWithError("the bar was not inserted");
      break;
    }
    page.Paint(buffer);
    benchmark::DoNotOptimize(buffer.constBits());
    state.PauseTiming();
    editor->ShowRecord(kEditedBar);
    editor->ApplyEdit(2);
    state.ResumeTiming();
  }
  editor->DestroyWindow();
}
BENCHMARK(BM_InsertBarAndRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
