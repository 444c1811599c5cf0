#pragma once
// CHttpDownloader: fetches one document over HTTP into memory or a local file. The transfer runs
// on a network thread of the downloader's own; the caller's thread blocks until the document is
// complete or the attempt has failed, so callers are worker threads (the news-feed reader's), never
// the user-interface thread.
//
// A body counts as received only when it is complete: as long as its "Content-Length" says, or,
// without that header, up to the normal end of the connection. A body cut short, a transfer that
// stalls longer than the time-out, or one larger than the size bound fails. Redirects are followed
// only to http and https addresses.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QThread;
class QNetworkAccessManager;

namespace foundation {

enum class HttpRequestResult {
  kComplete = 0,    // the body was read completely
  kBadAddress = 1,  // the address cannot be parsed or the request cannot be made
  kRedirected = 3,  // the caller's address now holds the new location
  kFailed = 4,      // any other status, an incomplete body, a time-out or a cancel
  kRetry = 6,       // status 404, 408 or 504: worth one more attempt
};

// Progress of a transfer, supplied by the caller.
class DownloadProgressSink {
 public:
  virtual ~DownloadProgressSink() = default;
  // Called with the bytes received so far and the total expected; non-zero cancels.
  virtual int OnProgress(std::int64_t received, std::int64_t total, int code, int extra) = 0;
  // The size the caller expects (0 or less: unknown).
  std::int32_t expectedSize = 0;
};

class CHttpDownloader {
 public:
  // proxyName "host:port" is used when useProxy is set.
  explicit CHttpDownloader(DownloadProgressSink* sink = nullptr, bool useProxy = false,
                           std::string_view proxyName = {});
  ~CHttpDownloader();
  CHttpDownloader(const CHttpDownloader&) = delete;
  CHttpDownloader& operator=(const CHttpDownloader&) = delete;

  // Ends the network thread; later requests fail with kBadAddress.
  void Close();

  // Fetches the address (one extra attempt) and writes the body to localPath (cut at its first
  // '#'). 1 when both worked, else 0; a failed fetch writes nothing.
  int DownloadToFile(std::string& address, const std::string& localPath);
  // Request, repeated while the result is kRedirected or kRetry and extra attempts remain.
  HttpRequestResult GetWithRetries(std::string& address, std::vector<char>& body, DownloadProgressSink* sink,
                                   int extraAttempts);
  // One GET of the address into body (emptied first).
  HttpRequestResult Request(std::string& address, std::vector<char>& body, DownloadProgressSink* sink);

  // The HTTP status of the last request (0 when none came).
  int LastStatus() const { return m_status; }
  // Longest wait for the connection or for the next bytes of a transfer.
  void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
  // Largest body accepted.
  void SetMaxBodyBytes(std::int64_t bytes) { m_maxBodyBytes = bytes; }
  // With this set, a body larger than the bound is not a failure: its first bytes up to the bound
  // are kept, the transfer stops there and the request is complete, with LastBodyCut() true.
  void SetKeepPrefixOfLargerBody(bool on) { m_keepPrefix = on; }
  bool LastBodyCut() const { return m_bodyCut; }
  // A flag another thread sets to end the transfer under way (and refuse the next) at once: the
  // request is aborted within some 20 ms, wherever it waits. Null: none. The flag must outlive the
  // downloader's requests.
  void SetCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }
  // The counter that keeps local names apart (GetLocalNameForAddress).
  int& NameCounter() { return m_nameCounter; }

 private:
  HttpRequestResult RunRequest(std::string& address, std::vector<char>& body, DownloadProgressSink* sink);

  DownloadProgressSink* m_sink = nullptr;
  std::unique_ptr<QThread> m_thread;
  QObject* m_context = nullptr;             // lives on the network thread
  QNetworkAccessManager* m_network = nullptr;  // lives on the network thread
  int m_status = 0;
  int m_timeoutMs = 30000;
  std::int64_t m_maxBodyBytes = std::int64_t{64} << 20;
  bool m_keepPrefix = false;
  bool m_bodyCut = false;
  const std::atomic<bool>* m_cancel = nullptr;
  int m_nameCounter = 0;
};

// Writes the bytes to path cut at its first '#': 0 on success, 2 when it cannot be written.
int WriteBufferToFile(const std::string& path, const std::vector<char>& body);

// The text without the characters \ / : * ? " < > |.
std::string StripFileNameChars(std::string_view text);
// Bits of JoinPathParts: drive, folder, title, extension.
inline constexpr int kPathDrive = 1;
inline constexpr int kPathFolder = 2;
inline constexpr int kPathTitle = 4;
inline constexpr int kPathExtension = 8;
std::string JoinPathParts(std::string_view path, int parts);
// "<folder><title>.txt", or numbered "<folder><title>-<n>.txt", the first one no file has.
std::string MakeUniqueDownloadName(std::string_view folder, std::string_view title, int& counter, bool numbered);
// The local file name for an address (see the implementation); names maps lower-case addresses
// to their names so far.
void GetLocalNameForAddress(std::string& address, std::string& name, std::map<std::string, std::string>& names,
                            bool isPage, int& nameCounter);
std::string GetHttpStatusText(int status);

}  // namespace foundation
