// The records of a server data download: the request forms, the minute stamps of a range, the
// answers read within their bytes, merging bars by date, the stored files written from answers,
// and the current-day file sets.

#include <gtest/gtest.h>

#include <QtCore/QDate>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "datamaint/DataDownloadDialog.h"
#include "datamaint/DataDownloadRecords.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace datamaint {
namespace {

std::uint32_t U32(const std::string& p, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, p.data() + at, 4);
  return v;
}
std::uint16_t U16(const std::string& p, std::size_t at) {
  std::uint16_t v = 0;
  std::memcpy(&v, p.data() + at, 2);
  return v;
}
std::span<const std::byte> Bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Bars of the dates; each bar's close is its date + `mark`, so a merged file tells which side a bar came from.
std::string Bars(const std::vector<std::uint32_t>& dates, std::int32_t mark = 0) {
  std::string bars;
  for (const std::uint32_t date : dates) {
    std::string bar(kBarBytes, '\0');
    std::memcpy(bar.data(), &date, 4);
    const std::int32_t close = static_cast<std::int32_t>(date) + mark;
    std::memcpy(bar.data() + 16, &close, 4);
    bars += bar;
  }
  return bars;
}
std::vector<std::uint32_t> Dates(std::span<const std::byte> bars) {
  std::vector<std::uint32_t> dates;
  for (std::size_t at = 0; at + kBarBytes <= bars.size(); at += kBarBytes) {
    std::uint32_t d = 0;
    std::memcpy(&d, bars.data() + at, 4);
    dates.push_back(d);
  }
  return dates;
}
std::vector<std::uint32_t> Dates(const std::string& bars) { return Dates(Bytes(bars)); }

// A fixed-width GBK field of the text, zero-filled.
std::string Field(const std::string& text, std::size_t width) {
  std::string field = platform::Utf8ToGbkField(text, width);
  field.resize(width, '\0');
  return field;
}

// An answer head of the sub-code with the code (and the data kind at 18), then the body from 20.
std::string Answer(std::int16_t subCode, const foundation::StockCode& code, const std::string& body,
                   std::uint16_t multiplier = 0, std::uint16_t kind = 0) {
  std::string p(20, '\0');
  std::memcpy(p.data() + 18, &kind, 2);
  p[0] = 0x03;
  p[1] = 0x04;
  std::memcpy(p.data() + 4, &multiplier, 2);
  const auto bytes = code.ToBytes();
  std::memcpy(p.data() + 8, bytes.data(), 8);
  std::memcpy(p.data() + 16, &subCode, 2);
  return p + body;
}
std::string BarsAnswer(const foundation::StockCode& code, std::uint16_t kind, const std::string& bars,
                       std::int16_t subCode = kAnswerBars, std::uint16_t multiplier = 0) {
  std::string body(6, '\0');
  const auto length = static_cast<std::uint32_t>(bars.size());
  std::memcpy(body.data() + 2, &length, 4);
  return Answer(subCode, code, body + bars, multiplier, kind);
}
std::string MarketListAnswer(const std::vector<std::pair<std::uint16_t, std::string>>& markets) {
  std::string body(6, '\0');
  const auto count = static_cast<std::uint32_t>(markets.size());
  std::memcpy(body.data() + 2, &count, 4);
  for (const auto& [type, name] : markets) {
    body += std::string(reinterpret_cast<const char*>(&type), 2) + Field(name, 64);
  }
  return Answer(kAnswerMarketList, {}, body);
}
std::string FileAnswer(const std::string& name, const std::string& content) {
  std::string body(6, '\0');
  const auto length = static_cast<std::uint32_t>(content.size());
  std::memcpy(body.data() + 2, &length, 4);
  return Answer(kAnswerServerFile, {}, body + Field(name, 256) + content);
}

const foundation::StockCode kPufa(0x1101, "600000");

TEST(DataMaintainRequestTest, ListDownloadAndModificationForms) {
  // The list request: 62 bytes, size word 5, operation 0x80, the key in its field.
  DataMaintainBody list;
  list.operation = kOperationList;
  const std::string asked = BuildDataMaintainRequest(0x01020304, list, {});
  ASSERT_EQ(asked.size(), 62u);
  EXPECT_EQ(U16(asked, 0), 0x0403);
  EXPECT_EQ(U32(asked, 4), 0x01020304u);
  EXPECT_EQ(U16(asked, 16), 5);
  EXPECT_EQ(U16(asked, 20), 0x80);
  EXPECT_EQ(asked.substr(22), std::string(40, '\0'));

  // One market and one instrument: 78 bytes, size word 7, both codes from 46.
  foundation::StockCode market;
  market.marketType = 0x1100;
  const std::vector<foundation::StockCode> codes = {market, kPufa};
  DataMaintainBody body;
  body.operation = kOperationDownload;
  body.dataKind = kKindDay;
  body.start = 20240102;
  body.end = 20241231;
  body.flags = 3;
  body.multiplier = 7;
  const std::string request = BuildDataMaintainRequest(9, body, codes);
  ASSERT_EQ(request.size(), 78u);
  EXPECT_EQ(U16(request, 16), 7);
  EXPECT_EQ(U16(request, 20), 1);
  EXPECT_EQ(U32(request, 22), 16u);
  EXPECT_EQ(U32(request, 26), 20240102u);
  EXPECT_EQ(U32(request, 30), 20241231u);
  EXPECT_EQ(static_cast<unsigned char>(request[38]), 3);
  EXPECT_EQ(U16(request, 40), 7);
  EXPECT_EQ(U32(request, 42), 2u);
  EXPECT_EQ(U16(request, 46), 0x1100);
  EXPECT_EQ(request[48], '\0');  // a whole market has an empty code
  EXPECT_EQ(U16(request, 54), 0x1101);
  EXPECT_EQ(request.substr(56, 6), "600000");
  EXPECT_EQ(request.substr(70), std::string(8, '\0'));

  // The modification form of one day bar: 365 bytes, size word 298, operation 2, the code at 46,
  // 40 at 304 and the bar from 308; start, end, flags and count stay 0.
  const std::string bar = Bars({20240105}, 7);
  const std::string modify = BuildModificationRequest(5, 4321, kKindDay, 0, kPufa, Bytes(bar));
  ASSERT_EQ(modify.size(), 365u);
  EXPECT_EQ(U16(modify, 16), 298);
  EXPECT_EQ(U16(modify, 20), 2);
  EXPECT_EQ(U32(modify, 22), 16u);
  EXPECT_EQ(U32(modify, 26), 0u);
  EXPECT_EQ(U32(modify, 30), 0u);
  EXPECT_EQ(U32(modify, 34), 4321u);
  EXPECT_EQ(U32(modify, 42), 0u);
  EXPECT_EQ(modify.substr(48, 6), "600000");
  EXPECT_EQ(U32(modify, 304), 40u);
  EXPECT_EQ(modify.substr(308, 40), bar);
  EXPECT_EQ(modify.substr(348), std::string(17, '\0'));
  // A part record is not sent.
  EXPECT_EQ(BuildModificationRequest(5, 1, kKindDay, 0, kPufa, Bytes(bar + "xy")).size(), 365u);
}

TEST(DataMaintainRequestTest, MinuteStampsAndRanges) {
  struct Case {
    int year, month, day, hour, minute;
    std::optional<std::uint32_t> stamp;
  };
  const Case cases[] = {
      {2005, 3, 7, 0, 0, 1503070000u},
      {2005, 3, 7, 9, 31, 1503070931u},
      {1995, 12, 31, 15, 0, 512311500u},  // the last digit of a year before 2000
      {2000, 1, 1, 0, 0, 1001010000u},
      {2032, 12, 31, 0, 0, 4212310000u},  // the last year whose stamps fit 32 bits
      {2033, 1, 1, 0, 0, std::nullopt},   // would wrap past 32 bits
      {2099, 6, 1, 0, 0, std::nullopt},
      {0, 1, 1, 0, 0, std::nullopt},
      {2024, 2, 30, 0, 0, std::nullopt},
      {2024, 2, 29, 25, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackMinuteTime(c.year, c.month, c.day, c.hour, c.minute), c.stamp) << c.year << "-" << c.month << "-" << c.day;
  }

  std::uint32_t from = 1, to = 1;
  // Day bars without 全部补充: the dates as YYYYMMDD.
  ASSERT_TRUE(OperationRange(110, false, QDate(2024, 1, 2), QDate(2024, 3, 4), from, to));
  EXPECT_EQ(from, 20240102u);
  EXPECT_EQ(to, 20240304u);
  // One-minute bars of 2005: the stamps of the days' starts, the end + 2400.
  ASSERT_TRUE(OperationRange(102, false, QDate(2005, 3, 7), QDate(2005, 3, 8), from, to));
  EXPECT_EQ(from, 1503070000u);
  EXPECT_EQ(to, 1503080000u + 2400u);
  // 全部补充: the whole range.
  ASSERT_TRUE(OperationRange(103, true, QDate(2005, 3, 7), QDate(2005, 3, 8), from, to));
  EXPECT_EQ(from, kWholeRange);
  EXPECT_EQ(to, kWholeRange);
  // A minute range past 2032 cannot be sent.
  EXPECT_FALSE(OperationRange(102, false, QDate(2030, 1, 1), QDate(2033, 1, 1), from, to));

  // The combo's operations with the administration switch off, and their table rows.
  EXPECT_EQ(ListedOperationCodes(), (std::vector<int>{102, 103, 110}));
  ASSERT_NE(FindDownloadOperation(103), nullptr);
  EXPECT_EQ(FindDownloadOperation(103)->dataKind, kKindFiveMinute);
  EXPECT_EQ(FindDownloadOperation(109)->multiplier, 30);
  EXPECT_EQ(FindDownloadOperation(107), nullptr);
}

TEST(MergeBarsTest, BlocksMergeByDate) {
  struct Case {
    const char* name;
    std::vector<std::uint32_t> stored, block;
    std::optional<std::vector<std::uint32_t>> merged;
  };
  const Case cases[] = {
      {"overlapping the first part", {1, 2, 3, 10, 11}, {3, 4, 5}, std::vector<std::uint32_t>{1, 2, 3, 4, 5, 10, 11}},
      {"into the gap", {1, 2, 3, 10, 11}, {4, 5, 6}, std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 10, 11}},
      {"replacing a run", {1, 3, 4, 5, 7}, {3, 5}, std::vector<std::uint32_t>{1, 3, 5, 7}},
      {"before all", {10, 11}, {1, 2}, std::vector<std::uint32_t>{1, 2, 10, 11}},
      {"after all", {1, 2}, {5, 6}, std::vector<std::uint32_t>{1, 2, 5, 6}},
      {"covering all", {3, 4}, {1, 9}, std::vector<std::uint32_t>{1, 9}},
      {"last before first", {1, 2, 3}, {5, 4}, std::nullopt},
      {"no block", {1, 2, 3}, {}, std::nullopt},
      {"nothing stored", {}, {1, 2}, std::nullopt},
      // Stored bars out of order: those before the block's first date stay where they are, those
      // within its range go, and the block takes the place of the first bar from its first date.
      {"out of order, first bar in range", {5, 1, 8, 3, 12, 4}, {3, 6}, std::vector<std::uint32_t>{3, 6, 1, 8, 12}},
      {"out of order, first bar after", {1, 9, 4, 20, 5}, {4, 6}, std::vector<std::uint32_t>{1, 4, 6, 9, 20}},
  };
  for (const Case& c : cases) {
    const std::string stored = Bars(c.stored, 0);
    const std::string block = Bars(c.block, 1000);
    const auto merged = MergeBars(Bytes(stored), Bytes(block));
    ASSERT_EQ(merged.has_value(), c.merged.has_value()) << c.name;
    if (!merged) continue;
    EXPECT_EQ(Dates(*merged), *c.merged) << c.name;
  }
  // The block's bars win over stored ones of the same date.
  const auto merged = MergeBars(Bytes(Bars({1, 2, 3})), Bytes(Bars({2}, 1000)));
  ASSERT_TRUE(merged);
  std::int32_t close = 0;
  std::memcpy(&close, merged->data() + 40 + 16, 4);
  EXPECT_EQ(close, 1002);
  // Part records are not merged.
  EXPECT_FALSE(MergeBars(Bytes(Bars({1}) + "x"), Bytes(Bars({2}))));
}

TEST(DataMaintainAnswerTest, AnswersOfEachSubCode) {
  DataMaintainAnswer read;
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(MarketListAnswer({{0x1100, "上海"}, {0x1200, "深圳"}})), read));
  EXPECT_EQ(read.subCode, kAnswerMarketList);
  ASSERT_EQ(read.markets.size(), 2u);
  EXPECT_EQ(read.markets[0].type, 0x1100);
  EXPECT_EQ(read.markets[0].name, "上海");
  EXPECT_EQ(read.markets[1].name, "深圳");

  // The spans of an answer point into it: it is kept while they are read.
  const std::string bars = BarsAnswer(kPufa, 16, Bars({20240102, 20240103}), kAnswerBars, 7);
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(bars), read));
  EXPECT_EQ(read.subCode, kAnswerBars);
  EXPECT_EQ(read.dataKind, 16);
  EXPECT_EQ(read.multiplier, 7);
  EXPECT_EQ(read.code, kPufa);
  EXPECT_EQ(Dates(read.data), (std::vector<std::uint32_t>{20240102, 20240103}));

  const std::string file = FileAnswer("a.real", "xyz");
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(file), read));
  EXPECT_EQ(read.fileName, "a.real");
  EXPECT_EQ(read.data.size(), 3u);

  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(Answer(kAnswerFinished, {}, "")), read));
  EXPECT_EQ(read.subCode, kAnswerFinished);
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(Answer(kAnswerDeleted, kPufa, "")), read));
  EXPECT_EQ(read.code, kPufa);

  // Counts and lengths that pass the bytes.
  std::string overCount = MarketListAnswer({{0x1100, "上海"}});
  overCount[22] = 2;
  EXPECT_FALSE(ParseDataMaintainAnswer(Bytes(overCount), read));
  std::string overLength = BarsAnswer(kPufa, 16, Bars({1}));
  overLength[22] = 41;
  EXPECT_FALSE(ParseDataMaintainAnswer(Bytes(overLength), read));
  std::string huge = BarsAnswer(kPufa, 16, Bars({1}));
  huge[25] = static_cast<char>(0xFF);
  EXPECT_FALSE(ParseDataMaintainAnswer(Bytes(huge), read));

  // The notice: its text trimmed; blanks show nothing; a length past the bytes is cut.
  const auto notice = [](const std::string& text, std::uint32_t length) {
    std::string p(20, '\0');
    p[0] = 0x04;
    p[1] = 0x01;
    std::memcpy(p.data() + 16, &length, 4);
    return p + platform::Utf8ToGbk(text);
  };
  EXPECT_EQ(ParseServerNotice(Bytes(notice("  服务器维护  ", 16))), "服务器维护");
  EXPECT_EQ(ParseServerNotice(Bytes(notice("    ", 4))), "");
  EXPECT_EQ(ParseServerNotice(Bytes(notice("abc", 1000))), "abc");
}

TEST(DataMaintainAnswerTest, TruncatedAndRandomAnswersStayWithinBounds) {
  const std::vector<std::string> answers = {
      MarketListAnswer({{0x1100, "上海"}, {0x1200, "深圳"}}), BarsAnswer(kPufa, 16, Bars({1, 2, 3})),
      BarsAnswer(kPufa, 48, Bars({1, 2}), kAnswerMergeBars), FileAnswer("x.trend", std::string(100, 'a')),
      Answer(kAnswerDeleted, kPufa, ""), Answer(kAnswerFinished, {}, "")};
  for (const std::string& whole : answers) {
    for (std::size_t n = 0; n < whole.size(); ++n) {
      // Copied, so a read past the prefix is a read past the buffer the sanitizers watch.
      const std::vector<std::byte> prefix(Bytes(whole).begin(), Bytes(whole).begin() + static_cast<std::ptrdiff_t>(n));
      DataMaintainAnswer read;
      if (ParseDataMaintainAnswer(prefix, read)) {
        EXPECT_LE(read.data.size(), n);
      }
      ParseServerNotice(prefix);
    }
  }
  std::mt19937 random(146);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::byte> bytes(random() % 400);
    for (std::byte& b : bytes) b = static_cast<std::byte>(random());
    if (bytes.size() >= 2 && round % 2 == 0) {
      bytes[0] = std::byte{0x03};
      bytes[1] = std::byte{0x04};
    }
    DataMaintainAnswer read;
    if (ParseDataMaintainAnswer(bytes, read)) {
      EXPECT_LE(read.data.size(), bytes.size());
      EXPECT_LE(read.markets.size() * 66, bytes.size());
    }
  }
}

class DownloadStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    marketdata::ResetLocalDataPaths();
    marketdata::InitLocalDataPaths();
  }
  std::string DayPath() const { return marketdata::GetDataFilePath(&kPufa, marketdata::kKindDayBars); }
};

TEST_F(DownloadStoreTest, DownloadedBarsMergeIntoTheStoredFile) {
  const std::string path = DayPath();
  ASSERT_FALSE(path.empty());
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), Bars({1, 2, 3, 10, 11}));
  DataMaintainAnswer read;
  const std::string answer = BarsAnswer(kPufa, 16, Bars({3, 4, 5}, 1000));
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(answer), read));
  std::string written;
  ASSERT_TRUE(SaveDownload(read, {}, written));
  EXPECT_EQ(written, path);
  // The stored bars outside the answer's range stay.
  EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 10, 11}));
  EXPECT_TRUE(std::filesystem::exists(path));

  // Sub-code 8 merges the same way.
  const std::string merge = BarsAnswer(kPufa, 16, Bars({12}), kAnswerMergeBars);
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(merge), read));
  ASSERT_TRUE(MergeDownload(read, written));
  EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 10, 11, 12}));

  // A block whose last date is before its first leaves the file as it was and is not stored,
  // by either sub-code, with the reason.
  const std::string before = testsupport::ReadFile(path);
  for (const std::int16_t subCode : {kAnswerBars, kAnswerMergeBars}) {
    SCOPED_TRACE(subCode);
    const std::string reversed = BarsAnswer(kPufa, 16, Bars({9, 8}), subCode);
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(reversed), read));
    CDownloadStore store;
    std::string failure;
    written.clear();
    EXPECT_FALSE(subCode == kAnswerBars ? store.Save(read, {}, written, &failure) : store.Merge(read, written, &failure));
    EXPECT_EQ(failure, kStoreFailMerge);
    EXPECT_EQ(written, "");
    EXPECT_FALSE(store.Pending());
  }
  EXPECT_EQ(testsupport::ReadFile(path), before);

  // A stored file that is not whole records is replaced by the answer.
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), Bars({1, 2}) + "xyz");
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(answer), read));
  ASSERT_TRUE(SaveDownload(read, {}, written));
  EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{3, 4, 5}));

  // Answers that store nothing: no data, part records, an unknown kind.
  const std::pair<std::string, const char*> refusals[] = {{BarsAnswer(kPufa, 16, ""), kStoreFailEmpty},
                                                          {BarsAnswer(kPufa, 16, Bars({20}) + "x"), kStoreFailBroken},
                                                          {BarsAnswer(kPufa, 17, Bars({20})), kStoreFailKind}};
  for (const auto& [refused, reason] : refusals) {
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(refused), read));
    EXPECT_FALSE(SaveDownload(read, {}, written));
    CDownloadStore store;
    std::string failure;
    EXPECT_FALSE(store.Save(read, {}, written, &failure));
    EXPECT_EQ(failure, reason);
  }
  EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{3, 4, 5}));
}

TEST_F(DownloadStoreTest, ADownloadsFilesArriveTogetherAndBarsAlreadyStoredWriteNothing) {
  const std::string path = DayPath();
  ASSERT_FALSE(path.empty());
  testsupport::WriteFile(path.substr(testsupport::ProgramFolder().size()), Bars({1, 2, 3, 10, 11}));
  const auto inode = [&path] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  std::string written;
  {
    CDownloadStore store;
    DataMaintainAnswer read;
    const std::string first = BarsAnswer(kPufa, 16, Bars({3, 4, 5}, 1000));
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(first), read));
    ASSERT_TRUE(store.Save(read, {}, written));
    EXPECT_EQ(written, path);
    // A later answer for the same file merges into the bars taken before it.
    const std::string second = BarsAnswer(kPufa, 16, Bars({12}), kAnswerMergeBars);
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(second), read));
    ASSERT_TRUE(store.Merge(read, written));
    EXPECT_TRUE(store.Pending());
    EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{1, 2, 3, 10, 11})) << "not yet in place";
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(store.Pending());
    EXPECT_EQ(Dates(testsupport::ReadFile(path)), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 10, 11, 12}));

    // Bars the file holds already leave it as it is; a changed bar replaces the file.
    const std::string again = testsupport::ReadFile(path);
    const auto before = inode();
    const std::string same = BarsAnswer(kPufa, 16, Bars({4, 5}, 1000));
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(same), read));
    ASSERT_TRUE(store.Save(read, {}, written));
    EXPECT_FALSE(store.Pending());
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(testsupport::ReadFile(path), again);
    const std::string changed = BarsAnswer(kPufa, 16, Bars({4, 5}, 2000));
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(changed), read));
    ASSERT_TRUE(store.Save(read, {}, written));
    // Destroying the store puts its files in place.
  }
  const std::string now = testsupport::ReadFile(path);
  EXPECT_EQ(Dates(now), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 10, 11, 12}));
  EXPECT_EQ(U32(now, 3 * 40 + 16), 2004u);
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(DownloadStoreTest, PeriodFilesOtherPlatformAndHistoryTrend) {
  // The multiplier chooses the period file: 7 the week file beside the day file.
  DataMaintainAnswer read;
  const std::string week = BarsAnswer(kPufa, 16, Bars({20240105}), kAnswerBars, 7);
  ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(week), read));
  std::string written;
  ASSERT_TRUE(SaveDownload(read, {}, written));
  EXPECT_NE(written, DayPath());
  EXPECT_EQ(written, DownloadFilePath(read, true));

  // The other platform's layout: the first eight words of each record reversed.
  std::string record = Bars({0x01020304});
  SwapRecordWords(std::as_writable_bytes(std::span(record.data(), record.size())));
  EXPECT_EQ(U32(record, 0), 0x04030201u);
  EXPECT_EQ(record.substr(32), std::string(8, '\0'));

  // History-trend blocks: 170-byte heads cut to 122, the points kept; a count past the data fails.
  std::string block(170, 'h');
  block[168] = 2;
  block[169] = 0;
  block += std::string(40, 'p');
  const auto shortened = ShortenHistoryTrend(Bytes(block + block));
  ASSERT_TRUE(shortened);
  EXPECT_EQ(shortened->size(), 2u * (122 + 40));
  block[168] = 3;
  EXPECT_FALSE(ShortenHistoryTrend(Bytes(block)));
  EXPECT_FALSE(ShortenHistoryTrend(Bytes(block.substr(0, 100))));
}

TEST_F(DownloadStoreTest, ServerFilesKeepTheirPlainName) {
  const std::string folder = testsupport::ProgramFolder() + "downloads/";
  std::filesystem::create_directories(folder);
  struct Case {
    const char* name;
    const char* saved;  // "" when refused
  };
  const Case cases[] = {{"国内股票-上证证券-real.1100", "国内股票-上证证券-real.1100"},
                        {"../../evil.txt", "evil.txt"},
                        {"C:\\data\\x.trend", "x.trend"},
                        {"..", ""},
                        {"dir/", ""}};
  for (const Case& c : cases) {
    DataMaintainAnswer read;
    const std::string answer = FileAnswer(c.name, "abc");
    ASSERT_TRUE(ParseDataMaintainAnswer(Bytes(answer), read)) << c.name;
    std::string written;
    const bool saved = SaveServerFile(read, folder, written);
    EXPECT_EQ(saved, c.saved[0] != '\0') << c.name;
    if (saved) {
      EXPECT_EQ(written, folder + c.saved);
      EXPECT_EQ(testsupport::ReadFile(written), "abc");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(testsupport::ProgramFolder() + "evil.txt"));
}

class TodayFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    download = testsupport::ProgramFolder() + "today-download/";
    today = testsupport::ProgramFolder() + "today-target/";
    std::filesystem::remove_all(download);
    std::filesystem::remove_all(today);
    std::filesystem::create_directories(download);
    std::filesystem::create_directories(today);
  }
  std::string Name(const char* kind) const { return "国内股票-上证证券-" + std::string(kind) + ".1101"; }
  void Write(const char* kind, std::size_t size) const {
    testsupport::WriteFile("today-download/" + Name(kind), std::string(size, 'd'));
  }
  void WriteSet() const {
    Write("real", 224);
    Write("bourseinfo", 10);
    Write("trend", 5);
    Write("stockinfo", 2848);
    Write("initinfo", 64);
    Write("other", 48);
  }
  std::string download;
  std::string today;
};

TEST_F(TodayFilesTest, SetsAreCompleteByTheirSizes) {
  WriteSet();
  TodayFileCheck check = CheckTodayFiles(download, 0x1101, false);
  EXPECT_TRUE(check.complete);
  EXPECT_EQ(check.realSize, 224);
  EXPECT_EQ(check.names.size(), 12u);
  EXPECT_EQ(check.names[0], Name("real"));
  EXPECT_EQ(check.names[1], Name("tick"));
  // The ticks are required only with the ticks option.
  EXPECT_FALSE(CheckTodayFiles(download, 0x1101, true).complete);
  Write("initinfo", 40);
  EXPECT_FALSE(CheckTodayFiles(download, 0x1101, false).complete);
  Write("initinfo", 64);
  Write("real", 0);
  EXPECT_FALSE(CheckTodayFiles(download, 0x1101, false).complete);
  std::filesystem::remove(download + Name("other"));
  EXPECT_FALSE(CheckTodayFiles(download, 0x1101, false).complete);

  // The placeholder tick file: a 14008-byte block per 112 bytes of "real".
  EXPECT_TRUE(CreateEmptyTickFile(224, download + Name("tick")));
  EXPECT_EQ(std::filesystem::file_size(download + Name("tick")), 2u * 14008);
  EXPECT_FALSE(CreateEmptyTickFile(100, download + "none"));
  EXPECT_FALSE(std::filesystem::exists(download + "none"));
}

TEST_F(TodayFilesTest, CopiesRemoveTheDownloadsOnlyWhenAllArrived) {
  WriteSet();
  std::string message;
  ASSERT_TRUE(CopyTodayFiles(download, today, 0x1101, false, message));
  EXPECT_TRUE(std::filesystem::exists(today + Name("real")));
  EXPECT_EQ(std::filesystem::file_size(today + Name("tick")), 2u * 14008);
  EXPECT_FALSE(std::filesystem::exists(download + Name("real")));

  // Five of the seven files copied (two targets are folders): everything stays for a manual copy.
  WriteSet();
  std::filesystem::remove(today + Name("trend"));
  std::filesystem::remove(today + Name("other"));
  std::filesystem::create_directories(today + Name("trend") + "/x");
  std::filesystem::create_directories(today + Name("other") + "/x");
  EXPECT_FALSE(CopyTodayFiles(download, today, 0x1101, false, message));
  EXPECT_EQ(message, "文件复制错误，请手工复制！");
  for (const char* kind : {"real", "tick", "trend", "stockinfo", "bourseinfo", "initinfo", "other"}) {
    EXPECT_TRUE(std::filesystem::exists(download + Name(kind))) << kind;
  }

  // An incomplete set names the market's folder.
  Write("initinfo", 40);
  EXPECT_FALSE(CopyTodayFiles(download, today, 0x1101, false, message));
  EXPECT_EQ(message, "[国内股票-上证证券] 文件下载不完整，需要重新下载...");
}

}  // namespace
}  // namespace datamaint
