#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "foundation/ArchiveUnpack.h"
#include "tests/support/TestFolder.h"
#include "tests/support/ZipArchive.h"

namespace {

namespace fs = std::filesystem;

// Every file below the folder, relative to it.
std::set<std::string> FilesBelow(const std::string& folder) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), folder).string());
  }
  return files;
}

TEST(ArchiveUnpack, EntryNamesStayInsideTheTarget) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"plain.txt", true},
      {"sub/dir/deep.txt", true},
      {"sub\\win.txt", true},
      {"../escape.txt", false},
      {"sub/../../escape2.txt", false},
      {"/etc/absolute.txt", false},
      {"\\absolute.txt", false},
      {"a\\..\\..\\b.txt", false},
      {"C:drive.txt", false},
      {"sub//empty-part.txt", false},
      {"./dot.txt", false},
  };
  const std::string root = testsupport::ProgramFolder();
  const std::string target = root + "target/";
  testsupport::ZipEntries entries;
  for (const Case& c : cases) entries.emplace_back(c.name, std::string("from ") + c.name);
  ASSERT_TRUE(testsupport::WriteZip(root + "a.zip", entries));
  const std::set<std::string> before = FilesBelow(root);

  const foundation::ArchiveUnpackResult result = foundation::UnpackArchive(root + "a.zip", target);
  EXPECT_TRUE(result.Ok());
  int safe = 0;
  for (const Case& c : cases) safe += c.safe ? 1 : 0;
  EXPECT_EQ(result.written, safe);
  EXPECT_EQ(result.refused, static_cast<int>(std::size(cases)) - safe);
  EXPECT_EQ(FilesBelow(target),
            (std::set<std::string>{"plain.txt", "sub/dir/deep.txt", "sub/win.txt"}));
  EXPECT_EQ(testsupport::ReadFile(target + "sub/dir/deep.txt"), "from sub/dir/deep.txt");
  // Outside the target nothing changed.
  std::set<std::string> after = FilesBelow(root);
  std::erase_if(after, [](const std::string& f) { return f.rfind("target/", 0) == 0; });
  EXPECT_EQ(after, before);
}

TEST(ArchiveUnpack, AFolderThatLeadsOutOfTheTargetIsNotFollowed) {
  const std::string root = testsupport::ProgramFolder();
  fs::create_directories(root + "target");
  fs::create_directories(root + "outside");
  fs::create_directory_symlink(root + "outside", root + "target/link");
  ASSERT_TRUE(testsupport::WriteZip(root + "a.zip", {{"link/planted.txt", "x"}, {"ok.txt", "y"}}));
  const foundation::ArchiveUnpackResult result = foundation::UnpackArchive(root + "a.zip", root + "target");
  EXPECT_EQ(result.written, 1);
  EXPECT_EQ(result.refused, 1);
  EXPECT_FALSE(fs::exists(root + "outside/planted.txt"));
}

TEST(ArchiveUnpack, BoundsFiltersAndDamagedArchivesLeaveExistingFilesAlone) {
  const std::string root = testsupport::ProgramFolder();
  testsupport::WriteFile("target/keep.txt", "old");
  ASSERT_TRUE(testsupport::WriteZip(root + "a.zip", {{"keep.txt", "new"}, {"big.bin", std::string(5000, 'b')},
                                                      {"lib.so", "\x7f" "ELF"}}));
  foundation::ArchiveUnpackOptions options;
  options.maxEntryBytes = 1000;
  options.accept = [](const std::string& name, std::span<const std::byte>) { return name != "lib.so"; };
  foundation::ArchiveUnpackResult result = foundation::UnpackArchive(root + "a.zip", root + "target", options);
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(result.written, 1);
  EXPECT_EQ(result.refused, 2);
  EXPECT_EQ(testsupport::ReadFile(root + "target/keep.txt"), "new");
  EXPECT_FALSE(fs::exists(root + "target/big.bin"));
  EXPECT_FALSE(fs::exists(root + "target/lib.so"));

  // Not an archive, or an archive cut short: nothing is written and what was there stays.
  const std::string whole = testsupport::ReadFile(root + "a.zip");
  testsupport::WriteFile("cut.zip", whole.substr(0, whole.size() / 2));
  testsupport::WriteFile("text.zip", "not an archive");
  for (const char* name : {"cut.zip", "text.zip"}) {
    result = foundation::UnpackArchive(root + name, root + "target");
    EXPECT_FALSE(result.Ok()) << name;
    EXPECT_EQ(testsupport::ReadFile(root + "target/keep.txt"), "new") << name;
  }
  options = {};
  options.maxEntries = 1;
  EXPECT_FALSE(foundation::UnpackArchive(root + "a.zip", root + "capped", options).Ok());
}

}  // namespace
