#include "platform/AtomicFile.h"

#include "platform/AtomicFileBatch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;
// A temporary name taken by another writer's cleaning between creation and lock is given up for
// a new one; more than a few in a row means something else is wrong.
constexpr int kCreateAttempts = 4;

std::atomic<bool> g_reachDisk{true};

bool ReachDisk() { return g_reachDisk.load(std::memory_order_relaxed); }

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void SyncFolder(const std::filesystem::path& folder) {
  if (!ReachDisk()) return;
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool LockFile(int fd, bool wait) {
  for (;;) {
    if (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// Creates and locks a fresh temporary file beside `path`; its name goes to `temp`. -1 on failure.
int CreateLockedTemporary(const std::string& path, std::string& temp) {
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    temp = path + std::string(kTempInfix) + std::string(kTempRandomChars, 'X');
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return -1;
    // Between creation and lock another process's cleaning may take the file for a leftover; the
    // name must still be ours once the lock is held.
    struct stat opened {}, named {};
    if (LockFile(fd, true) && ::fstat(fd, &opened) == 0 && ::lstat(temp.c_str(), &named) == 0 &&
        SameFile(opened, named)) {
      return fd;
    }
    ::close(fd);
  }
  return -1;
}

// Folders cleaned in this run.
std::mutex g_cleanedMutex;
std::unordered_set<std::string>& CleanedFolders() {
  static std::unordered_set<std::string> folders;
  return folders;
}

void CleanFolderOnce(const std::string& folder) {
  {
    std::lock_guard lock(g_cleanedMutex);
    if (!CleanedFolders().insert(folder).second) return;
  }
  RemoveStaleTemporaryFiles(folder);
}

}  // namespace

bool IsTemporaryFileName(std::string_view name) {
  if (name.size() <= kTempInfix.size() + kTempRandomChars) return false;
  const std::size_t infix = name.size() - kTempRandomChars - kTempInfix.size();
  if (name.substr(infix, kTempInfix.size()) != kTempInfix) return false;
  for (const char c : name.substr(name.size() - kTempRandomChars)) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
  return RemoveStaleTemporaryFiles(folder, std::numeric_limits<std::int64_t>::max());
}

int RemoveStaleTemporaryFiles(const std::string& folder, std::int64_t before) {
  const std::string base = folder.empty() ? std::string(".") : folder;
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return 0;
  const uid_t self = ::geteuid();
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryFileName(entry->d_name)) continue;
    const std::string path = base + "/" + entry->d_name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    // A lock that can be taken belongs to nobody: the writer died. The name is checked again
    // under the lock, since a writer that has just finished renamed that file into place.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == self &&
        static_cast<std::int64_t>(opened.st_mtime) < before && LockFile(fd, false) && ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named) &&
        ::unlink(path.c_str()) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

namespace {

// The first steps of both writers: the folders made, old leftovers cleaned, a locked temporary
// file beside `path` with the mode the target will have and `bytes` written. -1 on failure (then
// nothing is left behind).
int WriteTemporaryBeside(const std::string& path, std::string_view bytes, std::string& temp) {
  if (path.empty()) return -1;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder)) return -1;
  }
  CleanFolderOnce(folder.string());

  const int fd = CreateLockedTemporary(path, temp);
  if (fd < 0) return -1;

  // A new file gets the usual mode; a replaced file keeps its own.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  if (::fchmod(fd, mode) == 0 && WriteAll(fd, bytes.data(), bytes.size())) return fd;
  ::unlink(temp.c_str());
  ::close(fd);
  return -1;
}

}  // namespace

void SetWritesReachDisk(bool reach) { g_reachDisk.store(reach, std::memory_order_relaxed); }

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temp;
  const int fd = WriteTemporaryBeside(path, bytes, temp);
  if (fd < 0) return false;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  bool ok = !ReachDisk() || ::fsync(fd) == 0;
  // The lock is held until the file has its final name, so no cleaning takes it before.
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);  // the bytes reached the disk with fsync: closing cannot lose them any more
  if (!ok) return false;
  SyncFolder(folder);
  return true;
}

bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes) {
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// ---- AtomicFileBatch ----

AtomicFileBatch::~AtomicFileBatch() { Commit(); }

bool AtomicFileBatch::Stage(const std::string& path, std::string_view bytes) {
  if (const auto found = m_index.find(path); found != m_index.end()) Drop(found->second);
  if (!m_files.empty() && (m_files.size() >= kMaxFiles || m_bytes + bytes.size() > kMaxBytes)) Commit();
  Staged file;
  file.fd = WriteTemporaryBeside(path, bytes, file.temp);
  // The files this batch holds open may be what keeps a new one from opening: they go first.
  if (file.fd < 0 && errno == EMFILE && !m_files.empty()) {
    Commit();
    file.fd = WriteTemporaryBeside(path, bytes, file.temp);
  }
  if (file.fd < 0) return false;
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) {
    ::unlink(file.temp.c_str());
    ::close(file.fd);
    return false;
  }
  // The bytes start on their way to the disk now; the commit then waits for less.
  if (ReachDisk()) ::sync_file_range(file.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  file.path = path;
  file.device = st.st_dev;
  file.size = bytes.size();
  m_bytes += file.size;
  m_index.emplace(path, m_files.size());
  m_files.push_back(std::move(file));
  return true;
}

bool AtomicFileBatch::ReadStaged(const std::string& path, std::string& out) const {
  const auto found = m_index.find(path);
  if (found == m_index.end()) return false;
  const Staged& file = m_files[found->second];
  std::string bytes(file.size, '\0');
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::pread(file.fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  out = std::move(bytes);
  return true;
}

void AtomicFileBatch::Drop(std::size_t index) {
  Staged& file = m_files[index];
  ::unlink(file.temp.c_str());
  ::close(file.fd);
  m_bytes -= file.size;
  m_index.erase(file.path);
  if (index + 1 != m_files.size()) {
    m_files[index] = std::move(m_files.back());
    m_index[m_files[index].path] = index;
  }
  m_files.pop_back();
}

void AtomicFileBatch::Discard() {
  while (!m_files.empty()) Drop(m_files.size() - 1);
}

bool AtomicFileBatch::Commit() {
  if (m_files.empty()) return true;
  std::vector<Staged> files = std::move(m_files);
  m_files.clear();
  m_index.clear();
  m_bytes = 0;
  // One flush for each file system holding more than one staged file. Where that reports an
  // error, and for a file alone on its file system, each file is flushed by itself, so that only
  // the files that fail keep their old targets.
  std::vector<dev_t> flushed;
  std::vector<dev_t> failed;
  const auto holds = [](const std::vector<dev_t>& devices, dev_t device) {
    return std::find(devices.begin(), devices.end(), device) != devices.end();
  };
  for (const Staged& file : files) {
    if (!ReachDisk()) break;  // nothing failed to flush: no file is flushed by itself
    if (holds(flushed, file.device) || holds(failed, file.device)) continue;
    const auto sharing = std::count_if(files.begin(), files.end(), [&file](const Staged& other) { return other.device == file.device; });
    (sharing > 1 && ::syncfs(file.fd) == 0 ? flushed : failed).push_back(file.device);
  }
  bool all = true;
  std::vector<std::filesystem::path> folders;
  for (const Staged& file : files) {
    // The lock is held until the file has its final name, so no cleaning takes it before.
    const bool ok = (!holds(failed, file.device) || ::fsync(file.fd) == 0) &&
                    ::rename(file.temp.c_str(), file.path.c_str()) == 0;
    if (ok) {
      std::filesystem::path folder = std::filesystem::path(file.path).parent_path();
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    } else {
      ::unlink(file.temp.c_str());
      all = false;
    }
    ::close(file.fd);
  }
  for (const std::filesystem::path& folder : folders) SyncFolder(folder);
  return all;
}

}  // namespace platform
