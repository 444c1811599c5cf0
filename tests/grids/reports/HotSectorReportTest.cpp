// The hot-sector report's saved file, its sector loader and its quotes: the store's validity rules in hhmm arithmetic,
// the file's layout (second name always 16 bytes), loading that changes nothing unless the whole
// file reads, the 0x0202 request and the answer read within its bytes with the "TextHq.dat" dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "grids/reports/CBlockReportStore.h"
#include "grids/reports/HotSectorLoader.h"
#include "grids/reports/HotSectorQuotes.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/MarketTables.h"
#include "platform/Archive.h"
#include "marketdata/StockLookup.h"
#include "platform/Gbk.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"

namespace {

using grids::CBlockReportStore;
using grids::hotsector::SectorValueMap;
using marketdata::CBlockReportEntry;

CBlockReportEntry Sector(const std::string& code, const std::string& name, const std::string& second = "") {
  CBlockReportEntry record;
  record.SetCode(foundation::StockCode(grids::kSectorIndexMarket, code));
  record.SetLongName(name);
  record.SetSecondName(second);
  return record;
}

// The sector-index table holds these sectors, each findable by its name.
void BuildSectorTable(const std::vector<std::string>& names) {
  marketdata::DestroyAllTables();
  marketdata::CreateBuiltInTables();
  marketdata::CMarketTable* table = marketdata::GetMarketTableMap().Find(grids::kSectorIndexMarket);
  ASSERT_NE(table, nullptr);
  table->PrepareStocks(static_cast<int>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* entry = dynamic_cast<CBlockReportEntry*>(table->GetStockAt(static_cast<int>(i)));
    ASSERT_NE(entry, nullptr);
    const std::string code = "BK000" + std::to_string(i + 1);
    entry->SetCode(foundation::StockCode(0x1401, code));
    entry->SetLongName(names[i]);
    table->AddToIndexes(code, names[i], "", static_cast<int>(i));
  }
}

// A report's rows as the store sees them: one value map per sector row, by code text.
class FakeOwner : public CBlockReportStore::Owner {
 public:
  SectorValueMap* ValueMapFor(const CBlockReportEntry& record) override {
    auto& map = rows[record.GetCodeText()];
    if (!map) {
      map = std::make_unique<SectorValueMap>();
      order.push_back(record.GetName());
    }
    return map.get();
  }
  void ClearRowResults() override {
    rows.clear();
    order.clear();
    ++clears;
  }

  std::map<std::string, std::unique_ptr<SectorValueMap>> rows;
  std::vector<std::string> order;
  int clears = 0;
};

SectorValueMap Values(const std::string& change) {
  SectorValueMap values;
  values.SetCell(11364, change, "", 2);
  values.SetCell(11371, "浦发银行", "", 0);
  values.SetCell(11367, "12.50", "亿", 0);
  return values;
}

std::vector<std::byte> Bytes(const std::string& text) {
  const auto* begin = reinterpret_cast<const std::byte*>(text.data());
  return {begin, begin + text.size()};
}

std::int32_t At32(const std::vector<std::byte>& bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

class HotSectorStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { marketdata::DestroyAllTables(); }
};

TEST_F(HotSectorStoreTest, AgeIsCountedInHhmmArithmeticOnTheDayOfSaving) {
  struct Case {
    std::int32_t savedDate, savedTime, today, now;
    bool expired;
  };
  const Case cases[] = {
      {20240610, 103000, 20240610, 112959, false},  // 9959 / 100 = 99
      {20240610, 103000, 20240610, 113000, true},   // 10000 / 100 = 100
      {20240610, 103000, 20240610, 103000, false},
      {20240610, 103000, 20240610, 95959, false},   // an earlier time of day counts as fresh
      {20240610, 103000, 20240611, 103001, true},   // another day
      {20240610, 235900, 20240611, 100, true},      // saved at 23:59, a minute after midnight
      {20240610, 105900, 20240610, 114500, false},  // 8600 / 100 = 86: the limit is in hhmm, not minutes
  };
  for (const Case& c : cases) {
    CBlockReportStore store;
    store.SetHeader(c.savedDate, c.savedTime);
    EXPECT_EQ(store.IsExpiredAt(60, c.today, c.now), c.expired) << c.savedTime << " -> " << c.now;
  }
  CBlockReportStore store;
  store.SetHeader(20240610, 103000);
  EXPECT_TRUE(store.IsExpiredAt(90, 20240610, 120000));    // 90 minutes: limit 130
  EXPECT_FALSE(store.IsExpiredAt(90, 20240610, 115959));
}

TEST_F(HotSectorStoreTest, UsableOnlyWithValidHeaderFreshAndAnEntry) {
  CBlockReportStore store;
  store.SetHeader(20240610, 103000);
  EXPECT_FALSE(store.IsUsableAt(20240610, 104000)) << "no entry";
  const CBlockReportEntry bank = Sector("BK0001", "银行");
  SectorValueMap values = Values("1.5");
  ASSERT_EQ(store.AddEntry(&bank, &values), 1);
  EXPECT_TRUE(store.IsUsableAt(20240610, 104000));
  EXPECT_FALSE(store.IsUsableAt(20240610, 113000));
  EXPECT_FALSE(store.IsUsableAt(20240611, 104000));

  // A wrong magic or a negative fifth word: the header is not valid.
  std::vector<std::byte> bytes = store.SaveBytes();
  std::vector<std::byte> wrongMagic = bytes;
  wrongMagic[0] = std::byte{0xEA};
  CBlockReportStore read;
  ASSERT_EQ(read.LoadBytes(wrongMagic), 1);
  EXPECT_FALSE(read.HasValidHeader());
  EXPECT_FALSE(read.IsUsableAt(20240610, 104000));
  std::vector<std::byte> negative = bytes;
  negative[19] = std::byte{0x80};
  ASSERT_EQ(read.LoadBytes(negative), 1);
  EXPECT_FALSE(read.HasValidHeader());
  ASSERT_EQ(read.LoadBytes(bytes), 1);
  EXPECT_TRUE(read.IsUsableAt(20240610, 104000));
}

TEST_F(HotSectorStoreTest, EmptyReportIsWrittenWithCountZeroAndNeverUsed) {
  CBlockReportStore store;
  store.SetHeader(20240610, 103000);
  const std::vector<std::byte> bytes = store.SaveBytes();
  ASSERT_EQ(bytes.size(), 28u);
  std::int32_t words[7];
  std::memcpy(words, bytes.data(), sizeof words);
  EXPECT_EQ(words[0], 1001);
  EXPECT_EQ(words[1], 20240610);
  EXPECT_EQ(words[2], 103000);
  EXPECT_EQ(words[3], 0);
  EXPECT_EQ(words[4], 0);
  EXPECT_EQ(words[5], 0) << "int-list count";
  EXPECT_EQ(words[6], 0) << "entry count";
  const std::string path = testsupport::ProgramFolder() + "Setting/BlockReport.dat";
  ASSERT_EQ(store.Save(path), 1);
  CBlockReportStore read;
  ASSERT_EQ(read.Load(path), 1);
  EXPECT_TRUE(read.HasValidHeader());
  EXPECT_FALSE(read.IsUsableAt(20240610, 103100));
}

TEST_F(HotSectorStoreTest, EntryLayoutWithSecondNamePaddedToSixteenBytes) {
  CBlockReportStore store;
  store.SetHeader(20240610, 103000);
  const CBlockReportEntry bank = Sector("BK0001", "银行", "YHBKABCDEF");  // 10 bytes
  SectorValueMap values;
  values.SetCell(11364, "1.50", "%", 2);
  store.AddEntry(&bank, &values);
  const std::vector<std::byte> bytes = store.SaveBytes();

  std::string expected(28, '\0');
  const std::int32_t head[7] = {1001, 20240610, 103000, 0, 0, 0, 1};
  std::memcpy(expected.data(), head, sizeof head);
  expected += std::string("\x00\x14", 2);                        // market type 0x1400
  expected += std::string("\x06") + "BK0001";                     // code
  expected += "\x04" + platform::Utf8ToGbk("银行");               // name
  expected += std::string("\x10") + "YHBKABCDEF" + std::string(6, '\0');  // second name, 16 bytes
  expected += std::string("\x01\0\0\0", 4);                       // one cell
  expected += std::string("\x64\x2C\0\0", 4) + "\x02" + "\x04" "1.50" + "\x01%";
  EXPECT_EQ(bytes, Bytes(expected));

  // Read back and written again: the same 16 bytes, the same file.
  BuildSectorTable({"银行"});
  FakeOwner owner;
  CBlockReportStore read;
  read.SetOwner(&owner);
  ASSERT_EQ(read.LoadBytes(bytes), 1);
  ASSERT_EQ(read.Entries().size(), 1u);
  EXPECT_EQ(read.Entries().begin()->second->record.GetSecondName(), "YHBKABCDEF");
  EXPECT_EQ(read.Entries().begin()->second->record.GetName(), "银行");
  EXPECT_EQ(read.Entries().begin()->second->record.Code().marketType, 0x1400);
  ASSERT_NE(read.Entries().begin()->second->values, nullptr);
  EXPECT_EQ(*read.Entries().begin()->second->values, values);
  EXPECT_EQ(read.SaveBytes(), bytes);

  // Without an owner the cells are read and dropped: the entry is written again with none.
  CBlockReportStore alone;
  ASSERT_EQ(alone.LoadBytes(bytes), 1);
  EXPECT_EQ(alone.Entries().begin()->second->values, nullptr);
  const std::vector<std::byte> again = alone.SaveBytes();
  ASSERT_EQ(again.size(), bytes.size() - 12);
  EXPECT_EQ(At32(again, again.size() - 4), 0);
}

TEST_F(HotSectorStoreTest, AddEntryTwiceKeepsOneEntryWithTheNewerMap) {
  CBlockReportStore store;
  const CBlockReportEntry bank = Sector("BK0001", "银行");
  SectorValueMap older = Values("1.0");
  SectorValueMap newer = Values("2.0");
  EXPECT_EQ(store.AddEntry(&bank, &older), 1);
  EXPECT_EQ(store.AddEntry(&bank, &newer), 1);
  ASSERT_EQ(store.Entries().size(), 1u);
  EXPECT_EQ(store.Find(bank)->values, &newer);
  EXPECT_EQ(store.AddEntry(nullptr, &newer), 0);
  store.Clear();
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_EQ(newer.Cells().size(), 3u) << "clearing leaves the rows' maps alone";
}

TEST_F(HotSectorStoreTest, LoadingFillsTheOwnersRowsAndKeepsTheEntryOfAMissingSector) {
  BuildSectorTable({"银行", "证券"});
  FakeOwner writer;
  CBlockReportStore saved;
  saved.SetOwner(&writer);
  saved.SetHeader(20240610, 103000);
  const CBlockReportEntry bank = Sector("BK0001", "银行");
  const CBlockReportEntry gone = Sector("BK0009", "已撤销板块");
  const CBlockReportEntry broker = Sector("BK0002", "证券");
  SectorValueMap bankValues = Values("1.5");
  SectorValueMap goneValues = Values("-3.0");
  saved.AddEntry(&bank, &bankValues);
  saved.AddEntry(&gone, &goneValues);
  saved.AddEntry(&broker, nullptr);  // written with the map the owner gives
  writer.ValueMapFor(broker)->SetCell(11373, "12", "", 3);
  const std::string path = testsupport::ProgramFolder() + "Setting/BlockReport.dat";
  ASSERT_EQ(saved.Save(path), 1);

  FakeOwner owner;
  owner.ValueMapFor(Sector("BK0005", "旧行"))->SetCell(1, "old", "", 0);
  CBlockReportStore store;
  store.SetOwner(&owner);
  ASSERT_EQ(store.Load(path), 1);
  EXPECT_EQ(owner.clears, 1);
  EXPECT_EQ(owner.order, (std::vector<std::string>{"银行", "证券"})) << "the missing sector gets no row";
  ASSERT_EQ(store.Entries().size(), 3u);
  ASSERT_NE(store.Find(gone), nullptr) << "its entry is kept";
  EXPECT_EQ(store.Find(gone)->values, nullptr);
  ASSERT_NE(store.Find(bank)->values, nullptr);
  EXPECT_EQ(*store.Find(bank)->values, bankValues);
  EXPECT_EQ(store.Find(broker)->values->Find(11373)->text, "12");
  EXPECT_EQ(store.Find(broker)->values->Find(11373)->kind, 3);
}

TEST_F(HotSectorStoreTest, MissingFileOrEmptyPathChangesNothing) {
  CBlockReportStore store;
  EXPECT_EQ(store.Load(""), 0);
  EXPECT_EQ(store.Save(""), 0);
  EXPECT_EQ(store.Load(testsupport::ProgramFolder() + "Setting/none.dat"), 0);
  // A folder where the file should be: it cannot be written.
  const std::string folder = testsupport::ProgramFolder() + "Setting/BlockReport.dat";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(store.Save(folder), 0);
}

// Fault pinned: a file that fails to read no longer drops the rows and entries first.
TEST_F(HotSectorStoreTest, EveryTruncatedPrefixIsRefusedAndChangesNothing) {
  BuildSectorTable({"银行", "证券"});
  CBlockReportStore saved;
  saved.SetHeader(20240610, 103000);
  const CBlockReportEntry bank = Sector("BK0001", "银行", "YH");
  const CBlockReportEntry broker = Sector("BK0002", "证券", "ZQ");
  SectorValueMap bankValues = Values("1.5");
  SectorValueMap brokerValues = Values("0.5");
  saved.AddEntry(&bank, &bankValues);
  saved.AddEntry(&broker, &brokerValues);
  const std::vector<std::byte> bytes = saved.SaveBytes();

  FakeOwner owner;
  CBlockReportStore store;
  store.SetOwner(&owner);
  ASSERT_EQ(store.LoadBytes(bytes), 1);
  const std::vector<std::byte> before = store.SaveBytes();
  ASSERT_EQ(owner.rows.size(), 2u);
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    const std::vector<std::byte> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(store.LoadBytes(cut), 0) << size;
    EXPECT_EQ(owner.clears, 1) << size;
  }
  EXPECT_EQ(store.SaveBytes(), before);
  EXPECT_EQ(owner.rows.size(), 2u);
}

TEST_F(HotSectorStoreTest, HugeCountsAndLengthsAreRefusedWithinTheBytes) {
  const auto header = [](std::int32_t listCount) {
    std::string text(24, '\0');
    const std::int32_t head[6] = {1001, 20240610, 103000, 0, 0, listCount};
    std::memcpy(text.data(), head, sizeof head);
    return text;
  };
  const std::string oneEntry = std::string("\x01\0\0\0", 4) + std::string("\x00\x14", 2);
  const std::string cells = std::string("\x06") + "BK0001" + std::string(1, '\0') + "\x10" + std::string(16, 'A');
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"int-list count 2^31-1", header(0x7FFFFFFF)},
      {"int-list count -2^31 reads none, then no entry count", header(static_cast<std::int32_t>(0x80000000))},
      {"entry count 2^31-1", header(0) + std::string("\xFF\xFF\xFF\x7F", 4)},
      {"code string of 2^31 bytes", header(0) + oneEntry + std::string("\xFF\xFF\xFF\x00\x00\x00\x80", 7)},
      {"name string of 0xFFFE bytes", header(0) + oneEntry + "\x01" "A" + std::string("\xFF\xFD\xFF", 3)},
      {"cell count 2^31-1", header(0) + oneEntry + cells + std::string("\xFF\xFF\xFF\x7F", 4)},
      {"cell text of 2^31 bytes",
       header(0) + oneEntry + cells + std::string("\x01\0\0\0", 4) + std::string("\x64\x2C\0\0\x02", 5) +
           std::string("\xFF\xFF\xFF\x00\x00\x00\x80", 7)},
  };
  for (const Case& c : cases) {
    CBlockReportStore store;
    EXPECT_EQ(store.LoadBytes(Bytes(c.bytes)), 0) << c.what;
    EXPECT_TRUE(store.Entries().empty()) << c.what;
  }
  // A negative cell count reads no cells.
  CBlockReportStore store;
  const std::string negative = header(0) + oneEntry + cells + std::string("\xFF\xFF\xFF\xFF", 4);
  EXPECT_EQ(store.LoadBytes(Bytes(negative)), 1);
  EXPECT_EQ(store.Entries().size(), 1u);
}

// --- the quotes of the member stocks ---

std::vector<foundation::StockCode> Codes(int n) {
  std::vector<foundation::StockCode> codes;
  for (int i = 0; i < n; ++i) codes.emplace_back(0x1101, std::to_string(600000 + i));
  return codes;
}

template <typename T>
T At(const std::vector<std::byte>& bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

TEST(HotSectorQuotesTest, RequestCarriesEveryCodeIn8nPlus36Bytes) {
  for (const int n : {1, 2, 5, 300}) {
    const std::vector<foundation::StockCode> codes = Codes(n);
    const std::vector<std::byte> packet = grids::BuildNowDataRequest(codes, 7, 0xA1B2C3D4);
    ASSERT_EQ(packet.size(), 8u * static_cast<unsigned>(n) + 36) << n;
    EXPECT_EQ(At<std::uint16_t>(packet, 0), 0x0202);
    EXPECT_EQ(At<std::uint8_t>(packet, 2), 7);
    EXPECT_EQ(At<std::uint8_t>(packet, 3), 0) << "the sender sets the connection kind";
    EXPECT_EQ(At<std::uint32_t>(packet, 4), 0xA1B2C3D4u);
    EXPECT_EQ(foundation::StockCode::FromBytes(std::span(packet).subspan<8, 8>()), codes[0]);
    EXPECT_EQ(At<std::uint16_t>(packet, 16), n + 2);
    EXPECT_EQ(At<std::uint16_t>(packet, 18), 0);
    EXPECT_EQ(At<std::int32_t>(packet, 20), 57);
    EXPECT_EQ(At<std::int32_t>(packet, 24), 0);
    EXPECT_EQ(At<std::uint16_t>(packet, 28), 0x0800);
    EXPECT_EQ(At<std::uint16_t>(packet, 30), n);
    for (int i = 0; i < n; ++i) {
      const auto at = 32 + 8 * static_cast<std::size_t>(i);
      EXPECT_EQ(foundation::StockCode::FromBytes(std::span(packet).subspan(at).first<8>()), codes[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(At<std::uint32_t>(packet, packet.size() - 4), 0u) << "the last four bytes stay zero";
  }
  EXPECT_TRUE(grids::BuildNowDataRequest({}, 1, 1).empty());
  EXPECT_TRUE(grids::BuildNowDataRequest(Codes(65534), 1, 1).empty()) << "n + 2 must fit 16 bits";
  EXPECT_EQ(grids::BuildNowDataRequest(Codes(65533), 1, 1).size(), 8u * 65533 + 36);
}

struct Quote {
  std::string code;
  std::int32_t open, latest, hands;
  float amount;
};

std::vector<std::byte> Answer(const std::vector<Quote>& quotes, std::int64_t sayLength = -1) {
  std::vector<std::byte> bytes(28 + 24 * quotes.size());
  const std::uint16_t type = 0x0202;
  std::memcpy(bytes.data(), &type, 2);
  const auto length = static_cast<std::uint32_t>(sayLength >= 0 ? sayLength : 24 * static_cast<std::int64_t>(quotes.size()));
  std::memcpy(bytes.data() + 24, &length, 4);
  for (std::size_t i = 0; i < quotes.size(); ++i) {
    std::byte* at = bytes.data() + 28 + 24 * i;
    const auto code = foundation::StockCode(0x1101, quotes[i].code).ToBytes();
    std::memcpy(at, code.data(), 8);
    std::memcpy(at + 8, &quotes[i].open, 4);
    std::memcpy(at + 12, &quotes[i].latest, 4);
    std::memcpy(at + 16, &quotes[i].hands, 4);
    std::memcpy(at + 20, &quotes[i].amount, 4);
  }
  return bytes;
}

TEST(HotSectorQuotesTest, AnswerFillsTheQuoteMapAndDumpsItsLinesInGbk) {
  grids::SectorQuoteSet set;
  set.Quotes()["000001"] = {};
  const std::string path = testsupport::ProgramFolder() + "Setting/TextHq.dat";
  bool written = false;
  const auto answer = Answer({{"600000", 1000, 1050, 300, 12345.5F}, {"600036", 3000, 2950, 70, 0.25F}});
  EXPECT_EQ(grids::CopyNowData(answer, set, path, &written), 1);
  EXPECT_TRUE(written);
  ASSERT_EQ(set.Quotes().size(), 2u) << "the earlier quotes are gone";
  const grids::QuoteSnapshot& first = set.Quotes().at("600000");
  EXPECT_EQ(first.code, foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(first.open, 1000);
  EXPECT_EQ(first.latest, 1050);
  EXPECT_EQ(first.hands, 300);
  EXPECT_EQ(first.amount, 12345.5F);
  EXPECT_EQ(testsupport::ReadFile(path),
            platform::Utf8ToGbk("代码:600000 \t最新价: 1050 \t开盘价: 1000 \t金额: 12345.500 \t总手: 300\r\n"
                                "代码:600036 \t最新价: 2950 \t开盘价: 3000 \t金额: 0.250 \t总手: 70\r\n"));

  EXPECT_EQ(grids::CopyNowData(Answer({}), set, path, &written), 1);
  EXPECT_TRUE(set.Quotes().empty()) << "a 0-record answer empties the map";
  EXPECT_TRUE(written);
  EXPECT_TRUE(testsupport::FileExists(path));
  EXPECT_EQ(testsupport::ReadFile(path), "");
}

TEST(HotSectorQuotesTest, TextFileThatCannotBeWrittenLeavesTheQuotesTaken) {
  grids::SectorQuoteSet set;
  const std::string folder = testsupport::ProgramFolder() + "Setting/TextHq.dat";
  std::filesystem::create_directories(folder);
  bool written = true;
  EXPECT_EQ(grids::CopyNowData(Answer({{"600000", 1, 2, 3, 4.0F}}), set, folder, &written), 1);
  EXPECT_FALSE(written);
  EXPECT_EQ(set.Quotes().size(), 1u);
}

TEST(HotSectorQuotesTest, AnswersAreReadWithinTheirBytes) {
  const auto full = Answer({{"600000", 1, 2, 3, 4.0F}, {"600001", 5, 6, 7, 8.0F}, {"600002", 9, 10, 11, 12.0F}});
  for (std::size_t size = 0; size <= full.size(); ++size) {
    const std::span<const std::byte> cut(full.data(), size);
    const std::size_t expected = size < 28 ? 0 : (size - 28) / 24;
    EXPECT_EQ(grids::NowDataRecordCount(cut), expected) << size;
    grids::SectorQuoteSet set;
    EXPECT_EQ(grids::CopyNowData(cut, set, ""), 1);
    EXPECT_EQ(set.Quotes().size(), expected) << size;
  }
  // The count says more than the bytes hold, or less: the smaller one counts.
  EXPECT_EQ(grids::NowDataRecordCount(Answer({{"600000", 1, 2, 3, 4.0F}}, 0xFFFFFFFF)), 1u);
  EXPECT_EQ(grids::NowDataRecordCount(Answer({{"600000", 1, 2, 3, 4.0F}, {"600001", 1, 2, 3, 4.0F}}, 47)), 1u);
}

TEST(HotSectorQuotesTest, SectorsAreFoundByTheirFirstName) {
  grids::SectorQuoteSet set;
  for (const char* name : {"银行", "证券", "银行"}) {
    auto sector = std::make_unique<grids::SectorMembers>();
    sector->name = name;
    set.Sectors().push_back(std::move(sector));
  }
  EXPECT_EQ(set.FindSectorIndex("银行"), 0);
  EXPECT_EQ(set.FindSectorIndex("证券"), 1);
  EXPECT_EQ(set.FindSectorIndex("保险"), -1);
}

// The request as the terminal sends it, answered from the sample store the way the test quote
// server answers it: each member's open, latest price, hands and amount, in the order asked.
TEST(HotSectorQuotesTest, SampleStoreAnswersTheRequestWithTheMembersQuotes) {
  settings::GetSysConfig()->LoadDefaults();
  sampledata::SampleOptions options;
  options.years = 1;
  options.minuteDays = 1;
  options.fiveMinuteDays = 1;
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
  marketdata::DestroyAllTables();
  quoteserver::QuoteAnswers server;
  ASSERT_TRUE(quoteserver::ServeProgramFolder(server, testsupport::ProgramFolder(), &error)) << error;
  std::vector<foundation::CStockRecord*> stocks;
  marketdata::GetStocksOfType(0x1101, stocks);
  ASSERT_GE(stocks.size(), 3u);
  const std::vector<foundation::StockCode> codes = {stocks[2]->Code(), stocks[0]->Code(), stocks[1]->Code()};
  std::vector<std::byte> request = grids::BuildNowDataRequest(codes, 1, 0x51);
  request[3] = static_cast<std::byte>((std::to_integer<unsigned>(request[3]) & 3U) | 4U);
  std::vector<foundation::StockCode> watch;
  const std::vector<std::string> answers = server.Answer(request, watch);
  ASSERT_EQ(answers.size(), 1u);
  const std::span<const std::byte> answer(reinterpret_cast<const std::byte*>(answers[0].data()), answers[0].size());
  ASSERT_EQ(grids::NowDataRecordCount(answer), 3u);
  grids::SectorQuoteSet set;
  ASSERT_EQ(grids::CopyNowData(answer, set, grids::GetTextQuotesPath()), 1);
  ASSERT_EQ(set.Quotes().size(), 3u);
  for (const foundation::CStockRecord* stock : {stocks[0], stocks[1], stocks[2]}) {
    const auto found = set.Quotes().find(stock->GetCodeText());
    ASSERT_NE(found, set.Quotes().end()) << stock->GetCodeText();
    const grids::QuoteSnapshot& quote = found->second;
    const std::int32_t close = stock->PreviousClose();
    ASSERT_GT(close, 0);
    // Prices near the previous close, a volume and an amount that fit them.
    EXPECT_GT(quote.latest, close / 2) << stock->GetCodeText();
    EXPECT_LT(quote.latest, close * 2) << stock->GetCodeText();
    EXPECT_GT(quote.open, close / 2) << stock->GetCodeText();
    EXPECT_LT(quote.open, close * 2) << stock->GetCodeText();
    EXPECT_GT(quote.hands, 0) << stock->GetCodeText();
    EXPECT_GT(quote.amount, 0.0F) << stock->GetCodeText();
  }
  const std::string text = platform::GbkToUtf8(testsupport::ReadFile(grids::GetTextQuotesPath()));
  EXPECT_EQ(text.rfind("代码:" + stocks[2]->GetCodeText() + " \t最新价: ", 0), 0u) << "lines in answer order";
  marketdata::DestroyAllTables();
}

// --- the sector loader ---

// Runs the event loop until the condition holds or five seconds pass.
bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

struct LoaderRun {
  explicit LoaderRun(grids::CHotSectorLoader& loader) {
    loader.onProgress = [this](double value) { progress.push_back(value); };
    loader.onEnd = [this](grids::SectorLoadOutcome result) {
      outcome = std::move(result);
      ended = true;
    };
    loader.onStartFailed = [this] { failed = true; };
  }
  std::vector<double> progress;
  grids::SectorLoadOutcome outcome;
  bool ended = false;
  bool failed = false;
};

grids::SectorLoadSources Sources(std::vector<std::string> names, std::vector<std::string> categories,
                                 std::atomic<int>* memberCalls = nullptr,
                                 std::function<void(int)> onMember = {}) {
  grids::SectorLoadSources sources;
  sources.sectorNames = [names] { return names; };
  sources.members = [memberCalls, onMember](const std::string& name) {
    const int call = memberCalls != nullptr ? memberCalls->fetch_add(1) : 0;
    if (onMember) onMember(call);
    foundation::CStockRecord record;
    record.SetCode(foundation::StockCode(0x1101, name == "银行" ? "600000" : "600036"));
    return std::vector<foundation::CStockRecord>{record};
  };
  sources.categories = [categories] { return categories; };
  return sources;
}

class HotSectorLoaderTest : public ::testing::Test {
 protected:
  void TearDown() override { grids::SectorRunFlag().store(0); }
};

TEST_F(HotSectorLoaderTest, LoadsSectorsAndGroupsWithRisingProgress) {
  grids::CHotSectorLoader loader;
  LoaderRun run(loader);
  ASSERT_TRUE(loader.Start(Sources({"银行", "证券", "保险"}, {"行业板块", "概念板块"})));
  EXPECT_EQ(grids::SectorRunFlag().load(), 1);
  EXPECT_FALSE(loader.Start(Sources({}, {}))) << "a load runs already";
  ASSERT_TRUE(PumpUntil([&] { return run.ended; }));
  EXPECT_FALSE(run.failed);
  EXPECT_EQ(run.outcome.end, grids::SectorLoadOutcome::End::kLoaded);
  ASSERT_EQ(run.outcome.sectors.size(), 3u);
  EXPECT_EQ(run.outcome.sectors[1]->name, "证券");
  ASSERT_EQ(run.outcome.sectors[0]->members.size(), 1u);
  EXPECT_EQ(run.outcome.sectors[0]->members[0].GetCodeText(), "600000");
  EXPECT_EQ(run.outcome.groups, (std::vector<std::string>{"全部系统板块", "行业板块", "概念板块"}));
  ASSERT_FALSE(run.progress.empty());
  EXPECT_DOUBLE_EQ(run.progress.front(), 0.05);
  EXPECT_DOUBLE_EQ(run.progress.back(), 0.85);
  EXPECT_TRUE(std::is_sorted(run.progress.begin(), run.progress.end()));
  EXPECT_EQ(grids::SectorRunFlag().load(), 0);
  EXPECT_FALSE(loader.IsRunning());
  // Another load may start now.
  LoaderRun again(loader);
  ASSERT_TRUE(loader.Start(Sources({"银行"}, {})));
  ASSERT_TRUE(PumpUntil([&] { return again.ended; }));
  EXPECT_EQ(again.outcome.groups, (std::vector<std::string>{"全部系统板块"}));
}

TEST_F(HotSectorLoaderTest, NoSectorNamesEndsWithoutSectors) {
  grids::CHotSectorLoader loader;
  LoaderRun run(loader);
  ASSERT_TRUE(loader.Start(Sources({}, {"行业板块"})));
  ASSERT_TRUE(PumpUntil([&] { return run.ended; }));
  EXPECT_EQ(run.outcome.end, grids::SectorLoadOutcome::End::kNoSectorFiles);
  EXPECT_TRUE(run.outcome.sectors.empty());
  EXPECT_EQ(grids::SectorRunFlag().load(), 0);
}

TEST_F(HotSectorLoaderTest, ClearedFlagStopsTheWorkerBeforeTheNextSector) {
  grids::CHotSectorLoader loader;
  LoaderRun run(loader);
  std::atomic<int> calls{0};
  // The user's Cancel clears the flag while the second sector is read.
  ASSERT_TRUE(loader.Start(Sources({"银行", "证券", "保险", "地产"}, {"行业板块"}, &calls, [](int call) {
    if (call == 1) grids::SectorRunFlag().store(0);
  })));
  ASSERT_TRUE(PumpUntil([&] { return run.ended; }));
  EXPECT_EQ(run.outcome.end, grids::SectorLoadOutcome::End::kStopped);
  EXPECT_EQ(calls.load(), 2) << "no sector is read after the flag is cleared";
  EXPECT_TRUE(run.outcome.groups.empty());
}

// Fault pinned: a table that goes while its loader runs stops the worker instead of leaving it on.
TEST_F(HotSectorLoaderTest, DestroyedLoaderStopsItsWorkerAndHearsNothing) {
  std::atomic<int> calls{0};
  std::atomic<bool> release{false};
  bool ended = false;
  {
    grids::CHotSectorLoader loader;
    loader.onEnd = [&](grids::SectorLoadOutcome) { ended = true; };
    ASSERT_TRUE(loader.Start(Sources({"银行", "证券", "保险"}, {}, &calls, [&](int) {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    })));
    ASSERT_TRUE(PumpUntil([&] { return calls.load() >= 1; }));
    release.store(true);
  }
  EXPECT_EQ(grids::SectorRunFlag().load(), 0);
  EXPECT_LE(calls.load(), 1) << "the worker stops at its next check";
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(ended);
}

TEST_F(HotSectorLoaderTest, AFlagLeftSetByAnotherLoadRefusesTheStart) {
  grids::SectorRunFlag().store(1);
  grids::CHotSectorLoader loader;
  LoaderRun run(loader);
  EXPECT_FALSE(loader.Start(Sources({"银行"}, {})));
  EXPECT_FALSE(loader.IsRunning());
  EXPECT_EQ(grids::SectorRunFlag().load(), 1) << "the other load's flag is left alone";
}

}  // namespace
