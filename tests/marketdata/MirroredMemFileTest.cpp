// The disk-mirrored memory file: loading, growth, write-back when changed, at close, and after a
// kill during a write-back.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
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

TEST_F(MirroredMemFile, AKillDuringAWriteBackLosesNothingWrittenBefore) {
  // A child writes back generation after generation of a large buffer (every byte holds the
  // generation) and records each finished write-back; it is killed at some moment. The file must
  // then be one whole generation, no older than the last one recorded.
  const std::string path = testsupport::ProgramFolder() + "kill.bin";
  const std::string log = testsupport::ProgramFolder() + "kill.log";
  for (int round = 0; round < 3; ++round) {
    std::remove(log.c_str());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      CMirroredMemFile file;
      if (!file.Open(path, true)) _exit(1);
      std::vector<std::byte> generation(4 << 20);
      for (unsigned g = 1;; ++g) {
        std::fill(generation.begin(), generation.end(), static_cast<std::byte>(g % 251 + 1));
        file.WriteAt(0, generation);
        if (file.FlushIfChanged()) {
          FILE* out = std::fopen(log.c_str(), "wb");
          if (out) {
            std::fwrite(&g, sizeof g, 1, out);
            std::fflush(out);
            fsync(fileno(out));
            std::fclose(out);
          }
        }
      }
    }
    // Killed once it has recorded round + 1 write-backs, so each round stops it at another
    // generation, and never before its first one however busy the machine is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      const std::string seen = testsupport::ReadFile(log);
      unsigned recorded = 0;
      if (seen.size() == sizeof recorded) std::memcpy(&recorded, seen.data(), sizeof recorded);
      if (recorded > static_cast<unsigned>(round) || std::chrono::steady_clock::now() > deadline) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string logged = testsupport::ReadFile(log);
    const std::string bytes = testsupport::ReadFile(path);
    if (logged.size() != sizeof(unsigned)) continue;  // killed before the first write-back
    unsigned last = 0;
    std::memcpy(&last, logged.data(), sizeof last);
    ASSERT_EQ(bytes.size(), std::size_t{4} << 20) << round;
    const auto first = static_cast<unsigned char>(bytes[0]);
    EXPECT_EQ(bytes.find_first_not_of(bytes[0]), std::string::npos) << round;
    // The file holds the last recorded generation or the one after it.
    const unsigned expected = last % 251 + 1;
    const unsigned next = (last + 1) % 251 + 1;
    EXPECT_TRUE(first == expected || first == next) << round << ": " << int(first) << " after " << last;
  }
}

}  // namespace
