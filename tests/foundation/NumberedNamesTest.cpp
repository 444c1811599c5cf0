#include "foundation/NumberedNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/PackedDate.h"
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

TEST(FileTitleTest, SplitsTitleAndExtensionOrFallsBack) {
  const struct {
    std::string name;
    const char* title;
    const char* extension;
  } cases[] = {
      {"report.txt", "report", "txt"},
      {"a.b.c", "a.b", "c"},
      {"noext", "noext", ""},
      {"trailing.", "trailing", ""},
      {".hidden", "", "hidden"},
      {"研报.doc", "研报", "doc"},
      {"", "临时", "tmp"},
      {".", "临时", "tmp"},
      {"..", "临时", "tmp"},
      {"dir/a.txt", "临时", "tmp"},
      {"dir\\a.txt", "临时", "tmp"},
      {"a:b", "临时", "tmp"},
      {"a*b", "临时", "tmp"},
      {"a\"b", "临时", "tmp"},
      {"a<b", "临时", "tmp"},
      {"a>b", "临时", "tmp"},
      {"a|b", "临时", "tmp"},
      {std::string("a\0b.txt", 7), "临时", "tmp"},
  };
  for (const auto& c : cases) {
    std::string title = "wrong";
    std::string extension = "wrong";
    SplitFileTitle(c.name, title, extension);
    EXPECT_EQ(title, c.title) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
}

TEST(FileTitleTest, UniqueNamesAreNumberedFromOne) {
  const std::string folder = testsupport::ProgramFolder() + "save/";
  std::filesystem::create_directories(folder);
  EXPECT_EQ(MakeUniqueFileName(folder, "a.txt"), "a.txt");
  testsupport::WriteFile("save/a.txt", "x");
  EXPECT_EQ(MakeUniqueFileName(folder, "a.txt"), "a1.txt");
  testsupport::WriteFile("save/a1.txt", "x");
  EXPECT_EQ(MakeUniqueFileName(folder, "a.txt"), "a2.txt");
  // A folder or a link of that name is taken as well.
  std::filesystem::create_directories(folder + "a2.txt");
  std::filesystem::create_symlink(folder + "nowhere", folder + "a3.txt");
  EXPECT_EQ(MakeUniqueFileName(folder, "a.txt"), "a4.txt");
  for (const char* name : {"dir/a.txt", "a:b", ""}) EXPECT_EQ(MakeUniqueFileName(folder, name), "临时.tmp") << name;
  testsupport::WriteFile("save/临时.tmp", "x");
  EXPECT_EQ(MakeUniqueFileName(folder, "../x"), "临时1.tmp");
}

TEST(FileTitleTest, OddTextsNeverFailNorLeaveTheFolder) {
  const std::string folder = testsupport::ProgramFolder() + "odd/";
  std::filesystem::create_directories(folder);
  testsupport::WriteFile("odd/.keep", "x");
  const std::string texts[] = {
      std::string(4000, '9'),
      std::string(4000, 'a') + ".txt",
      ":",
      std::string("\xD6", 1),      // half a GBK character
      std::string("\xE4\xB8", 2),  // a UTF-8 character cut short
      "..",
      ".",
      "../../etc/passwd",
      std::string("x\0/../y", 7),
      "99:99",
      "-1:-1",
      ".keep",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size() > 40 ? text.substr(0, 40) + "…" : text);
    ParseTimeOfDay(text);
    std::string title;
    std::string extension;
    SplitFileTitle(text, title, extension);
    EXPECT_EQ(title.find('/'), std::string::npos);
    const std::string name = MakeUniqueFileName(folder, text);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find('\0'), std::string::npos);
    const std::filesystem::path joined = std::filesystem::path(folder) / name;
    EXPECT_EQ(joined.parent_path().string() + "/", folder);
  }
}

}  // namespace
}  // namespace foundation
