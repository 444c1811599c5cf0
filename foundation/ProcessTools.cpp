#include "foundation/ProcessTools.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "foundation/LanguageTool.h"
#include "foundation/ProcessHooks.h"
#include "foundation/WindowRecords.h"
#include "platform/MessageBox.h"

namespace foundation {
namespace {

std::mutex g_logMutex;
std::string g_logPath;
std::string* g_lastMessage = nullptr;
std::size_t g_lastMessageSize = 0;

std::string ReadLink(const std::string& path) {
  char buffer[4096];
  const ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::string BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ReadSmallFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    text.assign(buffer, n);
    std::fclose(f);
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

}  // namespace

bool CProcessTools::Bind() {
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return false;
  ::closedir(dir);
  m_bound = true;
  return true;
}

bool CProcessTools::Terminate(std::uint32_t processId) {
  if (processId == 0) return false;
  if (processId == static_cast<std::uint32_t>(::getpid())) {
    std::fflush(nullptr);
    ::_exit(0);
  }
  return ::kill(static_cast<pid_t>(processId), SIGKILL) == 0;
}

bool CProcessTools::ListProcesses(std::vector<ProcessEntry>& entries) {
  entries.clear();
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return false;
  const uid_t self = ::getuid();
  while (dirent* d = ::readdir(dir)) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(d->d_name, &end, 10);
    if (end == d->d_name || *end != '\0' || id == 0 || id > UINT32_MAX) continue;
    const std::string base = std::string("/proc/") + d->d_name;
    struct stat st {};
    if (::stat(base.c_str(), &st) != 0) continue;
    ProcessEntry entry;
    entry.id = static_cast<std::uint32_t>(id);
    entry.ownUser = st.st_uid == self;
    if (entry.ownUser) entry.path = ReadLink(base + "/exe");
    entry.name = entry.path.empty() ? ReadSmallFile(base + "/comm") : BaseName(entry.path);
    entries.push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

std::uint32_t CProcessTools::FindOtherProcessByPath(std::string_view path) {
  std::vector<ProcessEntry> entries;
  if (path.empty() || !ListProcesses(entries)) return 0;
  const auto self = static_cast<std::uint32_t>(::getpid());
  for (const ProcessEntry& e : entries) {
    if (e.id != self && e.ownUser && e.path == path) return e.id;
  }
  return 0;
}

int ForceExitProcess(std::uint32_t processId) {
  const std::string log = GetDiagnosticLogPath();
  auto report = [&](const std::string& line) {
    AppendLogLine(line, static_cast<int>(line.size()), log);
  };
  CProcessTools tools;
  if (!tools.Bind()) {
    report("manager.InitPSAPI()错误号:" + std::to_string(errno) + ",nProcess:" +
           std::to_string(processId));
    return 0;
  }
  if (processId == 0) processId = tools.FindOtherProcessByPath(ReadLink("/proc/self/exe"));
  if (processId == static_cast<std::uint32_t>(::getpid())) {
    // The report comes first: ending the own process does not return.
    report("成功关闭 nProcess:" + std::to_string(processId));
    tools.Terminate(processId);
  }
  if (!tools.Terminate(processId)) {
    report("ForceExit错误号:" + std::to_string(processId == 0 ? ESRCH : errno) + ",nProcess:" +
           std::to_string(processId));
    return 0;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  report("成功关闭 nProcess:" + std::to_string(processId));
  return 1;
}

void AppendLogLine(std::string_view text, int length, const std::string& logPath) {
  if (text.empty() || logPath.empty() || length <= 0) return;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), text.size());
  std::lock_guard lock(g_logMutex);
  const int fd = ::open(logPath.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > kDiagnosticLogMaxBytes) {
    if (::ftruncate(fd, 0) != 0) {
      ::close(fd);
      return;
    }
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "[%04d-%02d-%02d %02d:%02d:%02d] ", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string line = stamp;
  line.append(text.substr(0, n));
  line += "\r\n";
  [[maybe_unused]] const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  if (g_lastMessage != nullptr) {
    g_lastMessage->assign(text.substr(0, std::min(n, g_lastMessageSize)));
  }
}

void SetDiagnosticLogPath(std::string path) {
  std::lock_guard lock(g_logMutex);
  g_logPath = std::move(path);
}

std::string GetDiagnosticLogPath() {
  std::lock_guard lock(g_logMutex);
  return g_logPath;
}

void SetLastMessageBuffer(std::string* buffer, std::size_t size) {
  std::lock_guard lock(g_logMutex);
  g_lastMessage = buffer;
  g_lastMessageSize = size;
}

bool CRunningProcessList::Fill() {
  m_entries.clear();
  m_position = 0;
  std::vector<ProcessEntry> processes;
  if (!CProcessTools().ListProcesses(processes)) return false;
  for (const ProcessEntry& p : processes) {
    m_entries.push_back({p.id, p.path.empty() ? p.name : p.path});
  }
  return true;
}

const RunningProcessEntry* CRunningProcessList::Next() {
  if (m_position >= m_entries.size()) return nullptr;
  return &m_entries[m_position++];
}

std::unique_ptr<CRunningProcessList> CreateProcessList() {
  return std::make_unique<CRunningProcessList>();
}

void CProgramLauncher::ShowSystemError(int errorCode, std::string_view text) {
  const char* message = errorCode != 0 ? std::strerror(errorCode) : nullptr;
  std::string shown(text);
  shown += "\r\n";
  shown += (message && *message) ? message : "Unknown error.";
  platform::MessageBox(nullptr, shown, {platform::MessageBoxButtons::Ok,
                                        platform::MessageBoxIcon::Error, 1});
}

bool CProgramLauncher::ResolveShortcut(const std::string& path, std::string& target) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.isSymLink()) return false;
  const QString resolved = info.symLinkTarget();
  if (resolved.isEmpty() || !QFileInfo::exists(resolved)) return false;
  target = resolved.toStdString();
  return true;
}

std::uint32_t CProgramLauncher::FindProcessByPath(const std::string& path, bool exact) {
  std::string target;
  std::string longPath = path;
  if (ResolveShortcut(path, target)) longPath = target;
  const std::string canonical = QFileInfo(QString::fromStdString(longPath))
                                    .canonicalFilePath().toStdString();
  const std::string fileName = BaseName(longPath);
  std::vector<ProcessEntry> processes;
  if (!CProcessTools().ListProcesses(processes)) return 0;
  // A process of the very file comes before one that only shares its name (another copy of the
  // program elsewhere on disk); another user's process is never taken for one of ours.
  for (const ProcessEntry& p : processes) {
    if (!p.ownUser || p.path.empty()) continue;
    if (p.path == longPath || (!exact && !canonical.empty() && p.path == canonical)) return p.id;
  }
  if (exact) return 0;
  for (const ProcessEntry& p : processes) {
    if (p.ownUser && !p.path.empty() && BaseName(p.path) == fileName) return p.id;
  }
  return 0;
}

std::int64_t CProgramLauncher::Launch(const std::string& file,
                                      const std::vector<std::string>& arguments,
                                      const std::string& workingDirectory) {
  std::string target;
  if (ResolveShortcut(file, target)) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(target)));
    return -1;
  }
  const QFileInfo info(QString::fromStdString(file));
  if (!info.isFile() || !info.isExecutable()) return -1;
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  qint64 pid = 0;
  if (!QProcess::startDetached(info.absoluteFilePath(), args,
                               QString::fromStdString(workingDirectory), &pid)) {
    return -1;
  }
  return pid;
}

void InstallProcessTools() {
  ProcessServices services;
  services.listProcesses = [](std::vector<RunningProcess>& out) {
    std::vector<ProcessEntry> entries;
    if (!CProcessTools().ListProcesses(entries)) return false;
    out.clear();
    for (const ProcessEntry& e : entries) {
      if (e.ownUser && !e.path.empty()) out.push_back({e.id, e.path});
    }
    return true;
  };
  services.findProcessByPath = [](std::string_view exeName, bool exact) {
    return CProgramLauncher().FindProcessByPath(std::string(exeName), exact);
  };
  services.findProcessTopWindow = [](std::uint32_t processId, int flags,
                                     std::string_view className) {
    return FindProcessTopWindow(processId, flags, className);
  };
  InstallProcessServices(std::move(services));

  LanguageToolServices tool;
  tool.showMessage = [](std::string_view text) { platform::MessageBox(nullptr, text); };
  tool.sendRecord = [](ProcessWindowId target, std::uint32_t dataKind,
                       std::span<const std::byte> record, std::uint32_t senderWindow) {
    return SendWindowRecord(target, dataKind, record, senderWindow);
  };
  tool.activateWindow = [](ProcessWindowId target) { ActivateWindowById(target); };
  InstallLanguageToolServices(std::move(tool));
}

}  // namespace foundation
