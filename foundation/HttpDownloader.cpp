#include "foundation/HttpDownloader.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cctype>

#include "foundation/AsciiText.h"
#include "platform/AtomicFile.h"
#include "platform/QueuedCalls.h"

namespace foundation {

namespace {

bool IsWebScheme(const QString& scheme) {
  return scheme.compare("http", Qt::CaseInsensitive) == 0 || scheme.compare("https", Qt::CaseInsensitive) == 0;
}

// The address with "http://" in front when it names no scheme. An address of another scheme
// keeps it, and is refused later.
std::string WithScheme(const std::string& address) {
  const std::string lower = AsciiLower(address);
  if (lower.find("http://") != std::string::npos) return address;
  const std::size_t colon = lower.find("://");
  if (colon != std::string::npos && colon > 0 &&
      std::all_of(lower.begin(), lower.begin() + static_cast<std::ptrdiff_t>(colon),
                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; })) {
    return address;
  }
  return "http://" + address;
}

// Absolute form of a redirect's location: a location without a server part is joined to the
// requested server ('/' between them when it does not begin with one).
QUrl ResolveLocation(const QUrl& requested, const QString& location) {
  const QUrl target(location);
  if (!target.scheme().isEmpty()) return target;
  if (!target.host().isEmpty()) return requested.resolved(target);
  QString origin = requested.scheme() + "://" + requested.authority();
  return QUrl(origin + (location.startsWith('/') ? "" : "/") + location);
}

}  // namespace

CHttpDownloader::CHttpDownloader(DownloadProgressSink* sink, bool useProxy, std::string_view proxyName)
    : m_sink(sink), m_thread(std::make_unique<QThread>()) {
  m_thread->setObjectName("http-download");
  m_context = new QObject;
  m_context->moveToThread(m_thread.get());
  QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
  m_thread->start();
  const QString proxy = QString::fromStdString(std::string(proxyName));
  // The manager is made on the network thread; the wait orders its pointer before every request.
  platform::InvokeAndWait(m_context, [this, useProxy, proxy] {
    m_network = new QNetworkAccessManager(m_context);
    if (useProxy && !proxy.isEmpty()) {
      const QUrl parsed = QUrl::fromUserInput(proxy);
      m_network->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, parsed.host(),
                                        static_cast<quint16>(parsed.port(8080))));
    } else {
      m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
  });
}

CHttpDownloader::~CHttpDownloader() { Close(); }

void CHttpDownloader::Close() {
  if (!m_thread) return;
  m_thread->quit();
  m_thread->wait();
  m_thread.reset();
  m_context = nullptr;  // deleted on the thread's finish
  m_network = nullptr;
}

int CHttpDownloader::DownloadToFile(std::string& address, const std::string& localPath) {
  std::vector<char> body;
  if (GetWithRetries(address, body, m_sink, 1) != HttpRequestResult::kComplete) return 0;
  return WriteBufferToFile(localPath, body) == 0 ? 1 : 0;
}

HttpRequestResult CHttpDownloader::GetWithRetries(std::string& address, std::vector<char>& body,
                                                  DownloadProgressSink* sink, int extraAttempts) {
  HttpRequestResult result = Request(address, body, sink);
  while ((result == HttpRequestResult::kRedirected || result == HttpRequestResult::kRetry) && extraAttempts > 0) {
    --extraAttempts;
    result = Request(address, body, sink);
  }
  return result;
}

HttpRequestResult CHttpDownloader::Request(std::string& address, std::vector<char>& body, DownloadProgressSink* sink) {
  body.clear();
  m_status = 0;
  m_bodyCut = false;
  if (!m_context || !m_network) return HttpRequestResult::kBadAddress;
  if (m_cancel != nullptr && m_cancel->load()) return HttpRequestResult::kFailed;
  HttpRequestResult result = HttpRequestResult::kFailed;
  // The wait orders what the network thread wrote (address, body, status) before the return.
  platform::InvokeAndWait(m_context, [&] { result = RunRequest(address, body, sink); });
  return result;
}

HttpRequestResult CHttpDownloader::RunRequest(std::string& address, std::vector<char>& body,
                                              DownloadProgressSink* sink) {
  address = WithScheme(address);
  const std::string working = address.substr(0, address.find('#'));
  const QUrl url(QString::fromStdString(working), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !IsWebScheme(url.scheme())) return HttpRequestResult::kBadAddress;

  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  request.setTransferTimeout(m_timeoutMs);
  QNetworkReply* reply = m_network->get(request);
  if (!reply) return HttpRequestResult::kBadAddress;

  // The length the body must reach: Content-Length, or with a sink its expected size (1 MiB for
  // a missing or tiny header). Without either the body runs to the end of the connection.
  std::int64_t declared = -1;
  std::int64_t limit = m_maxBodyBytes;
  bool headersSeen = false;
  bool cancelled = false;
  bool tooLarge = false;
  const auto onHeaders = [&] {
    if (headersSeen) return;
    headersSeen = true;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) declared = length.toLongLong();
    if (sink) {
      if (declared <= 200) sink->expectedSize = 1048576;
      if (sink->expectedSize > 0) limit = std::min<std::int64_t>(limit, std::max<std::int64_t>(sink->expectedSize, declared));
    }
  };
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, onHeaders);
  const auto consume = [&] {
    onHeaders();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray chunk = reply->readAll();
    if (status != 200 || cancelled || tooLarge || m_bodyCut) return;
    if (static_cast<std::int64_t>(body.size()) + chunk.size() > limit) {
      if (m_keepPrefix) {
        const std::int64_t room = std::max<std::int64_t>(0, limit - static_cast<std::int64_t>(body.size()));
        body.insert(body.end(), chunk.begin(), chunk.begin() + static_cast<qsizetype>(room));
        m_bodyCut = true;
      } else {
        tooLarge = true;
      }
      reply->abort();
      return;
    }
    body.insert(body.end(), chunk.begin(), chunk.end());
    if (sink && sink->OnProgress(static_cast<std::int64_t>(body.size()), declared > 0 ? declared : limit, 6, 0) != 0) {
      cancelled = true;
      reply->abort();
    }
  };
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, consume);
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Another thread's cancel ends the wait at once: a server that never answers holds nobody.
  QTimer cancelWatch;
  if (m_cancel != nullptr) {
    cancelWatch.setInterval(20);
    QObject::connect(&cancelWatch, &QTimer::timeout, &loop, [&] {
      if (!m_cancel->load() || cancelled) return;
      cancelled = true;
      reply->abort();
    });
    cancelWatch.start();
  }
  if (!reply->isFinished()) loop.exec();
  cancelWatch.stop();
  onHeaders();
  if (reply->bytesAvailable() > 0) consume();

  const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  m_status = statusValue.isValid() ? statusValue.toInt() : 0;
  const QNetworkReply::NetworkError error = reply->error();
  const QString location = reply->rawHeader("Location");
  reply->deleteLater();

  if (m_status == 301 || m_status == 302 || m_status == 303) {
    const QUrl target = ResolveLocation(url, location);
    body.clear();
    if (location.isEmpty() || !target.isValid() || !IsWebScheme(target.scheme())) return HttpRequestResult::kFailed;
    address = target.toString().toStdString();
    return HttpRequestResult::kRedirected;
  }
  if (m_status == 404 || m_status == 408 || m_status == 504) {
    body.clear();
    if (cancelled) return HttpRequestResult::kFailed;
    QThread::msleep(500);
    return HttpRequestResult::kRetry;
  }
  // A body cut at the bound on purpose ends in the abort that stopped it.
  const bool complete = m_status == 200 && !cancelled && !tooLarge &&
                        (m_bodyCut ? true
                                   : error == QNetworkReply::NoError &&
                                         (declared < 0 || static_cast<std::int64_t>(body.size()) == declared));
  if (!complete) {
    body.clear();
    return HttpRequestResult::kFailed;
  }
  return HttpRequestResult::kComplete;
}

int WriteBufferToFile(const std::string& path, const std::vector<char>& body) {
  const std::string target = path.substr(0, path.find('#'));
  if (target.empty()) return 2;
  return platform::WriteFileAtomically(target, std::string_view(body.data(), body.size())) ? 0 : 2;
}

std::string StripFileNameChars(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos) out += c;
  }
  return out;
}

std::string JoinPathParts(std::string_view path, int parts) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  const std::string_view title = dot == std::string_view::npos ? name : name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  std::string out;  // paths here have no drive part
  if (parts & kPathFolder) out += folder;
  if (parts & kPathTitle) out += title;
  if (parts & kPathExtension) out += extension;
  return out;
}

std::string MakeUniqueDownloadName(std::string_view folder, std::string_view title, int& counter, bool numbered) {
  const auto make = [&](bool withNumber) {
    return std::string(folder) + std::string(title) + (withNumber ? "-" + std::to_string(counter) : "") + ".txt";
  };
  if (!numbered) counter = 0;
  std::string candidate = make(numbered);
  while (QFileInfo::exists(QString::fromStdString(candidate))) {
    ++counter;
    candidate = make(true);
  }
  return candidate;
}

void GetLocalNameForAddress(std::string& address, std::string& name, std::map<std::string, std::string>& names,
                            bool isPage, int& nameCounter) {
  const QUrl url(QString::fromStdString(WithScheme(address)));
  name = StripFileNameChars(JoinPathParts(url.path().toStdString(), kPathTitle | kPathExtension));
  if (name.empty()) name = isPage ? "index.htm" : "unknown.fil";
  const std::string extension = AsciiLower(JoinPathParts(name, kPathExtension));
  if (isPage && extension != ".htm" && extension != ".html" && name.find('#') == std::string::npos) name += ".htm";
  const std::string key = AsciiLower(address);
  address = key;
  const auto found = names.find(key);
  if (found != names.end()) {
    name = found->second;
    return;
  }
  const std::string lowerName = AsciiLower(name);
  const bool taken = std::any_of(names.begin(), names.end(), [&](const auto& entry) { return AsciiLower(entry.second) == lowerName; });
  if (taken) {
    ++nameCounter;
    const std::string suffix = "__" + std::to_string(nameCounter);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
      name += suffix;
    } else {
      name.insert(dot, suffix);
    }
  }
  names[key] = name;
}

std::string GetHttpStatusText(int status) {
  if (status >= 301 && status <= 303) return "Redirected, but not found";
  if (status == 400 || status == 404 || status == 410) return "Page or file not found";
  if (status >= 401 && status <= 403) return "Access denied";
  if (status == 407) return "Proxy authentication required";
  if (status == 408 || status == 504) return "Timed out on request";
  return "Network error " + std::to_string(status);
}

}  // namespace foundation
