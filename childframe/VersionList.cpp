#include "childframe/VersionList.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cstring>

#include "childframe/StartupRequests.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "settings/StringTable.h"

namespace childframe {
namespace {

constexpr int kHeadString = 30667;
constexpr int kUpdateAddressString = 30662;
constexpr char kHeadText[] =
    ";说明\r\n;按Ctrl+Shift+Alt+F11快键产生此版本信息文件\r\n;如使用HTTP升级方式，那么请正确设置其URL路径\r\n"
    ";如果全用TCP方式下载，那么可直接将此文件内容使用到升级配置中\r\n";
// Our own default of the update server's version list address.
constexpr char kDefaultUpdateAddress[] = "http://127.0.0.1/exe/HqVersion.DAT";
constexpr std::size_t kVersionTagChars = 3;

// The marker with every byte raised by one.
constexpr char kShiftedMarker[] = "\x02" "GOWFSTJPOJOGP\x02";

// The version block of the program itself.
[[gnu::used]] constexpr char kProgramVersionBlock[] = "\x01" "FNVERSIONINFO\x01" "FN 1.0.0.1\0\0\0\0\0\0";

// The version text of the file's block, or empty when it has none.
std::string ReadVersionBlock(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0) return {};
  const uchar* bytes = file.map(0, file.size());
  if (bytes == nullptr) return {};
  const std::string_view data(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(file.size()));
  const std::string marker = VersionBlockMarker();
  std::string version;
  for (std::size_t at = data.find(marker); at != std::string_view::npos; at = data.find(marker, at + 1)) {
    const std::size_t text = at + marker.size();
    if (text + kVersionTextBytes > data.size()) break;
    const std::string_view field = data.substr(text, kVersionTextBytes);
    version = std::string(field.substr(0, field.find('\0')));
    if (!version.empty()) break;
  }
  file.unmap(const_cast<uchar*>(bytes));
  return version;
}

bool IsProgramFile(const QFileInfo& info) {
  return info.isFile() && info.isExecutable() && info.suffix().isEmpty();
}

}  // namespace

std::string VersionBlockMarker() {
  std::string marker(kShiftedMarker);
  for (char& c : marker) c = static_cast<char>(c - 1);
  return marker;
}

int CollectFileVersions(const std::string& folder, std::string_view pattern,
                        std::vector<FileVersionRecord>& list) {
  QDir dir(QString::fromStdString(folder));
  QStringList filters;
  const bool programs = pattern == "*.exe";
  if (programs) {
    filters << QStringLiteral("*");
  } else if (pattern == "*.dll") {
    filters << QStringLiteral("*.so");
  } else {
    filters << QString::fromUtf8(pattern.data(), static_cast<qsizetype>(pattern.size()));
  }
  int added = 0;
  for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Files, QDir::Name)) {
    if (programs && !IsProgramFile(info)) continue;
    const std::string version = ReadVersionBlock(info.filePath());
    if (version.empty()) continue;
    list.push_back({info.fileName().toStdString(), version});
    ++added;
  }
  return added;
}

int WriteVersionList(std::vector<FileVersionRecord>& list, int force, QWidget* owner) {
  const std::string path = foundation::GetPathByKind(foundation::path_kind::kSetting) + "HqVersion.dat";
  const std::string head = settings::LoadStringText(kHeadString).value_or(kHeadText) + "\r\n;" +
                           ProgramVersionName() + "\r\n\r\n";
  // The head is written anew; a failure leaves it out and the keys below still go in.
  platform::WriteFileAtomically(path, platform::Utf8ToGbk(head));

  const std::string folder = foundation::GetAppDirectory();
  CollectFileVersions(folder, "*.exe", list);
  CollectFileVersions(folder, "*.dll", list);

  const std::string address = settings::LoadStringText(kUpdateAddressString).value_or(kDefaultUpdateAddress);
  const std::size_t slash = address.rfind('/');
  const std::string directory = slash == std::string::npos ? address : address.substr(0, slash + 1);
  for (const FileVersionRecord& record : list) {
    const std::string version =
        record.version.size() > kVersionTagChars ? record.version.substr(kVersionTagChars) : std::string();
    foundation::WriteIniString("version", record.name, version, path);
    foundation::WriteIniString("HTTP", record.name, directory + record.name, path);
    foundation::WriteIniString("TCP", record.name, record.name, path);
  }
  list.clear();
  if (force != 0) platform::MessageBox(owner, "文件产生成功: " + path);
  return static_cast<int>(list.size());
}

}  // namespace childframe
