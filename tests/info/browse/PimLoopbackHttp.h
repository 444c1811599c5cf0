#pragma once
// An HTTP server on the loopback address, on a thread of its own, that answers each path with the
// raw bytes the test gave it (status line, headers and body as they stand), optionally in slices
// with a pause between them, and keeps the last request it read.

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pimtest {

class PimLoopbackHttp : public QThread {
 public:
  struct Answer {
    std::string bytes;
    int sliceBytes = 0;  // above 0: sent in slices of this size
    int pauseMs = 0;     // between slices
  };

  PimLoopbackHttp() {
    start();
    m_port = m_ready.get_future().get();
  }
  ~PimLoopbackHttp() override {
    quit();
    wait();
    std::lock_guard lock(m_mutex);
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  void Set(const std::string& path, Answer answer) {
    std::lock_guard lock(m_mutex);
    m_answers[path] = std::move(answer);
  }
  static std::string Ok(const std::string& body, int status = 200) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
  std::string LastRequest() {
    std::lock_guard lock(m_mutex);
    return m_lastRequest;
  }
  int Requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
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
          Answer answer;
          {
            std::lock_guard lock(m_mutex);
            m_lastRequest = request->toStdString();
            ++m_requests;
            auto it = m_answers.find(path);
            answer = it != m_answers.end() ? it->second : Answer{Ok("", 404)};
          }
          request->clear();
          Send(socket, std::make_shared<std::string>(answer.bytes), answer.sliceBytes, answer.pauseMs);
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  static void Send(QTcpSocket* socket, std::shared_ptr<std::string> rest, int slice, int pauseMs) {
    if (slice <= 0 || static_cast<int>(rest->size()) <= slice) {
      socket->write(rest->data(), static_cast<qint64>(rest->size()));
      socket->disconnectFromHost();
      return;
    }
    socket->write(rest->data(), slice);
    socket->flush();
    rest->erase(0, static_cast<std::size_t>(slice));
    QTimer::singleShot(pauseMs, socket, [socket, rest, slice, pauseMs] { Send(socket, rest, slice, pauseMs); });
  }

  std::promise<quint16> m_ready;
  quint16 m_port = 0;
  std::mutex m_mutex;
  std::map<std::string, Answer> m_answers;
  std::string m_lastRequest;
  int m_requests = 0;
};

}  // namespace pimtest
