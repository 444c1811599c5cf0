#pragma once
// A small quote-server stand-in on the loopback address for the communication library's tests:
// it accepts connections one after another and runs the test's script on each.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "outside/Palomi/WireFrame.h"

namespace looptest {

// One accepted connection as a script sees it.
class Peer {
 public:
  explicit Peer(int fd) : m_fd(fd) {}
  bool Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // The next frame from the client; false on close, a broken stream or after timeoutMs.
  bool Receive(palomi::Frame& frame, int timeoutMs = 5000) {
    while (!m_decoder.HasFrame()) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      std::byte buffer[65536];
      const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      if (m_decoder.Feed(std::span<const std::byte>(buffer, static_cast<std::size_t>(n))) !=
          palomi::FrameDecoder::Status::kOk) {
        return false;
      }
    }
    frame = m_decoder.Take();
    return true;
  }
  // Reads and drops whatever the client sends until it closes the connection; false after
  // timeoutMs without that.
  bool WaitForClose(int timeoutMs = 5000) {
    for (;;) {
      pollfd p{m_fd, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) <= 0) return false;
      std::byte buffer[65536];
      if (::recv(m_fd, buffer, sizeof buffer, 0) <= 0) return true;
    }
  }
  // Reads the login frame and answers it with `answer` as the login answer payload.
  bool AcceptLogin(const std::string& answer, palomi::LoginRequest* login = nullptr) {
    palomi::Frame frame;
    if (!Receive(frame) || frame.kind != palomi::FrameKind::kLogin) return false;
    palomi::LoginRequest request;
    if (!palomi::DecodeLoginRequest(frame.payload, request)) return false;
    if (login) *login = request;
    return Send(palomi::EncodeFrame(palomi::FrameKind::kLoginAnswer, answer));
  }

 private:
  int m_fd;
  palomi::FrameDecoder m_decoder;
};

using Script = std::function<void(Peer& peer, int connectionIndex)>;

class LoopbackServer {
 public:
  explicit LoopbackServer(Script script) : m_script(std::move(script)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 8);
    socklen_t len = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &len);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
  }
  ~LoopbackServer() { Stop(); }

  int Port() const { return m_port; }
  int Accepted() const { return m_accepted.load(); }
  void Stop() {
    m_stop = true;
    // Wakes a script that waits on its connection.
    const int active = m_active.load();
    if (active >= 0) ::shutdown(active, SHUT_RDWR);
    if (m_thread.joinable()) m_thread.join();
    if (m_listen >= 0) ::close(m_listen);
    m_listen = -1;
  }

 private:
  void Run() {
    int index = 0;
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++m_accepted;
      m_active = fd;
      if (!m_stop) {
        Peer peer(fd);
        m_script(peer, index++);
      }
      m_active = -1;
      ::close(fd);
    }
  }

  Script m_script;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_accepted{0};
  std::atomic<int> m_active{-1};
  std::thread m_thread;
};

}  // namespace looptest
