#pragma once
// CRSSStore: the news-feed store. Feed sources and their articles are kept in an SQLite database
// "RSSData.mdb" in the feed folder ("RSSItemData/"), with the tables FeedSource (title, FeedLink)
// and FeedItem (FeedLink, title, link, description, pubDate, author, category, subject,
// readstatus, markstatus), made when missing. pubDate holds "YYYY/MM/DD hh:mm:ss", so that ordering
// by the text orders by time; one article is the pair (FeedLink, link).
//
// Every statement is bound: texts from feeds never change what a statement does. Each thread has its
// own connection (a worker refreshing the store and the window reading it never share one), which
// waits up to kRSSStoreBusyTimeoutMs for another's write; a thread that used the store closes its
// connection with CloseThreadConnection before it ends. FeedItem holds each (FeedLink, link) once
// and is indexed by (FeedLink, pubDate); a store of the older layout (no key, no index) is brought
// to this one in place when it is opened, in one transaction, merging its duplicate rows (the
// read and mark flags of any of them kept) and losing no article.
//
// The article operations work on a list of articles of one feed (the reader's list) with the feed's
// address as the feed link.

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlRecord>
#include <QtCore/QVariant>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace news {

// One article as the store keeps it.
struct RSSStoreArticle {
  std::string title;
  std::string link;
  std::string description;
  std::string pubDate;  // "YYYY/MM/DD hh:mm:ss"
  std::string author;
  std::string category;
  std::string subject;
  std::string readstatus;
  std::string markstatus;
  std::string spare;
};

class CRSSItem;
// The stored form of an article the news-feed reader read.
RSSStoreArticle StoreArticleOf(const CRSSItem& item);

// UpdateItem flags.
inline constexpr int kRSSUpdateRead = 1;
inline constexpr int kRSSUpdateMark = 2;
inline constexpr int kRSSUpdateDelete = 4;

inline constexpr const char* kRSSStoreFile = "RSSData.mdb";
// Shown when the store cannot be opened.
inline constexpr const char* kRSSStoreOpenFailure = "不能够打开新闻订阅数据库，请检查文件 RSSData.mdb !";

// One feed as it was fetched: its articles (pubDate already normalised) and, when it was not read
// whole, what the user is to be told after the feed's name ("" when it was).
struct RSSFeedFetch {
  std::vector<RSSStoreArticle> articles;
  std::string problem;
};

// Downloads and reads one feed. Installed by the news-feed reader; until it is, the store reads
// feeds that are local files itself (a path, relative to the program folder or absolute, or a
// file: address) and fetches nothing from the network. `cancel` (may be null) is set by another
// thread to end the download under way at once.
using RSSFeedFetchHook = std::function<RSSFeedFetch(const std::string& feedLink, const std::atomic<bool>* cancel)>;
RSSFeedFetchHook InstallRSSFeedFetcher(RSSFeedFetchHook hook);

// What a refresh found: the articles added, what the user is to be told of a store that could not
// be read or written ("" when nothing), and a line for each feed that was not read whole.
struct RSSRefreshResult {
  int added = 0;
  std::string message;
  std::vector<std::string> feedNotes;
  bool cancelled = false;
};

// The layout of the store's article table this program writes: the key on (FeedLink, link) and
// the index of the feed's articles by time; older stores are brought to it in place.
inline constexpr int kRSSStoreLayout = 2;
// How long a statement waits for another connection's write to end.
inline constexpr int kRSSStoreBusyTimeoutMs = 2000;

class CRSSStore {
 public:
  // The store's file.
  static std::string StorePath();
  // This thread's open connection, or an invalid one when the file cannot be opened as a store.
  static QSqlDatabase GetConnection();
  static void CloseThreadConnection();

  // 1 when the statement ran, 0 for a closed connection or an error (swallowed).
  static int ExecuteSql(QSqlDatabase& connection, const QString& sql, const QVariantList& values = {});
  static int ItemExists(const std::string& feedLink, const std::string& link);
  // Appends the sources, ordered by title. `message` gets what the user is to be told, if anything.
  static void ListSources(std::vector<std::string>& titles, std::vector<std::string>& links,
                          std::string* message = nullptr);
  static void DeleteItemsByLink(const std::vector<std::string>& links, std::string* message = nullptr);
  static void DeleteFeedItems(const std::string& feedLink, std::string* message = nullptr);
  // The flags (1 readstatus, 2 markstatus, 4 delete) whose statements ran.
  static int UpdateItem(const std::string& link, const std::string& feedLink, const RSSStoreArticle* article,
                        int flags, std::string* message = nullptr);
  // Fetches every source and saves its new articles in one transaction whose result is checked;
  // runs on the calling thread (a worker). Returns the number of articles added.
  static int RefreshAll(std::string* message = nullptr);
  // The same, told of each feed that was not read whole; `cancel` (may be null) set by another
  // thread ends it at once (the download under way aborted, nothing written).
  static RSSRefreshResult Refresh(const std::atomic<bool>* cancel);
  // Adds a source unless one with that address is there.
  static bool AddSource(const std::string& title, const std::string& feedLink);

  static std::string GetFieldText(const QSqlRecord& fields, int column);
  static std::string DescribeComError(const QSqlError& error);
  static std::string QuoteSqlText(std::string_view text);

  // The article operations of one feed. SaveNewItems adds, in one transaction, the articles not
  // yet stored (the key (FeedLink, link) keeps each once); the number added, 0 when the write
  // failed (then `message` says why and nothing was added).
  static int SaveNewItems(const std::string& feedLink, const std::vector<RSSStoreArticle>& articles,
                          std::string* message = nullptr);
  static void LoadItems(const std::string& feedLink, std::vector<RSSStoreArticle>& articles,
                        std::string* message = nullptr);
  // Feed links separated by "*", loaded in that order.
  static void LoadFeeds(const std::string& text, std::vector<RSSStoreArticle>& articles,
                        std::string* message = nullptr);
  // Removes the article at `index` from the list and from the store; nothing for an index out of range.
  static void RemoveItem(const std::string& feedLink, std::vector<RSSStoreArticle>& articles, int index);

  // The local-file reading of a feed (RSS and Atom items).
  static std::vector<RSSStoreArticle> ReadFeedFile(const std::string& feedLink);
  static RSSFeedFetch FetchFeedFile(const std::string& feedLink);
  static std::vector<RSSStoreArticle> ParseFeed(const QByteArray& xml);
  static RSSFeedFetch ReadFeedBytes(const QByteArray& xml);
  // "YYYY/MM/DD hh:mm:ss" of an RFC 822 date, or the text itself when it is not one.
  static std::string NormaliseDate(const std::string& text);
};

}  // namespace news
