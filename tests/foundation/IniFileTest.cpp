#include "foundation/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

class IniFileTest : public testing::Test {
 protected:
  void SetUp() override {
    m_file = testsupport::WriteFile(
        "Setting/test.ini", platform::Utf8ToGbk("[系统]\r\n数量=12\r\n标记=-2147483648\r\n"
                                                "名称=行情\r\n空=\r\n负=-5\r\n"
                                                "[S]\r\na=1\r\nb=2\r\na=3\r\n"));
    m_missing = testsupport::ProgramFolder() + "Setting/none.ini";
  }
  std::string m_file;
  std::string m_missing;
};

TEST_F(IniFileTest, ReadIniStringFollowsFileKeyAndDefault) {
  struct Case {
    const char* name;
    bool useMissingFile;
    const char* key;
    const char* defaultText;
    bool result;
    const char* out;
  };
  const Case cases[] = {
      {"value", false, "名称", "", true, "行情"},
      {"missing key with a default", false, "无", "abc", true, "abc"},
      {"missing key without a default", false, "无", "", false, ""},
      {"empty value", false, "空", "abc", false, ""},
      {"missing file keeps out", true, "名称", "abc", false, "as set"},
  };
  for (const Case& c : cases) {
    std::string out = "as set";
    EXPECT_EQ(foundation::ReadIniString("系统", c.key, out, c.useMissingFile ? m_missing : m_file,
                                        c.defaultText),
              c.result)
        << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  std::string out = "as set";
  EXPECT_FALSE(foundation::ReadIniString("系统", "名称", out, "", "x")) << "null file";
  EXPECT_EQ(out, "as set");
  EXPECT_EQ(foundation::ReadIniStringValue("系统", "空", "dflt", m_file), "dflt");
  EXPECT_EQ(foundation::ReadIniStringValue("系统", "名称", "dflt", m_file), "行情");
  EXPECT_EQ(foundation::ReadIniStringValue("系统", "名称", "dflt", m_missing), "dflt");
  EXPECT_FALSE(std::filesystem::exists(m_missing)) << "reading creates nothing";
}

TEST_F(IniFileTest, ReadIniIntTreatsTheMarkerAsMissing) {
  struct Case {
    const char* name;
    std::string file;
    const char* key;
    bool result;
    int out;
  };
  const Case cases[] = {
      {"value", m_file, "数量", true, 12},
      {"negative", m_file, "负", true, -5},
      {"missing key", m_file, "无", false, 0},
      {"the marker value", m_file, "标记", false, 0},
      {"empty value", m_file, "空", false, 0},
      {"missing file keeps out", m_missing, "数量", false, 99},
  };
  for (const Case& c : cases) {
    int out = 99;
    EXPECT_EQ(foundation::ReadIniInt("系统", c.key, out, c.file), c.result) << c.name;
    EXPECT_EQ(out, c.out) << c.name;
  }
  EXPECT_EQ(foundation::ReadIniIntDefault("系统", "数量", 7, m_file), 12);
  EXPECT_EQ(foundation::ReadIniIntDefault("系统", "标记", 7, m_file), 7);
  EXPECT_EQ(foundation::ReadIniIntDefault("系统", "数量", 7, m_missing), 7);
}

TEST_F(IniFileTest, LongValuesAreReadWhole) {
  std::string longValue;
  for (int i = 0; i < 1000; ++i) longValue += static_cast<char>('a' + i % 26);
  ASSERT_EQ(foundation::WriteIniString("L", "k", std::string_view(longValue), m_file), 1);
  std::string out;
  ASSERT_TRUE(foundation::ReadIniString("L", "k", out, m_file));
  EXPECT_EQ(out, longValue);
}

TEST_F(IniFileTest, WritersCreateDeleteAndReportFailure) {
  const std::string created = testsupport::ProgramFolder() + "Setting/sub/new.ini";
  EXPECT_EQ(foundation::WriteIniInt("节", "值", -42, created), 1);
  int value = 0;
  EXPECT_TRUE(foundation::ReadIniInt("节", "值", value, created));
  EXPECT_EQ(value, -42);
  EXPECT_EQ(testsupport::ReadFile(created), platform::Utf8ToGbk("[节]\r\n值=-42\r\n"));

  EXPECT_EQ(foundation::WriteIniString("系统", "名称", std::nullopt, m_file), 1);
  EXPECT_EQ(foundation::ReadIniStringValue("系统", "名称", "gone", m_file), "gone");
  EXPECT_EQ(foundation::WriteIniString("S", std::nullopt, std::nullopt, m_file), 1);
  std::vector<std::string> sections;
  foundation::ReadIniKeyNames(std::nullopt, sections, m_file);
  EXPECT_EQ(sections, std::vector<std::string>{"系统"});

  EXPECT_EQ(foundation::WriteIniString("a", "b", "c", ""), 0) << "null file name";
  // Fault fixed: a write that could not reach the disk reported success.
  std::filesystem::create_directories(testsupport::ProgramFolder() + "Setting/dir.ini");
  EXPECT_EQ(foundation::WriteIniString("a", "b", "c",
                                       testsupport::ProgramFolder() + "Setting/dir.ini"),
            0);
  EXPECT_EQ(foundation::WriteIniInt("a", "b", 1, created + "/below.ini"), 0);
}

TEST_F(IniFileTest, ListsKeysValuesAndSections) {
  std::vector<std::string> out{"stale"};
  EXPECT_EQ(foundation::ReadIniKeyNames(std::nullopt, out, m_file), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"系统", "S"}));
  EXPECT_EQ(foundation::ReadIniKeyNames("S", out, m_file), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(foundation::ReadIniSectionValues("S", out, m_file), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"1", "2", "1"})) << "a repeated key reads its first value";
  EXPECT_EQ(foundation::ReadIniSectionValues(std::nullopt, out, m_file), 1);
  EXPECT_EQ(out, (std::vector<std::string>{"系统", "S"}));

  const std::string empty = testsupport::WriteFile("Setting/empty.ini", "");
  out = {"stale"};
  EXPECT_EQ(foundation::ReadIniKeyNames(std::nullopt, out, empty), 0);
  EXPECT_TRUE(out.empty());
  out = {"stale"};
  EXPECT_EQ(foundation::ReadIniSectionValues("S", out, m_missing), 0);
  EXPECT_TRUE(out.empty());
}

}  // namespace
