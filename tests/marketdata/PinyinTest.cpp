#include "MarketDataFixture.h"
#include "platform/Gbk.h"

namespace {

class PinyinTest : public MarketDataTest {};

std::string Abbreviation(const char* name, std::size_t length = 16) {
  return std::string(BuildPinyinAbbreviation(name, length).data(), kAbbreviationBytes);
}

std::string Forms(const char* a, const char* b = "", const char* c = "", const char* d = "") {
  std::string out;
  for (const char* form : {a, b, c, d}) {
    std::string f(form);
    f.resize(4, '\0');
    out += f;
  }
  return out;
}

TEST_F(PinyinTest, FormsByNumberOfManyReadingCharacters) {
  LoadPinyin({{"Z", "中,长,重"}, {"G", "国"}, {"C", "长,重"}, {"Y", "银,乐"}, {"H", "行"},
              {"X", "行"}, {"L", "乐"}, {"P", "平"}});
  const struct {
    const char* name;
    std::string expected;
  } rows[] = {
      {"中国", Forms("ZG")},                        // single readings: one form, 4-15 zero
      {"中国银行", Forms("ZGYH", "ZGYX")},          // one many-reading character: forms 1 and 2
      {"长乐", Forms("CL", "ZY", "CY", "ZL")},      // two: forms 3 and 4 too
      {"长重乐", Forms("CCL", "ZZY", "CZY", "ZCL")}, // the count stops at 2
      {"平A国", Forms("PG")},                        // unlisted characters contribute nothing
      {"", Forms("")},
  };
  for (const auto& row : rows) EXPECT_EQ(Abbreviation(row.name), row.expected) << row.name;
  // Only the first `length` GBK bytes count: 4 bytes are two characters.
  EXPECT_EQ(Abbreviation("中国银行", 4), Forms("ZG"));
  EXPECT_EQ(AbbreviationText(BuildPinyinAbbreviation("中国银行", 16)), std::string("ZGYHZGYX"));
  EXPECT_EQ(AbbreviationText(BuildPinyinAbbreviation("中国", 16)), "ZG");
}

TEST_F(PinyinTest, LettersMergeOnceInAlphabeticalOrder) {
  LoadPinyin({{"C", "长,长"}, {"Z", "长"}});
  std::size_t position = 0;
  const std::string gbk = platform::Utf8ToGbk("长");
  EXPECT_EQ(GetCharInitials(gbk, position), (std::vector<std::string>{"C", "Z"}));
  EXPECT_EQ(position, 2u);
}

TEST_F(PinyinTest, CharacterBoundaries) {
  LoadPinyin({{"A", "a"}, {"Z", "中"}});
  // A lead byte followed by a byte without the top bit: two single-byte characters.
  const std::string split = std::string("\xD6") + "a";
  std::size_t position = 0;
  EXPECT_TRUE(GetCharInitials(split, position).empty());
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(GetCharInitials(split, position), (std::vector<std::string>{"A"}));
  EXPECT_EQ(position, 2u);
  EXPECT_TRUE(GetCharInitials(split, position).empty()) << "at the end";
  EXPECT_EQ(position, 2u);
  // A lead byte at the very end is one byte; nothing past the text is read.
  const std::string cut = platform::Utf8ToGbk("中").substr(0, 1);
  position = 0;
  EXPECT_TRUE(GetCharInitials(cut, position).empty());
  EXPECT_EQ(position, 1u);
}

// Fault pinned: an empty element of a doubled comma entered the empty text, so the zero bytes
// behind every short name added letters to its abbreviation.
TEST_F(PinyinTest, EmptyElementsNameNoCharacter) {
  LoadPinyin({{"A", "啊,,阿,"}, {"Z", "中"}});
  const std::string gbk = platform::Utf8ToGbk("中") + std::string(14, '\0');
  EXPECT_EQ(AbbreviationText(BuildPinyinAbbreviationGbk(gbk, 16)), "Z");
}

TEST_F(PinyinTest, MissingFileAndClearLeaveEmptyAbbreviations) {
  LoadPinyinAbbreviations();
  EXPECT_EQ(Abbreviation("中国"), Forms(""));
  LoadPinyin({{"Z", "中"}});
  EXPECT_EQ(Abbreviation("中"), Forms("Z"));
  ClearPinyinTable();
  EXPECT_EQ(Abbreviation("中"), Forms(""));
}

}  // namespace
