#include "foundation/WindowRecords.h"

#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Window.h"

namespace foundation {
namespace {

enum RequestKind : std::uint32_t { kDescribe = 1, kShare = 2, kActivate = 3, kCopyData = 4 };
constexpr int kAnswerTimeoutMs = 1000;

std::uint64_t MakeId(std::uint32_t processId, std::uint32_t handle) {
  return (std::uint64_t{processId} << 32) | handle;
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 0077) == 0;
}

std::string Frame(std::uint32_t kind, std::span<const std::byte> payload) {
  platform::ByteWriter writer;
  writer.WriteU32LE(static_cast<std::uint32_t>(payload.size() + 4));
  writer.WriteU32LE(kind);
  writer.WriteBytes(payload);
  return writer.ToString();
}

// One request to a window socket and its answer; false on any failure or after the timeout.
bool Ask(const std::string& path, std::uint32_t kind, std::span<const std::byte> payload,
         std::string& answer) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    ::close(fd);
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (ok) {
    // The peer must be a program of this user.
    ucred peer{};
    socklen_t length = sizeof peer;
    ok = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::getuid();
  }
  const std::string request = Frame(kind, payload);
  ok = ok && ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                 static_cast<ssize_t>(request.size());
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerTimeoutMs);
  while (ok) {
    if (received.size() >= 4) {
      std::uint32_t size = 0;
      platform::ByteReader(received).ReadU32LE(size);
      if (size > kMaxWindowRecordBytes) break;
      if (received.size() >= 4 + size) {
        answer = received.substr(4, size);
        ::close(fd);
        return true;
      }
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return false;
}

std::string SocketPath(std::uint64_t id) {
  const std::string folder = WindowRecordsFolder();
  if (folder.empty()) return {};
  return folder + std::to_string(id >> 32) + "-" + std::to_string(id & 0xFFFFFFFFu);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool Activate(const ProcessWindowInfo& window, bool showHidden) {
  const std::byte show{static_cast<unsigned char>(showHidden ? 1 : 0)};
  std::string answer;
  return Ask(SocketPath(window.id), kActivate, std::span(&show, 1), answer) && !answer.empty() &&
         answer[0] != 0;
}

}  // namespace

std::string WindowRecordsFolder() {
  std::string base = "/tmp";
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    if (IsPrivateFolder(runtime)) base = runtime;
  }
  const std::string folder = base + "/fennostar-windows-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return IsPrivateFolder(folder) ? folder + "/" : std::string();
}

CWindowRecordPublisher::CWindowRecordPublisher(platform::Window* window, std::string className)
    : m_window(window), m_className(std::move(className)) {
  const std::string folder = WindowRecordsFolder();
  if (folder.empty() || window == nullptr) return;
  m_path = folder + std::to_string(::getpid()) + "-" + std::to_string(window->Handle());
  ::unlink(m_path.c_str());
  m_server = std::make_unique<QLocalServer>();
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(QString::fromStdString(m_path))) {
    m_server.reset();
    return;
  }
  QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) Serve(socket);
  });
}

CWindowRecordPublisher::~CWindowRecordPublisher() {
  if (m_server) m_server->close();
  m_server.reset();
  if (!m_path.empty()) ::unlink(m_path.c_str());
}

bool CWindowRecordPublisher::IsListening() const { return m_server && m_server->isListening(); }

void CWindowRecordPublisher::Serve(QLocalSocket* socket) {
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                   &length) != 0 ||
      peer.uid != ::getuid()) {
    socket->abort();
    return;
  }
  const auto peerProcess = static_cast<std::uint32_t>(peer.pid);
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, peerProcess] {
    const QByteArray pending = socket->peek(8);
    if (pending.size() < 8) return;
    std::uint32_t size = 0;
    platform::ByteReader(pending.constData(), 4).ReadU32LE(size);
    if (size < 4 || size > kMaxWindowRecordBytes + 4) {
      socket->abort();
      return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(size)) return;
    const QByteArray request = socket->read(4 + size);
    std::uint32_t kind = 0;
    platform::ByteReader(request.constData() + 4, 4).ReadU32LE(kind);
    const std::string answer =
        Answer(kind, std::as_bytes(std::span(request.constData() + 8, size - 4)), peerProcess);
    platform::ByteWriter writer;
    writer.WriteU32LE(static_cast<std::uint32_t>(answer.size()));
    writer.WriteBytes(answer);
    const std::string bytes = writer.ToString();
    socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket->flush();
  });
}

std::string CWindowRecordPublisher::Answer(std::uint32_t kind, std::span<const std::byte> payload,
                                          std::uint32_t peerProcess) {
  platform::ByteWriter writer;
  platform::ByteReader reader(payload);
  if (m_window == nullptr || m_window->IsDestroyed()) return {};
  switch (kind) {
    case kDescribe: {
      const std::string title = m_window->windowTitle().toStdString();
      writer.WriteU8(m_window->parentWidget() != nullptr ? 1 : 0);
      writer.WriteU8(m_window->isVisible() ? 1 : 0);
      writer.WriteU32LE(static_cast<std::uint32_t>(title.size()));
      writer.WriteBytes(title);
      writer.WriteU32LE(static_cast<std::uint32_t>(m_className.size()));
      writer.WriteBytes(m_className);
      break;
    }
    case kShare: {
      std::uint32_t wParam = 0;
      reader.ReadU32LE(wParam);
      writer.WriteI64LE(platform::SendMessage(m_window->Handle(),
                                              platform::RegisterMessage(kShareMessageName),
                                              wParam, 0));
      break;
    }
    case kActivate: {
      std::uint8_t showHidden = 0;
      reader.ReadU8(showHidden);
      if (!m_window->isVisible() && !showHidden) {
        writer.WriteU8(0);
        break;
      }
      if (m_window->isMinimized()) m_window->showNormal();
      m_window->show();
      m_window->raise();
      m_window->activateWindow();
      m_window->setFocus();
      writer.WriteU8(1);
      break;
    }
    case kCopyData: {
      std::uint32_t dataKind = 0, sender = 0;
      reader.ReadU32LE(dataKind);
      reader.ReadU32LE(sender);
      if (!reader.Ok()) return {};
      const std::span<const std::byte> data = reader.Rest();
      CopyDataRecord record{dataKind, static_cast<std::uint32_t>(data.size()), data.data(), peerProcess};
      writer.WriteI64LE(platform::SendMessage(m_window->Handle(), kMsgCopyData, sender,
                                              reinterpret_cast<platform::LParam>(&record)));
      break;
    }
    default:
      return {};
  }
  return writer.ToString();
}

std::vector<ProcessWindowInfo> ListProcessWindows(std::uint32_t processId) {
  std::vector<ProcessWindowInfo> windows;
  const std::string folder = WindowRecordsFolder();
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (dir == nullptr) return windows;
  const std::string prefix = std::to_string(processId) + "-";
  std::vector<std::uint32_t> handles;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const unsigned long handle = std::strtoul(name.c_str() + prefix.size(), &end, 10);
    if (*end == '\0' && handle != 0 && handle <= 0xFFFFFFFFu) {
      handles.push_back(static_cast<std::uint32_t>(handle));
    }
  }
  ::closedir(dir);
  std::sort(handles.begin(), handles.end());
  for (std::uint32_t handle : handles) {
    ProcessWindowInfo info;
    info.id = MakeId(processId, handle);
    std::string answer;
    if (!Ask(SocketPath(info.id), kDescribe, {}, answer)) continue;
    platform::ByteReader reader(answer);
    std::uint8_t parent = 0, visible = 0;
    std::uint32_t length = 0;
    reader.ReadU8(parent);
    reader.ReadU8(visible);
    reader.ReadU32LE(length);
    reader.ReadBytes(length, info.title);
    reader.ReadU32LE(length);
    reader.ReadBytes(length, info.className);
    if (!reader.Ok()) continue;
    info.hasParent = parent != 0;
    info.visible = visible != 0;
    windows.push_back(std::move(info));
  }
  return windows;
}

ProcessWindowId FindProcessTopWindow(std::uint32_t processId, int flags,
                                     std::string_view className) {
  for (const ProcessWindowInfo& window : ListProcessWindows(processId)) {
    if (window.hasParent) continue;
    if (!className.empty()) {
      if (!SameTextIgnoringCase(window.className, className)) continue;
    } else if ((flags & 2) == 0 && window.title.empty()) {
      continue;
    }
    if ((flags & 1) == 0) {
      const std::uint32_t one = 1;
      std::string answer;
      if (!Ask(SocketPath(window.id), kShare, std::as_bytes(std::span(&one, 1)), answer)) continue;
      std::int64_t result = 0;
      platform::ByteReader(answer).ReadI64LE(result);
      if (result == 0) continue;
    }
    return window.id;
  }
  return 0;
}

ProcessWindowId ActivateProcessWindow(std::uint32_t processId) {
  for (const ProcessWindowInfo& window : ListProcessWindows(processId)) {
    if (!window.title.empty() && Activate(window, true)) return window.id;
  }
  return 0;
}

bool ActivateVisibleProcessWindow(std::uint32_t processId) {
  for (const ProcessWindowInfo& window : ListProcessWindows(processId)) {
    if (window.visible && !window.title.empty()) return Activate(window, false);
  }
  return false;
}

bool ActivateWindowById(ProcessWindowId window) {
  ProcessWindowInfo info;
  info.id = window;
  return window != 0 && Activate(info, true);
}

bool SendWindowRecord(ProcessWindowId target, std::uint32_t dataKind,
                      std::span<const std::byte> record, std::uint32_t senderWindow) {
  if (target == 0 || record.size() > kMaxWindowRecordBytes - 8) return false;
  platform::ByteWriter writer;
  writer.WriteU32LE(dataKind);
  writer.WriteU32LE(senderWindow);
  writer.WriteBytes(record);
  std::string answer;
  return Ask(SocketPath(target), kCopyData, writer.Bytes(), answer) && answer.size() == 8;
}

}  // namespace foundation
