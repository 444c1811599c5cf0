// Reading member files in their four forms, and membership questions.

#include <cstring>

#include "SectorFixture.h"
#include "marketdata/MarketTables.h"
#include "settings/SectorCodes.h"

namespace sectortest {
namespace {

class BlockMembersTest : public SectorTest {
 protected:
  // The members read from a file of these bytes, as code texts.
  std::vector<std::string> Read(const std::string& bytes, int* count = nullptr) {
    WriteBlock("板块.blk", bytes);
    std::vector<CStockRecord*> records = {nullptr};  // appended to, never replaced
    const int read = m_config.ReadBlockMembers(&records, "板块", 0);
    if (count != nullptr) *count = read;
    EXPECT_EQ(records.front(), nullptr);
    records.erase(records.begin());
    EXPECT_EQ(static_cast<int>(records.size()), read);
    return Texts(records);
  }
};

TEST_F(BlockMembersTest, FormsChosenByTheFirstBytes) {
  using List = std::vector<std::string>;
  const struct {
    const char* what;
    std::string bytes;
    List members;
  } cases[] = {
      {"888, header only", Codes({}), {}},
      {"888", Codes({kZhaoshang, kPufa}), {"600036", "600000"}},
      {"888 with a rest short of a code", Codes({kPufa}, "abc"), {"600000"}},
      {"888 with a code no table knows", Codes({kUnknown, kMaotai}), {"600519"}},
      {"1974", Entries({kMaotai, kPingan}), {"600519", "000001"}},
      {"1974 one byte too long", Entries({kPufa, kPufa, kPufa}) + "x", {}},
      {"1974 without an entry", Entries({}), {}},
      {"SELF", "SELF\r\n1101.600000=note\r\nbad\r\n1101=x\r\n\r\n1201.000001=平\r\n", {"600000", "000001"}},
      {"self in lower case", "self\r\n1101.600036=a\r\n", {"600036"}},
      {"SELF with codes no table knows", "SELF\r\n1101.123456=a\r\n", {}},
      {"legacy 165", Legacy({"600519", "600000"}), {"600519", "600000"}},
      {"legacy 911", Legacy({"000001"}, 911), {"000001"}},
      {"another tag", "\x01\x02\x03\x04" + Codes({kPufa}).substr(4), {}},
      {"three bytes", std::string("\x78\x03\x00", 3), {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.bytes), c.members) << c.what;
  EXPECT_EQ(m_config.ReadBlockMembers(nullptr, "没有", 0), 0);
}

TEST_F(BlockMembersTest, MemberCodesOfANamedSector) {
  WriteBlock("板块.blk", Codes({kZhaoshang, kUnknown, kPufa}));
  std::vector<std::string> codes = {"stale"};
  EXPECT_TRUE(settings::ReadSectorMemberCodes("板块", codes));
  EXPECT_EQ(codes, (std::vector<std::string>{"600036", "600000"}));
  EXPECT_FALSE(settings::ReadSectorMemberCodes("没有", codes));
  EXPECT_TRUE(codes.empty());
}

TEST_F(BlockMembersTest, ReadOnlyFormsFeedTheExtraRecords) {
  Read(Entries({kMaotai, kPingan}));
  const marketdata::StockAlias* alias = marketdata::GetStockAlias("000001", 0x1201);
  ASSERT_NE(alias, nullptr);
  EXPECT_TRUE(alias->text.empty());
  float buyPrice = 0;
  std::memcpy(&buyPrice, alias->data.data() + 12, 4);
  EXPECT_EQ(buyPrice, 4.0f) << "the whole 44-byte entry";
  EXPECT_EQ(ReadBlock("板块.blk"), Entries({kMaotai, kPingan})) << "not rewritten";

  Read("SELF\r\n1101.600036=" + platform::Utf8ToGbk("招行(银行)") + "\r\n");
  alias = marketdata::GetStockAlias("600036", 0x1101);
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->text, "招行(银行)");
}

// Fault pinned: rewriting a legacy file dropped the codes that no table knew, even when the file was
// only asked whether it held a code.
TEST_F(BlockMembersTest, LegacyFileIsRewrittenKeepingEveryCode) {
  WriteBlock("旧.blk", Legacy({"600519", "123456", "000001"}));
  EXPECT_EQ(m_config.ReadBlockMembers(nullptr, "旧", 1, &kPingan), 1);
  EXPECT_EQ(ReadBlock("旧.blk"), Codes({kMaotai, StockCode(0, "123456"), kPingan}));
  // The kept code is found once a table knows it.
  EXPECT_EQ(m_config.ReadBlockMembers(nullptr, "旧", 1, &kUnknown), 1);
}

TEST_F(BlockMembersTest, MembershipQuestions) {
  WriteBlock("问.blk", Codes({kPufa, StockCode(0, "123456"), StockCode(0x4101, "ag1")}));
  const struct {
    const char* what;
    StockCode code;
    int found;
  } cases[] = {
      {"same code", kPufa, 1},
      {"another market", StockCode(0x1201, "600000"), 0},
      {"any market", StockCode(0, "600000"), 1},
      {"a member of any market", StockCode(0x1201, "123456"), 1},
      {"any market, letter case aside", StockCode(0, "AG1"), 1},
      {"letter case counts within a market", StockCode(0x4101, "AG1"), 0},
      {"no member", kMaotai, 0},
      {"the null code", StockCode(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(m_config.ReadBlockMembers(nullptr, "问", 1, &c.code), c.found) << c.what;
  EXPECT_EQ(m_config.ReadBlockMembers(nullptr, "问", 1, nullptr), 0);
}

TEST_F(BlockMembersTest, OutputsAndListRows) {
  WriteBlock("行.blk", Codes({kZhaoshang, kUnknown, kPingan}));
  RecordingList list;
  list.rows.push_back({"kept", 3, nullptr});
  std::vector<std::string> names = {"kept"};
  EXPECT_EQ(m_config.ReadBlockMembers(nullptr, " 行 ", 0, nullptr, &list, &names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "招商银行", "平安银行"}));
  EXPECT_EQ(list.clears, 0) << "rows are appended";
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[2].text, "平安银行");
  EXPECT_EQ(list.rows[2].image, 0);
  EXPECT_EQ(list.rows[2].data, Stock(kPingan));
}

TEST_F(BlockMembersTest, NamesOutsideTheSectorFolderAreRefused) {
  testsupport::WriteFile("escape.blk", Codes({kPufa}));
  testsupport::WriteFile("Block/sub/inner.blk", Codes({kPufa}));
  for (const char* name : {"../escape", "sub/inner", "sub\\inner", "..", ".", "", "  ", "a\nb", "x=y", "[x"}) {
    std::vector<CStockRecord*> records;
    EXPECT_EQ(m_config.ReadBlockMembers(&records, name, 0), 0) << name;
    EXPECT_TRUE(records.empty()) << name;
    EXPECT_EQ(m_config.ReadBlockMembers(nullptr, name, 1, &kPufa), 0) << name;
  }
}

}  // namespace
}  // namespace sectortest
