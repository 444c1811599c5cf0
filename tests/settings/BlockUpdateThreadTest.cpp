// Installing the server's system sectors.

#include <cstdio>

#include "SectorFixture.h"
#include "settings/BlockUpdateThread.h"
#include "settings/CMainHost.h"
#include "tests/platform/EventPump.h"
#include "tests/platform/RecordingWindow.h"

namespace sectortest {
namespace {

using settings::BlockUpdateParams;

class BlockUpdateTest : public SectorTest {
 protected:
  void SetUp() override {
    SectorTest::SetUp();
    settings::ResetBlockUpdateMarks();
  }
  void TearDown() override {
    settings::SetMainWindowHandle(0);
    settings::ResetBlockUpdateMarks();
    SectorTest::TearDown();
  }
  // The code file: a StockCode and 4 further bytes per record.
  static std::string CodeFile(const std::vector<StockCode>& codes) {
    platform::ByteWriter writer;
    for (const StockCode& code : codes) {
      foundation::WriteStockCode(writer, code);
      writer.WriteU32LE(0xDEADBEEF);
    }
    return writer.ToString();
  }
  static void WritePair(const std::string& definitions, const std::string& codes) {
    testsupport::WriteFile("Setting/sysblock.ini", platform::Utf8ToGbk(definitions));
    testsupport::WriteFile("Setting/sysblock.dat", codes);
  }
  static BlockUpdateParams Params(platform::WindowHandle window = 0) {
    BlockUpdateParams params;
    params.definitionPath = testsupport::ProgramFolder() + "Setting/sysblock.ini";
    params.codePath = testsupport::ProgramFolder() + "Setting/sysblock.dat";
    params.blockFolder = testsupport::ProgramFolder() + "Block/";
    params.targetWindow = window;
    params.message = settings::DownloadZqMessage();
    return params;
  }
  const std::vector<StockCode> m_five = {kPufa, kZhaoshang, kMaotai, kPingan, kUnknown};
};

TEST_F(BlockUpdateTest, InstallsOneMemberFilePerSector) {
  WritePair("[行业]\n银行=0,3\n空=2,0\n单=5\n越界=3,9\n负=-1,2\n尾=4,1\n引\"号=1,1\n无值=\n[地区]\n../逃=0,1\n子/板=0,1\n",
            CodeFile(m_five));
  EXPECT_EQ(settings::BlockUpdateThread(Params()), 1);
  const struct {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"银行.blk", Codes({kPufa, kZhaoshang, kMaotai})},
      {"空.blk", Codes({})},
      {"单.blk", ""},
      {"越界.blk", ""},
      {"负.blk", ""},
      {"尾.blk", Codes({kUnknown})},
      {"引'号.blk", Codes({kZhaoshang})},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(testsupport::FileExists(BlockPath(c.file))) << c.file;
    EXPECT_EQ(ReadBlock(c.file), c.bytes) << c.file;
  }
  EXPECT_FALSE(testsupport::FileExists(BlockPath("无值.blk")));
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "逃.blk"));
  EXPECT_FALSE(testsupport::FileExists(BlockPath("子/板.blk")));
  const std::string definitions = ReadDefinitions("block.def");
  EXPECT_NE(definitions.find("引'号=1,1"), std::string::npos) << definitions;
  EXPECT_EQ(definitions.find("引\"号"), std::string::npos) << definitions;
  EXPECT_NE(definitions.find("[地区]"), std::string::npos);
}

// Fault pinned: "block.def" was replaced before the code file was checked, so a damaged code file
// left new definitions over the old members.
TEST_F(BlockUpdateTest, ADamagedPairChangesNothing) {
  WriteDefinitions("block.def", "[旧]\n老=\n");
  WriteBlock("银行.blk", Codes({kPingan}));
  const std::string installed = ReadBlock("block.def");
  testwindows::RecordingWindow window;
  const struct {
    const char* what;
    std::string definitions;
    std::string codes;
  } cases[] = {
      {"25-byte code file", "[行业]\n银行=0,1\n", CodeFile(m_five).substr(0, 25)},
      {"definitions without a section", "银行=0,1\n", CodeFile(m_five)},
  };
  for (const auto& c : cases) {
    WritePair(c.definitions, c.codes);
    EXPECT_EQ(settings::BlockUpdateThread(Params(window.Handle())), 0) << c.what;
    EXPECT_EQ(ReadBlock("block.def"), installed) << c.what;
    EXPECT_EQ(ReadBlock("银行.blk"), Codes({kPingan})) << c.what;
  }
  std::remove((testsupport::ProgramFolder() + "Setting/sysblock.dat").c_str());
  EXPECT_EQ(settings::BlockUpdateThread(Params(window.Handle())), 0) << "half a pair";
  EXPECT_TRUE(window.log.empty()) << "no message for a set that was not installed";
}

TEST_F(BlockUpdateTest, OnlyACompletePairStartsAnInstallation) {
  EXPECT_FALSE(settings::StartBlockUpdate("other.ini"));
  EXPECT_FALSE(settings::StartBlockUpdate("sysblock.dat"));
  EXPECT_FALSE(settings::StartBlockUpdate("SysBlock.DAT"));
  EXPECT_FALSE(settings::StartBlockUpdate("sysblocks.ini"));
  EXPECT_TRUE(settings::StartBlockUpdate("dir/SYSBLOCK.ini")) << "two codes and one definition file start once";
  EXPECT_FALSE(settings::StartBlockUpdate("sysblock.ini"));
  EXPECT_FALSE(settings::StartBlockUpdate("sysblock.ini")) << "a second definition file alone starts nothing";
  EXPECT_TRUE(settings::StartBlockUpdate("sysblock.dat"));
}

// The installation of a server set beside user sectors of every form: the worker installs the
// set and tells the main window, and every sector reads back.
TEST_F(BlockUpdateTest, InstalledBesideSectorsOfEveryForm) {
  WriteBlock("自选板块.blk", Codes({kPufa, kUnknown}));
  WriteBlock("收益.blk", Entries({kMaotai}));
  WriteBlock("资讯.blk", "SELF\r\n1201.000001=" + platform::Utf8ToGbk("平安银行") + "\r\n");
  WriteBlock("老.blk", Legacy({"600036", "123456"}));
  WritePair("[行业]\n银行=0,2\n酒=2,1\n", CodeFile(m_five));
  testwindows::RecordingWindow window;
  settings::SetMainWindowHandle(window.Handle());

  EXPECT_FALSE(settings::StartBlockUpdate("sysblock.ini"));
  EXPECT_TRUE(settings::StartBlockUpdate("sysblock.dat"));
  const std::string expected = "msg " + std::to_string(settings::DownloadZqMessage()) + " 2 0";
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.log.empty(); }, 20000));
  EXPECT_EQ(window.log, (std::vector<std::string>{expected}));
  EXPECT_TRUE(window.allOnUiThread);

  std::vector<std::string> names;
  m_config.GetBlockNames(settings::kBlockKindSystem, &names);
  EXPECT_EQ(names, (std::vector<std::string>{"银行", "酒"}));
  const struct {
    const char* name;
    std::vector<std::string> members;
  } cases[] = {
      {"银行", {"600000", "600036"}}, {"酒", {"600519"}},   {"自选板块", {"600000"}},
      {"收益", {"600519"}},           {"资讯", {"000001"}}, {"老", {"600036"}},
  };
  for (const auto& c : cases) {
    std::vector<CStockRecord*> records;
    m_config.ReadBlockMembers(&records, c.name, 0);
    EXPECT_EQ(Texts(records), c.members) << c.name;
  }
  EXPECT_EQ(ReadBlock("老.blk"), Codes({kZhaoshang, StockCode(0, "123456")})) << "rewritten, every code kept";
  EXPECT_EQ(ReadBlock("自选板块.blk"), Codes({kPufa, kUnknown}));
}

}  // namespace
}  // namespace sectortest
