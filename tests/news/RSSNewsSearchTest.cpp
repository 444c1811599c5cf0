// The fetch jobs: the feed address of a request, the progress sink, and jobs against a loopback
// HTTP server (delivery, failures, a detached listener).
#include "news/RSSNewsSearch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "news/RSSNewsPanel.h"
#include "platform/Window.h"
#include "tests/news/RSSNewsTestSupport.h"
#include "tests/support/TestFolder.h"

namespace {

using rsstest::Instrument;

news::RSSFetchRequest RequestOf(const foundation::CStockRecord& record) {
  news::RSSFetchRequest request;
  char word[16];
  std::snprintf(word, sizeof word, "%x", static_cast<unsigned>(record.Code().marketType));
  request.word = word;
  return request;
}

TEST(RSSNewsSearchTest, NewsFeedByMarketClass) {
  const auto feeds = news::DefaultRSSFeeds();
  const struct {
    std::uint16_t type;
    int feed;  // 1-based
  } kCases[] = {{0x1A01, 2}, {0x2101, 2}, {0x4101, 3}, {0x5101, 4}, {0x8100, 5}, {0x3000, 1}, {0x0901, 1}, {0x0001, 2}};
  for (const auto& c : kCases) {
    foundation::CStockRecord record = Instrument(c.type, "600000", 'T');
    EXPECT_EQ(news::RSSFeedAddressOf(RequestOf(record), record, 14), feeds[static_cast<std::size_t>(c.feed - 1)])
        << std::hex << c.type;
  }
  EXPECT_EQ(feeds[0], std::string(news::kRSSDefaultHost) + "/news/rss/news.xml");
  EXPECT_EQ(feeds[4], std::string(news::kRSSDefaultHost) + "/news/rss/100.xml");
}

TEST(RSSNewsSearchTest, ChartAddressByPeriodHourAndCount) {
  const std::string chart = std::string(news::kRSSDefaultHost) + "/CandleChart.aspx?";
  const struct {
    std::uint16_t type;
    const char* code;
    int period;
    int barCount;
    int hour;
    const char* query;
  } kCases[] = {
      {0x5101, "CU0001", 3, 0, 14, "ex=5101&code=CU0001&type=15m&count=60"},
      {0x5101, "CU0001", 3, 30, 14, "ex=5101&code=CU0001&type=15m&count=30"},
      {0x5101, "CU0001", 1, 0, 0, "ex=5101&code=CU0001&type=1m&count=60"},
      {0x5101, "CU0001", 2, 0, 9, "ex=5101&code=CU0001&type=5m&count=120"},
      {0x5101, "CU0001", 4, 0, 23, "ex=5101&code=CU0001&type=30m&count=48"},
      {0x5101, "CU0001", 5, 0, 10, "ex=5101&code=CU0001&type=60m&count=11"},
      {0x5101, "CU0001", 5, -3, 10, "ex=5101&code=CU0001&type=60m&count=11"},  // not above 0: not used
      {0x5600, "XAUUSD", 3, 0, 14, "ex=5606&code=XAUUSD&type=15m&count=60"},
      {0x8100, "EURUSD", 1, 5, 14, "ex=ffff8100&code=EURUSD&type=1m&count=5"},
  };
  for (const auto& c : kCases) {
    foundation::CStockRecord record = Instrument(c.type, c.code, 'L', c.period, c.barCount);
    EXPECT_EQ(news::RSSFeedAddressOf(RequestOf(record), record, c.hour), chart + c.query) << c.query;
  }
  foundation::CStockRecord gold = Instrument(0x5600, "XAUUSD", 'L', 3);
  news::RSSFeedAddressOf(RequestOf(gold), gold, 14);
  EXPECT_EQ(gold.Code().marketType, 0x5606);
  // The news feed of the same foreign-exchange type reads the unsigned word: feed 5.
  foundation::CStockRecord money = Instrument(0x8100, "EURUSD", 'T');
  EXPECT_EQ(news::RSSFeedAddressOf(RequestOf(money), money, 14), news::DefaultRSSFeeds()[4]);
}

TEST(RSSNewsSearchTest, RequestsOutsideTheListsGiveNoJob) {
  for (const auto& record : {Instrument(0x5101, "CU0001", 'L', 0), Instrument(0x5101, "CU0001", 'L', 6),
                             Instrument(0x1101, "600000", 'X'), Instrument(0x1101, "600000", 0)}) {
    foundation::CStockRecord copy = record;
    EXPECT_EQ(news::RSSFeedAddressOf(RequestOf(copy), copy, 10), "");
    EXPECT_EQ(news::CRSSNewsSearch::Start(RequestOf(copy), copy), nullptr);
  }
  EXPECT_EQ(news::CRSSNewsSearch::Launch(nullptr, {}), nullptr);
  EXPECT_EQ(news::CRSSNewsSearch::Launch(std::make_unique<news::CRSSNewsSearch::FeedMap>(), {}), nullptr);
  EXPECT_EQ(news::CRSSNewsSearch::DetachListener(nullptr), 0);
}

TEST(RSSNewsSearchTest, ProgressSinkReportsAndAborts) {
  const struct {
    int code;
    int reported;
  } kCases[] = {{0, 25}, {40, 25}, {25, 25}, {24, 24}, {6, 6}};
  for (const auto& c : kCases) EXPECT_EQ(news::CRSSBindCallback::ReportedStatus(c.code), c.reported) << c.code;

  // The window hears each step with the four values.
  struct ProgressWindow : platform::Window {
    std::vector<news::RSSProgressInfo> heard;
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message == news::kRSSProgressMessage && wParam == 0) {
        heard.push_back(*reinterpret_cast<const news::RSSProgressInfo*>(lParam));
      }
      return platform::Window::OnMessage(message, wParam, lParam);
    }
  } window;
  news::CRSSBindCallback sink(window.Handle(), 0);
  EXPECT_EQ(sink.OnProgress(10, 100, 0, 0), 0);
  EXPECT_EQ(sink.Result(), 0);
  ASSERT_EQ(window.heard.size(), 1u);
  EXPECT_EQ(window.heard[0].progress, 10);
  EXPECT_EQ(window.heard[0].progressMax, 100);
  EXPECT_EQ(window.heard[0].statusCode, 25);

  news::CRSSBindCallback aborting(0, 1);
  EXPECT_NE(aborting.OnProgress(1, 2, 6, 0), 0);
  EXPECT_EQ(aborting.Result(), news::CRSSBindCallback::kAborted);
}

// A listener that notes what the job told it.
class RecordingRssListener : public news::IRSSNewsPanel {
 public:
  int SetInstrument(const foundation::CStockRecord*) override { return 1; }
  void SetRect(const QRect&) override {}
  void SetItems(const std::vector<charts::NewsArticle>&) override {}
  void DeliverItems(news::RSSItemList& items) override {
    std::lock_guard lock(mutex);
    for (const auto& item : items) titles.push_back(item->title);
    items.clear();
    ++deliveries;
  }
  void ClearAndShowText(const std::string&) override {}
  void JobFinished(news::CRSSNewsSearch*) override { ++finished; }
  platform::Window* GetWindow() override { return nullptr; }

  std::mutex mutex;
  std::vector<std::string> titles;
  std::atomic<int> deliveries{0};
  std::atomic<int> finished{0};
};

TEST(RSSNewsSearchTest, JobsDeliverTheFeedAndFinish) {
  rsstest::LoopbackFeedServer server;
  server.WriteHostsFile();
  server.Put("/news/rss/400.xml", rsstest::SmallFeed({"甲", "乙"}));
  RecordingRssListener listener;
  foundation::CStockRecord record = Instrument(0x1101, "600000", 'T');
  news::RSSFetchRequest request = RequestOf(record);
  request.listener = &listener;
  std::weak_ptr<news::CRSSNewsSearch> watched;
  {
    auto job = news::CRSSNewsSearch::Start(request, record);
    ASSERT_NE(job, nullptr);
    watched = job;
  }
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return listener.finished.load() == 1; }, 10000));
  EXPECT_EQ(listener.deliveries.load(), 1);
  {
    std::lock_guard lock(listener.mutex);
    EXPECT_EQ(listener.titles, (std::vector<std::string>{"甲", "乙"}));
  }
  // The thread lets go of its job at its end.
  EXPECT_TRUE(rsstest::RunEventsUntil([&] { return watched.expired(); }, 5000));
  EXPECT_NE(testsupport::ReadFile(foundation::GetPathByKind(foundation::path_kind::kRSSItemData) + "Brookreader.xml")
                .find("甲"),
            std::string::npos);

  // A feed that is not there: an empty delivery, then the end.
  RecordingRssListener missing;
  foundation::CStockRecord other = Instrument(0x3000, "000001", 'T');
  news::RSSFetchRequest second = RequestOf(other);
  second.listener = &missing;
  ASSERT_NE(news::CRSSNewsSearch::Start(second, other), nullptr);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return missing.finished.load() == 1; }, 10000));
  EXPECT_EQ(missing.deliveries.load(), 1);
  EXPECT_TRUE(missing.titles.empty());
}

TEST(RSSNewsSearchTest, ChartPagesSaveUnderTheirOwnName) {
  rsstest::LoopbackFeedServer server;
  server.WriteHostsFile();
  server.Put("/CandleChart.aspx?ex=5606&code=XAUUSD&type=15m&count=30", rsstest::SmallFeed({"金"}));
  RecordingRssListener listener;
  foundation::CStockRecord record = Instrument(0x5600, "XAUUSD", 'L', 3, 30);
  news::RSSFetchRequest request = RequestOf(record);
  request.listener = &listener;
  ASSERT_NE(news::CRSSNewsSearch::Start(request, record), nullptr);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return listener.finished.load() == 1; }, 10000));
  EXPECT_EQ(listener.titles, (std::vector<std::string>{"金"}));
  EXPECT_TRUE(testsupport::FileExists(foundation::GetPathByKind(foundation::path_kind::kRSSItemData) +
                                      "5606_XAUUSD_15m.txt"));
}

TEST(RSSNewsSearchTest, ADetachedListenerHearsNothing) {
  rsstest::LoopbackFeedServer server;
  server.WriteHostsFile();
  server.Put("/news/rss/news.xml", rsstest::SmallFeed({"慢"}), 400);
  RecordingRssListener listener;
  foundation::CStockRecord record = Instrument(0x3000, "000001", 'T');
  news::RSSFetchRequest request = RequestOf(record);
  request.listener = &listener;
  auto job = news::CRSSNewsSearch::Start(request, record);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(news::CRSSNewsSearch::DetachListener(job.get()), 1);
  ASSERT_TRUE(rsstest::RunEventsUntil([&] { return job->State() == news::CRSSNewsSearch::kStateEnded; }, 10000));
  EXPECT_EQ(listener.deliveries.load(), 0);
  EXPECT_EQ(listener.finished.load(), 0);
  EXPECT_EQ(server.Hits("/news/rss/news.xml"), 1);
}

}  // namespace
