#include "foundation/RunLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "foundation/ProgramPaths.h"
#include "platform/Gbk.h"

namespace foundation {
namespace {

// The log stays open for the run; it is opened again when the settings folder moves.
struct RunLogFile {
  std::mutex mutex;
  std::string path;
  int fd = -1;

  ~RunLogFile() {
    if (fd >= 0) ::close(fd);
  }
};

RunLogFile& Log() {
  static RunLogFile log;
  return log;
}

}  // namespace

std::string FormatRunLogLine(std::int64_t unixSeconds, std::string_view text) {
  static_assert(sizeof(std::time_t) >= 8, "local times after 2038 need a 64-bit time_t");
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d\t", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = stamp;
  line += text;
  line += "\r\n";
  return line;
}

void WriteRunLog(std::string_view text) {
  RunLogFile& log = Log();
  std::lock_guard lock(log.mutex);
  const std::string path = GetPathByKind(path_kind::kSetting) + "runlog.dat";
  if (log.fd >= 0) {
    // Open it again when the folder moved or the file was removed or replaced meanwhile.
    struct stat onDisk {}, open {};
    if (log.path != path || ::stat(path.c_str(), &onDisk) != 0 || ::fstat(log.fd, &open) != 0 ||
        onDisk.st_ino != open.st_ino || onDisk.st_dev != open.st_dev) {
      ::close(log.fd);
      log.fd = -1;
    }
  }
  if (log.fd < 0) {
    log.fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (log.fd < 0) return;
    log.path = path;
  }
  struct stat st {};
  if (::fstat(log.fd, &st) == 0 && st.st_size > kRunLogMaxBytes) {
    if (::ftruncate(log.fd, 0) != 0) return;
  }
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  const std::string line = platform::Utf8ToGbk(FormatRunLogLine(now, text));
  if (::lseek(log.fd, 0, SEEK_END) < 0) return;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(log.fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace foundation
