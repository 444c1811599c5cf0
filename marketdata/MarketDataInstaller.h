#pragma once
// Installing market data into the local store from what the user picked: a zip archive, an
// exchange file ".dfx", another program's day file ".dad", a folder of bar files, or a file of
// finance-report analysis data; and handing a build (export) request to CDayDataExporter. The
// run composes a text report with fixed lines and sends progress records to its sink.
//
// A source file is installed as a whole or not at all: its bars are first written to temporary
// files beside the store's files, which replace them only when every instrument of the file was
// written. A source cut short, a failing write or a stop by the user leave the store as it was.
// Archives are unpacked into a folder of the program's own, entry names reduced to plain names.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/CBarSource.h"
#include "marketdata/CDayDataExporter.h"
#include "marketdata/HisFinanceInstall.h"

namespace marketdata {

inline constexpr std::uint16_t kInstallFlagInstall = 8;
inline constexpr std::uint16_t kInstallFlagFinanceReport = 0x8000;
inline constexpr std::uint16_t kInstallFlagBuild = 0x800;
inline constexpr std::uint16_t kInstallFlagReserved = 0x400;

// Source flags of OpenInstallSource: day bars for every source; a folder; a file of no known kind.
inline constexpr std::uint32_t kSourceDayBars = 16;
inline constexpr std::uint32_t kSourceFolder = 0x2000;
inline constexpr std::uint32_t kSourceUnknown = 0x4000;

// The progress kinds of an installation.
namespace install_progress {
inline constexpr int kStart = 0;
inline constexpr int kEnd = 2;
inline constexpr int kStep = 5;
inline constexpr int kException = 7;
inline constexpr int kCannotPrepare = 8;
}  // namespace install_progress

struct InstallRequest {
  std::uint16_t flags = 0;
  std::string sourcePath;
  ExportParameters exportParameters;  // for kInstallFlagBuild
};

// Runs the request and gives the report ("提示信息开始" ... "提示信息终止"); an empty text for
// a request that asks for nothing. keepRunning, when given, is set to 1 at the start, cleared by
// the user to stop, and set to 0 at the end.
std::string InstallData(const InstallRequest& request, const DataTaskProgressSink& progress,
                        std::atomic<int>* keepRunning);

// With a list: fills it with the files (or folders) to install and returns null. Without one:
// the bar source of one file or folder, or null for a file of no known kind. flags receives the
// source flags.
std::unique_ptr<CBarSource> OpenInstallSource(const std::string& path, std::uint32_t& flags,
                                              std::vector<std::string>* list);

// Unpacks the archive into the installation's temporary folder (emptied first) and lists the
// files unpacked; the number listed.
int UnpackToTemp(const std::string& archive, std::vector<std::string>& list);
// The installation's temporary folder (below the program folder), with its trailing '/'.
std::string InstallTempFolder();

// True when the file begins with the zip local-file signature.
bool IsZipFile(const std::string& path);
// True when the path's extension (after the last '.' of its file name, blanks trimmed) equals
// the given one, ASCII letter case ignored.
bool HasExtension(std::string_view path, std::string_view extension);
// Divides the amount of each bar by the divisor, truncated toward zero.
void ScaleAmounts(std::vector<DayRecord>& bars, double divisor);

// A folder of bar files named by their code (with or without ".day"), for one market group or
// (group 0) any.
class CFolderBarSource : public CBarSource {
 public:
  explicit CFolderBarSource(foundation::MarketType group = 0) : m_group(group) {}
  bool Open(const std::string& path, const std::atomic<int>* keepRunning) override;
  bool ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) override;

 private:
  std::string m_folder;
  foundation::MarketType m_group = 0;
};

}  // namespace marketdata
