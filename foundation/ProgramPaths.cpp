#include "foundation/ProgramPaths.h"

#include <sys/stat.h>

#include <array>
#include <mutex>

#include "foundation/MarketType.h"
#include "platform/ProgramFolder.h"

namespace foundation {
namespace {

// Folder of each kind below the program folder; kinds 0, 11, 17, 27, 35 and 38 are built in code.
constexpr std::array<std::string_view, path_kind::kCount> kFolders = {
    "Block/",             "SaveDrawInfo/",       "SaveGridInfo/",       "SavePageInfo/",
    "Setting/",           "SelfDir/",            "SelfMenu/",           "SelfTemp/",
    "DownloadDataTemp/",  "Default/",            "InfoData/",           "InfoData/",
    "QQBasePath/",        "Memo/",               "FinancialData/",      "html/",
    "Keyboard/",          "UserDefineIndex/",    "FenshiDat/",          "InitDat/",
    "XiaDan/",            "修改数据/",           "板块指数/",           "ExternDll/",
    "SplitDir/",          "SplitRestoreDir/",    "SplitSetting/",       "Block/",
    "Face/",              "SplitTempletDir/",    "SplitStockPoolDir/",  "ObjectButtomDir/",
    "IndicateConditionDir/", "RSSItemData/",     "TempData/",           "Exchange/",
    "Sound/",             "IntelligentPath/",    "IntelligentPath/",    "Exchange/",
    "DrawLineExchange/",  "HqLog/",              "RemoteTeach/",        "IntelligentDir/",
    "GCCDir/",            "SelfFunData/",        "SelfFunSouces/",      "SelfFunTemp/",
    "SelfIpAddr/",        "ExternExeProgram/",
};

constexpr std::string_view kInfoDataSection = "数据读取路径";
constexpr std::string_view kInfoDataKey = "当前缺省资讯数据路径";
constexpr std::string_view kInfoDataDefault = "wsat";

std::mutex g_pathsMutex;
AppProfileReader g_profileReader;
// Kind 11, kept for the run; remembered with the program folder it was built for.
std::string g_infoDataFolder;
std::string g_infoDataProgramFolder;

void MakeProgramFolder(const std::string& folder) { ::mkdir(folder.c_str(), 0755); }

// The profile value names a folder below "InfoData/". It is reduced to plain folder names so
// that it cannot lead outside: '\' and '/' separate levels; empty, "." and ".." levels go.
std::string InfoDataSubfolder(std::string_view value) {
  std::string out;
  std::size_t pos = 0;
  while (pos <= value.size()) {
    std::size_t end = value.find_first_of("\\/", pos);
    if (end == std::string_view::npos) end = value.size();
    const std::string_view level = value.substr(pos, end - pos);
    if (!level.empty() && level != "." && level != "..") {
      out += level;
      out += '/';
    }
    pos = end + 1;
  }
  return out;
}

std::string CurrentInfoDataFolder() {
  const std::string programFolder = platform::ProgramFolder();
  AppProfileReader reader;
  {
    std::lock_guard lock(g_pathsMutex);
    if (!g_infoDataFolder.empty() && g_infoDataProgramFolder == programFolder) {
      return g_infoDataFolder;
    }
    if (!g_profileReader) return {};
    reader = g_profileReader;
  }
  const std::string value = reader(kInfoDataSection, kInfoDataKey, kInfoDataDefault);
  std::string folder = programFolder + "InfoData/" + InfoDataSubfolder(value);
  std::lock_guard lock(g_pathsMutex);
  if (g_infoDataFolder.empty() || g_infoDataProgramFolder != programFolder) {
    g_infoDataFolder = std::move(folder);
    g_infoDataProgramFolder = programFolder;
  }
  return g_infoDataFolder;
}

}  // namespace

std::string GetAppDirectory() { return platform::ProgramFolder(); }

bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool InitAppDirectory() { return platform::ProgramFolder().empty(); }

std::string GetMarketDirPrefix(std::uint16_t marketType) {
  switch (GetMarketClass(marketType)) {
    case kMarketClassStock:
      return "HQ";
    case kMarketClassHongKong:
      return "GG";
    case kMarketClassFutures:
      return "QH";
    case kMarketClassForex:
      return "WH";
    default:
      return {};
  }
}

std::string GetPathByKind(PathKind kind, std::uint16_t marketType) {
  const std::string app = GetAppDirectory();
  switch (kind) {
    case path_kind::kBlock:
    case path_kind::kUserBlock: {
      const std::string folder = app + GetMarketDirPrefix(marketType) + "Block/";
      MakeProgramFolder(folder);
      return folder;
    }
    case path_kind::kCurrentInfoData:
      return CurrentInfoDataFolder();
    case path_kind::kUserDefineIndexFile:
      MakeProgramFolder(app + "UserDefineIndex/");
      return app + "UserDefineIndex/UserDefineIndex.dat";
    case path_kind::kIntelligentFile:
      MakeProgramFolder(app + "IntelligentPath/");
      return app + "IntelligentPath/Intelligent.dat";
    case path_kind::kExchangeProgramFile:
      MakeProgramFolder(app + "Exchange/");
      return app + "Exchange/Exchange.exe";
    default:
      break;
  }
  const std::string folder =
      app + std::string(kind < path_kind::kCount ? kFolders[kind] : kFolders[path_kind::kDefault]);
  MakeProgramFolder(folder);
  return folder;
}

std::string GetSelfDataZipName(PathKind kind) {
  switch (kind) {
    case path_kind::kSetting:
      return "_selfSetting.zip";
    case path_kind::kSelfDir:
      return "_selfSelfDir.zip";
    case path_kind::kExternDll:
      return "_selfExternDll.zip";
    case path_kind::kSplitDir:
      return "_selfSplitDir.zip";
    case path_kind::kSplitRestoreDir:
      return "_selfSplitRestoreDir.zip";
    case path_kind::kSplitSetting:
      return "_selfSplitSetting.zip";
    case path_kind::kUserBlock:
      return "selfBlock.zip";
    case path_kind::kFace:
      return "_selfFace.zip";
    case path_kind::kSplitTempletDir:
      return "_selfSplitTempletDir.zip";
    case path_kind::kSplitStockPoolDir:
      return "_selfSplitStockPoolDir.zip";
    case path_kind::kSelfIpAddr:
      return "_selfIpAddr.zip";
    default:
      return {};
  }
}

void InstallAppProfileReader(AppProfileReader reader) {
  std::lock_guard lock(g_pathsMutex);
  g_profileReader = std::move(reader);
  g_infoDataFolder.clear();
  g_infoDataProgramFolder.clear();
}

std::string GetAdvanceFileCfgPath() {
  static std::mutex mutex;
  static std::string folder;
  static std::string path;
  std::lock_guard lock(mutex);
  const std::string current = platform::ProgramFolder();
  if (path.empty() || folder != current) {
    folder = current;
    path = GetPathByKind(path_kind::kSetting) + "AdvanceFile.cfg";
  }
  return path;
}

}  // namespace foundation
