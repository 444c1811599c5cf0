#include "marketdata/ReceivedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>

#include "foundation/AsciiText.h"
#include "foundation/DirectoryOps.h"
#include "foundation/IniFile.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "foundation/StockCode.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/DataFolders.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"
#include "platform/ProfileDocument.h"

namespace marketdata {

using foundation::AsciiLower;

namespace {

struct ReceivedState {
  std::mutex mutex;
  ReceivedFileHooks hooks;
  std::set<platform::WindowHandle> waiting;
  std::uint16_t pendingPair = 0;
};

ReceivedState& ReceivedShared() {
  static ReceivedState state;
  return state;
}

ReceivedFileHooks ReceivedHooks() {
  std::lock_guard lock(ReceivedShared().mutex);
  return ReceivedShared().hooks;
}

std::string SettingsFolder() { return foundation::GetPathByKind(foundation::path_kind::kSetting); }

// The fields of a file answer.
struct FileAnswer {
  std::uint16_t type = 0;
  std::uint32_t key = 0;
  foundation::StockCode code;
  foundation::DownloadStamp stamp{};
  std::string entry;
  std::string prefix;
  std::string sentName;
  std::span<const std::byte> data;
  bool dataReadable = false;
};

bool ParseFileAnswer(std::span<const std::byte> answer, FileAnswer& out) {
  platform::ByteReader reader(answer);
  reader.ReadU16LE(out.type);
  reader.Seek(4);
  reader.ReadU32LE(out.key);
  foundation::ReadStockCode(reader, out.code);
  reader.ReadInto(out.stamp);
  reader.ReadGbkText(128, out.entry);
  reader.ReadGbkText(64, out.prefix);
  reader.ReadGbkText(192, out.sentName);
  std::int32_t length = -1;
  reader.ReadI32LE(length);
  if (!reader.Ok()) return false;
  out.dataReadable = length >= 0 && static_cast<std::size_t>(length) <= reader.Remaining();
  if (out.dataReadable) out.data = reader.Rest().first(static_cast<std::size_t>(length));
  return true;
}

std::string LastComponent(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// name part and extension (with its dot) of the last component.
void SplitName(const std::string& sent, std::string& namePart, std::string& extension) {
  const std::string last = LastComponent(sent);
  const std::size_t dot = last.rfind('.');
  namePart = dot == std::string::npos ? last : last.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : last.substr(dot);
}

// A sent name as a path below folder: plain components only, the folders before the last one
// existing already (none is created for a server) and none of them a link out of the folder.
// Empty when refused.
std::string ResolveBelow(const std::string& folder, const std::string& sent) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : sent) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  for (const std::string& p : parts) {
    if (!foundation::IsPlainPathName(p)) return {};
  }
  std::string relative;
  for (std::size_t i = 0; i < parts.size(); ++i) relative += (i ? "/" : "") + parts[i];
  const std::string target = folder + relative;
  if (parts.size() > 1) {
    const QFileInfo parent(QFileInfo(QString::fromStdString(target)).path());
    const QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
    if (!parent.isDir() || root.isEmpty() || !parent.canonicalFilePath().startsWith(root + "/")) return {};
  }
  return target;
}

bool WriteData(const std::string& path, std::span<const std::byte> data) {
  return platform::WriteFileAtomically(path, data);
}

// The settings files that a server sends and may therefore replace (in lower case): the files of
// the start-up requests, the information trees, the system sectors and the Hong Kong static data.
// Every other settings file stays the user's: one of them names the folders the store writes to.
constexpr std::string_view kServerSettingsFiles[] = {
    "dynnews.ini",     "clientversion.ini", "sjsxxn.ini",     "condition.ini",   "selectstocktree.ini",
    "stocktoblock.ini", "infotree.ini",     "secrettree.ini", "baseinfotree.ini", "sysblock.ini",
    "sysblock.dat",    "hkstatic.dat"};
// Files of the program that no list of names may hand to a server.
constexpr std::string_view kProgramSettingsFiles[] = {"fennostar.ini", "communication.ini", "dovurev.ini",
                                                      "negativeindex.ini", "downloadcfg.cfg"};

bool IsListed(std::string_view lower, std::span<const std::string_view> list) {
  return std::find(list.begin(), list.end(), lower) != list.end();
}

// Whether a server may replace the settings file of that (last-component) name: a file of the
// fixed list, or an option file that "NegativeIndex.ini" asks the servers for.
bool IsServerSettingsFile(const std::string& name) {
  const std::string lower = foundation::AsciiLower(name);
  if (IsListed(lower, kServerSettingsFiles)) return true;
  if (IsListed(lower, kProgramSettingsFiles) || lower.size() < 4 || lower.substr(lower.size() - 4) != ".ini") {
    return false;
  }
  const std::string options = SettingsFolder() + "NegativeIndex.ini";
  for (const auto& [key, value] : platform::ReadProfileSection(options, "SHOWVALUE")) {
    if (foundation::AsciiLower(value.empty() ? key + ".ini" : value) == lower) return true;
  }
  return false;
}

// A settings text from a server with every line that is not a well-formed section, key and value
// left out, as the server's site list is taken; the first entry of a key wins, as readers see it.
std::string CheckedSettingsText(std::span<const std::byte> data) {
  const platform::ProfileDocument sent(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  platform::ProfileDocument kept;
  for (const std::string& section : sent.SectionNames()) {
    if (!platform::IsValidProfileSection(section)) continue;
    std::set<std::string> seen;
    for (const auto& [key, value] : sent.Entries(section)) {
      if (!platform::IsValidProfileKey(key) || !platform::IsValidProfileValue(value)) continue;
      if (seen.insert(platform::FoldProfileName(key)).second) kept.Set(section, key, value);
    }
  }
  return kept.Serialize();
}

}  // namespace

void InstallReceivedFileHooks(ReceivedFileHooks hooks) {
  std::lock_guard lock(ReceivedShared().mutex);
  ReceivedShared().hooks = std::move(hooks);
}

void ExpectMoniCodeData(platform::WindowHandle window) {
  std::lock_guard lock(ReceivedShared().mutex);
  if (window != 0) ReceivedShared().waiting.insert(window);
}

std::uint16_t PendingSysBlockPair() {
  std::lock_guard lock(ReceivedShared().mutex);
  return ReceivedShared().pendingPair;
}

void ResetReceivedFiles() {
  std::lock_guard lock(ReceivedShared().mutex);
  ReceivedShared().hooks = {};
  ReceivedShared().waiting.clear();
  ReceivedShared().pendingPair = 0;
}

int ApplyFinanceFile(std::span<const std::byte> data, const std::string& fileName) {
  const std::string lower = foundation::AsciiLower(fileName);
  if (lower == "curfinance.fin") {
    ReleaseCurrentFinance(false);
    if (data.size() >= 16) {
      const std::size_t count = (data.size() - 16) / 168;
      for (std::size_t i = 0; i < count; ++i) {
        platform::ByteReader reader(data.subspan(16 + i * 168, 168));
        foundation::StockCode code;
        foundation::ReadStockCode(reader, code);
        reader.Skip(4);
        FinanceRecord record;
        record.stamp = 1;
        for (int w = 1; w < 40; ++w) reader.ReadF32LE(record.words[static_cast<std::size_t>(w)]);
        if (reader.Ok()) SetFinanceRecord(code, record);
      }
    }
    SaveCurrentFinance();
  } else if (lower == "exright.dat") {
    ReleaseExRights(false);
    foundation::StockCode probe(0x1101, "000000");
    if (!FindExRightsRecords(&probe)) LoadExRights("");
    ReleaseExRights(false);
    platform::ByteReader reader(data);
    while (reader.Remaining() >= 4) {
      const std::size_t blockStart = reader.Position();
      std::int32_t first = 0;
      reader.ReadI32LE(first);
      if (first == -1) break;
      reader.Seek(blockStart);
      foundation::StockCode code;
      if (!foundation::ReadStockCode(reader, code) || !reader.Skip(8)) break;
      ExRightsItems* items = FindExRightsRecords(&code);
      bool ended = false;
      while (reader.Remaining() >= 4) {
        std::int32_t word = 0;
        const std::size_t at = reader.Position();
        reader.ReadI32LE(word);
        if (word == -1) {
          ended = true;
          break;
        }
        reader.Seek(at);
        std::uint32_t packed = 0;
        float bonus = 0, rights = 0, price = 0, dividend = 0;
        reader.ReadU32LE(packed);
        reader.ReadF32LE(bonus);
        reader.ReadF32LE(rights);
        reader.ReadF32LE(price);
        reader.ReadF32LE(dividend);
        if (!reader.Ok()) break;
        const auto date = static_cast<std::int32_t>((packed >> 20) * 10000 + ((packed >> 16) & 0xF) * 100 + ((packed >> 11) & 0x1F));
        if (items) items->push_back(std::make_unique<ExRightsItem>(ExRightsItem::Make(date, bonus, rights, price, dividend)));
      }
      if (!ended) break;  // a block cut short ends the data
    }
    SaveExRights();
  } else {
    return 0;
  }
  if (const CMarketTable* table = FindMarketTable(0x1100); table && table->Head().date != 0) {
    foundation::WriteIniInt("LastUpdated", fileName, table->Head().date, SettingsFolder() + "FennoStar.ini");
  }
  return 1;
}

int OnReceivedFileSaved(std::span<const std::byte> answer) {
  FileAnswer file;
  if (!ParseFileAnswer(answer, file) || file.type != 0x0505) return 0;
  std::string namePart;
  std::string extension;
  SplitName(file.sentName, namePart, extension);
  const ReceivedFileHooks hooks = ReceivedHooks();
  if (foundation::AsciiLower(namePart) == "sysblock") {
    bool start = false;
    {
      std::lock_guard lock(ReceivedShared().mutex);
      ReceivedShared().pendingPair |= foundation::AsciiLower(extension) == ".ini" ? 0x0100 : 0x0001;
      if (ReceivedShared().pendingPair == 0x0101) {
        ReceivedShared().pendingPair = 0;
        start = true;
      }
    }
    if (start) {
      if (hooks.startSectorUpdate) {
        hooks.startSectorUpdate(SettingsFolder() + namePart + ".ini", SettingsFolder() + namePart + ".dat");
      }
      return 2;
    }
    return 0;
  }
  if (foundation::AsciiLower(file.sentName) == "clientversion.ini") {
    if (hooks.clientVersion) hooks.clientVersion(SettingsFolder() + file.sentName);
    return 1;
  }
  return 0;
}

std::string InfoTextFolder(std::uint16_t type, const foundation::StockCode& code, const std::string& entry) {
  if (type == 0x0504) return foundation::GetUserInfoDir();
  if (type < 0x0501 || type > 0x0503) return {};
  const foundation::InfoPathFields fields = foundation::ParseInfoPathEntry(entry);
  foundation::InfoFileLocation location;
  if (!foundation::MakeInfoFileDir(&code, fields.keyFormat, location, false, fields.provider, fields.key, "")) {
    return {};
  }
  return location.folder;
}

ReceivedFileResult HandleReceivedFile(std::span<const std::byte> answer) {
  ReceivedFileResult result;
  FileAnswer file;
  if (!ParseFileAnswer(answer, file) || file.type < 0x0501 || file.type > 0x0505) return result;
  std::string folder;
  std::string name;
  bool helpFile = false;
  bool moniCode = false;
  bool checkedSettings = false;
  if (file.type <= 0x0503) {
    const foundation::CStockRecord* stock = FindStock(&file.code, false);
    if (!stock) return result;
    folder = InfoTextFolder(file.type, file.code, file.entry);
    if (folder.empty()) {
      result.refused = true;
      return result;
    }
    name = LastComponent(file.sentName);
    if (file.type == 0x0503) name = file.prefix + "-" + name;
    if (!foundation::IsPlainPathName(name)) {
      result.refused = true;
      return result;
    }
  } else if (file.type == 0x0504) {
    folder = InfoTextFolder(file.type, file.code, file.entry);
    name = LastComponent(file.sentName);
    if (!foundation::IsPlainPathName(name)) {
      result.refused = true;
      return result;
    }
  } else {
    std::string namePart;
    std::string extension;
    SplitName(file.sentName, namePart, extension);
    const std::string shortName = foundation::AsciiLower(namePart + extension);
    const std::string ext = foundation::AsciiLower(extension);
    if (shortName == "welcome.htm") return result;
    if (shortName == "curfinance.fin" || shortName == "exright.dat") {
      if (file.dataReadable) ApplyFinanceFile(file.data, namePart + extension);
      return result;
    }
    if (shortName == "amberladlist.ini" || shortName == "codelistextend.ini") {
      if (const ReceivedFileHooks hooks = ReceivedHooks(); hooks.listFile) hooks.listFile(answer);
      return result;
    }
    if (shortName == "monicodedata.dat") {
      folder = foundation::GetAppDirectory() + "Exchange/JySetting/";
      foundation::CreateDirectoryPath(folder);
      name = "MoniCodeData.dat";
      moniCode = true;
    } else {
      if (ext == ".cfg" || ext == ".htm" || ext == ".ini" || foundation::AsciiLower(namePart) == "sysblock" || shortName == "hkstatic.dat") {
        if (!IsServerSettingsFile(namePart + extension)) {
          foundation::WriteRunLog("服务器发来的设置文件 " + file.sentName + " 不是服务器可更新的文件，未写入");
          result.refused = true;
          return result;
        }
        folder = SettingsFolder();
        checkedSettings = ext == ".ini";
      } else if (ext == ".chm") {
        folder = SettingsFolder();
        helpFile = true;
      } else {
        folder = foundation::GetPathByKind(foundation::path_kind::kDownloadDataTemp);
      }
      const std::string target = ResolveBelow(folder, file.sentName);
      if (target.empty()) {
        result.refused = true;
        return result;
      }
      name = target.substr(folder.size());
    }
  }
  result.path = folder + name;
  if (!file.dataReadable) return result;
  if (checkedSettings) {
    if (!platform::WriteFileAtomically(result.path, CheckedSettingsText(file.data))) return result;
  } else if (!WriteData(result.path, file.data)) {
    return result;
  }
  result.written = true;
  // The stamp says the file is here, so it is recorded only now that it is.
  foundation::WriteDownloadStamp(file.stamp, folder, name);
  if (moniCode) {
    platform::WindowHandle window = 0;
    {
      std::lock_guard lock(ReceivedShared().mutex);
      if (ReceivedShared().waiting.erase(file.key) > 0) window = file.key;
    }
    const ReceivedFileHooks hooks = ReceivedHooks();
    if (window != 0 && platform::IsWindowAlive(window) && hooks.moniCodeData) hooks.moniCodeData(window, result.path);
    if (hooks.moniCodeWritten) hooks.moniCodeWritten(result.path);
  }
  if (file.type == 0x0505) OnReceivedFileSaved(answer);
  if (helpFile) {
    if (const ReceivedFileHooks hooks = ReceivedHooks(); hooks.helpFile) hooks.helpFile(result.path);
  }
  return result;
}

}  // namespace marketdata
