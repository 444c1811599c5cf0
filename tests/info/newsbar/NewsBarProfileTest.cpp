#include "info/newsbar/NewsBarProfile.h"

#include <gtest/gtest.h>

#include <random>

#include "frame/AppProfile.h"
#include "info/newsbar/CDynNewsBar.h"
#include "platform/Profile.h"

namespace {

using newsbar::FieldId;
using newsbar::NewsBarProfile;

std::string StoredLetters() {
  return platform::ReadProfileString(frame::AppProfilePath(), "OrvDynNews", "OrvDynNews", "");
}

class NewsBarProfileTest : public testing::Test {
 protected:
  void SetUp() override { newsbar::ResetNewsBarShared(); }
  void TearDown() override {
    newsbar::CloseDynNewsBars(nullptr);
    newsbar::ResetNewsBarShared();
  }
};

TEST_F(NewsBarProfileTest, RecordBytesSitAtTheirOffsets) {
  NewsBarProfile profile;
  profile.floatRect = {10, 20, 310, 46};
  const auto bytes = newsbar::PackProfile(profile);
  const auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return v;
  };
  EXPECT_EQ(u32(0), 0x0000FF00u);
  EXPECT_EQ(u32(4), 0x00DDDDDDu);
  EXPECT_EQ(u32(8), 0u);
  EXPECT_EQ(u32(12), 0x00FFFFFFu);
  EXPECT_EQ(u32(20), 3u);
  EXPECT_EQ(u32(24), 80u);
  EXPECT_EQ(u32(36), static_cast<std::uint32_t>(-14));  // the logical font's height
  EXPECT_EQ(u32(52), 400u);                              // weight
  EXPECT_EQ(static_cast<int>(bytes[36 + 23]), 1);         // character set
  EXPECT_EQ(u32(96), 1u);
  EXPECT_EQ(static_cast<int>(bytes[100]) | (static_cast<int>(bytes[101]) << 8), 0x0902);
  EXPECT_EQ(u32(102), 2u);
  // "自选板块" in GBK at 106, then zeros.
  EXPECT_EQ(static_cast<unsigned>(bytes[106]), 0xD7u);
  EXPECT_EQ(static_cast<unsigned>(bytes[114]), 0u);
  EXPECT_EQ(u32(138), 10u);
  EXPECT_EQ(u32(150), 46u);
  // The record reads back as it was written.
  EXPECT_EQ(newsbar::UnpackProfile(bytes), profile);
  // Letters: low half first.
  EXPECT_EQ(newsbar::EncodeProfileLetters(std::as_bytes(std::span<const char>("\x12\xF0", 2))), "CBAP");
}

TEST_F(NewsBarProfileTest, OnlyAValueOfExactly316BytesReplacesTheRecord) {
  const std::string path = frame::AppProfilePath();
  NewsBarProfile stored;
  stored.textColor = 0x000000FF;
  stored.timerPeriod = 40;
  const std::string letters = newsbar::EncodeProfileLetters(newsbar::PackProfile(stored));
  struct Case {
    std::string value;
    bool replaces;
  } cases[] = {
      {letters, true},
      {letters.substr(0, 630), false},  // 315 bytes
      {letters + "AA", false},          // 317 bytes
      {letters.substr(0, 631), false},  // odd
      {"", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteProfileString(path, "OrvDynNews", "OrvDynNews", c.value));
    NewsBarProfile profile;
    EXPECT_EQ(newsbar::ReadProfileRecord(path, profile), c.replaces) << c.value.size();
    EXPECT_EQ(profile.timerPeriod, c.replaces ? 40 : 80);
    EXPECT_EQ(profile.textColor, c.replaces ? 0x000000FFu : 0x00FFFFFFu);
    if (!c.replaces) {
      // The defaults stay: black strip, white text, 3 pixels, single line with news and notices.
      EXPECT_EQ(profile, NewsBarProfile());
      EXPECT_EQ(profile.SectorName(), "自选板块");
      EXPECT_EQ(profile.displayFlags, 0x0902);
    }
  }
}

TEST_F(NewsBarProfileTest, JunkValuesReadWithinBounds) {
  std::mt19937 random(148);
  const std::string path = frame::AppProfilePath();
  for (int round = 0; round < 200; ++round) {
    std::string junk(random() % 700, 'A');
    for (char& c : junk) c = static_cast<char>(0x21 + random() % 90);
    if (round % 3 == 0) junk.resize(632, 'Z');  // the right length of wrong letters
    ASSERT_TRUE(platform::WriteProfileString(path, "OrvDynNews", "OrvDynNews", junk));
    NewsBarProfile profile;
    const bool replaced = newsbar::ReadProfileRecord(path, profile);
    EXPECT_EQ(replaced, junk.size() == 632);
    // Any column text parses within its 162 bytes.
    EXPECT_LE(newsbar::ParseColumnText(profile.columnText).size(), 82u);
  }
}

TEST_F(NewsBarProfileTest, FirstSaveWritesTheSevenDefaultColumnsAndTheStepIsAlways3) {
  NewsBarProfile stored;
  stored.scrollStep = 5;
  ASSERT_TRUE(platform::WriteProfileString(frame::AppProfilePath(), "OrvDynNews", "OrvDynNews",
                                           newsbar::EncodeProfileLetters(newsbar::PackProfile(stored))));
  QWidget parent;
  newsbar::CreateDynNewsBar(&parent, 0, {});
  EXPECT_EQ(newsbar::GetNewsBarShared().profile.scrollStep, 3);
  const std::vector<FieldId> defaults{10047, 10049, 10050, 10057, 10052, 10051, 10048};
  EXPECT_EQ(newsbar::GetNewsBarShared().columns, defaults);
  ASSERT_TRUE(newsbar::CDynNewsBar::SaveProfile());
  NewsBarProfile read;
  ASSERT_TRUE(newsbar::ReadProfileRecord(frame::AppProfilePath(), read));
  EXPECT_EQ(std::string(read.columnText.data()), "10047;10049;10050;10057;10052;10051;10048;");
  EXPECT_EQ(newsbar::ParseColumnText(read.columnText), defaults);
  EXPECT_EQ(read.scrollStep, 3);
  EXPECT_FALSE(StoredLetters().empty());
}

TEST_F(NewsBarProfileTest, ColumnTextKeepsAtMost27SlotsOfSixCharacters) {
  std::vector<FieldId> many(30, 10049);
  many[0] = 65535;  // "65535;" is six characters: kept whole
  const auto text = newsbar::FormatColumnText(many);
  const std::vector<FieldId> back = newsbar::ParseColumnText(text);
  ASSERT_EQ(back.size(), 27u);
  EXPECT_EQ(back.front(), 65535);
  // A text that fills all 162 bytes without a zero is read to its end.
  std::array<char, newsbar::kColumnTextBytes> full{};
  for (std::size_t i = 0; i < full.size(); i += 6) std::memcpy(full.data() + i, "10050;", 6);
  EXPECT_EQ(newsbar::ParseColumnText(full).size(), 27u);
}

TEST_F(NewsBarProfileTest, ToggleSearchesFromTheEnd) {
  struct Case {
    std::vector<FieldId> before;
    FieldId id;
    bool change;
    int result;
    std::vector<FieldId> after;
  } cases[] = {
      {{10047, 10049}, 10049, true, 1, {10047}},
      {{10047, 10049}, 10049, false, 1, {10047, 10049}},
      {{10047}, 10053, true, 1, {10047, 10053}},
      {{10047}, 10053, false, 0, {10047}},
      {{10049, 10047, 10049}, 10049, true, 1, {10049, 10047}},  // the last one goes
  };
  for (Case& c : cases) {
    EXPECT_EQ(newsbar::ToggleColumn(c.before, c.id, c.change), c.result);
    EXPECT_EQ(c.before, c.after);
  }
}

TEST_F(NewsBarProfileTest, SectorNamesAreCutAt32Bytes) {
  NewsBarProfile profile;
  profile.SetSectorName(std::string(40, 'x'));
  EXPECT_EQ(profile.SectorName(), std::string(32, 'x'));  // no terminating zero, read to 32
  profile.SetSectorName("我的板块");
  EXPECT_EQ(profile.SectorName(), "我的板块");
}

}  // namespace
