// The quote report table: its rows by market and sector, its columns (the built-in set, named
// sets, the ranking column), sorting after a title click, the rankings from the menu and the keys,
// the layout written back, titles, the "序" title icon and the creation by class name.

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "charts/draw/CChartDC.h"
#include "foundation/NibbleText.h"
#include "grids/framework/ColumnSets.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/RuntimeClass.h"
#include "marketdata/StockFiles.h"
#include "tests/grids/reports/ReportFixture.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace reporttest {
namespace {

using grids::kReportDefaultColumns;

class ReportTableTest : public ReportFixture {
 protected:
  // A code table of the type whose records have the codes, found by their code text.
  void RegisterCodes(foundation::MarketType type, const std::vector<std::string>& codes) {
    auto table = std::make_unique<marketdata::CMarketTable>(type);
    ASSERT_TRUE(table->PrepareStocks(static_cast<int>(codes.size())));
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
      foundation::CStockRecord* stock = table->GetStockAt(i);
      stock->SetCode(foundation::StockCode(type, codes[static_cast<std::size_t>(i)]));
      stock->SetName(codes[static_cast<std::size_t>(i)]);
      table->AddToIndexes(codes[static_cast<std::size_t>(i)], codes[static_cast<std::size_t>(i)], "", i);
    }
    ASSERT_EQ(marketdata::RegisterMarketTable(table), 1);
  }
  void TearDown() override {
    marketdata::DestroyAllTables();
    ReportFixture::TearDown();
  }

  static std::vector<std::string> Codes(std::initializer_list<int> numbers) {
    std::vector<std::string> codes = {"-"};
    for (const int n : numbers) {
      char text[8];
      std::snprintf(text, sizeof text, "%06d", n);
      codes.emplace_back(text);
    }
    return codes;
  }
};

TEST_F(ReportTableTest, TheSameMarketTwiceKeepsItsRowsSortAndCaptionsWhileASectorAlwaysReloads) {
  AddMarket(0x1101, 40, 600000);
  AddMarket(0x1102, 3, 900901);
  m_host.sectors["我的板块"] = {m_host.markets[0x1101][2], m_host.markets[0x1102][0]};
  WriteSettingFile("TableColMap.cfg", "[1101]\n10049=最新\n");
  TestReport& table = OpenReport(Market(0x1101));
  ASSERT_EQ(table.LoadMarket(Market(0x1101)), 1);
  ASSERT_EQ(table.GetStockRowCount(), 41);
  ASSERT_EQ(table.GetTotalRows(), 41);
  EXPECT_EQ(table.GetCaptionOverride(10049), "最新");
  table.SetSortColumn(7, true);
  const int calls = m_host.calls;

  EXPECT_EQ(table.LoadMarket(Market(0x1101)), 3);
  EXPECT_EQ(m_host.calls, calls);
  EXPECT_EQ(table.GetStockRowCount(), 41);
  EXPECT_EQ(table.GetSortColumn(), 7);
  EXPECT_EQ(table.GetCaptionOverride(10049), "最新");

  // Another market, then a sector twice: each loads.
  EXPECT_EQ(table.LoadMarket(Market(0x1102)), 1);
  EXPECT_EQ(table.RowCodes(), Codes({900901, 900902, 900903}));
  EXPECT_EQ(table.GetCaptionOverride(10049), "");
  EXPECT_EQ(table.GetSortColumn(), -1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(table.LoadMarket(Sector("我的板块")), 1);
    EXPECT_EQ(table.RowCodes(), Codes({600002, 900901}));
  }
  EXPECT_EQ(m_host.calls, calls + 3);
}

TEST_F(ReportTableTest, WithoutAPageFrameOnlyTheRecordIsStored) {
  AddMarket(0x1101, 5, 600000);
  TestReport& table = OpenReport(Market(0x1101));
  ASSERT_EQ(table.LoadMarket(Market(0x1101)), 1);
  table.host = nullptr;
  EXPECT_EQ(table.LoadMarket(Market(0x1102)), 1);
  EXPECT_EQ(table.GetCurrentMarket().code.marketType, 0x1102);
  EXPECT_EQ(table.GetStockRowCount(), 6);
}

TEST_F(ReportTableTest, ShenzhenAListsItsOwnRowsThenThoseOfTheTwoFurtherMarkets) {
  AddMarket(0x1201, 2, 1);
  AddMarket(0x120B, 1, 300001);
  AddMarket(0x1206, 2, 2001);
  TestReport& table = OpenReport(Market(0x1201));
  ASSERT_EQ(table.LoadMarket(Market(0x1201)), 1);
  EXPECT_EQ(table.RowCodes(), Codes({1, 2, 2001, 2002, 300001}));
}

TEST_F(ReportTableTest, MarketsWithExtraInstrumentsAndRowsWithoutACodeOrAMarket) {
  RegisterCodes(0x4400, {"1B0300", "XAP", "XPD"});
  AddMarket(0x4501, 2, 100);
  AddMarket(0x5600, 1, 200);
  // An instrument without a code and one without a market type never show.
  foundation::CStockRecord& noCode = m_stocks.emplace_back();
  noCode.SetCode(foundation::StockCode(0x4501, ""));
  foundation::CStockRecord& noMarket = m_stocks.emplace_back();
  noMarket.SetCode(foundation::StockCode(0, "000777"));
  m_host.markets[0x4501].push_back(&noCode);
  m_host.markets[0x4501].push_back(&noMarket);

  TestReport& table = OpenReport(Market(0x4501));
  ASSERT_EQ(table.LoadMarket(Market(0x4501)), 1);
  EXPECT_EQ(table.RowCodes(), (std::vector<std::string>{"-", "000100", "000101", "1B0300"}));
  ASSERT_EQ(table.LoadMarket(Market(0x5600)), 1);
  EXPECT_EQ(table.RowCodes(), (std::vector<std::string>{"-", "000200", "XAP", "XPD"}));
  // A market the host lists nothing for shows no rows.
  ASSERT_EQ(table.LoadMarket(Market(0x1104)), 1);
  EXPECT_EQ(table.RowCodes(), (std::vector<std::string>{"-"}));
}

TEST_F(ReportTableTest, AListSortedByTheServerStillShowsTheRowsOfTheNextMarketItOpens) {
  AddMarket(0x1101, 3, 600000);
  AddMarket(0x1102, 2, 900901);
  TestReport& table = OpenReport(Market(0x1101));
  ASSERT_EQ(table.LoadMarket(Market(0x1101)), 1);
  const int rise = table.GetColumnOfField(10057);
  table.SetSortColumn(rise, false);
  ASSERT_TRUE(table.IsServerSorted());
  // The quote list of another market is not sorted: its rows are its instruments.
  ASSERT_EQ(table.LoadMarket(Market(0x1102)), 1);
  EXPECT_EQ(table.GetSortColumn(), -1);
  EXPECT_EQ(table.RowCodes(), Codes({900901, 900902}));
}

TEST_F(ReportTableTest, ARankingPageRanksByRiseFirstWithItsColumnFirstAndEmptyRowsForTheServer) {
  AddMarket(0x1101, 3, 600000);
  TestReport& table = OpenReport(Market(0x1101, grids::kRankingPageKind));
  EXPECT_EQ(table.GetRankingField(), 10057);
  EXPECT_EQ(table.GetFixedColumnCount(), 4);
  EXPECT_EQ(table.GetSortColumn(), 4);
  EXPECT_FALSE(table.GetSortAscending());
  EXPECT_EQ(table.GetColumnOfField(10057), 4);
  ASSERT_EQ(table.LoadMarket(Market(0x1101, grids::kRankingPageKind)), 1);
  EXPECT_EQ(table.RowCodes(), (std::vector<std::string>{"-", "-", "-", "-"}));
  EXPECT_EQ(table.GetSortColumn(), 4);
}

TEST_F(ReportTableTest, TheBuiltInSetNamedSetsAndTheRankingColumn) {
  WriteSettingFile("TableColGroup.cfg",
                   "[缺省]\n0=10058\n1=10047\n[股票]\n0=10058\n1=10047\n2=10049\n3=10060\n[坏的]\n0=abc\n");
  struct Case {
    const char* name;
    std::vector<int> fields;
  };
  const std::vector<int> builtIn(kReportDefaultColumns.begin(), kReportDefaultColumns.end());
  for (const Case& c : {Case{"缺省", builtIn}, Case{"坏的", builtIn}, Case{"没有", builtIn},
                        Case{"股票", {10058, 10047, 10049, 10060}}}) {
    SCOPED_TRACE(c.name);
    TestReport& table = OpenReport(Market(0x1101), c.name);
    EXPECT_EQ(table.Fields(), c.fields);
    EXPECT_EQ(table.GetColumnCount(), static_cast<int>(c.fields.size()));
    TearDown();
    SetUp();
  }
  // The built-in set keeps 雷, 代码, 名称 and the quick buttons fixed.
  TestReport& table = OpenReport(Market(0x1101));
  EXPECT_EQ(table.GetFixedColumnCount(), 4);
  const std::vector<int> fields = table.Fields();
  EXPECT_EQ(std::vector<int>(fields.begin(), fields.begin() + 4),
            (std::vector<int>{10075, 10058, 10047, 10076}));
  // A ranking page puts its field first among the scrolling columns of a named set too.
  TearDown();
  SetUp();
  WriteSettingFile("TableColGroup.cfg", "[股票]\n0=10058\n1=10047\n2=10049\n3=10060\n");
  TestReport& ranking = OpenReport(Market(0x1101, grids::kRankingPageKind), "股票");
  EXPECT_EQ(ranking.Fields(), (std::vector<int>{10058, 10047, 10057, 10049, 10060}));
  EXPECT_EQ(ranking.GetSortColumn(), 2);
}

TEST_F(ReportTableTest, ATitleClickReloadsSortsAndAsksTheServerForTheSortedPage) {
  AddMarket(0x1101, 5, 600000);
  TestReport& table = OpenReport(Market(0x1101));
  ASSERT_EQ(table.LoadMarket(Market(0x1101)), 1);
  const int price = table.GetColumnOfField(10049);
  const int rise = table.GetColumnOfField(10057);

  table.OnTitleClick(grids::CGridCellId(0, price), -1);
  EXPECT_EQ(table.GetSortColumn(), price);
  EXPECT_FALSE(table.GetSortAscending());
  EXPECT_EQ(table.RowCodes(), std::vector<std::string>(6, "-"));
  table.OnTitleClick(grids::CGridCellId(0, price), -1);
  EXPECT_TRUE(table.GetSortAscending());
  // The reload before the sort brought the instruments back (then emptied for the server).
  EXPECT_EQ(m_host.calls, 2);
  table.OnTitleClick(grids::CGridCellId(0, rise), -1);
  EXPECT_EQ(table.GetSortColumn(), rise);
  EXPECT_FALSE(table.GetSortAscending());
  // A direction other than -1 only replaces the direction.
  table.OnTitleClick(grids::CGridCellId(0, price), 1);
  EXPECT_EQ(table.GetSortColumn(), rise);
  EXPECT_TRUE(table.GetSortAscending());
  EXPECT_EQ(table.sortedPages, (std::vector<int>{price, price, rise, rise}));

  // A field sorted on the client keeps the rows.
  table.localSort = true;
  table.OnTitleClick(grids::CGridCellId(0, table.GetColumnOfField(10058)), -1);
  EXPECT_EQ(table.RowCodes(), Codes({600000, 600001, 600002, 600003, 600004}));
}

class RankingTest : public ReportTableTest {
 protected:
  // The profile's ranking section: one item per field, commands 27221 + 2i and 27222 + 2i.
  static void WriteRankingItems(const std::vector<int>& fields) {
    const std::string profile = settings::GetProfileFilePath();
    platform::DeleteProfileSection(profile, grids::kRankingSection);
    int command = 27221;
    for (const int field : fields) {
      grids::RankingItemRecord item;
      item.fieldId = field;
      item.firstCommand = command;
      item.secondCommand = command + 1;
      item.firstText = "从大到小";
      item.secondText = "从小到大";
      command += 2;
      ASSERT_TRUE(platform::WriteProfileString(profile, grids::kRankingSection, "排名" + std::to_string(field),
                                               foundation::EncodeNibbleText(item.Encode())));
    }
  }
};

TEST_F(RankingTest, StepsWrapRoundTheSequenceOfRankingPagesOrTheProfileItems) {
  const std::vector<grids::RankingItemRecord> none;
  std::vector<grids::RankingItemRecord> items(2);
  items[0].fieldId = 10049;
  items[1].fieldId = 10057;
  std::vector<grids::RankingItemRecord> one(1);
  one[0].fieldId = 10049;
  struct Case {
    int current;
    bool next;
    bool rankingPage;
    const std::vector<grids::RankingItemRecord>* items;
    int expected;
  };
  for (const Case& c : {Case{10071, true, true, &none, 10057}, Case{10071, false, true, &none, 10067},
                        Case{10057, false, true, &none, 10071}, Case{10051, true, true, &none, 10060},
                        // Off the ranking page, or with a field outside the sequence: the items.
                        Case{10057, true, false, &items, 10049}, Case{10049, true, true, &items, 10057},
                        Case{10049, false, false, &one, 10049}, Case{10060, true, false, &items, -1},
                        Case{10060, true, false, &none, -1}}) {
    SCOPED_TRACE(std::to_string(c.current) + (c.next ? " next" : " previous"));
    EXPECT_EQ(grids::StepRankingField(c.current, c.next, c.rankingPage, *c.items), c.expected);
  }
}

TEST_F(RankingTest, TheRankingKeysStepTheRankingOfARankingPage) {
  AddMarket(0x1101, 3, 600000);
  TestReport& table = OpenReport(Market(0x1101, grids::kRankingPageKind));
  ASSERT_EQ(table.LoadMarket(Market(0x1101, grids::kRankingPageKind)), 1);
  table.OnRankingKey(grids::kVkMultiply, 0);  // 10057 -> 10071
  ASSERT_EQ(table.GetRankingField(), 10071);
  EXPECT_EQ(table.GetColumnOfField(10071), 4);
  // "/" to the next, "*" (Shift+8 too) to the previous.
  table.OnKeyDown(Qt::Key_Slash, Qt::NoModifier, false);
  EXPECT_EQ(table.GetRankingField(), 10057);
  table.OnGridKeyDown('8', 1, grids::kMkShift);
  EXPECT_EQ(table.GetRankingField(), 10071);
  table.OnGridKeyDown(grids::kVkMultiply, 1, 0);
  EXPECT_EQ(table.GetRankingField(), 10067);
  table.OnKeyDown(Qt::Key_Asterisk, Qt::ShiftModifier, false);
  EXPECT_EQ(table.GetRankingField(), 10060);
  table.OnGridKeyDown(grids::kVkDivide, 1, 0);
  EXPECT_EQ(table.GetRankingField(), 10067);
  EXPECT_EQ(table.GetColumnOfField(10067), 4);
  EXPECT_EQ(table.GetSortColumn(), 4);
  EXPECT_FALSE(table.GetSortAscending());
  EXPECT_EQ(table.sortedPages.size(), 6u);
  // Without a ranking field the keys are the grid's.
  table.SetCurrentMarket(Market(0x1101));
  table.ClearCellTexts();
  EXPECT_FALSE(table.OnRankingKey(grids::kVkSlash, 0));
}

TEST_F(RankingTest, RankingCommandsChooseTheFieldAndTheDirectionOfTheirVariant) {
  WriteRankingItems({10057, 10070, 10051});
  AddMarket(0x1101, 3, 600000);
  TestReport& table = OpenReport(Market(0x1101));
  ASSERT_EQ(table.LoadMarket(Market(0x1101)), 1);
  EXPECT_EQ(table.GetRankingField(), -1);

  table.OnRankingCommand(27224);  // 10070, second variant
  EXPECT_EQ(table.GetRankingField(), 10070);
  EXPECT_TRUE(table.GetSortAscending());
  EXPECT_EQ(table.GetSortColumn(), 4);
  EXPECT_EQ(table.GetColumnOfField(10070), 4);
  table.OnRankingCommand(27225);  // 10051, first variant
  EXPECT_EQ(table.GetRankingField(), 10051);
  EXPECT_FALSE(table.GetSortAscending());
  EXPECT_EQ(table.sortedPages, (std::vector<int>{4, 4}));
  // A command no item carries changes nothing.
  table.OnRankingCommand(30000);
  EXPECT_EQ(table.GetRankingField(), 10051);
  // Off a ranking page the keys step through the items.
  table.OnGridKeyDown(grids::kVkSlash, 1, 0);
  EXPECT_EQ(table.GetRankingField(), 10057);
  table.OnGridKeyDown(grids::kVkMultiply, 1, 0);
  EXPECT_EQ(table.GetRankingField(), 10051);

  // With one item the field stays.
  WriteRankingItems({10051});
  table.OnGridKeyDown(grids::kVkSlash, 1, 0);
  EXPECT_EQ(table.GetRankingField(), 10051);
}

TEST_F(ReportTableTest, TheColumnLayoutRewritesItsSetAndLeavesTheOthers) {
  WriteSettingFile("TableColGroup.cfg", "; kept\n[股票]\n0=10058\n1=10047\n2=10049\n[基金]\n0=10058\n");
  TestReport& table = OpenReport(Market(0x1101), "股票");
  table.AddFieldColumn(10057);
  EXPECT_TRUE(table.SaveColumnLayout());
  platform::ClearProfileCache();
  EXPECT_EQ(grids::ReadColumnSetFields("股票"), (std::vector<int>{10058, 10047, 10049, 10057}));
  EXPECT_EQ(grids::ReadColumnSetFields("基金"), (std::vector<int>{10058}));
  const std::string text = platform::GbkToUtf8(testsupport::ReadFile(testsupport::ProgramFolder() + "Setting/TableColGroup.cfg"));
  EXPECT_EQ(text.find("; kept"), 0u);
  // The built-in set has no section: nothing is written.
  TestReport& builtIn = OpenReport(Market(0x1101), "缺省");
  EXPECT_FALSE(builtIn.SaveColumnLayout());
}

TEST_F(ReportTableTest, TitlesByMarketTheGridLineOptionAndCreationByClassName) {
  const std::pair<foundation::MarketType, const char*> titles[] = {
      {0x1101, "上海Ａ股报价表"}, {0x1102, "上海Ｂ股报价表"}, {0x1103, "上海国债报价表"}, {0x1201, "深圳Ａ股报价表"},
      {0x1202, "深圳Ｂ股报价表"}, {0x1203, "深圳国债报价表"}, {0x1104, "报价表"},         {0x5600, "报价表"}};
  TestReport& table = MakeReport();
  for (const auto& [type, title] : titles) {
    table.SetCurrentMarket(Market(type));
    EXPECT_EQ(table.GetPrintTitle(), title) << type;
  }
  EXPECT_EQ(table.GetGridLineOptionId(), 26188);
  EXPECT_EQ(table.Name(), "[报价分析报表]");

  const std::unique_ptr<platform::CObject> made = platform::CreateObjectByName("CGridTableReport");
  ASSERT_NE(made, nullptr);
  auto* report = dynamic_cast<grids::CGridTableReport*>(made.get());
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->IsVirtualMode());
}

TEST_F(ReportTableTest, TheSerialTitleCellShowsTheIconInsteadOfItsCaption) {
  WriteSettingFile("TableColGroup.cfg", "[序号]\n0=10073\n1=10058\n2=10047\n");
  TestReport& table = OpenReport(Market(0x1101), "序号");
  ASSERT_EQ(table.GetColumnOfField(10073), 0);
  QImage image(100, 40, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  grids::CGridItem item;
  item.text = "序";
  const grids::GridRect rect(0, 0, 40, 30);
  EXPECT_TRUE(table.SkipCellText(dc, 0, 0, rect, item, table.ColumnAt(0)));
  // Other cells go to the grid: a code cell with text is drawn.
  item.text = "600000";
  EXPECT_FALSE(table.SkipCellText(dc, 1, 1, rect, item, table.ColumnAt(1)));
}

TEST_F(ReportTableTest, TheSampleStoreListsAMarketUnderItsOwnCaptions) {
  sampledata::SampleOptions options;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
  ASSERT_TRUE(sampledata::WriteSettingsFiles(true, &error)) << error;
  platform::ClearProfileCache();
  marketdata::DestroyAllTables();
  marketdata::LoadStockFiles("");
  settings::CMainHost frame;
  TestReport& table = OpenReport(Market(0x1101));
  table.host = &frame;
  settings::CodeRecord shanghai = Market(0x1101);
  shanghai.flags = 0;
  shanghai.code = foundation::StockCode(0x1101, "600003");
  ASSERT_EQ(table.LoadMarket(shanghai), 1);
  EXPECT_EQ(table.RowCodes(), Codes({600000, 600001, 600002, 600003, 600004, 600005, 600006, 600007}));
  EXPECT_EQ(table.GetTotalRows(), 9);
  EXPECT_EQ(table.GetCaptionOverride(10049), "最新价");
  EXPECT_EQ(table.GetCaptionOverride(10057), "涨跌幅%");
  EXPECT_EQ(table.GetPrintTitle(), "上海Ａ股报价表");
  settings::CodeRecord shenzhen = shanghai;
  shenzhen.code = foundation::StockCode(0x1201, "");
  ASSERT_EQ(table.LoadMarket(shenzhen), 1);
  // The sample has no markets 0x1206 and 0x120B: only Shenzhen's own A shares.
  EXPECT_EQ(table.RowCodes(), Codes({1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(table.GetCaptionOverride(10049), "成交价");
  EXPECT_EQ(table.GetCaptionOverride(10057), "");
}

}  // namespace
}  // namespace reporttest
