// The disk-mirrored memory file: loading, growth, write-back when changed and at close, creating
// over an old file, and the write-back thread beside its owners (kills: process/).

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "marketdata/CMirroredMemFile.h"
#include "tests/marketdata/StoreTestSupport.h"

namespace {

using MirroredMemFile = StoreTest;

TEST_F(MirroredMemFile, LoadsGrowsAndWritesBackWhenChanged) {
  std::string original(1000, '\0');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>(i * 7);
  const std::string path = testsupport::WriteFile("m.bin", original);
  CMirroredMemFile file;
  ASSERT_TRUE(file.Open(path, false));
  EXPECT_EQ(file.GetLength(), 1000u);
  std::string read(1000, 'x');
  EXPECT_EQ(file.ReadAt(0, {reinterpret_cast<std::byte*>(read.data()), read.size()}), 1000u);
  EXPECT_EQ(read, original);
  EXPECT_FALSE(file.FlushIfChanged());

  ASSERT_TRUE(file.WriteAt(1000, Bytes("Z")));
  EXPECT_EQ(file.GetLength(), 1001u);
  EXPECT_EQ(testsupport::ReadFile(path), original);
  EXPECT_TRUE(file.FlushIfChanged());
  EXPECT_EQ(testsupport::ReadFile(path), original + "Z");
  EXPECT_FALSE(file.FlushIfChanged());

  // Reads stop at the length.
  std::string tail(10, 'x');
  EXPECT_EQ(file.ReadAt(995, {reinterpret_cast<std::byte*>(tail.data()), tail.size()}), 6u);
  EXPECT_EQ(file.ReadAt(2000, {reinterpret_cast<std::byte*>(tail.data()), tail.size()}), 0u);
}

TEST_F(MirroredMemFile, ResizeAloneIsNotWrittenBack) {
  const std::string path = testsupport::ProgramFolder() + "FenshiDat/r.fen";
  CMirroredMemFile file;
  ASSERT_TRUE(file.Open(path, true));
  EXPECT_FALSE(file.FlushIfChanged());
  EXPECT_EQ(testsupport::ReadFile(path), "");
  ASSERT_TRUE(file.Resize(16 + 318 * 3));
  EXPECT_FALSE(file.FlushIfChanged());
  ASSERT_TRUE(file.WriteAt(0, Bytes("head")));
  EXPECT_TRUE(file.FlushIfChanged());
  EXPECT_EQ(testsupport::ReadFile(path).size(), 16u + 318u * 3u);
}

TEST_F(MirroredMemFile, CreatingKeepsTheOldFileUntilTheNewOneReplacesItWhole) {
  // Fixed fault: creating emptied the disk file at once, and a process that died before the next
  // write-back left an empty file.
  const std::string path = testsupport::WriteFile("FenshiDat/old.fen", "the old layout");
  CMirroredMemFile file;
  ASSERT_TRUE(file.Open(path, true));
  EXPECT_EQ(file.GetLength(), 0u);
  EXPECT_EQ(testsupport::ReadFile(path), "the old layout");
  ASSERT_TRUE(file.Resize(4));
  EXPECT_EQ(testsupport::ReadFile(path), "the old layout");
  // Even a resize alone replaces old bytes, since the memory no longer holds them.
  EXPECT_TRUE(file.FlushIfChanged());
  EXPECT_EQ(testsupport::ReadFile(path), std::string(4, '\0'));
  EXPECT_FALSE(file.FlushIfChanged());

  // A missing file is not made before there is something to write.
  const std::string missing = testsupport::ProgramFolder() + "FenshiDat/new.fen";
  CMirroredMemFile fresh;
  ASSERT_TRUE(fresh.Open(missing, true));
  EXPECT_FALSE(testsupport::FileExists(missing));
  ASSERT_TRUE(fresh.WriteAt(0, Bytes("n")));
  fresh.Close();
  EXPECT_EQ(testsupport::ReadFile(missing), "n");
  // A path that cannot be a file is refused at once.
  std::filesystem::create_directories(testsupport::ProgramFolder() + "FenshiDat/dir.fen");
  EXPECT_FALSE(fresh.Open(testsupport::ProgramFolder() + "FenshiDat/dir.fen", true));
}

TEST_F(MirroredMemFile, OpensAndClosesWhileTheWriteBackThreadWorks) {
  // Fixed fault: opening locked the file before the registry, the write-back thread the other
  // way round (a lock-order inversion that could deadlock).
  CMirroredMemFile::SetFlushInterval(std::chrono::milliseconds(1));
  std::atomic<bool> stop{false};
  std::thread flusher([&] {
    while (!stop) CMirroredMemFile::FlushAll();
  });
  std::vector<std::thread> owners;
  for (int t = 0; t < 3; ++t) {
    owners.emplace_back([t] {
      const std::string path = testsupport::ProgramFolder() + "o" + std::to_string(t) + ".bin";
      CMirroredMemFile file;
      for (int i = 0; i < 200; ++i) {
        if (!file.Open(path, i % 2 == 0)) continue;
        const std::string value = std::to_string(i);
        file.WriteAt(0, std::as_bytes(std::span(value.data(), value.size())));
        file.Close();
      }
    });
  }
  for (std::thread& owner : owners) owner.join();
  stop = true;
  flusher.join();
  CMirroredMemFile::SetFlushInterval(std::chrono::milliseconds(60000));
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(testsupport::ReadFile(testsupport::ProgramFolder() + "o" + std::to_string(t) + ".bin"), "199");
  }
}

TEST_F(MirroredMemFile, CloseAndDestructionWriteBackWhatChanged) {
  // Fixed fault: changes made after the last background write-back were lost at exit.
  const std::string path = testsupport::WriteFile("c.bin", "abc");
  {
    CMirroredMemFile file;
    ASSERT_TRUE(file.Open(path, false));
    ASSERT_TRUE(file.WriteAt(1, Bytes("X")));
  }
  EXPECT_EQ(testsupport::ReadFile(path), "aXc");
  CMirroredMemFile file;
  ASSERT_TRUE(file.Open(path, false));
  ASSERT_TRUE(file.WriteAt(3, Bytes("d")));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(testsupport::ReadFile(path), "aXcd");
  EXPECT_FALSE(file.WriteAt(0, Bytes("q")));
}

TEST_F(MirroredMemFile, TheBackgroundThreadWritesBack) {
  const std::string path = testsupport::WriteFile("b.bin", "12345");
  CMirroredMemFile file;
  ASSERT_TRUE(file.Open(path, false));
  CMirroredMemFile::SetFlushInterval(std::chrono::milliseconds(20));
  ASSERT_TRUE(file.WriteAt(0, Bytes("ab")));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (testsupport::ReadFile(path) != "ab345" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  CMirroredMemFile::SetFlushInterval(std::chrono::milliseconds(60000));
  EXPECT_EQ(testsupport::ReadFile(path), "ab345");
}

}  // namespace
