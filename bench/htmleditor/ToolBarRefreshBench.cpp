// The editor tool bar's state refresh (5001: the eleven latched states and the font name and size
// at the cursor) on a 100 KB document, which runs after every cursor move. Goal: at most 10 ms, so
// that moving through a text never lags behind the keys. Run it as the engine tests run: as root
// the engine needs "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS, which this program does not set
// itself.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <string>

#include <QWebEnginePage>
#include <QWidget>

#include "bench/WidgetBenchMain.h"
#include "htmleditor/CDomDocument.h"
#include "htmleditor/CHtmlEditor.h"
#include "htmleditor/CHyperToolBar.h"
#include "htmleditor/DomBridge.h"

namespace {

std::string HundredKilobyteDocument() {
  std::string html = "<HTML><HEAD></HEAD><BODY>";
  const std::string row =
      "<P>沪深两市今日震荡走高，<B>成交量</B>较上一交易日放大。"
      "<FONT color=#ff0000>600000</FONT> 浦发银行 10.25</P>\n";
  while (html.size() < 100 * 1024) html += row;
  return html + "<P id=last>末段<I>文字</I></P></BODY></HTML>";
}

void BM_ToolBarRefreshAtTheCursorOfA100KilobyteDocument(benchmark::State& state) {
  QWebEnginePage page;
  htmleditor::CHtmlEditor editor;
  editor.GetDocument().Attach(&page, &editor);
  if (!editor.GetDocument().LoadHtml(HundredKilobyteDocument()) || !editor.GetDocument().SetDesignMode(true)) {
    state.SkipWithError("the document did not load");
    return;
  }
  htmleditor::DomBridge::ForPage(&page)->Call(QStringLiteral(
      "var t=document.getElementById('last').lastChild.firstChild,r=document.createRange();r.setStart(t,1);"
      "r.collapse(true);var s=getSelection();s.removeAllRanges();s.addRange(r);return 1;"));
  QWidget status;
  htmleditor::CHyperToolBar bar;
  if (!bar.Build(htmleditor::kHyperBarBitmap, &editor, &status)) {
    state.SkipWithError("the bar was not built");
    return;
  }
  // A refresh asks the page once without waiting; timed until its answer is shown.
  const auto refresh = [&bar] {
    bar.OnEditorNotify(htmleditor::kNotifyUpdateUi);
    while (bar.IsRefreshing()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  };
  refresh();
  for (auto _ : state) refresh();
}
BENCHMARK(BM_ToolBarRefreshAtTheCursorOfA100KilobyteDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
