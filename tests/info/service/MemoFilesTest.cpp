// The memo book's files: the 335-byte record's fields, titles cut to 64 GBK bytes before a line
// break, index and content files written whole and read back (also by the K-line page's reader),
// and damaged files read within bounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "info/service/MemoFiles.h"
#include "marketdata/StartupFiles.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

MemoRecord Record(const std::string& title, std::uint32_t date, std::uint32_t stamp) {
  MemoRecord record;
  SetMemoTitle(record, title);
  SetMemoDate(record, date);
  SetMemoStamp(record, stamp);
  return record;
}

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

std::string Bytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

TEST(MemoRecordTest, FieldsStandAtTheirOffsets) {
  MemoRecord record = Record("标题", 20240105, 1700000000);
  SetMemoState(record, kMemoNew);
  EXPECT_EQ(MemoTitle(record), "标题");
  EXPECT_EQ(MemoDate(record), 20240105u);
  EXPECT_EQ(MemoStamp(record), 1700000000u);
  EXPECT_EQ(MemoState(record), kMemoNew);
  EXPECT_EQ(record.bytes[2], std::byte{0xFF});
  EXPECT_EQ(record.bytes[5], std::byte{0xB1}) << "the title in GBK";
  EXPECT_EQ(record.bytes[195], std::byte{20240105 & 0xFF});
  EXPECT_EQ(record.bytes[199], std::byte{1700000000 & 0xFF});
  // A longer title is cut at 64 bytes and a shorter one clears the rest.
  SetMemoTitle(record, std::string(100, 'x'));
  EXPECT_EQ(MemoTitle(record), std::string(64, 'x'));
  EXPECT_EQ(record.bytes[69], std::byte{0});
  SetMemoTitle(record, "y");
  EXPECT_EQ(MemoTitle(record), "y");
}

TEST(MemoRecordTest, TitleOfTextIsTheFirst64BytesBeforeALineBreak) {
  struct Case {
    const char* what;
    std::string text;
    std::string title;
  };
  const Case cases[] = {
      {"a first line of 80 bytes gives 64", std::string(80, 'a') + "\r\nrest", std::string(64, 'a')},
      {"cut before the line break", "first\r\nsecond", "first"},
      {"a Qt line break too", "first\nsecond", "first"},
      {"a short text whole", "memo", "memo"},
      {"empty", "", ""},
      // 33 characters of 2 GBK bytes: 32 fit, the 33rd is not split.
      {"double-byte characters never split", Repeat("备", 33), Repeat("备", 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TitleOfText(c.text), c.title);
  }
}

TEST(MemoFilesTest, FolderNamesArePlainNamesOnly) {
  EXPECT_EQ(MemoFolderName("600000"), "600000");
  EXPECT_EQ(MemoFolderName(""), kMemoDefaultFolder);
  for (const char* bad : {"..", ".", "a/b", "..\\x", "/etc"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(MemoFolderName(bad), "");
    EXPECT_EQ(MemoIndexPath(bad), "");
    std::vector<MemoRecord> records(1);
    EXPECT_FALSE(ReadMemoRecords(bad, records));
    EXPECT_FALSE(WriteMemoRecords(bad, records));
  }
  EXPECT_EQ(MemoIndexPath("600000"), testsupport::ProgramFolder() + "Memo/600000/600000.idx");
  EXPECT_EQ(MemoContentPath("600000", Record("", 0, 42)), testsupport::ProgramFolder() + "Memo/600000/42.cnt");
}

TEST(MemoFilesTest, AnIndexWrittenHereReadsBackThroughTheKLineReader) {
  const std::vector<MemoRecord> written = {Record("第一条", 20240102, 100), Record("second", 20240103, 101)};
  std::vector<MemoRecord> withState = written;
  SetMemoState(withState[1], kMemoChanged);
  ASSERT_TRUE(WriteMemoRecords("600000", withState));
  const std::string file = testsupport::ReadFile(MemoIndexPath("600000"));
  ASSERT_EQ(file.size(), 2 * MemoRecord::kSize);
  EXPECT_EQ(file[MemoRecord::kSize + 2], '\0') << "the state is 0 on disk";

  const foundation::StockCode code(0x1101, "600000");
  std::vector<marketdata::MemoIndexRecord> landed;
  ASSERT_EQ(marketdata::ReadMemoIndex(&code, landed), 2);
  std::vector<MemoRecord> read;
  ASSERT_TRUE(ReadMemoRecords("600000", read));
  ASSERT_EQ(read.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(MemoTitle(landed[i]), MemoTitle(written[i]));
    EXPECT_EQ(MemoDate(landed[i]), MemoDate(written[i]));
    EXPECT_EQ(MemoTitle(read[i]), MemoTitle(written[i]));
    EXPECT_EQ(MemoStamp(read[i]), MemoStamp(written[i]));
    EXPECT_EQ(MemoState(read[i]), kMemoSaved);
  }
}

TEST(MemoFilesTest, DamagedIndexFilesReadWithinBounds) {
  const std::vector<MemoRecord> written = {Record("a", 20240102, 100), Record("b", 20240103, 101)};
  ASSERT_TRUE(WriteMemoRecords("600000", written));
  const std::string whole = testsupport::ReadFile(MemoIndexPath("600000"));
  // Every prefix: only whole records count.
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    testsupport::WriteFile("Memo/600000/600000.idx", whole.substr(0, length));
    std::vector<MemoRecord> read(5);
    ASSERT_TRUE(ReadMemoRecords("600000", read));
    ASSERT_EQ(read.size(), length / MemoRecord::kSize) << length;
    if (!read.empty()) EXPECT_EQ(MemoTitle(read[0]), "a");
  }
  // Random bytes and a file of 1 MB: records of whatever they hold, titles decoded within their field.
  for (const std::size_t size : {std::size_t{1000}, std::size_t{1} << 20}) {
    testsupport::WriteFile("Memo/600000/600000.idx", Bytes(size, static_cast<std::uint32_t>(size)));
    std::vector<MemoRecord> read;
    ASSERT_TRUE(ReadMemoRecords("600000", read));
    EXPECT_EQ(read.size(), size / MemoRecord::kSize);
    for (const MemoRecord& record : read) {
      EXPECT_LE(MemoTitle(record).size(), kMemoTitleBytes * 3);
      EXPECT_EQ(MemoState(record), kMemoSaved);
    }
  }
  std::filesystem::remove(MemoIndexPath("600000"));
  std::vector<MemoRecord> none(1);
  EXPECT_FALSE(ReadMemoRecords("600000", none));
  EXPECT_TRUE(none.empty());
}

TEST(MemoFilesTest, ContentRoundTripsAndRandomBytesReadSafely) {
  const MemoRecord record = Record("", 20240102, 77);
  ASSERT_TRUE(WriteMemoContent("600000", record, "第一行\n第二行"));
  EXPECT_EQ(testsupport::ReadFile(MemoContentPath("600000", record)).find("\r\n") != std::string::npos, true);
  EXPECT_EQ(ReadMemoContent("600000", record), "第一行\n第二行");
  testsupport::WriteFile("Memo/600000/77.cnt", Bytes(5000, 7));
  EXPECT_FALSE(ReadMemoContent("600000", record).empty());
  EXPECT_EQ(ReadMemoContent("600000", Record("", 0, 78)), "") << "a missing file reads empty";
}

// Memos of no instrument once shared "default.cnt": each save overwrote the others' texts.
TEST(MemoFilesTest, MemosWithoutInstrumentKeepTheirOwnTexts) {
  const MemoRecord first = Record("", 0, 10);
  const MemoRecord second = Record("", 0, 11);
  ASSERT_TRUE(WriteMemoContent("", first, "one"));
  ASSERT_TRUE(WriteMemoContent("", second, "two"));
  EXPECT_EQ(ReadMemoContent("", first), "one");
  EXPECT_EQ(ReadMemoContent("", second), "two");
  // A book of before, with its one shared file, still reads.
  testsupport::WriteFile("Memo/default/default.cnt", "shared");
  EXPECT_EQ(ReadMemoContent("", Record("", 0, 12)), "shared");
}

// Two memos made in the same second once shared one content file.
TEST(MemoFilesTest, NewStampsNeverShareAContentFile) {
  const MemoRecord listed = Record("", 0, 500);
  const MemoRecord* taken[] = {&listed};
  EXPECT_EQ(NewMemoStamp("600000", taken, 499), 499u);
  EXPECT_EQ(NewMemoStamp("600000", taken, 500), 501u);
  testsupport::WriteFile("Memo/600000/501.cnt", "old");
  EXPECT_EQ(NewMemoStamp("600000", taken, 500), 502u) << "a content file on disk is taken too";
}

TEST(MemoFilesTest, FoldersListAndGo) {
  ASSERT_TRUE(WriteMemoContent("600001", Record("", 0, 1), "x"));
  ASSERT_TRUE(WriteMemoContent("000001", Record("", 0, 1), "x"));
  EXPECT_EQ(MemoFolderNames(), (std::vector<std::string>{"000001", "600001"}));
  RemoveMemoFolder("600001");
  RemoveMemoFolder("..");
  EXPECT_EQ(MemoFolderNames(), (std::vector<std::string>{"000001"}));
}

}  // namespace
}  // namespace info
