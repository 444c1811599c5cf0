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

// The article table of the current layout: the columns in their positions (articles are read
// back by position), each (FeedLink, link) once.
constexpr const char* kRSSItemTable =
    "create table %1 (FeedLink text, title text, link text, description text, pubDate text, author text, "
    "category text, subject text, readstatus integer default 0, markstatus integer default 0, "
    "unique (FeedLink, link))";

bool RSSRun(QSqlQuery& query, const QString& sql, QSqlError* error) {
  if (query.exec(sql)) return true;
  if (error != nullptr) *error = query.lastError();
  return false;
}

int RSSUserVersion(QSqlDatabase& db) {
  QSqlQuery query(db);
  return query.exec(QStringLiteral("pragma user_version")) && query.next() ? query.value(0).toInt() : -1;
}

// A store of the older layout (no key, no index; duplicates where two saves raced) is brought to
// the current one in place: a new table takes one row of each (FeedLink, link), the first stored,
// with the read and mark flags any of its duplicates had, and replaces the old one. One
// transaction: a failure leaves the store as it was.
bool RSSMigrate(QSqlDatabase& db, QSqlError* error) {
  if (!db.transaction()) {
    if (error != nullptr) *error = db.lastError();
    return false;
  }
  QSqlQuery query(db);
  const bool moved =
      RSSRun(query, QStringLiteral("create index if not exists FeedItemOldKey on FeedItem (FeedLink, link)"), error) &&
      RSSRun(query, QString::fromLatin1(kRSSItemTable).arg(QStringLiteral("FeedItemNew")), error) &&
      RSSRun(query, QStringLiteral(
                        "insert into FeedItemNew (FeedLink, title, link, description, pubDate, author, category, "
                        "subject, readstatus, markstatus) "
                        "select f.FeedLink, f.title, f.link, f.description, f.pubDate, f.author, f.category, f.subject, "
                        "(select max(g.readstatus) from FeedItem g where g.FeedLink is f.FeedLink and g.link is f.link), "
                        "(select max(g.markstatus) from FeedItem g where g.FeedLink is f.FeedLink and g.link is f.link) "
                        "from FeedItem f where f.rowid in (select min(rowid) from FeedItem group by FeedLink, link) "
                        "or f.link is null order by f.rowid"),
             error) &&
      RSSRun(query, QStringLiteral("drop table FeedItem"), error) &&
      RSSRun(query, QStringLiteral("alter table FeedItemNew rename to FeedItem"), error) &&
      RSSRun(query, QStringLiteral("create index if not exists FeedItemByDate on FeedItem (FeedLink, pubDate)"), error) &&
      RSSRun(query, QStringLiteral("create index if not exists FeedSourceByLink on FeedSource (FeedLink)"), error) &&
      RSSRun(query, QStringLiteral("pragma user_version = %1").arg(kRSSStoreLayout), error);
  query.finish();
  if (moved && db.commit()) return true;
  if (moved && error != nullptr) *error = db.lastError();
  db.rollback();
  return false;
}

// The tables of the current layout, made when missing; an older store is migrated. false when the
// file is no store or cannot be brought to the layout (`error` then says why).
bool RSSMakeTables(QSqlDatabase& db, QSqlError* error) {
  QSqlQuery query(db);
  if (!RSSRun(query, QStringLiteral("create table if not exists FeedSource (title text, FeedLink text)"), error)) return false;
  QSqlQuery exists(db);
  const bool hasItems = exists.exec(QStringLiteral("select 1 from sqlite_master where type = 'table' and name = 'FeedItem'")) &&
                        exists.next();
  exists.finish();
  if (!hasItems) {
    return RSSRun(query, QString::fromLatin1(kRSSItemTable).arg(QStringLiteral("FeedItem")), error) &&
           RSSRun(query, QStringLiteral("create index if not exists FeedItemByDate on FeedItem (FeedLink, pubDate)"), error) &&
           RSSRun(query, QStringLiteral("create index if not exists FeedSourceByLink on FeedSource (FeedLink)"), error) &&
           RSSRun(query, QStringLiteral("pragma user_version = %1").arg(kRSSStoreLayout), error);
  }
  const int layout = RSSUserVersion(db);
  if (layout < 0) return false;
  if (layout < kRSSStoreLayout && !RSSMigrate(db, error)) return false;
  return RSSRun(query, QStringLiteral("select count(*) from FeedItem"), error);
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
    // A write of the other thread (the window's, a refresh's) is waited for a moment, not failed.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kRSSStoreBusyTimeoutMs));
    if (db.open() && RSSMakeTables(db, nullptr)) return db;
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
  RSSRefreshResult result = Refresh(nullptr);
  RSSSay(message, result.message);
  return result.added;
}

namespace {

// Adds the articles of one feed inside the transaction under way; the number added, -1 when a
// statement failed (`error` says why).
int RSSInsertNew(QSqlDatabase& db, const std::string& feedLink, const std::vector<RSSStoreArticle>& articles,
                 QSqlError& error) {
  QSqlQuery insert(db);
  if (!insert.prepare(QStringLiteral("insert or ignore into FeedItem (FeedLink, title, link, description, pubDate, "
                                     "author, category, subject) values (?, ?, ?, ?, ?, ?, ?, ?)"))) {
    error = insert.lastError();
    return -1;
  }
  int added = 0;
  for (const RSSStoreArticle& article : articles) {
    insert.bindValue(0, RSSText(feedLink));
    insert.bindValue(1, RSSText(article.title));
    insert.bindValue(2, RSSText(article.link));
    insert.bindValue(3, RSSText(article.description));
    insert.bindValue(4, RSSText(article.pubDate));
    insert.bindValue(5, RSSText(article.author));
    insert.bindValue(6, RSSText(article.category));
    insert.bindValue(7, RSSText(article.subject));
    if (!insert.exec()) {
      error = insert.lastError();
      return -1;
    }
    // An article stored before is ignored by the key: it adds nothing.
    if (insert.numRowsAffected() > 0) ++added;
  }
  return added;
}

std::string RSSWriteFailure(const QSqlError& error) {
  return "新闻订阅数据库写入失败，没有保存新的文章：\n" + CRSSStore::DescribeComError(error);
}

}  // namespace

RSSRefreshResult CRSSStore::Refresh(const std::atomic<bool>* cancel) {
  RSSRefreshResult result;
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    result.message = kRSSStoreOpenFailure;
    return result;
  }
  std::vector<std::string> titles;
  std::vector<std::string> links;
  {
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("select title, FeedLink from FeedSource"))) {
      while (query.next()) {
        titles.push_back(GetFieldText(query.record(), 0));
        links.push_back(GetFieldText(query.record(), 1));
      }
    } else {
      result.message = DescribeComError(query.lastError());
    }
  }
  RSSFeedFetchHook fetch;
  {
    std::lock_guard guard(RSSFetcher().lock);
    fetch = RSSFetcher().hook;
  }
  const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };
  // Every feed is fetched first; the store is written once, while no download holds it.
  std::vector<RSSFeedFetch> fetched;
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (cancelled()) break;
    fetched.push_back(fetch ? fetch(links[i], cancel) : FetchFeedFile(links[i]));
    if (!fetched.back().problem.empty()) {
      result.feedNotes.push_back("新闻源“" + (titles[i].empty() ? links[i] : titles[i]) + "”" + fetched.back().problem);
    }
  }
  if (cancelled()) {
    result.cancelled = true;
    return result;
  }
  if (!db.transaction()) {
    result.message = RSSWriteFailure(db.lastError());
    return result;
  }
  QSqlError error;
  int added = 0;
  for (std::size_t i = 0; i < fetched.size() && !error.isValid(); ++i) {
    const int more = RSSInsertNew(db, links[i], fetched[i].articles, error);
    if (more > 0) added += more;
  }
  if (!error.isValid() && !db.commit()) error = db.lastError();
  if (error.isValid()) {
    db.rollback();
    result.message = RSSWriteFailure(error);
    return result;
  }
  result.added = added;
  return result;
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

int CRSSStore::SaveNewItems(const std::string& feedLink, const std::vector<RSSStoreArticle>& articles,
                            std::string* message) {
  if (articles.empty()) return 0;
  QSqlDatabase db = GetConnection();
  if (!db.isOpen()) {
    RSSSay(message, kRSSStoreOpenFailure);
    return 0;
  }
  if (!db.transaction()) {
    RSSSay(message, RSSWriteFailure(db.lastError()));
    return 0;
  }
  QSqlError error;
  const int added = RSSInsertNew(db, feedLink, articles, error);
  if (added >= 0 && db.commit()) return added;
  if (!error.isValid()) error = db.lastError();
  db.rollback();
  RSSSay(message, RSSWriteFailure(error));
  return 0;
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
  return FetchFeedFile(feedLink).articles;
}

RSSFeedFetch CRSSStore::FetchFeedFile(const std::string& feedLink) {
  RSSFeedFetch fetched;
  QString path = RSSText(feedLink);
  const QUrl url(path);
  if (url.isLocalFile()) {
    path = url.toLocalFile();
  } else if (!url.scheme().isEmpty() && url.scheme().size() > 1) {
    return fetched;  // a network address: the news-feed reader's work
  }
  if (QFileInfo(path).isRelative()) path = RSSText(foundation::GetAppDirectory()) + QLatin1Char('/') + path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    fetched.problem = DescribeFeedRead(RSSFeedRead::kNotFetched);
    return fetched;
  }
  // One byte past the reader's bound says that the file is larger.
  return ReadFeedBytes(file.read(static_cast<qint64>(kRSSFeedByteLimit) + 1));
}

std::vector<RSSStoreArticle> CRSSStore::ParseFeed(const QByteArray& xml) { return ReadFeedBytes(xml).articles; }

RSSFeedFetch CRSSStore::ReadFeedBytes(const QByteArray& xml) {
  // The news-feed reader walks the document; its dates come normalised.
  CRSSFeedReader reader;
  RSSFeedFetch fetched;
  reader.LoadBytes(std::span<const char>(xml.constData(), static_cast<std::size_t>(xml.size())));
  fetched.problem = DescribeFeedRead(reader.LastRead());
  for (const auto& item : reader.Items()) {
    if (item != nullptr) fetched.articles.push_back(StoreArticleOf(*item));
  }
  return fetched;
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
