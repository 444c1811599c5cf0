// The hidden auxiliary connections and the update check, as a user meets them: beside the test
// quote server the start-up request set goes out on a connection of its own, closed by the 4-byte
// marker, and the page fills from its answers; Ctrl+Alt+Shift+H shows the connections' windows
// with their sites and status lines. 系统 → 自动升级 against a loopback HTTP peer that publishes a
// higher version asks "发现新的客户端版本，是否立即更新？": Cancel keeps the terminal running and
// starts nothing; OK starts "AutoUpdate" with its one argument and the terminal closes without
// asking.

#include <gtest/gtest.h>

#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <filesystem>
#include <future>
#include <sstream>

#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

using e2e::TerminalTest;

// Publishes one version file at every path.
class VersionPeer : public QThread {
 public:
  explicit VersionPeer(std::string body) : m_body(std::move(body)) {
    start();
    m_port = m_ready.get_future().get();
  }
  ~VersionPeer() override {
    quit();
    wait();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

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
          socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(static_cast<qsizetype>(m_body.size())) +
                        "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(m_body));
          socket->disconnectFromHost();
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  std::string m_body;
  std::promise<quint16> m_ready;
  quint16 m_port = 0;
};

// "received TYPE <count> <sizes...>" of the server: the sizes.
std::vector<int> ReceivedSizes(e2e::QuoteServerProcess& server, const std::string& type) {
  const std::string line = server.Command("received " + type, "received ").value_or("");
  std::istringstream words(line.substr(std::min(line.size(), std::string("received ").size() + type.size())));
  std::vector<int> sizes;
  int count = 0;
  words >> count;
  for (int size = 0; words >> size;) sizes.push_back(size);
  return sizes;
}

TEST_F(TerminalTest, TheStartUpSetTravelsOnAnAuxiliaryConnectionShownByCtrlAltShiftH) {
  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  // The quote list fills from the code tables that came back through the auxiliary connection.
  EXPECT_NE(terminal.Ask("await quotelist", "quotelist ").find("quotelist "), std::string::npos);
  // Every batch ends with the marker 05 19 00 00; the server sends it back.
  const std::vector<int> markers = ReceivedSizes(server, "0x1905");
  ASSERT_FALSE(markers.empty());
  for (const int size : markers) EXPECT_EQ(size, 4);
  // The hidden windows come up on Ctrl+Alt+Shift+H: the quote connection 0 names its site and
  // port, and its status line shows the last answer (the marker: type, watchdog, lengths).
  EXPECT_EQ(terminal.Ask("windows").find("行情-0-"), std::string::npos);
  ASSERT_TRUE(terminal.Do("key ctrl+alt+shift+H"));
  const std::string windows = terminal.Ask("await windows =行情-0-", "windows ");
  const std::size_t at = windows.find("行情-0-");
  ASSERT_NE(at, std::string::npos) << windows;
  const std::string title = windows.substr(at, windows.find('|', at) - at);
  const std::size_t colon = title.rfind(':');
  ASSERT_NE(colon, std::string::npos) << title;
  EXPECT_GT(std::stoi(title.substr(colon + 1)), 0) << title;
  const std::string dialog = terminal.Ask("await dialog " + title + " =1905,0,4", "dialog ");
  EXPECT_NE(dialog.find("10036:1905,0,4 / 4"), std::string::npos) << dialog;
  // The numbered quote connections are there too, hidden until now.
  EXPECT_NE(windows.find("数据下载"), std::string::npos) << windows;
  ASSERT_TRUE(server.Stop());
  Quit(terminal);
}

TEST_F(TerminalTest, TheUpdateCheckAsksForAHigherVersionAndOkStartsTheUpdater) {
  VersionPeer peer("[UPDATE]\r\nVersion=1.0.10\r\n");
  const std::string settings = folder + "Setting/";
  const std::string menuFile = testsupport::ReadFile(settings + "FilterMenu.cfg");
  testsupport::WriteFile("Setting/FilterMenu.cfg",
                         menuFile + "\r\n[VersionInfo]\r\nVerURL=" + peer.Url("/ver.ini?v=#LocVersion#") + "\r\n");
  // The updater of the program folder writes down what it was given.
  const std::string updater = testsupport::WriteFile("AutoUpdate", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/updater-args.txt\"\n");
  std::filesystem::permissions(updater, std::filesystem::perms::owner_all);

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  // Cancel: nothing starts and the terminal runs on.
  ASSERT_TRUE(terminal.Do("box 2"));
  ASSERT_TRUE(terminal.Do("menu 系统>自动升级"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 发现新的客户端版本，是否立即更新？");
  EXPECT_EQ(testsupport::ReadFile(settings + "UpdateConfig.ini"), "[UPDATE]\r\nVersion=1.0.10\r\n");
  EXPECT_NE(terminal.Ask("source"), "");
  EXPECT_FALSE(testsupport::FileExists(folder + "updater-args.txt"));

  // OK: the updater gets "/<program>/<local version>" and the terminal closes without the exit
  // question.
  ASSERT_TRUE(terminal.Do("box 1"));
  ASSERT_TRUE(terminal.Do("menu 系统>自动升级"));
  EXPECT_EQ(terminal.WaitForLine("box ").value_or(""), "box 发现新的客户端版本，是否立即更新？");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.StandardError();
  for (const std::string& line : terminal.Lines()) EXPECT_NE(line, "box 是否退出系统？");
  for (e2e::Deadline patience; !testsupport::FileExists(folder + "updater-args.txt") && patience.Pending();) {
  }
  EXPECT_EQ(testsupport::ReadFile(folder + "updater-args.txt"), "/FennoStar/1.0.0\n");
}

}  // namespace
