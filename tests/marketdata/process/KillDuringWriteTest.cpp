// Writers killed with SIGKILL in the middle of their work: a whole-file write and a snapshot store
// rebuilt for a new code list. Whatever the moment, the file on disk must be one whole generation
// (never empty, never part old and part new), and the temporary files of killed writers must be
// gone after the next write into their folder.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "marketdata/CIndexedDayFile.h"
#include "marketdata/CMarketStore.h"
#include "marketdata/CMirroredMemFile.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "tests/marketdata/StoreTestSupport.h"
#include "tests/marketdata/process/KillWriterLayout.h"

extern char** environ;

namespace {

constexpr int kKills = 20;

// The kill writer, started with its standard output on a pipe.
class Writer {
 public:
  Writer(const std::string& mode, const std::string& path, unsigned first) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string firstText = std::to_string(first);
    char* argv[] = {const_cast<char*>(KILL_WRITER), const_cast<char*>(mode.c_str()),
                    const_cast<char*>(path.c_str()), const_cast<char*>(firstText.c_str()), nullptr};
    if (posix_spawn(&m_pid, KILL_WRITER, &actions, nullptr, argv, environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    m_out = fds[0];
  }
  ~Writer() {
    Kill();
    if (m_out >= 0) ::close(m_out);
  }
  bool Started() const { return m_pid > 0; }

  // The next line the writer says; empty after 20 s of silence or when it ended.
  std::string NextLine() {
    for (;;) {
      const std::size_t end = m_buffer.find('\n');
      if (end != std::string::npos) {
        std::string line = m_buffer.substr(0, end);
        m_buffer.erase(0, end + 1);
        return line;
      }
      pollfd p{m_out, POLLIN, 0};
      if (::poll(&p, 1, 20000) <= 0) return {};
      char chunk[256];
      const ssize_t n = ::read(m_out, chunk, sizeof chunk);
      if (n <= 0) return {};
      m_buffer.append(chunk, static_cast<std::size_t>(n));
    }
  }
  void Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (platform::IsTemporaryFileName(name)) names.push_back(name);
  }
  return names;
}

// Runs the writer kKills times, each killed just after it began a write; `check` looks at the
// file after each kill, given the generation of the last write known to be finished (the file
// may be newer: the writer goes on until the kill lands).
// check(done, finished): done is the last generation the writer reported finished, finished every
// generation it reported finished in all rounds so far.
void KillLoop(const std::string& mode, const std::string& path,
              const std::function<void(unsigned done, const std::vector<unsigned>& finished)>& check) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  std::mt19937 rng(12345);
  unsigned lastDone = 0;
  std::vector<unsigned> finished;
  std::vector<std::string> leftBefore;
  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Writer writer(mode, path, static_cast<unsigned>(round) * 1000 + 1);
    ASSERT_TRUE(writer.Started());
    // At least one whole write in each round, then a kill at a random point of a later one.
    const int killAt = 2 + static_cast<int>(rng() % 3);
    for (int seen = 0; seen < killAt;) {
      const std::string line = writer.NextLine();
      ASSERT_FALSE(line.empty()) << "the writer stopped";
      const unsigned generation = static_cast<unsigned>(std::stoul(line.substr(line.find(' ') + 1)));
      if (line.rfind("done", 0) == 0) {
        lastDone = generation;
        finished.push_back(generation);
      }
      if (line.rfind("begin", 0) == 0) ++seen;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    writer.Kill();
    check(lastDone, finished);
    // The killed writers before this one left nothing: this one's first write cleaned up.
    for (const std::string& name : TemporaryFiles(folder)) {
      EXPECT_EQ(std::find(leftBefore.begin(), leftBefore.end(), name), leftBefore.end()) << name;
    }
    leftBefore = TemporaryFiles(folder);
    EXPECT_LE(leftBefore.size(), 1u);
  }
  // The next write into the folder removes what the last one left.
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "/next.bin", std::string_view("n")));
  EXPECT_TRUE(TemporaryFiles(folder).empty());
}

TEST(KillDuringWrite, AWholeFileWriteLeavesTheOldFileOrTheNewOne) {
  const std::string folder = testsupport::ProgramFolder() + "atomic";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/file.bin";
  KillLoop("atomic", path, [&](unsigned done, const std::vector<unsigned>&) {
    const std::string bytes = testsupport::ReadFile(path);
    ASSERT_EQ(bytes.size(), killwriter::kAtomicBytes) << "an empty or partial file";
    const auto generation = static_cast<unsigned>(std::stoul(bytes.substr(0, killwriter::kGenerationDigits)));
    EXPECT_GE(generation, done) << "an older file than the last one written";
    EXPECT_EQ(bytes, killwriter::AtomicContent(generation)) << "a mixed file";
  });
}

TEST(KillDuringWrite, ASnapshotRebuildLeavesTheOldStoreOrTheNewOne) {
  // Fixed fault: a rebuild emptied the store file at once and wrote it only at the next
  // write-back, so a process killed in between left an empty file.
  const std::string folder = testsupport::ProgramFolder() + "FenshiDat";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/sh.fen";
  KillLoop("snapshot", path, [&](unsigned done, const std::vector<unsigned>&) {
    const std::string bytes = testsupport::ReadFile(path);
    const std::size_t layout = marketdata::kStoreHeadBytes + marketdata::kStoreSlotBytes * killwriter::kSnapshotCodes;
    ASSERT_GE(bytes.size(), layout) << "an empty or short store";
    platform::ByteReader reader(bytes);
    std::uint32_t tag = 0, date = 0, magic = 0, count = 0;
    reader.ReadU32LE(tag);
    reader.ReadU32LE(date);
    reader.ReadU32LE(magic);
    reader.ReadU32LE(count);
    EXPECT_EQ(tag, marketdata::kStoreTag);
    EXPECT_EQ(magic, marketdata::kStoreMagic);
    ASSERT_EQ(count, static_cast<std::uint32_t>(killwriter::kSnapshotCodes));
    ASSERT_GE(date, done) << "an older store than the last one written";
    // Every slot belongs to the head's generation.
    const std::vector<foundation::StockCode> codes = killwriter::Codes(date);
    for (int i = 0; i < killwriter::kSnapshotCodes; ++i) {
      const std::size_t slot = marketdata::kStoreHeadBytes + marketdata::kStoreSlotBytes * i;
      EXPECT_EQ(bytes.substr(slot + 2, 6), std::string(codes[i].code.data(), 6)) << "slot " << i;
    }
  });
}

// A history-trend file whose days grow and shrink, killed at any moment of a write (between
// moving the areas and writing the index, for one): opened again, every day reads back whole as
// one generation of that very day. Days used to point at other days' data.
TEST(KillDuringWrite, AGrowingDayLeavesEveryDayWhole) {
  const std::string folder = testsupport::ProgramFolder() + "tend";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/600000.bso";
  KillLoop("dayfile", path, [&](unsigned, const std::vector<unsigned>& finished) {
    marketdata::CIndexedDayFile file;
    ASSERT_TRUE(file.Open(path, marketdata::kDayFileTagHistoryTrend) && file.Load());
    EXPECT_FALSE(std::filesystem::exists(path + std::string(marketdata::kDayFileJournalSuffix)));
    const std::vector<std::uint32_t> days = file.StoredKeys();
    // Every day whose write finished in any round is there (how many days that is depends on how
    // far each killed writer got, so a count says nothing).
    for (unsigned generation : finished) {
      const std::uint32_t written = killwriter::DayOf(generation);
      EXPECT_NE(std::find(days.begin(), days.end(), written), days.end()) << "a day written before went missing: " << written;
    }
    for (std::uint32_t day : days) {
      marketdata::CByteBlock block;
      ASSERT_TRUE(file.ReadItems(&block, nullptr, static_cast<int>(day), -1, 0, 0)) << day;
      platform::ByteReader reader(block.Bytes());
      std::uint32_t key = 0, generation = 0;
      ASSERT_TRUE(reader.ReadU32LE(key) && reader.ReadU32LE(generation)) << day;
      EXPECT_EQ(key, day) << "a day holding another day's data";
      EXPECT_EQ(killwriter::DayOf(generation), day);
      const std::vector<std::byte> whole = killwriter::DayItems(generation);
      EXPECT_EQ(static_cast<std::size_t>(block.Length()), whole.size()) << day;
      EXPECT_TRUE(std::equal(whole.begin(), whole.end(), block.Data())) << "a day mixed of two writes: " << day;
    }
  });
}

using MirroredMemFile = StoreTest;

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
