// Sector definition files, the name lists, the sector quote table and the former-name table.

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <filesystem>

#include "SectorFixture.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"

namespace sectortest {
namespace {

using settings::kBlockKindFiles;
using settings::kBlockKindSystem;
using settings::kBlockKindUser;

class BlockDefinitionsTest : public SectorTest {
 protected:
  static marketdata::CMarketTable* SectorTable() { return marketdata::GetMarketTableMap().Find(0x1400); }
  static marketdata::CMarketTable* FormerNames() { return marketdata::GetMarketTableMap().Find(0xF000); }
  static std::int32_t DateOf(const std::string& path) {
    const QDate date = QFileInfo(QString::fromStdString(path)).lastModified().date();
    return date.year() * 10000 + date.month() * 100 + date.day();
  }
  // The long names of the sector quote table, in record order, with their codes.
  static std::vector<std::string> SectorRecords() {
    std::vector<std::string> out;
    marketdata::CMarketTable* table = SectorTable();
    for (int i = 0; i < table->GetStockCount(); ++i) {
      out.push_back(table->GetStockAt(i)->GetCodeText() + " " + table->GetStockAt(i)->GetName());
    }
    return out;
  }
};

TEST_F(BlockDefinitionsTest, NamesOfEachKind) {
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\nA=\nB=\n[我的分类]\nA=\n");
  WriteDefinitions("block.def", "[行业]\nX=0,3\nY=3,1\n[自定义板块]\nZ=\n[地区]\nW=\n");
  for (const char* file : {"X.blk", "条件选股.blk", "自选板块.blk", "Y.txt", "Z", "A.B.blk", "q.BLK"}) WriteBlock(file, "");
  std::filesystem::create_directories(BlockPath("目录.blk"));

  struct Case {
    int kind;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {kBlockKindUser, {"自选板块", "A", "B"}},
      {kBlockKindSystem, {"X", "Y", "W"}},
      {kBlockKindFiles, {"自选板块", "X", "q"}},
      {1, {"自选板块", "A", "B"}},  // only the low four bits count
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = {"kept"};
    RecordingList list;
    list.rows.push_back({"old", 0, nullptr});
    const int count = m_config.GetBlockNames(c.kind, &names, &list);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.names.begin(), c.names.end());
    EXPECT_EQ(names, expected) << c.kind;
    EXPECT_EQ(list.clears, 1) << c.kind;
    ASSERT_EQ(list.rows.size(), c.names.size()) << c.kind;
    EXPECT_EQ(list.rows[0].image, 9);
    // The member-file kind answers the size of the array it was given.
    EXPECT_EQ(count, c.kind == kBlockKindFiles ? static_cast<int>(c.names.size()) + 1 : static_cast<int>(c.names.size()))
        << c.kind;
  }
  EXPECT_EQ(m_config.GetBlockNames(kBlockKindFiles, nullptr, nullptr, "x"), 1) << "a member file of that name";
  EXPECT_EQ(m_config.GetBlockNames(kBlockKindFiles, nullptr, nullptr, "没有"), 0);
  std::vector<std::string> names;
  EXPECT_EQ(m_config.GetBlockNames(kBlockKindFiles, &names, nullptr, "没有"), 3);
}

TEST_F(BlockDefinitionsTest, ExistenceAndTheCachedSystemList) {
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\nMine=\n");
  WriteDefinitions("block.def", "[行业]\n银行=\n");
  WriteBlock("文件.blk", "");
  const struct {
    const char* name;
    bool exists;
  } cases[] = {{"自选板块", true}, {"mine", true}, {"Mine", true}, {"银行", false}, {"文件", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(m_config.BlockExists(c.name), c.exists) << c.name;

  EXPECT_EQ(m_config.GetSystemBlockName(0), "") << "nothing cached yet";
  EXPECT_EQ(m_config.LoadSystemBlockNames(), 1);
  WriteDefinitions("block.def", "[行业]\n银行=\n保险=\n");
  EXPECT_EQ(m_config.LoadSystemBlockNames(), 1) << "the list is read once";
  EXPECT_EQ(m_config.GetSystemBlockName(0), "银行");
  EXPECT_EQ(m_config.GetSystemBlockName(1), "");
  EXPECT_EQ(m_config.GetSystemBlockName(-1), "");
}

TEST_F(BlockDefinitionsTest, RebuildMergesTheUserDefinitionsOnce) {
  WriteDefinitions("block.def", "[行业]\n银行=0,3\n保险=3,2\n");
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\nA=\n[我的分类]\nA=\n");
  const std::string installed = ReadBlock("block.def");
  EXPECT_EQ(m_config.BuildUserBlockInfo(), 1);
  EXPECT_EQ(ReadBlock("block.def.def"), installed) << "the installed file is kept";
  EXPECT_EQ(ReadDefinitions("block.def"), "[行业]\r\n银行=\r\n保险=\r\n[自定义板块]\r\n自选板块=\r\nA=\r\n[我的分类]\r\nA=\r\n");
  EXPECT_TRUE(testsupport::FileExists(BlockPath("UsrblockInfo.dat")));
  EXPECT_EQ(ReadBlock("UsrblockInfo.dat"), "");

  // Started again with the same file: nothing is rebuilt.
  WriteDefinitions("UsrDefblock.def", "[新分类]\nB=\n");
  const std::string rebuilt = ReadBlock("block.def");
  EXPECT_EQ(m_config.BuildUserBlockInfo(), 1);
  EXPECT_EQ(ReadBlock("block.def"), rebuilt);

  // A newly installed file is rebuilt.
  std::filesystem::remove(BlockPath("block.def"));
  WriteDefinitions("block.def", "[地区]\n上海=1,1\n");
  EXPECT_EQ(m_config.BuildUserBlockInfo(), 1);
  EXPECT_EQ(ReadDefinitions("block.def"), "[地区]\r\n上海=\r\n[新分类]\r\nB=\r\n");
  EXPECT_EQ(ReadDefinitions("block.def.def"), "[地区]\n上海=1,1\n");
}

// Fault pinned: a rebuild that could not keep the installed file went on to empty "block.def",
// losing every system sector.
TEST_F(BlockDefinitionsTest, RebuildThatCannotKeepTheInstalledFileChangesNothing) {
  WriteDefinitions("block.def", "[行业]\n银行=0,3\n");
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\nA=\n");
  const std::string installed = ReadBlock("block.def");
  std::filesystem::create_directories(BlockPath("block.def.def"));  // the kept copy cannot be written
  EXPECT_EQ(m_config.BuildUserBlockInfo(), 1);
  EXPECT_EQ(ReadBlock("block.def"), installed);
}

TEST_F(BlockDefinitionsTest, RebuildWithoutAnInstalledFile) {
  WriteBlock("block.def.def", "old");
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\nA=\n");
  EXPECT_EQ(m_config.BuildUserBlockInfo(), 1);
  EXPECT_FALSE(testsupport::FileExists(BlockPath("block.def.def")));
  EXPECT_EQ(ReadDefinitions("block.def"), "[自定义板块]\r\nA=\r\n");
}

TEST_F(BlockDefinitionsTest, SectorQuoteTableIsBuiltAndExtended) {
  WriteDefinitions("block.def", "[行业]\n银行=\n");
  for (const char* file : {"自选板块.blk", "银行.blk", "科技.blk"}) WriteBlock(file, "");
  EXPECT_EQ(m_config.LoadUserBlockDefs(0), 1);
  EXPECT_EQ(platform::ReadProfileString(BlockPath("UsrDefblock.def"), "自定义板块", "自选板块", ""), "-");
  marketdata::CMarketTable* table = SectorTable();
  std::vector<std::string> names;
  m_config.GetBlockNames(kBlockKindFiles, &names);
  ASSERT_EQ(table->GetStockCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(table->GetStockAt(i)->GetCodeText(), "BK000" + std::to_string(i + 1));
    EXPECT_EQ(table->GetStockAt(i)->GetName(), names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(table->GetStockAt(i)->Code().marketType, 0x1401);
  }
  EXPECT_EQ(table->Head().name, "热门板块报价表");
  EXPECT_EQ(table->Head().entries[0].stockCount, 3);
  EXPECT_EQ(table->Head().date, DateOf(BlockPath("block.def")));
  EXPECT_EQ(marketdata::FindStockInMarket("BK0002", marketdata::kFindByCode), table->GetStockAt(1));
  EXPECT_EQ(marketdata::FindStockInMarket(names[2], marketdata::kFindByName), table->GetStockAt(2));

  // A user sector created since: the same date extends the table, keeping every code.
  const std::vector<std::string> before = SectorRecords();
  WriteDefinitions("UsrDefblock.def", "[自定义板块]\n自选板块=-\n新板块=\n");
  EXPECT_EQ(m_config.LoadUserBlockDefs(0), 1);
  std::vector<std::string> after = SectorRecords();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.back(), "BK0004 新板块");
  after.pop_back();
  EXPECT_EQ(after, before);
  EXPECT_EQ(table->Head().entries[0].stockCount, 4);
  EXPECT_EQ(m_config.MakeBlockCode(table), 0) << "nothing new";

  // Forced: rebuilt from the member files alone.
  EXPECT_EQ(m_config.LoadUserBlockDefs(1), 1);
  EXPECT_EQ(SectorRecords(), before);
}

TEST_F(BlockDefinitionsTest, SectorQuoteTableEdges) {
  EXPECT_EQ(m_config.LoadUserBlockDefs(0), 1) << "the favourites are always listed";
  marketdata::DestroyAllTables();
  EXPECT_EQ(m_config.LoadUserBlockDefs(0), 0) << "no table";
  EXPECT_TRUE(testsupport::FileExists(BlockPath("UsrDefblock.def")));

  // The codes are numbered modulo 10000: record 10000 is BK0000.
  marketdata::CreateBuiltInTables();
  WriteDefinitions("block.def", "[行业]\n");
  marketdata::CMarketTable* table = SectorTable();
  ASSERT_TRUE(table->PrepareStocks(9999));
  table->Head().date = DateOf(BlockPath("block.def"));
  EXPECT_EQ(m_config.LoadUserBlockDefs(0), 1);
  ASSERT_EQ(table->GetStockCount(), 10000);
  EXPECT_EQ(table->GetStockAt(9999)->GetCodeText(), "BK0000");
  EXPECT_EQ(table->GetStockAt(9999)->GetName(), "自选板块");
}

TEST_F(BlockDefinitionsTest, FormerNames) {
  const std::string path = testsupport::ProgramFolder() + "Setting/oldname.ini";
  EXPECT_EQ(m_config.LoadFormerNames(0), 0) << "no file";
  testsupport::WriteFile("Setting/oldname.ini",
                         platform::Utf8ToGbk("[股票曾用名]\n 600000 = 浦发一 , 浦发二 \n999999=无此股\n600036=\n"
                                             "[港股曾用名]\n600519=茅台\n[期货曾用名]\n000001=平安\n"));
  platform::ClearProfileCache();
  EXPECT_EQ(m_config.LoadFormerNames(0), 1);
  marketdata::CMarketTable* table = FormerNames();
  ASSERT_EQ(table->GetStockCount(), 2) << "codes are looked up in their section's markets only";
  EXPECT_EQ(table->GetStockAt(0)->GetName(), "浦发二") << "the names are taken from the last";
  EXPECT_EQ(table->GetStockAt(1)->GetName(), "浦发一");
  EXPECT_EQ(table->GetStockAt(0)->Code(), kPufa);
  EXPECT_EQ(table->Head().entries[0].marketType, 0xF001);
  EXPECT_EQ(table->Head().entries[0].stockCount, 2);
  EXPECT_EQ(table->Head().name, "曾用名");
  const QDateTime modified = QFileInfo(QString::fromStdString(path)).lastModified();
  EXPECT_EQ(table->Head().date, modified.date().month() * 1000000 + modified.date().day() * 10000 +
                                    modified.time().hour() * 100 + modified.time().minute());

  // An unchanged stamp loads nothing; a forced load does.
  table->SetStockCount(0);
  EXPECT_EQ(m_config.LoadFormerNames(0), 1);
  EXPECT_EQ(table->GetStockCount(), 0);
  EXPECT_EQ(m_config.LoadFormerNames(1), 1);
  EXPECT_EQ(table->GetStockCount(), 2);
}

TEST_F(BlockDefinitionsTest, FormerNamesBeyondTheRoomAreLeftOut) {
  testsupport::WriteFile("Setting/oldname.ini", platform::Utf8ToGbk("[股票曾用名]\n600000=一,二,三,四,五,六\n"));
  platform::ClearProfileCache();
  EXPECT_EQ(m_config.LoadFormerNames(1), 1);
  marketdata::CMarketTable* table = FormerNames();
  ASSERT_EQ(table->GetStockCount(), 4) << "four records per listed code, none of them blank";
  EXPECT_EQ(table->GetStockAt(0)->GetName(), "六");
  EXPECT_EQ(table->GetStockAt(3)->GetName(), "三");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(table->GetStockAt(i)->Code(), kPufa);
}

}  // namespace
}  // namespace sectortest
