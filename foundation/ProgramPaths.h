#pragma once
// The program folder and the folders below it, addressed by a small number, the path kind.
// The numbering is fixed: server answers name the folder of a file by its kind, so a kind may
// come from the network. Every kind outside the table falls to the folder "Default/", so no
// kind leads outside the program folder. Folders are returned with a trailing '/'.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace foundation {

using PathKind = std::uint32_t;

// Names of the path kinds (the numbers are what counts).
namespace path_kind {
inline constexpr PathKind kBlock = 0;                  // "Block/" with the market prefix
inline constexpr PathKind kSaveDrawInfo = 1;
inline constexpr PathKind kSaveGridInfo = 2;
inline constexpr PathKind kSavePageInfo = 3;
inline constexpr PathKind kSetting = 4;                // settings files, run log, user archives
inline constexpr PathKind kSelfDir = 5;
inline constexpr PathKind kSelfMenu = 6;
inline constexpr PathKind kSelfTemp = 7;
inline constexpr PathKind kDownloadDataTemp = 8;
inline constexpr PathKind kDefault = 9;                // "Default/", also every unknown kind
inline constexpr PathKind kInfoData = 10;
inline constexpr PathKind kCurrentInfoData = 11;       // "InfoData/" + profile value, cached
inline constexpr PathKind kQQBasePath = 12;
inline constexpr PathKind kMemo = 13;
inline constexpr PathKind kFinancialData = 14;
inline constexpr PathKind kHtml = 15;
inline constexpr PathKind kKeyboard = 16;
inline constexpr PathKind kUserDefineIndexFile = 17;   // a file
inline constexpr PathKind kFenshiDat = 18;
inline constexpr PathKind kInitDat = 19;
inline constexpr PathKind kXiaDan = 20;
inline constexpr PathKind kModifiedData = 21;          // "修改数据/"
inline constexpr PathKind kSectorIndex = 22;           // "板块指数/"
inline constexpr PathKind kExternDll = 23;
inline constexpr PathKind kSplitDir = 24;
inline constexpr PathKind kSplitRestoreDir = 25;
inline constexpr PathKind kSplitSetting = 26;
inline constexpr PathKind kUserBlock = 27;             // same folder as kind 0
inline constexpr PathKind kFace = 28;
inline constexpr PathKind kSplitTempletDir = 29;
inline constexpr PathKind kSplitStockPoolDir = 30;
inline constexpr PathKind kObjectButtomDir = 31;
inline constexpr PathKind kIndicateConditionDir = 32;
inline constexpr PathKind kRSSItemData = 33;
inline constexpr PathKind kTempData = 34;
inline constexpr PathKind kExchangeProgramFile = 35;   // a file
inline constexpr PathKind kSound = 36;
inline constexpr PathKind kIntelligentPath = 37;
inline constexpr PathKind kIntelligentFile = 38;       // a file
inline constexpr PathKind kExchange = 39;
inline constexpr PathKind kDrawLineExchange = 40;
inline constexpr PathKind kHqLog = 41;
inline constexpr PathKind kRemoteTeach = 42;
inline constexpr PathKind kIntelligentDir = 43;
inline constexpr PathKind kGCCDir = 44;
inline constexpr PathKind kSelfFunData = 45;
inline constexpr PathKind kSelfFunSouces = 46;
inline constexpr PathKind kSelfFunTemp = 47;
inline constexpr PathKind kSelfIpAddr = 48;
inline constexpr PathKind kExternExeProgram = 49;
inline constexpr PathKind kCount = 50;
}  // namespace path_kind

// The program folder with its trailing '/'.
std::string GetAppDirectory();

// Whether a name stays a plain file name inside its folder: not empty, not "." or "..", no folder
// separator and no zero byte.
bool IsPlainFileName(std::string_view name);
// Makes sure the program folder is known; true when it still is not (the folder could not be
// found). Called once at start-up.
bool InitAppDirectory();

// The folder (or, for kinds 17, 35 and 38, the file) of a path kind below the program folder.
// The folder is created (one level) when missing; a failure to create is not reported: the
// caller's own file access fails then. `marketType` matters only for kinds 0 and 27.
std::string GetPathByKind(PathKind kind, std::uint16_t marketType = 0);

// The folder prefix of a market class: "HQ" (0x1000), "GG" (0x2000), "QH" (0x4000), "WH"
// (0x8000), otherwise empty.
std::string GetMarketDirPrefix(std::uint16_t marketType);

// The archive name in which the user's own data of a path kind is packed, or empty. The
// archives live in the settings folder (kind 4).
std::string GetSelfDataZipName(PathKind kind);
// The kinds that have such an archive, in the order in which they are exchanged with the server.
inline constexpr PathKind kSelfDataKinds[] = {27, 4, 5, 28, 24, 25, 26, 23, 30, 48};

// The full path of "AdvanceFile.cfg" in the settings folder, worked out once per program folder.
std::string GetAdvanceFileCfgPath();

// The reading of the application profile, installed by the application at start-up. Until it
// is installed (no application yet) kind 11 gives an empty path.
using AppProfileReader = std::function<std::string(
    std::string_view section, std::string_view key, std::string_view defaultValue)>;
void InstallAppProfileReader(AppProfileReader reader);

}  // namespace foundation
