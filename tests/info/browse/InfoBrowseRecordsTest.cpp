// The browser's records and texts: display texts, text answers, stars, the grade filter, the
// content parser, sort keys and the read-mark files, with hostile input read within bounds.

#include <gtest/gtest.h>

#include <QtCore/QDate>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/ProgramPaths.h"
#include "info/browse/InfoBrowseRecords.h"
#include "platform/Gbk.h"
#include "tests/info/browse/InfoBrowseTestItems.h"
#include "tests/support/TestFolder.h"

namespace info {
namespace {

using browse_test::ItemSpec;
using browse_test::PutWord;
using browse_test::ServerItem;

TEST(InfoBrowseTexts, DisplayTextsOfItems) {
  struct Case {
    std::uint32_t date, time;
    std::string title, expected;
  };
  const Case cases[] = {
      {20050102, 101112, "Abc", "2005年01月02日10:11:12  Abc"},
      {0, 0, "NoStamp", "00:00:01  NoStamp"},
      {20240131, 5, "早", "2024年01月31日00:00:05  早"},
  };
  for (const Case& c : cases) {
    const InfoIndexRecord record = ServerItem({.date = c.date, .time = c.time, .title = c.title});
    EXPECT_EQ(FormatInfoListTitle(record), c.expected);
    EXPECT_EQ(InfoListTitleGbk(record), platform::Utf8ToGbk(c.expected)) << "the sort key's form";
  }
  // A title that fills its 64 bytes has no terminator and is read whole, never beyond.
  InfoIndexRecord full = ServerItem({.title = std::string(64, 'x')});
  full[75] = std::byte{'y'};
  EXPECT_EQ(InfoTitle(full), std::string(64, 'x'));
  // Rows of local lists and day groups.
  EXPECT_EQ(FormatInfoFileRow(20240102, 93000, "T"), "2024年01月02日09:30:00   T");
  EXPECT_EQ(FormatInfoFileRow(19710101, -1, "T"), "T");
  EXPECT_EQ(FormatInfoDayRow(20240102, 0, "T"), "2024年01月02日   T");
  EXPECT_EQ(FormatInfoDayRow(0, 0, "T"), "T");
}

TEST(InfoBrowseTexts, TextAnswersSplitAtTheirMarkers) {
  std::vector<InfoTextAnswerItem> items = ParseInfoTextAnswer("20050102101112;Abc;the body<!--NewsEnd-->\r\n");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].row, "2005年01月02日 10:11:12   Abc");
  EXPECT_EQ(items[0].body, "the body");
  EXPECT_EQ(InfoDate(items[0].record), 20050102u);
  EXPECT_EQ(InfoTime(items[0].record), 101112u);
  EXPECT_EQ(InfoTitle(items[0].record), "Abc");

  EXPECT_TRUE(ParseInfoTextAnswer("<!--NewsEnd-->\r\n20050102101112;Abc;x<!--NewsEnd-->\r\n").empty())
      << "a marker at the very start ends the answer";
  EXPECT_TRUE(ParseInfoTextAnswer("no marker at all").empty());

  // 300 items: every one listed, with its own body; the row byte holds the row's low byte.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "20240102093000;T" + std::to_string(i) + ";B" + std::to_string(i) + "<!--NewsEnd-->\r\n";
  items = ParseInfoTextAnswer(many);
  ASSERT_EQ(items.size(), 300u);
  EXPECT_EQ(items[299].body, "B299");
  EXPECT_EQ(InfoTitle(items[200].record), "T200");
  EXPECT_EQ(std::to_integer<int>(items[200].record[255]), 200);
  EXPECT_EQ(std::to_integer<int>(items[299].record[255]), 299 & 0xFF);

  // A title longer than 64 bytes keeps 64 bytes without cutting a character.
  items = ParseInfoTextAnswer("20240102093000;" + std::string(40, 'a') + std::string(20, '\xE4') + "中文中文中文中文中文中文;b<!--NewsEnd-->\r\n");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_LE(platform::Utf8ToGbk(InfoTitle(items[0].record)).size(), 64u);

  // Random bytes with markers sprinkled in are read without fault.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::string text(random() % 200, '\0');
    for (char& c : text) c = static_cast<char>(random());
    if (round % 2 == 0) text.insert(random() % (text.size() + 1), "<!--NewsEnd-->");
    for (const InfoTextAnswerItem& item : ParseInfoTextAnswer(text)) EXPECT_LE(item.body.size(), text.size());
  }
}

TEST(InfoBrowseTexts, StarsComeFromTheHighestStarBit) {
  EXPECT_EQ(StarBitsOf(0x0A00000), 0x800000u);
  EXPECT_EQ(StarBitsOf(0x3000000), 0x2000000u);
  EXPECT_EQ(StarBitsOf(0x400000), 0u);
  EXPECT_EQ(StarBitsOf(0, 0x8000000), 0x8000000u) << "a word of 0 stands for the default word";
  InfoStarTextMap stars;
  FillInfoStarTexts(stars);
  ASSERT_EQ(stars.size(), 5u);
  EXPECT_EQ(FormatStarText(0x0F000000, stars), "★★★★★");
  EXPECT_EQ(FormatStarText(0x00800000, stars), "★        ");
  EXPECT_EQ(FormatStarText(0x00400000, stars), "");
  // Every star text is ten bytes wide on disk.
  for (const auto& [bit, star] : stars) EXPECT_EQ(platform::Utf8ToGbk(star.text).size(), 10u) << bit;
}

TEST(InfoBrowseTexts, GradesDecideWhichServerItemsAreListed) {
  struct Case {
    std::int32_t required, kind, userGrade, secondGrade, checking;
    bool listed;
  };
  const Case cases[] = {
      {3, 1, 3, 0, 1, true},    // the user's grade
      {3, 1, 2, 0, 1, false},   // another grade
      {3, 1, 2, 3, 1, true},    // the user's second grade
      {3, 0, 3, 0, 1, false},   // not of the kind a grade opens
      {-1, 0, 2, 0, 1, true},   // no required grade
      {3, 1, 2, 0, 0, true},    // grade checking off
  };
  for (const Case& c : cases) {
    InfoUserGradeState grade;
    grade.checking = c.checking;
    grade.grade = c.userGrade;
    grade.secondGrade = c.secondGrade;
    const InfoIndexRecord record = ServerItem({.requiredGrade = c.required, .gradeKind = c.kind});
    EXPECT_EQ(InfoItemListedForGrade(record, grade), c.listed) << c.required << " " << c.kind << " " << c.userGrade;
  }
}

std::span<const std::byte> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

std::string NameLine(const std::string& name) {
  std::string line(82, '\0');
  line.replace(0, name.size(), name);
  line[80] = '\r';
  line[81] = '\n';
  return line;
}

std::string Note(std::uint8_t kind, const std::string& who) {
  std::string note = std::string("KAMDO\x01\x02ZQ", 9) + static_cast<char>(kind) + std::string(60, ' ');
  note.replace(10, who.size(), who);
  return note;
}

TEST(InfoBrowseContent, AttachmentsAndNotesAreTakenOffTheText) {
  InfoIndexRecord record = ServerItem({});
  PutWord(record, 211, 111);
  PutWord(record, 215, 222);
  const std::string content = "abc\r\n" + NameLine("a.txt") + NameLine("b.doc");
  std::string text;
  std::vector<InfoAttachmentEntry> attachments;
  InfoNoteRecord first{}, second{};
  ASSERT_EQ(ParseInfoContent(record.data(), Bytes(content), text, attachments, &first, &second), 1);
  EXPECT_EQ(text, "abc");
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0].id, 111u);
  EXPECT_EQ(attachments[1].id, 222u);
  EXPECT_EQ(attachments[0].number, 0x81);
  EXPECT_EQ(attachments[1].number, 0x82);
  EXPECT_EQ(attachments[0].size, 0u);
  EXPECT_EQ(attachments[1].name, "b.doc");
  ASSERT_EQ(ParseInfoContent(record.data(), Bytes(content), text, attachments, nullptr, nullptr), 1);
  EXPECT_EQ(text, "abc\r\n\r\n");

  // With an index number the first id word is the count itself.
  InfoIndexRecord counted = ServerItem({});
  PutWord(counted, 247, 9);
  PutWord(counted, 211, 2);
  ParseInfoContent(counted.data(), Bytes(content), text, attachments, nullptr, nullptr);
  EXPECT_EQ(attachments.size(), 2u);

  // Two notes at the end of the body.
  const std::string noted = "body" + Note(1, "作者") + Note(2, "编辑") + "\r\n";
  ASSERT_EQ(ParseInfoContent(nullptr, Bytes(noted), text, attachments, &first, &second), 1);
  EXPECT_EQ(text, "body");
  EXPECT_EQ(std::to_integer<int>(first[9]), 1);
  EXPECT_EQ(std::to_integer<int>(second[9]), 2);
  EXPECT_EQ(ParseInfoContent(nullptr, {}, text, attachments, &first, &second), 0);
}

TEST(InfoBrowseContent, HostileCountsAndLengthsStayInBounds) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    InfoIndexRecord record = ServerItem({});
    PutWord(record, 247, random() % 2);
    for (std::size_t k = 0; k < 5; ++k) PutWord(record, 211 + 4 * k, random());
    std::string content(random() % 600, '\0');
    for (char& c : content) c = static_cast<char>(random());
    if (round % 3 == 0) content += Note(static_cast<std::uint8_t>(random() % 3), "x") + "\r\n";
    std::string text;
    std::vector<InfoAttachmentEntry> attachments;
    InfoNoteRecord first{}, second{};
    ParseInfoContent(record.data(), Bytes(content), text, attachments, &first, &second);
    EXPECT_LE(text.size(), content.size() + 2);
    EXPECT_LE(attachments.size() * 82, content.size());
  }
}

TEST(InfoBrowseSort, KeysSortByColumnTextEitherWay) {
  InfoStarTextMap stars;
  FillInfoStarTexts(stars);
  const InfoIndexRecord a = ServerItem({.title = "A", .author = "bb", .source = "z", .flags = 0x800000});
  const InfoIndexRecord b = ServerItem({.title = "B", .author = "aa", .source = "y", .flags = 0x8000000});
  const InfoIndexRecord c = ServerItem({.title = "C", .author = "aa", .source = "x", .flags = 0x2000000});
  const auto order = [&](int column, bool descending) {
    std::vector<InfoSortKey> keys;
    for (const InfoIndexRecord* r : {&a, &b, &c}) keys.push_back({r, InfoSortText(*r, column, stars)});
    SortInfoKeys(keys, descending);
    std::string out;
    for (const InfoSortKey& key : keys) out += InfoTitle(*static_cast<const InfoIndexRecord*>(key.item));
    return out;
  };
  EXPECT_EQ(order(0, false), "ABC");
  EXPECT_EQ(order(0, true), "CBA");
  EXPECT_EQ(order(1, false), "BCA") << "equal authors keep their order";
  EXPECT_EQ(order(2, false), "CBA");
  EXPECT_EQ(order(3, true), "BCA") << "five stars first";
  EXPECT_EQ(InfoSortText(ServerItem({.title = std::string(64, 'q')}), 0, stars).size(), 63u);
}

TEST(InfoBrowseReadMarks, AKeyIsAddedOnceAndReadBack) {
  InfoUserGrade().userNumber = "u1";
  std::set<std::string> marks;
  EXPECT_EQ(LoadInfoReadMarks(marks, 7, ""), -1) << "no file yet";
  EXPECT_EQ(MarkInfoItemRead("", 7, ""), 0);
  EXPECT_EQ(MarkInfoItemRead("2024年01月02日09:30:00  标题", 7, ""), 1);
  EXPECT_EQ(MarkInfoItemRead("2024年01月02日09:30:00  标题", 7, ""), 1);
  EXPECT_EQ(MarkInfoItemRead("other", 7, ""), 1);
  const std::string path = foundation::GetAppDirectory() + "Temp/u1/7/7.dat";
  EXPECT_EQ(testsupport::ReadFile(path), platform::Utf8ToGbk("2024年01月02日09:30:00  标题\r\nother\r\n"));
  EXPECT_EQ(LoadInfoReadMarks(marks, 7, ""), 2);
  EXPECT_EQ(marks.count("other"), 1u);
  // A folder from outside that is no plain name reaches no file.
  EXPECT_EQ(MarkInfoItemRead("k", 7, "../x"), 0);
  EXPECT_EQ(LoadInfoReadMarks(marks, 7, "a/b"), -1);
  // Files of any length and bytes are read within bounds.
  std::mt19937 random(5);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(random() % 300, '\0');
    for (char& c : bytes) c = static_cast<char>(random() % 4 == 0 ? '\r' : random() % 4 == 0 ? '\n' : random());
    testsupport::WriteFile("Temp/u1/8/8.dat", bytes);
    const int count = LoadInfoReadMarks(marks, 8, "");
    EXPECT_LE(count, static_cast<int>(bytes.size()) + 1);
  }
  InfoUserGrade() = InfoUserGradeState();
}

}  // namespace
}  // namespace info
