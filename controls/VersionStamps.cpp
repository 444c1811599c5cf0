#include "controls/VersionStamps.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstring>

#include "platform/FileBytes.h"

namespace controls {
namespace {

// The stamps' fixed middle part, kept reversed (see VersionStampMarker).
constexpr char kReversedMiddle[] = "1000-0000-pmats-eludom-ratSonneF";

void CopyField(char* field, std::size_t size, std::string_view text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

// The zero-ended text at `at`, or "" when no zero byte ends it before the end of the bytes.
std::string_view TextAt(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return {};
  const std::size_t end = bytes.find('\0', at);
  if (end == std::string_view::npos) return {};
  return bytes.substr(at, end - at);
}

std::vector<std::string> MatchingFiles(const std::string& pattern) {
  const QFileInfo info(QString::fromStdString(pattern));
  QDir dir = info.dir();
  const QStringList names = dir.entryList({info.fileName()}, QDir::Files, QDir::Name);
  std::vector<std::string> paths;
  for (const QString& name : names) paths.push_back(dir.filePath(name).toStdString());
  return paths;
}

}  // namespace

std::string VersionStampMarker() {
  std::string middle(kReversedMiddle);
  std::reverse(middle.begin(), middle.end());
  return "HowAre" + std::string("You!") + middle + "HowAre" + std::string("You");
}

VersionStampRecord MakeStampRecord() {
  VersionStampRecord record;
  CopyField(record.marker.data(), record.marker.size(), VersionStampMarker());
  return record;
}

bool ReadVersionStamp(const std::string& path, VersionStampRecord& record) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes) != platform::FileReadResult::kOk) return false;
  const std::string_view marker(record.marker.data());
  if (marker.empty()) return false;
  const std::size_t at = std::string_view(bytes).find(marker);
  if (at == std::string_view::npos) return false;
  const std::size_t titleAt = at + marker.size() + 1;
  const std::string_view title = TextAt(bytes, titleAt);
  if (!title.empty()) {
    CopyField(record.title.data(), record.title.size(), title);
    const std::string_view version = TextAt(bytes, titleAt + title.size() + 1);
    if (!version.empty()) CopyField(record.version.data(), record.version.size(), version);
  }
  return true;
}

bool ScanStampLines(const std::string& pattern, std::vector<std::string>& lines, int mode) {
  const std::vector<std::string> files = MatchingFiles(pattern);
  for (const std::string& file : files) {
    VersionStampRecord record = MakeStampRecord();
    if (!ReadVersionStamp(file, record)) continue;
    if (mode == 1) {
      lines.push_back(record.Title() + "(" + QFileInfo(QString::fromStdString(file)).fileName().toStdString() + ")\t" +
                      record.Version());
    } else {
      lines.push_back(record.Version());
    }
  }
  return !files.empty();
}

bool ScanStampRecords(const std::string& pattern, std::vector<VersionListEntry>& entries) {
  const std::vector<std::string> files = MatchingFiles(pattern);
  for (const std::string& file : files) {
    VersionStampRecord record = MakeStampRecord();
    if (!ReadVersionStamp(file, record)) continue;
    entries.push_back({QFileInfo(QString::fromStdString(file)).fileName().toStdString(), record.Version()});
  }
  return !files.empty();
}

}  // namespace controls
