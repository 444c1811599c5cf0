// The records of publishing: bodies with notes and name lines, the publish, void and packet heads,
// the list and action answers (hostile ones read within bounds), the review list's order and texts,
// the recent titles and the checks of a new attachment.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "publish/InfoPublishRecords.h"
#include "platform/Gbk.h"

namespace info {
namespace {

std::span<const std::byte> PublishTestBytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

std::int32_t PublishTestWord(std::span<const std::byte> bytes, std::size_t at) {
  std::int32_t value = 0;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

// A valid item record: date, time, GBK title, flag words.
InfoIndexRecord PublishTestItem(std::uint32_t date, std::uint32_t time, const std::string& title,
                                const InfoItemFlags& flags) {
  InfoIndexRecord record{};
  record[0] = std::byte{0x7F};
  std::memcpy(record.data() + 3, &date, 4);
  std::memcpy(record.data() + 7, &time, 4);
  const std::string gbk = platform::Utf8ToGbk(title);
  std::memcpy(record.data() + 11, gbk.data(), std::min<std::size_t>(gbk.size(), 64));
  flags.WriteTo(record);
  return record;
}

InfoItemFlags PublishTestFlags(std::int32_t column, std::int32_t state, std::int32_t department, std::int32_t author) {
  InfoItemFlags flags;
  flags.words[0] = column;
  flags.words[1] = state;
  flags.words[8] = department;
  flags.words[9] = author;
  return flags;
}

TEST(InfoPublishBodies, BodiesWithNotesAndNameLinesParseBack) {
  InfoItemFlags flags;
  flags.words[3] = 111;
  flags.words[4] = 222;
  const InfoIndexRecord record = PublishTestItem(20241231, 93000, "T", flags);
  const std::string body = BuildContentBody("abc", {"a.txt", "报告.doc"});
  ASSERT_EQ(body.size(), 3u + 2 + 2 * kNameLineBytes);
  std::string text;
  std::vector<InfoAttachmentEntry> attachments;
  InfoNoteRecord first{}, second{};
  ASSERT_EQ(ParseInfoContent(record.data(), PublishTestBytes(body), text, attachments, &first, &second), 1);
  EXPECT_EQ(text, "abc");
  ASSERT_EQ(attachments.size(), 2u);
  EXPECT_EQ(attachments[0].number, 0x81);
  EXPECT_EQ(attachments[1].number, 0x82);
  EXPECT_EQ(attachments[0].id, 111u);
  EXPECT_EQ(attachments[1].id, 222u);
  EXPECT_EQ(attachments[1].name, "报告.doc");
  EXPECT_EQ(attachments[0].size, 0u);

  // Notes of kinds 1 and 2 at the end of the text are taken out of it.
  ReturnNoteRecord own;
  own.Set(1, "作者", "已改");
  ReturnNoteRecord other;
  other.Set(2, "编辑", "请补充数据来源，并注明出处与发布日期");
  const std::string noted = BuildContentBody("abc" + other.ToText() + own.ToText(), {"a.txt", "b.txt"});
  ASSERT_EQ(ParseInfoContent(record.data(), PublishTestBytes(noted), text, attachments, &first, &second), 1);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(ReturnNoteRecord(first).Kind(), 1);
  EXPECT_EQ(ReturnNoteRecord(first).Who(), "作者");
  EXPECT_EQ(ReturnNoteRecord(first).Note(), "已改");
  EXPECT_EQ(ReturnNoteRecord(second).Kind(), 2);
  EXPECT_EQ(ReturnNoteRecord(second).Who(), "编辑");
}

TEST(InfoPublishBodies, NotesKeepTheirWidthAndCutWholeCharacters) {
  ReturnNoteRecord note;
  EXPECT_TRUE(note.HasMarker());
  EXPECT_EQ(note.Kind(), 0xFF);
  EXPECT_EQ(note.ToText().size(), 70u);
  EXPECT_EQ(note.ToText().substr(10), std::string(60, ' '));
  // 21 Chinese characters are 42 GBK bytes: the note keeps 20 of them (40 bytes), never half of one.
  note.Set(1, "作者作者作者作者作者作者", "很很很很很很很很很很很很很很很很很很很很很");
  const std::string text = note.ToText();
  ASSERT_EQ(text.size(), 70u);
  EXPECT_EQ(platform::GbkToUtf8(text.substr(10, 20)), "作者作者作者作者作者");
  EXPECT_EQ(note.Note(), "很很很很很很很很很很很很很很很很很很很很");
  EXPECT_FALSE(ReturnNoteRecord::HasMarker(PublishTestBytes(std::string("KAMDO\x01\x02Z", 8))));
  // The name line: 80 zero-filled bytes and CR LF.
  const std::string line = AttachmentNameLine("a.txt");
  ASSERT_EQ(line.size(), kNameLineBytes);
  EXPECT_EQ(line.substr(0, 6), std::string("a.txt\0", 6));
  EXPECT_EQ(line.substr(80), "\r\n");
}

TEST(InfoPublishRecords, PublishRecordCarriesHeadBodySizesAndData) {
  InfoItemFlags flags;
  flags.words[0] = 1;
  flags.words[8] = 1;
  flags.words[2] = 0x1000000;
  SetInfoFlagsWord(flags, 42);
  EXPECT_EQ(GetInfoFlagsWord(flags), 42);
  const std::vector<std::byte> plain = BuildInfoPublishRecord(20241231, 93005, "[要闻] T", flags, "", {});
  ASSERT_EQ(plain.size(), 287u);
  const std::span<const std::byte> head = std::span<const std::byte>(plain).subspan(4, 256);
  EXPECT_EQ(InfoTitle(head), "[要闻] T");
  EXPECT_EQ(InfoDate(head), 20241231u);
  EXPECT_EQ(InfoTime(head), 93005u);
  EXPECT_EQ(InfoItemFlags::Of(head).words, flags.words);
  EXPECT_EQ(head[0], std::byte{0}) << "only date, time, title and flags are set";
  EXPECT_EQ(PublishTestWord(plain, 260), 2);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(PublishTestWord(plain, 264 + 4 * i), 0);
  EXPECT_EQ(plain[284], std::byte{'\r'});
  EXPECT_EQ(plain[286], std::byte{0});

  // Two attachments: body with their name lines, their sizes and their data in order.
  const std::string one = "12345";
  const std::string two = "ab";
  const std::vector<std::byte> full = BuildInfoPublishRecord(
      20241231, 93005, "[要闻] T", flags, "<p>x</p>", {{"a.txt", PublishTestBytes(one)}, {"b.txt", PublishTestBytes(two)}});
  const std::size_t body = 8 + 2 + 2 * kNameLineBytes;
  ASSERT_EQ(full.size(), 285 + body + 7);
  EXPECT_EQ(PublishTestWord(full, 260), static_cast<std::int32_t>(body));
  EXPECT_EQ(PublishTestWord(full, 264), 5);
  EXPECT_EQ(PublishTestWord(full, 268), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(full.data()) + 284 + body, 7), "12345ab");

  // A long title is cut at 64 bytes between two characters.
  const std::string longTitle = "[要闻] " + std::string(30, 'x') + "中文标题中文标题中文标题中文标题";
  const std::vector<std::byte> cut = BuildInfoPublishRecord(0, 0, longTitle, flags, "", {});
  const std::string title = InfoTitle(std::span<const std::byte>(cut).subspan(4, 256));
  EXPECT_LE(platform::Utf8ToGbk(title).size(), 64u);
  EXPECT_EQ(title.substr(0, 9), "[要闻] ");
  EXPECT_EQ(platform::Utf8ToGbk(title).size() % 2, 1u) << "the prefix's space, 30 letters and whole characters";
}

TEST(InfoPublishRecords, VoidRecordAndPacketHead) {
  InfoIndexRecord record = PublishTestItem(20241231, 93000, "T", PublishTestFlags(12, 0, 10000, 0));
  const std::vector<std::byte> data = BuildInfoVoidRecord(record, 3, 0);
  ASSERT_EQ(data.size(), kVoidRecordBytes);
  EXPECT_EQ(PublishTestWord(data, 0), 0);
  EXPECT_EQ(PublishTestWord(data, 4), 3);
  EXPECT_EQ(InfoItemFlags::Of(std::span<const std::byte>(data).subspan(8)).words[1], kInfoVoid);
  EXPECT_TRUE(BuildInfoVoidRecord(record, -1, 0).empty());
  EXPECT_TRUE(BuildInfoVoidRecord(std::span<const std::byte>(record).first(100), 0, 0).empty());

  const std::vector<std::byte> packet = BuildInfoPacket(kInfoVoidType, data);
  ASSERT_EQ(packet.size(), 20u + 264u);
  EXPECT_EQ(std::to_integer<int>(packet[0]) | (std::to_integer<int>(packet[1]) << 8), 3080);
  EXPECT_EQ(PublishTestWord(packet, 4), 264);
  EXPECT_EQ(packet[16], std::byte{0xFF});
  EXPECT_EQ(packet[17], std::byte{0xFF});
  EXPECT_EQ(BuildInfoPacket(kInfoPublishType, PublishTestBytes("123456789")).size(), 20u + 16u);
  EXPECT_TRUE(BuildInfoPacket(kInfoPublishType, {}).empty());
}

TEST(InfoPublishAnswers, ListAnswersAndCombinedRequests) {
  std::string data(16, '\0');
  for (int i = 0; i < 3; ++i) {
    const InfoIndexRecord record = PublishTestItem(20241231, 90000 + i, "T", PublishTestFlags(12, 0, 1, 0));
    data.append(reinterpret_cast<const char*>(record.data()), record.size());
  }
  EXPECT_EQ(ReadInfoListRecords(PublishTestBytes(data)).size(), 3u);
  EXPECT_TRUE(ReadInfoListRecords(PublishTestBytes(data + "x")).empty());
  // An invalid record is skipped; the others keep their positions.
  std::string broken = data;
  broken[16 + 256] = '\0';
  const std::vector<InfoListedRecord> listed = ReadInfoListRecords(PublishTestBytes(broken));
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[1].position, 2);

  // The data of an answer: the length at 416 within the bytes that came.
  std::string answer(420, '\0');
  const std::uint32_t claimed = 5000;
  std::memcpy(answer.data() + 416, &claimed, 4);
  EXPECT_EQ(InfoAnswerData(PublishTestBytes(answer + "abc")).size(), 3u);
  EXPECT_TRUE(InfoAnswerData(PublishTestBytes(answer.substr(0, 419))).empty());

  const std::vector<std::byte> combined =
      BuildInfoCombinedPacket({std::vector<std::byte>(420, std::byte{1}), std::vector<std::byte>(10, std::byte{2})});
  ASSERT_EQ(combined.size(), 18u + 4 + 430);
  EXPECT_EQ(std::to_integer<int>(combined[0]) | (std::to_integer<int>(combined[1]) << 8), 36862);
  EXPECT_EQ(combined[3], std::byte{0});
  EXPECT_EQ(std::to_integer<int>(combined[16]), 2);
  EXPECT_EQ(std::to_integer<int>(combined[18]) | (std::to_integer<int>(combined[19]) << 8), 420);
  EXPECT_EQ(combined[22], std::byte{1});
  EXPECT_EQ(combined.back(), std::byte{2});
  EXPECT_TRUE(BuildInfoCombinedPacket({}).empty());
  EXPECT_EQ(ServiceTreeValue(12), "12\\12;12\\%s");
}

TEST(InfoPublishAnswers, ActionAnswersAreUsedOnlyWithAnErrorNumberOfOneOrMore) {
  struct Case {
    std::string text;
    bool used;
    std::string action;
    std::size_t pairs;
  };
  const Case cases[] = {
      {"Action=getdepartment\r\nerrorno=1\r\nerrorinfo=\r\ndepartment=10000|测试营业部\x02" "20000|第二", true,
       "getdepartment", 2},
      {"ACTION=GetServiceDetail\r\nErrorNo = 3\r\nx\r\nservice=1|资讯|12|要闻|t", true, "getservicedetail", 1},
      {"Action=getdepartment\r\nerrorno=1\r\nx", true, "getdepartment", 0},
      {"Action=getdepartment\r\nerrorno=0\r\nx\r\nd=1|a", false, "", 0},
      {"Action=getdepartment\r\nx\r\ny\r\nd=1|a", false, "", 0},
      {"Action=getdepartment\r\nerrorno=1", false, "", 0},
      {"Action=other\r\nerrorno=1\r\nx\r\nd=1|a", false, "", 0},
  };
  for (const Case& c : cases) {
    const std::optional<InfoActionAnswer> answer = ParseInfoActionAnswer(c.text);
    ASSERT_EQ(answer.has_value(), c.used) << c.text;
    if (!answer) continue;
    EXPECT_EQ(answer->action, c.action);
    EXPECT_EQ(answer->names.size(), c.pairs);
  }
  // The packet: token at 4, length at 16, text from 20 within the bytes.
  std::string packet(20, '\0');
  packet[0] = static_cast<char>(0x0A);
  packet[1] = static_cast<char>(0x0C);
  packet[4] = 7;
  const std::uint32_t length = 100;
  std::memcpy(packet.data() + 16, &length, 4);
  packet += "Action=x";
  std::uint32_t token = 0;
  std::string text;
  ASSERT_TRUE(ReadInfoActionPacket(PublishTestBytes(packet), token, text));
  EXPECT_EQ(token, 7u);
  EXPECT_EQ(text, "Action=x");
}

TEST(InfoPublishAnswers, HostileAnswersAreReadWithinBounds) {
  std::mt19937 random(159);
  std::string list(16, '\0');
  const InfoIndexRecord record = PublishTestItem(20241231, 90000, "T", PublishTestFlags(12, 0, 1, 0));
  list.append(reinterpret_cast<const char*>(record.data()), record.size());
  std::string action = std::string("\x0A\x0C\0\0\x07\0\0\0", 8) + std::string(8, '\0') + std::string("\xFF\xFF\0\0", 4) +
                       "Action=getdepartment\r\nerrorno=1\r\n\r\nd=1|a\x02";
  std::string answer(416, '\0');
  answer += std::string("\xFF\xFF\xFF\x7F", 4) + list;
  for (const std::string* whole : {&list, &action, &answer}) {
    for (std::size_t n = 0; n <= whole->size(); ++n) {
      const std::string part = whole->substr(0, n);
      ReadInfoListRecords(PublishTestBytes(part));
      InfoAnswerData(PublishTestBytes(part));
      std::uint32_t token = 0;
      std::string text;
      if (ReadInfoActionPacket(PublishTestBytes(part), token, text)) ParseInfoActionAnswer(text);
      ParseInfoActionAnswer(part);
      InfoIndexRecord copy{};
      std::memcpy(copy.data(), part.data(), std::min<std::size_t>(part.size(), copy.size()));
      std::string parsed;
      std::vector<InfoAttachmentEntry> attachments;
      InfoNoteRecord first{}, second{};
      ParseInfoContent(copy.data(), PublishTestBytes(part), parsed, attachments, &first, &second);
    }
  }
  for (int round = 0; round < 200; ++round) {
    std::string noise(static_cast<std::size_t>(random() % 900), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    ReadInfoListRecords(PublishTestBytes(noise));
    InfoAnswerData(PublishTestBytes(noise));
    std::uint32_t token = 0;
    std::string text;
    ReadInfoActionPacket(PublishTestBytes(noise), token, text);
    ParseInfoActionAnswer(noise);
  }
}

TEST(InfoPublishReview, EntriesSortByTheirTextsBothWays) {
  ZiXunListMap departments;
  departments[10000] = ZiXunListEntry{0, "测试营业部", 0, {}};
  std::vector<InfoListEntry> entries = {
      {12, PublishTestItem(20241230, 140000, "[要闻] 晨报", PublishTestFlags(12, 8, 10000, 0)), 0},
      {15, PublishTestItem(20241231, 150500, "[公告] 分红", PublishTestFlags(15, 0, 10000, 0)), 0},
      {12, PublishTestItem(20241231, 93000, "[要闻] 展望", PublishTestFlags(12, 1, 10000, 0)), 1},
  };
  SortInfoListEntries(entries, 0, true, departments);
  EXPECT_EQ(InfoTitle(entries[0].record), "[公告] 分红");
  EXPECT_EQ(InfoTitle(entries[1].record), "[要闻] 展望");
  EXPECT_EQ(InfoTitle(entries[2].record), "[要闻] 晨报");
  SortInfoListEntries(entries, 0, false, departments);
  EXPECT_EQ(InfoTitle(entries[0].record), "[要闻] 晨报");
  // 审核状态: "未审核" before "已审核" in GBK order; descending the audited item comes first.
  SortInfoListEntries(entries, 1, true, departments);
  EXPECT_EQ(InfoTitle(entries[0].record), "[要闻] 展望");
  EXPECT_EQ(InfoListSortText(entries[0], 4, departments), platform::Utf8ToGbk("测试营业部"));
  EXPECT_EQ(CountReturnedItems(entries), 1);
  EXPECT_EQ(FormatAuditState(1), "已审核");
  EXPECT_EQ(FormatAuditState(8), "未审核");
  EXPECT_EQ(FormatReturnState(8), "已退回");
  EXPECT_EQ(FormatVoidState(4), "已作废");
  EXPECT_EQ(FormatVoidState(1), "");
  EXPECT_EQ(InfoRowColour(0), 0x3F7FFFu);
  EXPECT_EQ(InfoRowColour(5), 0xC8C800u);
  EXPECT_EQ(InfoRowColour(1), 0x00FF64u);
  EXPECT_EQ(InfoRowColour(8), 0xFF0000u);
  EXPECT_EQ(InfoRowColour(2), 0x007FFFu);
  EXPECT_EQ(StripColumnPrefix("[要闻] 展望"), "展望");
  EXPECT_EQ(StripColumnPrefix("]x"), "]x");
  ZiXunListMap stars;
  FillStarTextMap(stars);
  EXPECT_EQ(stars.size(), 5u);
  EXPECT_EQ(stars[0x800000].position, 0);
  EXPECT_EQ(stars[0x8000000].name, "★★★★★");
}

TEST(InfoPublishEntry, RecentTitlesKeepTwentyNewestFirst) {
  std::vector<std::string> titles;
  for (int i = 1; i <= 21; ++i) AddRecentTitle(titles, "t" + std::to_string(i));
  ASSERT_EQ(titles.size(), 20u);
  EXPECT_EQ(titles.front(), "t21");
  EXPECT_EQ(titles.back(), "t2") << "the oldest went";
  AddRecentTitle(titles, "t10");
  EXPECT_EQ(titles.size(), 20u);
  EXPECT_EQ(titles.front(), "t10");
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "t10"), 1);
  EXPECT_EQ(FormatSavedTitles({"b", "a"}), ";,?.\"b\";,?.\"a\";,?.");
  EXPECT_EQ(ParseSavedTitles(FormatSavedTitles(titles)), titles);
  EXPECT_EQ(ParseSavedTitles(";,?.\" 标题 \";,?.;,?.\"\";,?.x"), (std::vector<std::string>{"标题", "x"}));
}

TEST(InfoPublishEntry, NewAttachmentsAreChecked) {
  const std::vector<std::string> four = {"a", "b", "c", "d"};
  EXPECT_EQ(CheckNewAttachment(four, 4, "e.txt", 1), AttachmentCheck::kTooMany);
  for (const char* name : {"x.exe", "X.COM", "run.Bat"}) {
    EXPECT_EQ(CheckNewAttachment({}, 0, name, 10), AttachmentCheck::kRefusedKind) << name;
  }
  EXPECT_EQ(CheckNewAttachment({"Report.TXT"}, 10, "report.txt", 10), AttachmentCheck::kDuplicate);
  EXPECT_EQ(CheckNewAttachment({"a"}, kAttachmentSpace, "b", 1), AttachmentCheck::kNoSpace);
  EXPECT_EQ(CheckNewAttachment({"a"}, kAttachmentSpace - 1, "b", 1), AttachmentCheck::kAccepted);
  EXPECT_EQ(CheckNewAttachment({}, 0, "empty.txt", 0), AttachmentCheck::kEmpty);
  EXPECT_EQ(AttachmentRowText("a.txt", 1536), "a.txt    [1.500 KB]");
}

}  // namespace
}  // namespace info
