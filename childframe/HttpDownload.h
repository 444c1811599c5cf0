#pragma once
// The HTTP/1.0 download client: fetches one resource from a web server on a worker thread of its
// own and hands the bytes to a window. One fetch runs at a time (a download asked for while one
// runs is dropped); a failed fetch is tried again, up to ten attempts 300 ms apart. The client
// writes no file: the receiving window gets the header and body while its message runs.
//
// The worker never waits for the user-interface thread: it queues the delivery, which runs the
// window's message there with a result that lives until the message returns.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "childframe/DownloadMessage.h"
#include "platform/Messages.h"

namespace childframe {

// An address taken apart: the scheme and the host upper-cased, the path as given (empty when the
// address names none), the port 80 unless the host names one.
struct HttpAddress {
  std::string scheme;
  std::string host;
  std::string path;
  std::uint16_t port = 80;
};
HttpAddress SplitHttpUrl(std::string_view address);

// The request bytes for an address: GET, or POST with a body; the extra header text goes verbatim
// after the Host line.
std::string BuildHttpRequest(const HttpAddress& address, std::string_view extraHeaders,
                             std::span<const std::byte> body);

// Failure texts of one exchange.
inline constexpr const char* kHttpBadSchemeText = "strcmp protocol,HTTP failed\r\n";
inline constexpr const char* kHttpNoSocketText = "socket AF_INET, SOCK_STREAM, 0 failed\r\n";
inline constexpr const char* kHttpNoNetworkText = "请检查网络是否正常。";
inline constexpr const char* kHttpBadStatusText = "数据传输断开，请重试！";
inline constexpr const char* kHttpBadLengthText = "length error...\r\n";
// A server that stops sending, or sends more than the bounds allow.
inline constexpr const char* kHttpStalledText = "数据传输超时，请重试！";
inline constexpr const char* kHttpTooLargeText = "数据过大，已放弃。";

// Bounds of an exchange and of the worker's attempts.
struct HttpLimits {
  int connectTimeoutMs = 10000;
  // Longest silence of the server while the answer is read.
  int stallTimeoutMs = 15000;
  std::size_t maxHeaderBytes = std::size_t{64} << 10;
  std::size_t maxBodyBytes = std::size_t{16} << 20;
  int attempts = 10;
  int retryDelayMs = 300;
};

// What one exchange received.
struct HttpFetchResult {
  std::string header;            // status line to the blank line, CR LF included
  std::vector<char> body;        // every byte up to the end of the connection
};

// One request and answer on one connection: 0 on success, 1 on failure (with the failure text in
// error when given).
int HttpGetFile(std::string_view address, std::string_view extraHeaders, std::span<const std::byte> body,
                HttpFetchResult& result, std::string* error, const HttpLimits& limits = {});

// Starts the worker for one download. Once the fetch succeeded, the window gets the message on the
// user-interface thread with wParam and, as lParam, an HttpResult (DownloadMessage.h) whose header
// and body are each followed by a zero byte that the length does not count. false when the address
// or the save name is empty or the worker cannot start. The names are traced only.
bool StartHttpDownload(std::string address, std::string saveName, std::string otherName, platform::WParam wParam,
                       platform::WindowHandle window, platform::MessageId message);
// Whether a download is being fetched.
bool IsHttpDownloadBusy();
// The bounds the workers use (tests shorten the waits); returns the ones before.
HttpLimits SetHttpDownloadLimits(const HttpLimits& limits);

}  // namespace childframe
