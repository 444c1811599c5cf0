#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "controls/TradeColorScheme.h"
#include "controls/skin/DrawGuards.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

namespace trade_color_scheme_test {

using controls::CTradeColorScheme;

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

std::string DefaultSchemeFile() { return testsupport::ProgramFolder() + "Exchange/FaceDir/默认/默认.ini"; }

void MakeDefaultSchemeFolder() { std::filesystem::create_directories(testsupport::ProgramFolder() + "Exchange/FaceDir/默认"); }

TEST(TradeColorScheme, ColourTextsKeepTheLowEightBitsOfEachPart) {
  const struct {
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {"255,128", Rgb(255, 128, 0)},
      {"300", Rgb(44, 0, 0)},
      {"1,2,3", Rgb(1, 2, 3)},
      {"1,2,3,4", Rgb(1, 2, 3)},
      {"", Rgb(0, 0, 0)},
      {",,", Rgb(0, 0, 0)},
      {" 7, 8 ,9x", Rgb(7, 8, 9)},
      {"-1,0,0", Rgb(255, 0, 0)},
      {"abc,12", Rgb(0, 12, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(CTradeColorScheme::ParseColourText(c.text), c.colour) << c.text;
  // A part too long for any integer wraps instead of overflowing; the other parts stay right.
  EXPECT_EQ(CTradeColorScheme::ParseColourText("99999999999999999999,1,2") & 0xFFFF00u, Rgb(0, 1, 2));
  EXPECT_EQ(CTradeColorScheme::ColourText(Rgb(220, 0, 255)), "220,0,255");
}

TEST(TradeColorScheme, WithoutTheSettingsFileTheDefaultSchemeIsMeant) {
  CTradeColorScheme scheme;
  EXPECT_EQ(scheme.GetSchemeFilePath(), DefaultSchemeFile());
}

TEST(TradeColorScheme, SchemeNamesNeverLeadOutOfTheSchemeFolder) {
  const struct {
    const char* stored;
    const char* folder;
  } cases[] = {
      {"蓝色", "蓝色"}, {"..", "默认"}, {"../../Setting", "默认"}, {"/etc", "默认"}, {"", "默认"},
  };
  for (const auto& c : cases) {
    testsupport::WriteFile("Exchange/JySetting/JiaoYi.ini",
                           platform::Utf8ToGbk(std::string("[界面]\n当前方案=") + c.stored + "\n"));
    platform::ClearProfileCache();
    CTradeColorScheme scheme;
    const std::string folder = c.folder;
    EXPECT_EQ(scheme.GetSchemeFilePath(),
              testsupport::ProgramFolder() + "Exchange/FaceDir/" + folder + "/" + folder + ".ini")
        << c.stored;
  }
  CTradeColorScheme scheme;
  EXPECT_FALSE(scheme.SelectScheme("../x"));
}

TEST(TradeColorScheme, LoadingMakesFortyOneItemsAndWritesThemBack) {
  MakeDefaultSchemeFolder();
  testsupport::WriteFile("Exchange/FaceDir/默认/默认.ini",
                         platform::Utf8ToGbk("[界面设置]\n买卖-上涨文本颜色=1,2,3\n列表-线颜色=\n按钮阴影状态=3\n"
                                             "标题条内-提示信息颜色 =9,9,9\n"));
  CTradeColorScheme scheme;
  scheme.LoadScheme();
  scheme.LoadScheme();
  ASSERT_EQ(scheme.Items().size(), 41u);
  EXPECT_EQ(scheme.buySellRising, Rgb(1, 2, 3));
  // An empty value takes the default.
  EXPECT_EQ(scheme.listGridLines, Rgb(192, 192, 192));
  EXPECT_EQ(scheme.buySellFalling, Rgb(0, 0, 255));
  EXPECT_EQ(scheme.accountSelectedStart, Rgb(240, 199, 73));
  EXPECT_EQ(scheme.listHeaderBackground, controls::GetSysColor(controls::SysColor::ButtonFace));
  EXPECT_EQ(scheme.buttonShadowState, 3);
  // The key written with its trailing blank reads as the key.
  EXPECT_EQ(scheme.titlePromptText, Rgb(9, 9, 9));
  EXPECT_EQ(scheme.Items()[29].key, "标题条内-账号信息显示颜色 ");
  EXPECT_EQ(scheme.Items()[30].key, "标题条内-提示信息颜色 ");
  // Every key is in the file now; the shadow state is not written.
  const std::string file = DefaultSchemeFile();
  for (const auto& item : scheme.Items()) {
    EXPECT_TRUE(platform::ReadProfileValue(file, "界面设置", item.key.substr(0, item.key.find_last_not_of(' ') + 1)))
        << item.key;
  }
  EXPECT_EQ(platform::ReadProfileString(file, "界面设置", "列表-线颜色", ""), "192,192,192");
  EXPECT_EQ(platform::ReadProfileString(file, "界面设置", "按钮阴影状态", ""), "3");
}

TEST(TradeColorScheme, AMissingSchemeFolderIsNotCreated) {
  CTradeColorScheme scheme;
  scheme.LoadScheme();
  EXPECT_EQ(scheme.Items().size(), 41u);
  EXPECT_EQ(scheme.buttonShadowState, 6);
  EXPECT_FALSE(testsupport::FileExists(DefaultSchemeFile()));
}

TEST(TradeColorScheme, SelectingResettingAndCopying) {
  std::filesystem::create_directories(testsupport::ProgramFolder() + "Exchange/FaceDir/蓝色");
  testsupport::WriteFile("Exchange/FaceDir/蓝色/蓝色.ini", platform::Utf8ToGbk("[界面设置]\n窗口-文本颜色=0,0,200\n"));
  CTradeColorScheme scheme;
  ASSERT_TRUE(scheme.SelectScheme("蓝色"));
  EXPECT_EQ(scheme.SchemeName(), "蓝色");
  EXPECT_EQ(platform::ReadProfileString(testsupport::ProgramFolder() + "Exchange/JySetting/JiaoYi.ini", "界面", "当前方案", ""),
            "蓝色");
  EXPECT_EQ(scheme.windowText, Rgb(0, 0, 200));

  CTradeColorScheme copy;
  copy.CopyScheme(scheme);
  EXPECT_EQ(copy.windowText, Rgb(0, 0, 200));
  EXPECT_EQ(copy.buttonShadowState, scheme.buttonShadowState);

  scheme.ResetScheme();
  EXPECT_EQ(scheme.windowText, Rgb(0, 0, 0));
  EXPECT_EQ(platform::ReadProfileString(testsupport::ProgramFolder() + "Exchange/FaceDir/蓝色/蓝色.ini", "界面设置",
                                        "窗口-文本颜色", ""),
            "0,0,0");
}

// Truncated and random scheme files load with 41 items and never crash.
TEST(TradeColorScheme, DamagedSchemeFilesLoadWithinBounds) {
  MakeDefaultSchemeFolder();
  std::string whole = platform::Utf8ToGbk(
      "[界面设置]\r\n窗口-背景颜色=10,20,30\r\n买卖-上涨文本颜色=255,128\r\n列表-线颜色=300\r\n按钮阴影状态=4\r\n");
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    testsupport::WriteFile("Exchange/FaceDir/默认/默认.ini", whole.substr(0, length));
    CTradeColorScheme scheme;
    scheme.LoadScheme();
    EXPECT_EQ(scheme.Items().size(), 41u) << length;
  }
  std::mt19937 random(151);
  for (int round = 0; round < 100; ++round) {
    std::string bytes = platform::Utf8ToGbk("[界面设置]\n");
    const int length = static_cast<int>(random() % 400);
    for (int i = 0; i < length; ++i) bytes += static_cast<char>(random() % 256);
    testsupport::WriteFile("Exchange/FaceDir/默认/默认.ini", bytes);
    CTradeColorScheme scheme;
    scheme.LoadScheme();
    EXPECT_EQ(scheme.Items().size(), 41u);
  }
}

}  // namespace trade_color_scheme_test
