#include "foundation/InfoFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/AsciiText.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace foundation {

namespace {

// Bound of a saved-entry file or an index file read whole.
constexpr std::size_t kMaxInfoFileBytes = std::size_t{64} << 20;

std::uint32_t U32At(std::span<const std::byte> bytes, std::size_t offset) {
  platform::ByteReader reader(bytes.subspan(offset, 4));
  std::uint32_t value = 0;
  reader.ReadU32LE(value);
  return value;
}

bool Stopped(const std::atomic<int>* cancel, bool alsoClose) {
  if (!cancel) return false;
  const int state = cancel->load();
  return state == kInfoCancelStop || (alsoClose && state == kInfoCancelClose);
}

bool StartsWith(std::span<const std::byte> data, std::string_view head) {
  return data.size() >= head.size() && std::memcmp(data.data(), head.data(), head.size()) == 0;
}

}  // namespace

std::uint32_t InfoRecordDate(const InfoRecord& record) { return U32At(record, 3); }
std::uint32_t InfoRecordStamp(const InfoRecord& record) { return U32At(record, 7); }
std::string InfoRecordTitle(const InfoRecord& record) {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(record).subspan(11, 64));
}

bool FindInfoRecords(std::span<const std::byte> data, std::size_t& offset, std::size_t& count) {
  const std::size_t length = data.size();
  if (StartsWith(data, "zqinfo") || StartsWith(data, "TURVELIN") || StartsWith(data, "NewsSend")) {
    if (length < 16 || (length - 16) % kInfoRecordBytes != 0) return false;
    offset = 16;
    count = (length - 16) / kInfoRecordBytes;
    return true;
  }
  if (length % kInfoRecordBytes == 16) {
    offset = 16;
    count = (length - 16) / kInfoRecordBytes;
    return true;
  }
  if (length % kInfoRecordBytes == 0) {
    offset = 0;
    count = length / kInfoRecordBytes;
    return true;
  }
  return false;
}

std::vector<InfoRecord> ReadInfoRecords(std::span<const std::byte> data) {
  std::vector<InfoRecord> records;
  std::size_t offset = 0;
  std::size_t count = 0;
  if (!FindInfoRecords(data, offset, count)) return records;
  records.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset + i * kInfoRecordBytes), kInfoRecordBytes,
                records[i].begin());
  }
  return records;
}

int ReadInfoIndexAnswer(int command, std::span<const std::byte> answer, std::vector<InfoRecord>* records,
                        std::vector<InfoRecordGroup>* groups) {
  if (!records && !groups) return 0;
  platform::ByteReader reader(answer);
  std::uint16_t type = 0;
  std::string entry;
  std::int32_t length = -1;
  reader.ReadU16LE(type);
  reader.Seek(32);
  reader.ReadGbkText(128, entry);
  reader.Seek(416);
  reader.ReadI32LE(length);
  if (!reader.Ok() || (type != 0x0501 && type != 0x0502) || length < 0 ||
      static_cast<std::size_t>(length) > reader.Remaining()) {
    return 0;
  }
  const std::string keyFormat = ParseInfoPathEntry(entry).keyFormat;
  const char* expected = command == 80    ? kInfoKeyF10
                         : command == 96  ? kInfoKeyIntraday
                         : command == 101 ? kInfoKeyFeatured
                         : command == 105 ? kInfoKeyAfterClose
                         : command == 130 ? kInfoKeyReports
                                          : nullptr;
  if (keyFormat.empty() || !expected || AsciiLower(keyFormat) != AsciiLower(expected)) return 0;
  const std::vector<InfoRecord> found = ReadInfoRecords(reader.Rest().first(static_cast<std::size_t>(length)));
  if (found.empty()) return 0;
  if (records) *records = found;
  if (groups) *groups = GroupInfoRecordsByDate(found);
  return 1;
}

std::vector<InfoRecordGroup> GroupInfoRecordsByDate(std::span<const InfoRecord> records) {
  std::vector<InfoRecordGroup> groups;
  for (const InfoRecord& record : records) {
    const std::uint32_t date = InfoRecordDate(record);
    if (date == 0) continue;
    InfoRecord copy = record;
    // The title is cut at 62 bytes, without splitting a character.
    const std::string_view title(reinterpret_cast<const char*>(copy.data() + 11), 64);
    const std::size_t keep = platform::GbkPrefixLength(title.substr(0, title.find('\0')), 62);
    std::fill(copy.begin() + 11 + static_cast<std::ptrdiff_t>(keep), copy.begin() + 75, std::byte{0});
    if (groups.empty() || groups.back().date != date) groups.push_back(InfoRecordGroup{date, {}});
    groups.back().items.push_back(copy);
  }
  return groups;
}

std::vector<InfoRecord> FilterInfoByKeywords(std::span<const InfoRecord> records,
                                             const std::vector<std::string>& keywords,
                                             const std::atomic<int>* cancel) {
  std::vector<InfoRecord> out;
  for (const InfoRecord& record : records) {
    if (Stopped(cancel, false)) break;
    const std::string title = InfoRecordTitle(record);
    if (std::all_of(keywords.begin(), keywords.end(),
                    [&](const std::string& word) { return title.find(word) != std::string::npos; })) {
      out.push_back(record);
    }
  }
  return out;
}

std::vector<InfoRecord> FilterInfoByDate(std::span<const InfoRecord> records, std::uint32_t from, std::uint32_t to,
                                         const std::atomic<int>* cancel) {
  std::vector<InfoRecord> out;
  if (from == 0 && to == 0) return out;
  for (const InfoRecord& record : records) {
    if (Stopped(cancel, false)) break;
    const std::uint32_t date = InfoRecordDate(record);
    if (from <= date && date <= to) out.push_back(record);
  }
  return out;
}

std::vector<std::array<std::byte, kSavedInfoRecordBytes>> LoadFixedRecords520(const std::string& file) {
  std::vector<std::array<std::byte, kSavedInfoRecordBytes>> records;
  if (file.empty()) return records;
  std::string bytes;
  if (platform::ReadWholeFile(file, bytes, kMaxInfoFileBytes) != platform::FileReadResult::kOk) return records;
  if (bytes.empty()) {
    QFile::remove(QString::fromStdString(file));
    return records;
  }
  if (bytes.size() % kSavedInfoRecordBytes != 0) return records;
  records.resize(bytes.size() / kSavedInfoRecordBytes);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::memcpy(records[i].data(), bytes.data() + i * kSavedInfoRecordBytes, kSavedInfoRecordBytes);
  }
  return records;
}

bool IsEntryInList520(const InfoRecord& record, const std::string& file) {
  const std::string title = AsciiLower(InfoRecordTitle(record));
  for (const auto& saved : LoadFixedRecords520(file)) {
    InfoRecord entry;
    std::copy_n(saved.begin(), kInfoRecordBytes, entry.begin());
    if (InfoRecordDate(entry) == InfoRecordDate(record) && InfoRecordStamp(entry) == InfoRecordStamp(record) &&
        AsciiLower(InfoRecordTitle(entry)) == title) {
      return true;
    }
  }
  return false;
}

int SaveInfoRecord(const InfoRecord& record, const StockCode* code, std::string_view keyFormat,
                   std::string_view provider, std::string_view key, std::string_view fileField,
                   const std::string& file) {
  if (file.empty() || IsEntryInList520(record, file)) return 0;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(file, bytes, kMaxInfoFileBytes);
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return 0;
  platform::ByteWriter writer;
  writer.WriteBytes(std::span<const std::byte>(record));
  WriteStockCode(writer, code ? *code : StockCode());
  writer.WriteGbkText(JoinInfoPathFields(keyFormat, provider, key, fileField), 256,
                      platform::ByteWriter::TextField::kTerminated);
  bytes += writer.ToString();
  return platform::WriteFileAtomically(file, bytes) ? 1 : 0;
}

int RemoveOrEmptyFile(const std::string& path, bool remove) {
  if (path.empty()) return 0;
  if (remove) {
    QFile::remove(QString::fromStdString(path));
    return 1;
  }
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) ? 1 : 0;
}

void SearchLocalInfo(const std::string& folder, const std::vector<std::string>& keywords, std::uint32_t from,
                     std::uint32_t to, std::string_view provider, std::string_view key, std::string_view fileField,
                     const std::string& resultFile, std::string_view extension, const std::atomic<int>* cancel,
                     const std::function<void(const std::string&)>& status) {
  if (Stopped(cancel, true)) return;
  if ((keywords.empty() && from == 0 && to == 0) || !QFileInfo(QString::fromStdString(folder)).isDir()) return;
  // Symbolic links are not followed, so the walk stays below the folder.
  QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                  QDirIterator::Subdirectories);
  const std::string wanted = AsciiLower(extension);
  while (it.hasNext()) {
    if (Stopped(cancel, true)) return;
    const QString path = it.next();
    const QString suffix = "." + it.fileInfo().suffix();
    if (AsciiLower(suffix.toStdString()) != wanted || it.fileInfo().suffix().isEmpty()) continue;
    if (status) status(path.toStdString());
    std::string bytes;
    if (platform::ReadWholeFile(path.toStdString(), bytes, kMaxInfoFileBytes) != platform::FileReadResult::kOk) continue;
    const auto records = ReadInfoRecords(std::as_bytes(std::span<const char>(bytes)));
    if (records.empty()) continue;
    const auto matches = keywords.empty() ? FilterInfoByDate(records, from, to, cancel)
                                          : FilterInfoByKeywords(records, keywords, cancel);
    for (const InfoRecord& match : matches) {
      SaveInfoRecord(match, nullptr, kInfoKeyFeatured, provider, key, fileField, resultFile);
    }
  }
}

int ParseNameLines(std::string_view data, std::set<std::string>& names) {
  if (data.empty()) return 0;
  names.clear();
  std::size_t start = 0;
  while (start <= data.size()) {
    const std::size_t end = data.find("\r\n", start);
    const std::string_view line = data.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty()) names.insert(platform::GbkToUtf8(line));
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return 130;
}

std::string GetInfoRequestLabel(std::span<const std::byte> body) {
  if (body.size() < 208 + 192) return {};
  const std::string title = platform::GbkFieldToUtf8(body.subspan(144, 64));
  std::string path = platform::GbkFieldToUtf8(body.subspan(208, 192));
  const std::size_t slash = path.find_last_of("/\\");
  if (slash != std::string::npos) path = path.substr(slash + 1);
  return title + "-" + path;
}

int GetStockInfoSections(std::vector<std::string>& sections) {
  sections.clear();
  std::vector<std::string> all;
  ReadIniKeyNames(std::nullopt, all, GetPathByKind(path_kind::kSetting) + "InfoTree.ini");
  for (const std::string& name : all) {
    if (name.find("网上个股资料") != std::string::npos) sections.push_back(name);
  }
  return static_cast<int>(sections.size());
}

void GetStockInfoKeys(const std::vector<std::string>& sections, std::vector<std::string>& keys) {
  const std::string file = GetPathByKind(path_kind::kSetting) + "InfoTree.ini";
  for (const std::string& section : sections) {
    std::vector<std::string> names;
    ReadIniKeyNames(section, names, file);
    keys.insert(keys.end(), names.begin(), names.end());
  }
}

bool HasStockInfoLinks() {
  std::vector<std::string> sections;
  if (GetStockInfoSections(sections) == 0) return false;
  std::vector<std::string> keys;
  GetStockInfoKeys(sections, keys);
  return !keys.empty();
}

bool IsReservedInfoEntryName(std::string_view text) {
  for (std::string_view prefix : {"添加主菜单", "添加资料子菜单", "_系统信息_", "$$$$$$"}) {
    if (text.substr(0, prefix.size()) == prefix) return true;
  }
  return false;
}

}  // namespace foundation
