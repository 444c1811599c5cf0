// The content of one element replaced in a page body of 1 MB (the status page's index cell
// written on every pushed index answer, after a body that a page may have grown to). Goal: at
// most 5 ms, so that a burst of pushes never holds up the user-interface thread. The markers
// match without regard to case, so the search runs over every byte before the cell.

#include <benchmark/benchmark.h>

#include <string>

#include "html/CMoreHtmlView.h"

namespace {

constexpr std::size_t kBodyBytes = std::size_t{1} << 20;

std::string Body() {
  std::string body;
  body.reserve(kBodyBytes + 256);
  const std::string row = "<TR><TD class=n>浦发银行</TD><TD>10.25</TD><TD>+0.12</TD></TR>\n";
  while (body.size() < kBodyBytes) body += row;
  body += "<MARQUEE scrollamount=2>旧的资讯</MARQUEE><table><tr><td id=hs>旧</td></tr></table>";
  return body;
}

void BM_ReplaceBetweenOneMegabyteBody(benchmark::State& state) {
  const std::string body = Body();
  const std::string cell = "上证指数 <span style=\"color:#ff0000\"> 3012.34▲12.34</span> 1234.5亿 ";
  for (auto _ : state) {
    std::string result = html::ReplaceBetweenText(body, "<td id=hs>", "</td>", cell);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
}
BENCHMARK(BM_ReplaceBetweenOneMegabyteBody)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
