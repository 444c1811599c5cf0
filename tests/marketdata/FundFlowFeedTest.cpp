#include "tools/quoteserver/FundFlowFeed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::byte> Request() {
  std::vector<std::byte> request(44);
  const std::uint16_t type = 0x0402;
  std::memcpy(request.data(), &type, 2);
  request[2] = std::byte{7};
  const std::uint32_t key = 0xABCD;
  std::memcpy(request.data() + 4, &key, 4);
  std::memcpy(request.data() + 10, "600000", 6);
  return request;
}

std::string Bars(std::uint16_t type, const std::vector<std::uint32_t>& dates, std::int32_t count) {
  std::string answer(20, '\0');
  std::memcpy(answer.data(), &type, 2);
  std::memcpy(answer.data() + 16, &count, 4);
  for (std::uint32_t date : dates) {
    std::string bar(32, '\0');
    std::memcpy(bar.data(), &date, 4);
    answer += bar;
  }
  return answer;
}

template <typename T>
T At(const std::string& bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

TEST(FundFlowFeed, OneRecordPerDayBarWithSharesThatMakeTheWhole) {
  const std::vector<std::byte> request = Request();
  const auto feed = quoteserver::FundFlowFeedFor(request, Bars(0x0402, {20240103, 20240102}, 2));
  ASSERT_TRUE(feed.has_value());
  EXPECT_EQ(At<std::uint16_t>(*feed, 0), 0x0B0B);
  EXPECT_EQ(std::memcmp(feed->data() + 2, request.data() + 2, 14), 0);
  EXPECT_EQ(At<std::int16_t>(*feed, 16), 'g');
  ASSERT_EQ(At<std::int32_t>(*feed, 32), 240);
  ASSERT_EQ(feed->size(), 36u + 240u);
  // Ascending by date, each side's four shares adding up to 1.
  EXPECT_EQ(At<std::uint32_t>(*feed, 36), 20240102u);
  EXPECT_EQ(At<std::uint32_t>(*feed, 36 + 120), 20240103u);
  for (std::size_t record = 36; record < feed->size(); record += 120) {
    for (std::size_t side : {24, 80}) {
      float sum = 0;
      for (std::size_t i = 0; i < 4; ++i) sum += At<float>(*feed, record + side + 4 * i);
      EXPECT_NEAR(sum, 1.0f, 1e-5f);
    }
  }
}

TEST(FundFlowFeed, NoFeedForOtherAnswersMinuteBarsOrCountsBeyondTheBytes) {
  const std::vector<std::byte> request = Request();
  EXPECT_FALSE(quoteserver::FundFlowFeedFor(request, Bars(0x0201, {20240102}, 1)).has_value());
  // The K-line answer holds its bars from byte 32.
  std::string kline = Bars(0x0E07, {}, 1) + std::string(12 + 32, '\0');
  const std::uint32_t date = 20240105;
  std::memcpy(kline.data() + 32, &date, 4);
  const auto klineFeed = quoteserver::FundFlowFeedFor(request, kline);
  ASSERT_TRUE(klineFeed.has_value());
  EXPECT_EQ(At<std::uint32_t>(*klineFeed, 36), 20240105u);
  EXPECT_FALSE(quoteserver::FundFlowFeedFor(request, Bars(0x0402, {3401020930u}, 1)).has_value());
  EXPECT_FALSE(quoteserver::FundFlowFeedFor(request, Bars(0x0402, {}, 0)).has_value());
  EXPECT_FALSE(quoteserver::FundFlowFeedFor(request, Bars(0x0402, {20240102}, 1).substr(0, 19)).has_value());
  // A count beyond the bars held counts only the bars held.
  const auto feed = quoteserver::FundFlowFeedFor(request, Bars(0x0402, {20240102}, 0x7FFFFFFF));
  ASSERT_TRUE(feed.has_value());
  EXPECT_EQ(At<std::int32_t>(*feed, 32), 120);
}

}  // namespace
