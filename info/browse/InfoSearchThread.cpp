#include "info/browse/InfoSearchThread.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QStringList>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cstring>
#include <span>

#include "foundation/IniFile.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/StockCode.h"
#include "platform/AtomicFile.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace info {
namespace {

constexpr std::size_t kSearchRecordBytes = 256;
constexpr std::size_t kSearchKeptBytes = 520;
constexpr std::size_t kSearchTitleAt = 11;
constexpr std::size_t kSearchTitleBytes = 64;
constexpr std::size_t kSearchDateAt = 3;
constexpr std::size_t kSearchTimeAt = 7;
// The largest index or result file read.
constexpr std::size_t kSearchFileLimit = std::size_t{64} << 20;
// The longest base name of a result file, in bytes (file systems take 255).
constexpr std::size_t kSearchNameLimit = 200;

bool SearchStopped(const std::atomic<int>* state) {
  if (state == nullptr) return false;
  const int value = state->load(std::memory_order_relaxed);
  return value == search_state::kStop || value == search_state::kStopAndClose;
}

std::uint32_t SearchU32(const char* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

std::string SearchLowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The key a record is kept once under: its title (ASCII case ignored), date and time.
std::string SearchRecordKey(const char* record) {
  const std::string_view raw(record + kSearchTitleAt, kSearchTitleBytes);
  const std::string title = platform::GbkToUtf8(raw.substr(0, raw.find('\0')));
  return SearchLowerAscii(title) + '\x01' + std::string(record + kSearchDateAt, 8);
}

std::string SearchTrim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// The keywords in both forms: GBK for the quick test on a title's bytes, UTF-8 for the exact one.
struct SearchWords {
  std::vector<std::string> gbk;
  std::vector<std::string> utf8;
};

bool SearchTitleMatches(std::string_view rawTitle, const SearchWords& words) {
  for (const std::string& word : words.gbk) {
    if (rawTitle.find(word) == std::string_view::npos) return false;
  }
  // A match of the bytes may straddle two characters: the title's characters decide.
  const std::string title = platform::GbkToUtf8(rawTitle);
  return std::all_of(words.utf8.begin(), words.utf8.end(),
                     [&title](const std::string& word) { return title.find(word) != std::string::npos; });
}

std::string SearchKeptRecord(const char* record, const InfoSearchPlace& place) {
  platform::ByteWriter writer;
  writer.WriteBytes(std::span<const std::byte>(reinterpret_cast<const std::byte*>(record), kSearchRecordBytes));
  foundation::WriteStockCode(writer, foundation::StockCode());
  writer.WriteGbkText(
      foundation::JoinInfoPathFields(foundation::kInfoKeyFeatured, place.section, place.key, place.sourceName), 256,
      platform::ByteWriter::TextField::kTerminated);
  std::string bytes = writer.ToString();
  bytes.resize(kSearchKeptBytes, '\0');
  return bytes;
}

void SearchIndexFile(const InfoSearchJob& job, const SearchWords& words, const std::string& path,
                     const InfoSearchPlace& place, InfoSearchHits& hits) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kSearchFileLimit) != platform::FileReadResult::kOk) return;
  std::size_t offset = 0, count = 0;
  if (!foundation::FindInfoRecords(std::as_bytes(std::span<const char>(bytes)), offset, count)) return;
  if (offset + count * kSearchRecordBytes > bytes.size()) return;
  const bool byDate = job.keywords.empty();
  for (std::size_t i = 0; i < count; ++i) {
    if (SearchStopped(job.state)) return;
    const char* record = bytes.data() + offset + i * kSearchRecordBytes;
    bool hit = false;
    if (byDate) {
      const std::uint32_t date = SearchU32(record + kSearchDateAt);
      hit = job.from > 0 && job.to >= job.from && date >= static_cast<std::uint32_t>(job.from) &&
            date <= static_cast<std::uint32_t>(job.to);
    } else {
      const std::string_view raw(record + kSearchTitleAt, kSearchTitleBytes);
      hit = SearchTitleMatches(raw.substr(0, raw.find('\0')), words);
    }
    if (hit) hits.Add(SearchKeptRecord(record, place));
  }
}

}  // namespace

std::atomic<int>& InfoSearchState() {
  static std::atomic<int> state{search_state::kIdle};
  return state;
}

bool WaitRoundsLeft(int& counter) { return --counter > 0; }

std::string InfoSearchDescription(const std::vector<std::string>& keywords, std::int32_t from, std::int32_t to) {
  if (keywords.empty()) return std::string(kDateSearchPrefix) + std::to_string(from) + "到" + std::to_string(to);
  std::string text;
  for (std::size_t i = 0; i < keywords.size(); ++i) text += (i == 0 ? "" : "+") + keywords[i];
  return text;
}

std::string InfoSearchFileName(std::string_view description) {
  std::string name;
  name.reserve(description.size());
  for (const char c : description) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool bad = u < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    name += bad ? '_' : c;
  }
  if (name.size() > kSearchNameLimit) {
    std::size_t cut = kSearchNameLimit;
    // Never in the middle of a character.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  if (name.empty() || name.find_first_not_of('.') == std::string::npos) name = "_" + name;
  return name;
}

std::vector<std::string> SplitSearchKeywords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t plus; (plus = text.find('+', start)) != std::string_view::npos; start = plus + 1) {
    words.push_back(SearchTrim(text.substr(start, plus - start)));
  }
  words.push_back(SearchTrim(text.substr(start)));
  return words;
}

InfoSearchHits::InfoSearchHits(const std::string& resultPath) {
  std::string bytes;
  if (platform::ReadWholeFile(resultPath, bytes, kSearchFileLimit) != platform::FileReadResult::kOk) return;
  if (bytes.size() % kSearchKeptBytes != 0) return;
  for (std::size_t at = 0; at < bytes.size(); at += kSearchKeptBytes) {
    m_keys.insert(SearchRecordKey(bytes.data() + at));
  }
  m_records = std::move(bytes);
}

bool InfoSearchHits::Add(std::string record) {
  if (record.size() != kSearchKeptBytes) return false;
  if (!m_keys.insert(SearchRecordKey(record.data())).second) return false;
  m_records += record;
  ++m_added;
  return true;
}

bool InfoSearchHits::Write(const std::string& resultPath) const {
  if (m_added == 0) return platform::IsRegularFile(resultPath);
  return platform::WriteFileAtomically(resultPath, m_records);
}

std::vector<InfoSearchPlace> ListInfoSearchPlaces(const std::string& sourcePath, const std::string& sourceName,
                                                  const std::string& infoFolder) {
  std::vector<InfoSearchPlace> places;
  std::vector<std::string> sections;
  if (foundation::ReadIniKeyNames(std::nullopt, sections, sourcePath) == 0) return places;
  for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
    std::vector<std::string> keys;
    foundation::ReadIniKeyNames(*section, keys, sourcePath);
    for (const std::string& key : keys) {
      std::string value;
      foundation::ReadIniString(*section, key, value, sourcePath);
      const std::size_t semicolon = value.find(';');
      if (value.empty() || semicolon == std::string::npos) continue;
      const std::string first = value.substr(0, semicolon);
      const std::size_t dot = first.rfind('.');
      InfoSearchPlace place;
      place.folder = infoFolder + *section + "/" + key;
      place.extension = dot == std::string::npos ? std::string() : first.substr(dot);
      place.section = *section;
      place.key = key;
      place.sourceName = sourceName;
      places.push_back(std::move(place));
    }
  }
  return places;
}

std::vector<InfoSearchPlace> ListAllInfoSearchPlaces(const InfoSearchJob& job) {
  std::vector<InfoSearchPlace> places;
  for (const char* name : {"infopath.ini", "InfoTree.ini"}) {
    std::vector<InfoSearchPlace> more = ListInfoSearchPlaces(job.settingsFolder + name, name, job.infoFolder);
    places.insert(places.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }
  return places;
}

void SearchInfoPlaces(const InfoSearchJob& job, const std::vector<InfoSearchPlace>& places, InfoSearchHits& hits) {
  SearchWords words;
  for (const std::string& word : job.keywords) {
    words.utf8.push_back(word);
    words.gbk.push_back(platform::Utf8ToGbk(word));
  }
  if (job.keywords.empty() && (job.from == 0 && job.to == 0)) return;
  for (const InfoSearchPlace& place : places) {
    if (SearchStopped(job.state)) return;
    // A path without an extension names no index files.
    if (place.extension.size() < 2) continue;
    const QString folder = QString::fromStdString(place.folder);
    if (!QFileInfo(folder).isDir()) continue;
    const QString wanted = QString::fromStdString(place.extension).toLower();
    // The index files in the order of their paths, whatever order the file system lists them in.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      if (SearchStopped(job.state)) return;
      const QString path = it.next();
      if (("." + it.fileInfo().suffix()).toLower() == wanted) files.push_back(path);
    }
    files.sort();
    for (const QString& path : files) {
      if (SearchStopped(job.state)) return;
      const std::string file = path.toStdString();
      if (job.status) job.status(file);
      SearchIndexFile(job, words, file, place, hits);
    }
  }
}

void SearchInfoSourceFile(const InfoSearchJob& job, const std::string& sourcePath, const std::string& sourceName,
                          InfoSearchHits& hits) {
  SearchInfoPlaces(job, ListInfoSearchPlaces(sourcePath, sourceName, job.infoFolder), hits);
}

bool RunInfoSearch(const InfoSearchJob& job, const std::vector<InfoSearchPlace>& places) {
  InfoSearchHits hits(job.resultPath);
  SearchInfoPlaces(job, places, hits);
  return hits.Write(job.resultPath);
}

}  // namespace info
