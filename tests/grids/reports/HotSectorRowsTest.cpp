// The rows and columns of the hot-sector report: the ten statistic columns with their borrowed
// flags and colours, the sectors of a group and the rows they give, the member stocks asked for,
// which answers are the report's, showing or computing, the keys left alone and the row order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "grids/controls/CColumnProperty.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/reports/CBlockReportStore.h"
#include "grids/reports/HotSectorLoader.h"
#include "grids/reports/HotSectorRows.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/Gbk.h"
#include "platform/VirtualKeys.h"
#include "tests/support/TestFolder.h"

namespace {

using grids::SectorQuoteSet;

void AddSector(SectorQuoteSet& set, const std::string& name, std::vector<std::string> codes) {
  auto sector = std::make_unique<grids::SectorMembers>();
  sector->name = name;
  for (const std::string& code : codes) {
    foundation::CStockRecord record;
    record.SetCode(foundation::StockCode(0x1101, code));
    sector->members.push_back(record);
  }
  set.Sectors().push_back(std::move(sector));
}

void BuildIndexRecords(const std::vector<std::string>& names) {
  marketdata::DestroyAllTables();
  marketdata::CreateBuiltInTables();
  marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(grids::kSectorIndexMarket);
  ASSERT_NE(table, nullptr);
  table->PrepareStocks(static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* entry = dynamic_cast<marketdata::CBlockReportEntry*>(table->GetStockAt(static_cast<int>(i)));
    ASSERT_NE(entry, nullptr);
    const std::string code = "BK000" + std::to_string(i + 1);
    entry->SetCode(foundation::StockCode(0x1401, code));
    entry->SetLongName(names[i]);
    table->AddToIndexes(code, names[i], "", static_cast<int>(i));
  }
}

class HotSectorRowsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    marketdata::DestroyAllTables();
    grids::DestroyColumnPropertyTable();
  }
};

TEST_F(HotSectorRowsTest, TenColumnsInOrderWithKeysAndKinds) {
  const auto columns = grids::HotSectorColumns();
  ASSERT_EQ(columns.size(), 10u);
  const char* captions[] = {"涨幅(%)", "权涨幅(%)", "成交量", "成交金额", "成交比率(%)",
                            "换手率(%)", "市盈率", "领涨股票", "领跌股票", "股票数"};
  const char* keys[] = {"BK_ZHANGDIEFUDU", "BK_Q_ZHANGDIEFUDU", "BK_Vol", "BK_Amount", "BK_Deal",
                        "BK_HuanShouLv", "BK_ShiYing", "BK_LingZhang", "BK_LingDie", "BK_Num"};
  const int kinds[] = {2, 2, -1, -1, -1, -1, -1, -1, -1, 3};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].id, 11364 + static_cast<int>(i));
    EXPECT_STREQ(columns[i].caption, captions[i]);
    EXPECT_STREQ(columns[i].formulaKey, keys[i]);
    EXPECT_EQ(columns[i].kind, kinds[i]) << captions[i];
  }
  EXPECT_EQ(grids::FindHotSectorColumn("名称"), nullptr);
}

TEST_F(HotSectorRowsTest, FlagsAndColoursAreBorrowedFromStandardColumnsOrDefault) {
  const std::int32_t percent = 117 | 0x20000 | 0x40000 | 0x800;
  const std::int32_t number = 117 | 0x10000 | 0x100;
  // No column-property table: every default.
  grids::DestroyColumnPropertyTable();
  EXPECT_EQ(grids::HotSectorColumnFlags("涨幅(%)"), percent);
  EXPECT_EQ(grids::HotSectorColumnFlags("成交量"), number);
  EXPECT_EQ(grids::HotSectorColumnColourItem("涨幅(%)"), -1);
  EXPECT_EQ(grids::HotSectorColumnFlags("序"), -1);

  grids::InitColumnPropertyTable();
  ASSERT_NE(grids::GetColumnPropertyFlags(10057), nullptr);
  ASSERT_NE(grids::GetColumnPropertyFlags(10122), nullptr);
  *grids::GetColumnPropertyFlags(10057) = 0x1234;
  *grids::GetColumnPropertyFlags(10122) = 0x5678;
  grids::FindColumnProperty(10122)->captionColour = 0x30000 | 26001;
  grids::FindColumnProperty(10057)->captionColour = grids::kUnset;
  EXPECT_EQ(grids::HotSectorColumnFlags("涨幅(%)"), 0x1234);
  EXPECT_EQ(grids::HotSectorColumnFlags("权涨幅(%)"), 0x1234);
  EXPECT_EQ(grids::HotSectorColumnFlags("换手率(%)"), 0x5678);
  EXPECT_EQ(grids::HotSectorColumnFlags("成交比率(%)"), number) << "borrows no flags";
  EXPECT_EQ(grids::HotSectorColumnFlags("领涨股票"), number);
  EXPECT_EQ(grids::HotSectorColumnColourItem("成交比率(%)"), 26001) << "the colour of 换手率";
  EXPECT_EQ(grids::HotSectorColumnColourItem("换手率(%)"), 26001);
  EXPECT_EQ(grids::HotSectorColumnColourItem("涨幅(%)"), -1) << "a property without a colour";
  EXPECT_EQ(grids::HotSectorColumnColourItem("股票数"), -1);
}

TEST_F(HotSectorRowsTest, GroupsListTheirSectorsAndRowsComeFromTheSectorIndexTable) {
  for (const char* name : {"银行", "证券", "保险"}) testsupport::WriteFile(std::string("Block/") + name + ".blk", "");
  testsupport::WriteFile("Block/block.def",
                         platform::Utf8ToGbk("[行业板块]\r\n证券=\r\n银行=\r\n[概念板块]\r\n芯片=\r\n新能源=\r\n"));
  testsupport::WriteFile("Block/UsrDefblock.def", platform::Utf8ToGbk("[自定义板块]\r\n我的关注=\r\n[行业板块]\r\n"));
  SectorQuoteSet set;
  AddSector(set, "银行", {"600000"});
  AddSector(set, "证券", {"600030"});
  AddSector(set, "保险", {"601318"});
  AddSector(set, "自选板块", {});
  BuildIndexRecords({"银行", "证券", "银行板块", "自选板块"});

  const std::vector<std::string> all = grids::GroupSectorNames(grids::kAllSystemSectors);
  EXPECT_NE(std::find(all.begin(), all.end(), "保险"), all.end());
  const std::vector<std::string> industry = grids::GroupSectorNames("行业板块");
  EXPECT_EQ(industry, (std::vector<std::string>{"证券", "银行"})) << "an empty user section falls back to block.def";
  const std::vector<unsigned> indices = grids::GroupSectorIndices(industry, set);
  EXPECT_EQ(indices, (std::vector<unsigned>{1, 0}));
  const auto rows = grids::GroupRows(indices, set);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->GetName(), "证券");
  EXPECT_EQ(rows[1]->GetName(), "银行");

  // A category none of whose sectors is in the sector list: an empty table.
  EXPECT_TRUE(grids::GroupRows(grids::GroupSectorIndices(grids::GroupSectorNames("概念板块"), set), set).empty());
  // A sector without an index record, and indices past the list, give no row.
  const std::vector<unsigned> odd = {2, 7, 0};
  const auto some = grids::GroupRows(odd, set);
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0]->GetName(), "银行");
  // A sector without members has no statistics: no row, though its index record is there.
  const std::vector<unsigned> withEmpty = {3, 0};
  const auto filled = grids::GroupRows(withEmpty, set);
  ASSERT_EQ(filled.size(), 1u);
  EXPECT_EQ(filled[0]->GetName(), "银行");
}

TEST_F(HotSectorRowsTest, SectorFilesGiveTheLoaderItsNamesMembersAndCategories) {
  for (const char* name : {"银行", "证券"}) testsupport::WriteFile(std::string("Block/") + name + ".blk", "");
  testsupport::WriteFile("Block/block.def", platform::Utf8ToGbk("[行业板块]\r\n银行=\r\n[自定义板块]\r\n"));
  testsupport::WriteFile("Block/UsrDefblock.def", platform::Utf8ToGbk("[自定义板块]\r\n我的关注=\r\n"));
  const grids::SectorLoadSources sources = grids::SectorFileSources();
  const std::vector<std::string> names = sources.sectorNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "银行"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "证券"), names.end());
  EXPECT_TRUE(sources.members("银行").empty());
  EXPECT_EQ(sources.categories(), (std::vector<std::string>{"自定义板块", "行业板块"}));
}

TEST_F(HotSectorRowsTest, MemberStocksAreAskedForOnce) {
  SectorQuoteSet set;
  AddSector(set, "银行", {"600000", "600036"});
  AddSector(set, "证券", {"600036", "600030"});
  AddSector(set, "空", {});
  const auto codes = grids::CollectAllMemberStocks(set);
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0].GetCodeText(), "600000");
  EXPECT_EQ(codes[1].GetCodeText(), "600036");
  EXPECT_EQ(codes[2].GetCodeText(), "600030");
  EXPECT_TRUE(grids::CollectAllMemberStocks(SectorQuoteSet()).empty());
}

TEST_F(HotSectorRowsTest, OnlyTheReportsQuoteAnswersAreTaken) {
  const auto answer = [](std::size_t size, std::uint16_t type, std::uint32_t key) {
    std::vector<std::byte> bytes(size);
    if (size >= 2) std::memcpy(bytes.data(), &type, 2);
    if (size >= 8) std::memcpy(bytes.data() + 4, &key, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    bool taken;
  };
  const Case cases[] = {
      {"the report's", answer(16, 0x0202, 77), true},
      {"15 bytes", answer(15, 0x0202, 77), false},
      {"another key", answer(40, 0x0202, 78), false},
      {"another type", answer(40, 0x0201, 77), false},
      {"nothing", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(grids::IsNowDataAnswerFor(c.bytes, 77), c.taken) << c.what;
}

TEST_F(HotSectorRowsTest, OpeningShowsAUsableReportAndRecomputingNeedsTheServer) {
  using grids::ReportStart;
  struct Case {
    std::uint32_t command;
    bool usable, offline;
    ReportStart start;
  };
  const Case cases[] = {
      {29896, true, false, ReportStart::kShow},      {29896, false, false, ReportStart::kCompute},
      {29896, false, true, ReportStart::kShow},      {29896, true, true, ReportStart::kShow},
      {29872, true, false, ReportStart::kCompute},   {29872, false, false, ReportStart::kCompute},
      {29872, true, true, ReportStart::kOfflineShow}, {29872, false, true, ReportStart::kOfflineShow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grids::DecideReportStart(c.command, c.usable, c.offline), c.start)
        << c.command << " usable " << c.usable << " offline " << c.offline;
  }
}

TEST_F(HotSectorRowsTest, FunctionKeysAndCtrlPAreLeftAlone) {
  const int f1 = platform::vk::kF1;
  for (const int key : {f1, f1 + 1, f1 + 4, f1 + 9}) EXPECT_TRUE(grids::IsReportIgnoredKey(key, false)) << key;
  EXPECT_TRUE(grids::IsReportIgnoredKey('P', true));
  EXPECT_FALSE(grids::IsReportIgnoredKey('P', false));
  for (const int key : {f1 + 2, f1 + 3, f1 + 5, 0x0D, 0x26}) EXPECT_FALSE(grids::IsReportIgnoredKey(key, false)) << key;
}

TEST_F(HotSectorRowsTest, RowsSortByLeaderNameAsGbkTextAndByNumbers) {
  // Rows 0..3: their leaders and their rises.
  const std::vector<std::string> leaders = {"浦发银行", "招商银行", "中信证券", "工商银行"};
  const std::vector<double> rises = {1.5, -2.0, 3.25, 0.0};
  const auto text = [&](std::size_t row, std::int32_t id) { return id == 11371 ? leaders[row] : std::string(); };
  const auto number = [&](std::size_t row, std::int32_t) { return rises[row]; };
  std::vector<std::size_t> rows = {0, 1, 2, 3};
  ASSERT_TRUE(grids::SortSectorRows(rows, 11371, true, text, number));
  // GBK orders these names by their pinyin: gong, pu, zhao, zhong.
  EXPECT_EQ(rows, (std::vector<std::size_t>{3, 0, 1, 2}));
  ASSERT_TRUE(grids::SortSectorRows(rows, 11364, false, text, number));
  EXPECT_EQ(rows, (std::vector<std::size_t>{2, 0, 3, 1}));
  EXPECT_FALSE(grids::SortSectorRows(rows, grids::kSequenceColumn, true, text, number));
  EXPECT_EQ(rows, (std::vector<std::size_t>{2, 0, 3, 1})) << "the sequence column is never sorted";

  // Texts compare by their first 64 bytes: names equal that far keep their order.
  const std::string stem(64, 'A');
  const std::vector<std::string> names = {stem + "Z", stem + "B", "B"};
  std::vector<std::size_t> named = {0, 1, 2};
  ASSERT_TRUE(grids::SortSectorRows(
      named, grids::kNameColumn, true, [&](std::size_t row, std::int32_t) { return names[row]; }, number));
  EXPECT_EQ(named, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_TRUE(grids::SortsAsText(grids::kCodeColumn));
  EXPECT_FALSE(grids::SortsAsText(11373));
}

}  // namespace
