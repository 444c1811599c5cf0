#include "info/service/MemoFiles.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "marketdata/DataFolders.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace info {
namespace {

constexpr std::size_t kStateAt = 2;
constexpr std::size_t kTitleAt = 5;
constexpr std::size_t kDateAt = 195;
constexpr std::size_t kStampAt = 199;
// Index files beyond this size are read only up to it (about 300,000 memos); content files
// beyond theirs are not read at all, so a damaged file cannot drive an allocation.
constexpr std::size_t kMaxIndexBytes = std::size_t{100} << 20;
constexpr std::size_t kMaxContentBytes = std::size_t{16} << 20;
constexpr char kDefaultContentName[] = "default.cnt";

std::uint32_t ReadU32At(const MemoRecord& record, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::to_integer<std::uint32_t>(record.bytes[at + i]) << (8 * i);
  return value;
}

void WriteU32At(MemoRecord& record, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record.bytes[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

bool IsPlainName(std::string_view text) {
  return !text.empty() && text != "." && text != ".." && text.find('/') == std::string_view::npos &&
         text.find('\\') == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

}  // namespace

std::int8_t MemoState(const MemoRecord& record) { return static_cast<std::int8_t>(record.bytes[kStateAt]); }

void SetMemoState(MemoRecord& record, std::int8_t state) {
  record.bytes[kStateAt] = static_cast<std::byte>(static_cast<std::uint8_t>(state));
}

std::string MemoTitle(const MemoRecord& record) {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(record.bytes).subspan(kTitleAt, kMemoTitleBytes));
}

void SetMemoTitle(MemoRecord& record, std::string_view utf8) {
  const std::string field = platform::Utf8ToGbkField(utf8, kMemoTitleBytes);
  std::fill_n(record.bytes.begin() + kTitleAt, kMemoTitleBytes, std::byte{0});
  std::memcpy(record.bytes.data() + kTitleAt, field.data(), std::min(field.size(), kMemoTitleBytes));
}

std::uint32_t MemoDate(const MemoRecord& record) { return ReadU32At(record, kDateAt); }
void SetMemoDate(MemoRecord& record, std::uint32_t date) { WriteU32At(record, kDateAt, date); }
std::uint32_t MemoStamp(const MemoRecord& record) { return ReadU32At(record, kStampAt); }
void SetMemoStamp(MemoRecord& record, std::uint32_t stamp) { WriteU32At(record, kStampAt, stamp); }

std::string TitleOfText(std::string_view utf8) {
  // The 64 bytes count in GBK, as the field stores them; the line ends before that are cut first.
  const std::string gbk = platform::Utf8ToGbk(utf8);
  std::string_view head(gbk);
  head = head.substr(0, platform::GbkPrefixLength(head, kMemoTitleBytes));
  const std::size_t lineEnd = head.find_first_of("\r\n");
  if (lineEnd != std::string_view::npos) head = head.substr(0, lineEnd);
  return platform::GbkToUtf8(head);
}

std::string MemoFolderName(std::string_view codeText) {
  // Named by the code text as the K-line page's reader names it (padding kept).
  if (codeText.empty()) return kMemoDefaultFolder;
  return IsPlainName(codeText) ? std::string(codeText) : std::string();
}

std::string MemoFolderPath(std::string_view codeText) {
  const std::string name = MemoFolderName(codeText);
  if (name.empty()) return {};
  return marketdata::datafolders::FolderOfKind(marketdata::datafolders::kMemoFolder) + name + "/";
}

std::string MemoIndexPath(std::string_view codeText) {
  const std::string folder = MemoFolderPath(codeText);
  return folder.empty() ? std::string() : folder + MemoFolderName(codeText) + ".idx";
}

std::string MemoContentPath(std::string_view codeText, const MemoRecord& record) {
  const std::string folder = MemoFolderPath(codeText);
  return folder.empty() ? std::string() : folder + std::to_string(MemoStamp(record)) + ".cnt";
}

bool ReadMemoRecords(std::string_view codeText, std::vector<MemoRecord>& records) {
  records.clear();
  const std::string path = MemoIndexPath(codeText);
  if (path.empty()) return false;
  std::string bytes;
  const platform::FileReadResult result = platform::ReadWholeFile(path, bytes, kMaxIndexBytes);
  if (result != platform::FileReadResult::kOk) return false;
  const std::size_t count = bytes.size() / MemoRecord::kSize;
  records.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(records[i].bytes.data(), bytes.data() + i * MemoRecord::kSize, MemoRecord::kSize);
    SetMemoState(records[i], kMemoSaved);
  }
  return true;
}

std::vector<std::uint32_t> MemoTextStamps(std::string_view codeText) {
  std::vector<std::uint32_t> stamps;
  const std::string folder = MemoFolderPath(codeText);
  if (folder.empty()) return stamps;
  const QDir dir(QString::fromStdString(folder));
  for (const QString& name : dir.entryList({QStringLiteral("*.cnt")}, QDir::Files, QDir::Name)) {
    const QString digits = name.left(name.size() - 4);
    bool number = false;
    const qulonglong stamp = digits.toULongLong(&number);
    // Only "<stamp>.cnt" names a memo's own text; "default.cnt" and others are no memo of their own.
    if (!number || digits.isEmpty() || stamp == 0 || stamp > 0xFFFFFFFFull || digits.startsWith(u'+')) continue;
    stamps.push_back(static_cast<std::uint32_t>(stamp));
  }
  std::sort(stamps.begin(), stamps.end());
  stamps.erase(std::unique(stamps.begin(), stamps.end()), stamps.end());
  return stamps;
}

bool LoadMemoIndex(std::string_view codeText, std::vector<MemoRecord>& records, MemoIndexRepair* repair) {
  if (repair != nullptr) *repair = MemoIndexRepair();
  records.clear();
  const std::string path = MemoIndexPath(codeText);
  if (path.empty()) return false;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(path, bytes, kMaxIndexBytes);
  const std::vector<std::uint32_t> stamps = MemoTextStamps(codeText);
  // The book never writes an index that is cut, nor an empty or missing one beside memo texts.
  const bool damaged = read == platform::FileReadResult::kOk
                           ? bytes.size() % MemoRecord::kSize != 0 || (bytes.empty() && !stamps.empty())
                           : !stamps.empty() || read != platform::FileReadResult::kMissing;
  if (!damaged) return ReadMemoRecords(codeText, records);
  // The whole records first (those that name a memo), then every text that no record names.
  std::vector<std::uint32_t> listed;
  if (read == platform::FileReadResult::kOk) {
    for (std::size_t at = 0; at + MemoRecord::kSize <= bytes.size(); at += MemoRecord::kSize) {
      MemoRecord record;
      std::memcpy(record.bytes.data(), bytes.data() + at, MemoRecord::kSize);
      SetMemoState(record, kMemoSaved);
      if (MemoStamp(record) == 0) continue;
      listed.push_back(MemoStamp(record));
      records.push_back(record);
    }
  }
  const int kept = static_cast<int>(records.size());
  for (const std::uint32_t stamp : stamps) {
    if (std::find(listed.begin(), listed.end(), stamp) != listed.end()) continue;
    MemoRecord record;
    SetMemoStamp(record, stamp);
    const QDate day = QDateTime::fromSecsSinceEpoch(stamp).date();
    SetMemoDate(record, static_cast<std::uint32_t>(day.year() * 10000 + day.month() * 100 + day.day()));
    SetMemoTitle(record, TitleOfText(ReadMemoContent(codeText, record)));
    records.push_back(record);
  }
  if (repair != nullptr) {
    repair->rebuilt = true;
    repair->kept = kept;
    repair->recovered = static_cast<int>(records.size()) - kept;
  }
  // The damaged index stays beside the rebuilt one.
  if (read != platform::FileReadResult::kMissing) {
    const QString damagedPath = QString::fromStdString(path + ".damaged");
    QFile::remove(damagedPath);
    QFile::copy(QString::fromStdString(path), damagedPath);
  }
  if (!records.empty()) WriteMemoRecords(codeText, records);
  return true;
}

bool WriteMemoRecords(std::string_view codeText, std::span<const MemoRecord> records) {
  const std::string path = MemoIndexPath(codeText);
  if (path.empty()) return false;
  std::string bytes;
  bytes.reserve(records.size() * MemoRecord::kSize);
  for (MemoRecord record : records) {
    SetMemoState(record, kMemoSaved);
    bytes.append(reinterpret_cast<const char*>(record.bytes.data()), MemoRecord::kSize);
  }
  return platform::WriteFileAtomically(path, bytes);
}

std::string ReadMemoContent(std::string_view codeText, const MemoRecord& record) {
  const std::string path = MemoContentPath(codeText, record);
  if (path.empty()) return {};
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxContentBytes) != platform::FileReadResult::kOk) {
    // The memos of no instrument once shared one content file.
    if (MemoFolderName(codeText) != kMemoDefaultFolder ||
        platform::ReadWholeFile(MemoFolderPath(codeText) + kDefaultContentName, bytes, kMaxContentBytes) !=
            platform::FileReadResult::kOk) {
      return {};
    }
  }
  QString text = QString::fromStdString(platform::GbkToUtf8(bytes));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.toStdString();
}

bool WriteMemoContent(std::string_view codeText, const MemoRecord& record, std::string_view utf8) {
  const std::string path = MemoContentPath(codeText, record);
  if (path.empty()) return false;
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\n', QStringLiteral("\r\n"));
  return platform::WriteFileAtomically(path, platform::Utf8ToGbk(text.toStdString()));
}

void RemoveMemoFolder(std::string_view codeText) {
  const std::string name = MemoFolderName(codeText);
  if (name.empty() || name == kMemoDefaultFolder) return;
  std::error_code ignored;
  std::filesystem::remove_all(MemoFolderPath(codeText), ignored);
}

std::vector<std::string> MemoFolderNames() {
  const QDir memo(QString::fromStdString(
      marketdata::datafolders::FolderOfKind(marketdata::datafolders::kMemoFolder)));
  std::vector<std::string> names;
  for (const QString& name : memo.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    names.push_back(name.toStdString());
  }
  return names;
}

std::uint32_t NewMemoStamp(std::string_view codeText, std::span<const MemoRecord* const> taken, std::uint32_t now) {
  std::uint32_t stamp = now;
  for (int tries = 0; tries < 100000; ++tries, ++stamp) {
    const bool listed = std::any_of(taken.begin(), taken.end(), [stamp](const MemoRecord* record) {
      return record != nullptr && MemoStamp(*record) == stamp;
    });
    if (listed) continue;
    MemoRecord probe;
    SetMemoStamp(probe, stamp);
    const std::string path = MemoContentPath(codeText, probe);
    if (!path.empty() && platform::IsRegularFile(path)) continue;
    return stamp;
  }
  return stamp;
}

}  // namespace info
