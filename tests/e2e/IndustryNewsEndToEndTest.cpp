// The industry news beside the intraday chart as the user reaches it: the volume pane's button
// turns the lower pane to 行业新闻, whose panel lists the news of 600000's market (fetched when the
// instrument came) from a loopback web server (the sample feeds of the program folder); a double
// click on an article opens it in the article window "资讯内容浏览器", and Esc hides that window.

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/IniFile.h"
#include "tests/e2e/TerminalTest.h"

namespace {

using e2e::TerminalTest;

// Serves the files of one folder by path (the query ignored), 404 for others; counts the requests.
class NewsFolderServer : public QThread {
 public:
  explicit NewsFolderServer(std::string folder) : m_folder(std::move(folder)) {
    start();
    m_port = m_ready.get_future().get();
  }
  ~NewsFolderServer() override {
    quit();
    wait();
    std::lock_guard lock(m_mutex);
  }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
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
          QFile file(QString::fromStdString(m_folder) + QString::fromUtf8(path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'))));
          QByteArray answer;
          if (!path.contains("..") && file.open(QIODevice::ReadOnly)) {
            const QByteArray body = file.readAll();
            answer = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                     "\r\nConnection: close\r\n\r\n" + body;
          } else {
            answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
          }
          socket->write(answer);
          socket->disconnectFromHost();
        });
      }
    });
    m_ready.set_value(server.serverPort());
    exec();
  }

 private:
  std::string m_folder;
  std::promise<quint16> m_ready;
  quint16 m_port = 0;
  std::mutex m_mutex;
  std::map<std::string, int> m_hits;
};

class IndustryNewsTest : public TerminalTest {};

TEST_F(IndustryNewsTest, TheNewsPaneListsTheMarketsNewsAndOpensAnArticle) {
  // The sample folder's feeds, served by the test instead of the quote server's web folder.
  NewsFolderServer web(folder + "RSSItemData/feeds");
  const std::string hosts = folder + "RSSItemData/NewsHosts.ini";
  for (const char* key : {"站点A", "站点B", "行情站点"}) {
    ASSERT_EQ(foundation::WriteIniString("新闻站点", key, web.Base(), hosts), 1);
  }
  ASSERT_TRUE(testsupport::FileExists(folder + "RSSItemData/ReadTitle.txt"));

  e2e::QuoteServerProcess server;
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartBesideServer(server, terminal));
  ASSERT_NE(OpenInstrument(terminal, "600000"), "");
  ASSERT_NE(terminal.Ask("await trend", "trend "), "");

  // The volume pane's button: 行业新闻 puts the news panel in the lower pane.
  ASSERT_TRUE(terminal.Do("pick 行业新闻"));
  ASSERT_TRUE(e2e::ClickAt(terminal, "left", "volbutton"));
  EXPECT_EQ(terminal.WaitForLine("chose ").value_or(""), "chose 行业新闻");
  // The Shanghai market's feed ("400.xml"), three articles with their normalised times and authors.
  terminal.Ask("await newspanel =shown:1", "newspanel ");
  const std::string listed = terminal.Ask("await newspanel =rows:3", "newspanel ");
  EXPECT_NE(listed.find("shown:1"), std::string::npos) << listed;
  EXPECT_NE(listed.find("code:600000"), std::string::npos) << listed;
  EXPECT_NE(listed.find(" | 银行板块早盘走强，多只个股涨逾2%|2026/12/17 10:32:00|证券时报 || "
                        "两市成交额连续三日超万亿元|2026/12/17 09:45:00|市场研究部 || "
                        "上市公司三季报披露完毕，整体盈利改善|2026/12/16 16:20:00|公司新闻"),
            std::string::npos)
      << listed;
  // Column 0 takes the panel's width less 320.
  int width = 0;
  int height = 0;
  int column = 0;
  const std::size_t size = listed.find("size:");
  ASSERT_NE(size, std::string::npos);
  ASSERT_EQ(std::sscanf(listed.c_str() + size, "size:%dx%d col0:%d", &width, &height, &column), 3) << listed;
  EXPECT_GT(width, 320);
  EXPECT_EQ(column, width - 320) << listed;
  EXPECT_GE(web.Hits("/news/rss/400.xml"), 1);
  EXPECT_EQ(web.Hits("/news/rss/news.xml"), 0);
  EXPECT_EQ(terminal.Ask("newsdetail"), "newsdetail -");

  // A double click on the second article opens the article window on its page.
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "newsrow 1"));
  const std::string detail = terminal.Ask("await newsdetail =title=两市成交额连续三日超万亿元", "newsdetail ");
  EXPECT_NE(detail.find("shown:1 caption:资讯内容浏览器 page:Disp.htm loaded:Disp.htm"), std::string::npos) << detail;
  const std::string page = testsupport::ReadFile(folder + "RSSItemData/Disp.htm");
  EXPECT_NE(page.find("发表时间：2026/12/17 09:45:00　作者：市场研究部　分类：市场"), std::string::npos) << page;
  EXPECT_NE(page.find("北向资金小幅净流入"), std::string::npos) << page;
  EXPECT_EQ(page.find("『"), std::string::npos) << page;

  // Esc hides the window; the next double click shows it again on the first article.
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_NE(terminal.Ask("await newsdetail =shown:0", "newsdetail ").find("shown:0"), std::string::npos);
  ASSERT_TRUE(e2e::ClickAt(terminal, "double", "newsrow 0"));
  const std::string again = terminal.Ask("await newsdetail =title=银行板块早盘走强，多只个股涨逾2%", "newsdetail ");
  EXPECT_NE(again.find("shown:1"), std::string::npos) << again;
  Quit(terminal);
}

}  // namespace
