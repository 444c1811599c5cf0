#include "marketdata/LocalDataPaths.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <algorithm>
#include <cctype>
#include <mutex>

#include "foundation/DirectoryOps.h"
#include "foundation/ProgramPaths.h"
#include "foundation/RunLog.h"
#include "marketdata/DataFolders.h"
#include "platform/ProgramFolder.h"
#include "platform/Profile.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::string_view kPathsFile = "DovuRev.INI";
constexpr std::string_view kPathsSection = "数据读取路径";
constexpr std::string_view kAfterCloseKey = "盘后数据";
constexpr std::string_view kIntradayKey = "盘中数据";

struct Paths {
  std::mutex mutex;
  std::string programFolder;  // the folder the paths were made for; empty: not made yet
  std::string afterClose;
  std::string intraday;
  std::string infoData;
};

Paths& PathsState() {
  static Paths paths;
  return paths;
}

std::string FolderWithSlash(std::string value) {
  std::replace(value.begin(), value.end(), '\\', '/');
  if (!value.empty() && value.back() != '/') value.push_back('/');
  return value;
}

// A configured folder as a path inside the program folder: a relative one lies below it; an
// absolute one must already lie inside it. Empty for any other: the settings file may have come
// from a server, and the store's folders are where the terminal writes.
std::string FolderInsideProgram(const std::string& value, const std::string& program) {
  const QString root = QDir::cleanPath(QDir(QString::fromStdString(program)).absolutePath());
  const QString given = QString::fromStdString(value);
  const QString joined = QDir::cleanPath(QDir::isAbsolutePath(given) ? given : root + "/" + given);
  if (joined != root && !joined.startsWith(root + "/")) return {};
  return FolderWithSlash(joined.toStdString());
}

// The configured folder of a key, or empty; an empty or missing key is written back empty, and a
// folder outside the program folder is refused (the run log names it).
std::string ReadFolderKey(const std::string& file, std::string_view key, const std::string& program) {
  std::string value = platform::ReadProfileString(file, kPathsSection, key, "");
  if (value.empty()) {
    platform::WriteProfileString(file, kPathsSection, key, "");
    return {};
  }
  std::replace(value.begin(), value.end(), '\\', '/');
  std::string inside = FolderInsideProgram(value, program);
  if (inside.empty()) {
    foundation::WriteRunLog(std::string(kPathsFile) + " 的“" + std::string(key) + "”指向程序目录以外的 " + value +
                            "，未采用，改用默认目录");
  }
  return inside;
}

void MakePathsLocked(Paths& paths) {
  const std::string program = platform::ProgramFolder();
  if (paths.programFolder == program) return;
  const std::string file = GetPathByKind(path_kind::kSetting) + std::string(kPathsFile);
  paths.afterClose = ReadFolderKey(file, kAfterCloseKey, program);
  paths.intraday = ReadFolderKey(file, kIntradayKey, program);
  if (paths.afterClose.empty()) paths.afterClose = program + "data/";
  if (paths.intraday.empty()) paths.intraday = program + "LOND/dat/";
  CreateDirectoryPath(paths.afterClose + "qsinfo/");
  CreateDirectoryPath(paths.afterClose + "OTHER/");
  CreateDirectoryPath(paths.intraday);
  paths.infoData = GetPathByKind(path_kind::kCurrentInfoData);
  if (paths.infoData.empty()) paths.infoData = GetPathByKind(path_kind::kInfoData) + "wsat/";
  CreateDirectoryPath(paths.infoData);
  for (const char* exchange : {"SHASE/", "SZNSE/"}) {
    for (const char* sub : {"INFO2/", "INFO1/", "F10/"}) {
      CreateDirectoryPath(paths.infoData + exchange + sub);
    }
  }
  CreateDirectoryPath(paths.infoData + "spec/");
  paths.programFolder = program;
}

// Folder and extension of a kind that lies below the market folder.
struct KindPlace {
  std::string_view folder;
  std::string_view extension;
};

KindPlace DayPlace(const std::int16_t* units) {
  switch (units ? *units : 0) {
    case 7: return {"week/", ".week"};
    case 30: return {"month/", ".month"};
    case 90: return {"season/", ".season"};
    case 360: return {"year/", ".year"};
    default: return {"day/", ".day"};
  }
}

KindPlace FiveMinutePlace(const std::int16_t* units) {
  switch (units ? *units : 0) {
    case 3: return {"min15/", ".15"};
    case 6: return {"min30/", ".30"};
    case 12: return {"min60/", ".60"};
    case 24: return {"min120/", ".120"};
    default: return {"min/", ".nmn"};
  }
}

// The list and notice files that lie in the root under a fixed name.
std::string_view FixedFileOfKind(std::uint16_t kind) {
  switch (kind) {
    case 0x0505: return "notice.txt";
    case 0x0B01: return "shNew.txt";
    case 0x0B02: return "szNew.txt";
    case 0x0B03: return "qlNew.txt";
    case 0x0B04: return "qsNew.txt";
    case 0x0B06: return "qtNew.txt";
    default: return {};
  }
}

bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

void InitLocalDataPaths() {
  Paths& paths = PathsState();
  std::lock_guard lock(paths.mutex);
  MakePathsLocked(paths);
}

void ResetLocalDataPaths() {
  Paths& paths = PathsState();
  std::lock_guard lock(paths.mutex);
  paths.programFolder.clear();
}

std::string GetAfterCloseDataPath() {
  Paths& paths = PathsState();
  std::lock_guard lock(paths.mutex);
  MakePathsLocked(paths);
  return paths.afterClose;
}

std::string GetIntradayDataPath() {
  Paths& paths = PathsState();
  std::lock_guard lock(paths.mutex);
  MakePathsLocked(paths);
  return paths.intraday;
}

std::string GetInfoDataFolder() {
  Paths& paths = PathsState();
  std::lock_guard lock(paths.mutex);
  MakePathsLocked(paths);
  return paths.infoData;
}

std::string GetMarketDataDirectory(MarketType type) {
  return GetAfterCloseDataPath() + GetMarketGroupName(type) + "/";
}

int MapFuturesFileCode(const StockCode& code, StockCode& out) {
  if (GetMarketClass(code.marketType) != kMarketClassFutures) return 0;
  std::string p = code.GetCodeText();
  TrimTrailingBlanks(p);
  const std::size_t len = p.size();
  if (std::none_of(p.begin(), p.end(), [](char c) { return !IsLetter(c); })) return 0;
  auto at = [&](std::size_t i) { return i < len ? p[i] : '\0'; };
  std::string result;
  auto appendEvenSuffix = [&](char digit1, char digit2, bool twoDigits) {
    if (result.empty() || result.size() > 5) return;
    int value = 0;
    if (twoDigits) {
      if (!IsDigit(digit1) || !IsDigit(digit2)) return;
      value = (digit1 - '0') * 10 + (digit2 - '0');
    } else {
      if (!IsDigit(digit1)) return;
      value = digit1 - '0';
    }
    if (value % 2 == 0) result.push_back('A');
  };
  auto push = [&](char c) {
    if (c != '\0') result.push_back(c);
  };
  const MarketType group = GetMarketGroup(code.marketType);
  switch (group) {
    case 0x4100:
      if (!IsLetter(at(0))) return 0;
      push(at(0));
      if (len < 4) {
        push(at(1)); push(at(2)); push(at(3));
      } else {
        push(at(3)); push(at(4)); push(at(5));
      }
      if (at(0) == 'A') appendEvenSuffix(at(1), at(2), true);
      break;
    case 0x4300:
      if (!IsLetter(at(0)) && !IsLetter(at(1))) return 0;
      push(at(0)); push(at(1));
      if (len < 5) {
        push(at(2)); push(at(3));
      } else {
        push(at(3)); push(at(4));
      }
      if (p.starts_with("WS") || p.starts_with("SR")) appendEvenSuffix(at(2), '\0', false);
      break;
    case 0x4610:
    case 0x4620:
      if (len < 2) return 0;
      for (std::size_t i = 0; i < len; ++i) {
        if (!IsDigit(p[i]) || i + 2 >= len) result.push_back(p[i]);
      }
      break;
    case 0x4400:
      if (GetMarketSubType(code.marketType) == 1) return 0;
      [[fallthrough]];
    case 0x4200:
    case 0x4500:
    case 0x4800:
    case 0x4900:
      if (!IsLetter(at(0)) && !IsLetter(at(1))) return 0;
      push(at(0)); push(at(1));
      if (len < 5) {
        push(at(2)); push(at(3));
      } else {
        push(at(4)); push(at(5));
      }
      break;
    default:
      return 0;
  }
  out = StockCode(code.marketType, result);
  return 1;
}

std::string GetFileCode(const StockCode& code) {
  if (code.IsNull()) return {};
  StockCode mapped;
  std::string text = MapFuturesFileCode(code, mapped) ? mapped.GetCodeText() : code.GetCodeText();
  TrimTrailingBlanks(text);
  // A code from a packet names a file of the store only when it is a plain file name.
  if (text.empty() || datafolders::PlainFileName(text) != text) return {};
  return text;
}

std::string GetDataFilePath(const StockCode* code, std::uint16_t kind, int mode,
                            std::string_view baseDir, const std::int16_t* units) {
  std::string fileCode;
  if (code) {
    fileCode = GetFileCode(*code);
    if (fileCode.empty()) return {};
  }
  std::string directory;
  if (baseDir.empty() && code) {
    directory = GetMarketDataDirectory(code->marketType);
  } else {
    directory = std::string(baseDir);
    if (!directory.empty()) directory = FolderWithSlash(std::move(directory));
  }
  const std::string_view fixed = FixedFileOfKind(kind);
  if (!fixed.empty()) return GetAfterCloseDataPath() + std::string(fixed);
  if (directory.empty()) return {};

  const bool layFolder = mode == 2 || baseDir.empty();
  KindPlace place{};
  bool hasFile = true;
  bool barKind = false;
  switch (kind) {
    case kKindDayBars: place = DayPlace(units); barKind = true; break;
    case kKindFiveMinuteBars: place = FiveMinutePlace(units); barKind = true; break;
    case kKindMinuteBars: place = {"min1/", ".nmn"}; break;
    case kKindTrendOfDay: place = {"tend/", ".ten3"}; break;
    case kKindTicks: place = {"TICK/", ".tik"}; break;
    case kKindDayRecords16: place = {"TICK/", ".tkr"}; break;
    case kKindHistoryTrend: place = {"tend/", ".bso"}; break;
    case kKindFinance: place = {"FINANCE/", ".fin"}; break;
    case kKindBaseText: place = {"BASE/", ".txt"}; break;
    case kKindOtherGen:
    case kKindOtherMss: place = {"OTHER/", ""}; hasFile = false; break;
    default: break;
  }
  if (layFolder && !place.folder.empty()) {
    directory += place.folder;
    CreateDirectoryPath(directory);
  }
  if (!hasFile) return directory;
  if (fileCode.empty()) return {};
  std::string path = directory + fileCode;
  TrimTrailingBlanks(path);
  if (!barKind || layFolder) path += place.extension;
  return path;
}

std::int64_t GetDataFileLength(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.isFile() ? info.size() : 0;
}

std::unique_ptr<QFile> OpenDataFile(const std::string& path, bool keepExisting) {
  auto file = std::make_unique<QFile>(QString::fromStdString(path));
  if (keepExisting && file->open(QIODevice::ReadWrite)) return file;
  if (file->open(QIODevice::ReadWrite | QIODevice::Truncate)) return file;
  return nullptr;
}

}  // namespace marketdata
