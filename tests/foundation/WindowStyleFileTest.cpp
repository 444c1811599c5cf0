#include "foundation/WindowStyleFile.h"

#include <gtest/gtest.h>

#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"

namespace {

using foundation::PageStyle;

PageStyle Stale() {
  PageStyle s;
  s.styleName = s.colorTemplate = s.shortcutTemplate = s.defaultPage = "stale";
  s.defaultStock = foundation::StockCode(0x0909, "\t\t\t\t\t\t");
  s.indexBar = 77;
  return s;
}

void WriteStyles(const std::string& text) {
  testsupport::WriteFile("Setting/windowstyle.ini", platform::Utf8ToGbk(text));
}

TEST(WindowStyleFile, ReadsTheCurrentStyle) {
  // Default instrument: market type 0x1101 then "600000", as letter pairs.
  WriteStyles(
      "[页面风格]\r\n当前风格=经典\r\n配色模板=黑底\r\n"
      "[经典]\r\n快键模板=常用\r\n默认页面=分时走势\r\n指数条=70000\r\n"
      "默认股票=BABBGDADADADADAD\r\n");
  PageStyle style = Stale();
  EXPECT_EQ(foundation::GetWindowStyleFile().ReadCurrentStyle(style), 1);
  EXPECT_EQ(style.styleName, "经典");
  EXPECT_EQ(style.colorTemplate, "黑底");
  EXPECT_EQ(style.shortcutTemplate, "常用");
  EXPECT_EQ(style.defaultPage, "分时走势");
  EXPECT_EQ(style.indexBar, static_cast<std::uint16_t>(70000)) << "kept in 16 bits";
  EXPECT_EQ(style.defaultStock, foundation::StockCode(0x1101, "600000"));
  EXPECT_EQ(foundation::GetWindowStyleFile().GetFileName(),
            testsupport::ProgramFolder() + "Setting/windowstyle.ini");
}

TEST(WindowStyleFile, DefaultsAndFailures) {
  WriteStyles(
      "[页面风格]\r\n"
      "[无页面]\r\n"
      "[空页面]\r\n默认页面=\r\n快键模板=k\r\n"
      "[短代码]\r\n默认股票=BABB\r\n"
      "[长代码]\r\n默认股票=BABBGDADADADADADAA\r\n");
  const foundation::CWindowStyleFile& file = foundation::GetWindowStyleFile();
  struct Case {
    const char* name;
    int result;
    const char* defaultPage;
    std::uint16_t indexBar;
  };
  const Case cases[] = {
      {"无页面", 1, "动态显示牌", 4096},
      {"空页面", 0, "", 4096},
      {"短代码", 1, "动态显示牌", 4096},
      {"长代码", 1, "动态显示牌", 4096},
      {"不存在", 1, "动态显示牌", 4096},
  };
  for (const Case& c : cases) {
    PageStyle style = Stale();
    EXPECT_EQ(file.ReadStyle(c.name, style), c.result) << c.name;
    EXPECT_EQ(style.styleName, c.name);
    EXPECT_EQ(style.defaultPage, c.defaultPage) << c.name;
    EXPECT_EQ(style.indexBar, c.indexBar) << c.name;
    EXPECT_EQ(style.colorTemplate, "") << c.name;
    EXPECT_EQ(style.defaultStock, Stale().defaultStock) << "only 8 bytes are taken: " << c.name;
  }
  PageStyle style = Stale();
  EXPECT_EQ(file.ReadStyle("", style), 0);
  EXPECT_EQ(style.styleName, "stale") << "untouched";
  EXPECT_EQ(file.ReadCurrentStyle(style), 0) << "no current style";
  EXPECT_EQ(style.defaultPage, "stale");
}

TEST(WindowStyleFile, NamedFileAndLetterPairs) {
  const std::string path = testsupport::ProgramFolder() + "other.ini";
  foundation::CWindowStyleFile file(path);
  EXPECT_EQ(file.GetFileName(), path);
  const std::byte bytes[] = {std::byte{0x00}, std::byte{0x7F}, std::byte{0x80}, std::byte{0xFF}};
  ASSERT_EQ(file.WriteBinary("s", "k", bytes), 1);
  EXPECT_EQ(file.ReadString("s", "k"), "AAPHAIPP");
  std::vector<std::byte> back;
  ASSERT_EQ(file.ReadBinary("s", "k", back), 1);
  EXPECT_EQ(back, std::vector<std::byte>(std::begin(bytes), std::end(bytes)));
  back = {std::byte{1}};
  EXPECT_EQ(file.ReadBinary("s", "none", back), 0);
  EXPECT_TRUE(back.empty());
  // The signed form of the same bytes decodes alike ("@A" is 0xFF too).
  EXPECT_EQ(foundation::DecodeLetterPairs("AB@APP"),
            (std::vector<std::byte>{std::byte{0x10}, std::byte{0xFF}, std::byte{0xFF}}));
  EXPECT_EQ(foundation::DecodeLetterPairs(std::string_view("ABC\0DE", 6)),
            std::vector<std::byte>{std::byte{0x10}});
  ASSERT_EQ(file.WriteInt("s", "n", -3), 1);
  EXPECT_EQ(file.ReadInt("s", "n", 0), -3);
}

}  // namespace
