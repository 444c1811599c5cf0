// The data source: preparing series from bars, lending them safely, flags and chains, signal keys
// and listed names, the host query from workers, ex-rights adjustment, finance and real-time
// fields, and index bars aligned to an instrument's bars.

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler/CZQDataSource.h"
#include "formula/compiler/HostRecords.h"
#include "platform/Messages.h"
#include "platform/Threads.h"
#include "platform/Window.h"
#include "tests/formula/builtins/MarketHostFixture.h"

namespace formulatest {
namespace {

using formula::CZQDataSource;
using formula::InvalidValue;
using formula::LowestValue;
using marketdata::DayRecord;

std::vector<double> SeriesOf(CZQDataSource& source, std::uint16_t id) {
  std::vector<double> values;
  const formula::FormulaValue* series = source.GetSeries(id);
  for (std::int32_t i = 0; series != nullptr && i < source.GetBarCount(); ++i) values.push_back(series[i].GetValue());
  return values;
}

constexpr std::uint32_t kMissing = 0x7FFFFFFF;

TEST(DataSourcePrepare, FieldsUnitsAndMissingWords) {
  DayRecord full = MakeBar(20240115, 1010, 1100, 990, 1050, 250, 7000);
  full.reference = 1234;
  DayRecord noHigh = full;
  noHigh.high = static_cast<std::int32_t>(kMissing);
  noHigh.reference = 0;
  const std::vector<DayRecord> bars = {full, noHigh};

  CZQDataSource source;
  ASSERT_EQ(source.Prepare(bars.data(), 2, 100, 10, 0, 100, 2), 1);
  EXPECT_EQ(source.GetBarCount(), 2);
  EXPECT_EQ(SeriesOf(source, formula::kFieldOpen), (std::vector<double>{10.10, 10.10}));
  // The missing high leaves the fresh array's InvalidValue; the other fields still get values.
  EXPECT_EQ(SeriesOf(source, formula::kFieldHigh), (std::vector<double>{11.0, InvalidValue}));
  EXPECT_EQ(SeriesOf(source, formula::kFieldClose), (std::vector<double>{10.50, 10.50}));
  // Volume in whole units: 250 shares at 100 a unit are 2.
  EXPECT_EQ(SeriesOf(source, formula::kFieldVolume), (std::vector<double>{2.0, 2.0}));
  EXPECT_EQ(SeriesOf(source, formula::kFieldAmount), (std::vector<double>{700.0, 700.0}));
  EXPECT_EQ(SeriesOf(source, formula::kFieldDate), (std::vector<double>{20240115.0, 20240115.0}));
  // Net value: word / 1000, and no value for a word that is not above 0.
  EXPECT_EQ(SeriesOf(source, formula::kFieldNetValue), (std::vector<double>{1.234, InvalidValue}));
  EXPECT_EQ(source.GetSeries(9), nullptr);

  // One field alone: a word of 0 is a value, the missing word is InvalidValue.
  CZQDataSource single;
  single.Prepare(bars.data(), 2, 0, 0, 0, 0, 0, formula::kFieldNetValue);
  EXPECT_EQ(SeriesOf(single, formula::kFieldNetValue), (std::vector<double>{1.234, 0.0}));
  single.Prepare(bars.data(), 2, 0, 0, 0, 100, 0, formula::kFieldHigh);
  EXPECT_EQ(SeriesOf(single, formula::kFieldHigh), (std::vector<double>{11.0, InvalidValue}));
  EXPECT_EQ(single.GetSeries(formula::kFieldClose), nullptr);
}

// Preparing the volume alone divided it without dropping the remainder, while preparing every
// field counted whole units: one rule now, in both ways.
TEST(DataSourcePrepare, VolumeIsCountedInWholeUnitsEitherWay) {
  struct Case {
    std::uint32_t word;
    std::int32_t unit;
    double volume;
  };
  const Case cases[] = {
      {250, 100, 2.0},
      {99, 100, 0.0},
      {7, 1, 7.0},
      {3000000000u, 1000, 3000000.0},  // the word is unsigned
      {4294967295u, 7, 613566756.0},
      {250, -5, 250.0},  // a unit below 1 counts as 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.word << " / " << c.unit);
    DayRecord bar = MakeBar(20240115, 1010, 1100, 990, 1050, 0, 7000);
    bar.volume = c.word;
    CZQDataSource every;
    every.Prepare(&bar, 1, c.unit, 10, 0, 100, 2);
    EXPECT_EQ(SeriesOf(every, formula::kFieldVolume), std::vector<double>{c.volume});
    CZQDataSource alone;
    alone.Prepare(&bar, 1, c.unit, 10, 0, 100, 2, formula::kFieldVolume);
    EXPECT_EQ(SeriesOf(alone, formula::kFieldVolume), std::vector<double>{c.volume});
  }
}

// Fixed fault: preparing one field for more bars left the other fields' arrays shorter than the
// bar count that their readers take for their length.
TEST(DataSourcePrepare, OneFieldForMoreBarsKeepsTheOthersAsLongAsTheBars) {
  std::vector<DayRecord> bars;
  for (std::uint32_t i = 0; i < 3000; ++i) bars.push_back(MakeBar(20240101, 100, 100, 100, 100));
  CZQDataSource source;
  source.Prepare(bars.data(), 2, 1, 1, 0, 100, 2);
  source.Prepare(bars.data(), 3, 0, 0, -1, 0, -1, formula::kFieldNetValue);
  EXPECT_EQ(SeriesOf(source, formula::kFieldClose), (std::vector<double>{1.0, 1.0, InvalidValue}));
  source.Prepare(bars.data(), 3000, 0, 0, -1, 0, -1, formula::kFieldNetValue);
  EXPECT_EQ(SeriesOf(source, formula::kFieldClose).size(), 3000u);
  EXPECT_EQ(SeriesOf(source, formula::kFieldClose)[1], 1.0);
  source.Prepare(nullptr, 0, 0, 0, -1, 0, -1);
  EXPECT_EQ(source.GetSeries(formula::kFieldClose), nullptr);
  EXPECT_TRUE(source.IsEmpty());
}

TEST(DataSourcePrepare, AppendConvertsOnlyTheNewBars) {
  std::vector<DayRecord> bars;
  for (std::uint32_t i = 0; i < 120; ++i) bars.push_back(MakeBar(20240101 + i, 100, 100, 100, 100));
  CZQDataSource source;
  source.Prepare(bars.data(), 100, 1, 1, 0, 100, 2);
  for (DayRecord& bar : bars) bar.close = 200;
  source.Prepare(bars.data(), 120, 0, 0, -1, 0, -1, 0, true);
  const std::vector<double> closes = SeriesOf(source, formula::kFieldClose);
  ASSERT_EQ(closes.size(), 120u);
  EXPECT_EQ(closes[99], 1.0);
  EXPECT_EQ(closes[100], 2.0);
  // The same count again converts every bar.
  source.Prepare(bars.data(), 120, 0, 0, -1, 0, -1, 0, true);
  EXPECT_EQ(SeriesOf(source, formula::kFieldClose)[0], 2.0);
}

// The fields of an every-field preparation are made when first read: from the bars as they were
// handed in (the caller may change or free them next), with the units of that preparation, also
// when another preparation comes before the first read.
TEST(DataSourcePrepare, FieldsAreMadeFromTheBarsAsPrepared) {
  struct Case {
    const char* name;
    std::uint16_t next;  // the field of a one-field preparation before the first read; 0: none
    bool append;         // an every-field append of a third bar before the first read
  };
  const Case cases[] = {
      {"read after the caller's bars are gone", 0, false},
      {"one field prepared again first", formula::kFieldHigh, false},
      {"bars appended first", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQDataSource source;
    {
      std::vector<DayRecord> bars = {MakeBar(20240102, 1000, 1100, 900, 1050, 300, 7000),
                                     MakeBar(20240103, 1050, 1200, 1000, 1100, 500, 8000)};
      bars[1].low = static_cast<std::int32_t>(kMissing);
      source.Prepare(bars.data(), 2, 100, 10, 0, 100, 2);
      // The caller reuses its bars: the source holds what it was given.
      for (DayRecord& bar : bars) bar = MakeBar(20990101, 1, 1, 1, 1, 1, 1);
      if (c.next != 0) source.Prepare(bars.data(), 2, 0, 0, -1, 1, -1, c.next);
      if (c.append) {
        bars.push_back(MakeBar(20240104, 1100, 1100, 1100, 1200, 700, 9000));
        source.Prepare(bars.data(), 3, 0, 0, -1, 0, -1, 0, true);
      }
    }
    std::vector<double> closes = {10.5, 11.0};
    std::vector<double> lows = {9.0, InvalidValue};
    std::vector<double> volumes = {3.0, 5.0};
    if (c.append) {
      closes.push_back(12.0);
      lows.push_back(11.0);
      volumes.push_back(7.0);
    }
    EXPECT_EQ(SeriesOf(source, formula::kFieldClose), closes);
    EXPECT_EQ(SeriesOf(source, formula::kFieldLow), lows);
    EXPECT_EQ(SeriesOf(source, formula::kFieldVolume), volumes);
    if (c.next == formula::kFieldHigh) EXPECT_EQ(SeriesOf(source, formula::kFieldHigh), (std::vector<double>{1.0, 1.0}));
  }
}

// A source that borrows the caller's bars makes its fields from them while the caller keeps them,
// copies them before a host query (whose host reads bars into the caller's buffer here, in a new
// place), makes missing what waits for bars it was told to release, and copies outside a scope.
TEST(DataSourcePrepare, BorrowedBarsAreCopiedBeforeAHostQueryAndReleasedWithoutBeingRead) {
  static std::vector<DayRecord>* buffer = nullptr;
  formula::InstallFormulaHostCallback([](std::int32_t, std::intptr_t) -> std::intptr_t {
    // The host reads other bars into the buffer, which moves.
    std::vector<DayRecord> other(buffer->size() * 4, MakeBar(20990101, 1, 1, 1, 1, 1, 1));
    buffer->swap(other);
    return 0;
  });
  const std::vector<DayRecord> given = {MakeBar(20240102, 1000, 1100, 900, 1050, 300, 7000),
                                        MakeBar(20240103, 1050, 1200, 1000, 1100, 500, 8000)};
  struct Case {
    const char* name;
    bool scope;
    bool query;
    bool release;
  };
  const Case cases[] = {
      {"borrowed and read", true, false, false},
      {"borrowed, copied before a query", true, true, false},
      {"borrowed and released", true, false, true},
      {"copied outside a scope", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DayRecord> bars = given;
    buffer = &bars;
    CZQDataSource source;
    std::optional<formula::BorrowedBarsScope> scope;
    if (c.scope) scope.emplace(source);
    ASSERT_EQ(source.PrepareBorrowed(bars.data(), 2, 100, 10, 0, 100, 2), 1);
    EXPECT_EQ(SeriesOf(source, formula::kFieldHigh), (std::vector<double>{11.0, 12.0})) << "made before";
    if (c.query) CZQDataSource::Query(nullptr, 1);
    if (c.release) source.ReleaseBorrowedBars();
    const bool missing = c.release;
    EXPECT_EQ(SeriesOf(source, formula::kFieldClose),
              missing ? (std::vector<double>{InvalidValue, InvalidValue}) : (std::vector<double>{10.5, 11.0}));
    double date = 0;
    ASSERT_TRUE(source.ReadBarValue(formula::kFieldDate, 1, &date));
    EXPECT_EQ(date, missing ? InvalidValue : 20240103.0);
    EXPECT_EQ(SeriesOf(source, formula::kFieldHigh), (std::vector<double>{11.0, 12.0})) << "made fields stay";
  }
  formula::InstallFormulaHostCallback(nullptr);
}

// Fixed fault: a close array lent to a calculation dangled once the source was prepared again
// with more bars than its storage held.
TEST(DataSourcePrepare, LentArraysStayReadableAfterPreparingAgain) {
  std::vector<DayRecord> bars;
  for (std::uint32_t i = 0; i < 5000; ++i) bars.push_back(MakeBar(20000101 + i, 100, 100, 100, 100 + i));
  CZQDataSource source;
  source.Prepare(bars.data(), 10, 1, 1, 0, 100, 2);
  const formula::FormulaValue* lent = source.GetSeries(formula::kFieldClose);
  source.Prepare(bars.data(), 5, 1, 1, 0, 100, 2);
  EXPECT_EQ(source.GetSeries(formula::kFieldClose), lent) << "a smaller count reuses the storage";
  source.Prepare(bars.data(), 5000, 1, 1, 0, 100, 2);
  ASSERT_NE(source.GetSeries(formula::kFieldClose), lent);
  // Read under the address sanitizer: the old storage is still the source's.
  EXPECT_EQ(lent[4].GetValue(), 1.04);
  EXPECT_EQ(source.GetSeries(formula::kFieldClose)[4999].GetValue(), 50.99);
  // Appending beyond the grown storage keeps the values already converted.
  std::vector<DayRecord> more = bars;
  for (std::uint32_t i = 0; i < 30000; ++i) more.push_back(MakeBar(20000101 + i, 1, 1, 1, 1));
  source.Prepare(more.data(), 35000, 0, 0, -1, 0, -1, 0, true);
  EXPECT_EQ(source.GetSeries(formula::kFieldClose)[4999].GetValue(), 50.99);
  EXPECT_EQ(source.GetSeries(formula::kFieldClose)[34999].GetValue(), 0.01);
}

TEST(DataSourceState, PeriodCodeSignalKeysAndListedNames) {
  CZQDataSource source;
  formula::PeriodRecord period;
  period.periodCode = 9;
  period.count = 5;
  period.unit = 2;
  source.SetCurrentStock(formula::StockCode{0x1101, "600000"}, period);
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int32_t type = 0;
  EXPECT_EQ(source.GetPeriodCode(&first, &second, &type), 11);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 5);
  EXPECT_EQ(type, 9);
  EXPECT_EQ(source.BuildSignalKey(7, 9), "600000-2-5-9-7-9");
  EXPECT_EQ(source.RegisterSignalKey(7, 9), 1);
  EXPECT_EQ(source.RegisterSignalKey(7, 9), 0);
  EXPECT_EQ(source.RegisterSignalKey(7, 8), 1);
  EXPECT_EQ(CZQDataSource().BuildSignalKey(1, 2), "-1--1-0-1-2");

  const std::time_t now = std::time(nullptr);
  const auto dateOf = [](std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return std::to_string((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  };
  source.AddListedName("today:" + dateOf(now));
  source.AddListedName("yesterday:" + dateOf(now - 86400));
  source.AddListedName("always");
  EXPECT_TRUE(source.IsNameListed("today"));
  EXPECT_FALSE(source.IsNameListed("yesterday"));
  EXPECT_TRUE(source.IsNameListed("always"));
  EXPECT_FALSE(source.IsNameListed("alway"));
  source.ClearListedNames();
  EXPECT_FALSE(source.IsNameListed("always"));
}

TEST(DataSourceState, ChainForwardsStateAndAnswersFlags) {
  CZQDataSource shared(0x120000);
  CZQDataSource chart(0x10000);
  formula::DataSourceLink same;
  same.Link(&chart, &chart, 1);
  EXPECT_EQ(chart.GetChainedSource(), nullptr) << "a source is never linked to itself";
  {
    formula::DataSourceLink link;
    link.Link(&shared, &chart, 1);
    EXPECT_EQ(chart.GetChainedSource(), &shared);
    EXPECT_EQ(shared.GetLinkedSource(1), &chart);
    EXPECT_TRUE(chart.IsLinkMode(1));
    // Flag tests are answered by the end of the chain.
    EXPECT_EQ(chart.TestFlag(0x20000), 0x20000u);
    EXPECT_EQ(chart.TestFlag(0x10000), 0u);
    chart.SetFlag(0x40000);
    EXPECT_EQ(shared.GetOptions() & 0x40000, 0x40000u);
    chart.SetCurrentStock(formula::StockCode{0x1201, "000001"}, formula::PeriodRecord{6, 1, 16, -1});
    EXPECT_EQ(shared.GetCodeText(), "000001");
    const std::vector<DayRecord> bars = {MakeBar(20240102, 1, 1, 1, 1)};
    chart.Prepare(bars.data(), 1, 1, 1, 0, 1, 0);
    EXPECT_EQ(shared.GetBarCount(), 1);
  }
  EXPECT_EQ(shared.GetLinkedSource(1), nullptr) << "the link's end clears the back-link";
  EXPECT_EQ(chart.GetChainedSource(), &shared);
}

// The host window that answers the price-unit query on the user-interface thread.
class HostWindow : public platform::Window {
 public:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == platform::RegisterMessage("Compile Data") && wParam == formula::kQueryPriceUnit && lParam != 0) {
      return 1000;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

// Fixed fault: a worker's host query waited for the user-interface thread while that thread
// waited for the worker.
TEST(DataSourceQuery, WorkerQueryWhileTheInterfaceWaitsForIt) {
  HostWindow window;
  formula::SetFormulaHostWindow(window.Handle());
  const foundation::StockCode code(0x1101, "600000");
  std::atomic<std::intptr_t> answer{-1};
  platform::Thread worker;
  ASSERT_TRUE(worker.Start([&] { answer = CZQDataSource::Query(&code, formula::kQueryPriceUnit); }));
  EXPECT_TRUE(worker.WaitForEnd(60000));
  EXPECT_EQ(answer.load(), 1000);
  formula::SetFormulaHostWindow(0);
  EXPECT_EQ(CZQDataSource::Query(&code, formula::kQueryPriceUnit), 0) << "no host answers 0";
}

class AdjustTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostInstrument& stock = host.Add(0x1101, "600000");
    // A ten-for-ten bonus on 2024-01-10 and a cash dividend of 0.5 on 2024-01-20.
    stock.exRights.push_back(std::make_unique<marketdata::ExRightsItem>(
        marketdata::ExRightsItem::Make(20240110, 1.0f, 0.0f, 0.0f, 0.0f)));
    stock.exRights.push_back(std::make_unique<marketdata::ExRightsItem>(
        marketdata::ExRightsItem::Make(20240120, 0.0f, 0.0f, 0.0f, 0.5f)));
    marketdata::ExRightsItem skipped = marketdata::ExRightsItem::Make(20240125, 1.0f, 0.0f, 0.0f, 0.0f);
    skipped.inUse = 0;
    stock.exRights.push_back(std::make_unique<marketdata::ExRightsItem>(skipped));
  }

  std::vector<double> AdjustedCloses(std::uint32_t mode, std::vector<std::uint32_t>* volumes = nullptr) {
    CZQDataSource source(mode);
    PrepareStock(source, bars);
    std::vector<DayRecord> copy = bars;
    EXPECT_EQ(source.AdjustBars(copy), 1);
    source.Reprepare(copy.data(), static_cast<std::int32_t>(copy.size()));
    if (volumes != nullptr) {
      for (const DayRecord& bar : copy) volumes->push_back(bar.volume);
    }
    return SeriesOf(source, formula::kFieldClose);
  }

  MarketHost host;
  const std::vector<DayRecord> bars = BarsOnDates({20240108, 20240110, 20240119, 20240122}, {2000, 1040, 1060, 1000});
};

TEST_F(AdjustTest, ForwardAdjustmentMatchesAHandComputation) {
  std::vector<std::uint32_t> volumes;
  // 20.00 → (20 / 2) − 0.5; 10.40 − 0.5; 10.60 − 0.5; the last bar is after both events.
  EXPECT_EQ(AdjustedCloses(formula::kSourceForwardAdjust, &volumes), (std::vector<double>{9.50, 9.90, 10.10, 10.00}));
  EXPECT_EQ(volumes, (std::vector<std::uint32_t>{2000, 1000, 1000, 1000}));
}

// Fixed fault: backward adjustment applied the forward transformation to the bars after an event.
TEST_F(AdjustTest, BackwardAdjustmentUndoesTheEventsUpToEachBar) {
  std::vector<std::uint32_t> volumes;
  // 10.40 × 2; 10.60 × 2; (10.00 + 0.5) × 2; the first bar is before both events.
  EXPECT_EQ(AdjustedCloses(formula::kSourceBackwardAdjust, &volumes),
            (std::vector<double>{20.00, 20.80, 21.20, 21.00}));
  EXPECT_EQ(volumes, (std::vector<std::uint32_t>{1000, 500, 500, 500}));
}

// Fixed fault: adjusted prices were truncated, so 9.875 became 9.87 (and 9.90, held as
// 989.999..., became 9.89).
TEST_F(AdjustTest, AdjustedPricesAreRounded) {
  HostInstrument& other = host.Add(0x1101, "600001");
  other.exRights.push_back(std::make_unique<marketdata::ExRightsItem>(
      marketdata::ExRightsItem::Make(20240120, 0.0f, 0.0f, 0.0f, 0.125f)));
  CZQDataSource source(formula::kSourceForwardAdjust);
  PrepareStock(source, bars, 6, 0x1101, "600001");
  DayRecord bar = MakeBar(20240110, 1000, 1000, 1000, 1000);
  EXPECT_EQ(source.AdjustBar(bar), 1);
  EXPECT_EQ(bar.close, 988);
  CZQDataSource plain(0);
  EXPECT_EQ(plain.AdjustBar(bar), 0);
  EXPECT_EQ(bar.close, 988);
}

TEST(DataSourceAdjust, OnePriceOrScaledValueByOneEvent) {
  marketdata::ExRightsItem item;
  item.divisor = 1.25f;
  item.addend = -0.5f;
  double price = 10.5;
  CZQDataSource::AdjustPrice(&item, &price);
  EXPECT_DOUBLE_EQ(price, (10.5 - 0.5) / 1.25);
  const struct {
    float divisor;
    std::int32_t value;
    std::int32_t count;
    std::int32_t expected;
  } rows[] = {
      {1.25f, 1050, 100, static_cast<std::int32_t>((1050 + 100 * -0.5) / 1.25 * 100)},
      {0.0f, 1050, 100, 1000},  // no ratio: only the addend
      {1.0f, 2000000000, 100, 2147483647},  // the whole part stays a 32-bit number
  };
  for (const auto& row : rows) {
    item.divisor = row.divisor;
    std::int32_t value = row.value;
    EXPECT_EQ(CZQDataSource::AdjustScaled(&item, &value, row.count), 1);
    EXPECT_EQ(value, row.expected) << row.divisor;
  }
  price = 3.0;
  CZQDataSource::AdjustPrice(nullptr, &price);
  EXPECT_EQ(price, 3.0);
  std::int32_t untouched = 7;
  EXPECT_EQ(CZQDataSource::AdjustScaled(nullptr, &untouched, 1), 0);
  EXPECT_EQ(untouched, 7);
}

TEST(DataSourceState, ScreeningRecordComesFromTheInstalledResolver) {
  CZQDataSource source;
  source.SetCurrentStock(formula::StockCode{0x1101, "600000"}, formula::PeriodRecord{});
  EXPECT_EQ(source.ResolveScreeningRecord(), nullptr) << "no screening engine: no record";
  static std::string seen;
  static int record = 0;
  formula::InstallScreeningRecordResolver([](const formula::StockCode& code) -> void* {
    seen = code.code;
    return &record;
  });
  EXPECT_EQ(source.ResolveScreeningRecord(), &record);
  EXPECT_EQ(seen, "600000");
  const formula::StockCode other{0x1201, "000001"};
  source.ResolveScreeningRecord(&other);
  EXPECT_EQ(seen, "000001");
  EXPECT_EQ(source.GetScreeningRecord(), &record);
  formula::InstallScreeningRecordResolver(nullptr);
}

formula::DynaQuoteRecord SampleQuote() {
  formula::DynaQuoteRecord q;
  q.code = foundation::StockCode(0x1101, "600000");
  q.previousClose = 1000;
  q.averageVolume5 = 10000;
  q.elapsedMinutes = 119;
  q.currentVolume = 250;
  q.outerVolume = 7345;
  q.innerVolume = 5000;
  q.open = 1010;
  q.high = 1100;
  q.low = 990;
  q.last = 1050;
  q.totalVolume = 12345;
  q.amount = 1296225.0f;
  q.bidPrice = {1049, 1048, 1047, 0, 0};
  q.bidVolume = {300, 200, 100, 0, 0};
  q.askPrice = {1051, 1052, 1053, 0, 0};
  q.askVolume = {100, 100, 100, 0, 0};
  q.handSize = 100;
  q.capital = 5e8;
  q.earningsPerShare = 0.5;
  q.dayMinutes = 240;
  return q;
}

TEST(DynaField, EveryNumberNamesItsReportField) {
  const formula::DynaQuoteRecord q = SampleQuote();
  struct Row {
    std::int32_t field;
    double expected;
  };
  const Row rows[] = {
      {3, 10.0},   {10059, 10.0}, {4, 10.10},  {5, 11.0},     {6, 9.90},   {7, 10.50},  {10049, 10.50},
      {8, 123},    {9, 2},        {10, 129.6225}, {11, 105.0}, {12, 0.5},  {13, 11.0},  {14, 5.0},
      {15, 100.0 / 3.0}, {16, 3}, {17, 2.469}, {18, 3},       {25, 3},     {26, 2},     {27, 1},
      {19, 1},     {31, 1},       {32, 1},     {33, 1},       {20, 10.49}, {28, 10.49}, {29, 10.48},
      {30, 10.47}, {21, 10.51},   {34, 10.51}, {35, 10.52},   {36, 10.53}, {22, 50},    {23, 73},
      {37, 12345.0 / 50000.0 / 10000.0}, {38, 100}, {39, 21.0}, {43, 1052},
      {1, LowestValue}, {24, LowestValue}, {40, LowestValue}, {44, LowestValue}, {-1, LowestValue},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(formula::GetDynaField(q, row.field, 100.0), row.expected, 1e-9) << "field " << row.field;
  }
  // A price unit of 0 counts as 1, a hand below 1 as 100.
  formula::DynaQuoteRecord noHand = q;
  noHand.handSize = 0;
  EXPECT_EQ(formula::GetDynaField(noHand, 8, 0.0), 123.0);
  EXPECT_EQ(formula::GetDynaField(noHand, 7, 0.0), 1050.0);
}

// Fixed fault: the average price of a quote without volume was an infinity.
TEST(DynaField, QuotientsWithoutABaseHaveNoValue) {
  formula::DynaQuoteRecord q = SampleQuote();
  q.totalVolume = 0;
  EXPECT_EQ(formula::GetDynaField(q, 11, 100.0), LowestValue);
  q = SampleQuote();
  q.askVolume = {200, 200, 200, 0, 0};
  EXPECT_EQ(formula::GetDynaField(q, 15, 100.0), LowestValue) << "equal sides";
  q = SampleQuote();
  q.previousClose = 0;
  EXPECT_EQ(formula::GetDynaField(q, 13, 100.0), LowestValue);
  EXPECT_EQ(formula::GetDynaField(q, 14, 100.0), LowestValue);
  q = SampleQuote();
  q.averageVolume5 = 0;
  EXPECT_EQ(formula::GetDynaField(q, 17, 100.0), LowestValue);
  q = SampleQuote();
  q.earningsPerShare = 0.0;
  EXPECT_EQ(formula::GetDynaField(q, 39, 100.0), LowestValue);
  q = SampleQuote();
  q.capital = 0.0;
  EXPECT_EQ(formula::GetDynaField(q, 37, 100.0), 0.0);
}

TEST(DataSourceFinance, FieldsItemsCapitalAndQuotes) {
  MarketHost host;
  HostInstrument& stock = host.Add(0x1101, "600000");
  stock.finance = std::make_unique<marketdata::FinanceRecord>();
  for (std::size_t k = 1; k < 40; ++k) stock.finance->words[k] = static_cast<float>(k) * 1.5f;
  stock.finance->words[9] = 3000.5f;
  stock.quote = std::make_unique<formula::DynaQuoteRecord>(SampleQuote());
  HostInstrument& bShare = host.Add(0x1102, "900901");
  bShare.finance = std::make_unique<marketdata::FinanceRecord>(*stock.finance);
  host.Add(0x1100, "1A0001");
  host.AddMember("银行", "600000");

  CZQDataSource source;
  PrepareStock(source, {MakeBar(20240102, 1, 1, 1, 1)});
  EXPECT_EQ(source.GetFinanceItem(1), 4.5);
  EXPECT_EQ(source.GetFinanceItem(-1), 1.5);
  EXPECT_EQ(source.GetFinanceItem(37), 58.5);
  EXPECT_EQ(source.GetFinanceItem(38), LowestValue);
  EXPECT_EQ(source.GetFinanceItem(-2), LowestValue);
  EXPECT_EQ(source.GetFinanceField(11151), 4.5);
  EXPECT_EQ(source.GetFinanceField(11172), 18.0);
  EXPECT_EQ(source.GetFinanceField(11160), LowestValue);
  EXPECT_EQ(host.Count(formula::kQueryFinance), 1) << "the block is fetched once";
  EXPECT_EQ(source.GetCapital(), 300050.0);
  EXPECT_EQ(source.GetDynaValue(7), 10.50);
  EXPECT_EQ(source.GetDynaValue(7, "600001"), LowestValue);
  EXPECT_TRUE(source.IsInBlock("600000", "银行"));
  EXPECT_FALSE(source.IsInBlock("600001", "银行"));
  // Fixed fault: a source moved to another instrument answered with the previous one's finance.
  source.SetCurrentStock(formula::StockCode{0x1101, "600009"}, formula::PeriodRecord{6, 1, 16, -1});
  EXPECT_EQ(source.GetFinanceItem(1), LowestValue);

  const struct {
    std::uint16_t type;
    const char* code;
    double capital;
  } capitals[] = {{0x1102, "900901", 10.5 * 100.0}, {0x1100, "1A0001", 0.0}, {0x1101, "600009", LowestValue}};
  for (const auto& row : capitals) {
    CZQDataSource other;
    PrepareStock(other, {MakeBar(20240102, 1, 1, 1, 1)}, 6, row.type, row.code);
    EXPECT_EQ(other.GetCapital(), row.capital) << row.code;
  }
  EXPECT_EQ(CZQDataSource().GetCapital(), 0.0);
}

TEST(DataSourceIndex, IndexOfTheInstrumentsExchange) {
  const struct {
    const char* start;
    std::uint16_t instrumentType;
    const char* expected;
  } rows[] = {{"1A0001", 0x1201, "2A01"}, {"1A0001", 0x1101, "1A0001"}, {"2A01", 0x1101, "1A0001"},
              {"2A01", 0x1201, "2A01"},   {"399001", 0x1101, "399001"}};
  for (const auto& row : rows) {
    CZQDataSource instrument;
    instrument.SetCurrentStock(formula::StockCode{row.instrumentType, "000001"}, formula::PeriodRecord{6, 1, 16, -1});
    CZQDataSource index(formula::StockCode{0, row.start}, 0x120000);
    index.SetIndexSource(&instrument);
    EXPECT_EQ(index.GetCodeText(), row.expected) << row.start << " " << row.instrumentType;
    EXPECT_EQ(index.GetLinkedSource(0), &instrument);
  }
}

TEST(DataSourceIndex, IndexBarsAlignToTheInstrumentsBars) {
  MarketHost host;
  host.Add(0x1100, "1A0001").bars =
      BarsOnDates({20240101, 20240102, 20240103, 20240105, 20240108, 20240109}, {100, 200, 300, 500, 800, 900});
  CZQDataSource instrument;
  // No index bar on the 4th (the next one stands in) and none on or after the 10th (the last
  // matched one does).
  PrepareStock(instrument, BarsOnDates({20240102, 20240103, 20240104, 20240105, 20240108, 20240110},
                                       {1, 1, 1, 1, 1, 1}));
  CZQDataSource* index = instrument.GetAlignedIndexSource();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(SeriesOf(*index, formula::kFieldClose), (std::vector<double>{2, 3, 5, 5, 8, 8}));
  EXPECT_EQ(SeriesOf(*index, formula::kFieldDate),
            (std::vector<double>{20240102, 20240103, 20240105, 20240105, 20240108, 20240108}));
  // Loaded once while the instrument's bars stay as they are.
  const int fetched = host.Count(formula::kQueryBars);
  EXPECT_EQ(instrument.GetAlignedIndexSource(), index);
  EXPECT_EQ(host.Count(formula::kQueryBars), fetched);

  // Before the first index bar: every instrument bar up to it takes it.
  host.Add(0x1100, "1A0001").bars = BarsOnDates({20240104, 20240105}, {400, 500});
  PrepareStock(instrument, BarsOnDates({20240101, 20240102, 20240103, 20240104, 20240105}, {1, 1, 1, 1, 1}));
  index = instrument.GetAlignedIndexSource();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(host.Count(formula::kQueryBars), fetched + 1);
  EXPECT_EQ(SeriesOf(*index, formula::kFieldClose), (std::vector<double>{4, 4, 4, 4, 5}));
}

// A reference to the instrument's own code in its own period takes the bars the instrument holds
// (the day the live quotes moved included), not the store's older copy; another code still comes
// from the store.
TEST(DataSourceIndex, AReferenceToTheInstrumentItselfTakesItsHeldBars) {
  MarketHost host;
  host.Add(0x1101, "600000").bars = BarsOnDates({20240102, 20240103}, {1000, 1272});
  host.Add(0x1101, "600001").bars = BarsOnDates({20240102, 20240103}, {500, 600});
  const std::vector<DayRecord> held = BarsOnDates({20240102, 20240103}, {1000, 1279});
  CZQDataSource instrument;
  PrepareStock(instrument, held);
  const struct {
    const char* code;
    std::uint16_t period;
    std::vector<double> closes;
    int storeQueries;
  } rows[] = {{"600000", 6, {10.00, 12.79}, 0}, {"600001", 6, {5.00, 6.00}, 1}};
  for (const auto& row : rows) {
    CZQDataSource reference;
    formula::PeriodRecord period;
    period.periodCode = row.period;
    period.count = 1;
    reference.SetCurrentStock(formula::StockCode{0x1101, row.code}, period);
    reference.AttachHost(&instrument);
    const int before = host.Count(formula::kQueryBars);
    ASSERT_EQ(reference.LoadBars(row.code, 0), 1) << row.code;
    EXPECT_EQ(SeriesOf(reference, formula::kFieldClose), row.closes) << row.code << " " << row.period;
    EXPECT_EQ(host.Count(formula::kQueryBars) - before, row.storeQueries) << row.code << " " << row.period;
  }
}

TEST(DataSourceIndex, LoadFailuresLeaveNoSeries) {
  CZQDataSource instrument;
  PrepareStock(instrument, {MakeBar(20240102, 1, 1, 1, 1)});
  CZQDataSource index(formula::StockCode{0, "1A0001"}, 0x120000);
  index.SetIndexSource(&instrument);
  EXPECT_EQ(index.LoadIndexBars("", 0), -1) << "no host";
  MarketHost host;
  EXPECT_EQ(index.LoadIndexBars("", 0), 0) << "unknown code";
  CZQDataSource noStock;
  noStock.SetIndexSource(&instrument);
  EXPECT_EQ(noStock.LoadIndexBars("", 0), -2);
  CZQDataSource empty;
  index.SetIndexSource(&empty);
  EXPECT_EQ(index.LoadIndexBars("", 0), -1) << "no instrument bars";
  EXPECT_TRUE(index.IsEmpty());
  EXPECT_EQ(instrument.GetAlignedIndexSource(), nullptr);
}

}  // namespace
}  // namespace formulatest
