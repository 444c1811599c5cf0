#include "html/ZQHistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>

#include "foundation/DamagedFiles.h"
#include "foundation/ProgramPaths.h"

namespace html {
namespace {

constexpr const char* kHistoryFileName = "BrowserHistory.db";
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

// The damaged file goes aside (one damaged copy is kept) so that a fresh store can take its place;
// the user is told once that the history starts again.
void SetDamagedStoreAside(const QString& path) {
  if (!foundation::KeepDamagedCopy(path.toStdString(), true)) QFile::remove(path);
  foundation::TellDamagedFile(path.toStdString(),
                              "浏览历史文件 BrowserHistory.db 已损坏，已另存为 BrowserHistory.db.damaged；浏览历史已清空，重新记录。");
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

namespace {

// A write the views asked for, kept until the next batch.
struct HistoryWrite {
  std::string path;  // the store it goes to
  bool visit = true;  // a visit, else a title
  QString address;
  QString title;
  qint64 when = 0;  // milliseconds since the epoch
};

// The writes of the last moments: a page's completion does not open and write the store on the
// spot; the writes go in one transaction a moment later, when the history is read, or at the quit.
struct HistoryBatch {
  std::vector<HistoryWrite> pending;
  QPointer<QTimer> timer;
  bool quitHooked = false;
};

HistoryBatch& Batch() {
  static HistoryBatch batch;
  return batch;
}

constexpr int kHistoryBatchDelayMs = 2000;

bool ApplyWrite(QSqlDatabase& database, const HistoryWrite& write, QSqlError& error) {
  QSqlQuery query(database);
  if (write.visit) {
    query.prepare(QStringLiteral(
        "INSERT INTO visited_pages (address, title, visited, updated, expires) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT(address) DO UPDATE SET title = CASE WHEN excluded.title <> '' THEN excluded.title ELSE title END, "
        "visited = excluded.visited, updated = excluded.updated, expires = excluded.expires"));
    query.addBindValue(write.address);
    query.addBindValue(write.title);
    query.addBindValue(write.when);
    query.addBindValue(write.when);
    query.addBindValue(write.when + kHistoryKeepDays * kMillisecondsPerDay);
  } else {
    query.prepare(QStringLiteral("UPDATE visited_pages SET title = ?, updated = ? WHERE address = ?"));
    query.addBindValue(write.title);
    query.addBindValue(write.when);
    query.addBindValue(write.address);
  }
  if (query.exec()) return true;
  error = query.lastError();
  return false;
}

// The writes of one store in one transaction; a store found damaged is set aside and the writes go
// to a fresh one.
void WriteBatch(const std::string& path, const std::vector<HistoryWrite>& writes) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const HistoryConnection connection(path);
    if (!OpenHistoryStore(connection)) return;
    QSqlDatabase database = connection.Database();
    QSqlError error;
    bool written = database.transaction();
    for (const HistoryWrite& write : writes) {
      if (!written) break;
      written = ApplyWrite(database, write, error);
    }
    if (written && database.commit()) return;
    database.rollback();
    if (!IsDamagedStoreError(error.isValid() ? error : database.lastError())) return;
    database.close();
    SetDamagedStoreAside(QString::fromStdString(path));
  }
}

void QueueWrite(HistoryWrite write) {
  HistoryBatch& batch = Batch();
  batch.pending.push_back(std::move(write));
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) {
    FlushHistoryWrites();
    return;
  }
  if (!batch.quitHooked) {
    batch.quitHooked = true;
    QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] { FlushHistoryWrites(); });
  }
  if (batch.timer.isNull()) {
    batch.timer = new QTimer(application);
    batch.timer->setSingleShot(true);
    QObject::connect(batch.timer, &QTimer::timeout, batch.timer, [] { FlushHistoryWrites(); });
  }
  if (!batch.timer->isActive()) batch.timer->start(kHistoryBatchDelayMs);
}

}  // namespace

void FlushHistoryWrites() {
  std::vector<HistoryWrite> writes = std::move(Batch().pending);
  Batch().pending.clear();
  if (!Batch().timer.isNull()) Batch().timer->stop();
  // In order, each store's writes together.
  while (!writes.empty()) {
    const std::string path = writes.front().path;
    std::vector<HistoryWrite> ofPath;
    std::vector<HistoryWrite> rest;
    for (HistoryWrite& write : writes) (write.path == path ? ofPath : rest).push_back(std::move(write));
    WriteBatch(path, ofPath);
    writes = std::move(rest);
  }
}

bool RecordHistoryVisit(const std::string& address, const std::string& title, const QDateTime& when) {
  const QString url = QString::fromStdString(address);
  if (!IsRecordedAddress(url) || !when.isValid()) return false;
  QueueWrite({BrowserHistoryPath(), true, url, QString::fromStdString(CutTitle(title)), when.toMSecsSinceEpoch()});
  return true;
}

bool RecordHistoryTitle(const std::string& address, const std::string& title, const QDateTime& when) {
  const QString url = QString::fromStdString(address);
  if (!IsRecordedAddress(url) || title.empty() || !when.isValid()) return false;
  QueueWrite({BrowserHistoryPath(), false, url, QString::fromStdString(CutTitle(title)), when.toMSecsSinceEpoch()});
  return true;
}

std::vector<HistoryEntry> ReadHistoryEntries(const QDateTime& now) {
  // The writes of the last moments belong to what is read.
  FlushHistoryWrites();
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
