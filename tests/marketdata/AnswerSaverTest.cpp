// Saving answers into the store: what each kind of answer changes, what a malformed one leaves
// alone, and bar series saved after the close.

#include <filesystem>

#include "foundation/ServerCapabilities.h"
#include "marketdata/AnswerHooks.h"
#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketTable.h"

#include "tests/marketdata/ProviderTestSupport.h"

namespace {

class AnswerSaverTest : public ProviderTest {
 protected:
  void TearDown() override {
    foundation::SetServerCapabilityWord(0);
    InstallBarCacheHook({});
    InstallMonitorStartHook({});
    ProviderTest::TearDown();
  }
  static std::vector<std::byte> Answer(std::uint16_t type, const StockCode& code, std::size_t length) {
    std::vector<std::byte> answer(length);
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(type);
    writer.Seek(8);
    foundation::WriteStockCode(writer, code);
    return answer;
  }
  static void Put32(std::vector<std::byte>& bytes, std::size_t offset, std::int32_t value) {
    platform::ByteWriter writer(bytes);
    writer.Seek(offset);
    writer.WriteI32LE(value);
  }
};

TEST_F(AnswerSaverTest, TickHeadKeepsTheNewestEighteen) {
  auto answer = Answer(0x0603, kShanghaiShare, 20 + 25 * 24);
  Put32(answer, 16, 25);
  for (int i = 0; i < 25; ++i) Put32(answer, 20 + 24 * static_cast<std::size_t>(i), 1000 + i);
  CLocalDataProvider::SaveAnswer(answer, 0);
  CByteBlock area;
  ASSERT_GE(ReadStockTrend(kShanghaiShare, area), 0);
  EXPECT_EQ(I32(area.Bytes(), 0), 1007);
  EXPECT_EQ(I32(area.Bytes(), 24 * 17), 1024);
}

TEST_F(AnswerSaverTest, MaskedRecordsChangeOnlyTheirFieldsAndSkipIndices) {
  const auto before = Snapshot(kShanghaiShare);
  const auto indexBefore = Snapshot(kShanghaiIndex);
  // Mask A bit 3 (the latest price) only; two records: an index and a share.
  auto answer = Answer(0x0202, kShanghaiShare, 28 + 2 * 12);
  Put32(answer, 16, 1 << 3);
  Put32(answer, 20, 0);
  Put32(answer, 24, 24);
  platform::ByteWriter writer(answer);
  writer.Seek(28);
  foundation::WriteStockCode(writer, kShanghaiIndex);
  writer.WriteI32LE(777);
  foundation::WriteStockCode(writer, kShanghaiShare);
  writer.WriteI32LE(4242);
  CLocalDataProvider::SaveAnswer(answer, 0);
  auto after = Snapshot(kShanghaiShare);
  EXPECT_EQ(I32(after, 40 + 12), 4242);
  std::memcpy(after.data() + 40 + 12, before.data() + 40 + 12, 4);
  EXPECT_TRUE(Same(after, before));
  EXPECT_TRUE(Same(Snapshot(kShanghaiIndex), indexBefore));
}

TEST_F(AnswerSaverTest, HistoryTrendOfTodayIsNotShortened) {
  const CMarketTable* table = GetMarketTable(0x1101);
  const std::int32_t today = table->Head().date;
  // The store starts without the instrument's book records (the sample writes a day of them).
  std::filesystem::remove(GetDataFilePath(&kShanghaiShare, kKindHistoryTrend));
  auto answerOf = [&](std::int32_t date, std::int32_t n) {
    auto answer = Answer(0x0602, kShanghaiShare, 28 + 96 * static_cast<std::size_t>(n));
    Put32(answer, 20, date);
    Put32(answer, 24, n);
    return answer;
  };
  auto storedItems = [&](std::int32_t date) {
    CIndexedDayFile file;
    EXPECT_TRUE(file.Open(GetDataFilePath(&kShanghaiShare, kKindHistoryTrend), kDayFileTagHistoryTrend));
    EXPECT_TRUE(file.Load());
    CByteBlock items;
    if (!file.ReadItems(&items, nullptr, date, -1, 0, static_cast<std::uint32_t>(today))) return 0;
    return items.Length() / 96;
  };
  CLocalDataProvider::SaveAnswer(answerOf(today, 5), 0);
  EXPECT_EQ(storedItems(today), 5);
  CLocalDataProvider::SaveAnswer(answerOf(today, 3), 0);
  EXPECT_EQ(storedItems(today), 5);
  CLocalDataProvider::SaveAnswer(answerOf(today - 1, 3), 0);
  EXPECT_EQ(storedItems(today - 1), 3);
  CLocalDataProvider::SaveAnswer(answerOf(today - 1, 2), 0);
  EXPECT_EQ(storedItems(today - 1), 2);
}

// Fixed fault: a shorter trend file answer left the longer one's points behind it.
TEST_F(AnswerSaverTest, TrendFileIsReplacedWhole) {
  const std::string path = GetDataFilePath(&kShanghaiShare, kKindTrendOfDay);
  auto answerOf = [&](std::int16_t n) {
    auto answer = Answer(0x0304, kShanghaiShare, 140 + 20 * static_cast<std::size_t>(n));
    platform::ByteWriter writer(answer);
    writer.Seek(136);
    writer.WriteI16LE(n);
    return answer;
  };
  CLocalDataProvider::SaveAnswer(answerOf(241), 0);
  EXPECT_EQ(testsupport::ReadFile(path).size(), 140u + 241u * 20u);
  CLocalDataProvider::SaveAnswer(answerOf(10), 0);
  EXPECT_EQ(testsupport::ReadFile(path).size(), 140u + 10u * 20u);
}

TEST_F(AnswerSaverTest, AnswersShorterThanTheirCountsStoreNothing) {
  const std::string finance = GetDataFilePath(&kShanghaiShare, kKindFinance);
  const std::string trendFile = GetDataFilePath(&kShanghaiShare, kKindTrendOfDay);
  // The sample folder may hold the share's finance reports already: a short answer leaves them as
  // they are.
  const bool financeBefore = testsupport::FileExists(finance);
  const std::string financeBytes = financeBefore ? testsupport::ReadFile(finance) : std::string();
  const auto snapshot = Snapshot(kShanghaiShare);
  CByteBlock areaBefore;
  ReadStockTrend(kShanghaiShare, areaBefore);

  struct Case {
    const char* name;
    std::vector<std::byte> answer;
  };
  std::vector<Case> cases;
  {
    auto a = Answer(0x0802, kShanghaiShare, 20 + 160 * 2 - 1);
    Put32(a, 16, 2);
    cases.push_back({"finance one byte short", a});
  }
  {
    auto a = Answer(0x0301, kShanghaiShare, 156 + 8 * 10 - 1);
    Put32(a, 16, 10);
    cases.push_back({"trend one byte short", a});
  }
  {
    auto a = Answer(0x0304, kShanghaiShare, 140 + 20 * 5 - 1);
    Put32(a, 136, 5);
    cases.push_back({"trend file one byte short", a});
  }
  {
    auto a = Answer(0x0301, kShanghaiShare, 156);
    Put32(a, 16, -3);
    cases.push_back({"negative point count", a});
  }
  {
    auto a = Answer(0x0201, kShanghaiShare, 20 + 143);
    Put32(a, 16, 1);
    platform::ByteWriter w(a);
    w.Seek(20);
    foundation::WriteStockCode(w, kShanghaiShare);
    cases.push_back({"real-time row one byte short", a});
  }
  cases.push_back({"head only", Answer(0x0305, kShanghaiShare, 16)});
  cases.push_back({"two bytes", std::vector<std::byte>{std::byte{0x01}, std::byte{0x02}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLocalDataProvider::SaveAnswer(c.answer, 0);
    EXPECT_EQ(testsupport::FileExists(finance), financeBefore);
    if (financeBefore) EXPECT_EQ(testsupport::ReadFile(finance), financeBytes);
    EXPECT_FALSE(testsupport::FileExists(trendFile));
    EXPECT_TRUE(Same(Snapshot(kShanghaiShare), snapshot));
    CByteBlock area;
    ReadStockTrend(kShanghaiShare, area);
    EXPECT_TRUE(Same(area.Bytes(), areaBefore.Bytes()));
  }
}

TEST_F(AnswerSaverTest, BarSeriesAfterTheClose) {
  const StockCode code(0x1101, "600003");
  std::vector<DayRecord> bars = {Bar(20240102, 1, 2, 1, 2), Bar(20240103, 2, 3, 2, 3)};
  auto key = [&](std::int16_t units, std::int16_t kind) {
    std::vector<std::byte> bytes(20);
    platform::ByteWriter writer(bytes);
    writer.WriteI16LE(units);
    writer.Seek(10);
    writer.WriteI16LE(kind);
    foundation::WriteStockCode(writer, code);
    return bytes;
  };
  struct Case {
    const char* name;
    std::uint16_t capability;
    std::int16_t units, kind;
    int result;
  };
  const Case cases[] = {
      {"server periods: 5 days is none", 0x2000, 5, 0x10, 0},
      {"server periods: weeks", 0x2000, 7, 0x10, 1},
      {"server periods: 15 minutes", 0x2000, 3, 0x30, 1},
      {"server periods: 2 minutes is none", 0x2000, 2, 0xC0, 0},
      {"own periods: 5 days go to the day file", 0, 5, 0x10, 1},
      {"own periods: seconds are never saved", 0, 15, 0xE0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    foundation::SetServerCapabilityWord(c.capability);
    const std::int16_t units = c.units;
    const std::string path = GetDataFilePath(&code, static_cast<std::uint16_t>(c.kind), 0, {}, &units);
    QFile::remove(QString::fromStdString(path));
    EXPECT_EQ(CLocalDataProvider::SaveBarsAfterClose(key(c.units, c.kind), bars), c.result);
    std::vector<DayRecord> read;
    EXPECT_EQ(ReadBarFile(path, read), c.result == 1 ? 2u : 0u);
  }
  EXPECT_EQ(CLocalDataProvider::SaveBarsAfterClose(key(1, 0x10), {}), 0);
  EXPECT_EQ(CLocalDataProvider::SaveBarsAfterClose(std::span<const std::byte>(key(1, 0x10)).first(19), bars), 0);
}

TEST_F(AnswerSaverTest, MonitorAnswersGoToTheirHooks) {
  std::vector<std::uint16_t> cached;
  std::vector<int> started;
  InstallBarCacheHook([&](std::span<const std::byte> answer) { cached.push_back(static_cast<std::uint16_t>(I16(answer, 0))); });
  InstallMonitorStartHook([&](int argument, std::span<const std::byte>) {
    started.push_back(argument);
    return 1;
  });
  for (std::uint16_t type : {0x040C, 0x1401, 0x0A10, 0x0A03, 0x0B01}) {
    CLocalDataProvider::SaveAnswer(Answer(type, kShanghaiShare, 44), 0);
  }
  auto notice = Answer(0x0D07, kShanghaiShare, 20);
  Put32(notice, 16, 0x1400);
  CLocalDataProvider::SaveAnswer(notice, 0);
  EXPECT_EQ(cached, (std::vector<std::uint16_t>{0x040C, 0x1401, 0x0A10}));
  EXPECT_EQ(started, (std::vector<int>{1, 2, 1, 3}));
}

}  // namespace
