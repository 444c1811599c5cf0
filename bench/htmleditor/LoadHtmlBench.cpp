// Loading a 200 KB document into an offscreen engine page until its body is there (a stored text
// put into the editor). Goal: at most 300 ms. Run it as the engine tests run: as root the engine
// needs "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS, which this program does not set itself.

#include <benchmark/benchmark.h>

#include <string>

#include <QWebEnginePage>

#include "bench/WidgetBenchMain.h"
#include "htmleditor/CDomDocument.h"

namespace {

std::string Document() {
  std::string html = "<HTML><HEAD><TITLE>资讯</TITLE></HEAD><BODY>";
  const std::string row = "<P>沪深两市今日震荡走高，成交量较上一交易日放大。<B>600000</B> 浦发银行 10.25 +0.12</P>\n";
  while (html.size() < 200 * 1024) html += row;
  return html + "</BODY></HTML>";
}

void BM_LoadHtmlOf200KilobytesUntilTheBodyIsThere(benchmark::State& state) {
  QWebEnginePage page;
  htmleditor::CDomDocument document;
  document.Attach(&page, nullptr);
  const std::string html = Document();
  // The editor's page shows its start document before it is given a text.
  if (!document.LoadHtml("<HTML><HEAD></HEAD><BODY><P></P></BODY></HTML>")) state.SkipWithError("no start document");
  for (auto _ : state) {
    const bool loaded = document.LoadHtml(html);
    const bool body = document.GetBodyElement(false).IsValid();
    if (!loaded || !body) state.SkipWithError("the document did not load");
  }
}
BENCHMARK(BM_LoadHtmlOf200KilobytesUntilTheBodyIsThere)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
