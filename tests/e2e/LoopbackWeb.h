#pragma once
// Web servers on 127.0.0.1 for the end-to-end tests that the terminal reaches as it reaches any site:
// one that serves fixed pages by path (404 for others) and counts what it was asked, and one that
// takes connections and never answers (its port holds every request), which also tells when the
// terminal has let a connection go.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

namespace e2e {

class LoopbackPages {
 public:
  explicit LoopbackPages(std::map<std::string, std::string> pages) : m_pages(std::move(pages)) {
    m_listener = Listen(m_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~LoopbackPages() {
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  int Hits(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_hits[path];
  }
  int AllHits() {
    std::lock_guard lock(m_mutex);
    int all = 0;
    for (const auto& [path, count] : m_hits) all += count;
    return all;
  }

  // A socket listening on a free port of 127.0.0.1; -1 when none.
  static int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      if (fd >= 0) ::close(fd);
      return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
  }

 private:
  void Serve() {
    while (!m_stop) {
      pollfd wait{m_listener, POLLIN, 0};
      if (::poll(&wait, 1, 50) <= 0) continue;
      const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      std::string request;
      char buffer[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd in{client, POLLIN, 0};
        if (::poll(&in, 1, 2000) <= 0) break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      const std::size_t from = request.find(' ');
      const std::string path = from == std::string::npos ? std::string() : request.substr(from + 1, request.find(' ', from + 1) - from - 1);
      {
        std::lock_guard lock(m_mutex);
        ++m_hits[path];
      }
      const auto page = m_pages.find(path);
      const std::string body = page != m_pages.end() ? page->second : std::string();
      const std::string answer = std::string(page != m_pages.end() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                                 "Content-Type: text/html; charset=utf-8\r\nContent-Length: " +
                                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      for (std::size_t sent = 0; sent < answer.size();) {
        const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
      }
      ::close(client);
    }
  }

  std::map<std::string, std::string> m_pages;
  int m_port = 0;
  int m_listener = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::mutex m_mutex;
  std::map<std::string, int> m_hits;
};

// Takes connections into its backlog and never answers.
class SilentListener {
 public:
  SilentListener() { m_listener = LoopbackPages::Listen(m_port); }
  ~SilentListener() {
    for (int fd : m_accepted) ::close(fd);
    ::close(m_listener);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Takes the connections waiting now (their requests stay unanswered); their number.
  int Accept() {
    for (;;) {
      pollfd wait{m_listener, POLLIN, 0};
      if (::poll(&wait, 1, 0) <= 0) break;
      const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) break;
      m_accepted.push_back(fd);
    }
    return static_cast<int>(m_accepted.size());
  }
  // Whether every connection taken has been closed by the terminal (its end read), within the time.
  bool AllClosedWithin(int milliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (int fd : m_accepted) {
      char buffer[4096];
      for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd in{fd, POLLIN, 0};
        if (::poll(&in, 1, static_cast<int>(left)) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;  // the terminal's end
      }
    }
    return true;
  }

 private:
  int m_port = 0;
  int m_listener = -1;
  std::vector<int> m_accepted;
};

}  // namespace e2e
