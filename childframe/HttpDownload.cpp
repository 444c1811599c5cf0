#include "childframe/HttpDownload.h"

#include <QtNetwork/QTcpSocket>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Threads.h"

namespace childframe {
namespace {

constexpr std::size_t kSchemeChars = 19;
constexpr std::size_t kHostChars = 127;
constexpr std::size_t kPathChars = 2047;
constexpr std::size_t kBodyBlock = 1023;

std::atomic<bool> g_downloadBusy{false};

std::mutex& LimitsMutex() {
  static std::mutex mutex;
  return mutex;
}

HttpLimits& DownloadLimits() {
  static HttpLimits limits;
  return limits;
}

// Trace lines go to the console when the program has one, and nowhere otherwise.
void Trace(std::string_view line) {
  static const bool console = ::isatty(STDOUT_FILENO) == 1;
  if (!console) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

bool IsHostChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) != 0 || c == '-' || c == '.' || c == ':';
}

int Fail(std::string* error, const char* text) {
  if (error != nullptr) *error = text;
  return 1;
}

// How a wait for more bytes ended.
enum class ReadWait : std::uint8_t { kMore, kClosed, kStalled };

ReadWait WaitForBytes(QTcpSocket& socket, int timeoutMs) {
  if (socket.bytesAvailable() > 0) return ReadWait::kMore;
  if (socket.state() != QAbstractSocket::ConnectedState) return ReadWait::kClosed;
  if (socket.waitForReadyRead(timeoutMs)) return ReadWait::kMore;
  if (socket.bytesAvailable() > 0) return ReadWait::kMore;
  return socket.error() == QAbstractSocket::SocketTimeoutError ? ReadWait::kStalled : ReadWait::kClosed;
}

}  // namespace

HttpAddress SplitHttpUrl(std::string_view address) {
  HttpAddress parts;
  Trace("begin\r\n");
  // Scheme, host and port come from the upper-cased copy, the path from the address as given.
  const std::string upper = Upper(address);
  std::size_t at = 0;
  Trace("begin1\r\n");
  const std::size_t colon = upper.find(':');
  if (colon != std::string::npos) {
    parts.scheme = upper.substr(0, std::min(colon, kSchemeChars));
    at = colon + 1;
  } else {
    parts.scheme = "HTTP";
  }
  Trace("begin2\r\n");
  if (upper.compare(at, 2, "//") == 0) at += 2;
  Trace("begin3\r\n");
  std::size_t end = at;
  while (end < upper.size() && IsHostChar(upper[end])) ++end;
  parts.host = upper.substr(at, std::min(end - at, kHostChars));
  Trace("begin4\r\n");
  parts.path = std::string(address.substr(end, kPathChars));
  const std::size_t portAt = parts.host.find(':');
  if (portAt != std::string::npos) {
    unsigned port = 0;
    for (std::size_t i = portAt + 1; i < parts.host.size() && std::isdigit(static_cast<unsigned char>(parts.host[i])); ++i) {
      port = port * 10 + static_cast<unsigned>(parts.host[i] - '0');
      if (port > 65535) break;
    }
    parts.port = static_cast<std::uint16_t>(port <= 65535 ? port : 0);
    parts.host.resize(portAt);
  }
  Trace("begin5\r\n");
  return parts;
}

std::string BuildHttpRequest(const HttpAddress& address, std::string_view extraHeaders,
                             std::span<const std::byte> body) {
  std::string request = body.empty() ? "GET " : "POST ";
  request += address.path.empty() ? "/" : address.path;
  request += " HTTP/1.0\r\n";
  request +=
      "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/vnd.ms-excel, "
      "application/msword, application/vnd.ms-powerpoint, */*\r\n";
  request += "Accept-Language: en-us\r\n";
  // The body is taken as the server sends it, undecoded: no compressed coding is asked for.
  request += "Accept-Encoding: identity\r\n";
  request += "User-Agent: Mozilla/4.0\r\n";
  if (!body.empty()) request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Host: " + address.host + "\r\n";
  request += extraHeaders;
  request += "\r\n";
  request.append(reinterpret_cast<const char*>(body.data()), body.size());
  return request;
}

int HttpGetFile(std::string_view address, std::string_view extraHeaders, std::span<const std::byte> body,
                HttpFetchResult& result, std::string* error, const HttpLimits& limits) {
  result = HttpFetchResult();
  const HttpAddress parts = SplitHttpUrl(address);
  if (parts.scheme != "HTTP") return Fail(error, kHttpBadSchemeText);
  Trace(parts.scheme + "\r\n");
  if (parts.host.empty() || parts.port == 0) return Fail(error, kHttpNoNetworkText);
  QTcpSocket socket;
  socket.connectToHost(QString::fromStdString(parts.host), parts.port, QIODevice::ReadWrite,
                       QAbstractSocket::IPv4Protocol);
  if (!socket.waitForConnected(limits.connectTimeoutMs)) return Fail(error, kHttpNoNetworkText);
  Trace("deal 1...\r\n");
  const std::string request = BuildHttpRequest(parts, extraHeaders, body);
  if (socket.write(request.data(), static_cast<qint64>(request.size())) != static_cast<qint64>(request.size())) {
    return Fail(error, kHttpNoNetworkText);
  }
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(limits.stallTimeoutMs)) {
      return Fail(error, socket.error() == QAbstractSocket::SocketTimeoutError ? kHttpStalledText : kHttpNoNetworkText);
    }
  }
  Trace("deal 2...\r\n");
  // The header, byte by byte up to the first empty line (CR not counted).
  int lineLength = 0;
  bool headerEnded = false;
  while (!headerEnded) {
    const ReadWait wait = WaitForBytes(socket, limits.stallTimeoutMs);
    if (wait == ReadWait::kStalled) return Fail(error, kHttpStalledText);
    if (wait == ReadWait::kClosed) break;
    char c = 0;
    while (!headerEnded && socket.getChar(&c)) {
      result.header.push_back(c);
      if (result.header.size() > limits.maxHeaderBytes) return Fail(error, kHttpTooLargeText);
      if (c == '\n') {
        headerEnded = lineLength == 0;
        lineLength = 0;
      } else if (c != '\r') {
        ++lineLength;
      }
    }
  }
  Trace("deal 3...");
  const std::string upperHeader = Upper(result.header);
  Trace(upperHeader);
  if (upperHeader.find("HTTP/1.1 200 OK") == std::string::npos &&
      upperHeader.find("HTTP/1.0 200 OK") == std::string::npos) {
    return Fail(error, kHttpBadStatusText);
  }
  Trace("deal 4...\r\n");
  for (;;) {
    const ReadWait wait = WaitForBytes(socket, limits.stallTimeoutMs);
    if (wait == ReadWait::kStalled) return Fail(error, kHttpStalledText);
    if (wait == ReadWait::kClosed) break;
    char block[kBodyBlock];
    const qint64 n = socket.read(block, sizeof block);
    if (n < 0) break;
    if (result.body.size() + static_cast<std::size_t>(n) > limits.maxBodyBytes) return Fail(error, kHttpTooLargeText);
    result.body.insert(result.body.end(), block, block + n);
  }
  Trace("deal 5...\r\n");
  socket.abort();
  if (result.body.empty()) return Fail(error, kHttpBadLengthText);
  Trace("deal OK...\r\n");
  return 0;
}

bool StartHttpDownload(std::string address, std::string saveName, std::string otherName, platform::WParam wParam,
                       platform::WindowHandle window, platform::MessageId message) {
  Trace("开始下载\r\n");
  if (address.empty() || saveName.empty()) return false;
  // One fetch at a time: the flag is taken here, on the caller's thread, before any worker exists.
  bool idle = false;
  if (!g_downloadBusy.compare_exchange_strong(idle, true)) return false;
  const bool started = platform::StartDetachedThread([address = std::move(address), saveName = std::move(saveName),
                                                      otherName = std::move(otherName), wParam, window, message] {
    HttpLimits limits;
    {
      std::lock_guard<std::mutex> lock(LimitsMutex());
      limits = DownloadLimits();
    }
    auto fetched = std::make_shared<HttpFetchResult>();
    bool ok = false;
    for (int attempt = 0; attempt < limits.attempts && !ok; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(limits.retryDelayMs));
      Trace("HttpDownLoad-begin\r\n");
      Trace("Download File：" + address + "\r\n");
      Trace("Save File：" + saveName + "\r\n");
      Trace("For Download File：" + otherName + "\r\n");
      std::string error;
      ok = HttpGetFile(address, {}, {}, *fetched, &error, limits) == 0;
      if (!ok) Trace(error);
    }
    if (ok) {
      // The window's message runs on the user-interface thread, which owns the bytes from here on.
      platform::PostToUiThread([fetched, wParam, window, message] {
        if (!platform::IsWindowAlive(window)) return;
        fetched->body.push_back('\0');
        HttpResult delivered;
        delivered.header = fetched->header.c_str();
        delivered.body = fetched->body.data();
        delivered.length = static_cast<std::int32_t>(fetched->body.size() - 1);
        platform::SendMessage(window, message, wParam, reinterpret_cast<platform::LParam>(&delivered));
      });
    }
    g_downloadBusy.store(false);
  });
  if (!started) g_downloadBusy.store(false);
  return started;
}

bool IsHttpDownloadBusy() { return g_downloadBusy.load(); }

HttpLimits SetHttpDownloadLimits(const HttpLimits& limits) {
  std::lock_guard<std::mutex> lock(LimitsMutex());
  HttpLimits before = DownloadLimits();
  DownloadLimits() = limits;
  return before;
}

}  // namespace childframe
