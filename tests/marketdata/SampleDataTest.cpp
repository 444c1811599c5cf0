// The sample-data generator: the same seed gives the same bytes, and everything it writes loads
// through the store's readers and the code-table loaders.

#include <QtCore/QDirIterator>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/HisFinance.h"
#include "marketdata/SectorFiles.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "marketdata/MarketTables.h"
#include "marketdata/TradingSessions.h"
#include "platform/ProgramFolder.h"
#include "tools/sampledata/SampleData.h"

#include "tests/marketdata/StoreTestSupport.h"

namespace {

class SampleData : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    m_root = testsupport::ProgramFolder();
  }
  void TearDown() override {
    platform::SetProgramFolder(m_root);
    StoreTest::TearDown();
  }
  // Generates into a sub-folder from a clean process state; the folder's path.
  std::string Generate(const std::string& name, std::uint64_t seed, bool nextDay = false) {
    ResetStore();
    Reset();
    platform::SetProgramFolder(m_root + name);
    sampledata::SampleOptions options;
    options.seed = seed;
    options.nextDay = nextDay;
    std::string error;
    sampledata::SampleSummary summary;
    EXPECT_TRUE(sampledata::WriteSampleData(options, &summary, &error)) << error;
    EXPECT_EQ(summary.instruments, 38);
    EXPECT_EQ(summary.otherInstruments, 16);
    return m_root + name + "/";
  }
  static std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    QDirIterator it(QString::fromStdString(folder), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const std::string path = it.next().toStdString();
      files[path.substr(folder.size())] = testsupport::ReadFile(path);
    }
    return files;
  }
  // A contract's day bars end in its snapshot's day: open, high, low, latest and volume of the
  // snapshot, the bar before closing at the previous close; every bar is whole and in date order.
  // A forex rate's day in the store's trend: the market trades around the clock (sessions 06:00 to
  // midnight and on to 06:00), a point for the open and one a minute of its 1440, within the
  // snapshot's high and low and touching both, closing at its latest price.
  static void ExpectForexTrend(const CStockRecord& rate, const std::array<std::byte, kSnapshotRecordBytes>& record) {
    const StockCode code = rate.Code();
    const std::string text = code.GetCodeText();
    const auto word = [](const std::byte* at) {
      std::int32_t value = 0;
      std::memcpy(&value, at, sizeof value);
      return value;
    };
    const std::int32_t high = word(record.data() + kTypeBlockOffset + 4);
    const std::int32_t low = word(record.data() + kTypeBlockOffset + 8);
    const std::int32_t latest = word(record.data() + kTypeBlockOffset + 12);
    const MarketTypeEntry* entry = GetMarketTypeEntry(code.marketType);
    ASSERT_NE(entry, nullptr) << text;
    EXPECT_EQ(entry->tradingMinutes, 1440) << text;
    EXPECT_EQ(entry->sessions[0].open, 360) << text;
    EXPECT_EQ(entry->sessions[0].close, 1440) << text;
    EXPECT_EQ(entry->sessions[1].open, 0) << text;
    EXPECT_EQ(entry->sessions[1].close, 360) << text;
    EXPECT_EQ(GetTrendPointCount(code.marketType), 1441) << text;
    CByteBlock trend;
    ASSERT_EQ(ReadStockTrend(code, trend), 1441) << text;
    std::vector<std::int32_t> prices;
    for (std::size_t i = 0; i < 1441; ++i) prices.push_back(word(trend.Bytes().data() + kDataAreaHeadBytes + i * kStoreTrendPointBytes));
    EXPECT_EQ(prices.front(), rate.PreviousClose()) << text;
    EXPECT_EQ(prices.back(), latest) << text;
    EXPECT_EQ(*std::max_element(prices.begin(), prices.end()), high) << text;
    EXPECT_EQ(*std::min_element(prices.begin(), prices.end()), low) << text;
    // The rate moves through the day, not along one price.
    EXPECT_GT(std::set<std::int32_t>(prices.begin(), prices.end()).size(), 20u) << text;
  }

  static void ExpectFuturesDayBars(const CStockRecord& contract, const std::array<std::byte, kSnapshotRecordBytes>& record) {
    const StockCode code = contract.Code();
    const std::string text = code.GetCodeText();
    std::vector<DayRecord> days;
    ASSERT_GE(ReadBarFile(GetDataFilePath(&code, kKindDayBars), days), 200u) << text;
    const auto word = [&record](std::size_t at) {
      std::int32_t value = 0;
      std::memcpy(&value, record.data() + at, sizeof value);
      return value;
    };
    // The type block of the record: open, high, low, latest, volume.
    const std::size_t type = kTypeBlockOffset;
    const DayRecord& last = days.back();
    EXPECT_EQ(last.date, 20241231u) << text;
    EXPECT_EQ(last.open, word(type)) << text;
    EXPECT_EQ(last.high, word(type + 4)) << text;
    EXPECT_EQ(last.low, word(type + 8)) << text;
    EXPECT_EQ(last.close, word(type + 12)) << text;
    EXPECT_EQ(static_cast<std::int32_t>(last.volume), word(type + 16)) << text;
    EXPECT_EQ(days[days.size() - 2].close, contract.PreviousClose()) << text;
    for (std::size_t i = 0; i < days.size(); ++i) {
      const DayRecord& bar = days[i];
      if (i > 0) {
        ASSERT_LT(days[i - 1].date, bar.date) << text;
        ASSERT_LE(std::abs(bar.close - days[i - 1].close), days[i - 1].close / 20 + 1) << text << " " << bar.date;
      }
      ASSERT_GT(bar.low, 0) << text << " " << bar.date;
      ASSERT_LE(bar.low, std::min(bar.open, bar.close)) << text << " " << bar.date;
      ASSERT_GE(bar.high, std::max(bar.open, bar.close)) << text << " " << bar.date;
      ASSERT_GT(bar.volume, 0u) << text << " " << bar.date;
    }
  }
  std::string m_root;
};

TEST_F(SampleData, TheSameSeedGivesTheSameBytes) {
  const auto first = Files(Generate("a", 7));
  const auto second = Files(Generate("b", 7));
  ASSERT_GT(first.size(), 34u * 4u);
  ASSERT_EQ(first.size(), second.size());
  for (const auto& [name, bytes] : first) {
    const auto it = second.find(name);
    ASSERT_NE(it, second.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name;
  }
  const auto other = Files(Generate("c", 8));
  const std::string day = "data/国内股票-上证证券/day/600000.day";
  ASSERT_TRUE(first.count(day));
  EXPECT_NE(first.at(day), other.at(day));
}

// The same seed a day on (the test quote server's market beside the sample): every bar file of the
// sample goes on unchanged with the day after (a contract's year of bars moves on by that day),
// the finance records stay, and the code tables carry that day with the sample's last closes as
// their previous closes.
TEST_F(SampleData, ADayOnContinuesTheSampleOfTheSameSeed) {
  const auto sample = Files(Generate("s", 7));
  const auto later = Files(Generate("n", 7, true));
  int bars = 0;
  for (const auto& [name, bytes] : sample) {
    const bool barFile = name.ends_with(".day") || name.ends_with(".nmn");
    if (!barFile && name.find("FINANCE") == std::string::npos && name.find("FinancialData") == std::string::npos) continue;
    ASSERT_TRUE(later.count(name)) << name;
    const std::string& next = later.at(name);
    if (!barFile) {
      EXPECT_TRUE(next == bytes) << name;
    } else if (next.size() == bytes.size()) {
      // A contract's bars: the sample's from the second on, then the day after.
      EXPECT_TRUE(next.compare(0, next.size() - DayRecord::kSize, bytes, DayRecord::kSize) == 0) << name;
    } else {
      ASSERT_GT(next.size(), bytes.size()) << name;
      EXPECT_TRUE(next.compare(0, bytes.size(), bytes) == 0) << name;
    }
    ++bars;
  }
  EXPECT_GT(bars, 38 * 3);
  // The code tables of the day after: its date, and the sample's last closes before it.
  DestroyAllTables();
  ResetStore();
  LoadStockFiles("");
  const CMarketTable* shanghai = FindMarketTable(0x1100);
  ASSERT_NE(shanghai, nullptr);
  EXPECT_EQ(shanghai->Head().date, 20250102) << "the trading day after 2024-12-31 (New Year's Day is a holiday)";
  std::vector<CStockRecord*> stocks;
  ASSERT_EQ(GetAllStocks(&stocks, kMarketClassStock), 38);
  for (const CStockRecord* stock : stocks) {
    const StockCode code = stock->Code();
    std::vector<DayRecord> days;
    const std::string path = GetDataFilePath(&code, kKindDayBars);
    ASSERT_EQ(path.rfind(m_root + "n/", 0), 0u) << path;
    const auto file = sample.find(path.substr(m_root.size() + 2));
    ASSERT_NE(file, sample.end()) << path;
    ASSERT_TRUE(ParseBarRecords(std::as_bytes(std::span(file->second.data(), file->second.size())), days)) << path;
    ASSERT_FALSE(days.empty());
    EXPECT_EQ(days.back().date, 20241231u) << stock->GetCodeText();
    EXPECT_EQ(stock->PreviousClose(), days.back().close) << stock->GetCodeText();
  }
}

TEST_F(SampleData, TheFolderLoadsThroughTheStoresReaders) {
  Generate("p", 20240101);
  EXPECT_TRUE(sampledata::HasSampleData());
  DestroyAllTables();
  ResetStore();
  LoadPinyinAbbreviations();
  LoadStockFiles("");
  std::vector<CStockRecord*> stocks;
  ASSERT_EQ(GetAllStocks(&stocks, kMarketClassStock), 38);
  ASSERT_EQ(OpenAllMarketStores(), 9);
  // The Hong Kong markets (main board, stock options, index options: eight instruments), futures
  // (three, and one each of markets with a three-level and a five-level book) and forex (three),
  // every instrument with a snapshot.
  for (const auto& [marketClass, count] : {std::pair{kMarketClassHongKong, 8}, std::pair{kMarketClassFutures, 5},
                                           std::pair{kMarketClassForex, 3}}) {
    std::vector<CStockRecord*> others;
    ASSERT_EQ(GetAllStocks(&others, marketClass), count) << marketClass;
    for (const CStockRecord* other : others) {
      std::array<std::byte, kSnapshotRecordBytes> record{};
      EXPECT_TRUE(ReadStockSnapshot(other->Code(), record)) << other->GetCodeText();
      EXPECT_GT(other->PreviousClose(), 0) << other->GetCodeText();
      if (marketClass == kMarketClassFutures) ExpectFuturesDayBars(*other, record);
      if (marketClass == kMarketClassForex) ExpectForexTrend(*other, record);
    }
  }
  ASSERT_GT(LoadCurrentFinance(""), 0);
  ASSERT_GT(LoadExRights(""), 0);

  int withEvents = 0;
  for (const CStockRecord* stock : stocks) {
    const StockCode code = stock->Code();
    const std::string text = code.GetCodeText();
    EXPECT_EQ(FindStock(&code, false), stock) << text;
    EXPECT_FALSE(stock->GetName().empty()) << text;
    std::vector<DayRecord> days;
    ASSERT_GT(ReadBarFile(GetDataFilePath(&code, kKindDayBars), days), 2400u) << text;
    EXPECT_EQ(days.back().date, 20241231u);
    EXPECT_EQ(stock->PreviousClose(), days[days.size() - 2].close) << text;
    // Every close stays within the daily limit of the day's reference: the close before, taken
    // ex-rights on the day of an event.
    std::vector<const ExRightsItem*> events;
    CopyExRightsRecords(&code, events);
    for (std::size_t i = 1; i < days.size(); ++i) {
      ASSERT_LT(days[i - 1].date, days[i].date) << text;
      ASSERT_LE(days[i].low, days[i].high) << text;
      double reference = days[i - 1].close;
      for (const ExRightsItem* event : events) {
        if (static_cast<std::uint32_t>(event->date) == days[i].date) {
          reference = (reference / 1000 + event->addend) / event->divisor * 1000;
        }
      }
      // The limit price is the nearest on the step: half a step beyond ten per cent.
      ASSERT_LE(std::abs(days[i].close - reference), reference / 10 + 5) << text << " " << days[i].date;
    }
    // Every traded price lies on the step of the instrument: a cent, a thousandth for B shares and
    // funds.
    const std::int32_t step = IsSubType(code, kSubTypeBShare) || IsSubType(code, kSubTypeFund) ? 1 : 10;
    const auto onStep = [step](const DayRecord& bar) {
      return bar.open % step == 0 && bar.high % step == 0 && bar.low % step == 0 && bar.close % step == 0;
    };
    EXPECT_TRUE(std::all_of(days.begin(), days.end(), onStep)) << text;
    std::vector<DayRecord> minutes;
    EXPECT_EQ(ReadBarFile(GetDataFilePath(&code, kKindMinuteBars), minutes), 5u * 240u) << text;
    EXPECT_TRUE(std::all_of(minutes.begin(), minutes.end(), onStep)) << text;
    EXPECT_EQ(ReadBarFile(GetDataFilePath(&code, kKindFiveMinuteBars), minutes), 20u * 48u) << text;
    EXPECT_EQ(DayOfDateKey(minutes.back().date), 20241231u);

    std::array<std::byte, kSnapshotRecordBytes> record{};
    EXPECT_TRUE(ReadStockSnapshot(code, record)) << text;
    // The snapshot's open, high, low and latest price (the type block at 40).
    for (std::size_t word = 0; word < 4; ++word) {
      std::int32_t price = 0;
      std::memcpy(&price, record.data() + 40 + 4 * word, sizeof price);
      EXPECT_EQ(price % step, 0) << text << " word " << word;
    }
    CByteBlock trend;
    EXPECT_EQ(ReadStockTrend(code, trend), 241) << text;

    CIndexedDayFile ticks;
    ASSERT_TRUE(ticks.Open(GetDataFilePath(&code, kKindTicks), kDayFileTagTicks) && ticks.Load());
    CByteBlock items;
    EXPECT_TRUE(ticks.ReadItems(&items, nullptr, 0, -1, 0, 20241231)) << text;
    EXPECT_EQ(items.Length(), 240 * 24);

    const bool share = IsSubType(code, kSubTypeAShare) || IsSubType(code, kSubTypeBShare);
    // Shares carry their finance, funds their units (tradable ones for the turnover) and no
    // earnings; indices and bonds nothing.
    const bool fund = IsSubType(code, kSubTypeFund);
    const FinanceRecord* finance = FindFinanceRecord(&code);
    EXPECT_EQ(finance != nullptr, share || fund) << text;
    if (fund && finance != nullptr) {
      EXPECT_GT(GetFinanceValue(finance, &code), 0) << text;
      EXPECT_EQ(finance->words[35], 0.0f) << text;
    }
    HisFinanceSet history;
    // History files are named by the code text: the index 000001 shares the stock 000001's.
    if (share) {
      EXPECT_EQ(LoadHisFinanceFile(text, history), 1) << text;
    }
    if (!events.empty()) ++withEvents;
  }
  EXPECT_GT(withEvents, 10);
  std::vector<StockCode> members;
  EXPECT_GT(ReadSectorCodes(members, "沪市精选"), 0);
  for (const StockCode& member : members) EXPECT_NE(FindStock(&member, false), nullptr);
  // The pinyin initials let the keyboard search find names.
  EXPECT_NE(FindStockByText("pfyh", 0, kFindByAbbreviation, false), nullptr);
}

}  // namespace
