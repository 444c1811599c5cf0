#include "news/RSSStore.h"

#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtSql/QSqlQuery>
#include <cstdio>
#include <mutex>
#include <span>

#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "news/RSSFeedReader.h"

namespace news {
namespace {

constexpr foundation::PathKind kRSSFeedFolderKind = 33;
// A feed file larger than this is not a feed.
constexpr qint64 kRSSMaxFeedBytes = qint64{16} << 20;

struct RSSFetcherSlot {
  std::mutex lock;
  RSSFeedFetchHook hook;
};

RSSFetcherSlot& RSSFetcher() {
  static RSSFetcherSlot slot;
  return slot;
}

QString RSSConnectionName() {
  return QStringLiteral("rss-store-%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

QString RSSText(const std::string& text) { return QString::fromStdString(text); }

void RSSSay(std::string* message, const std::string& text) {
  if (message != nullptr && message->empty()) *message = text;
}

bool RSSMakeTables(QSqlDatabase& db) {
  QSqlQuery query(db);
  return query.exec(QStringLiteral("create table if not exists FeedSource (title text, FeedLink text)")) &&
         query.exec(QStringLiteral(
             "create table if not exists FeedItem (FeedLink text, title text, link text, description text, "
             "pubDate text, author text, category text, subject text, readstatus integer default 0, "
             "markstatus integer default 0)")) &&
         query.exec(QStringLiteral("select count(*) from FeedItem"));
}

RSSStoreArticle RSSArticleOf(const QSqlRecord& fields) {
  RSSStoreArticle article;
  article.title = CRSSStore::GetFieldText(fields, 1);
  article.link = CRSSStore::GetFieldText(fields, 2);
  article.description = CRSSStore::GetFieldText(fields, 3);
  article.pubDate = CRSSStore::GetFieldText(fields, 4);
  article.author = CRSSStore::GetFieldText(fields, 5);
  article.category = CRSSStore::GetFieldText(fields, 6);
  article.subject = CRSSStore::GetFieldText(fields, 7);
  article.readstatus = CRSSStore::GetFieldText(fields, 8);
  article.markstatus = CRSSStore::GetFieldText(fields, 9);
  return article;
}

}  // namespace

RSSFeedFetchHook InstallRSSFeedFetcher(RSSFeedFetchHook hook) {
  std::lock_guard guard(RSSFetcher().lock);
  return std::exchange(RSSFetcher().hook, std::move(hook));
}

std::string CRSSStore::StorePath() {
  std::string folder = foundation::GetPathByKind(kRSSFeedFolderKind);
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder + kRSSStoreFile;
}

QSqlDatabase CRSSStore::GetConnection() {
  const QString name = RSSConnectionName();
  const QString path = RSSText(StorePath());
  if (QSqlDatabase::contains(name)) {
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen() && db.databaseName() == path) return db;
    db.close();
  }
  {
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (db.open() && RSSMakeTables(db)) return db;
    db.close();
  }
  // A failed open leaves no connection behind, so the next call tries again.
  QSqlDatabase::removeDatabase(name);
  return QSqlDatabase();
}

void CRSSStore::CloseThreadConnection() {
  const QString name = RSSConnectionName();
  if (!QSqlDatabase::contains(name)) return;
  QSqlDatabase::database(name, false).close();
  QSqlDatabase::removeDatabase(name);
}

int CRSSStore::ExecuteSql(QSqlDatabase& connection, const QString& sql, const QVariantList& values) {
  if (!connection.isOpen()) return 0;
  QSqlQuery query(connection);
  if (!query.prepare(sql)) return 0;
  for (const QVariant& value : values) query.addBindValue(value);
  return query.exec() ? 1 : 0;
}

int CRSSStore::ItemExists(const std::string& feedLink, const std::string& link) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) return 0;
  QSqlQuery query(db);
  query.prepare(QStringLiteral("select * from FeedItem where FeedLink = ? and link = ?"));
  query.addBindValue(RSSText(feedLink));
  query.addBindValue(RSSText(link));
  return query.exec() && query.next() ? 1 : 0;
}

void CRSSStore::ListSources(std::vector<std::string>& titles, std::vector<std::string>& links, std::string* message) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return;
  }
  QSqlQuery query(db);
  if (!query.exec(QStringLiteral("select distinct title, FeedLink from FeedSource order by title"))) {
    RSSSay(message, DescribeComError(query.lastError()));
    return;
  }
  while (query.next()) {
    titles.push_back(GetFieldText(query.record(), 0));
    links.push_back(GetFieldText(query.record(), 1));
  }
}

void CRSSStore::DeleteItemsByLink(const std::vector<std::string>& links, std::string* message) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return;
  }
  for (const std::string& link : links) {
    ExecuteSql(db, QStringLiteral("delete from FeedItem where link = ?"), {RSSText(link)});
  }
}

void CRSSStore::DeleteFeedItems(const std::string& feedLink, std::string* message) {
  if (feedLink.empty()) return;
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return;
  }
  ExecuteSql(db, QStringLiteral("delete from FeedItem where FeedLink = ?"), {RSSText(feedLink)});
}

int CRSSStore::UpdateItem(const std::string& link, const std::string& feedLink, const RSSStoreArticle* article,
                          int flags, std::string* message) {
  if (feedLink.empty() || article == nullptr) return 0;
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return 0;
  }
  // readstatus and markstatus are numbers: a text that is none stores 0.
  const auto number = [](const std::string& text) { return QVariant(RSSText(text).toInt()); };
  int done = 0;
  if ((flags & kRSSUpdateRead) != 0 &&
      ExecuteSql(db, QStringLiteral("update FeedItem set readstatus = ? where FeedLink = ? and link = ?"),
                 {number(article->readstatus), RSSText(feedLink), RSSText(link)}) == 1) {
    done |= kRSSUpdateRead;
  }
  if ((flags & kRSSUpdateMark) != 0 &&
      ExecuteSql(db, QStringLiteral("update FeedItem set markstatus = ? where FeedLink = ? and link = ?"),
                 {number(article->markstatus), RSSText(feedLink), RSSText(link)}) == 1) {
    done |= kRSSUpdateMark;
  }
  if ((flags & kRSSUpdateDelete) != 0 &&
      ExecuteSql(db, QStringLiteral("delete from FeedItem where FeedLink = ? and link = ?"),
                 {RSSText(feedLink), RSSText(link)}) == 1) {
    done |= kRSSUpdateDelete;
  }
  return done;
}

int CRSSStore::RefreshAll(std::string* message) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return 0;
  }
  std::vector<std::string> links;
  {
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select FeedLink from FeedSource"))) {
      while (query.next()) links.push_back(GetFieldText(query.record(), 0));
    } else {
      RSSSay(message, DescribeComError(query.lastError()));
    }
  }
  RSSFeedFetchHook fetch;
  {
    std::lock_guard guard(RSSFetcher().lock);
    fetch = RSSFetcher().hook;
  }
  int added = 0;
  for (const std::string& link : links) {
    const std::vector<RSSStoreArticle> articles = fetch ? fetch(link) : ReadFeedFile(link);
    added += SaveNewItems(link, articles);
  }
  return added;
}

bool CRSSStore::AddSource(const std::string& title, const std::string& feedLink) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) return false;
  QSqlQuery query(db);
  query.prepare(QStringLiteral("select * from FeedSource where FeedLink = ?"));
  query.addBindValue(RSSText(feedLink));
  if (query.exec() && query.next()) return true;
  return ExecuteSql(db, QStringLiteral("insert into FeedSource (title, FeedLink) values (?, ?)"),
                    {RSSText(title), RSSText(feedLink)}) == 1;
}

std::string CRSSStore::GetFieldText(const QSqlRecord& fields, int column) {
  if (column < 0 || column >= fields.count()) return {};
  const QVariant value = fields.value(column);
  if (value.isNull()) return {};
  return value.toString().toStdString();
}

std::string CRSSStore::DescribeComError(const QSqlError& error) {
  bool ok = false;
  const unsigned long code = error.nativeErrorCode().toULong(&ok);
  char head[32];
  std::snprintf(head, sizeof head, "%08lx", ok ? code : 0UL);
  return "Code = " + std::string(head) + "\nCode meaning = " + error.databaseText().toStdString() +
         "\nSource = QSQLITE\nDescription = " + error.driverText().toStdString();
}

std::string CRSSStore::QuoteSqlText(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size());
  for (const char c : text) {
    quoted.push_back(c);
    if (c == '\'') quoted.push_back('\'');
  }
  return quoted;
}

int CRSSStore::SaveNewItems(const std::string& feedLink, const std::vector<RSSStoreArticle>& articles) {
  if (articles.empty()) return 0;
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) return 0;
  int added = 0;
  db.transaction();
  for (const RSSStoreArticle& article : articles) {
    if (ItemExists(feedLink, article.link) != 0) continue;
    added += ExecuteSql(db,
                        QStringLiteral("insert into FeedItem (FeedLink, title, link, description, pubdate, author, "
                                       "category, subject) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {RSSText(feedLink), RSSText(article.title), RSSText(article.link), RSSText(article.description),
                         RSSText(article.pubDate), RSSText(article.author), RSSText(article.category),
                         RSSText(article.subject)});
  }
  db.commit();
  return added;
}

void CRSSStore::LoadItems(const std::string& feedLink, std::vector<RSSStoreArticle>& articles, std::string* message) {
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return;
  }
  QSqlQuery query(db);
  query.prepare(QStringLiteral("select * from FeedItem where FeedLink = ? order by pubDate desc, title asc"));
  query.addBindValue(RSSText(feedLink));
  if (!query.exec()) return;
  while (query.next()) {
    RSSStoreArticle article = RSSArticleOf(query.record());
    // The mark is not read back with the article.
    article.markstatus.clear();
    articles.push_back(std::move(article));
  }
}

void CRSSStore::LoadFeeds(const std::string& text, std::vector<RSSStoreArticle>& articles, std::string* message) {
  std::vector<std::string> parts;
  foundation::SplitString(text, "*", parts);
  for (const std::string& part : parts) LoadItems(part, articles, message);
}

void CRSSStore::RemoveItem(const std::string& feedLink, std::vector<RSSStoreArticle>& articles, int index) {
  if (index < 0 || index >= static_cast<int>(articles.size())) return;
  const RSSStoreArticle article = articles[static_cast<std::size_t>(index)];
  articles.erase(articles.begin() + index);
  UpdateItem(article.link, feedLink, &article, kRSSUpdateDelete);
}

std::vector<RSSStoreArticle> CRSSStore::ReadFeedFile(const std::string& feedLink) {
  QString path = RSSText(feedLink);
  const QUrl url(path);
  if (url.isLocalFile()) {
    path = url.toLocalFile();
  } else if (!url.scheme().isEmpty() && url.scheme().size() > 1) {
    return {};  // a network address: the news-feed reader's work
  }
  if (QFileInfo(path).isRelative()) path = RSSText(foundation::GetAppDirectory()) + QLatin1Char('/') + path;
  QFile file(path);
  if (file.size() > kRSSMaxFeedBytes || !file.open(QIODevice::ReadOnly)) return {};
  return ParseFeed(file.read(kRSSMaxFeedBytes));
}

std::vector<RSSStoreArticle> CRSSStore::ParseFeed(const QByteArray& xml) {
  // The news-feed reader walks the document; its dates come normalised.
  CRSSFeedReader reader;
  std::vector<RSSStoreArticle> articles;
  if (!reader.LoadBytes(std::span<const char>(xml.constData(), static_cast<std::size_t>(xml.size())))) return articles;
  for (const auto& item : reader.Items()) {
    if (item != nullptr) articles.push_back(StoreArticleOf(*item));
  }
  return articles;
}

RSSStoreArticle StoreArticleOf(const CRSSItem& item) {
  RSSStoreArticle article;
  article.title = item.title;
  article.link = item.link;
  article.description = item.description;
  article.pubDate = item.pubDate;
  article.author = item.author;
  article.category = item.category;
  article.subject = item.subject;
  return article;
}

std::string CRSSStore::NormaliseDate(const std::string& text) { return FormatRfc822Date(text); }

}  // namespace news
