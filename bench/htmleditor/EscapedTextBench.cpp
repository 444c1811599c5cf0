// Escaping and decoding 1 MB of Chinese text (a long piece of news read out of the editor and
// turned back into the program's text when it is sent). Goal: at most 20 ms each, so that reading
// a document out never holds up the user-interface thread noticeably.

#include <benchmark/benchmark.h>

#include <string>

#include <QString>

#include "htmleditor/HtmlText.h"

namespace {

constexpr std::size_t kTextBytes = std::size_t{1} << 20;

QString ChineseText() {
  const QString line = QStringLiteral("<P>沪深两市今日震荡走高，成交量较上一交易日放大，银行与券商板块领涨。</P>\n");
  QString text;
  while (static_cast<std::size_t>(text.toUtf8().size()) < kTextBytes) text += line.repeated(256);
  return text;
}

void BM_EscapeOneMegabyteOfChineseText(benchmark::State& state) {
  const QString text = ChineseText();
  for (auto _ : state) {
    std::string escaped = htmleditor::BstrToEscapedText(text);
    benchmark::DoNotOptimize(escaped);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kTextBytes));
}
BENCHMARK(BM_EscapeOneMegabyteOfChineseText)->Unit(benchmark::kMillisecond);

void BM_DecodeOneMegabyteOfChineseText(benchmark::State& state) {
  const std::string escaped = htmleditor::BstrToEscapedText(ChineseText());
  for (auto _ : state) {
    std::string text = htmleditor::DecodeCharEntities(escaped);
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kTextBytes));
}
BENCHMARK(BM_DecodeOneMegabyteOfChineseText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
