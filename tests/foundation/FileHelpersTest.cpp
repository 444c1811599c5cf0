#include "foundation/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestFolder.h"

namespace foundation {
namespace {

TEST(AdvanceFileCfgPathTest, LivesInTheSettingsFolder) {
  const std::string path = GetAdvanceFileCfgPath();
  EXPECT_EQ(path, testsupport::ProgramFolder() + "Setting/AdvanceFile.cfg");
  EXPECT_EQ(GetAdvanceFileCfgPath(), path);
  EXPECT_TRUE(std::filesystem::is_directory(testsupport::ProgramFolder() + "Setting"));
}

class NextNumberedNameTest : public testing::Test {
 protected:
  std::string Folder() const { return testsupport::ProgramFolder() + "temp/"; }
  void Make(const std::string& name) { testsupport::WriteFile("temp/" + name, "x"); }
};

TEST_F(NextNumberedNameTest, OneWhenNothingMatches) {
  std::filesystem::create_directories(Folder());
  EXPECT_EQ(NextNumberedName(Folder() + "srv"), Folder() + "srv1");
  Make("other3");
  std::filesystem::create_directories(Folder() + "srv7");  // folders do not count
  EXPECT_EQ(NextNumberedName(Folder() + "srv"), Folder() + "srv1");
  EXPECT_EQ(NextNumberedName(testsupport::ProgramFolder() + "missing/srv"),
            testsupport::ProgramFolder() + "missing/srv1");
}

TEST_F(NextNumberedNameTest, NeverReturnsAnExistingName) {
  // Fixed fault: the number came from whichever entry the folder listing gave last, so an
  // existing file could be named again.
  const struct {
    std::vector<std::string> files;
    const char* expected;
  } cases[] = {
      {{"srv1"}, "srv2"},
      {{"srv3.tmp", "srv1.tmp", "srv2.tmp"}, "srv4"},
      {{"srv12", "srv9"}, "srv13"},
      {{"srv", "srvx"}, "srv1"},      // no number reads as 0
      {{"srv-4"}, "srv1"},
      {{"srv0", "srv1"}, "srv2"},
      {{"srv2147483647"}, "srv1"},   // no number above the largest: the first free one
      {{"srv2147483647", "srv1", "srv2"}, "srv3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder());
    for (const std::string& file : c.files) Make(file);
    const std::string name = NextNumberedName(Folder() + "srv");
    EXPECT_EQ(name, Folder() + c.expected);
    EXPECT_FALSE(std::filesystem::exists(name));
  }
}

TEST_F(NextNumberedNameTest, APrefixThatIsAFolderNumbersItsFiles) {
  Make("4.dat");
  Make("9");
  EXPECT_EQ(NextNumberedName(Folder()), Folder() + "10");
}

TEST(ParseRgbTextTest, Table) {
  constexpr std::uint32_t kDefault = 0x123456;
  const struct {
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {"255,128", 0x0080FF},
      {"255,128,64", 0x4080FF},
      {"300,0,0", 44},          // 300 cut to 8 bits
      {"", kDefault},
      {"7", 7},
      {",,", 0},
      {"1,2,3,4", 0x030201},
      {" 10, 20 ,30", 0x1E140A},
      {"-1,0,0", 0xFF},
      {"abc,1", 0x0100},
      {"99999999999,0,0", 0xFF},  // saturates before the cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRgbText(c.text, kDefault), c.colour);
  }
}

}  // namespace
}  // namespace foundation
