#include "MarketDataFixture.h"
#include "foundation/DefaultStock.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/SectorFiles.h"
#include "platform/ByteWriter.h"

namespace {

class SectorFilesTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行"), Instrument(0x1101, "600036", "招商银行")})),
              1);
  }

  static std::string Current(const std::vector<StockCode>& codes, std::size_t extra = 0) {
    platform::ByteWriter writer;
    writer.WriteI32LE(888);
    for (const StockCode& code : codes) WriteStockCode(writer, code);
    writer.WriteZeros(extra);
    return writer.ToString();
  }

  static std::string Legacy(const std::vector<const char*>& codes) {
    platform::ByteWriter writer;
    writer.WriteI16LE(165);
    writer.WriteZeros(2);
    for (const char* code : codes) {
      writer.WriteZeros(2);
      writer.WriteBytes(std::string_view(code, 6));
      writer.WriteZeros(4);
    }
    return writer.ToString();
  }
};

TEST_F(SectorFilesTest, CurrentFormSizes) {
  const StockCode pufa(0x1101, "600000");
  const struct {
    const char* what;
    std::string bytes;
    int count;
  } rows[] = {
      {"12 bytes", Current({pufa}), 1},
      {"11 bytes", Current({pufa}).substr(0, 11), 0},
      {"4 bytes", Current({}), 0},
      {"one code and a rest", Current({pufa, pufa}, 0).substr(0, 19), 1},
      {"another tag", "\x01\x02\x03\x04" + Current({pufa}).substr(4), 0},
  };
  for (const auto& row : rows) {
    testsupport::WriteFile("Block/自选.blk", row.bytes);
    std::vector<StockCode> codes = {StockCode(0x9999, "XXXXXX")};
    EXPECT_EQ(ReadSectorCodes(codes, " 自选 "), row.count) << row.what;
    if (row.count == 0) {
      EXPECT_EQ(codes.size(), 1u) << row.what << ": untouched";
    } else {
      EXPECT_EQ(codes[0], pufa) << row.what;
    }
  }
  std::vector<StockCode> codes;
  EXPECT_EQ(ReadSectorCodes(codes, "  "), 0);
  EXPECT_EQ(ReadSectorCodes(codes, "没有"), 0);
}

TEST_F(SectorFilesTest, MembersResolveToRecords) {
  testsupport::WriteFile("Block/银行.blk", Current({StockCode(0x1101, "600036"), StockCode(0x1101, "600000")}));
  std::vector<CStockRecord*> members;
  EXPECT_EQ(LoadSectorMembers(&members, "银行"), 2);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0]->Name(), "招商银行");
  EXPECT_EQ(LoadSectorMembers(nullptr, "银行"), 2);
  std::vector<std::string> names, texts;
  members.clear();
  EXPECT_EQ(ReadSectorFile(&members, "银行", false, nullptr, &names, &texts), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"招商银行", "浦发银行"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"600036", "600000"}));
  const StockCode pufa(0x1101, "600000");
  const StockCode other(0x1201, "600000");
  EXPECT_EQ(ReadSectorFile(nullptr, "银行", true, &pufa, nullptr, nullptr), 1);
  EXPECT_EQ(ReadSectorFile(nullptr, "银行", true, &other, nullptr, nullptr), 0) << "8-byte comparison";
}

TEST_F(SectorFilesTest, NamesAreKeptInsideTheSectorFolder) {
  testsupport::WriteFile("escape.blk", Current({StockCode(0x1101, "600000")}));
  testsupport::WriteFile("Block/escape.blk", Current({StockCode(0x1101, "600036")}));
  std::vector<StockCode> codes;
  ASSERT_EQ(ReadSectorCodes(codes, "../escape"), 1);
  EXPECT_EQ(codes[0].GetCodeText(), "600036");
  EXPECT_EQ(ReadSectorCodes(codes, ".."), 0);
}

// Fault pinned: rewriting a legacy file dropped the members that no code table knew.
TEST_F(SectorFilesTest, LegacyFileIsRewrittenKeepingUnknownMembers) {
  const std::string path = testsupport::WriteFile("Block/旧.blk", Legacy({"600036", "123456", "600000"}));
  std::vector<CStockRecord*> members;
  EXPECT_EQ(LoadSectorMembers(&members, "旧"), 3);
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[0]->GetCodeText(), "600036");
  EXPECT_EQ(members[1], GetDefaultStock()) << "unknown for now: the default stock stands in";
  EXPECT_EQ(members[2]->GetCodeText(), "600000");
  EXPECT_EQ(testsupport::ReadFile(path),
            Current({StockCode(0x1101, "600036"), StockCode(0, "123456"), StockCode(0x1101, "600000")}));
  // Once the market knows the instrument, the kept member resolves.
  ASSERT_EQ(Build(Shanghai({Instrument(0x1101, "600000", "浦发银行"), Instrument(0x1101, "123456", "新股")})), 1);
  members.clear();
  EXPECT_EQ(LoadSectorMembers(&members, "旧"), 3);
  EXPECT_EQ(members[1]->Name(), "新股");
}

TEST_F(SectorFilesTest, OtherFormsAreNotRead) {
  testsupport::WriteFile("Block/文本.blk", "SELF600000\r\n");
  std::vector<CStockRecord*> members;
  EXPECT_EQ(LoadSectorMembers(&members, "文本"), 0);
  EXPECT_TRUE(members.empty());
  EXPECT_EQ(testsupport::ReadFile(testsupport::ProgramFolder() + "Block/文本.blk"), "SELF600000\r\n");
  testsupport::WriteFile("Block/空.blk", Legacy({}));
  EXPECT_EQ(LoadSectorMembers(&members, "空"), 0);
}

}  // namespace
