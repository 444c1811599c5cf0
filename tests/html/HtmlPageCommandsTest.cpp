// The page commands of the HTML dialog: the add-user record of the add-account form, the letter
// pairs and slots of an express command, and the results written as files under safe names, with
// hostile results read within bounds.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "html/HtmlPageCommands.h"
#include "tests/support/TestFolder.h"

namespace html {
namespace {

std::string PageRecordText(const std::vector<std::byte>& record, std::size_t at, std::size_t width) {
  return std::string(reinterpret_cast<const char*>(record.data()) + at, width);
}

TEST(HtmlPageCommands, AddUserRecordFromTheFormQuery) {
  const std::uint8_t before = PageCommandCounter();
  const std::vector<std::byte> record = BuildAddUserRecord(
      "OrvAddUsrCommand=2&user=u1&password=secret&checkpassword=secret&limit=3&overtime=10&comment=a%20b");
  ASSERT_EQ(record.size(), kAddUserRecordBytes);
  EXPECT_EQ(std::to_integer<int>(record[0]) | (std::to_integer<int>(record[1]) << 8), 0x0B30);
  EXPECT_EQ(std::to_integer<std::uint8_t>(record[2]), static_cast<std::uint8_t>(before + 1));
  EXPECT_EQ(std::to_integer<int>(record[16]), 1);
  EXPECT_EQ(std::to_integer<int>(record[17]), 0);
  EXPECT_EQ(std::to_integer<int>(record[18]), 2);
  EXPECT_EQ(PageRecordText(record, 23, 16), std::string("u1") + std::string(14, '\0'));
  EXPECT_EQ(PageRecordText(record, 39, 6), "secret");
  EXPECT_EQ(std::to_integer<int>(record[56]), 3);
  EXPECT_EQ(std::to_integer<int>(record[57]), 10);
  EXPECT_EQ(PageRecordText(record, 62, 6), std::string("a%20b\0", 6)) << "values as the address has them";

  // Items without "=" take their defaults, missing ones 0; a 16-byte name has no terminator.
  const std::vector<std::byte> bare = BuildAddUserRecord("OrvAddUsrCommand&limit&overtime&user=abcdefghijklmnopqrst");
  EXPECT_EQ(std::to_integer<int>(bare[18]), 255);
  EXPECT_EQ(std::to_integer<int>(bare[56]), 1);
  EXPECT_EQ(std::to_integer<int>(bare[57]), 5);
  EXPECT_EQ(PageRecordText(bare, 23, 16), "abcdefghijklmnop");
  EXPECT_EQ(std::to_integer<int>(bare[39]), 0);
  const std::vector<std::byte> missing = BuildAddUserRecord("user=x");
  EXPECT_EQ(std::to_integer<int>(missing[18]), 0);
  EXPECT_EQ(std::to_integer<int>(missing[56]), 0);
  EXPECT_EQ(std::to_integer<int>(missing[57]), 0);
}

TEST(HtmlPageCommands, ExpressCommandsDecodeLetterPairsIntoSlots) {
  EXPECT_EQ(DecodeCommandText("BD"), "1");
  EXPECT_EQ(DecodeCommandText("orvexpresscommandBDCD"), "12");
  EXPECT_EQ(DecodeCommandText("AABD"), "") << "a zero byte ends the text";
  EXPECT_EQ(DecodeCommandText(""), "");

  const std::uint8_t before = PageCommandCounter();
  const std::vector<std::byte> record = BuildExpressCommandRecord("BDCD=x&AA&DD");
  ASSERT_EQ(record.size(), 3 * kExpressSlotBytes + kExpressHeadBytes);
  EXPECT_EQ(std::to_integer<int>(record[0]), 9);
  EXPECT_EQ(std::to_integer<std::uint8_t>(record[2]), before);
  EXPECT_EQ(PageCommandCounter(), static_cast<std::uint8_t>(before + 1));
  std::uint32_t count = 0;
  std::memcpy(&count, record.data() + 16, 4);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(PageRecordText(record, 20, 3), std::string("12\0", 3));
  EXPECT_EQ(PageRecordText(record, 20 + kExpressSlotBytes, 2), std::string("3\0", 2)) << "the empty item took no slot";
  EXPECT_EQ(std::to_integer<int>(record[20 + 2 * kExpressSlotBytes]), 0);
  EXPECT_TRUE(BuildExpressCommandRecord("").empty());
}

std::string PageResult(int kind, const std::vector<std::pair<std::string, std::string>>& files) {
  std::string result(20, '\0');
  result[0] = static_cast<char>(kind);
  const auto count = static_cast<std::uint32_t>(files.size());
  std::memcpy(result.data() + 16, &count, 4);
  for (const auto& [name, data] : files) {
    std::string entry(kResultNameBytes, '\0');
    entry.replace(0, name.size(), name);
    const auto length = static_cast<std::uint32_t>(data.size());
    entry.append(reinterpret_cast<const char*>(&length), 4);
    entry += data;
    entry += '\0';
    result += entry;
  }
  return result;
}

std::span<const std::byte> PageBytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

TEST(HtmlPageCommands, ResultsAreWrittenUnderSafeNamesInTheFolder) {
  QTemporaryDir dir;
  const std::string folder = QDir(dir.path()).absolutePath().toStdString() + "/";
  const std::string result = PageResult(0x18, {{"index.htm", "<p>i</p>"}, {"../../escape.txt", "x"}, {"C:\\a\\b.txt", "yz"}});
  int kind = 0;
  const std::vector<std::string> written = WritePageCommandResult(PageBytes(result), folder, &kind);
  EXPECT_EQ(kind, 8);
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], folder + "index.htm");
  EXPECT_EQ(written[1], folder + "escape.txt");
  EXPECT_EQ(written[2], folder + "b.txt");
  EXPECT_EQ(testsupport::ReadFile(written[2]), "yz");
  EXPECT_FALSE(QDir(dir.path()).exists("../escape.txt"));
  EXPECT_TRUE(WritePageCommandResult(PageBytes(PageResult(3, {{"a", "b"}})), folder).empty()) << "other kinds";
  EXPECT_EQ(MakeSafeFileName(".."), "_");
  EXPECT_EQ(MakeSafeFileName("a?b*.txt"), "a_b_.txt");

  // Cut at every length, or with lengths beyond the data: only whole entries are taken.
  std::mt19937 random(107);
  for (std::size_t n = 0; n <= result.size(); ++n) {
    std::vector<PageCommandFile> files;
    ReadPageCommandResult(PageBytes(result.substr(0, n)), kind, files);
    for (const PageCommandFile& file : files) EXPECT_LE(file.data.size(), n);
  }
  for (int round = 0; round < 200; ++round) {
    std::string noise(static_cast<std::size_t>(random() % 1200), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::vector<PageCommandFile> files;
    ReadPageCommandResult(PageBytes(noise), kind, files);
  }
}

}  // namespace
}  // namespace html
