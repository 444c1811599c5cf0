// Colour and font schemes in the settings folder, with the font zoom.

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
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

// ---- Schemes saved from a settings list ----

std::string ColourRecord(const std::string& name, const std::string& key) {
  return platform::ReadProfileString(GetTemplateFilePath(TemplateKind::kColor), name, key, "");
}

TEST_F(SchemeFilesTest, KindMasksChooseTheirFiles) {
  const struct {
    int mask;
    const char* file;
  } cases[] = {{1, "ColorTempl.cfg"}, {9, "ColorTempl.cfg"}, {3, "ColorTempl.cfg"}, {2, "FontTempl.cfg"},
               {0x82, "FontTempl.cfg"}, {0x80, "外部程序"},     {4, "TableColGroup.cfg"}, {8, "TableColGroup.cfg"},
               {0, "TableColGroup.cfg"}};
  for (const auto& c : cases) EXPECT_EQ(GetTemplateFileName(c.mask), c.file) << c.mask;
  // The outside programs are a profile section, never a file of the settings folder.
  EXPECT_EQ(GetTemplateFilePath(0x80), "");
  EXPECT_FALSE(testsupport::FileExists(foundation::GetPathByKind(foundation::path_kind::kSetting) + "外部程序"));
}

TEST_F(SchemeFilesTest, AListSaveRewritesTheColourSectionAndKeepsTheValueOptions) {
  const std::string path = GetTemplateFilePath(TemplateKind::kColor);
  platform::WriteProfileString(path, "A", "old-1", "1;999;0;0;0");
  m_config.FindColorItem(4)->colour = 0x00FFFFFF;
  m_config.FindColorItem(5)->colour = 0xFFFFFFFF;
  m_config.GetOptionItem(26170)->value = "30";
  const std::vector<SchemeEntry> rows = {{1, 4}, {1, 5}, {8, 4014}};
  ASSERT_TRUE(SaveTemplate(m_config, "A", rows, 9));
  EXPECT_EQ(ColourRecord("A", "old-1"), "") << "the section is written afresh";
  EXPECT_EQ(ColourRecord("A", "背景-4"), "1;4;-1;0;16777215");
  EXPECT_EQ(ColourRecord("A", "多日线天数-4024"), "8;4024;2;30") << "value options no row shows stay in the scheme";
  const std::vector<std::string> keys = platform::ReadProfileKeyNames(path, "A");
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[2], "日线图, 自动除权-4014") << "option rows follow the colour rows";
  EXPECT_EQ(platform::ReadProfileString(GetProfileFilePath(), "system", "ColorTempl.cfg", ""), "A");

  m_config.FindColorItem(5)->colour = 0;
  EXPECT_EQ(ApplyTemplate(m_config, "A", 9), 0);
  EXPECT_EQ(m_config.FindColorItem(5)->colour, 0xFFFFFFFFu) << "-1 is applied as 0xFFFFFFFF";

  // An empty list under the current scheme's name drops the record and leaves the section.
  ASSERT_TRUE(SaveTemplate(m_config, "A", {}, 9));
  EXPECT_EQ(platform::ReadProfileString(GetProfileFilePath(), "system", "ColorTempl.cfg", "-"), "-");
  EXPECT_EQ(ColourRecord("A", "背景-4"), "1;4;-1;0;16777215");
  // Names that would break the file are refused and nothing is written.
  const std::string before = testsupport::ReadFile(path);
  for (const char* bad : {"a]b", "a\nb", "x\r"}) EXPECT_FALSE(SaveTemplate(m_config, bad, rows, 9)) << bad;
  EXPECT_EQ(testsupport::ReadFile(path), before);
}

TEST_F(SchemeFilesTest, FontZoomDividesOnSaveAndMultipliesOnApply) {
  LogFont logical = m_config.FindFontItem(2003)->GetItemFont()->Logical();
  logical.height = -18;
  m_config.FindFontItem(2003)->SetItemFont(CItemFont::Create(logical));
  m_config.SetRawFontZoom(1.5f);
  const std::vector<SchemeEntry> rows = {{2, 2003}};
  ASSERT_TRUE(SaveTemplate(m_config, "F", rows, 2));
  EXPECT_EQ(platform::ReadProfileString(FontPath(), "F", "固定文本-2003", "").substr(0, 10), "2;2003;-12");
  EXPECT_EQ(platform::ReadProfileString(GetProfileFilePath(), "system", "FontTempl.cfg", ""), "F");
  m_config.SetRawFontZoom(1.0f);
  ApplyTemplate(m_config, "F", 2);
  EXPECT_EQ(Height(2003), -12);
  m_config.SetRawFontZoom(1.5f);
  ApplyTemplate(m_config, "F", 2);
  EXPECT_EQ(Height(2003), -18);
  m_config.SetRawFontZoom(0.0f);  // a zoom of 0 counts as 1
  ApplyTemplate(m_config, "F", 2);
  EXPECT_EQ(Height(2003), -12);
}

TEST_F(SchemeFilesTest, ColumnGroupsLeaveOutUnknownColumnsAndDeletingTakesTheSection) {
  const std::vector<std::int32_t> data = {0x10001, 2, 3, 0x70004};
  ASSERT_TRUE(SaveColumnGroup("G", data, [](int field) { return field != 3; }));
  const std::string path = GetTemplateFilePath(TemplateKind::kColumnGroup);
  EXPECT_EQ(platform::ReadProfileKeyNames(path, "G"), (std::vector<std::string>{"0", "1", "3"}));
  EXPECT_EQ(platform::ReadProfileString(path, "G", "3", ""), std::to_string(0x70004));
  std::vector<std::vector<std::string>> entries;
  EXPECT_EQ(LoadTemplateSection("G", entries, TemplateKind::kColumnGroup), 3);
  ASSERT_TRUE(DeleteTemplate("G", 4));
  EXPECT_TRUE(platform::ReadProfileKeyNames(path, "G").empty());
}

TEST_F(SchemeFilesTest, OptionsSaveIntoTheCurrentSchemeAndTheProfile) {
  ScopedSysConfig scope(&m_config);  // a flag option's state is read from the program's settings
  CSysOptionItem* days = m_config.GetOptionItem(26170);
  // No current scheme: the scheme takes nothing, the profile keeps the value for the next start.
  EXPECT_FALSE(SaveToCurrentScheme(*days, 8, "15"));
  EXPECT_EQ(days->value, "15");
  days->value = "10";
  ApplyStoredOptionValues(m_config);
  EXPECT_EQ(days->value, "15");

  platform::WriteProfileString(GetProfileFilePath(), "system", "ColorTempl.cfg", "C");
  EXPECT_TRUE(SaveToCurrentScheme(*days, 8, "20"));
  EXPECT_EQ(ColourRecord("C", "多日线天数-4024"), "8;4024;2;20");
  CSysOptionItem* flag = m_config.FindOptionItem(4014);
  m_config.SetFlags(flag->key, 0);
  EXPECT_TRUE(SaveToCurrentScheme(*flag, 8, ""));
  EXPECT_EQ(ColourRecord("C", "日线图, 自动除权-4014"), "8;4014;1;1");

  const struct {
    const char* value;
    const char* text;
    bool matches;
  } cases[] = {{"1", "1", true}, {"10", "1", true}, {"0", "1", false}, {"", "1", false}, {"1", "", false}};
  for (const auto& c : cases) {
    days->value = c.value;
    EXPECT_EQ(MatchesValue(*days, c.text), c.matches) << c.value << " / " << c.text;
  }
}

// Scheme files cut at every length or full of noise are read without harm; the reader makes no
// more of them than their text holds.
TEST_F(SchemeFilesTest, TruncatedAndRandomSchemeFilesAreReadSafely) {
  const std::string good =
      "[A]\r\n背景-4=1;4;-1;0;255\r\nk=1;5\r\nz=\r\nn=x;y;z;w;v\r\no=8;4024;2;33\r\np=8;4014;1\r\n"
      "[F]\r\n固定文本-2003=2;2003;-12;0;0;0;400;0;0;0;134;0;0;0;0;宋体\r\nq=2;2003;a;b\r\n";
  const std::string colourPath = GetTemplateFilePath(TemplateKind::kColor);
  const std::string fontPath = FontPath();
  for (std::size_t length = 0; length <= good.size(); ++length) {
    const std::string prefix = good.substr(0, length);
    platform::WriteFileAtomically(colourPath, prefix);
    platform::WriteFileAtomically(fontPath, prefix);
    platform::ClearProfileCache();
    std::vector<std::string> names;
    GetTemplateNames(names, TemplateKind::kColor);
    EXPECT_LE(names.size(), 2u);
    ApplyTemplate(m_config, "A", 9);
    ApplyTemplate(m_config, "F", 2);
  }
  std::uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string noise(static_cast<std::size_t>(seed % 300), '\0');
    for (char& c : noise) {
      seed = seed * 1103515245u + 12345u;
      c = "[]=;\r\n-0123456789abAF"[seed % 22];
    }
    platform::WriteFileAtomically(colourPath, noise);
    platform::WriteFileAtomically(fontPath, noise);
    platform::ClearProfileCache();
    ApplyTemplateItems(m_config, "A", "A", kApplyColors | kApplyFonts);
    std::vector<std::vector<std::string>> entries;
    LoadTemplateSection("A", entries, TemplateKind::kColor);
  }
  std::string many;
  for (int i = 0; i < 10000; ++i) many += "[S" + std::to_string(i) + "]\r\nk=1;4;0;0;" + std::to_string(i) + "\r\n";
  platform::WriteFileAtomically(colourPath, many);
  platform::ClearProfileCache();
  std::vector<std::string> names;
  EXPECT_EQ(GetTemplateNames(names, TemplateKind::kColor), 10000);
  ASSERT_EQ(ApplyTemplate(m_config, "S9999", 1), 0);
  EXPECT_EQ(m_config.FindColorItem(4)->colour, 9999u);
}

}  // namespace
}  // namespace settings
