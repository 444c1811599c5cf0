// Cleaning a pasted page of about 2,000 elements (tables, spans, scripts, headings, centred text,
// links with handlers) down to the editor's subset, with its report. Goal: at most 300 ms, so that
// a paste is filtered before the user notices. Run it as the engine tests run: as root the engine
// needs "--no-sandbox" in QTWEBENGINE_CHROMIUM_FLAGS, which this program does not set itself.

#include <benchmark/benchmark.h>

#include <string>

#include <QWebEnginePage>

#include "bench/WidgetBenchMain.h"
#include "htmleditor/CDomDocument.h"
#include "htmleditor/DomBridge.h"
#include "platform/MessageBox.h"

namespace {

// One block of about 100 elements; twenty of them make the page.
std::string PastedBlock(int block) {
  const std::string n = std::to_string(block);
  std::string html = "<TABLE style=\"WIDTH: 100%\" border=0><TR><TH>代码</TH><TH>名称</TH><TH>现价</TH><TH>涨跌</TH></TR>";
  for (int row = 0; row < 4; ++row) {
    html += "<TR><TD class=c>60000" + std::to_string(row) + "</TD><TD><SPAN class=n>浦发银行</SPAN></TD>"
            "<TD align=right>10.25</TD><TD><FONT color=red>+0.12</FONT></TD></TR>";
  }
  html += "</TABLE>";
  for (int i = 0; i < 10; ++i) {
    html += "<P class=text onclick=\"go()\"><SPAN style=\"color:#333\" class=s>沪深两市今日震荡走高 " + n +
            "</SPAN><B>成交</B><FONT style=\"font-size:12px\">放大</FONT></P>";
  }
  for (int i = 0; i < 5; ++i) {
    html += "<H2 class=title>要闻 " + n + "</H2><SCRIPT>track(" + n + ");</SCRIPT><CENTER><SPAN> </SPAN>居中</CENTER>"
            "<DIV><A href=\"javascript:open()\" onmouseover=\"tip()\">链接</A><IMG src=\"a.png\" onerror=\"x()\"></DIV>";
  }
  return html;
}

std::string PastedPage() {
  std::string html = "<HTML><HEAD><TITLE>资讯</TITLE><STYLE>p{color:red}</STYLE></HEAD><BODY>";
  for (int block = 0; block < 20; ++block) html += PastedBlock(block);
  return html + "</BODY></HTML>";
}

void BM_ReportRemovedTagsOnAPastedPageOf2000Elements(benchmark::State& state) {
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  QWebEnginePage page;
  htmleditor::CDomDocument document;
  document.Attach(&page, nullptr);
  const std::string html = PastedPage();
  for (auto _ : state) {
    state.PauseTiming();
    const bool loaded = document.LoadHtml(html);
    const auto count = htmleditor::DomBridge::ForPage(&page)->Call(QStringLiteral("return document.all.length;"));
    state.counters["elements"] = count ? count->toDouble() : 0.0;
    state.ResumeTiming();
    if (!loaded) state.SkipWithError("the page did not load");
    document.ReportRemovedTags();
  }
  if (boxes.Requests().empty()) state.SkipWithError("nothing was reported");
}
BENCHMARK(BM_ReportRemovedTagsOnAPastedPageOf2000Elements)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return benchsupport::RunWidgetBenchmarks(argc, argv); }
