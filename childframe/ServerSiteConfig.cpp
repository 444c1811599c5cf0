#include "childframe/ServerSiteConfig.h"

#include <QtCore/QFile>
#include <algorithm>

#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/SiteSettings.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"

namespace childframe {
namespace {

constexpr std::size_t kPathOffset = 20;
constexpr std::size_t kPathBytes = 256;
constexpr std::size_t kLengthOffset = 276;
constexpr char kVersionKey[] = "当前版本号";
constexpr char kForceKey[] = "强制使用服务器配置";
// A site list is small; a larger text is not a site list.
constexpr std::size_t kMaxSiteFileBytes = std::size_t{4} << 20;

bool IsSet(const std::optional<std::string>& value) {
  if (!value || value->empty()) return false;
  return std::atoi(value->c_str()) != 0;
}

}  // namespace

void MergeServerIniSection(platform::ProfileDocument& local, const platform::ProfileDocument& server,
                           std::string_view section) {
  for (const auto& [key, value] : server.Entries(section)) {
    if (platform::IsValidProfileKey(key) && platform::IsValidProfileValue(value)) {
      local.Set(section, key, value);
    }
  }
}

int ApplyServerSiteConfig(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::string path;
  std::uint32_t length = 0;
  std::span<const std::byte> text;
  if (!reader.Seek(kPathOffset) || !reader.ReadGbkText(kPathBytes, path) || !reader.Seek(kLengthOffset) ||
      !reader.ReadU32LE(length) || length > kMaxSiteFileBytes || !reader.ReadBytes(length, text)) {
    return 0;
  }
  const std::size_t slash = path.find_last_of("/\\");
  const QString name = QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
  if (name.compare(QString::fromUtf8(foundation::kSiteSettingsFile.data(),
                                     static_cast<qsizetype>(foundation::kSiteSettingsFile.size())),
                   Qt::CaseInsensitive) != 0) {
    foundation::WriteRunLog("服务器要求改写的文件不是站点文件,未改写: " + path);
    return 0;
  }
  const std::string target = foundation::GetPathByKind(foundation::path_kind::kSetting) +
                             std::string(foundation::kSiteSettingsFile);
  const std::string_view serverText(reinterpret_cast<const char*>(text.data()), text.size());
  const platform::ProfileDocument server(serverText);
  const std::string publicSection(foundation::kSitePublicSection);
  const std::optional<std::string> version = server.Find(publicSection, kVersionKey);

  if (IsSet(server.Find(publicSection, kForceKey))) {
    // The old file is kept beside the new one; the new one replaces it only once written whole.
    std::string old;
    if (platform::ReadWholeFile(target, old, kMaxSiteFileBytes) == platform::FileReadResult::kOk) {
      platform::WriteFileAtomically(target + "Bak", old);
    }
    return platform::WriteFileAtomically(target, serverText) ? 1 : 0;
  }

  std::string localBytes;
  platform::ReadWholeFile(target, localBytes, kMaxSiteFileBytes);
  platform::ProfileDocument local(localBytes);
  local.Set(publicSection, kVersionKey, version.value_or(""));
  std::vector<std::string> merged;
  for (const std::string& section : local.SectionNames()) {
    if (platform::FoldProfileName(section) == platform::FoldProfileName(publicSection) ||
        !server.HasSection(section)) {
      continue;
    }
    MergeServerIniSection(local, server, section);
    merged.push_back(platform::FoldProfileName(section));
  }
  for (const std::string& section : server.SectionNames()) {
    if (std::find(merged.begin(), merged.end(), platform::FoldProfileName(section)) != merged.end()) continue;
    if (platform::IsValidProfileSection(section)) MergeServerIniSection(local, server, section);
  }
  platform::WriteFileAtomically(target, local.Serialize());
  return 0;
}

}  // namespace childframe
