// What the page frame answers about one instrument on the sample store: its own finance record and
// ex-rights events (never those of another market's instrument with the same code text), formulas
// that read them (a period reference adjusted for ex-rights, COST and WINNER in the tradable
// capital), and the order in which the keyboard entry lists the instruments of a typed code
// ("KeyboardOrder.ini").

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "childframe/CZQChildFrame.h"
#include "formula/builtins/SourceFacts.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "formula/compiler/HostRecords.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/support/TestFolder.h"

namespace {

class InstrumentFactsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storeformula::OpenSampleStore();
    marketdata::LoadExRights("");
  }
  void TearDown() override {
    marketdata::SetKeyboardMarketOrder({});
    marketdata::ReleaseExRights(true);
    storeformula::CloseSampleStore();
  }
  std::intptr_t Ask(std::int32_t command, const void* argument) {
    return frame.OnHostCommand(command, reinterpret_cast<std::intptr_t>(argument));
  }

  childframe::CZQChildFrame frame;
  // The sample's Shanghai composite index and Shenzhen share share the code text 000001.
  const foundation::StockCode index{0x1100, "000001"};
  const foundation::StockCode share{0x1201, "000001"};
};

TEST_F(InstrumentFactsTest, EachInstrumentGetsOnlyItsOwnFinanceAndExRights) {
  ASSERT_NE(marketdata::FindStock(&index, false), nullptr);
  ASSERT_NE(marketdata::FindStock(&share, false), nullptr);
  const auto* shareEvents = reinterpret_cast<const marketdata::ExRightsItems*>(Ask(formula::kQueryExRights, &share));
  const auto* indexEvents = reinterpret_cast<const marketdata::ExRightsItems*>(Ask(formula::kQueryExRights, &index));
  ASSERT_NE(shareEvents, nullptr);
  ASSERT_NE(indexEvents, nullptr);
  EXPECT_FALSE(shareEvents->empty()) << "every sample share has its events";
  EXPECT_TRUE(indexEvents->empty()) << "the index took the share's events";
  EXPECT_NE(Ask(formula::kQueryFinance, &share), 0);
  EXPECT_EQ(Ask(formula::kQueryFinance, &index), 0);

  // A store of the older form (no market in the block heads) gives the same answers.
  std::string file = testsupport::ReadFile(marketdata::GetDefaultExRightsPath());
  for (std::size_t at = 12; at + 16 <= file.size();) {
    file[at] = file[at + 1] = '\0';
    at += 16;
    while (at + 4 <= file.size() && file.compare(at, 4, std::string(4, '\xFF')) != 0) at += 20;
    at += 4;
  }
  testsupport::WriteFile("Setting/default.PWR", file);
  marketdata::ReleaseExRights(true);
  ASSERT_GT(marketdata::LoadExRights(""), 0);
  EXPECT_FALSE(reinterpret_cast<const marketdata::ExRightsItems*>(Ask(formula::kQueryExRights, &share))->empty());
  EXPECT_TRUE(reinterpret_cast<const marketdata::ExRightsItems*>(Ask(formula::kQueryExRights, &index))->empty());
}

// Formulas over an instrument's day bars, the page frame answering the data source's questions.
class InstrumentFormulaTest : public InstrumentFactsTest {
 protected:
  void SetUp() override {
    InstrumentFactsTest::SetUp();
    formula::SetPublishedMaps({&formulas, nullptr, storeformula::FilledRegistry()});
    // The day close as a published formula, for a reference on day bars.
    auto* dayClose = new formula::CExpression;
    dayClose->SetName("DAYC");
    dayClose->SetKindByte(formula::kFormulaKindTech);
    dayClose->SetText("W:CLOSE;");
    formula::AddFormula(&formulas, "DAYC", dayClose);
    formula::InstallFormulaHostCallback(
        [this](std::int32_t command, std::intptr_t argument) { return frame.OnHostCommand(command, argument); });
    formula::InstallSourceFactReaders(formula::HostSourceFactReaders());
  }
  void TearDown() override {
    formula::RemoveSourceFactReaders();
    formula::InstallFormulaHostCallback(nullptr);
    formula::SetPublishedMaps({});
    formula::FreeNameMapValues(&formulas, false);
    InstrumentFactsTest::TearDown();
  }
  // Line X of the formula over the day bars of the instrument.
  std::vector<double> Over(const foundation::StockCode& code, const std::string& text) {
    const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    if (stock == nullptr) return {};
    platform::ByteWriter record;
    record.WriteZeros(20);
    foundation::WriteStockCode(record, code);
    std::vector<marketdata::DayRecord> bars = *marketdata::CLocalDataProvider::ReadAllDayBars(record.Bytes());
    formula::CZQDataSource source;
    storeformula::PrepareDayBars(source, *stock, bars);
    return storeformula::LineX(source, text);
  }
  static int Valid(const std::vector<double>& values) {
    return static_cast<int>(std::count_if(values.begin(), values.end(), [](double v) { return v != formula::InvalidValue; }));
  }
  static int NonZero(const std::vector<double>& values) {
    return static_cast<int>(std::count_if(values.begin(), values.end(),
                                          [](double v) { return v != formula::InvalidValue && std::fabs(v) > 0.005; }));
  }

  formula::ScopedHostAllocator allocator;
  formula::CFormulaNameMap formulas;
};

TEST_F(InstrumentFormulaTest, APeriodReferenceTakesOnlyTheInstrumentsOwnEvents) {
  // The day close read again through a period reference, which the data source adjusts for
  // ex-rights: the index has no events, the share has its own before each event.
  const std::string check = "X:C-\"DAYC.W#DAY\";";
  const std::vector<double> index = Over(this->index, check);
  const std::vector<double> share = Over(this->share, check);
  EXPECT_GT(Valid(index), 100);
  EXPECT_EQ(NonZero(index), 0) << "the index took the share's events";
  EXPECT_GT(Valid(share), 100);
  EXPECT_GT(NonZero(share), 0);
}

TEST_F(InstrumentFormulaTest, CostAndWinnerGiveValuesForAShareWithFinanceData) {
  for (const char* text : {"X:COST(50);", "X:WINNER(C);"}) {
    const std::vector<double> values = Over(share, text);
    EXPECT_GT(Valid(values), 100) << text;
  }
  const std::vector<double> cost = Over(share, "X:COST(50);");
  const std::vector<double> low = Over(share, "X:LLV(L,0);");
  const std::vector<double> high = Over(share, "X:HHV(H,0);");
  ASSERT_EQ(cost.size(), low.size());
  for (std::size_t i = 0; i < cost.size(); ++i) {
    if (cost[i] == formula::InvalidValue) continue;
    EXPECT_GE(cost[i], low[i] - 0.01) << i;
    EXPECT_LE(cost[i], high[i] + 0.01) << i;
  }
  // Without the host's readers a stock has no capital figure: the fault this fixes.
  formula::RemoveSourceFactReaders();
  EXPECT_EQ(Valid(Over(share, "X:COST(50);")), 0);
}

TEST_F(InstrumentFactsTest, KeyboardOrderListsTheMarketsOfItsFileFirst) {
  // Fixed fault: "KeyboardOrder.ini" was read by nothing.
  const auto firstOf = [](const std::string& typed) {
    std::vector<foundation::CStockRecord*> found;
    marketdata::FindStocksByPrefix(typed, marketdata::kFindByCode, 10, found);
    return found.empty() ? foundation::StockCode() : found.front()->Code();
  };
  childframe::LoadKeyboardOrder();
  EXPECT_EQ(firstOf("000001"), index) << "without the file, the order of the code tables";
  struct Row {
    const char* name;
    const char* file;
    foundation::StockCode first;
  } rows[] = {
      {"Shenzhen first", "[市场顺序]\r\n1=1200\r\n2=1100\r\n", share},
      {"a market class", "[市场顺序]\r\n1=2000\r\n2=1200\r\n", share},
      {"Shanghai first", "[市场顺序]\r\n1=1100\r\n", index},
      {"unreadable values are passed over", "[市场顺序]\r\n1=x\r\n2=\r\n3=1200\r\n", share},
  };
  for (const Row& row : rows) {
    testsupport::WriteFile("Setting/KeyboardOrder.ini", platform::Utf8ToGbk(row.file));
    childframe::LoadKeyboardOrder();
    EXPECT_EQ(firstOf("000001"), row.first) << row.name;
    EXPECT_EQ(firstOf("600000").marketType, 0x1101) << row.name << ": a code of one market stays found";
  }
}

}  // namespace
