#include "foundation/InfoSites.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>

#include "foundation/AsciiText.h"
#include "foundation/CommManager.h"
#include "foundation/DirectoryOps.h"
#include "foundation/IniFile.h"
#include "foundation/ProgramPaths.h"
#include "foundation/SiteSettings.h"
#include "foundation/TextSplit.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace foundation {

namespace {

constexpr char kProviderSection[] = "资讯商配置";
constexpr char kJuchaoProvider[] = "巨潮资讯";
constexpr char kCommentaryProvider[] = "实时解盘";

std::string& ProviderCache() {
  static std::string cache;
  return cache;
}

std::string SettingsFolder() { return GetPathByKind(path_kind::kSetting); }
std::string ProfilePath() { return SettingsFolder() + "FennoStar.ini"; }

std::string CurrentQuoteSite() {
  return ReadIniStringValue("行情站点信息", "Socket/Http/Https_Cur_Server", "", SettingsFolder() + "Communication.ini");
}

std::vector<std::string> InfoPathSections() {
  std::vector<std::string> sections;
  ReadIniKeyNames(std::nullopt, sections, SettingsFolder() + kInfoPathFile);
  return sections;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

std::string FormatKey(std::string_view keyFormat, std::string_view name) {
  std::string key(keyFormat);
  const std::size_t at = key.find("%s");
  if (at != std::string::npos) key.replace(at, 2, name);
  return key;
}

std::string StrippedCode(const StockCode& code) {
  return std::string(TrimWhiteSpace(code.GetCodeText()));
}

std::string RecordText(const std::byte* record, std::size_t offset, std::size_t width) {
  return platform::GbkFieldToUtf8(std::span<const std::byte>(record + offset, width));
}

std::uint32_t RecordU32(const std::byte* record, std::size_t offset) {
  platform::ByteReader reader(std::span<const std::byte>(record + offset, 4));
  std::uint32_t value = 0;
  reader.ReadU32LE(value);
  return value;
}

std::string FileNamePart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderPart(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// Shared steps of MakeInfoFileDir and MakeInfoItemFileDir.
int MakeDir(const StockCode* code, const std::byte* record, bool itemVariant, std::string_view keyFormat,
            InfoFileLocation& out, bool wantValue, std::string_view providerArg, std::string_view keyArg,
            std::string_view file, std::string_view baseFolder) {
  const std::string provider = providerArg.empty() ? GetInfoProviderName() : std::string(providerArg);
  if (!IsPlainPathName(provider)) return 0;
  std::string key(keyArg);
  if (key.empty() && code) key = FormatKey(keyFormat, GetMarketInfoFolderName(code->marketType, provider));
  if (!IsPlainPathName(key)) return 0;
  if (wantValue) {
    std::string value;
    if (file.empty()) {
      if (!itemVariant) return 0;
      value = "%s;%s;html";
    } else {
      // The settings file named by a request or an answer stays inside the settings folder.
      if (!IsPlainPathName(file)) return 0;
      const std::string path = SettingsFolder() + std::string(file);
      if (!ReadIniString(provider, key, value, path) || value.empty()) {
        WriteIniString(provider, key, std::string_view(""), path);
        return 0;
      }
    }
    std::vector<std::string> parts;
    SplitString(value, ";", parts);
    if (parts.size() < (itemVariant ? 2u : 1u)) return 0;
    if (itemVariant) {
      if (record) {
        out.url = ExpandInfoUrl(parts[1], code);
        if (out.url.find("%s") != std::string::npos) {
          const std::string itemPath = RecordText(record, 75, 80);
          ReplaceAll(out.url, "%s", file.empty() ? itemPath : FileNamePart(itemPath));
        }
      }
    } else {
      out.url = ExpandInfoUrl(parts[0], code);
      if (code && out.url.find("%s") != std::string::npos) ReplaceAll(out.url, "%s", StrippedCode(*code));
    }
    if (parts.size() > 2) out.contentKind = parts[2];
  }
  std::string folder = baseFolder.empty() ? GetInfoFolder() : std::string(baseFolder);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  folder += provider + "/" + key + "/";
  CreateDirectoryPath(folder);
  out.folder = folder;
  return 1;
}

}  // namespace

bool IsPlainPathName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

std::string GetInfoProviderName() {
  std::string& cache = ProviderCache();
  if (!cache.empty()) return cache;
  const std::string site = CurrentQuoteSite();
  const std::string provider = ReadIniStringValue(kProviderSection, site, "", ProfilePath());
  const std::vector<std::string> sections = InfoPathSections();
  if (provider.empty()) {
    if (sections.empty()) return cache;
    cache = sections.front();
    if (!site.empty()) WriteIniString(kProviderSection, site, cache, ProfilePath());
    return cache;
  }
  cache = provider;
  const bool known = std::any_of(sections.begin(), sections.end(),
                                 [&](const std::string& s) { return EqualsNoCase(s, provider); });
  if (!known && !sections.empty()) SetInfoProviderName(sections.front(), true);
  return cache;
}

void SetInfoProviderName(std::string_view name, bool save) {
  ProviderCache() = std::string(name);
  if (!save) return;
  const std::string site = CurrentQuoteSite();
  if (!site.empty()) WriteIniString(kProviderSection, site, name, ProfilePath());
}

void ResetInfoProviderName() { ProviderCache().clear(); }

std::string GetMarketInfoFolderName(MarketType type) { return GetMarketInfoFolderName(type, GetInfoProviderName()); }

std::string GetMarketInfoFolderName(MarketType type, std::string_view provider) {
  const bool juchao = provider == kJuchaoProvider;
  const MarketType group = GetMarketGroup(type);
  const MarketType sub = GetMarketSubType(type);
  switch (GetMarketClass(type)) {
    case 0x2000: return "港股";
    case 0x4000: return "期货";
    case 0x8000: return "外汇";
    case 0x5000: return "外盘";
    case 0x1000:
      if (group == 0x1100) {
        if (!juchao) return "上证";
        return sub == 3 ? "上证债券" : sub == 10 ? "上证权证" : sub == 4 ? "上证基金" : "上证";
      }
      if (group == 0x1200) {
        if (!juchao) return "深证";
        // Shenzhen funds have a folder of their own, not Shanghai's.
        return sub == 3 ? "深证债券" : sub == 10 ? "深证权证" : sub == 4 ? "深证基金" : "深证";
      }
      return "股票";
    default: return "未知";
  }
}

std::string ExpandInfoUrl(std::string_view urlTemplate, const StockCode* code) {
  if (!code) return std::string(urlTemplate);
  std::string url(urlTemplate);
  for (char& c : url) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const MarketType group = GetMarketGroup(code->marketType);
  const MarketType marketClass = GetMarketClass(code->marketType);
  const char* exchange = group == 0x1100 ? "shase" : group == 0x1200 ? "sznse" : marketClass == 0x4000 ? "future"
                         : marketClass == 0x8000 ? "exchange" : "";
  ReplaceAll(url, "$jys", exchange);
  ReplaceAll(url, "$code", StrippedCode(*code));
  return url;
}

InfoPathFields ParseInfoPathEntry(std::string_view value) {
  std::vector<std::string> parts;
  SplitString(value, ";", parts);
  InfoPathFields fields;
  const auto field = [&](std::size_t i) { return i < parts.size() ? std::string(TrimWhiteSpace(parts[i])) : std::string(); };
  fields.keyFormat = field(0);
  fields.provider = field(1);
  fields.key = field(2);
  fields.file = parts.size() > 3 ? field(3) : std::string(kInfoPathFile);
  return fields;
}

std::string JoinInfoPathFields(std::string_view keyFormat, std::string_view provider, std::string_view key,
                               std::string_view file) {
  std::string joined;
  for (std::string_view part : {keyFormat, provider, key, file}) {
    joined += part.empty() ? std::string(" ") : std::string(part);
    joined += ';';
  }
  joined.pop_back();
  return joined;
}

int MakeInfoFileDir(const StockCode* code, std::string_view keyFormat, InfoFileLocation& out, bool wantValue,
                    std::string_view provider, std::string_view key, std::string_view file,
                    std::string_view baseFolder) {
  return MakeDir(code, nullptr, false, keyFormat, out, wantValue, provider, key, file, baseFolder);
}

int MakeInfoItemFileDir(const StockCode* code, const std::byte* record, std::string_view keyFormat,
                        InfoFileLocation& out, bool wantValue, std::string_view provider, std::string_view key,
                        std::string_view file, std::string_view baseFolder) {
  return MakeDir(code, record, true, keyFormat, out, wantValue, provider, key, file, baseFolder);
}

std::string GetInfoFolder() { return GetPathByKind(path_kind::kInfoData); }

std::string GetUserInfoDir() {
  const std::string folder = GetInfoFolder() + "UsrDefInfo/";
  CreateDirectoryPath(folder);
  return folder;
}

std::string GetInfoSearchDir() {
  const std::string folder = GetInfoFolder() + "Search/";
  CreateDirectoryPath(folder);
  return folder;
}

std::string GetInfoFavoritesPath(std::string_view subFolder) {
  std::string sub(subFolder);
  while (!sub.empty() && (sub.back() == '/' || sub.back() == '\\')) sub.pop_back();
  if (sub.empty()) sub = "Favorites";
  if (!IsPlainPathName(sub)) return {};
  const std::string folder = GetInfoFolder() + sub + "/";
  CreateDirectoryPath(folder);
  return folder;
}

int ReadDownloadStamp(DownloadStamp& stamp, std::string_view folder, std::string_view name, std::string_view cfg) {
  const std::string section = std::string(folder) + std::string(name);
  const std::string cfgPath = std::string(folder) + std::string(cfg);
  if (!QFileInfo::exists(QString::fromStdString(section))) {
    if (QFileInfo::exists(QString::fromStdString(cfgPath))) WriteIniString(section, std::nullopt, std::nullopt, cfgPath);
    return 0;
  }
  DownloadStamp read{};
  if (ReadIniBinary(section, "1", read, cfgPath) <= 0) return 0;
  stamp = read;
  return 1;
}

int WriteDownloadStamp(const DownloadStamp& stamp, std::string_view folder, std::string_view name,
                       std::string_view cfg) {
  const std::string section = std::string(folder) + std::string(name);
  return WriteIniBinary(section, "1", stamp, std::string(folder) + std::string(cfg));
}

std::vector<std::byte> BuildInfoFileRequest(const StockCode* code, std::uint8_t tag, std::uint16_t type,
                                            std::string_view keyFormat, std::uint32_t requestKey,
                                            const std::byte* record, std::string_view provider,
                                            std::string_view key, std::string_view file) {
  if ((type & 0x1F00) != 0x0500 || type == 0x0505 || type == 0x0506 || type > 0x0507) return {};
  std::vector<std::byte> request(420, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(type);
  writer.WriteU8(tag);
  const bool secret = EqualsNoCase(file, "secrettree.ini") || EqualsNoCase(file, "baseinfotree.ini");
  writer.WriteU8(static_cast<std::uint8_t>((secret ? 3 : 1) << 2));
  writer.WriteU32LE(requestKey);
  if (code) WriteStockCode(writer, *code);
  writer.Seek(16);
  writer.WriteI16LE(50);
  InfoFileLocation location;
  const auto put = [&](std::size_t offset, std::string_view text, std::size_t width) {
    writer.Seek(offset);
    writer.WriteGbkText(text, width, platform::ByteWriter::TextField::kTerminated);
  };
  if (type == 0x0503 || type == 0x0507) {
    if (!MakeInfoItemFileDir(code, record, keyFormat, location, true, provider, key, file)) return {};
    if (provider == kCommentaryProvider && file.empty() && record) {
      platform::ByteReader reader(std::span<const std::byte>(record + 254, 2));
      std::uint16_t serverType = 0;
      reader.ReadU16LE(serverType);
      CCommManager::SetRequestKind(request, serverType);
    }
    if (record) {
      put(164, RecordText(record, 11, 64), 64);
      writer.Seek(24);
      const std::uint32_t start = RecordU32(record, 155);
      writer.WriteU32LE(start);
      writer.WriteU32LE(start + RecordU32(record, 159));
    }
    put(228, location.url, 192);
    put(36, JoinInfoPathFields(keyFormat, provider, key, file), 128);
  } else if (type == 0x0501 || type == 0x0502) {
    if (!MakeInfoFileDir(code, keyFormat, location, true, provider, key, file)) return {};
    put(228, location.url, 192);
    put(36, JoinInfoPathFields(keyFormat, provider, key, file), 128);
  } else if (type == 0x0504) {
    if (record) put(164, RecordText(record, 11, 64), 64);
    put(228, keyFormat, 192);
    GetUserInfoDir();
  }
  return request;
}

std::vector<std::byte> BuildConfigFileRequest(std::string_view path, std::uint8_t tag, std::uint16_t value,
                                              std::uint16_t kind, int flag) {
  if (path.empty()) return {};
  std::vector<std::byte> request(308, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(0x0405);
  writer.WriteU8(tag);
  writer.Seek(16);
  writer.WriteI16LE(35);
  writer.WriteZeros(2);
  writer.WriteU16LE(value);
  if (flag == 0 && kind == 0x0405) {
    writer.Seek(24);
    writer.WriteI32LE(ReadIniIntDefault("站点公共信息", "当前版本号", 0, path));
  }
  writer.Seek(36);
  writer.WriteGbkText(path, 256, platform::ByteWriter::TextField::kTerminated);
  return request;
}

std::vector<std::byte> BuildFileDownloadRequest(std::string_view path, std::uint8_t tag, bool skipStamp,
                                                std::uint32_t stampValue, std::uint16_t value16) {
  if (path.empty()) return {};
  std::vector<std::byte> request(436, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(request)};
  writer.WriteU16LE(0x0505);
  writer.WriteU8(tag);
  writer.Seek(16);
  writer.WriteI16LE(51);
  writer.WriteU16LE(value16);
  if (!skipStamp) {
    DownloadStamp stamp{};
    ReadDownloadStamp(stamp, FolderPart(path), FileNamePart(path));
    std::copy(stamp.begin(), stamp.end(), request.begin() + 20);
    writer.Seek(32);
    writer.WriteU32LE(1);
  }
  if (stampValue != 0) {
    writer.Seek(20);
    writer.WriteU32LE(stampValue);
  }
  writer.Seek(228);
  writer.WriteGbkText(FileNamePart(path), 192, platform::ByteWriter::TextField::kTerminated);
  return request;
}

}  // namespace foundation
