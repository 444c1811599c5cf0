#include "platform/AtomicFile.h"
#include "platform/AtomicFileBatch.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/FileBytes.h"
#include "tests/support/TestFolder.h"

namespace {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, CreatesFoldersReplacesWholeAndLeavesNoTemporaryFile) {
  const std::string folder = testsupport::ProgramFolder() + "Setting/deep/er/";
  const std::string path = folder + "a.ini";
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string_view("first version, long")));
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string_view("short")));
  EXPECT_EQ(testsupport::ReadFile(path), "short");
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"a.ini"});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0644, 0644u) << "readable like any other file";
}

// Writes that do not wait for the disk (a throw-away folder's) still put every file whole under
// its name, alone and in a batch, and leave no temporary file.
TEST(AtomicFile, WritesThatDoNotWaitForTheDiskStillReplaceWhole) {
  const std::string folder = testsupport::ProgramFolder() + "Setting/nowait/";
  platform::SetWritesReachDisk(false);
  const bool single = platform::WriteFileAtomically(folder + "a.ini", std::string_view("one")) &&
                      platform::WriteFileAtomically(folder + "a.ini", std::string_view("two"));
  bool batched = false;
  {
    platform::AtomicFileBatch batch;
    batched = batch.Stage(folder + "b.dat", "bee") && batch.Stage(folder + "c.dat", "sea") && batch.Commit();
  }
  platform::SetWritesReachDisk(true);
  EXPECT_TRUE(single);
  EXPECT_TRUE(batched);
  EXPECT_EQ(testsupport::ReadFile(folder + "a.ini"), "two");
  EXPECT_EQ(testsupport::ReadFile(folder + "b.dat"), "bee");
  EXPECT_EQ(testsupport::ReadFile(folder + "c.dat"), "sea");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.ini", "b.dat", "c.dat"}));
}

TEST(AtomicFile, FailureKeepsTheOldFile) {
  const std::string path = testsupport::WriteFile("Setting/keep.ini", "old");
  // The target is a folder: the rename cannot replace it.
  std::filesystem::create_directories(testsupport::ProgramFolder() + "Setting/dir.ini/x");
  EXPECT_FALSE(platform::WriteFileAtomically(testsupport::ProgramFolder() + "Setting/dir.ini",
                                             std::string_view("new")));
  // A folder in the way of the path.
  EXPECT_FALSE(platform::WriteFileAtomically(path + "/child", std::string_view("new")));
  EXPECT_FALSE(platform::WriteFileAtomically("", std::string_view("new")));
  EXPECT_EQ(testsupport::ReadFile(path), "old");
  EXPECT_EQ(FolderEntries(testsupport::ProgramFolder() + "Setting"),
            (std::vector<std::string>{"dir.ini", "keep.ini"}));
}

TEST(AtomicFile, LeftoversOfDeadWritersGoAtTheFirstWriteIntoTheirFolder) {
  // Fixed fault: a writer killed between creating and renaming its temporary file left it there
  // for good.
  const std::string folder = testsupport::ProgramFolder() + "Setting/";
  struct Entry {
    const char* name;
    bool stays;
  };
  const Entry entries[] = {
      {"a.ini.tmp-Ab12cZ", false},      // a dead writer's
      {"b.ini.tmp-000000", false},      // also
      {"held.ini.tmp-Q1w2e3", true},    // a live writer holds its lock
      {"user.tmp-abc12", true},         // five characters: not ours
      {"user.tmp-abc_12", true},        // not letters and digits
      {"notes.tmp-abcdef.txt", true},   // more after the six
      {".tmp-abcdef", true},            // no target name before it
      {"keep.ini", true},
  };
  for (const Entry& e : entries) testsupport::WriteFile("Setting/" + std::string(e.name), "x");
  std::filesystem::create_directories(folder + "dir.tmp-ABCDEF");   // a folder of that form
  std::filesystem::create_symlink(folder + "keep.ini", folder + "link.tmp-ABCDEF");
  const int held = ::open((folder + "held.ini.tmp-Q1w2e3").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(platform::WriteFileAtomically(folder + "new.ini", std::string_view("n")));
  std::vector<std::string> expected = {"dir.tmp-ABCDEF", "link.tmp-ABCDEF", "new.ini"};
  for (const Entry& e : entries) {
    if (e.stays) expected.push_back(e.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderEntries(folder), expected);
  ::close(held);
  // Once its writer is gone, the held one is a leftover too.
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder), 1);
  EXPECT_FALSE(testsupport::FileExists(folder + "held.ini.tmp-Q1w2e3"));
  EXPECT_TRUE(platform::IsTemporaryFileName("x.tmp-aB3dE6"));
  EXPECT_FALSE(platform::IsTemporaryFileName("x.tmp-aB3dE"));
}

TEST(AtomicFile, LeftoversOfAnEarlierRunOnlyGoAtTheEndOfARun) {
  // The end of a run removes the writer's own leftovers older than the run, never a user's file
  // whose name merely ends in ".tmp".
  const std::string folder = testsupport::ProgramFolder() + "SelfFunSouces/";
  const std::string old = testsupport::WriteFile("SelfFunSouces/UserFormulas.fml.tmp-aB3dE6", "x");
  const std::string fresh = testsupport::WriteFile("SelfFunSouces/UserFormulas.fml.tmp-Zz9Yy8", "x");
  const std::string mine = testsupport::WriteFile("SelfFunSouces/notes.tmp", "x");
  const std::int64_t runStart = 1700000000;
  const timespec times[2] = {{runStart - 60, 0}, {runStart - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, mine.c_str(), times, 0), 0);
  EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder, runStart), 1);
  EXPECT_FALSE(testsupport::FileExists(old));
  EXPECT_TRUE(testsupport::FileExists(fresh)) << "changed during the run";
  EXPECT_TRUE(testsupport::FileExists(mine)) << "not a name the writer gives";
}

TEST(FileBytes, ReadsWholeFilesWithinTheBound) {
  const std::string path = testsupport::WriteFile("f.bin", std::string("ab\0cd", 5));
  struct Case {
    const char* name;
    std::string path;
    std::size_t bound;
    platform::FileReadResult result;
  };
  using R = platform::FileReadResult;
  const Case cases[] = {
      {"whole", path, 5, R::kOk},
      {"one byte over the bound", path, 4, R::kTooLarge},
      {"missing", path + "x", 100, R::kMissing},
      {"a folder", testsupport::ProgramFolder(), 100, R::kMissing},
  };
  for (const Case& c : cases) {
    std::string out = "untouched";
    EXPECT_EQ(platform::ReadWholeFile(c.path, out, c.bound), c.result) << c.name;
    EXPECT_EQ(out, c.result == R::kOk ? std::string("ab\0cd", 5) : "untouched") << c.name;
  }
  EXPECT_TRUE(platform::IsRegularFile(path));
  EXPECT_FALSE(platform::IsRegularFile(testsupport::ProgramFolder()));
}

TEST(AtomicFileBatch, TargetsChangeOnlyAtTheCommitAndAllTogether) {
  const std::string folder = testsupport::ProgramFolder() + "day/";
  const std::string a = testsupport::WriteFile("day/a.day", "old a");
  const std::string b = folder + "b.day";
  const std::string c = folder + "deeper/c.day";
  {
    platform::AtomicFileBatch batch;
    ASSERT_TRUE(batch.Stage(a, "new a"));
    ASSERT_TRUE(batch.Stage(b, "new b"));
    ASSERT_TRUE(batch.Stage(c, "new c"));
    // A path staged again takes the newer bytes, still once.
    ASSERT_TRUE(batch.Stage(a, "newer a"));
    EXPECT_EQ(batch.StagedFiles(), 3u);
    std::string staged;
    ASSERT_TRUE(batch.ReadStaged(a, staged));
    EXPECT_EQ(staged, "newer a");
    EXPECT_FALSE(batch.ReadStaged(folder + "other.day", staged));
    EXPECT_TRUE(batch.IsStaged(c));

    // Nothing is in place before the commit, and another writer's cleaning leaves the staged
    // files alone while their batch lives.
    EXPECT_EQ(testsupport::ReadFile(a), "old a");
    EXPECT_FALSE(testsupport::FileExists(b));
    EXPECT_EQ(platform::RemoveStaleTemporaryFiles(folder), 0);
    EXPECT_EQ(FolderEntries(folder).size(), 4u) << "a.day, deeper and two temporary files";

    ASSERT_TRUE(batch.Commit());
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(testsupport::ReadFile(a), "newer a");
    EXPECT_EQ(testsupport::ReadFile(b), "new b");
    EXPECT_EQ(testsupport::ReadFile(c), "new c");
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.day", "b.day", "deeper"}));
    EXPECT_EQ(FolderEntries(folder + "deeper"), std::vector<std::string>{"c.day"});

    // Destroying the batch commits what it holds.
    ASSERT_TRUE(batch.Stage(b, "last b"));
  }
  EXPECT_EQ(testsupport::ReadFile(b), "last b");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"a.day", "b.day", "deeper"}));
}

TEST(AtomicFileBatch, FailuresDiscardsAndAFullBatch) {
  const std::string folder = testsupport::ProgramFolder() + "five/";
  const std::string kept = testsupport::WriteFile("five/kept.ini", "old");
  std::filesystem::create_directories(folder + "dir.ini/x");
  platform::AtomicFileBatch batch;
  // The target is a folder: only its rename fails; the other file arrives.
  ASSERT_TRUE(batch.Stage(folder + "dir.ini", "new"));
  ASSERT_TRUE(batch.Stage(folder + "fine.ini", "fine"));
  EXPECT_FALSE(batch.Commit());
  EXPECT_EQ(testsupport::ReadFile(folder + "fine.ini"), "fine");
  EXPECT_TRUE(std::filesystem::is_directory(folder + "dir.ini"));
  // A file in the way of the folder, no path at all.
  EXPECT_FALSE(batch.Stage(kept + "/child", "new"));
  EXPECT_FALSE(batch.Stage("", "new"));
  EXPECT_TRUE(batch.Empty());
  // A discarded batch leaves every target as it was.
  ASSERT_TRUE(batch.Stage(kept, "new"));
  batch.Discard();
  EXPECT_EQ(testsupport::ReadFile(kept), "old");
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"dir.ini", "fine.ini", "kept.ini"}));

  // A full batch commits by itself before it takes one more file.
  const std::string many = testsupport::ProgramFolder() + "many/";
  for (std::size_t i = 0; i <= platform::AtomicFileBatch::kMaxFiles; ++i) {
    ASSERT_TRUE(batch.Stage(many + std::to_string(i), std::to_string(i)));
  }
  EXPECT_EQ(batch.StagedFiles(), 1u);
  EXPECT_EQ(testsupport::ReadFile(many + "0"), "0");
  EXPECT_FALSE(testsupport::FileExists(many + std::to_string(platform::AtomicFileBatch::kMaxFiles)));
  ASSERT_TRUE(batch.Commit());
  EXPECT_EQ(FolderEntries(many).size(), platform::AtomicFileBatch::kMaxFiles + 1);
}

TEST(AtomicFileBatch, AtTheLimitOfOpenFilesItCommitsAndGoesOn) {
  // Each staged file is held open: where no more may be opened, the batch puts its files in place
  // and takes the next one.
  rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit tight = before;
  tight.rlim_cur = static_cast<rlim_t>(lowest + 4);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  const std::string folder = testsupport::ProgramFolder() + "limit/";
  std::vector<bool> staged;
  {
    platform::AtomicFileBatch batch;
    for (int i = 0; i < 12; ++i) staged.push_back(batch.Stage(folder + std::to_string(i), std::to_string(i)));
    batch.Commit();
  }
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
  EXPECT_EQ(staged, std::vector<bool>(12, true));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(testsupport::ReadFile(folder + std::to_string(i)), std::to_string(i)) << i;
  EXPECT_EQ(FolderEntries(folder).size(), 12u);
}

}  // namespace
