// The HTTP/1.0 download client against a web server on the loopback address: addresses taken apart,
// a body delivered to a window, failures retried, a stalled server given up, one fetch at a time.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QtCore/QCoreApplication>

#include "childframe/HttpDownload.h"
#include "platform/Window.h"
#include "tests/platform/EventPump.h"

namespace {

using childframe::HttpLimits;

// What the server does with one connection after it read the request.
using Script = std::function<void(int fd)>;

void SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// A web server on 127.0.0.1 that runs the script on every connection and keeps each request.
class LoopbackWebServer {
 public:
  explicit LoopbackWebServer(Script script) : m_script(std::move(script)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 16);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
  }
  ~LoopbackWebServer() {
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
  }
  int Port() const { return m_port; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  std::size_t RequestCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
  }

 private:
  void Run() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd r{fd, POLLIN, 0};
        if (::poll(&r, 1, 2000) <= 0) break;
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
      }
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(request);
      }
      m_script(fd);
      ::close(fd);
    }
  }

  Script m_script;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::mutex m_mutex;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

// Lets a stalling server script end when the test leaves, however it leaves.
struct Release {
  std::atomic<bool>& flag;
  ~Release() { flag = true; }
};

// A window that keeps what each delivery brought.
class DeliveryWindow : public platform::Window {
 public:
  static constexpr platform::MessageId kMessage = platform::kMsgUser + 61;
  struct Delivery {
    platform::WParam wParam = 0;
    std::string header;
    std::string body;
    std::int32_t length = 0;
    bool terminated = false;
  };
  std::vector<Delivery> deliveries;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != kMessage) return platform::Window::OnMessage(message, wParam, lParam);
    const auto* result = reinterpret_cast<const childframe::HttpResult*>(lParam);
    Delivery delivery;
    delivery.wParam = wParam;
    delivery.header = result->header;
    delivery.body.assign(result->body, static_cast<std::size_t>(result->length));
    delivery.length = result->length;
    delivery.terminated = result->body[result->length] == '\0';
    deliveries.push_back(delivery);
    return 0;
  }
};

// Shortened waits for the tests; the bounds before come back at the end.
class HttpDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpLimits limits;
    limits.stallTimeoutMs = 300;
    limits.retryDelayMs = 10;
    m_before = childframe::SetHttpDownloadLimits(limits);
  }
  void TearDown() override {
    ASSERT_TRUE(testpump::PumpUntil([] { return !childframe::IsHttpDownloadBusy(); }));
    childframe::SetHttpDownloadLimits(m_before);
  }
  HttpLimits m_before;
};

const std::string kOkHeader = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n";

TEST(HttpUrlSplit, SchemeHostPortAndPath) {
  struct Case {
    const char* address;
    const char* scheme;
    const char* host;
    const char* path;
    std::uint16_t port;
  };
  const Case cases[] = {
      {"http://www.example.test/Dir/File.fun", "HTTP", "WWW.EXAMPLE.TEST", "/Dir/File.fun", 80},
      {"HTTP://WWW.EXAMPLE.TEST/Dir/File.fun", "HTTP", "WWW.EXAMPLE.TEST", "/Dir/File.fun", 80},
      {"http://host.test", "HTTP", "HOST.TEST", "", 80},
      {"http://host.test:8080/a?b=C", "HTTP", "HOST.TEST", "/a?b=C", 8080},
      {"host.test/x", "HTTP", "HOST.TEST", "/x", 80},
      {"ftp://host.test/x", "FTP", "HOST.TEST", "/x", 80},
  };
  for (const Case& c : cases) {
    const childframe::HttpAddress parts = childframe::SplitHttpUrl(c.address);
    EXPECT_EQ(parts.scheme, c.scheme) << c.address;
    EXPECT_EQ(parts.host, c.host) << c.address;
    EXPECT_EQ(parts.path, c.path) << c.address;
    EXPECT_EQ(parts.port, c.port) << c.address;
  }
}

TEST(HttpUrlSplit, RequestLinesAndHostWithoutPort) {
  const std::string request = childframe::BuildHttpRequest(childframe::SplitHttpUrl("http://host.test:8080"), {}, {});
  EXPECT_EQ(request.rfind("GET / HTTP/1.0\r\n", 0), 0U) << request;
  EXPECT_NE(request.find("\r\nHost: HOST.TEST\r\n"), std::string::npos) << request;
  EXPECT_EQ(request.find("Content-Length"), std::string::npos);
  EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
  const std::string body = "a=1";
  const std::string post = childframe::BuildHttpRequest(childframe::SplitHttpUrl("http://h/p"), "X-One: 1\r\n",
                                                        std::as_bytes(std::span(body)));
  EXPECT_EQ(post.rfind("POST /p HTTP/1.0\r\n", 0), 0U);
  EXPECT_NE(post.find("Content-Length: 3\r\nHost: H\r\nX-One: 1\r\n\r\na=1"), std::string::npos) << post;
}

TEST_F(HttpDownloadTest, BodyDeliveredToTheWindowOnTheUserInterfaceThread) {
  // The header arrives in small pieces; the body is everything up to the close.
  LoopbackWebServer server([](int fd) {
    for (char c : kOkHeader) SendAll(fd, std::string(1, c));
    SendAll(fd, "[MA2]\r\nX:MA(C,2);\r\n");
  });
  DeliveryWindow window;
  const std::string address = "http://localhost:" + std::to_string(server.Port()) + "/Formula/New.FUN";
  ASSERT_TRUE(childframe::StartHttpDownload(address, "fun.fun", "other", 10001, window.Handle(),
                                            DeliveryWindow::kMessage));
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.deliveries.empty(); }));
  const DeliveryWindow::Delivery& delivery = window.deliveries.front();
  EXPECT_EQ(delivery.wParam, 10001U);
  EXPECT_EQ(delivery.header, kOkHeader);
  EXPECT_EQ(delivery.body, "[MA2]\r\nX:MA(C,2);\r\n");
  EXPECT_EQ(delivery.length, 19);
  EXPECT_TRUE(delivery.terminated);
  const std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].rfind("GET /Formula/New.FUN HTTP/1.0\r\n", 0), 0U) << requests[0];
  EXPECT_NE(requests[0].find("\r\nHost: LOCALHOST\r\n"), std::string::npos) << requests[0];
}

TEST_F(HttpDownloadTest, FailedFetchesAreRetriedTenTimesAndDeliverNothing) {
  struct Case {
    const char* name;
    std::string answer;
  };
  const Case cases[] = {
      {"not found", "HTTP/1.0 404 Not Found\r\n\r\nmissing"},
      {"moved", "HTTP/1.1 301 Moved Permanently\r\nLocation: /x\r\n\r\n"},
      {"closed after the header", kOkHeader},
  };
  for (const Case& c : cases) {
    const std::string answer = c.answer;
    LoopbackWebServer server([answer](int fd) { SendAll(fd, answer); });
    DeliveryWindow window;
    ASSERT_TRUE(childframe::StartHttpDownload("http://127.0.0.1:" + std::to_string(server.Port()) + "/f", "fun.fun", "",
                                              10001, window.Handle(), DeliveryWindow::kMessage))
        << c.name;
    ASSERT_TRUE(testpump::PumpUntil([] { return !childframe::IsHttpDownloadBusy(); })) << c.name;
    EXPECT_EQ(server.RequestCount(), 10U) << c.name;
    QCoreApplication::processEvents();  // a delivery is queued before the worker goes idle
    EXPECT_TRUE(window.deliveries.empty()) << c.name;
  }
}

TEST_F(HttpDownloadTest, ExchangeFailuresNameTheirReason) {
  std::atomic<bool> release{false};
  LoopbackWebServer stalling([&](int fd) {
    SendAll(fd, "HTTP/1.0 200 OK\r\n");  // then nothing, until the test ends
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  LoopbackWebServer header([](int fd) { SendAll(fd, kOkHeader); });
  LoopbackWebServer status([](int fd) { SendAll(fd, "HTTP/1.0 404 Not Found\r\n\r\nbody"); });
  Release releaseAtEnd{release};
  HttpLimits limits;
  limits.stallTimeoutMs = 200;
  struct Case {
    std::string address;
    const char* error;
  };
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(stalling.Port()) + "/", childframe::kHttpStalledText},
      {"http://127.0.0.1:" + std::to_string(header.Port()) + "/", childframe::kHttpBadLengthText},
      {"http://127.0.0.1:" + std::to_string(status.Port()) + "/", childframe::kHttpBadStatusText},
      {"https://127.0.0.1/", childframe::kHttpBadSchemeText},
      {"http://127.0.0.1:1/", childframe::kHttpNoNetworkText},
  };
  for (const Case& c : cases) {
    childframe::HttpFetchResult result;
    std::string error;
    EXPECT_EQ(childframe::HttpGetFile(c.address, {}, {}, result, &error, limits), 1) << c.address;
    EXPECT_EQ(error, c.error) << c.address;
  }
}

TEST_F(HttpDownloadTest, OversizedBodyIsRefused) {
  LoopbackWebServer server([](int fd) { SendAll(fd, kOkHeader + std::string(5000, 'x')); });
  HttpLimits limits;
  limits.maxBodyBytes = 4096;
  childframe::HttpFetchResult result;
  std::string error;
  EXPECT_EQ(childframe::HttpGetFile("http://127.0.0.1:" + std::to_string(server.Port()) + "/", {}, {}, result, &error,
                                    limits),
            1);
  EXPECT_EQ(error, childframe::kHttpTooLargeText);
}

TEST_F(HttpDownloadTest, SecondDownloadWhileOneRunsIsDropped) {
  std::atomic<bool> release{false};
  LoopbackWebServer server([&](int fd) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SendAll(fd, kOkHeader + "body");
  });
  Release releaseAtEnd{release};
  DeliveryWindow window;
  const std::string address = "http://127.0.0.1:" + std::to_string(server.Port()) + "/a";
  ASSERT_TRUE(childframe::StartHttpDownload(address, "fun.fun", "", 1, window.Handle(), DeliveryWindow::kMessage));
  EXPECT_TRUE(childframe::IsHttpDownloadBusy());
  EXPECT_FALSE(childframe::StartHttpDownload(address, "fun.fun", "", 2, window.Handle(), DeliveryWindow::kMessage));
  release = true;
  ASSERT_TRUE(testpump::PumpUntil([&] { return !window.deliveries.empty(); }));
  EXPECT_EQ(window.deliveries.front().wParam, 1U);
  EXPECT_EQ(server.RequestCount(), 1U);
  // Idle again: the next download runs.
  ASSERT_TRUE(testpump::PumpUntil([] { return !childframe::IsHttpDownloadBusy(); }));
  EXPECT_TRUE(childframe::StartHttpDownload(address, "fun.fun", "", 3, window.Handle(), DeliveryWindow::kMessage));
  ASSERT_TRUE(testpump::PumpUntil([&] { return window.deliveries.size() == 2; }));
  EXPECT_FALSE(childframe::StartHttpDownload("", "fun.fun", "", 4, window.Handle(), DeliveryWindow::kMessage));
}

}  // namespace
