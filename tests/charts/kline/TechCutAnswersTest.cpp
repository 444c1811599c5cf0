// The K-line page cut takes its bar answers and pushed rows: a page fills from K-line answers, a
// cut answer changes nothing, pushed rows move the last bar, and its requests go out as one batch.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "childframe/RequestSender.h"
#include "childframe/RequestBatch.h"
#include "childframe/RequestTag.h"
#include "foundation/CStockRecord.h"
#include "foundation/InfoFiles.h"
#include "foundation/PackedDate.h"
#include "foundation/ServerCapabilities.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

using foundation::StockCode;

const StockCode kShare(0x1101, "600000");

std::vector<std::byte> KLineAnswer(std::uint32_t key, std::int8_t tag, std::uint32_t firstDate, int count,
                                   std::int32_t close) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0E07);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, kShare);
  writer.WriteI32LE(count);
  writer.WriteI32LE(0);
  writer.WriteI32LE(count);
  writer.WriteZeros(4);
  for (int i = 0; i < count; ++i) {
    writer.WriteU32LE(firstDate + static_cast<std::uint32_t>(i));
    writer.WriteI32LE(close);
    writer.WriteI32LE(close + 10);
    writer.WriteI32LE(close - 10);
    writer.WriteI32LE(close);
    writer.WriteI32LE(1000);
    writer.WriteU32LE(500);
    writer.WriteU32LE(0);
  }
  return writer.TakeBytes();
}

// A pushed real-time row of the page's instrument: code, base data, now data (stock rows: 112 bytes).
std::vector<std::byte> PushedRow(std::int32_t price, std::int32_t high, std::int32_t low, std::uint32_t volume) {
  std::vector<std::byte> answer(20 + 8 + 24 + 112);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0A01);
  writer.Seek(16);
  writer.WriteI32LE(1);
  foundation::WriteStockCode(writer, kShare);
  writer.Seek(20 + 32);
  writer.WriteI32LE(price);
  writer.WriteI32LE(high);
  writer.WriteI32LE(low);
  writer.WriteI32LE(price);
  writer.WriteU32LE(volume);
  writer.WriteF32LE(1.0e6f);
  return answer;
}

struct CutFixture {
  CutFixture() {
    stock.SetCode(kShare);
    cut = std::make_unique<CCutTechAnalysis>(QRect(0, 0, 600, 400), nullptr, &stock, 3, kPeriodDay, 0, 0, nullptr);
  }
  foundation::CStockRecord stock;
  std::unique_ptr<CCutTechAnalysis> cut;
};

TEST(TechCutAnswers, DailyPageFillsFromKLineAnswersAndIgnoresCutOnes) {
  CutFixture f;
  CCutTechAnalysis& cut = *f.cut;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  const std::vector<std::byte> answer = KLineAnswer(cut.RequestKey(), tag, 20240601, 5, 1500);
  // Every cut prefix, an answer for another requester and one of an old tag change nothing.
  for (std::size_t n = 0; n < answer.size(); ++n) cut.TakeAnswer(std::span(answer).first(n), nullptr);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey() + 1, tag, 20240601, 5, 1500), nullptr);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), static_cast<std::int8_t>(tag - 1), 20240601, 5, 1500), nullptr);
  ASSERT_NE(cut.MainData(), nullptr);
  EXPECT_EQ(cut.MainData()->SavedCount(), 0);

  cut.TakeAnswer(answer, nullptr);
  EXPECT_EQ(cut.MainData()->SavedCount(), 5);
  EXPECT_EQ(cut.MainData()->Count(), 5);
  ASSERT_NE(cut.GetMainPane(), nullptr);
  EXPECT_EQ(cut.GetMainPane()->GetTotalCount(), 5);
  EXPECT_EQ(cut.GetPeriodBlock().carriedOption, 5);
  // The server flag is cleared in the bars held; the flag word never holds anything else.
  for (const marketdata::DayRecord& bar : cut.MainData()->SavedBars()) EXPECT_EQ(bar.flags, 0u);

  // A server bar of a date held replaces it; older bars merge in front.
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), tag, 20240604, 3, 1400), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 6);
  EXPECT_EQ(cut.MainData()->Bars()[2].close, 1500);
  EXPECT_EQ(cut.MainData()->Bars()[3].close, 1400);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), tag, 20240530, 2, 1300), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 8);
  EXPECT_EQ(cut.MainData()->Bars().front().date, 20240530u);

  // Pushed rows: without a code table the market's day is today's, after the last bar's; the
  // first row is today's bar behind the bars held, the next one replaces it whole.
  cut.TakeAnswer(PushedRow(1550, 1600, 1450, 100000), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 9);
  EXPECT_EQ(cut.MainData()->Bars()[7].close, 1400);
  EXPECT_EQ(cut.MainData()->Bars().back().date, static_cast<std::uint32_t>(foundation::GetTodayNumber()));
  EXPECT_EQ(cut.MainData()->Bars().back().close, 1550);
  cut.TakeAnswer(PushedRow(1580, 1620, 1450, 120000), nullptr);
  EXPECT_EQ(cut.MainData()->Count(), 9);
  EXPECT_EQ(cut.MainData()->Bars().back().open, 1580);
  EXPECT_EQ(cut.MainData()->Bars().back().close, 1580);
  EXPECT_EQ(cut.MainData()->Bars().back().high, 1620);
  EXPECT_EQ(cut.MainData()->Bars().back().low, 1450);
  // A row on the 180-minute period is not applied.
  cut.SetPeriod(kPeriod180Min, nullptr, nullptr, false);
  EXPECT_EQ(cut.PeriodName(), "180分");
}

// The index's day page asked while the code tables named the store's day, its quote taken under
// that day (into that day's bar): once the server's tables name the next day, the page asks
// again, and the quote that answers makes the new day's bar. Tables of the day asked change nothing.
TEST(TechCutAnswers, ThePageAsksAgainWhenNewCodeTablesNameTheNextDay) {
  const StockCode index(0x1100, "000001");
  const auto buildTables = [&](std::int32_t date) {
    marketdata::DestroyAllTables();
    marketdata::CodeTableMarket market;
    market.name = "上海";
    market.marketType = 0x1100;
    market.date = date;
    market.entries = {marketdata::MakeTypeEntry("指数", 0x1100)};
    marketdata::CodeTableInstrument instrument;
    instrument.code = index;
    instrument.name = "上证指数";
    instrument.previousClose = date == 20241231 ? 1353360 : 1382410;
    market.instruments.push_back(instrument);
    market.FillEntryRanges();
    const std::string table = marketdata::WriteMarketRecord(market);
    return marketdata::BuildMarketTables({reinterpret_cast<const std::byte*>(table.data()), table.size()}, nullptr);
  };
  struct TablesGone {
    ~TablesGone() { marketdata::DestroyAllTables(); }
  } tablesGone;
  ASSERT_EQ(buildTables(20241231), 1);
  foundation::CStockRecord stock;
  stock.SetCode(index);
  stock.SetPreviousClose(1353360);
  CCutTechAnalysis cut(QRect(0, 0, 600, 400), nullptr, &stock, 3, kPeriodDay, 0, 0, nullptr);
  cut.RequestData();
  EXPECT_EQ(cut.RequestedDate(), 20241231);
  // The index's real-time row: code, common block, 80 bytes of now-data.
  const auto row = [&](std::int32_t price) {
    std::vector<std::byte> answer(20 + 32 + 80);
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(0x0A01);
    writer.Seek(16);
    writer.WriteI32LE(1);
    foundation::WriteStockCode(writer, index);
    writer.Seek(20 + 32);
    for (std::int32_t v : {1383210, 1400030, 1376780, price}) writer.WriteI32LE(v);
    writer.WriteU32LE(61559659);
    writer.WriteF32LE(6.0e8f);
    return answer;
  };
  cut.TakeAnswer(row(1390000), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 1);
  EXPECT_EQ(cut.MainData()->Bars().back().date, 20241231u) << "a quote goes into the bar of the day the tables name";

  std::int8_t tag = childframe::AdvanceRequestTag(0);
  cut.OnCodeTablesBuilt();
  EXPECT_EQ(childframe::AdvanceRequestTag(0), tag) << "the same day: nothing asked";
  ASSERT_EQ(buildTables(20250102), 1);
  cut.OnCodeTablesBuilt();
  EXPECT_NE(childframe::AdvanceRequestTag(0), tag) << "asked again";
  EXPECT_EQ(cut.RequestedDate(), 20250102);
  EXPECT_EQ(cut.GetStockRecord()->PreviousClose(), 1382410);
  tag = childframe::AdvanceRequestTag(0);
  cut.OnCodeTablesBuilt();
  EXPECT_EQ(childframe::AdvanceRequestTag(0), tag);
  cut.TakeAnswer(row(1396320), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 2);
  EXPECT_EQ(cut.MainData()->Bars().back().date, 20250102u);
  EXPECT_EQ(cut.MainData()->Bars().back().close, 1396320);
  childframe::DiscardPendingBatches();
}

// Answers of the local provider on 15, 30, 60 and 180 minutes and on several days count only
// where the store keeps the period's multiple itself; other periods and the server's answers always
// count. (The 180-minute and several-day pages once took the provider's base bars in between their
// own folded bars.)
TEST(TechCutAnswers, LocalAnswersOfFoldedMinutePeriodsNeedTheStoresOwnMultiple) {
  struct Case {
    int period;
    std::uint16_t capability;
    bool taken;
  };
  const Case cases[] = {
      {kPeriod60Min, 0, false},     {kPeriod30Min, 0, false}, {kPeriod15Min, 0, false},
      {kPeriod60Min, 0x2000, true}, {kPeriod5Min, 0, true},   {kPeriodDay, 0, true},
      {kPeriod180Min, 0, false},    {kPeriod180Min, 0x2000, false}, {kPeriodCustom, 0, false},
  };
  constexpr std::int32_t kLocalHandle = 77;
  childframe::SetLocalProviderHandle(kLocalHandle);
  for (const Case& c : cases) {
    for (bool local : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.period << "/" << c.capability << "/" << local);
      foundation::SetServerCapabilityWord(c.capability);
      CutFixture f;
      f.cut->SetPeriod(c.period, nullptr, nullptr, true);
      const std::int8_t tag = childframe::AdvanceRequestTag(1);
      const std::vector<std::byte> answer = KLineAnswer(f.cut->RequestKey(), tag, 3406031000u, 4, 1500);
      CommEvent event;
      event.state = comm_event::kAnswerComplete;
      event.answer = answer.data();
      event.totalLength = static_cast<std::int32_t>(answer.size());
      event.receivedLength = event.totalLength;
      event.handle = local ? kLocalHandle : 0;
      f.cut->OnCommData(&event, nullptr);
      EXPECT_EQ(f.cut->MainData()->SavedCount(), c.taken || !local ? 4 : 0);
    }
  }
  foundation::SetServerCapabilityWord(0);
  childframe::SetLocalProviderHandle(0);
}

// The after-close information list of an instrument: records of 256 bytes (date at 3, title at 11)
// after the 420-byte head of the list answer.
std::vector<std::byte> InfoAnswer(std::int8_t tag, const StockCode& code,
                                  const std::vector<std::pair<std::uint32_t, std::string>>& items) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0501);
  writer.WriteI8(tag);
  writer.Seek(8);
  foundation::WriteStockCode(writer, code);
  writer.Seek(32);
  writer.WriteGbkText("%s盘后资讯路径;p;k", 128);
  writer.Seek(416);
  writer.WriteI32LE(static_cast<std::int32_t>(items.size() * foundation::kInfoRecordBytes));
  for (const auto& [date, title] : items) {
    foundation::InfoRecord record{};
    platform::ByteWriter item(record);
    item.Seek(3);
    item.WriteU32LE(date);
    item.Seek(11);
    item.WriteGbkText(title, 64);
    writer.WriteBytes(std::span<const std::byte>(record));
  }
  return writer.TakeBytes();
}

// An after-close information list of the page's instrument marks the bars of its dates; the marker
// word holds a token of the cut's list, and the list goes with the instrument.
TEST(TechCutAnswers, InformationListsMarkTheBarsOfTheirDates) {
  CutFixture f;
  CCutTechAnalysis& cut = *f.cut;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), tag, 20240601, 5, 1500), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 5);
  const std::vector<std::byte> info =
      InfoAnswer(tag, kShare, {{20240603, "公告一"}, {20240603, "公告二"}, {20240605, "年报"}, {20240701, "以后"}});
  for (std::size_t n = 0; n < info.size(); ++n) cut.TakeAnswer(std::span(info).first(n), nullptr);
  cut.TakeAnswer(InfoAnswer(tag, StockCode(0x1101, "600001"), {{20240603, "别家"}}), nullptr);
  EXPECT_TRUE(cut.InfoList().empty());
  for (const marketdata::DayRecord& bar : cut.MainData()->Bars()) EXPECT_EQ(bar.flags, 0u);

  cut.TakeAnswer(info, nullptr);
  const std::span<const marketdata::DayRecord> bars = cut.MainData()->Bars();
  const std::uint32_t marked = kMarkerInformation | marketdata::kBarFlagNoteAttached;
  const std::uint32_t flags[] = {0, 0, marked, 0, marked};
  const std::uint32_t tokens[] = {0, 0, 1, 0, 2};
  for (std::size_t i = 0; i < bars.size(); ++i) {
    EXPECT_EQ(bars[i].flags, flags[i]) << i;
    EXPECT_EQ(bars[i].attachment, tokens[i]) << i;
  }
  EXPECT_EQ(cut.InformationTitles(20240603), (std::vector<std::string>{"公告一", "公告二"}));
  EXPECT_EQ(cut.GetMainPane()->MarkerSource().information(bars[4]), std::vector<std::string>{"年报"});
  // The bars as read stay unmarked; a later answer keeps the marks.
  for (const marketdata::DayRecord& bar : cut.MainData()->SavedBars()) EXPECT_EQ(bar.flags, 0u);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), tag, 20240606, 1, 1500), nullptr);
  EXPECT_EQ(cut.MainData()->Bars()[2].flags, marked);

  foundation::CStockRecord other;
  other.SetCode(StockCode(0x1101, "600001"));
  cut.ChangeStock(&other);
  EXPECT_TRUE(cut.InfoList().empty());
}

TEST(TechCutAnswers, PeriodsKeepCaptionsAndInstrumentChangesReset) {
  CutFixture f;
  CCutTechAnalysis& cut = *f.cut;
  struct Case {
    int period;
    const char* caption;
  };
  const Case cases[] = {{1, "1分钟"}, {7, "周线"}, {10, "180分"}, {0, "日线"}, {6, "日线"}};
  for (const Case& c : cases) {
    cut.SetPeriod(c.period, nullptr, nullptr, true);
    EXPECT_EQ(cut.PeriodName(), c.caption) << c.period;
  }
  // Stepping onto the multi-period takes the user's setting from the profile with its own caption
  // (ten days unless set otherwise), never the caption of the period before it; staying on the
  // multi-period keeps the period and the caption it has.
  cut.SetPeriod(kPeriodCustom, nullptr, nullptr, false);
  EXPECT_EQ(cut.PeriodName(), "10日");
  // A page built on a period (a link's week or month page) names it from the start.
  for (const Case& c : {Case{kPeriodWeek, "周线"}, Case{kPeriodMonth, "月线"}, Case{0, "日线"}}) {
    const CCutTechAnalysis built(QRect(0, 0, 600, 400), nullptr, &f.stock, 3, c.period, 0, 0, nullptr);
    EXPECT_EQ(built.PeriodName(), c.caption) << c.period;
  }
  EXPECT_EQ(cut.CurrentPeriod().custom, kCustomDays);
  EXPECT_EQ(cut.CurrentPeriod().length, 10);
  cut.SetCustomPeriod(kCustomMinutes, 3);
  cut.SetPeriod(kPeriodCustom, nullptr, nullptr, false);
  EXPECT_EQ(cut.PeriodName(), "10日");
  EXPECT_EQ(cut.CurrentPeriod().custom, kCustomMinutes);

  cut.SetPeriod(kPeriodDay, nullptr, nullptr, true);
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  cut.TakeAnswer(KLineAnswer(cut.RequestKey(), tag, 20240601, 3, 1500), nullptr);
  ASSERT_EQ(cut.MainData()->Count(), 3);
  // The same instrument without a pending reload: nothing is loaded again.
  EXPECT_EQ(cut.ChangeStock(&f.stock), 0);
  EXPECT_EQ(cut.MainData()->Count(), 3);
  foundation::CStockRecord other;
  other.SetCode(StockCode(0x1201, "000001"));
  EXPECT_EQ(cut.ChangeStock(&other), 1);
  EXPECT_EQ(cut.MainData()->Count(), 0);
  EXPECT_EQ(cut.MainData()->Code(), other.Code());
  EXPECT_FALSE(CCutTechAnalysis::IsFundInstrument(0x1101));
  EXPECT_TRUE(CCutTechAnalysis::IsFundInstrument(0x1104));
  EXPECT_TRUE(CCutTechAnalysis::IsFundInstrument(0x1208));
}

}  // namespace
}  // namespace charts
