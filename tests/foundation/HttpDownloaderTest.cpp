// The HTTP downloader against an HTTP server on the loopback address, run by the test on a
// thread of its own: complete bodies, redirects, missing documents, bodies cut short, servers
// that never answer, and the local names of downloaded documents.

#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <atomic>
#include <future>
#include <map>
#include <mutex>

#include "foundation/HttpDownloader.h"
#include "tests/support/TestFolder.h"

using namespace foundation;

namespace {

// Answers by path: "/ok" (200 with a length), "/nolength" (200 to the end of the connection),
// "/moved" (302 to the relative "ok"), "/elsewhere" (302 to a file address), "/missing" (404),
// "/short" (a length of 100 and 10 bytes), "/silent" (never answers).
class LoopbackHttpServer : public QThread {
 public:
  LoopbackHttpServer() {
    start();
    m_port = m_ready.get_future().get();
  }
  ~LoopbackHttpServer() override {
    quit();
    wait();
    // QThread::wait synchronises inside Qt, where ThreadSanitizer cannot see it; the thread's
    // last use of the counts was under this lock, so taking it orders that use before their end.
    std::lock_guard lock(m_mutex);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  int Hits(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_hits[path];
  }

 protected:
  void run() override {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        socket->setParent(&server);
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
          request->append(socket->readAll());
          if (!request->contains("\r\n\r\n")) return;
          const QByteArray path = request->split(' ').value(1);
          {
            std::lock_guard lock(m_mutex);
            ++m_hits[path.toStdString()];
          }
          Answer(socket, path);
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  static void Answer(QTcpSocket* socket, const QByteArray& path) {
    if (path == "/silent") return;
    QByteArray answer;
    if (path == "/ok") {
      answer = "HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nhello world";
    } else if (path == "/nolength") {
      answer = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nto the end";
    } else if (path == "/moved") {
      answer = "HTTP/1.1 302 Found\r\nLocation: ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (path == "/elsewhere") {
      answer = "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (path == "/short") {
      answer = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789";
    } else {
      answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    socket->write(answer);
    socket->disconnectFromHost();
  }

  std::promise<quint16> m_ready;
  quint16 m_port = 0;
  std::mutex m_mutex;
  std::map<std::string, int> m_hits;
};

class CountingSink : public DownloadProgressSink {
 public:
  int OnProgress(std::int64_t received, std::int64_t total, int, int) override {
    last = received;
    return received >= cancelAt ? 1 : 0;
  }
  std::int64_t last = 0;
  std::int64_t cancelAt = 1 << 30;
};

TEST(HttpDownloader, DownloadsAgainstALoopbackServer) {
  LoopbackHttpServer server;
  CHttpDownloader downloader;
  downloader.SetTimeout(2000);
  const std::string folder = testsupport::ProgramFolder();
  struct Case {
    const char* path;
    int result;       // of DownloadToFile
    const char* body; // written, when result is 1
    int requests;     // that reached the server for this path; 0: one or more (see below)
  };
  const Case cases[] = {
      {"/ok", 1, "hello world", 1},
      // The HTTP layer under the downloader may send the GET once more on a fresh connection when
      // the server's close overtakes its reading of the answer (seen on a busy machine); the
      // downloader itself makes one attempt and the body is whole either way (or, cut short, a
      // failure either way).
      {"/nolength", 1, "to the end", 0},
      {"/moved", 1, "hello world", 1},    // followed once, to the server's "/ok"
      {"/missing", 0, "", 2},             // one more attempt, then the failure stands
      {"/short", 0, "", 0},               // a body cut short is a failure (its GET may be resent as above)
      {"/elsewhere", 0, "", 1},           // no redirect to a file address
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string target = folder + "out" + std::string(c.path).substr(1) + ".txt";
    std::string address = server.Url(c.path) + "#part";
    EXPECT_EQ(downloader.DownloadToFile(address, target), c.result);
    if (c.requests > 0) {
      EXPECT_EQ(server.Hits(c.path), c.requests);
    } else {
      EXPECT_GE(server.Hits(c.path), 1);
    }
    if (c.result == 1) {
      EXPECT_EQ(testsupport::ReadFile(target), c.body);
    } else {
      EXPECT_FALSE(testsupport::FileExists(target));
    }
  }
  EXPECT_EQ(server.Hits("/ok"), 2);
  EXPECT_EQ(downloader.LastStatus(), 302);
}

TEST(HttpDownloader, RequestResultsAndAddresses) {
  LoopbackHttpServer server;
  CHttpDownloader downloader;
  downloader.SetTimeout(2000);
  std::vector<char> body{'x'};
  // The redirect replaces the caller's address with the absolute location.
  std::string address = server.Url("/moved");
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kRedirected);
  EXPECT_EQ(address, server.Url("/ok"));
  EXPECT_TRUE(body.empty());
  // An address without a scheme gets "http://" in front.
  address = server.Url("/ok").substr(7);
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kComplete);
  EXPECT_EQ(address, server.Url("/ok"));
  EXPECT_EQ(std::string(body.begin(), body.end()), "hello world");
  address = server.Url("/missing");
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kRetry);
  address = "http://";
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kBadAddress);
  address = "ftp://127.0.0.1/x";
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kBadAddress);

  // With a progress sink a body cut short still fails; a complete one without a length succeeds.
  CountingSink sink;
  address = server.Url("/short");
  EXPECT_EQ(downloader.Request(address, body, &sink), HttpRequestResult::kFailed);
  EXPECT_TRUE(body.empty());
  address = server.Url("/nolength");
  EXPECT_EQ(downloader.Request(address, body, &sink), HttpRequestResult::kComplete);
  EXPECT_EQ(sink.expectedSize, 1048576);
  EXPECT_EQ(sink.last, 10);
  // The sink may stop the transfer.
  CountingSink stopping;
  stopping.cancelAt = 1;
  address = server.Url("/ok");
  EXPECT_EQ(downloader.Request(address, body, &stopping), HttpRequestResult::kFailed);
  // A body larger than the bound fails.
  downloader.SetMaxBodyBytes(5);
  address = server.Url("/ok");
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kFailed);
}

TEST(HttpDownloader, AServerThatNeverAnswersTimesOut) {
  LoopbackHttpServer server;
  CHttpDownloader downloader;
  downloader.SetTimeout(300);
  std::vector<char> body;
  std::string address = server.Url("/silent");
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kFailed);
  EXPECT_EQ(downloader.LastStatus(), 0);
  EXPECT_EQ(server.Hits("/silent"), 1);
  EXPECT_EQ(downloader.DownloadToFile(address, testsupport::ProgramFolder() + "silent.txt"), 0);
  EXPECT_FALSE(testsupport::FileExists(testsupport::ProgramFolder() + "silent.txt"));
  downloader.Close();
  EXPECT_EQ(downloader.Request(address, body, nullptr), HttpRequestResult::kBadAddress);
}

TEST(HttpDownloader, LocalNames) {
  EXPECT_EQ(StripFileNameChars("a\\b/c:d*e?f\"g<h>i|j"), "abcdefghij");
  EXPECT_EQ(JoinPathParts("/x/y/name.tar.gz", kPathTitle | kPathExtension), "name.tar.gz");
  EXPECT_EQ(JoinPathParts("/x/y/name.tar.gz", kPathFolder | kPathTitle), "/x/y/name.tar");
  const std::string folder = testsupport::ProgramFolder();
  int counter = 5;
  EXPECT_EQ(MakeUniqueDownloadName(folder, "feed", counter, false), folder + "feed.txt");
  EXPECT_EQ(counter, 0);
  testsupport::WriteFile("feed.txt", "");
  testsupport::WriteFile("feed-1.txt", "");
  EXPECT_EQ(MakeUniqueDownloadName(folder, "feed", counter, false), folder + "feed-2.txt");
  EXPECT_EQ(counter, 2);

  std::map<std::string, std::string> names;
  int nameCounter = 0;
  struct Case {
    std::string address;
    bool page;
    const char* name;
  };
  const Case cases[] = {
      {"http://h/a/News.XML", false, "News.XML"},
      {"http://h/", true, "index.htm"},
      {"http://h/x", false, "x"},
      {"http://k/", false, "unknown.fil"},
      {"http://h/list.asp", true, "list.asp.htm"},
      {"http://H/A/news.xml", false, "News.XML"},  // the same address in other letters
      {"http://g/news.xml", false, "news__1.xml"},  // another address with the same name
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    std::string address = c.address;
    std::string name;
    GetLocalNameForAddress(address, name, names, c.page, nameCounter);
    EXPECT_EQ(name, c.name);
  }
  EXPECT_EQ(GetHttpStatusText(302), "Redirected, but not found");
  EXPECT_EQ(GetHttpStatusText(410), "Page or file not found");
  EXPECT_EQ(GetHttpStatusText(504), "Timed out on request");
  EXPECT_EQ(GetHttpStatusText(500), "Network error 500");
}

}  // namespace
