#pragma once
// What the news tests share: a loopback HTTP server of feeds, the hosts file that points the feeds
// at it, an event loop that runs for a while, and an instrument with a request.

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "news/RSSFeedHosts.h"
#include "news/RSSNewsSearch.h"

namespace rsstest {

// Serves the documents it holds by path (404 for others); a document may be held back a while.
class LoopbackFeedServer : public QThread {
 public:
  LoopbackFeedServer() {
    start();
    m_port = m_ready.get_future().get();
  }
  ~LoopbackFeedServer() override {
    quit();
    wait();
    std::lock_guard lock(m_mutex);
  }
  void Put(const std::string& path, const std::string& body, int delayMs = 0) {
    std::lock_guard lock(m_mutex);
    m_documents[path] = {body, delayMs};
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_hits[path];
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
  // Points the three hosts of "NewsHosts.ini" at this server.
  void WriteHostsFile() const {
    const std::string file = foundation::GetPathByKind(foundation::path_kind::kRSSItemData) + news::kRSSHostsFileName;
    foundation::WriteIniString(news::kRSSHostsSection, "站点A", Base(), file);
    foundation::WriteIniString(news::kRSSHostsSection, "站点B", Base(), file);
    foundation::WriteIniString(news::kRSSHostsSection, "行情站点", Base(), file);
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
          const std::string path = request->split(' ').value(1).toStdString();
          std::pair<std::string, int> document;
          bool found = false;
          {
            std::lock_guard lock(m_mutex);
            ++m_hits[path];
            if (auto it = m_documents.find(path); it != m_documents.end()) {
              document = it->second;
              found = true;
            }
          }
          QByteArray answer;
          if (found) {
            answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(static_cast<qsizetype>(document.first.size())) +
                     "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(document.first);
          } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
          }
          auto send = [socket, answer] {
            socket->write(answer);
            socket->disconnectFromHost();
          };
          if (document.second > 0) {
            QTimer::singleShot(document.second, socket, send);
          } else {
            send();
          }
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  std::promise<quint16> m_ready;
  quint16 m_port = 0;
  std::mutex m_mutex;
  std::map<std::string, std::pair<std::string, int>> m_documents;
  std::map<std::string, int> m_hits;
};

// Runs the event loop until the condition holds or the time is up; whether it holds.
inline bool RunEventsUntil(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

inline void RunEventsFor(int milliseconds) { RunEventsUntil([] { return false; }, milliseconds); }

inline foundation::CStockRecord Instrument(std::uint16_t marketType, const char* code, char kind, int period = 0,
                                           int barCount = 0) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode(marketType, code));
  record.SetSecondName("PFYH");
  news::RSSInstrumentRequest request;
  request.kind = kind;
  request.period = static_cast<std::uint8_t>(period);
  request.barCount = static_cast<std::int8_t>(barCount);
  news::WriteRSSRequest(record, request);
  return record;
}

// A small RSS 2.0 feed with the given item titles.
inline std::string SmallFeed(const std::vector<std::string>& titles) {
  std::string feed = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>T</title>";
  for (const std::string& title : titles) {
    feed += "<item><title>" + title + "</title><author>作者</author>"
            "<pubDate>Sat, 12 Dec 2009 10:05:00 +0800</pubDate><link>http://x/</link></item>";
  }
  return feed + "</channel></rss>";
}

}  // namespace rsstest
