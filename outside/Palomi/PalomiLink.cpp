#include "outside/Palomi/PalomiLink.h"
#include "foundation/CommNotice.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace palomi {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kMinPacketBytes = 16;  // every packet begins with its 16-byte head

// The one packet without a head: the 4-byte marker (type 0x1905, two zero bytes) with which a
// server answers the marker that closes a client's batch.
bool IsBatchMarker(std::span<const std::byte> payload) {
  return payload.size() == 4 && payload[0] == std::byte{0x05} && payload[1] == std::byte{0x19} &&
         payload[2] == std::byte{0} && payload[3] == std::byte{0};
}

// The most of a refusal's reason that is passed on: the owner shows it to the user.
constexpr std::size_t kMaxReasonBytes = 1024;

std::string ErrorText(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

// The reason text of a refusal: its readable part, from at most the bound of its bytes.
std::string ReasonText(std::span<const std::byte> payload) { return ReadableReasonText(payload, kMaxReasonBytes); }

}  // namespace

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Link::Link(std::int32_t handle, const CommParams& params)
    : m_handle(handle),
      m_address(params.address),
      m_port(params.port),
      m_serverType(params.serverType),
      m_user(params.siteText1),
      m_terminal(params.siteText2),
      m_window(params.ownerWindow),
      m_host(params.windowHost),
      m_timeoutSeconds(params.linkTimeoutSeconds > 0 ? params.linkTimeoutSeconds
                                                     : kDefaultLinkTimeoutSeconds) {
  if (m_host && m_host->registerMessage) m_message = m_host->registerMessage(kCommDataMessage);
}

Link::~Link() {
  Stop();
  for (int& fd : m_wake) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

bool Link::Start() {
  if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  m_state = LinkState::kConnecting;
  try {
    m_thread = std::thread([this] { Run(); });
  } catch (...) {
    m_state = LinkState::kClosed;
    return false;
  }
  return true;
}

void Link::Stop() {
  m_closing = true;
  Wake();
  if (!m_thread.joinable()) return;
  if (m_host && m_host->waitUntil && m_thread.get_id() != std::this_thread::get_id()) {
    m_host->waitUntil([](void* self) { return static_cast<Link*>(self)->m_ended.load(); }, this,
                      5);
  }
  m_thread.join();
}

void Link::Wake() {
  if (m_wake[1] >= 0) {
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &b, 1);
  }
}

bool Link::SendPacket(const void* data, std::size_t length) {
  if (State() != LinkState::kUp || data == nullptr || length == 0 || length > kMaxFramePayload) {
    return false;
  }
  std::string frame =
      EncodeFrame(FrameKind::kPacket,
                  std::span<const std::byte>(static_cast<const std::byte*>(data), length));
  {
    std::lock_guard lock(m_queueMutex);
    if (m_queuedBytes + frame.size() > kMaxQueuedBytes) return false;
    m_queuedBytes += frame.size();
    m_queue.push_back(std::move(frame));
  }
  Wake();
  return true;
}

bool Link::KeepAlive() {
  if (State() != LinkState::kUp) return false;
  if (NowMs() - m_lastFrameMs.load() > std::int64_t{m_timeoutSeconds} * 1000) {
    // A server that has completed no frame for this long is gone, even if the socket still
    // stands and bytes still trickle in.
    m_dropRequested = true;
    Wake();
    return false;
  }
  {
    std::lock_guard lock(m_queueMutex);
    std::string frame = EncodeFrame(FrameKind::kKeepAlive, std::string_view());
    m_queuedBytes += frame.size();
    m_queue.push_back(std::move(frame));
  }
  Wake();
  return true;
}

void Link::Deliver(CommEvent& event) {
  if (m_closing || m_host == nullptr || m_host->sendMessage == nullptr || m_window == 0) return;
  event.handle = m_handle;
  if (event.serverType == 0) event.serverType = m_serverType;
  m_host->sendMessage(m_window, m_message, comm_message::kEvent,
                      reinterpret_cast<std::intptr_t>(&event));
}

void Link::DeliverNotice(std::span<const std::byte> payload) {
  // The number, then the packet: the owner gets the number as wParam and the packet's bytes.
  if (payload.size() < 4 || m_closing || m_host == nullptr || m_host->sendMessage == nullptr || m_window == 0) return;
  std::uint32_t number = 0;
  for (int i = 3; i >= 0; --i) number = (number << 8) | std::to_integer<std::uint32_t>(payload[static_cast<std::size_t>(i)]);
  CommNoticeBlock block;
  block.data = payload.data() + 4;
  block.length = static_cast<std::int32_t>(payload.size() - 4);
  m_host->sendMessage(m_window, m_message, number, reinterpret_cast<std::intptr_t>(&block));
}

void Link::DeliverStatus(const std::string& text) {
  CommEvent event;
  event.code = comm_event::kStatusText;
  event.statusText = text.c_str();
  Deliver(event);
}

void Link::Close(const std::string& reason, bool failedAttempt, bool final) {
  m_state = LinkState::kClosed;
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  if (m_closing) return;
  DeliverStatus(reason);
  CommEvent event;
  event.code = failedAttempt ? comm_event::kConnectFailed : comm_event::kClosed;
  event.state = final ? 1 : 0;
  if (failedAttempt) event.errorText = reason.c_str();
  Deliver(event);
}

void Link::Run() {
  {
    CommEvent event;
    event.code = comm_event::kConnecting;
    Deliver(event);
    DeliverStatus("正在连接 " + m_address + ":" + std::to_string(m_port));
  }
  if (ConnectSocket()) {
    m_state = LinkState::kSigningIn;
    DeliverStatus("正在登录");
    if (SignIn()) Serve();
  }
  if (m_socket >= 0) ::close(m_socket);
  m_socket = -1;
  m_state = LinkState::kClosed;
  m_ended = true;
}

bool Link::ConnectSocket() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(m_port);
  if (m_address.empty() || m_port == 0 ||
      ::getaddrinfo(m_address.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
    Close("无法解析服务器地址 " + m_address, true, false);
    return false;
  }
  int error = ECONNREFUSED;
  for (addrinfo* a = found; a != nullptr && !m_closing; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      error = errno;
      continue;
    }
    int result = ::connect(fd, a->ai_addr, a->ai_addrlen);
    if (result != 0 && errno == EINPROGRESS) {
      pollfd fds[2] = {{fd, POLLOUT, 0}, {m_wake[0], POLLIN, 0}};
      result = -1;
      errno = ETIMEDOUT;
      if (::poll(fds, 2, kConnectTimeoutMs) > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
        int soError = 0;
        socklen_t len = sizeof soError;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
        result = soError == 0 ? 0 : -1;
        errno = soError;
      }
    }
    if (result == 0) {
      const int on = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      m_socket = fd;
      break;
    }
    error = errno;
    ::close(fd);
  }
  ::freeaddrinfo(found);
  if (m_socket < 0) {
    m_lastError = error;
    Close("连接服务器失败: " + ErrorText(error), true, false);
    return false;
  }
  return true;
}

bool Link::WriteAll(const std::string& bytes, int timeoutMs) {
  std::size_t done = 0;
  const std::int64_t deadline = NowMs() + timeoutMs;
  while (done < bytes.size() && !m_closing) {
    const ssize_t n = ::send(m_socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    const int left = static_cast<int>(deadline - NowMs());
    if (left <= 0) return false;
    pollfd fds[2] = {{m_socket, POLLOUT, 0}, {m_wake[0], POLLIN, 0}};
    ::poll(fds, 2, left);
  }
  return done == bytes.size();
}

bool Link::WaitReadable(int timeoutMs) {
  pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
  return ::poll(fds, 2, timeoutMs) > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
}

bool Link::SignIn() {
  LoginRequest login;
  login.serverType = m_serverType;
  login.user = m_user;
  login.terminal = m_terminal;
  if (!WriteAll(EncodeLoginRequest(login), kLoginTimeoutMs)) {
    Close("登录请求发送失败", true, false);
    return false;
  }
  const std::int64_t deadline = NowMs() + kLoginTimeoutMs;
  std::string reason;
  while (!m_closing) {
    while (m_decoder.HasFrame()) {
      Frame frame = m_decoder.Take();
      if (frame.kind == FrameKind::kLoginRefused) {
        const std::string text = ReasonText(frame.payload);
        Close(text.empty() ? std::string("服务器拒绝登录") : text, true, true);
        return false;
      }
      if (frame.kind != FrameKind::kLoginAnswer || frame.payload.size() < kMinPacketBytes) {
        Close("登录应答错误", true, false);
        return false;
      }
      m_lastFrameMs = NowMs();
      m_state = LinkState::kUp;
      CommEvent event;
      event.size = 40;
      event.code = comm_event::kConnected;
      event.loginLength = static_cast<std::int32_t>(frame.payload.size());
      event.loginAnswer = frame.payload.data();
      DeliverStatus("已连接");
      Deliver(event);
      return true;
    }
    const int left = static_cast<int>(deadline - NowMs());
    if (left <= 0) {
      Close("登录超时", true, false);
      return false;
    }
    if (WaitReadable(left) && !ReadSome(reason)) {
      Close(reason, true, false);
      return false;
    }
  }
  return false;
}

bool Link::ReadSome(std::string& reason) {
  std::byte buffer[kReadChunk];
  const ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
  if (n == 0) {
    reason = "服务器关闭了连接";
    return false;
  }
  if (n < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return true;
    m_lastError = errno;
    reason = "接收失败: " + ErrorText(errno);
    return false;
  }
  if (m_decoder.Feed(std::span<const std::byte>(buffer, static_cast<std::size_t>(n))) !=
      FrameDecoder::Status::kOk) {
    reason = "数据错误: " + m_decoder.Error();
    return false;
  }
  return true;
}

bool Link::HandleFrames(std::string& reason) {
  while (m_decoder.HasFrame()) {
    Frame frame = m_decoder.Take();
    // Only whole frames show the server alive: bytes that never complete one do not.
    m_lastFrameMs = NowMs();
    if (frame.kind == FrameKind::kKeepAliveAnswer) continue;
    if (frame.kind == FrameKind::kNotice) {
      DeliverNotice(frame.payload);
      continue;
    }
    if (frame.kind != FrameKind::kPacket || (frame.payload.size() < kMinPacketBytes && !IsBatchMarker(frame.payload))) {
      reason = "数据错误: unexpected frame";
      return false;
    }
    CommEvent event;
    event.code = comm_event::kAnswer;
    event.totalLength = static_cast<std::int32_t>(frame.payload.size());
    event.receivedLength = event.totalLength;
    event.answer = frame.payload.data();
    if (!m_announced) {
      event.state = comm_event::kAnswerPart;
      Deliver(event);
    }
    m_announced = false;
    event.state = comm_event::kAnswerComplete;
    Deliver(event);
  }
  // A large answer reports its first part while the rest is still arriving.
  FrameKind kind;
  std::uint32_t length = 0;
  std::span<const std::byte> received;
  if (!m_announced && m_decoder.InProgress(kind, length, received) && kind == FrameKind::kPacket &&
      received.size() >= kMinPacketBytes) {
    m_announced = true;
    CommEvent event;
    event.code = comm_event::kAnswer;
    event.state = comm_event::kAnswerPart;
    event.totalLength = static_cast<std::int32_t>(length);
    event.receivedLength = static_cast<std::int32_t>(received.size());
    event.answer = received.data();
    Deliver(event);
  }
  return true;
}

bool Link::FlushQueue() {
  for (;;) {
    if (m_sent == m_sending.size()) {
      std::lock_guard lock(m_queueMutex);
      m_sending.clear();
      m_sent = 0;
      if (m_queue.empty()) return true;
      m_sending = std::move(m_queue.front());
      m_queue.pop_front();
      m_queuedBytes -= m_sending.size();
    }
    const ssize_t n =
        ::send(m_socket, m_sending.data() + m_sent, m_sending.size() - m_sent, MSG_NOSIGNAL);
    if (n > 0) {
      m_sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
    m_lastError = errno;
    return false;
  }
}

void Link::Serve() {
  std::string reason;
  if (!HandleFrames(reason)) {
    Close(reason, false, false);
    return;
  }
  while (!m_closing) {
    bool pending = false;
    {
      std::lock_guard lock(m_queueMutex);
      pending = !m_queue.empty() || m_sent < m_sending.size();
    }
    pollfd fds[2] = {{m_socket, static_cast<short>(POLLIN | (pending ? POLLOUT : 0)), 0},
                     {m_wake[0], POLLIN, 0}};
    if (::poll(fds, 2, 1000) < 0 && errno != EINTR) {
      Close("poll: " + ErrorText(errno), false, false);
      return;
    }
    if (fds[1].revents & POLLIN) {
      char drain[64];
      while (::read(m_wake[0], drain, sizeof drain) > 0) {
      }
    }
    if (m_closing) return;
    if (m_dropRequested) {
      Close("连接超时", false, false);
      return;
    }
    if ((pending || (fds[0].revents & POLLOUT)) && !FlushQueue()) {
      Close("发送失败: " + ErrorText(m_lastError), false, false);
      return;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      if (!ReadSome(reason) || !HandleFrames(reason)) {
        Close(reason, false, false);
        return;
      }
    }
  }
}

}  // namespace palomi
