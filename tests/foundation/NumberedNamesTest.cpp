#include "foundation/NumberedNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/TestFolder.h"

namespace foundation {
namespace {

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

}  // namespace
}  // namespace foundation
