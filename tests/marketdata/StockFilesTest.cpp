#include <filesystem>

#include "MarketDataFixture.h"
#include "marketdata/CBlockReportEntry.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/Archive.h"
#include "platform/ByteWriter.h"

namespace {

class StockFilesTest : public MarketDataTest {
 protected:
  // A code file with the given tag, entry count and record count, followed by `records` records.
  static std::string CodeFile(std::int32_t tag, std::int16_t entries, std::int32_t count, int records) {
    platform::ByteWriter writer;
    writer.WriteI32LE(tag);
    MarketTableHead head;
    head.name = "上海";
    head.marketType = 0x1100;
    head.date = 20240105;
    head.entryCount = entries;
    head.Write(writer);
    writer.WriteI32LE(count);
    for (int i = 0; i < records; ++i) {
      writer.WriteZeros(4);
      char code[16];
      std::snprintf(code, sizeof code, "6%05d", i % 100000);
      WriteStockCode(writer, StockCode(0x1101, code));
      writer.WriteGbkText("股票", 16);
      writer.WriteBytes(std::string_view("GP\0\0GB", 6));
      writer.WriteZeros(10);
      writer.WriteI32LE(i);
      writer.WriteI32LE(-i);
    }
    return writer.ToString();
  }

  static int LoadInto(CMarketTable& table, const std::string& bytes) {
    testsupport::WriteFile("InitDat/4352.int", bytes);
    return LoadStockFile(table);
  }
};

TEST_F(StockFilesTest, ReadsRecordsAndIndexesThem) {
  CMarketTable table(0x1100);
  ASSERT_EQ(LoadInto(table, CodeFile(1000, 2, 3, 3)), 1);
  EXPECT_EQ(table.Head().name, "上海");
  EXPECT_EQ(table.Head().entryCount, 2);
  ASSERT_EQ(table.GetStockCount(), 3);
  EXPECT_EQ(table.GetStockAt(2)->GetCodeText(), "600002");
  EXPECT_EQ(table.GetStockAt(2)->PreviousClose(), 2);
  EXPECT_EQ(table.GetStockAt(2)->BaseVolume(), -2);
  EXPECT_EQ(table.GetStockAt(2)->GetSecondName(), std::string("GP\0\0GB", 6)) << "all forms kept";
  EXPECT_EQ(table.FindIndex(StockIndexKind::kCode, "600001"), 1);
  EXPECT_EQ(table.FindIndex(StockIndexKind::kAbbreviation, "gb"), 0);
}

TEST_F(StockFilesTest, RefusedFilesLeaveTheTableUnchanged) {
  const struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"8 bytes", CodeFile(1000, 2, 3, 3).substr(0, 8)},
      {"head cut", CodeFile(1000, 2, 3, 3).substr(0, 4000)},
      {"count missing", CodeFile(1000, 2, 3, 3).substr(0, 4 + 6272)},
      {"count negative, no records", CodeFile(1000, 2, -1, 0)},
      {"wrong tag, no records", CodeFile(999, 2, 0, 0)},
  };
  for (const Row& row : rows) {
    CMarketTable table(0x1100);
    ASSERT_EQ(LoadInto(table, CodeFile(1000, 2, 1, 1)), 1);
    CStockRecord* kept = table.GetStockAt(0);
    const std::string path = testsupport::WriteFile("InitDat/4352.int", row.bytes);
    StockFileReport report;
    report.read = -1;
    EXPECT_EQ(LoadStockFile(table, "", &report), 0) << row.what;
    EXPECT_TRUE(report.damaged) << row.what;
    EXPECT_EQ(report.read, 0) << row.what;
    EXPECT_EQ(table.GetStockCount(), 1) << row.what;
    EXPECT_EQ(table.GetStockAt(0), kept) << row.what;
    EXPECT_EQ(table.FindIndex(StockIndexKind::kCode, "600000"), 0) << row.what;
    EXPECT_EQ(testsupport::ReadFile(path), row.bytes) << row.what << ": the file stays as it was";
  }
  CMarketTable table(0x1100);
  StockFileReport report;
  report.damaged = true;
  std::filesystem::remove(table.GetCodeFileName("int"));
  EXPECT_EQ(LoadStockFile(table, "", &report), 0) << "missing";
  EXPECT_FALSE(report.damaged) << "a missing file is no damage";
}

// A damaged code file is read as far as it holds whole, usable records, and kept: one bad byte
// in the tag used to cut the whole file to 0 bytes at start-up.
TEST_F(StockFilesTest, DamagedFilesGiveTheirUsableRecordsAndStayOnDisk) {
  std::string badCode = CodeFile(1000, 2, 3, 3);
  badCode[4 + 6272 + 4 + 52 + 4 + 2] = '\0';  // the second record's code starts with a zero byte
  std::string repeated = CodeFile(1000, 2, 3, 3);
  repeated.replace(4 + 6272 + 4 + 2 * 52, 52, repeated.substr(4 + 6272 + 4, 52));
  const struct Row {
    const char* what;
    std::string bytes;
    int stocks;
    int skipped;
  } rows[] = {
      {"one bad byte in the tag", CodeFile(999, 2, 3, 3), 3, 0},
      {"count beyond the records", CodeFile(1000, 2, 5, 3), 3, 2},
      {"count beyond what a table holds", CodeFile(1000, 2, 65536, 2), 2, 65534},
      {"count negative", CodeFile(1000, 2, -1, 2), 2, 0},
      {"last record cut", CodeFile(1000, 2, 3, 3).substr(0, 4 + 6272 + 4 + 52 * 3 - 1), 2, 1},
      {"a record without a code", badCode, 2, 1},
      {"a code twice", repeated, 2, 1},
      {"entry count outside the head", CodeFile(1000, 61, 1, 1), 1, 0},
  };
  for (const Row& row : rows) {
    CMarketTable table(0x1100);
    const std::string path = testsupport::WriteFile("InitDat/4352.int", row.bytes);
    StockFileReport report;
    EXPECT_EQ(LoadStockFile(table, "", &report), 1) << row.what;
    EXPECT_TRUE(report.damaged) << row.what;
    EXPECT_EQ(report.read, row.stocks) << row.what;
    EXPECT_EQ(report.skipped, row.skipped) << row.what;
    EXPECT_EQ(table.GetStockCount(), row.stocks) << row.what;
    EXPECT_EQ(testsupport::ReadFile(path), row.bytes) << row.what << ": the file stays as it was";
  }
  CMarketTable whole(0x1100);
  StockFileReport report;
  report.damaged = true;
  testsupport::WriteFile("InitDat/4352.int", CodeFile(1000, 2, 3, 3));
  EXPECT_EQ(LoadStockFile(whole, "", &report), 1);
  EXPECT_FALSE(report.damaged);
  EXPECT_EQ(report.read, 3);
  EXPECT_EQ(report.skipped, 0);
}

TEST_F(StockFilesTest, EntryCountsOutsideTheHeadAreReadAsZero) {
  for (std::int16_t count : {std::int16_t{61}, std::int16_t{-1}}) {
    CMarketTable table(0x1100);
    ASSERT_EQ(LoadInto(table, CodeFile(1000, count, 1, 1)), 1);
    EXPECT_EQ(table.Head().entryCount, 0) << count;
  }
  CMarketTable table(0x1100);
  ASSERT_EQ(LoadInto(table, CodeFile(1000, 60, 0, 0)), 1);
  EXPECT_EQ(table.Head().entryCount, 60);
  EXPECT_FALSE(table.HasStockArray()) << "a count of 0 prepares nothing";
}

TEST_F(StockFilesTest, SaveWritesTheWholeArray) {
  ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "000001", "上证指数"),
                            Instrument(0x1101, "600000", "浦发银行")})),
            1);
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行")})), 1);
  CMarketTable* table = GetMarketTable(0x1100);
  ASSERT_EQ(SaveStockFileOfMarket(0x1101), 1);
  const std::string bytes = testsupport::ReadFile(table->GetCodeFileName("int"));
  ASSERT_EQ(bytes.size(), 4u + 6272 + 4 + 2 * 52) << "the left-over record is written too";
  EXPECT_EQ(bytes.substr(0, 4), std::string("\xE8\x03\0\0", 4));
  EXPECT_EQ(SaveStockFileOfMarket(0x2100), 0);
  CMarketTable empty(0x1200);
  EXPECT_EQ(SaveStockFile(empty), 0);
  EXPECT_EQ(testsupport::ReadFile(empty.GetCodeFileName("int")).size(), 4u + 6272 + 4);
}

TEST_F(StockFilesTest, SectorRecordsKeepTheirLongNames) {
  CreateBuiltInTables();
  CMarketTable* sectors = GetMarketTableMap().Find(0x1400);
  sectors->PrepareStocks(1);
  auto* entry = dynamic_cast<CBlockReportEntry*>(sectors->GetStockAt(0));
  ASSERT_NE(entry, nullptr);
  entry->SetCode(StockCode(0x1400, "BK0001"));
  entry->SetName("银行");
  entry->SetLongName("银行板块的长名字");
  ASSERT_EQ(SaveStockFile(*sectors), 1);
  EXPECT_EQ(testsupport::ReadFile(sectors->GetCodeFileName("int")).size(), 4u + 6272 + 4 + 84);
  DestroyAllTables();
  LoadStockFiles("");
  const CMarketTable* loaded = GetMarketTableMap().Find(0x1400);
  ASSERT_NE(loaded, nullptr);
  const auto* read = dynamic_cast<const CBlockReportEntry*>(loaded->GetStockAt(0));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->LongName(), "银行板块的长名字");
  EXPECT_EQ(read->GetName(), "银行板块的长名字");
  EXPECT_EQ(FindStockInMarket("bk0001", kFindByCode), read);
}

TEST_F(StockFilesTest, SectorEntriesInTheArchiveCarryTheLongNameLast) {
  CBlockReportEntry entry;
  entry.SetCode(StockCode(0x1400, "BK0002"));
  entry.SetName("能源");
  entry.SetLongName("能源板块");
  platform::Archive storing;
  ASSERT_TRUE(entry.Serialize(storing));
  const std::vector<std::byte> bytes(storing.Bytes().begin(), storing.Bytes().end());
  platform::Archive loading(bytes);
  CBlockReportEntry loaded;
  ASSERT_TRUE(loaded.Serialize(loading));
  EXPECT_EQ(loaded.LongName(), "能源板块");
  EXPECT_EQ(loaded.Name(), "能源板块") << "the base form carries the long name as its name";
  EXPECT_EQ(loaded.Code(), entry.Code());
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    platform::Archive cut(std::vector<std::byte>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)));
    CBlockReportEntry kept;
    kept.SetLongName("旧");
    EXPECT_FALSE(kept.Serialize(cut)) << size;
    EXPECT_EQ(kept.LongName(), "旧") << size;
  }
}

TEST_F(StockFilesTest, LoadStockFilesSkipsNamesWithoutAMarketNumber) {
  testsupport::WriteFile("InitDat/0.int", CodeFile(1000, 2, 1, 1));
  testsupport::WriteFile("InitDat/abc.int", CodeFile(1000, 2, 1, 1));
  testsupport::WriteFile("InitDat/65536.int", CodeFile(1000, 2, 1, 1));
  testsupport::WriteFile("InitDat/-32512.int", CodeFile(1000, 2, 1, 1));
  testsupport::WriteFile("InitDat/4352.txt", CodeFile(1000, 2, 1, 1));
  EXPECT_EQ(LoadStockFiles(""), 0);
  EXPECT_EQ(GetMarketTableMap().Size(), 1u);
  ASSERT_NE(GetMarketTableMap().Find(0x8100), nullptr);
  EXPECT_EQ(GetMarketTableMap().Find(0x8100)->GetStockCount(), 1);
}

// The start-up learns of each damaged code file (for the run log) and goes on with the rest.
TEST_F(StockFilesTest, LoadStockFilesReportsTheDamagedFiles) {
  testsupport::WriteFile("InitDat/4352.int", CodeFile(1000, 2, 3, 3).substr(0, 4000));
  testsupport::WriteFile("InitDat/4608.int", CodeFile(999, 2, 2, 2));
  testsupport::WriteFile("InitDat/-32512.int", CodeFile(1000, 2, 1, 1));
  std::vector<StockFileDamage> damaged = {{"left from before", {}}};
  EXPECT_EQ(LoadStockFiles("", &damaged), 0);
  ASSERT_EQ(damaged.size(), 3u);
  EXPECT_EQ(damaged[1].path, testsupport::ProgramFolder() + "InitDat/4352.int");
  EXPECT_EQ(damaged[1].report.read, 0);
  EXPECT_EQ(damaged[2].path, testsupport::ProgramFolder() + "InitDat/4608.int");
  EXPECT_EQ(damaged[2].report.read, 2);
  ASSERT_NE(GetMarketTableMap().Find(0x8100), nullptr);
  EXPECT_EQ(GetMarketTableMap().Find(0x8100)->GetStockCount(), 1);
  ASSERT_NE(GetMarketTableMap().Find(0x1200), nullptr);
  EXPECT_EQ(GetMarketTableMap().Find(0x1200)->GetStockCount(), 2);
}

}  // namespace
