#include "html/ZQHistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "foundation/ProgramPaths.h"

namespace html {
namespace {

constexpr const char* kHistoryFileName = "BrowserHistory.db";
constexpr const char* kDamagedSuffix = ".damaged";
constexpr qint64 kMillisecondsPerDay = qint64{24} * 60 * 60 * 1000;
// SQLite's primary result codes of a damaged database and of a file that is no database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

int g_historyConnections = 0;

// One connection to the store for the life of the object; every query made on it must be gone
// before the object is.
class HistoryConnection {
 public:
  explicit HistoryConnection(const std::string& path)
      : m_name(QStringLiteral("browser-history-%1").arg(++g_historyConnections)) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(QString::fromStdString(path));
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
  }
  ~HistoryConnection() {
    {
      QSqlDatabase database = QSqlDatabase::database(m_name, false);
      if (database.isOpen()) database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
  }
  HistoryConnection(const HistoryConnection&) = delete;
  HistoryConnection& operator=(const HistoryConnection&) = delete;

  QSqlDatabase Database() const { return QSqlDatabase::database(m_name, false); }

 private:
  QString m_name;
};

bool IsDamagedStoreError(const QSqlError& error) {
  bool number = false;
  const int code = error.nativeErrorCode().toInt(&number) & 0xFF;
  return number && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

bool MakeHistoryTable(QSqlDatabase& database, QSqlError& error) {
  QSqlQuery query(database);
  const bool made = query.exec(QStringLiteral(
      "CREATE TABLE IF NOT EXISTS visited_pages (address TEXT PRIMARY KEY, title TEXT NOT NULL DEFAULT '', "
      "visited INTEGER NOT NULL, updated INTEGER NOT NULL, expires INTEGER NOT NULL)"));
  if (!made) error = query.lastError();
  return made;
}

// The damaged file goes aside (one damaged copy is kept) so that a fresh store can take its place.
void SetDamagedStoreAside(const QString& path) {
  const QString aside = path + QString::fromLatin1(kDamagedSuffix);
  QFile::remove(aside);
  if (!QFile::rename(path, aside)) QFile::remove(path);
}

// Opens the store with its table; a file that is no store is set aside and a fresh store made.
bool OpenHistoryStore(const HistoryConnection& connection) {
  QSqlDatabase database = connection.Database();
  const QString path = database.databaseName();
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!database.open()) return false;
  QSqlError error;
  if (MakeHistoryTable(database, error)) return true;
  if (!IsDamagedStoreError(error)) return false;
  database.close();
  SetDamagedStoreAside(path);
  return database.open() && MakeHistoryTable(database, error);
}

void RemakeDamagedStore(const HistoryConnection& connection) {
  QSqlDatabase database = connection.Database();
  const QString path = database.databaseName();
  database.close();
  SetDamagedStoreAside(path);
  QSqlError error;
  if (database.open()) MakeHistoryTable(database, error);
}

bool IsRecordedAddress(const QString& address) {
  if (address.trimmed().isEmpty() || address.size() > kHistoryMaxAddressCharacters) return false;
  return !address.startsWith(QStringLiteral("about:"), Qt::CaseInsensitive) &&
         !address.startsWith(QStringLiteral("data:"), Qt::CaseInsensitive);
}

std::string CutTitle(const std::string& title) {
  return QString::fromStdString(title).left(kHistoryMaxTitleCharacters).toStdString();
}

// The store keeps milliseconds since the epoch, so that pages completed within one second keep
// their order.
double NumberOfMilliseconds(qint64 milliseconds) {
  return milliseconds <= 0 ? 0 : HistoryTimeNumber(QDateTime::fromMSecsSinceEpoch(milliseconds));
}

}  // namespace

double HistoryTimeNumber(const QDateTime& time) {
  if (!time.isValid()) return 0;
  bool number = false;
  const double value = time.toLocalTime().toString(QStringLiteral("yyyyMMddhhmmss")).toDouble(&number);
  return number ? value : 0;
}

std::string BrowserHistoryPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kHistoryFileName;
}

bool RecordHistoryVisit(const std::string& address, const std::string& title, const QDateTime& when) {
  const QString url = QString::fromStdString(address);
  if (!IsRecordedAddress(url) || !when.isValid()) return false;
  const HistoryConnection connection(BrowserHistoryPath());
  if (!OpenHistoryStore(connection)) return false;
  QSqlDatabase database = connection.Database();
  QSqlQuery query(database);
  query.prepare(QStringLiteral(
      "INSERT INTO visited_pages (address, title, visited, updated, expires) VALUES (?, ?, ?, ?, ?) "
      "ON CONFLICT(address) DO UPDATE SET title = CASE WHEN excluded.title <> '' THEN excluded.title ELSE title END, "
      "visited = excluded.visited, updated = excluded.updated, expires = excluded.expires"));
  const qint64 milliseconds = when.toMSecsSinceEpoch();
  query.addBindValue(url);
  query.addBindValue(QString::fromStdString(CutTitle(title)));
  query.addBindValue(milliseconds);
  query.addBindValue(milliseconds);
  query.addBindValue(milliseconds + kHistoryKeepDays * kMillisecondsPerDay);
  return query.exec();
}

bool RecordHistoryTitle(const std::string& address, const std::string& title, const QDateTime& when) {
  const QString url = QString::fromStdString(address);
  if (!IsRecordedAddress(url) || title.empty() || !when.isValid()) return false;
  const HistoryConnection connection(BrowserHistoryPath());
  if (!OpenHistoryStore(connection)) return false;
  QSqlDatabase database = connection.Database();
  QSqlQuery query(database);
  query.prepare(QStringLiteral("UPDATE visited_pages SET title = ?, updated = ? WHERE address = ?"));
  query.addBindValue(QString::fromStdString(CutTitle(title)));
  query.addBindValue(when.toMSecsSinceEpoch());
  query.addBindValue(url);
  return query.exec() && query.numRowsAffected() > 0;
}

std::vector<HistoryEntry> ReadHistoryEntries(const QDateTime& now) {
  std::vector<HistoryEntry> entries;
  const HistoryConnection connection(BrowserHistoryPath());
  if (!OpenHistoryStore(connection)) return entries;
  bool damaged = false;
  {
    QSqlDatabase database = connection.Database();
    QSqlQuery query(database);
    query.prepare(QStringLiteral("DELETE FROM visited_pages WHERE expires < ?"));
    query.addBindValue(now.toMSecsSinceEpoch());
    if (!query.exec()) damaged = IsDamagedStoreError(query.lastError());
    if (!damaged) {
      query.prepare(QStringLiteral(
          "SELECT address, title, visited, updated, expires FROM visited_pages ORDER BY updated DESC, rowid DESC "
          "LIMIT ?"));
      query.addBindValue(kHistoryMaxEntries);
      if (query.exec()) {
        while (query.next()) {
          HistoryEntry entry;
          entry.address = query.value(0).toString().left(kHistoryMaxAddressCharacters).toStdString();
          entry.title = query.value(1).toString().left(kHistoryMaxTitleCharacters).toStdString();
          entry.lastVisited = NumberOfMilliseconds(query.value(2).toLongLong());
          entry.lastUpdated = NumberOfMilliseconds(query.value(3).toLongLong());
          entry.expires = NumberOfMilliseconds(query.value(4).toLongLong());
          entries.push_back(std::move(entry));
        }
      }
      // A store damaged inside fails while its rows are read.
      damaged = query.lastError().isValid() && IsDamagedStoreError(query.lastError());
    }
  }
  if (damaged) {
    entries.clear();
    RemakeDamagedStore(connection);
  }
  return entries;
}

}  // namespace html
