// The help links and their settings look-ups, the system settings start page, the built menus,
// the month-day-time text and the scheme application.

#include <gtest/gtest.h>

#include "commands/HelpLinks.h"
#include "commands/MenuBuilders.h"
#include "commands/SchemeApply.h"
#include "commands/SystemSettings.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace commandtests {
namespace {

void WriteSettings(const std::string& file, const std::string& utf8) {
  testsupport::WriteFile("Setting/" + file, platform::Utf8ToGbk(utf8));
  platform::ClearProfileCache();
}

TEST(HelpLinksTest, LookUpsSkipEmptyValuesAndCountAcrossSections) {
  WriteSettings("Links.ini", "[甲]\na=\nb=x\n[乙]\n网上帮助=\nc=y\n网上帮助=http://later/\n");
  std::string key;
  std::string section;
  EXPECT_EQ(commands::FindIniValue("Links.ini", 1, &key, "甲", {}), "");
  EXPECT_EQ(commands::FindIniValue("Links.ini", 0, &key, "甲", {}), "x");
  EXPECT_EQ(key, "b");
  EXPECT_EQ(commands::FindIniValueInAnySection("Links.ini", 1, &key, &section, {}), "y");
  EXPECT_EQ(section, "乙");
  EXPECT_EQ(commands::FindIniValueInAnySection("Links.ini", 0, &key, &section, "c"), "y");
  EXPECT_EQ(commands::FindIniValueInAnySection("Links.ini", 0, nullptr, nullptr, "无"), "");
}

TEST(HelpLinksTest, AddressesComeFromTheSettingsWithTheirFallbacks) {
  EXPECT_NE(commands::OnlineHelpAddress().find(";URL"), std::string::npos) << "the built-in address";
  WriteSettings("InfoTree.ini", "[一]\n网上帮助=\n[二]\n网上帮助=http://help.test/;URL\n远山论坛=http://forum.test/\n");
  EXPECT_EQ(commands::OnlineHelpAddress(), "http://help.test/;URL") << "the later section holds the address";
  EXPECT_EQ(commands::ForumAddress(), "http://forum.test/");

  EXPECT_EQ(commands::OnlineHelpMenuText(), "");
  WriteSettings("FennoStar.ini", "[system]\n网上帮助=在线帮助\n");
  EXPECT_EQ(commands::OnlineHelpMenuText(), "  在线帮助");
  WriteSettings("FennoStar.ini", "[system]\n网上帮助=Help\n");
  EXPECT_EQ(commands::OnlineHelpMenuText(), "   Help");
}

TEST(HelpLinksTest, TheServiceAddressNeverCarriesThePassword) {
  EXPECT_EQ(commands::ServiceAddress("张三"), "");
  WriteSettings("userCheckAddr.cfg",
                "[Url]\nservice=http://svc.test/?u=%username%&p=%password%&again=%username%\n");
  EXPECT_EQ(commands::ServiceAddress("a b&c"), "http://svc.test/?u=a%20b%26c&p=&again=a%20b%26c");
}

TEST(SystemSettingsTest, StartPageByIndexOrIdentifier) {
  const struct {
    int argument;
    int page;
  } cases[] = {{0, 0}, {8, 8}, {9, 0}, {130, 0}, {30853, 1}, {10091, 7}, {30851, 8}, {10021, 0}, {-1, 0}};
  for (const auto& test : cases) {
    EXPECT_EQ(commands::SystemSettingsStartPage(test.argument), test.page) << test.argument;
  }
}

TEST(MenuBuildersTest, IndicatorMenusTakeKeysWithValues) {
  WriteSettings("TechList.ini", "[趋势指标]\nMA=均线\nEMPTY=\nMACD=平滑异同\n[量仓指标]\nVOL=成交量\n");
  const auto trend = commands::BuildIndicatorMenu(28775);
  ASSERT_EQ(trend.size(), 2u);
  EXPECT_EQ(trend[0].text, "MA\t均线");
  EXPECT_EQ(trend[0].command, 28775u);
  EXPECT_EQ(trend[1].text, "MACD\t平滑异同");
  EXPECT_EQ(trend[1].command, 28776u) << "an empty key takes no command";
  ASSERT_EQ(commands::BuildIndicatorMenu(30000).size(), 1u);
  EXPECT_TRUE(commands::BuildIndicatorMenu(28776).empty());
}

TEST(MenuBuildersTest, TheWindowListShowsCaptionHalvesOrPageNames) {
  platform::Window first;
  first.setWindowTitle(QStringLiteral("上证-走势"));
  platform::Window second;
  second.setWindowTitle(QStringLiteral("报价"));
  const auto items = commands::BuildWindowListMenu({{"页一", first.Handle()}, {"页二", second.Handle()}, {"旧", 0}},
                                                   second.Handle());
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].text, "1、[上证]走势");
  EXPECT_EQ(items[0].command, 29158u);
  EXPECT_FALSE(items[0].checked);
  EXPECT_EQ(items[1].text, "2、页二");
  EXPECT_EQ(items[1].command, 29159u);
  EXPECT_TRUE(items[1].checked);
}

TEST(MenuBuildersTest, MonthDayTimeIsZeroPadded) {
  EXPECT_EQ(commands::FormatMonthDayTime(12311530), "12-31 15:30");
  EXPECT_EQ(commands::FormatMonthDayTime(1020905), "01-02 09:05");
  EXPECT_EQ(commands::FormatMonthDayTime(0), "00-00 00:00");
}

TEST(SchemeApplyTest, TheSameSchemeNameAppliesNothing) {
  settings::CSysConfig config;
  settings::ScopedSysConfig scope(&config);
  config.PageStyle().styleName = "经典";
  ASSERT_TRUE(config.SaveTemplateNames("Blue", "Big", ""));
  EXPECT_FALSE(commands::ApplyTemplateNames("blue", true, false)) << "letter case aside";
  EXPECT_FALSE(commands::ApplyTemplateNames("BIG", true, true));
  EXPECT_TRUE(commands::ApplyTemplateNames("Red", false, false));
  EXPECT_TRUE(commands::ApplyTemplateNames("", true, true));
}

}  // namespace
}  // namespace commandtests
