#include "foundation/HelpText.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(HelpText, FindsTopicsAndAppendsMissingKeys) {
  const std::string file = testsupport::WriteFile(
      "Setting/HelpID.cfg",
      platform::Utf8ToGbk("[对话框-确定]\r\n保存设置并关闭。\r\n[对话框-取消]\r\n\r\n"
                          "放弃修改。\r\n[空]\r\n[末尾]尾部文字"));
  struct Case {
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"[对话框-确定]", "保存设置并关闭。\r\n"},
      {"[对话框-取消]", "放弃修改。\r\n"},
      {"[空]", "这是什么?"},
      {"[末尾]", "尾部文字"},
      {"", "这是什么?"},
  };
  for (const Case& c : cases) EXPECT_EQ(foundation::LookupHelpText(file, c.key), c.text) << c.key;

  const std::string before = testsupport::ReadFile(file);
  EXPECT_EQ(foundation::LookupHelpText(file, "[新-按钮]"), "这是什么?");
  EXPECT_EQ(testsupport::ReadFile(file), before + platform::Utf8ToGbk("\r\n[新-按钮]\r\n"));
  EXPECT_EQ(foundation::LookupHelpText(file, "[新-按钮]"), "这是什么?") << "its topic is empty";
  EXPECT_EQ(testsupport::ReadFile(file), before + platform::Utf8ToGbk("\r\n[新-按钮]\r\n"))
      << "appended once";
}

TEST(HelpText, MissingFileGivesTheDefaultAndIsNotCreated) {
  const std::string file = testsupport::ProgramFolder() + "Setting/HelpID.cfg";
  EXPECT_EQ(foundation::LookupHelpText(file, "[a-b]"), "这是什么?");
  EXPECT_FALSE(testsupport::FileExists(file));
}

// In GBK the second byte of a character may be ']' (0x5D): the topic is cut by characters.
TEST(HelpText, BracketBytesInsideCharactersAreNotBrackets) {
  const std::string file =
      testsupport::WriteFile("Setting/HelpID.cfg", platform::Utf8ToGbk("[癩]\r\n癩癧文字\r\n[下]\r\n"));
  EXPECT_EQ(foundation::LookupHelpText(file, "[癩]"), "癩癧文字\r\n");
}

}  // namespace
