#include "foundation/ProgramPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

class ProgramPathsTest : public testing::Test {
 protected:
  void TearDown() override { foundation::InstallAppProfileReader(nullptr); }
  std::string App() { return testsupport::ProgramFolder(); }
  // Reads the application profile "Setting/FennoStar.ini" as the application does.
  void InstallProfileReader() {
    foundation::InstallAppProfileReader(
        [](std::string_view section, std::string_view key, std::string_view defaultValue) {
          return platform::ReadProfileString(testsupport::ProgramFolder() + "Setting/FennoStar.ini",
                                             section, key, defaultValue);
        });
  }
};

TEST_F(ProgramPathsTest, EveryKindHasItsFolderBelowTheProgramFolder) {
  // Kind, path below the program folder, and whether the path is a file (its folder is made).
  struct Case {
    foundation::PathKind kind;
    const char* path;
    bool file;
  };
  const Case cases[] = {
      {0, "Block/", false},
      {1, "SaveDrawInfo/", false},
      {2, "SaveGridInfo/", false},
      {3, "SavePageInfo/", false},
      {4, "Setting/", false},
      {5, "SelfDir/", false},
      {6, "SelfMenu/", false},
      {7, "SelfTemp/", false},
      {8, "DownloadDataTemp/", false},
      {9, "Default/", false},
      {10, "InfoData/", false},
      {12, "QQBasePath/", false},
      {13, "Memo/", false},
      {14, "FinancialData/", false},
      {15, "html/", false},
      {16, "Keyboard/", false},
      {17, "UserDefineIndex/UserDefineIndex.dat", true},
      {18, "FenshiDat/", false},
      {19, "InitDat/", false},
      {20, "XiaDan/", false},
      {21, "修改数据/", false},
      {22, "板块指数/", false},
      {23, "ExternDll/", false},
      {24, "SplitDir/", false},
      {25, "SplitRestoreDir/", false},
      {26, "SplitSetting/", false},
      {27, "Block/", false},
      {28, "Face/", false},
      {29, "SplitTempletDir/", false},
      {30, "SplitStockPoolDir/", false},
      {31, "ObjectButtomDir/", false},
      {32, "IndicateConditionDir/", false},
      {33, "RSSItemData/", false},
      {34, "TempData/", false},
      {35, "Exchange/Exchange.exe", true},
      {36, "Sound/", false},
      {37, "IntelligentPath/", false},
      {38, "IntelligentPath/Intelligent.dat", true},
      {39, "Exchange/", false},
      {40, "DrawLineExchange/", false},
      {41, "HqLog/", false},
      {42, "RemoteTeach/", false},
      {43, "IntelligentDir/", false},
      {44, "GCCDir/", false},
      {45, "SelfFunData/", false},
      {46, "SelfFunSouces/", false},
      {47, "SelfFunTemp/", false},
      {48, "SelfIpAddr/", false},
      {49, "ExternExeProgram/", false},
      // Kinds beyond the table, as they may arrive from the network.
      {50, "Default/", false},
      {1000, "Default/", false},
      {0xFFFFFFFF, "Default/", false},
      {0x80000000, "Default/", false},
  };
  for (const Case& c : cases) {
    const std::string expected = App() + c.path;
    EXPECT_EQ(foundation::GetPathByKind(c.kind), expected) << c.kind;
    if (c.file) {
      EXPECT_TRUE(fs::is_directory(fs::path(expected).parent_path())) << c.kind;
      EXPECT_FALSE(fs::exists(expected)) << "the file itself is not made: " << c.kind;
    } else {
      EXPECT_TRUE(fs::is_directory(expected)) << c.kind;
    }
  }
  // Only the table's folders were made: nothing else appeared in the program folder.
  EXPECT_FALSE(fs::exists(App() + "Exchange/Exchange.exe"));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(App())) {
    EXPECT_TRUE(e.is_directory()) << e.path();
    ++entries;
  }
  EXPECT_EQ(entries, 46) << "kinds 0/27, 35/39 and 37/38 share folders; kind 11 makes none";
}

TEST_F(ProgramPathsTest, BlockFolderTakesTheMarketClassPrefix) {
  struct Case {
    std::uint16_t marketType;
    const char* prefix;
  };
  const Case cases[] = {{0, ""},         {0x1101, "HQ"}, {0x2101, "GG"}, {0x4100, "QH"},
                        {0x8000, "WH"},  {0x5000, ""},   {0x0FFF, ""},   {0xF000, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(foundation::GetMarketDirPrefix(c.marketType), c.prefix) << c.marketType;
    const std::string folder = App() + c.prefix + "Block/";
    EXPECT_EQ(foundation::GetPathByKind(0, c.marketType), folder);
    EXPECT_EQ(foundation::GetPathByKind(27, c.marketType), folder);
    EXPECT_TRUE(fs::is_directory(folder));
  }
  EXPECT_EQ(foundation::GetPathByKind(4, 0x1101), App() + "Setting/") << "others ignore it";
}

TEST_F(ProgramPathsTest, CurrentInformationFolderComesFromTheProfileOnce) {
  EXPECT_EQ(foundation::GetPathByKind(11), "") << "no application yet";
  InstallProfileReader();
  EXPECT_EQ(foundation::GetPathByKind(11), App() + "InfoData/wsat/") << "default";
  EXPECT_FALSE(fs::exists(App() + "InfoData/wsat")) << "kind 11 is not created";

  struct Case {
    const char* value;
    const char* folder;
  };
  const Case cases[] = {
      {"mydata", "InfoData/mydata/"},
      {"mydata\\", "InfoData/mydata/"},
      {"mydata/", "InfoData/mydata/"},
      {"a\\b", "InfoData/a/b/"},
      // A value may not lead outside the information folder.
      {"..\\..\\etc", "InfoData/etc/"},
      {"/abs/path", "InfoData/abs/path/"},
      {"..", "InfoData/"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::WriteProfileString(App() + "Setting/FennoStar.ini", "数据读取路径",
                                             "当前缺省资讯数据路径", c.value));
    InstallProfileReader();  // a fresh start
    EXPECT_EQ(foundation::GetPathByKind(11), App() + c.folder) << c.value;
  }
  // A change of the value takes effect only at the next start.
  ASSERT_TRUE(platform::WriteProfileString(App() + "Setting/FennoStar.ini", "数据读取路径",
                                           "当前缺省资讯数据路径", "changed"));
  EXPECT_EQ(foundation::GetPathByKind(11), App() + "InfoData/");
}

TEST_F(ProgramPathsTest, AppDirectoryAndArchiveNames) {
  EXPECT_FALSE(foundation::InitAppDirectory());
  EXPECT_EQ(foundation::GetAppDirectory(), App());
  struct Case {
    foundation::PathKind kind;
    const char* name;
  };
  const Case cases[] = {
      {4, "_selfSetting.zip"},          {5, "_selfSelfDir.zip"},
      {23, "_selfExternDll.zip"},       {24, "_selfSplitDir.zip"},
      {25, "_selfSplitRestoreDir.zip"}, {26, "_selfSplitSetting.zip"},
      {27, "selfBlock.zip"},            {28, "_selfFace.zip"},
      {29, "_selfSplitTempletDir.zip"}, {30, "_selfSplitStockPoolDir.zip"},
      {48, "_selfIpAddr.zip"},          {0, ""},
      {9, ""},                          {49, ""},
      {50, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(foundation::GetSelfDataZipName(c.kind), c.name) << c.kind;
  for (foundation::PathKind kind : foundation::kSelfDataKinds) {
    EXPECT_FALSE(foundation::GetSelfDataZipName(kind).empty()) << kind;
  }
}

TEST(AdvanceFileCfgPathTest, LivesInTheSettingsFolder) {
  const std::string path = foundation::GetAdvanceFileCfgPath();
  EXPECT_EQ(path, testsupport::ProgramFolder() + "Setting/AdvanceFile.cfg");
  EXPECT_EQ(foundation::GetAdvanceFileCfgPath(), path);
  EXPECT_TRUE(std::filesystem::is_directory(testsupport::ProgramFolder() + "Setting"));
}

}  // namespace
