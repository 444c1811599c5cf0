// The INI routines, the page style and the scheme names of the configuration object.

#include <gtest/gtest.h>

#include "foundation/ProgramPaths.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace settings {
namespace {

class IniRoutinesTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) { return testsupport::ProgramFolder() + name; }
  CSysConfig m_config;
};

TEST_F(IniRoutinesTest, StringsFromAFileAndASecondFile) {
  const std::string first = testsupport::WriteFile("a.ini", "[s]\r\nboth=one\r\nonly=first\r\nempty=\r\n");
  const std::string second = testsupport::WriteFile("b.ini", "[s]\r\nboth=two\r\nempty=from second\r\nonly2=x\r\n");
  struct Case {
    const char* key;
    std::string file;
    std::string secondFile;
    bool result;
    const char* value;
  };
  const Case cases[] = {
      {"both", first, second, true, "two"},
      {"only", first, second, true, "first"},
      {"empty", first, second, true, "from second"},
      {"only2", first, second, true, "x"},
      {"only2", first, "", false, "unchanged"},
      {"both", Path("missing.ini"), second, true, "two"},
      {"both", Path("missing.ini"), "", false, "unchanged"},
      {"both", "", second, true, "two"},
  };
  for (const Case& c : cases) {
    std::string out = "unchanged";
    EXPECT_EQ(m_config.GetIniString("s", c.key, out, c.file, c.secondFile), c.result) << c.key << " " << c.file;
    EXPECT_EQ(out, c.value) << c.key;
  }
}

TEST_F(IniRoutinesTest, LongValuesAreReadWhole) {
  // Values were cut at 127 characters.
  const std::string value(300, 'v');
  const std::string path = Path("long.ini");
  platform::WriteProfileString(path, "s", "k", value + "板块");
  std::string out;
  ASSERT_TRUE(m_config.GetIniString("s", "k", out, path));
  EXPECT_EQ(out, value + "板块");
}

TEST_F(IniRoutinesTest, KeysOfMissingEmptyAndTextSections) {
  const std::string second = testsupport::WriteFile("b.ini", "[s]\r\nb1=1\r\nb2=2\r\n");
  const std::string empty = testsupport::WriteFile("empty.ini", "");
  const std::string plain = testsupport::WriteFile("plain.ini", "[x]\r\nk=1\r\n[s]\r\nline one\r\nline two\r\n[t]\r\nz\r\n");
  const std::string section = "s";
  std::vector<std::string> out;
  EXPECT_TRUE(m_config.GetIniKeys(&section, out, Path("missing.ini"), second));
  EXPECT_EQ(out, (std::vector<std::string>{"b1", "b2"}));
  out.clear();
  EXPECT_FALSE(m_config.GetIniKeys(&section, out, empty, second));
  EXPECT_EQ(out, (std::vector<std::string>{"b1", "b2"}));
  out.clear();
  EXPECT_TRUE(m_config.GetIniKeys(&section, out, plain));
  EXPECT_EQ(out, (std::vector<std::string>{"line one", "line two"}));
  out.clear();
  EXPECT_TRUE(m_config.GetIniKeys(nullptr, out, plain, second));
  EXPECT_EQ(out, (std::vector<std::string>{"x", "s", "t", "s"}));
  out.clear();
  EXPECT_FALSE(m_config.GetIniKeys(&section, out, Path("missing.ini")));
  EXPECT_TRUE(out.empty());
}

TEST_F(IniRoutinesTest, WritesNeverCreateAFileExceptEditEntry) {
  const std::string missing = Path("missing.ini");
  const std::string key = "k";
  const std::string value = "v";
  EXPECT_FALSE(m_config.WriteIniString("s", &key, &value, missing));
  EXPECT_FALSE(testsupport::FileExists(missing));
  const std::string second = testsupport::WriteFile("b.ini", "[s]\r\n");
  EXPECT_TRUE(m_config.WriteIniString("s", &key, &value, missing, second));
  EXPECT_FALSE(testsupport::FileExists(missing));
  EXPECT_EQ(platform::ReadProfileString(second, "s", "k", ""), "v");
  EXPECT_TRUE(m_config.WriteIniString("s", &key, nullptr, second));
  EXPECT_FALSE(platform::ReadProfileValue(second, "s", "k").has_value());

  int number = 42;
  EXPECT_FALSE(m_config.GetIniInt("s", "n", number, missing));
  EXPECT_EQ(number, 42);
  EXPECT_TRUE(m_config.GetIniInt("s", "n", number, second));
  EXPECT_EQ(number, 0);

  const std::string created = Path("created.ini");
  EXPECT_TRUE(m_config.EditIniEntry(nullptr, "s", &created, 2));
  EXPECT_TRUE(testsupport::FileExists(created));
  EXPECT_EQ(testsupport::ReadFile(created), "");
}

TEST_F(IniRoutinesTest, EditEntryOperations) {
  const std::string path = testsupport::WriteFile("e.ini", "[a]\r\nk=1\r\nx=2\r\n[b]\r\nk=3\r\n");
  const std::string key = "k";
  EXPECT_TRUE(m_config.EditIniEntry(&key, "b", &path, 6, "n"));
  EXPECT_EQ(platform::ReadProfileValue(path, "b", "n"), std::optional<std::string>(""));
  EXPECT_EQ(platform::ReadProfileValue(path, "a", "n"), std::optional<std::string>(""));
  EXPECT_FALSE(platform::ReadProfileValue(path, "a", "k").has_value());
  const std::string x = "x";
  EXPECT_TRUE(m_config.EditIniEntry(&x, "a", &path, 4));
  EXPECT_FALSE(platform::ReadProfileValue(path, "a", "x").has_value());
  const std::string n = "n";
  EXPECT_TRUE(m_config.EditIniEntry(&n, "", &path, 3));
  EXPECT_TRUE(platform::ReadProfileKeyNames(path, "a").empty());
  EXPECT_TRUE(platform::ReadProfileKeyNames(path, "b").empty());
  EXPECT_TRUE(m_config.EditIniEntry(&key, "c", &path, 2));
  EXPECT_EQ(platform::ReadProfileValue(path, "c", "k"), std::optional<std::string>(""));
  EXPECT_TRUE(m_config.EditIniEntry(&key, "c", &path, 9));
}

TEST_F(IniRoutinesTest, IntegerListsFromTheProfile) {
  platform::WriteProfileString(GetProfileFilePath(), "列表", "宽度", "10;-3;x;7;");
  std::vector<int> out = {1};
  EXPECT_TRUE(m_config.GetIniIntList("列表", "宽度", out));
  EXPECT_EQ(out, (std::vector<int>{1, 10, -3, 0, 7}));
  EXPECT_FALSE(m_config.GetIniIntList("列表", "无", out));
}

class PageStyleTest : public testing::Test {
 protected:
  std::string m_path = GetWindowStyleIniPath();
  CSysConfig m_config;
};

TEST_F(PageStyleTest, LoadsTheCurrentStyleOnce) {
  EXPECT_FALSE(m_config.LoadPageStyle());
  platform::WriteProfileString(m_path, "页面风格", "当前风格", "经典");
  EXPECT_FALSE(m_config.LoadPageStyle());  // no id yet: repaired, not loaded
  EXPECT_EQ(platform::ReadProfileString(m_path, "经典", "风格ID", ""), "0");
  EXPECT_EQ(m_config.TestModeBits(0xFF), 128);
  EXPECT_TRUE(m_config.LoadPageStyle());
  EXPECT_EQ(m_config.PageStyle().styleId, 0);
  EXPECT_EQ(m_config.PageStyle().tabFlags, 1);
  platform::WriteProfileString(m_path, "经典", "风格ID", "5");
  EXPECT_FALSE(m_config.LoadPageStyle());  // already loaded
  EXPECT_EQ(m_config.TestModeBits(0x4), 0);
  std::string name;
  m_config.GetPageStyleName(name);
  EXPECT_EQ(name, "经典");
}

TEST_F(PageStyleTest, TabFlagsToggle) {
  struct Case {
    std::uint8_t before;
    int value;
    std::uint8_t after;
  };
  const Case cases[] = {{3, -1, 2}, {2, -1, 3}, {5, -1, 0}, {0, -1, 1}, {1, 6, 6}, {1, 0x1FF, 0xFF}};
  m_config.PageStyle().styleName = "经典";
  for (const Case& c : cases) {
    m_config.PageStyle().tabFlags = c.before;
    EXPECT_TRUE(m_config.PageStyle().SetTabFlags(c.value));
    EXPECT_EQ(m_config.PageStyle().tabFlags, c.after) << int(c.before) << " " << c.value;
    EXPECT_EQ(platform::ReadProfileInt(m_path, "经典", "是否显示窗口tab", -1), c.after);
  }
}

TEST_F(PageStyleTest, TemplateNamesAndStyleNames) {
  std::string colour = "x";
  std::string font = "x";
  std::string shortcut = "x";
  EXPECT_FALSE(m_config.ReadTemplateNames(colour, font, shortcut));
  EXPECT_EQ(colour, "x");  // no style loaded: nothing read
  m_config.PageStyle().styleName = "经典";
  EXPECT_TRUE(m_config.SaveTemplateNames("红", "", "键"));
  EXPECT_FALSE(m_config.ReadTemplateNames(colour, font, shortcut));
  EXPECT_EQ(colour, "红");
  EXPECT_EQ(font, "");
  EXPECT_EQ(shortcut, "键");
  m_config.SaveTemplateNames("", "大字", "");
  EXPECT_TRUE(m_config.ReadTemplateNames(colour, font, shortcut));
  EXPECT_EQ(colour, "红");
  EXPECT_EQ(platform::ReadProfileString(GetProfileFilePath(), "system", "FontTempl.cfg", ""), "大字");
  EXPECT_EQ(platform::ReadProfileString(GetProfileFilePath(), "system", "ColorTempl.cfg", ""), "红");

  EXPECT_EQ(m_config.GetPageStyleNames(), (std::vector<std::string>{"经典"}));
  platform::WriteProfileString(m_path, "新风格", "风格ID", "1");
  EXPECT_EQ(m_config.GetPageStyleNames().size(), 1u);  // kept for the run
}

TEST(ProfileFormatTest, StockCodeText) {
  std::string out = "x";
  CSysConfig::FormatStockCode(out, nullptr);
  EXPECT_EQ(out, "");
  const foundation::StockCode code(0x1101, "600000");
  CSysConfig::FormatStockCode(out, &code);
  EXPECT_EQ(out, "600000");
}

}  // namespace
}  // namespace settings
