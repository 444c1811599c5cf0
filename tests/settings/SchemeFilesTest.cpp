// Colour and font schemes in the settings folder, with the font zoom.

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/SchemeFiles.h"
#include "tests/support/TestFolder.h"

namespace settings {
namespace {

class SchemeFilesTest : public testing::Test {
 protected:
  void SetUp() override { m_config.LoadDefaults(); }
  std::string FontPath() { return GetTemplateFilePath(TemplateKind::kFont); }
  int Height(int id) { return m_config.FindFontItem(id)->GetItemFont()->Logical().height; }
  CSysConfig m_config;
};

TEST_F(SchemeFilesTest, FontSavedAtOnePointTwoAppliesWithoutDrift) {
  m_config.StepFontZoom(2);  // 1.20000005
  ASSERT_TRUE(SaveFontScheme(m_config, "大字"));
  const std::string record = platform::ReadProfileString(FontPath(), "大字", "固定文本-2003", "");
  EXPECT_EQ(record.substr(0, 12), "2;2003;-13;0");

  m_config.StepFontZoom(0);
  ASSERT_TRUE(ApplyFontScheme(m_config, "大字"));
  EXPECT_EQ(Height(2003), -13);

  // Fonts shrank by one unit per save and apply at a zoom other than 1: -16 came back as -15.
  m_config.StepFontZoom(2);
  ApplyFontScheme(m_config, "大字");
  EXPECT_EQ(Height(2003), -16);
  for (int cycle = 0; cycle < 3; ++cycle) {
    SaveFontScheme(m_config, "大字");
    ApplyFontScheme(m_config, "大字");
  }
  EXPECT_EQ(Height(2003), -16);
  EXPECT_EQ(platform::ReadProfileString(FontPath(), "大字", "固定文本-2003", "").substr(0, 12), "2;2003;-13;0");

  m_config.StepFontZoom(-2);  // 0.8 after 1.0 back
  m_config.StepFontZoom(0);
  m_config.StepFontZoom(-2);
  ApplyFontScheme(m_config, "大字");
  EXPECT_EQ(Height(2003), -10);  // -13 * 0.8 = -10.4
  SaveFontScheme(m_config, "大字");
  EXPECT_EQ(platform::ReadProfileString(FontPath(), "大字", "固定文本-2003", "").substr(0, 12), "2;2003;-13;0");
}

TEST_F(SchemeFilesTest, FontRecordsKeepEveryFieldAndSkipBadOnes) {
  const std::string path = FontPath();
  platform::WriteProfileString(path, "S", "a", "2;2010;-20;5;0;0;700;1;0;1;134;0;0;0;0;Courier New");
  platform::WriteProfileString(path, "S", "short", "2;2011;-20;5;0;0;700;1;0;1;134;0;0;0;0");
  platform::WriteProfileString(path, "S", "unknown", "2;2999;-20;5;0;0;700;1;0;1;134;0;0;0;0;Arial");
  platform::WriteProfileString(path, "S", "huge", "2;2013;-2000000000;0;0;0;700;0;0;0;1;0;0;0;0;Arial");
  const LogFont before2011 = m_config.FindFontItem(2011)->GetItemFont()->Logical();
  ASSERT_TRUE(ApplyFontScheme(m_config, "S"));
  const LogFont& applied = m_config.FindFontItem(2010)->GetItemFont()->Logical();
  EXPECT_EQ(applied.height, -20);
  EXPECT_EQ(applied.width, 5);
  EXPECT_EQ(applied.weight, 700);
  EXPECT_EQ(applied.italic, 1);
  EXPECT_EQ(applied.strikeOut, 1);
  EXPECT_EQ(applied.charSet, 134);
  EXPECT_EQ(applied.faceName, "Courier New");
  EXPECT_EQ(m_config.FindFontItem(2011)->GetItemFont()->Logical(), before2011);
  // A font that cannot be made leaves its item without a font.
  EXPECT_EQ(m_config.FindFontItem(2013)->GetItemFont(), nullptr);
  EXPECT_FALSE(ApplyFontScheme(m_config, "missing"));
}

TEST_F(SchemeFilesTest, ColourSchemeCarriesColoursPensOptionsAndFlags) {
  m_config.FindColorItem(4)->colour = 0x00FF00;
  m_config.FindColorItem(19)->penStyle = 2;
  m_config.GetOptionItem(26170)->value = "20";
  m_config.SetFlags(0x40000, 0);  // 日线图, 自动除权
  m_config.ClearFlags(0x2, 0);    // 日线图, 横坐标
  ASSERT_TRUE(SaveColorScheme(m_config, "绿色"));
  const std::string path = GetTemplateFilePath(TemplateKind::kColor);
  EXPECT_EQ(platform::ReadProfileString(path, "绿色", "背景-4", ""), "1;4;-1;0;65280");
  EXPECT_EQ(platform::ReadProfileString(path, "绿色", "日线图, 自动除权-4014", ""), "8;4014;1;1");
  EXPECT_EQ(platform::ReadProfileString(path, "绿色", "多日线天数-4024", ""), "8;4024;2;20");
  EXPECT_EQ(platform::ReadProfileKeyNames(path, "绿色").size(), 115u + 53u);

  m_config.RestoreDefaults();
  ASSERT_TRUE(ApplyColorScheme(m_config, "绿色"));
  EXPECT_EQ(m_config.FindColorItem(4)->colour, 0x00FF00u);
  EXPECT_EQ(m_config.FindColorItem(19)->penStyle, 2);
  EXPECT_EQ(m_config.GetOptionItem(26170)->value, "20");
  EXPECT_TRUE(m_config.TestFlags(0x40000, 0));
  EXPECT_FALSE(m_config.TestFlags(0x2, 0));
}

TEST_F(SchemeFilesTest, ShortRecordsAndUnknownIdsAreSkipped) {
  const std::string path = GetTemplateFilePath(TemplateKind::kColor);
  platform::WriteProfileString(path, "S", "k1", "1;4;0;1");         // four fields: too short
  platform::WriteProfileString(path, "S", "k2", "1;999;0;1;255");   // no such item
  platform::WriteProfileString(path, "S", "k3", "8;4024;2");        // three fields: too short
  platform::WriteProfileString(path, "S", "k4", "1;5;0;3;255");
  ASSERT_TRUE(ApplyColorScheme(m_config, "S"));
  EXPECT_EQ(m_config.FindColorItem(4)->colour, 0u);
  EXPECT_EQ(m_config.GetOptionItem(26170)->value, "10");
  EXPECT_EQ(m_config.FindColorItem(5)->colour, 255u);
  EXPECT_EQ(m_config.FindColorItem(5)->penWidth, 3);
}

TEST_F(SchemeFilesTest, SchemeNamesComeFromTheStyleFileThenTheProfile) {
  EXPECT_EQ(ApplyTemplateItems(m_config, "", "", kApplyColors | kApplyFonts), -1);
  const std::string path = GetTemplateFilePath(TemplateKind::kColor);
  platform::WriteProfileString(path, "旧", "背景-4", "1;4;-1;0;16");
  platform::WriteProfileString(GetProfileFilePath(), "system", "ColorTempl.cfg", "旧");
  EXPECT_EQ(ApplyTemplateItems(m_config, "", "", kApplyColors), 0);
  EXPECT_EQ(m_config.FindColorItem(4)->colour, 16u);

  std::vector<std::string> names = {"kept"};
  EXPECT_EQ(GetTemplateNames(names, TemplateKind::kColor), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "旧"}));
  EXPECT_EQ(GetTemplateNames(names, TemplateKind::kColumnGroup), 0);
  EXPECT_TRUE(testsupport::FileExists(foundation::GetPathByKind(foundation::path_kind::kSetting) + "TableColGroup.cfg"));
}

}  // namespace
}  // namespace settings
