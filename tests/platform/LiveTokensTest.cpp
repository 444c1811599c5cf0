#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>
#include <vector>

#include "platform/LiveTokens.h"

namespace {

struct Chart {
  int id = 0;
};
struct Table {
  int id = 0;
};

TEST(LiveTokens, ResolveRules) {
  platform::LiveTokenRegistry registry;
  Chart live{1};
  Chart ended{2};
  Table table{3};
  const platform::LiveToken liveToken = registry.Register(&live);
  const platform::LiveToken endedToken = registry.Register(&ended);
  const platform::LiveToken tableToken = registry.Register(&table);
  registry.Unregister(endedToken);

  struct Row {
    const char* what;
    platform::LiveToken token;
    Chart* expected;
  };
  const Row rows[] = {
      {"live object", liveToken, &live},
      {"ended object", endedToken, nullptr},
      {"token 0", 0, nullptr},
      {"token never handed out", tableToken + 1, nullptr},
      {"largest token", std::numeric_limits<platform::LiveToken>::max(), nullptr},
      {"token of another type", tableToken, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(registry.Resolve<Chart>(row.token), row.expected);
  }
  EXPECT_EQ(registry.Resolve<Table>(tableToken), &table);
  EXPECT_EQ(registry.Resolve<Table>(liveToken), nullptr);
  EXPECT_EQ(registry.Register<Chart>(nullptr), 0u);
  registry.Unregister(0);           // ignored
  registry.Unregister(endedToken);  // ignored the second time
  EXPECT_EQ(registry.Resolve<Chart>(liveToken), &live);
}

TEST(LiveTokens, NeverZeroNeverReused) {
  platform::LiveTokenRegistry registry;
  Chart chart;
  std::set<platform::LiveToken> seen;
  for (int i = 0; i < 1000; ++i) {
    const platform::LiveToken token = registry.Register(&chart);
    EXPECT_NE(token, 0u);
    EXPECT_TRUE(seen.insert(token).second) << token;
    registry.Unregister(token);  // the same object again and again, each time a new token
  }
}

TEST(LiveTokens, RangeEndGivesZeroInsteadOfWrapping) {
  constexpr platform::LiveToken kMax = std::numeric_limits<platform::LiveToken>::max();
  platform::LiveTokenRegistry registry(kMax - 2);
  Chart chart;
  const platform::LiveToken a = registry.Register(&chart);
  const platform::LiveToken b = registry.Register(&chart);
  EXPECT_EQ(a, kMax - 1);
  EXPECT_EQ(b, kMax);
  registry.Unregister(a);
  EXPECT_EQ(registry.Register(&chart), 0u);
  EXPECT_EQ(registry.Register(&chart), 0u);
  EXPECT_EQ(registry.Resolve<Chart>(b), &chart);
  EXPECT_EQ(registry.Resolve<Chart>(1), nullptr);  // no wrap round to 1
}

TEST(LiveTokens, ManyThreadsAtOnce) {
  platform::LiveTokenRegistry registry;
  constexpr int kThreads = 8;
  constexpr int kEach = 2000;
  std::vector<std::vector<platform::LiveToken>> tokens(kThreads);
  std::vector<Chart> charts(kThreads);
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const platform::LiveToken token = registry.Register(&charts[t]);
        if (registry.Resolve<Chart>(token) != &charts[t]) ++wrong[t];
        if (i % 2 == 0) registry.Unregister(token);
        if (i % 2 == 0 && registry.Resolve<Chart>(token) != nullptr) ++wrong[t];
        tokens[t].push_back(token);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<platform::LiveToken> all;
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(wrong[t], 0);
    all.insert(tokens[t].begin(), tokens[t].end());
  }
  EXPECT_EQ(all.size(), static_cast<std::size_t>(kThreads * kEach));
  EXPECT_EQ(all.count(0), 0u);
}

TEST(LiveTokens, ScopedTokenEndsWithItsOwner) {
  struct Request {
    Request() : token(this) {}
    platform::ScopedLiveToken<Request> token;
  };
  platform::LiveToken saved = 0;
  {
    Request request;
    saved = request.token.Token();
    EXPECT_NE(saved, 0u);
    EXPECT_EQ(platform::ResolveLiveToken<Request>(saved), &request);
  }
  EXPECT_EQ(platform::ResolveLiveToken<Request>(saved), nullptr);
  Request next;
  EXPECT_NE(next.token.Token(), saved);
}

}  // namespace
