#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include "tests/support/TestFolder.h"

TEST(ProgramFolder, EndsWithSlashAndIsAbsolute) {
  const std::string folder = platform::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
}

TEST(ProgramFolder, SetAddsTrailingSlash) {
  const std::string saved = platform::ProgramFolder();
  platform::SetProgramFolder("/tmp/some/where");
  EXPECT_EQ(platform::ProgramFolder(), "/tmp/some/where/");
  platform::SetProgramFolder(saved);
}

TEST(ProgramFolder, EachTestHasItsOwnFolder) {
  static std::string previous;
  const std::string now = testsupport::ProgramFolder();
  EXPECT_NE(now, previous);
  previous = now;
  testsupport::WriteFile("Setting/x.ini", "abc");
  EXPECT_EQ(testsupport::ReadFile(now + "Setting/x.ini"), "abc");
}

TEST(ProgramFolder, EachTestHasItsOwnFolderAgain) {
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "Setting/x.ini"));
}
