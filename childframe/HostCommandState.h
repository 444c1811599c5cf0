#pragma once
// The host commands through which the formula library drives the program's windows and
// calculations: their numbers, the records they take, and the state the page frames keep between
// commands (the library's windows, the sector tree of the sector statistics, the last stock
// range). The records are native structs: only our own formula library exchanges them with the
// program. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "foundation/OutsideRecords.h"
#include "platform/Messages.h"

namespace childframe {

namespace host_command {
inline constexpr std::int32_t kHostTable = 0;
inline constexpr std::int32_t kAddToSectorDialog = 1;
inline constexpr std::int32_t kRangeDialog = 2;
inline constexpr std::int32_t kCopyValueRecord = 6;
inline constexpr std::int32_t kFreeValueRecord = 7;
inline constexpr std::int32_t kScreeningResult = 4;
inline constexpr std::int32_t kScreeningEnded = 5;
inline constexpr std::int32_t kStopCalc = 9;
inline constexpr std::int32_t kSectorTree = 10;
inline constexpr std::int32_t kSectorStatistics = 11;
inline constexpr std::int32_t kFreeSectorTree = 12;
inline constexpr std::int32_t kSectorProgress = 13;
inline constexpr std::int32_t kSectorPromptText = 14;
inline constexpr std::int32_t kSectorValues = 15;
inline constexpr std::int32_t kCalcProgress = 17;
inline constexpr std::int32_t kCalcEnded = 18;
inline constexpr std::int32_t kFindStock = 19;
inline constexpr std::int32_t kSectorTreeWindow = 22;
inline constexpr std::int32_t kKeyRoute = 23;
inline constexpr std::int32_t kListSectorsTo = 24;
inline constexpr std::int32_t kStartWatch = 25;
inline constexpr std::int32_t kStopWatch = 26;
inline constexpr std::int32_t kWatchHit = 27;
inline constexpr std::int32_t kAlarmWindow = 28;
inline constexpr std::int32_t kStopAlarmSound = 29;
inline constexpr std::int32_t kReloadSectorItem = 30;
inline constexpr std::int32_t kSectorMemberCount = 31;
inline constexpr std::int32_t kCollectCurrentStock = 32;
inline constexpr std::int32_t kShowAlarmWindow = 33;
inline constexpr std::int32_t kSectorListWindow = 34;
inline constexpr std::int32_t kImportProgress = 36;
inline constexpr std::int32_t kAlarmQuotes = 43;
inline constexpr std::int32_t kAlarmQuotesAgain = 44;
inline constexpr std::int32_t kAlarmQuotesOnce = 47;
inline constexpr std::int32_t kAlwaysOne = 39;
inline constexpr std::int32_t kListSectors = 46;
inline constexpr std::int32_t kCollectRange = 67;
inline constexpr std::int32_t kPriceUnitOfType = 68;
inline constexpr std::int32_t kAlwaysTwo = 69;
inline constexpr std::int32_t kCurrentInstrument = 71;
inline constexpr std::int32_t kCancelCalc = 72;
inline constexpr std::int32_t kFillSectorMembers = 80;
inline constexpr std::int32_t kCollectRequestRange = 81;
inline constexpr std::int32_t kMonitorSignal = 100;
inline constexpr std::int32_t kMonitorHasWorkers = 101;
inline constexpr std::int32_t kMonitorBars = 102;
inline constexpr std::int32_t kMonitorQuotes = 103;
inline constexpr std::int32_t kMonitorStopDownloads = 104;
inline constexpr std::int32_t kMonitorStartStop = 29903;
inline constexpr std::int32_t kAddStockToSector = 105;
inline constexpr std::int32_t kTradingWindowData = 27198;
inline constexpr std::int32_t kKeyboardEntryChosen = kHostKeyboardEntryChosen;
// Calculation requests of the formula library: a CalcRequestCommand each (the selection
// window's own, and those of its menu commands); 66 the single-instrument line calculation.
inline constexpr std::int32_t kLibraryCalcRequest = kHostCalcRequest;
inline constexpr std::int32_t kSelectionRequest = 29864;
inline constexpr std::int32_t kSelectionRequest2 = 29865;
inline constexpr std::int32_t kSelectionRequest3 = 29866;
inline constexpr std::int32_t kSelectionRequest4 = 29868;
inline constexpr std::int32_t kLineCalc = 66;
}  // namespace host_command

// What the frame tells the user when a selection has no instrument to test.
inline constexpr const char* kEmptyRangeText = "股票范围里没有股票列表，不能选股！";

// Selectors of a range entry; any other value is a market type whose instruments form the entry.
inline constexpr std::int32_t kRangeCodeText = -2;
inline constexpr std::int32_t kRangeSector = -1;

struct RangeEntry {
  std::string name;
  std::int32_t selector = kRangeSector;
};

// A sector of the sector tree with its members.
struct SectorItem {
  std::string name;
  std::vector<foundation::CStockRecord> members;
  std::vector<std::string> texts;  // left empty
};

// A group of the sector tree; after a statistics run its instruments, one score and one row of
// values per instrument (in the order of the instruments).
struct SectorGroup {
  std::string name;
  std::vector<std::unique_ptr<SectorItem>> items;
  std::vector<foundation::CStockRecord> stocks;
  std::vector<double> scores;
  std::vector<std::vector<double>> valueRows;
  std::vector<std::string> formulaNames;  // filled by the library
};
using SectorTree = std::vector<std::unique_ptr<SectorGroup>>;

// Argument of 15: one instrument's values, its score last.
struct SectorValuesReport {
  std::int32_t index = 0;
  std::vector<double> values;
};

// Argument of 17.
struct CalcProgressReport {
  std::int32_t total = 0;
  std::int32_t done = 0;
};

// Argument of 23: a key of the window that owns it, for the keyboard entry.
struct KeyRouteQuery {
  platform::WindowHandle window = 0;
  std::intptr_t message = 0;  // 256 key down, 258 character
  std::intptr_t key = 0;
};

// Argument of 80: the sector's members go to the list.
struct SectorMembersQuery {
  std::string name;
  std::vector<foundation::CStockRecord*>* members = nullptr;
};

// Argument of 27: one hit of the condition watch; time packed as MMDDhhmm.
struct WatchHit {
  std::int32_t time = 0;
  foundation::StockCode code;
  std::string description;
  std::string condition;
};
// The text of a hit as the user is shown it.
std::string FormatWatchHitText(const WatchHit& hit);

// Engine kinds of monitor signals: indicator alarms, the stock-selection monitor and the two
// intelligent monitors (whose signals the library does not take).
inline constexpr std::int32_t kIndicatorAlarms = 29903;
inline constexpr std::int32_t kSelectionMonitor = 29904;
inline constexpr std::int32_t kIntelligentMonitor = 27198;
inline constexpr std::int32_t kIntelligentMonitor2 = 27199;

// What a signal asks for.
struct SignalSettings {
  std::string sector;     // a sector the instrument joins; empty: none
  bool playSound = false;
  std::string soundPath;  // its file name is looked up in the sound folder
  bool popup = false;
  bool tellSignalWindow = false;
};

// One signal of a monitor engine. Command 100 fills the instrument's quote snapshot, price decimals,
// price unit and stock-information word into the entry itself, so they stay valid after it.
struct SignalEntry {
  std::int32_t engineKind = 0;
  foundation::CStockRecord stock;
  SignalSettings settings;
  std::int32_t date = 0;  // yyyymmdd; 0: none
  std::string dateText;   // shown instead of the date number when not empty
  std::string condition;
  std::vector<std::byte> quote;
  std::int16_t decimals = 0;
  std::int32_t priceUnit = 1;
  std::int32_t stockInfo = 0;
};

struct MonitorSignal {
  SignalEntry* entry = nullptr;
};

// Hands a signal to the formula library's monitor windows: 1 when the library took it. By default
// the library's request 0x9A0 (indicator alarms) or 0x9C0 (stock-selection monitor).
using SignalTaker = std::function<std::intptr_t(MonitorSignal& signal, platform::WindowHandle frame)>;
// Installs the taker (an empty one brings back the library); returns the one before.
SignalTaker InstallSignalTaker(SignalTaker taker);

// Shows a signal's pop-up prompt: its text with the signal's instrument and extra value. The
// corner prompt of the information windows installs it; without it the prompt thread shows the
// text.
using SignalPromptHook =
    std::function<void(const std::string& text, const foundation::CStockRecord& stock, std::int32_t extra)>;
SignalPromptHook InstallSignalPromptHook(SignalPromptHook hook);

// The text of a signal's pop-up prompt at the time given (hh, mm, ss).
std::string FormatSignalPrompt(const SignalEntry& entry, int hour, int minute, int second);

// What a monitor engine asks of the frame (101, 102, 103, 104, 29903).
struct MonitorRequest {
  std::int32_t engineKind = 0;
  std::int32_t stopFlag = 0;  // 29903: stop the engine's workers instead of starting one
  std::vector<foundation::StockCode> instruments;
  std::vector<std::uint32_t> items;  // the 4-byte items of a bar request
  std::int32_t barsWanted = 0;
};

// The engine number of an engine kind (1, 2, 4, 6), and the kind of its download window (1 to 4);
// 0 for a kind that is no engine.
int MonitorEngineNumber(std::int32_t engineKind);
int MonitorDownloadKind(std::int32_t engineKind);
// The real-time list request (type 0x0A10, 0x0A0F for the stock-selection monitor) and the bar
// request (type 0x1400, at least 65 bars) of a monitor engine; empty for a kind that is no engine
// or a request too large for its count fields.
std::vector<std::byte> BuildMonitorListRequest(const MonitorRequest& request);
std::vector<std::byte> BuildMonitorBarRequest(const MonitorRequest& request);
inline constexpr std::int32_t kMinMonitorBars = 65;

// The monitor engines and their download windows, installed by the monitoring part; until then
// no engine runs (101 answers 0) and no request leaves.
struct MonitorHooks {
  std::function<bool(std::int32_t engineKind)> hasWorkers;
  std::function<void(const MonitorRequest& request)> startWorker;
  std::function<void(std::int32_t engineKind)> stopWorkers;
  // Queues the request in the download window of the kind (a copy kept for resending); with
  // restartTimer the window's 1000 ms timer starts again. Without it the request leaves in the
  // frame's request batch.
  std::function<void(int downloadKind, std::int32_t engineKind, std::vector<std::byte> packet, bool restartTimer)> queue;
  std::function<void(int downloadKind)> stopDownloads;
  // The condition watch over the library's watch request, reporting to the window: 1 when it was
  // running already, 0 when started, -1 when it cannot start; and its stop.
  std::function<int(void* watchRequest, platform::WindowHandle resultWindow)> startWatch;
  std::function<void()> stopWatch;
};
void InstallMonitorHooks(MonitorHooks hooks);
// Installs only the download windows' queue and stop (the auxiliary connections, at start-up).
void InstallMonitorDownloadHooks(std::function<void(int downloadKind, std::int32_t engineKind, std::vector<std::byte> packet, bool restartTimer)> queue,
                                 std::function<void(int downloadKind)> stopDownloads);
// Installs only the engines' worker queries, start and stop (the monitor engines, at start-up).
void InstallMonitorEngineHooks(std::function<bool(std::int32_t engineKind)> hasWorkers,
                               std::function<void(const MonitorRequest& request)> startWorker,
                               std::function<void(std::int32_t engineKind)> stopWorkers);
// Installs only the condition watch's start and stop (the screening library, at start-up).
void InstallWatchHooks(std::function<int(void* watchRequest, platform::WindowHandle resultWindow)> start,
                       std::function<void()> stop);

// Texts of the sector statistics' prompts.
inline constexpr const char* kSectorPrepareText = "准备...";
inline constexpr const char* kSectorStopText = "终止...";
inline constexpr const char* kSectorSingleText = "单股计算...";
inline constexpr const char* kSectorTotalText = "板块统计...";
inline constexpr const char* kAllSectorsGroup = "所有板块";

struct HostCommandState {
  platform::WindowHandle screeningWindow = 0;
  platform::WindowHandle sectorTreeWindow = 0;
  platform::WindowHandle sectorListWindow = 0;
  platform::WindowHandle alarmWindow = 0;
  // The alarm indicator, told 0 (refresh) after every watch hit; set by whoever shows it.
  platform::WindowHandle alarmIndicator = 0;
  // The window that takes the signals that ask for it ("Compile Data" 10).
  platform::WindowHandle signalWindow = 0;
  bool alarmSoundLooping = false;
  SectorTree sectorTree;
  std::int32_t currentGroup = 0;
  std::vector<RangeEntry> rangeList;
  std::vector<std::string> conditionFormulas;
  std::vector<foundation::CStockRecord> rangeStocks;
};

HostCommandState& GetHostCommandState();
// Sends "Compile Data" to a window of the library while it exists; 0 otherwise.
platform::LResult TellLibraryWindow(platform::WindowHandle window, platform::WParam wParam, platform::LParam lParam);
// Empties every slot (the frame's close clean-up; tests).
void ResetHostCommandState();

// The instruments of a range, each code once (the first record of a code stays), in range order;
// kept in rangeStocks.
std::vector<foundation::CStockRecord>& CollectRangeStocks(const std::vector<RangeEntry>& range);

}  // namespace childframe
