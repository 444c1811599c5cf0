// Combined packets are split by one rule wherever they are read: the page frame's answer road and
// the local data provider give the same parts for the same bytes.

#include <gtest/gtest.h>

#include "childframe/AnswerQueue.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "tests/childframe/RoadTestSupport.h"
#include "tools/sampledata/SampleData.h"

namespace {

using roadtest::Bytes;

TEST(SplitCombinedAnswer, KeepsThePartsOnlyWhenEveryPartFitsAndChecksTheTable) {
  const std::string a = roadtest::Packet(0x0201, 1, 1);
  const std::string b = roadtest::Packet(0x0202, 1, 2, 0, "xyz");
  const std::string both = roadtest::Combined({a, b});
  struct Case {
    const char* name;
    std::string answer;
    bool ok;
    std::vector<std::string> parts;
  } cases[] = {
      {"two parts", both, true, {a, b}},
      {"count 0", roadtest::Combined({}), true, {}},
      {"second part cut", both.substr(0, both.size() - 1), false, {}},
      {"first part cut", both.substr(0, 22 + a.size() - 1), false, {}},
      {"table cut", both.substr(0, 21), false, {}},
      {"head only", both.substr(0, 17), false, {}},
      {"not combined", a, false, {}},
  };
  for (const Case& row : cases) {
    std::vector<std::span<const std::byte>> parts(1);
    EXPECT_EQ(foundation::SplitCombinedPacket(Bytes(row.answer), parts), row.ok) << row.name;
    ASSERT_EQ(parts.size(), row.parts.size()) << row.name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(roadtest::Text(parts[i]), row.parts[i]) << row.name << " part " << i;
    }
  }
}

TEST(SplitCombinedAnswer, CountLargerThanTheBytesGivesNoPart) {
  std::string lying = roadtest::Combined({roadtest::Packet(0x0201)});
  lying[16] = '\xFF';
  lying[17] = '\xFF';
  std::vector<std::span<const std::byte>> parts;
  EXPECT_FALSE(foundation::SplitCombinedPacket(Bytes(lying), parts));
  EXPECT_TRUE(parts.empty());
}

// Parts longer than 32,767 bytes are lengths, not negative numbers.
TEST(SplitCombinedAnswer, LongPartsSplit) {
  const std::string big = roadtest::Packet(0x0402, 0, 0, 0, std::string(40000, 'x'));
  std::vector<std::span<const std::byte>> parts;
  const std::string combined = roadtest::Combined({big});
  ASSERT_TRUE(foundation::SplitCombinedPacket(Bytes(combined), parts));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].size(), big.size());
}

class CombinedRoadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sampledata::SampleOptions options;
    options.years = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    marketdata::LoadStockFiles("");
    marketdata::OpenAllMarketStores();
    m_provider.SetAnswerSink([this](const CommEvent& event) {
      if (event.state == comm_event::kAnswerComplete) ++m_providerAnswers;
    });
  }
  void TearDown() override {
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
  }

  // A real-time request for one instrument, which the provider answers from the sample store.
  static std::string RealTimeRequest(const foundation::StockCode& code) {
    platform::ByteWriter writer;
    foundation::RequestHeader head;
    head.type = foundation::ToWord(foundation::PacketType::RealTime);
    head.code = code;
    head.count = 1;
    head.Write(writer);
    foundation::WriteStockCode(writer, code);
    return writer.ToString();
  }

  marketdata::CLocalDataProvider m_provider;
  int m_providerAnswers = 0;
};

TEST_F(CombinedRoadsTest, TruncatedCombinedPacketsGiveTheSamePartsThroughTheProviderAndThePageFrame) {
  std::vector<foundation::CStockRecord*> shares;
  ASSERT_GT(marketdata::GetStocksOfType(0x1101, shares), 1);
  const std::string a = RealTimeRequest(shares[0]->Code());
  const std::string b = RealTimeRequest(shares[1]->Code());
  const std::string both = roadtest::Combined({a, b});
  std::string lying = both;
  lying[16] = '\xFF';
  lying[17] = '\xFF';
  struct Case {
    const char* name;
    std::string packet;
    int parts;
  } cases[] = {
      {"whole", both, 2},
      {"no part", roadtest::Combined({}), 0},
      {"a zero-length part beside a whole one", roadtest::Combined({a, ""}), 1},
      {"last byte missing", both.substr(0, both.size() - 1), 0},
      {"second part missing", both.substr(0, 22 + a.size()), 0},
      {"first part cut", both.substr(0, 22 + a.size() - 1), 0},
      {"table cut", both.substr(0, 21), 0},
      {"count cut", both.substr(0, 17), 0},
      {"count beyond the bytes", lying, 0},
  };
  for (const Case& row : cases) {
    m_providerAnswers = 0;
    m_provider.HandleRequest(Bytes(row.packet), 1);
    childframe::UnwrappedAnswer frame;
    childframe::UnwrapAnswer(Bytes(row.packet), 0, childframe::AnswerQueue::kMaxInflatePerAnswer,
                             childframe::InflateBudget::kRefuseWhenOver, frame);
    EXPECT_EQ(m_providerAnswers, row.parts) << row.name;
    EXPECT_EQ(static_cast<int>(frame.parts.size()), row.parts) << row.name;
  }
}

}  // namespace
