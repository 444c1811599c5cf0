// The news store window as the user reaches it: 功能 → 新闻订阅... lists the sample's two sources and
// the stored articles of the first one in the report list (unread ones bold). A caption dragged in
// front of another moves its column there; a title too long for its cell shows whole in a tip over
// it, and a click on the tip selects the row under it. The second source has nothing stored: its
// empty list shows the list's message until 刷新 fetches its feed into the store on a worker.

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>

#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/LoopbackWeb.h"
#include "tests/e2e/TerminalTest.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr char kWindow[] = "新闻订阅";

// The value of "key=" in a report line, up to the next blank.
std::string NewsReportValue(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 2;
  return line.substr(from, line.find(' ', from) - from);
}

struct NewsPoint {
  int x = 0;
  int y = 0;
};

NewsPoint NewsPointOf(const std::string& text) {
  NewsPoint point;
  std::sscanf(text.c_str(), "%d,%d", &point.x, &point.y);
  return point;
}

std::string NewsAt(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

class NewsStoreEndToEnd : public e2e::TerminalTest {
 protected:
  static std::string Report(e2e::TerminalProcess& terminal) {
    return terminal.Ask(std::string("reportlist ") + kWindow, "reportlist ");
  }
};

TEST_F(NewsStoreEndToEnd, TheStoredArticlesShowInTheReportListWithDragTipAndRefresh) {
  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>新闻订阅..."));
  ASSERT_EQ(terminal.Ask(std::string("await window ") + kWindow, "window "), std::string("window ") + kWindow + " 1");

  std::string report = Report(terminal);
  EXPECT_EQ(NewsReportValue(report, "rows"), "4") << report;
  EXPECT_EQ(NewsReportValue(report, "side"), "2:0") << report;
  EXPECT_EQ(NewsReportValue(report, "bold"), "3") << report;  // one of the four is read
  EXPECT_EQ(NewsReportValue(report, "cols"), ":20|文章标题:300|发表时间:150|作者:90|分类:90|来源:90|已读:44|标记:44") << report;

  // Drag the caption 作者 (x 470..560) in front of 文章标题 (x 20..320).
  const NewsPoint header = NewsPointOf(NewsReportValue(report, "header"));
  const int captionY = header.y + 8;
  ASSERT_TRUE(terminal.Do("press " + NewsAt(header.x + 515, captionY)));
  ASSERT_TRUE(terminal.Do("move " + NewsAt(header.x + 400, captionY)));
  ASSERT_TRUE(terminal.Do("move " + NewsAt(header.x + 30, captionY)));
  EXPECT_EQ(NewsReportValue(Report(terminal), "drag"), "1");
  ASSERT_TRUE(terminal.Do("release " + NewsAt(header.x + 30, captionY)));
  report = Report(terminal);
  EXPECT_EQ(NewsReportValue(report, "drag"), "0");
  EXPECT_EQ(NewsReportValue(report, "cols"), ":20|作者:90|文章标题:300|发表时间:150|分类:90|来源:90|已读:44|标记:44") << report;

  // Row 2 holds the long title; its cell now starts at x 110.
  const NewsPoint row0 = NewsPointOf(NewsReportValue(report, "row0"));
  const int rowHeight = std::stoi(NewsReportValue(report, "rowh"));
  ASSERT_GT(rowHeight, 0);
  const int y2 = row0.y + 2 * rowHeight + rowHeight / 2;
  ASSERT_TRUE(terminal.Do("click left " + NewsAt(row0.x + 50, row0.y + rowHeight / 2)));
  EXPECT_EQ(NewsReportValue(Report(terminal), "selected"), "0");
  // A short cell shows no tip; the long title does, whole.
  ASSERT_TRUE(terminal.Do("move " + NewsAt(row0.x + 40, y2)));
  EXPECT_EQ(NewsReportValue(Report(terminal), "tip"), "0");
  ASSERT_TRUE(terminal.Do("move " + NewsAt(row0.x + 200, y2)));
  report = Report(terminal);
  EXPECT_NE(report.find(" tip=1 央行开展逆回购操作 维护银行体系流动性合理充裕"), std::string::npos) << report;
  // A click on the tip reaches the cell under it: the tip goes and the row is selected.
  ASSERT_TRUE(terminal.Do("click left " + NewsAt(row0.x + 200, y2)));
  report = Report(terminal);
  EXPECT_EQ(NewsReportValue(report, "tip"), "0") << report;
  EXPECT_EQ(NewsReportValue(report, "selected"), "2") << report;

  // A double click marks the article read and shows it in the article window; Esc hides that.
  ASSERT_TRUE(terminal.Do("click double " + NewsAt(row0.x + 200, row0.y + rowHeight / 2)));
  const std::string detail = terminal.Ask("await newsdetail =shown:1", "newsdetail ");
  EXPECT_EQ(detail.rfind("newsdetail shown:1 caption:资讯内容浏览器", 0), 0u) << detail;
  EXPECT_EQ(NewsReportValue(Report(terminal), "bold"), "2");
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask("await newsdetail =shown:0", "newsdetail ").rfind("newsdetail shown:0", 0), 0u);

  // The second source: nothing stored yet, the list says so; 刷新 fetches it.
  const NewsPoint second = NewsPointOf(NewsReportValue(report, "sideitem1"));
  ASSERT_TRUE(terminal.Do("click left " + NewsAt(second.x, second.y)));
  report = Report(terminal);
  EXPECT_EQ(NewsReportValue(report, "side"), "2:1") << report;
  EXPECT_EQ(NewsReportValue(report, "rows"), "0") << report;
  EXPECT_NE(report.find("empty=该新闻源没有保存的文章，请按“刷新”取回"), std::string::npos) << report;
  const std::string buttons = NewsReportValue(report, "buttons");
  const std::size_t at = buttons.find("刷新@");
  ASSERT_NE(at, std::string::npos) << report;
  const NewsPoint refresh = NewsPointOf(buttons.substr(at + std::string("刷新@").size()));
  ASSERT_TRUE(terminal.Do("click left " + NewsAt(refresh.x, refresh.y)));
  report = terminal.Ask(std::string("await listrows ") + kWindow, "listrows ");
  report = Report(terminal);
  EXPECT_EQ(NewsReportValue(report, "rows"), "3") << report;
  EXPECT_EQ(NewsReportValue(report, "bold"), "3") << report;
  Quit(terminal);
}

// Feeds of every kind and feeds that fail, through 刷新 as the user presses it: an Atom feed gives
// its entries and two refreshes store each once; a malformed feed and one over 1 MB are named in the
// window's status; a refresh of a feed that never answers does not hold the window, which closes at
// once with the feed's request aborted.
TEST_F(NewsStoreEndToEnd, FeedsOfEveryKindAndFeedsThatFailThroughRefresh) {
  testsupport::WriteFile("RSSItemData/atom.xml",
                         "<?xml version=\"1.0\" encoding=\"utf-8\"?><feed xmlns=\"http://www.w3.org/2005/Atom\">"
                         "<title>Atom 示例</title><entry><title>第一条</title><link href=\"http://a.example/1\"/>"
                         "<updated>2025-12-15T09:30:00+08:00</updated><author><name>甲</name></author></entry>"
                         "<entry><title>第二条</title><link rel=\"alternate\" href=\"http://a.example/2\"/>"
                         "<summary>摘要</summary><published>2025-12-14T08:00:00Z</published></entry></feed>");
  testsupport::WriteFile("RSSItemData/broken.xml", "<rss><channel></item></rss>");
  std::string big = "<rss version=\"2.0\"><channel><title>big</title>";
  for (int n = 0; big.size() < (std::size_t{2} << 20); ++n) {
    big += "<item><title>大 " + std::to_string(n) + "</title><link>http://b.example/" + std::to_string(n) + "</link></item>";
  }
  testsupport::WriteFile("RSSItemData/big.xml", big + "</channel></rss>");
  e2e::SilentListener silent;
  const std::string never = silent.Base() + "/feed.xml";
  {
    QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-news"));
    store.setDatabaseName(QString::fromStdString(folder + "RSSItemData/RSSData.mdb"));
    ASSERT_TRUE(store.open());
    QSqlQuery add(store);
    for (const auto& [title, link] : std::vector<std::pair<std::string, std::string>>{
             {"Atom新闻源", "RSSItemData/atom.xml"}, {"坏新闻源", "RSSItemData/broken.xml"}, {"大新闻源", "RSSItemData/big.xml"}}) {
      add.prepare(QStringLiteral("insert into FeedSource (title, FeedLink) values (?, ?)"));
      add.addBindValue(QString::fromStdString(title));
      add.addBindValue(QString::fromStdString(link));
      ASSERT_TRUE(add.exec());
    }
  }
  QSqlDatabase::removeDatabase(QStringLiteral("e2e-news"));
  const auto stored = [this](const std::string& feed) {
    int count = -1;
    {
      QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-count"));
      store.setDatabaseName(QString::fromStdString(folder + "RSSItemData/RSSData.mdb"));
      if (store.open()) {
        QSqlQuery query(store);
        query.prepare(QStringLiteral("select count(*) from FeedItem where FeedLink = ?"));
        query.addBindValue(QString::fromStdString(feed));
        if (query.exec() && query.next()) count = query.value(0).toInt();
      }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-count"));
    return count;
  };

  e2e::TerminalProcess terminal(folder);
  ASSERT_NO_FATAL_FAILURE(StartAlone(terminal));
  ASSERT_TRUE(terminal.Do("menu 功能>新闻订阅..."));
  ASSERT_EQ(terminal.Ask(std::string("await window ") + kWindow, "window "), std::string("window ") + kWindow + " 1");
  const auto refresh = [&](const std::string& done) {
    const std::string report = Report(terminal);
    const std::string buttons = NewsReportValue(report, "buttons");
    const std::size_t at = buttons.find("刷新@");
    ASSERT_NE(at, std::string::npos) << report;
    const NewsPoint button = NewsPointOf(buttons.substr(at + std::string("刷新@").size()));
    ASSERT_TRUE(terminal.Do("click left " + NewsAt(button.x, button.y)));
    if (!done.empty()) terminal.Ask(std::string("await reportlist ") + kWindow + " =status=" + done, "reportlist ");
  };
  ASSERT_NO_FATAL_FAILURE(refresh("刷新完成"));
  const std::string status = NewsReportValue(Report(terminal), "status");
  EXPECT_NE(status.find("新闻源“坏新闻源”格式错误，没有读入文章"), std::string::npos) << status;
  EXPECT_NE(status.find("新闻源“大新闻源”超过_1_MB，只读入了前_1_MB_中的文章"), std::string::npos) << status;
  EXPECT_EQ(stored("RSSItemData/atom.xml"), 2);
  const int bigStored = stored("RSSItemData/big.xml");
  EXPECT_GT(bigStored, 1000) << "the articles before the cut";
  ASSERT_NO_FATAL_FAILURE(refresh("刷新完成，新增_0_篇文章"));
  EXPECT_EQ(stored("RSSItemData/atom.xml"), 2) << "a second refresh stores each article once";
  EXPECT_EQ(stored("RSSItemData/big.xml"), bigStored);

  // A feed that never answers: the window closes at once, the request is let go.
  {
    QSqlDatabase store = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("e2e-never"));
    store.setDatabaseName(QString::fromStdString(folder + "RSSItemData/RSSData.mdb"));
    ASSERT_TRUE(store.open());
    QSqlQuery add(store);
    add.prepare(QStringLiteral("insert into FeedSource (title, FeedLink) values (?, ?)"));
    add.addBindValue(QStringLiteral("无响应"));
    add.addBindValue(QString::fromStdString(never));
    ASSERT_TRUE(add.exec());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("e2e-never"));
  ASSERT_NO_FATAL_FAILURE(refresh(""));
  QElapsedTimer asked;
  asked.start();
  while (silent.Accept() == 0 && asked.elapsed() < e2e::kWaitMs) QThread::msleep(20);
  ASSERT_EQ(silent.Accept(), 1) << "the refresh asked the feed";
  EXPECT_NE(NewsReportValue(Report(terminal), "status").find("正在刷新"), std::string::npos);
  ASSERT_TRUE(terminal.Do("key Escape"));
  EXPECT_EQ(terminal.Ask(std::string("await window ") + kWindow + " !1", "window "), std::string("window ") + kWindow + " 0");
  EXPECT_LT(asked.elapsed(), 20000) << "the window waited for the feed";
  EXPECT_TRUE(silent.AllClosedWithin(5000)) << "the feed's request was not aborted";
  Quit(terminal);
}

}  // namespace
