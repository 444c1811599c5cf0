#include "foundation/DirectoryOps.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

std::string App() { return testsupport::ProgramFolder(); }

TEST(DirectoryOps, CreateDirectoryPathBuildsMissingLevels) {
  fs::create_directories(App() + "a");
  EXPECT_EQ(foundation::CreateDirectoryPath(App() + "a/b/c", true), 1);
  EXPECT_TRUE(fs::is_directory(App() + "a/b/c"));
  EXPECT_EQ(foundation::CreateDirectoryPath(App() + "a\\x\\\\y\\", true), 1) << "'\\' separates";
  EXPECT_TRUE(fs::is_directory(App() + "a/x/y"));
  EXPECT_EQ(foundation::CreateDirectoryPath(App() + "a/b/c", true), 1) << "existing";
  EXPECT_EQ(foundation::CreateDirectoryPath(App() + "one", false), 1);
  EXPECT_TRUE(fs::is_directory(App() + "one"));
  EXPECT_EQ(foundation::CreateDirectoryPath("", true), 0);
}

// Fault fixed: creating one level reported success when the folder could not be made.
TEST(DirectoryOps, FailureToCreateIsReported) {
  testsupport::WriteFile("file", "x");
  struct Case {
    std::string path;
    bool allLevels;
  };
  const Case cases[] = {
      {App() + "missing/child", false},  // parent missing, one level only
      {App() + "file/child", false},     // a file in the way
      {App() + "file/child/more", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foundation::CreateDirectoryPath(c.path, c.allLevels), 0) << c.path;
    EXPECT_FALSE(fs::exists(c.path));
  }
  // Levels created before the failing one stay.
  fs::create_directories(App() + "p");
  testsupport::WriteFile("p/q/blocker", "x");
  EXPECT_EQ(foundation::CreateDirectoryPath(App() + "p/q/blocker/r", true), 0);
  EXPECT_TRUE(fs::is_directory(App() + "p/q"));
}

TEST(DirectoryOps, EnsureFileDirectoryMakesOnlyTheFolder) {
  EXPECT_EQ(foundation::EnsureFileDirectory(App() + "d/e/x.txt", true), 1);
  EXPECT_TRUE(fs::is_directory(App() + "d/e"));
  EXPECT_FALSE(fs::exists(App() + "d/e/x.txt"));
  EXPECT_EQ(foundation::EnsureFileDirectory(App() + "f/x.txt", false), 1);
  EXPECT_TRUE(fs::is_directory(App() + "f"));
  // Fault fixed: a folder that could not be made was reported as made.
  EXPECT_EQ(foundation::EnsureFileDirectory(App() + "g/h/x.txt", false), 0);
  EXPECT_FALSE(fs::exists(App() + "g"));
  testsupport::WriteFile("file", "x");
  EXPECT_EQ(foundation::EnsureFileDirectory(App() + "file/sub/x.txt", true), 0);
  EXPECT_EQ(foundation::EnsureFileDirectory(App() + "file", true), 1) << "the file exists";
}

TEST(DirectoryOps, DeleteDirectoryRemovesTheWholeTree) {
  testsupport::WriteFile("tmp/x/a.txt", "1");
  testsupport::WriteFile("tmp/x/sub/b.txt", "2");
  testsupport::WriteFile("tmp/x/sub/deeper/c.txt", "3");
  // A link to a folder outside the tree: the link goes, the folder it points to stays.
  testsupport::WriteFile("outside/keep.txt", "k");
  fs::create_directory_symlink(App() + "outside", App() + "tmp/x/link");
  EXPECT_EQ(foundation::DeleteDirectory(App() + "tmp/x/"), 1);
  EXPECT_FALSE(fs::exists(App() + "tmp/x"));
  EXPECT_TRUE(fs::exists(App() + "outside/keep.txt"));

  EXPECT_EQ(foundation::DeleteDirectory(""), 0);
  EXPECT_EQ(foundation::DeleteDirectory(App() + "never"), 1);
  testsupport::WriteFile("tmp/y/z.txt", "1");
  EXPECT_EQ(foundation::DeleteDirectory(App() + "tmp\\y"), 1) << "'\\' separates";
  EXPECT_FALSE(fs::exists(App() + "tmp/y"));
}

TEST(DirectoryOps, DeleteFilesByExtensionCountsDeletions) {
  testsupport::WriteFile("SelfFunSouces/a.tmp", "1");
  testsupport::WriteFile("SelfFunSouces/b.TMP", "1");
  testsupport::WriteFile("SelfFunSouces/c.tmpl", "1");
  testsupport::WriteFile("SelfFunSouces/d.txt", "1");
  testsupport::WriteFile("SelfFunSouces/sub.tmp/e.tmp", "1");
  EXPECT_EQ(foundation::DeleteFilesByExtension(App() + "SelfFunSouces/", ".tmp"), 2);
  EXPECT_FALSE(fs::exists(App() + "SelfFunSouces/a.tmp"));
  EXPECT_FALSE(fs::exists(App() + "SelfFunSouces/b.TMP"));
  EXPECT_TRUE(fs::exists(App() + "SelfFunSouces/c.tmpl"));
  EXPECT_TRUE(fs::exists(App() + "SelfFunSouces/d.txt"));
  EXPECT_TRUE(fs::exists(App() + "SelfFunSouces/sub.tmp/e.tmp")) << "sub-folders are not entered";
  EXPECT_EQ(foundation::DeleteFilesByExtension("", ".tmp"), 0);
  // Fault fixed: a missing folder counted one deletion.
  EXPECT_EQ(foundation::DeleteFilesByExtension(App() + "none", ".tmp"), 0);
}

}  // namespace
