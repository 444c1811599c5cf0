#pragma once
// The background update check. About 30 seconds after start-up the page frame asks for it once:
// a worker fetches the version file named by "VerURL" ([VersionInfo] of "FilterMenu.cfg" in the
// settings folder, "#LocVersion#" replaced by the local version) into "UpdateConfig.ini" of the
// settings folder and reads its [UPDATE] "Version". A published version higher than the local
// one (compared number by number, so 10 is above 9) is offered with "发现新的客户端版本，是否立即
// 更新？" on the user-interface thread; OK starts "AutoUpdate" of the program folder with the one
// argument "/<program>/<local version>", turns off the exit question and closes the terminal.
// Otherwise a non-empty [FileConfig] starts "ConfigUpdate" of the program folder. Only programs
// that lie in the program folder are started, each with an argument list and never through a
// shell; nothing downloaded is run. There is no built-in address: without "VerURL" nothing is
// fetched. One check runs at a time. The check that 系统 → 自动升级 starts says what it found: no
// address, a version file that could not be had, the local version being the newest, or (after the
// question) nothing more.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace datamaint {

inline constexpr const char* kUpdateQuestion = "发现新的客户端版本，是否立即更新？";
inline constexpr int kLocalVersionString = 136;
inline constexpr const char* kAutoUpdateProgram = "AutoUpdate";
inline constexpr const char* kConfigUpdateProgram = "ConfigUpdate";
inline constexpr std::int64_t kMaxVersionFileBytes = std::int64_t{1} << 20;
inline constexpr const char* kNoUpdateAddress =
    "没有设置升级地址（FilterMenu.cfg 的 [VersionInfo] VerURL），未检查新版本。";
inline constexpr const char* kUpdateFileMissing = "无法取得版本信息：";
inline constexpr const char* kUpdateIsNewest = "当前已是最新版本。";
inline constexpr const char* kUpdateCheckRunning = "正在检查新版本，请稍候。";

// What a check found.
enum class UpdateFinding { kNoAddress, kNoVersionFile, kNewest, kOffered };
// The text that tells the user a finding (empty for kOffered, whose question says it); `address`
// is the version file's address.
std::string UpdateFindingText(UpdateFinding finding, const std::string& address);

// Compares two version texts part by part ("." separates parts; the digits at the head of a part
// compare as numbers of any length, what follows them as text; a missing part counts as 0):
// negative, 0 or positive.
int CompareVersions(std::string_view left, std::string_view right);

// What a downloaded version file says.
struct PublishedVersion {
  std::string version;        // [UPDATE] "Version"; empty when missing
  bool hasFileConfig = false; // [FileConfig] has an entry
};
// Reads the file's bytes (GBK profile text).
PublishedVersion ReadPublishedVersion(std::string_view bytes);

// Starts a program of the program folder with an argument list, not waited for; false when it is
// no regular file there or cannot be started. The program installs no starter (it starts them
// itself); tests install one that records the starts.
using ProgramStarter = std::function<bool(const std::string& path, const std::vector<std::string>& arguments)>;
ProgramStarter InstallProgramStarter(ProgramStarter starter);

class CUpdateProgramThread {
 public:
  // The whole check, on the calling (worker) thread; 1, or 0 when the download failed.
  static int CheckUpdate(const std::string& programName, const std::string& localVersion,
                         const std::string& address, UpdateFinding* finding = nullptr);
};

// Starts the check on a worker and returns at once; false while one runs (or no thread started).
// With `tell` the user is told what the check found (and that one runs already).
bool StartUpdateCheck(bool tell = false);
// Whether a check is running.
bool IsUpdateCheckRunning();
// Installs StartUpdateCheck as the launcher of the timed check and, telling what it found, as the
// page frame's update-program hook (自动升级).
void InstallUpdateCheck();

}  // namespace datamaint
