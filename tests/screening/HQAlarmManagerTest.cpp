#include "screening/HQAlarmManager.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/DamagedFiles.h"
#include "tests/screening/AlarmRecords.h"
#include "tests/support/TestFolder.h"

namespace screening {
namespace {

using alarmtest::Answer;
using alarmtest::Bytes;
using alarmtest::Parsed;
using alarmtest::Quote;
using alarmtest::Trading;

const foundation::StockCode kListed(0x1101, "600000");
const foundation::StockCode kOther(0x1101, "600036");

// A manager that knows one stock with a previous close of 10.000 and lists it with break prices
// 9.500 and 10.500.
class AlarmManagerTest : public ::testing::Test {
 protected:
  AlarmManagerTest() {
    manager.SetFactsLookup([](const foundation::StockCode&, int timeIndex) {
      AlarmStockFacts facts;
      facts.found = true;
      facts.previousClose = 10000;
      facts.priceDivisor = 1000;
      facts.tradingMinutes = 241;
      facts.hitTime = 930 + timeIndex;
      return facts;
    });
    manager.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
  }

  CHQAlarmManager manager;
};

struct EvaluateCase {
  const char* name;
  std::uint32_t mask;
  Quote quote;
  const char* reasons;  // null: no hit
};

TEST_F(AlarmManagerTest, EvaluateJoinsTheReasonsInTheirOrder) {
  Quote suspended;
  suspended.code = kListed;
  Quote falling = Trading(kListed, 9300);
  Quote bids = Trading(kListed, 10100);
  bids.bidVolume = 90000;
  bids.askVolume = 10000;
  const EvaluateCase cases[] = {
      {"a stock not listed", kDefaultAlarmKindMask, Trading(kOther, 20000), nullptr},
      {"suspension beats the crossed break price", kDefaultAlarmKindMask | alarm_kind::kSuspension, suspended, "停板预警"},
      {"suspension off, a quote without a price raises nothing", kDefaultAlarmKindMask, suspended, nullptr},
      {"upper break and a 6 % rise", alarm_kind::kRise, Trading(kListed, 10600), "冲破上破价预警|涨幅预警"},
      {"with every kind, the new high comes last", kDefaultAlarmKindMask, Trading(kListed, 10600),
       "冲破上破价预警|涨幅预警|创新高预警"},
      {"exactly 5 % is no rise", alarm_kind::kRise, Trading(kListed, 10500), nullptr},
      {"lower break and a 7 % fall", alarm_kind::kFall | alarm_kind::kRise, falling, "冲破下破价预警|跌幅预警"},
      {"bid ratio 80 and difference 800 hands", alarm_kind::kBidRatio | alarm_kind::kBidAskDifference, bids,
       "委差预警|委比预警"},
      {"nothing enabled, inside the break prices", 0, Trading(kListed, 10100), nullptr},
  };
  for (const EvaluateCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHQAlarmManager fresh;
    fresh.SetFactsLookup([](const foundation::StockCode&, int) {
      AlarmStockFacts facts;
      facts.found = true;
      facts.previousClose = 10000;
      return facts;
    });
    fresh.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
    fresh.SetKindMask(c.mask);
    AlarmHit hit;
    hit.reasons = "stale";
    EXPECT_EQ(fresh.Evaluate(Parsed(c.quote), hit), c.reasons != nullptr ? 1 : 0);
    if (c.reasons != nullptr) EXPECT_EQ(hit.reasons, c.reasons);
    else EXPECT_EQ(hit.reasons, "stale");
  }
}

TEST_F(AlarmManagerTest, AStockNotListedChangesNothing) {
  const std::string before = manager.Serialize();
  EXPECT_EQ(manager.EvaluateAnswer(Bytes(Answer({Trading(kOther, 30000)}))), 0);
  EXPECT_EQ(manager.Serialize(), before);
  EXPECT_TRUE(manager.Hits().empty());
}

TEST_F(AlarmManagerTest, TheSameQuoteTwiceAddsOneHit) {
  // A new high is news only once: without that kind the second quote gives the same hit.
  manager.SetKindMask(kDefaultAlarmKindMask & ~alarm_kind::kNewHigh);
  Quote quote = Trading(kListed, 10600);
  quote.timeIndex = 5;
  quote.latestVolume = 300;
  quote.totalVolume = 10000000;  // the trade's share of the day stays below 0.1 %
  const std::string answer = Answer({quote});
  EXPECT_EQ(manager.EvaluateAnswer(Bytes(answer)), 1);
  EXPECT_EQ(manager.EvaluateAnswer(Bytes(answer)), 0);
  ASSERT_EQ(manager.Hits().size(), 1u);
  const AlarmHit& hit = manager.Hits()[0];
  EXPECT_EQ(hit.code, kListed);
  EXPECT_EQ(hit.time, 935);
  EXPECT_DOUBLE_EQ(hit.price, 10.6);
  EXPECT_EQ(hit.hands, 3);
  EXPECT_EQ(hit.reasons, "冲破上破价预警|涨幅预警");
  EXPECT_EQ(manager.FindItem(kListed)->lastVolume, 10000000);
  manager.ClearHits();
  EXPECT_TRUE(manager.Hits().empty());
}

TEST_F(AlarmManagerTest, ANewHighIsReportedOncePerNewPrice) {
  manager.SetKindMask(alarm_kind::kNewHigh | alarm_kind::kNewLow);
  const std::pair<std::int32_t, const char*> steps[] = {
      {10200, "创新高预警"}, {10200, nullptr}, {10100, nullptr}, {10300, "创新高预警"}, {9900, "创新低预警"}, {9900, nullptr},
  };
  for (const auto& [price, reasons] : steps) {
    SCOPED_TRACE(price);
    AlarmHit hit;
    EXPECT_EQ(manager.Evaluate(Parsed(Trading(kListed, price)), hit), reasons != nullptr ? 1 : 0);
    if (reasons != nullptr) EXPECT_EQ(hit.reasons, reasons);
  }
  EXPECT_EQ(manager.FindItem(kListed)->highest, 10300);
  EXPECT_EQ(manager.FindItem(kListed)->lowest, 9900);
}

TEST_F(AlarmManagerTest, AQuoteWithoutAPriceRaisesNothingAndKeepsTheLow) {
  // Before the open a stock's quote has volume fields but no price yet.
  manager.SetKindMask(kDefaultAlarmKindMask);
  AlarmHit hit;
  ASSERT_EQ(manager.Evaluate(Parsed(Trading(kListed, 9900)), hit), 1);
  EXPECT_EQ(manager.FindItem(kListed)->lowest, 9900);
  for (const std::int32_t price : {0, -10}) {
    SCOPED_TRACE(price);
    Quote quote = Trading(kListed, price);
    quote.totalVolume = 20000;
    hit = AlarmHit{};
    EXPECT_EQ(manager.Evaluate(Parsed(quote), hit), 0);
    EXPECT_EQ(hit.reasons, "");
    EXPECT_EQ(manager.FindItem(kListed)->lowest, 9900);
    EXPECT_EQ(manager.FindItem(kListed)->lastVolume, 20000);
  }
  EXPECT_EQ(manager.EvaluateAnswer(Bytes(Answer({Trading(kListed, 0)}))), 0);
  EXPECT_TRUE(manager.Hits().empty());
  // The next priced quote is tested as before.
  EXPECT_EQ(manager.Evaluate(Parsed(Trading(kListed, 9800)), hit), 1);
  EXPECT_EQ(hit.reasons, "创新低预警");
}

TEST_F(AlarmManagerTest, NoPreviousCloseMeansNoRiseOrFall) {
  manager.SetFactsLookup([](const foundation::StockCode&, int) { return AlarmStockFacts{}; });
  manager.SetKindMask(alarm_kind::kRise | alarm_kind::kFall | alarm_kind::kVolumeRatio);
  AlarmHit hit;
  EXPECT_EQ(manager.Evaluate(Parsed(Trading(kListed, 10400)), hit), 0);
}

TEST_F(AlarmManagerTest, AHugeVolumeGivesAFiniteVolumeRatio) {
  manager.SetFactsLookup([](const foundation::StockCode&, int) {
    AlarmStockFacts facts;
    facts.found = true;
    facts.previousClose = 10000;
    facts.fiveDayVolume = 1;
    facts.tradingMinutes = 241;
    return facts;
  });
  manager.SetKindMask(alarm_kind::kVolumeRatio);
  Quote quote = Trading(kListed, 10100);
  quote.totalVolume = 0xFFFFFFF0u;  // the product overflows 32 and nearly 64 bits in integers
  AlarmHit hit;
  EXPECT_EQ(manager.Evaluate(Parsed(quote), hit), 1);
  EXPECT_EQ(hit.reasons, "量比预警");
}

TEST(AlarmStoreTest, AnEmptyListSaves96Bytes) {
  CHQAlarmManager manager;
  const std::string path = testsupport::ProgramFolder() + "Setting/HqAlarm.Dat";
  ASSERT_EQ(manager.Save(path), 1);
  EXPECT_EQ(testsupport::ReadFile(path).size(), 96u);
  CHQAlarmManager loaded;
  EXPECT_EQ(loaded.Load(path), 1);
  EXPECT_EQ(loaded.ItemCount(), 0);
  EXPECT_EQ(loaded.KindMask(), kDefaultAlarmKindMask);
}

TEST(AlarmStoreTest, ThreeStocksRoundTripWithMaskThresholdsAndPopUp) {
  const std::string path = testsupport::ProgramFolder() + "Setting/HqAlarm.Dat";
  {
    CHQAlarmManager manager(path);
    manager.SetKindMask(alarm_kind::kRise | alarm_kind::kSuspension);
    manager.SetThreshold(AlarmThreshold::kBidRatio, 61.5);
    manager.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
    manager.AddItem(HQAlarmStockItem::Make(kOther, 7, 30.5, 0.1, 1000));
    manager.AddItem(HQAlarmStockItem::Make(foundation::StockCode(0x1201, "000001"), -1, 12.0, 0.05, 100));
    SetAlarmPopupOnHit(1);
  }
  SetAlarmPopupOnHit(0);
  CHQAlarmManager loaded(path);
  EXPECT_EQ(AlarmPopupOnHit(), 1);
  EXPECT_EQ(loaded.KindMask(), alarm_kind::kRise | alarm_kind::kSuspension);
  EXPECT_DOUBLE_EQ(loaded.Threshold(AlarmThreshold::kBidRatio), 61.5);
  EXPECT_DOUBLE_EQ(loaded.Threshold(AlarmThreshold::kRise), 5.0);
  ASSERT_EQ(loaded.ItemCount(), 3);
  EXPECT_EQ(loaded.ItemAt(1)->code, kOther);
  EXPECT_DOUBLE_EQ(loaded.ItemAt(1)->upper, 30.5 + 3.05);
  EXPECT_EQ(loaded.ItemAt(1)->lastVolume, 7);
  EXPECT_EQ(loaded.ItemAt(2)->highest, 1200);
  EXPECT_EQ(loaded.ItemAt(2)->code, foundation::StockCode(0x1201, "000001"));
  SetAlarmPopupOnHit(0);
}

TEST(AlarmStoreTest, DamagedFilesReadWithinTheirBytesAndStayOnDisk) {
  CHQAlarmManager source;
  source.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
  source.AddItem(HQAlarmStockItem::Make(kOther, -1, 30.0, 0.05, 1000));
  const std::string whole = source.Serialize();
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::string path = testsupport::WriteFile("Setting/cut.Dat", whole.substr(0, length));
    CHQAlarmManager manager;
    EXPECT_EQ(manager.Load(path), 0) << length;
    EXPECT_LE(manager.ItemCount(), 2);
    EXPECT_TRUE(testsupport::FileExists(path)) << "a damaged store is kept, not deleted";
  }
  std::string huge = whole;
  huge[80] = '\0';
  huge[81] = '\0';
  huge[82] = '\0';
  huge[83] = '\x80';  // a count of 2^31
  std::string longCode = whole;
  longCode[92] = static_cast<char>(200);  // the first code's length byte
  for (const std::string& bytes : {huge, longCode}) {
    CHQAlarmManager manager;
    EXPECT_EQ(manager.Load(testsupport::WriteFile("Setting/bad.Dat", bytes)), 0);
    EXPECT_EQ(manager.ItemCount(), 0);
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string bytes(static_cast<std::size_t>(random() % 300), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    CHQAlarmManager manager;
    manager.Load(testsupport::WriteFile("Setting/random.Dat", bytes));
  }
}

// A damaged store was once written over by the close with an empty list, without a word: it is
// kept beside, the alarms start from the defaults, and the user is told once what was reset.
TEST(AlarmStoreTest, ADamagedStoreIsKeptAsideAndTheResetTold) {
  CHQAlarmManager source;
  source.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
  source.SetKindMask(5);
  const std::string cut = source.Serialize().substr(0, 90);
  const std::string path = testsupport::WriteFile("Setting/HqAlarm.Dat", cut);
  std::vector<std::string> told;
  foundation::InstallDamagedFileTeller([&told](const std::string& text) { told.push_back(text); });
  {
    CHQAlarmManager manager(path);
    EXPECT_EQ(manager.ItemCount(), 0);
    EXPECT_EQ(manager.KindMask(), kDefaultAlarmKindMask);
  }
  EXPECT_EQ(testsupport::ReadFile(path + ".damaged"), cut);
  EXPECT_NE(testsupport::ReadFile(path), cut) << "the close wrote a whole store";
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("HqAlarm.Dat 已损坏，已另存为 HqAlarm.Dat.damaged"), std::string::npos) << told[0];
  foundation::InstallDamagedFileTeller({});
}

TEST_F(AlarmManagerTest, AnswersAreReadWithinTheirBytes) {
  const std::string whole = Answer({Trading(kListed, 10600), Trading(kOther, 10600)});
  for (std::size_t length = 0; length < whole.size(); ++length) {
    CHQAlarmManager cut;
    cut.AddItem(HQAlarmStockItem::Make(kOther, -1, 10.0, 0.05, 1000));
    // The second record is cut: its stock never hits.
    EXPECT_EQ(cut.EvaluateAnswer(Bytes(whole.substr(0, length))), 0) << length;
  }
  EXPECT_EQ(manager.EvaluateAnswer(Bytes(Answer({Trading(kListed, 10600)}, 0x0201, 0x7FFFFFFF))), 1);
  EXPECT_EQ(manager.EvaluateAnswer({}), 0);
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::string bytes = whole;
    for (int i = 0; i < 8; ++i) bytes[static_cast<std::size_t>(random()) % bytes.size()] = static_cast<char>(random());
    manager.EvaluateAnswer(Bytes(bytes));
  }
}

TEST(AlarmTextTest, DecimalTextAllowsOnePointAndALeadingMinus) {
  for (const char* good : {"", "0", "12.5", "-1", ".5", "5."}) EXPECT_TRUE(IsDecimalText(good)) << good;
  for (const char* bad : {"1.2.3", "1-2", "abc", "1e5", " 1", "--1"}) EXPECT_FALSE(IsDecimalText(bad)) << bad;
}

TEST(AlarmRunStateTest, TheItemsAreHandedOutOnlyWhileTheAlarmsRun) {
  CHQAlarmManager manager;
  manager.AddItem(HQAlarmStockItem::Make(kListed, -1, 10.0, 0.05, 1000));
  std::vector<HQAlarmStockItem*> items;
  SetAlarmRunState(-1);
  EXPECT_EQ(manager.CopyItemsTo(items), 0);
  EXPECT_TRUE(items.empty());
  SetAlarmRunState(1);
  EXPECT_EQ(manager.CopyItemsTo(items), 1);
  EXPECT_EQ(items.size(), 1u);
  SetAlarmRunState(-1);
}

}  // namespace
}  // namespace screening
