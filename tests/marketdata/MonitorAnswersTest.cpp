// The local store's answers to the monitor engines' requests: one series answer per instrument and
// period of a bar request (0x1400) and one quote answer per instrument of a quote request (0x0A10,
// 0x0A0F), which the real-time bar cache takes; requests cut short at every length or garbled are
// read within their bytes.

#include <random>

#include "foundation/PacketTypes.h"
#include "marketdata/BarCache.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

using namespace marketdata;

class MonitorAnswers : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    sampledata::SampleOptions options;
    options.years = 1;
    ASSERT_TRUE(WriteKeptSampleData("monitor", options));
    DestroyAllTables();
    ResetStore();
    LoadStockFiles("");
    OpenAllMarketStores();
    std::vector<foundation::CStockRecord*> shares;
    ASSERT_GT(GetStocksOfType(0x1101, shares), 2);
    m_codes = {shares[0]->Code(), shares[1]->Code()};
  }

  // The bar request as the page frame builds it: engine key at 4, bars wanted at 20, the period
  // items (count | unit << 16) and the codes.
  std::vector<std::byte> BarRequest(std::int32_t engine, std::uint16_t wanted, std::vector<std::uint32_t> items) const {
    platform::ByteWriter packet;
    packet.WriteU16LE(0x1400);
    packet.WriteZeros(2);
    packet.WriteI32LE(engine);
    packet.WriteZeros(10);
    packet.WriteU16LE(static_cast<std::uint16_t>(engine));
    packet.WriteU16LE(wanted);
    packet.WriteU16LE(static_cast<std::uint16_t>(items.size()));
    packet.WriteU32LE(static_cast<std::uint32_t>(m_codes.size()));
    for (std::uint32_t item : items) packet.WriteU32LE(item);
    for (const foundation::StockCode& code : m_codes) foundation::WriteStockCode(packet, code);
    packet.WriteZeros(8);
    return packet.TakeBytes();
  }
  std::vector<std::byte> QuoteRequest(std::uint16_t type, std::int32_t engine) const {
    platform::ByteWriter packet;
    packet.WriteU16LE(type);
    packet.WriteZeros(2);
    packet.WriteI32LE(engine);
    packet.WriteU32LE(0x3F);
    packet.WriteU32LE(1);
    packet.WriteU16LE(static_cast<std::uint16_t>(m_codes.size()));
    packet.WriteU16LE(static_cast<std::uint16_t>(engine));
    for (const foundation::StockCode& code : m_codes) foundation::WriteStockCode(packet, code);
    return packet.TakeBytes();
  }

  std::vector<foundation::StockCode> m_codes;
};

TEST_F(MonitorAnswers, EveryInstrumentAndPeriodOfABarRequestGetsItsSeriesInTheEnginesCache) {
  constexpr std::uint32_t kDays = 1u | (0x10u << 16);
  const auto answers = local_answers::AnswerMonitorRequest(BarRequest(5, 70, {kDays}));
  ASSERT_EQ(answers.size(), 2u);
  GetLocalDataCache(5).Clear();
  for (const auto& answer : answers) {
    EXPECT_EQ(foundation::PacketTypeOf(answer), 0x1400);
    StoreBarCacheAnswer(answer);
  }
  for (const foundation::StockCode& code : m_codes) {
    foundation::BarRequestBody body;
    body.units = 1;
    body.kind = 0x10;
    body.wanted = 70;
    body.code = code;
    platform::ByteWriter request;
    request.WriteU16LE(0x0400);
    request.WriteZeros(foundation::kRequestHeadBytes - 2);
    body.Write(request);
    const std::vector<DayRecord>* stored = CLocalDataProvider::ReadDayData(request.Bytes(), body, 0, 0);
    ASSERT_NE(stored, nullptr);
    const std::vector<DayRecord> expected = *stored;
    ASSERT_EQ(expected.size(), 70u);
    PeriodKey key;
    key.units = 1;
    key.kind = 0x10;
    key.code = code;
    CachedBarSeries series;
    ASSERT_TRUE(GetLocalDataCache(5).CopySeries(key, series)) << code.GetCodeText();
    EXPECT_EQ(series.bars, expected);
  }
  GetLocalDataCache(5).Clear();
}

TEST_F(MonitorAnswers, EveryInstrumentOfAQuoteRequestGetsItsLatestQuote) {
  for (const std::uint16_t type : {std::uint16_t{0x0A10}, std::uint16_t{0x0A0F}}) {
    const auto answers = local_answers::AnswerMonitorRequest(QuoteRequest(type, 2));
    ASSERT_EQ(answers.size(), 2u) << type;
    for (std::size_t i = 0; i < answers.size(); ++i) {
      platform::ByteReader reader(answers[i]);
      std::uint16_t answerType = 0;
      std::int32_t key = 0;
      std::int32_t count = 0;
      foundation::StockCode code;
      reader.ReadU16LE(answerType);
      reader.Seek(4);
      reader.ReadI32LE(key);
      foundation::ReadStockCode(reader, code);
      reader.ReadI32LE(count);
      ASSERT_TRUE(reader.Ok());
      EXPECT_EQ(answerType, 0x0A10);
      EXPECT_EQ(key, 2);
      EXPECT_EQ(code, m_codes[i]);
      EXPECT_EQ(count, 1);
      EXPECT_EQ(reader.Remaining(), 20u);
    }
  }
  EXPECT_TRUE(local_answers::AnswerMonitorRequest(QuoteRequest(0x0A11, 2)).empty());
}

TEST_F(MonitorAnswers, RequestsCutShortOrGarbledAreReadWithinTheirBytes) {
  const std::vector<std::vector<std::byte>> requests = {BarRequest(1, 65, {1u | (0x10u << 16)}), QuoteRequest(0x0A10, 1)};
  for (const auto& whole : requests) {
    const std::size_t full = local_answers::AnswerMonitorRequest(whole).size();
    for (std::size_t length = 0; length < whole.size(); ++length) {
      const std::vector<std::byte> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_LE(local_answers::AnswerMonitorRequest(cut).size(), full) << length;
    }
    std::mt19937 random(122);
    for (int round = 0; round < 200; ++round) {
      std::vector<std::byte> garbled = whole;
      for (std::size_t i = 2; i < garbled.size(); ++i) {
        if (random() % 3 == 0) garbled[i] = static_cast<std::byte>(random());
      }
      for (const auto& answer : local_answers::AnswerMonitorRequest(garbled)) StoreBarCacheAnswer(answer);
    }
  }
  GetLocalDataCache(1).Clear();
}

TEST_F(MonitorAnswers, AnswersCutShortOrGarbledAreStoredWithinTheirBytes) {
  std::vector<std::vector<std::byte>> answers = local_answers::AnswerMonitorRequest(BarRequest(1, 65, {1u | (0x10u << 16)}));
  for (auto& answer : local_answers::AnswerMonitorRequest(QuoteRequest(0x0A10, 1))) answers.push_back(std::move(answer));
  ASSERT_EQ(answers.size(), 4u);
  // The series answer relabelled 0x1401 takes the same road.
  std::vector<std::byte> relabelled = answers[0];
  relabelled[0] = std::byte{0x01};
  answers.push_back(relabelled);
  std::mt19937 random(1400);
  for (const auto& whole : answers) {
    for (std::size_t length = 0; length < whole.size(); ++length) {
      StoreBarCacheAnswer(std::span<const std::byte>(whole.data(), length));
    }
    for (int round = 0; round < 200; ++round) {
      std::vector<std::byte> garbled = whole;
      for (std::size_t i = 2; i < garbled.size(); ++i) {
        if (random() % 5 == 0) garbled[i] = static_cast<std::byte>(random());
      }
      garbled.resize(random() % (garbled.size() + 1));
      StoreBarCacheAnswer(garbled);
    }
  }
  // A whole answer after all of them is still stored.
  GetLocalDataCache(1).Clear();
  StoreBarCacheAnswer(answers[0]);
  PeriodKey key;
  key.units = 1;
  key.kind = 0x10;
  key.code = m_codes[0];
  CachedBarSeries series;
  EXPECT_TRUE(GetLocalDataCache(1).CopySeries(key, series));
  EXPECT_EQ(series.bars.size(), 65u);
  GetLocalDataCache(1).Clear();
}

}  // namespace
