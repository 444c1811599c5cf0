#include "news/RSSStore.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtSql/QSqlQuery>
#include <atomic>
#include <random>
#include <thread>

#include "platform/MessageBox.h"
#include "tests/support/TestFolder.h"

namespace {

using news::CRSSStore;
using news::RSSStoreArticle;

RSSStoreArticle Article(const std::string& title, const std::string& link, const std::string& date) {
  RSSStoreArticle article;
  article.title = title;
  article.link = link;
  article.pubDate = date;
  article.author = "记者";
  article.category = "宏观";
  article.description = "正文";
  return article;
}

int RowCount(const std::string& feedLink) {
  QSqlDatabase db = CRSSStore::GetConnection();
  QSqlQuery query(db);
  query.prepare(QStringLiteral("select count(*) from FeedItem where FeedLink = ?"));
  query.addBindValue(QString::fromStdString(feedLink));
  return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

class RSSStoreTest : public ::testing::Test {
 protected:
  void TearDown() override { CRSSStore::CloseThreadConnection(); }
};

TEST_F(RSSStoreTest, SavingTwiceStoresEachArticleOnceAndKeepsQuotesAsWritten) {
  // Apostrophes in titles and links: bound statements store them as written, and the existence
  // test finds the stored article, so a second save adds nothing.
  const std::vector<RSSStoreArticle> articles = {
      Article("It's up", "http://a/1", "2024/01/02 10:00:00"),
      Article("plain", "http://a/o'clock", "2024/01/01 09:00:00"),
      Article("'; drop table FeedItem; --", "http://a/3", "2024/01/03 08:00:00"),
  };
  EXPECT_EQ(CRSSStore::SaveNewItems("feed-a", articles), 3);
  EXPECT_EQ(CRSSStore::SaveNewItems("feed-a", articles), 0);
  EXPECT_EQ(RowCount("feed-a"), 3);
  EXPECT_EQ(CRSSStore::ItemExists("feed-a", "http://a/o'clock"), 1);
  EXPECT_EQ(CRSSStore::ItemExists("feed-b", "http://a/o'clock"), 0);

  std::vector<RSSStoreArticle> loaded;
  CRSSStore::LoadItems("feed-a", loaded);
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_EQ(loaded[0].title, "'; drop table FeedItem; --");
  EXPECT_EQ(loaded[1].title, "It's up");
  EXPECT_EQ(loaded[2].link, "http://a/o'clock");
  // Fresh rows carry the table's defaults; the mark is not read back.
  EXPECT_EQ(loaded[0].readstatus, "0");
  EXPECT_EQ(loaded[0].markstatus, "");
  EXPECT_EQ(loaded[0].author, "记者");
}

TEST_F(RSSStoreTest, LoadFeedsKeepsFeedOrderNewestFirstAndTitlesAtEqualTimes) {
  CRSSStore::SaveNewItems("b", {Article("b-old", "1", "2024/01/01 00:00:00"), Article("b-new", "2", "2024/02/01 00:00:00")});
  CRSSStore::SaveNewItems("a", {Article("zeta", "1", "2024/03/01 00:00:00"), Article("alpha", "2", "2024/03/01 00:00:00"),
                                Article("older", "3", "2023/12/31 23:59:59")});
  std::vector<RSSStoreArticle> loaded;
  CRSSStore::LoadFeeds("a*b", loaded);
  std::vector<std::string> titles;
  for (const RSSStoreArticle& article : loaded) titles.push_back(article.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"alpha", "zeta", "older", "b-new", "b-old"}));
}

TEST_F(RSSStoreTest, UpdateItemRunsTheFlaggedStatementsAndReportsThem) {
  CRSSStore::SaveNewItems("f", {Article("one", "l1", "2024/01/01 00:00:00"), Article("two", "l2", "2024/01/02 00:00:00")});
  RSSStoreArticle state;
  state.readstatus = "1";
  state.markstatus = "1";
  EXPECT_EQ(CRSSStore::UpdateItem("l1", "f", &state, news::kRSSUpdateRead | news::kRSSUpdateMark), 3);
  QSqlDatabase db = CRSSStore::GetConnection();
  QSqlQuery query(db);
  ASSERT_TRUE(query.exec(QStringLiteral("select readstatus, markstatus from FeedItem where link = 'l1'")) && query.next());
  EXPECT_EQ(query.value(0).toInt(), 1);
  EXPECT_EQ(query.value(1).toInt(), 1);

  EXPECT_EQ(CRSSStore::UpdateItem("l1", "f", &state, news::kRSSUpdateDelete), 4);
  EXPECT_EQ(RowCount("f"), 1);
  // No feed link or no article: nothing runs.
  EXPECT_EQ(CRSSStore::UpdateItem("l2", "", &state, 7), 0);
  EXPECT_EQ(CRSSStore::UpdateItem("l2", "f", nullptr, 7), 0);
  EXPECT_EQ(RowCount("f"), 1);

  // RemoveItem of the last article removes exactly that one, from the list and the store.
  CRSSStore::SaveNewItems("f", {Article("three", "l3", "2024/01/03 00:00:00")});
  std::vector<RSSStoreArticle> loaded;
  CRSSStore::LoadItems("f", loaded);
  ASSERT_EQ(loaded.size(), 2u);
  CRSSStore::RemoveItem("f", loaded, 1);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].title, "three");
  EXPECT_EQ(CRSSStore::ItemExists("f", "l2"), 0);
  EXPECT_EQ(CRSSStore::ItemExists("f", "l3"), 1);
  CRSSStore::RemoveItem("f", loaded, 5);  // out of range: nothing
  EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(RSSStoreTest, SourcesDeletesAndNullColumns) {
  ASSERT_TRUE(CRSSStore::AddSource("乙", "feed-2"));
  ASSERT_TRUE(CRSSStore::AddSource("甲", "feed-1"));
  ASSERT_TRUE(CRSSStore::AddSource("甲", "feed-1"));  // once only
  std::vector<std::string> titles, links;
  std::string message;
  CRSSStore::ListSources(titles, links, &message);
  EXPECT_TRUE(message.empty());
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(titles[0] < titles[1], true);

  CRSSStore::SaveNewItems("feed-1", {Article("x", "k1", "1"), Article("y", "k2", "2")});
  CRSSStore::SaveNewItems("feed-2", {Article("z", "k1", "3")});
  CRSSStore::DeleteItemsByLink({"k1"});
  EXPECT_EQ(RowCount("feed-1"), 1);
  EXPECT_EQ(RowCount("feed-2"), 0);
  CRSSStore::DeleteFeedItems("");
  EXPECT_EQ(RowCount("feed-1"), 1);
  CRSSStore::DeleteFeedItems("feed-1");
  EXPECT_EQ(RowCount("feed-1"), 0);

  // NULLs read as empty texts; a 100,000-character text is kept whole.
  QSqlDatabase db = CRSSStore::GetConnection();
  const std::string longText(100000, 'x');
  ASSERT_EQ(CRSSStore::ExecuteSql(db,
                                  QStringLiteral("insert into FeedItem (FeedLink, title, link, readstatus) values (?, ?, ?, ?)"),
                                  {QStringLiteral("n"), QString::fromStdString(longText), QVariant(), QVariant()}),
            1);
  std::vector<RSSStoreArticle> loaded;
  CRSSStore::LoadItems("n", loaded);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].title.size(), longText.size());
  EXPECT_EQ(loaded[0].link, "");
  EXPECT_EQ(loaded[0].readstatus, "");
  EXPECT_EQ(CRSSStore::ExecuteSql(db, QStringLiteral("select * from NoSuchTable")), 0);
}

TEST_F(RSSStoreTest, AFileOfRandomBytesIsReportedAndLeftAsItWas) {
  std::mt19937 random(7);
  std::string junk(4096, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  const std::string path = testsupport::WriteFile("RSSItemData/RSSData.mdb", junk);
  ASSERT_EQ(path, CRSSStore::StorePath());

  EXPECT_FALSE(CRSSStore::GetConnection().isOpen());
  std::vector<std::string> titles, links;
  std::string message;
  CRSSStore::ListSources(titles, links, &message);
  EXPECT_EQ(message, news::kRSSStoreOpenFailure);
  EXPECT_EQ(message.find("Microsoft"), std::string::npos);
  EXPECT_EQ(CRSSStore::SaveNewItems("f", {Article("a", "b", "c")}), 0);
  RSSStoreArticle state;
  message.clear();
  EXPECT_EQ(CRSSStore::UpdateItem("b", "f", &state, 7, &message), 0);
  EXPECT_EQ(message, news::kRSSStoreOpenFailure);
  message.clear();
  EXPECT_EQ(CRSSStore::RefreshAll(&message), 0);
  EXPECT_EQ(message, news::kRSSStoreOpenFailure);
  EXPECT_EQ(testsupport::ReadFile(path), junk);
}

TEST_F(RSSStoreTest, RefreshAllReadsLocalFeedsOnAWorkerAndAddsOnlyNewArticles) {
  const std::string feed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><rss version=\"2.0\"><channel><title>T</title>"
      "<item><title>First's</title><link>http://x/1</link><pubDate>Tue, 02 Jan 2024 10:00:00 +0800</pubDate>"
      "<author>甲</author><category>C</category></item>"
      "<item><title>Second</title><link>http://x/2</link><pubDate>not a date</pubDate></item>"
      "</channel></rss>";
  testsupport::WriteFile("RSSItemData/one.xml", feed);
  ASSERT_TRUE(CRSSStore::AddSource("one", "RSSItemData/one.xml"));
  ASSERT_TRUE(CRSSStore::AddSource("net", "http://127.0.0.1:1/none.xml"));
  int added = -1;
  std::string message;
  std::thread worker([&] {
    added = CRSSStore::RefreshAll(&message);
    CRSSStore::CloseThreadConnection();
  });
  worker.join();
  EXPECT_EQ(added, 2);
  EXPECT_TRUE(message.empty());
  std::vector<RSSStoreArticle> loaded;
  CRSSStore::LoadItems("RSSItemData/one.xml", loaded);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].title, "Second");  // "not a date" sorts after the digits
  EXPECT_EQ(loaded[1].pubDate, "2024/01/02 10:00:00");
  EXPECT_EQ(loaded[1].author, "甲");
  EXPECT_EQ(CRSSStore::RefreshAll(), 0);

  // An installed fetcher takes over every address.
  news::InstallRSSFeedFetcher([](const std::string& link, const std::atomic<bool>*) {
    return news::RSSFeedFetch{{Article("net " + link, "n1", "2025/01/01 00:00:00")}, ""};
  });
  EXPECT_EQ(CRSSStore::RefreshAll(), 2);
  news::InstallRSSFeedFetcher({});
  EXPECT_EQ(CRSSStore::ItemExists("http://127.0.0.1:1/none.xml", "n1"), 1);
}

// A store of the older layout (no key, no index, a duplicate row that a race once wrote) is brought
// to the current layout in place when it is opened: no article is lost, the duplicate is merged
// keeping its read flag, and a later save of the same articles adds nothing.
TEST_F(RSSStoreTest, AStoreOfTheOlderLayoutIsMigratedInPlaceLosingNoArticle) {
  {
    QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old-store"));
    QDir().mkpath(QFileInfo(QString::fromStdString(CRSSStore::StorePath())).absolutePath());
    old.setDatabaseName(QString::fromStdString(CRSSStore::StorePath()));
    ASSERT_TRUE(old.open());
    QSqlQuery query(old);
    ASSERT_TRUE(query.exec(QStringLiteral("create table FeedSource (title text, FeedLink text)")));
    ASSERT_TRUE(query.exec(QStringLiteral(
        "create table FeedItem (FeedLink text, title text, link text, description text, pubDate text, author text, "
        "category text, subject text, readstatus integer default 0, markstatus integer default 0)")));
    ASSERT_TRUE(query.exec(QStringLiteral("insert into FeedSource values ('源', 'feed-old')")));
    for (int n = 0; n < 300; ++n) {
      query.prepare(QStringLiteral("insert into FeedItem (FeedLink, title, link, pubDate, readstatus) values (?, ?, ?, ?, ?)"));
      query.addBindValue(QStringLiteral("feed-old"));
      query.addBindValue(QStringLiteral("title %1").arg(n));
      query.addBindValue(QStringLiteral("http://o/%1").arg(n));
      query.addBindValue(QStringLiteral("2024/01/01 00:%1:00").arg(n % 60, 2, 10, QLatin1Char('0')));
      query.addBindValue(0);
      ASSERT_TRUE(query.exec());
    }
    // The duplicate of article 7, read.
    ASSERT_TRUE(query.exec(QStringLiteral("insert into FeedItem (FeedLink, title, link, readstatus) "
                                          "values ('feed-old', 'title 7', 'http://o/7', 1)")));
    query.finish();
    old.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("old-store"));

  EXPECT_EQ(RowCount("feed-old"), 300);
  QSqlDatabase db = CRSSStore::GetConnection();
  QSqlQuery layout(db);
  ASSERT_TRUE(layout.exec(QStringLiteral("pragma user_version")) && layout.next());
  EXPECT_EQ(layout.value(0).toInt(), news::kRSSStoreLayout);
  ASSERT_TRUE(layout.exec(QStringLiteral("select readstatus from FeedItem where link = 'http://o/7'")) && layout.next());
  EXPECT_EQ(layout.value(0).toInt(), 1);
  ASSERT_TRUE(layout.exec(QStringLiteral("select count(*) from sqlite_master where type = 'index' and tbl_name = 'FeedItem'")) &&
              layout.next());
  EXPECT_GE(layout.value(0).toInt(), 2) << "the key's index and the index by time";
  std::vector<RSSStoreArticle> again;
  for (int n = 0; n < 300; n += 50) again.push_back(Article("title", "http://o/" + std::to_string(n), "x"));
  std::string message;
  EXPECT_EQ(CRSSStore::SaveNewItems("feed-old", again, &message), 0);
  EXPECT_TRUE(message.empty()) << message;
  EXPECT_EQ(RowCount("feed-old"), 300);
}

// A write that fails is said, and the refresh adds nothing of it: a store another connection keeps
// locked past the busy time.
TEST_F(RSSStoreTest, AWriteThatFailsIsToldAndAddsNothing) {
  ASSERT_TRUE(CRSSStore::AddSource("一", "feed-lock"));
  QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
  other.setDatabaseName(QString::fromStdString(CRSSStore::StorePath()));
  ASSERT_TRUE(other.open());
  QSqlQuery lock(other);
  ASSERT_TRUE(lock.exec(QStringLiteral("begin immediate")));
  std::string message;
  int added = -1;
  std::thread worker([&] {
    added = CRSSStore::SaveNewItems("feed-lock", {Article("a", "l1", "1")}, &message);
    CRSSStore::CloseThreadConnection();
  });
  worker.join();
  EXPECT_EQ(added, 0);
  EXPECT_EQ(message.rfind("新闻订阅数据库写入失败", 0), 0u) << message;
  ASSERT_TRUE(lock.exec(QStringLiteral("rollback")));
  lock.finish();
  other.close();
  QSqlDatabase::removeDatabase(QStringLiteral("locker"));
  EXPECT_EQ(RowCount("feed-lock"), 0);
}

TEST(RSSStoreTextTest, QuotingAndErrorText) {
  EXPECT_EQ(CRSSStore::QuoteSqlText("it's 'x'"), "it''s ''x''");
  EXPECT_EQ(CRSSStore::QuoteSqlText(""), "");
  QSqlError error(QStringLiteral("driver text"), QStringLiteral("db text"), QSqlError::StatementError,
                  QStringLiteral("26"));
  EXPECT_EQ(CRSSStore::DescribeComError(error),
            "Code = 0000001a\nCode meaning = db text\nSource = QSQLITE\nDescription = driver text");
  EXPECT_EQ(CRSSStore::NormaliseDate("Mon, 01 Jan 2024 08:05:09 GMT"), "2024/01/01 08:05:09");
}

}  // namespace
