// A news feed of 2,000 articles just under the reader's bound of 1 MB, parsed and walked into its
// items (what a fetch job does on its thread for every fetch). Goal: at most 50 ms.

#include <benchmark/benchmark.h>

#include <string>

#include "news/RSSFeedReader.h"

namespace {

constexpr std::size_t kItemBytes = 1040000 / 2000 - 24;

std::string BigFeed() {
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>行业新闻</title>";
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    std::string item = "<item><title>银行板块早盘走强，第" + n + "条新闻</title><link>http://127.0.0.1/news/" + n +
                       ".htm</link><author>证券时报</author><category>行业</category>"
                       "<pubDate>Thu, 17 Dec 2026 10:32:00 +0800</pubDate><description><![CDATA[<p>早盘银行板块整体走强，"
                       "板块内多只个股涨幅超过2%，成交明显放大。两市成交额连续第三个交易日突破万亿元。</p>";
    // Each article takes its share of 1,040,000 bytes.
    if (item.size() < kItemBytes) item += std::string(kItemBytes - item.size(), ' ');
    feed += item + "]]></description></item>";
  }
  feed += "</channel></rss>";
  return feed;
}

void BM_ParseOneMegabyteFeed(benchmark::State& state) {
  const std::string feed = BigFeed();
  if (feed.size() > news::kRSSFeedByteLimit) {
    state.SkipWithError("the feed is above the reader's bound");
    return;
  }
  for (auto _ : state) {
    news::CRSSFeedReader reader;
    const bool loaded = reader.LoadBytes(std::span<const char>(feed.data(), feed.size()));
    if (!loaded || reader.Items().size() != 2000) state.SkipWithError("the feed did not read whole");
    benchmark::DoNotOptimize(reader.Items().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(feed.size()));
}
BENCHMARK(BM_ParseOneMegabyteFeed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
