#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <mutex>
#include <unordered_set>

namespace platform {
namespace {

constexpr std::string_view kTempInfix = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;
// A temporary name taken by another writer's cleaning between creation and lock is given up for
// a new one; more than a few in a row means something else is wrong.
constexpr int kCreateAttempts = 4;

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

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  const std::filesystem::path target(path);
  const std::filesystem::path folder = target.parent_path();
  std::error_code ec;
  if (!folder.empty()) {
    std::filesystem::create_directories(folder, ec);
    if (ec && !std::filesystem::is_directory(folder)) return false;
  }
  CleanFolderOnce(folder.string());

  std::string temp;
  const int fd = CreateLockedTemporary(path, temp);
  if (fd < 0) return false;

  // A new file gets the usual mode; a replaced file keeps its own.
  mode_t mode = 0644;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) mode = st.st_mode & 07777;
  bool ok = ::fchmod(fd, mode) == 0;
  ok = ok && WriteAll(fd, bytes.data(), bytes.size());
  ok = ok && ::fsync(fd) == 0;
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

}  // namespace platform
