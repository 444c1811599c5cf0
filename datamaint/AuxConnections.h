#pragma once
// The hidden auxiliary server connections. Each CDataDownloadTempl owns a private communication
// manager with exactly one connection of one kind, a queue of request packets that other parts
// hand to it, and a list of standing requests that a restart queues again. Whenever requests
// wait it connects to the site of the main connection of its kind (or to the sites of its own
// list), sends the queue, closes the batch with the 4-byte marker 0x1905, and passes every whole
// answer on to the main window, where it takes the road of a main connection's answer; a large
// compressed answer is inflated on a worker first (AnswerInflateQueue), never on the window's
// thread. So the
// monitors and the start-up request set do not queue behind the page requests.
//
// The dialogs live in one process-wide registry keyed by kind and index and are never removed.
// Their windows and timers belong to the user-interface thread (a Qt widget cannot live on any
// other); the sockets run on the communication library's own thread, which hands each event to
// the window. AddRequest, AddStandingRequest, Start and SetSiteFile may be called from any
// thread: the queue, the standing list and the site list are kept under the dialog's lock, and
// timer work asked from another thread is handed to the user-interface thread without waiting.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "childframe/RequestBatch.h"
#include "controls/dialogs/OrvBaseDialog.h"
#include "foundation/AnswerInflateQueue.h"
#include "foundation/CommManager.h"
#include "marketdata/ServerAddressList.h"
#include "foundation/OutsideRecords.h"
#include "platform/Window.h"

namespace datamaint {

inline constexpr int kAuxConnectionTemplate = 30882;
inline constexpr int kAuxStatusEdit = 10036;
inline constexpr std::uint16_t kSyncMarkerType = 0x1905;
inline constexpr int kFlushDelayMs = 1000;
inline constexpr int kRestartDelayMs = 300;
inline constexpr int kNumberedWatchdogMs = 300000;
inline constexpr std::uint32_t kShowAuxConnectionsCommand = 29930;
inline constexpr std::int32_t kAuxOptionValue = 4096;
inline constexpr const char* kNetworkDownText = "网络已断！";

// The commands that users hand a dialog with "ORV Comm Data" (wParam).
inline constexpr platform::WParam kAuxAddRequest = 100;
inline constexpr platform::WParam kAuxAddStanding = 101;
inline constexpr platform::WParam kAuxAddCombined = 1000;

// One request block: the bytes a user hands over with wParam 101.
struct AuxRequestBlock {
  const std::byte* data = nullptr;
  std::int32_t length = 0;
};

// The record whose address travels in lParam with wParam 100, 101 or 1000. Laid out as the page
// frame's start-up hand-over record, which uses wParam 1000. The dialog reads the option value
// (truncated to an integer) and the two pointers: 100: the request bytes and a pointer to their
// 32-bit length; 101: an AuxRequestBlock; 1000: a childframe::RequestList and a std::vector<int>
// of lengths (the lengths are not trusted: each buffer's own size counts).
struct ToolRequestRecord {
  double optionValue = 0.0;
  std::byte reserved[16] = {};
  const void* first = nullptr;
  const void* second = nullptr;
  std::byte rest[80 - 8 - 16 - 2 * sizeof(void*)] = {};
};

// The site list of a dialog that connects to listed servers instead of its main site.
using CSiteListFile = marketdata::ServerAddressList;

class CDataDownloadTempl : public controls::COrvBaseDialog, public foundation::CCommSink {
 public:
  enum class AuxTimer { kWatchdog = 1, kFlush = 2, kRestart = 3 };

  CDataDownloadTempl(int kind, int index, int watchdogMs);
  ~CDataDownloadTempl() override;

  // Creates the hidden window (template 30882, no parent); true.
  bool CreateModeless() override;

  // Any thread. Queues the bytes (sends nothing) and keeps the option value; 0.
  int AddRequest(std::vector<std::byte> data, std::int32_t optionValue);
  // Any thread. Keeps a copy as a standing request; the number of standing requests.
  int AddStandingRequest(std::span<const std::byte> block, int ignored = 0);
  // Any thread. With 1: the restart timer (300 ms), and, when standing requests exist, a copy of
  // each queued while the queue is empty. Then, for both flags (but not for 1 without standing
  // requests), the flush timer (1000 ms).
  void Start(int restartFlag);
  // Any thread. The first call makes the site list over the file; later ones change nothing.
  void SetSiteFile(const std::string& fileName);
  // Joins the buffers into one combined packet (0x8FFE) and queues it; false when none was built.
  bool AddCombinedRequests(const childframe::RequestList& buffers, std::int32_t optionValue);
  // Drops the connection, the standing list and the queue; stops the flush and watchdog timers.
  void Reset();

  // "ORV Comm Data": the users' commands and the connection's events.
  platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) override;
  // Sends the queue and then the marker on the channel; the number of blocks sent.
  int FlushQueue(foundation::CCommChannel& channel);
  // Whether the dialog's connection points where the main connection of the kind points.
  bool IsAtMainSite(const foundation::CCommChannel& channel, int kind) const;
  // Points the connection at its next site and connects it; 0.
  int ConnectToSite(std::int32_t optionValue, int kind);
  // Drops entries without bytes; the number left.
  int CompactQueue();

  static std::string GetKindName(int kind);

  int Kind() const { return m_kind; }
  int Index() const { return m_index; }
  int WatchdogMs() const { return m_watchdogMs; }
  std::int32_t OptionValue() const;
  std::size_t QueueCount() const;
  std::size_t StandingCount() const;
  bool IsTimerRunning(AuxTimer timer) const;
  std::string StatusText() const;
  foundation::CCommManager& Manager() { return m_manager; }
  // Where complete answers go (tests point it elsewhere); the main window when unset.
  static void SetAnswerWindowForTests(platform::WindowHandle window);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  void PostNcDestroy() override;
  void OnTimer(platform::TimerId id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;

 private:
  struct Block {
    std::vector<std::byte> bytes;
  };
  void StartAuxTimer(AuxTimer timer, int ms);
  void StopAuxTimer(AuxTimer timer);
  // Runs the work on the user-interface thread: at once there, otherwise queued (never waited for).
  void OnUiThread(std::function<void()> work);
  void DisconnectAll();
  void SetStatus(const std::string& text);
  void HandleData(const CommEvent& event);
  // A complete answer, inflated when it was compressed, on its way to the main window.
  void RelayAnswer(const CommEvent& event);
  // The main connection's channel of the kind, or null.
  static foundation::CCommChannel* MainChannel(int kind);

  foundation::CCommManager m_manager;
  // The answers on their way: a large compressed one is inflated on a worker, the ones after it wait.
  std::unique_ptr<foundation::AnswerInflateQueue> m_answers;
  int m_index = 0;
  int m_kind = 0;
  int m_watchdogMs = 0;
  std::int64_t m_lastDataTime = 0;
  bool m_timers[4] = {};
  std::string m_status;
  platform::MessageId m_commMessage = 0;

  mutable std::mutex m_mutex;  // guards what follows
  std::unique_ptr<CSiteListFile> m_siteList;
  std::int32_t m_optionValue = 0;
  std::vector<Block> m_queue;
  std::vector<Block> m_standing;
};

// The dialog of (kind, index), made with the watchdog interval and its window opened on first use.
CDataDownloadTempl* GetDownloadTemplDlg(int kind, int index, int watchdogMs);
// Every registered dialog, in key order.
std::vector<CDataDownloadTempl*> RegisteredDownloadTempls();
// Destroys every registered dialog and empties the registry: at exit, and between tests.
void DestroyDownloadTempls();
// -1: the eleven dialogs; 1: shows every registered dialog; other modes nothing.
void CDataDownloadScheduler(int mode);
// After a quote login (server type 258): restarts the quote dialogs 1 to 6.
void StartNumberedQuoteConnections(std::int32_t serverType);

// A monitor's request on quote connection 1 to 4 (the monitor's download kind). The code-list
// request (the one that restarts the flush timer) is also kept as the standing request that a
// restart after a quote login sends again.
void QueueMonitorRequest(int downloadKind, std::int32_t engineKind, std::vector<std::byte> packet, bool restartTimer);

// A minute after start-up the monitors start by themselves: the alarm system (the formula
// library's window 0x0990) when "自动启动预警" is set, the screening monitor (0x09B0) when
// "自动启动选股" is set, each asked for with start mode 3. An option counts as set when the option
// item of its name, or of its start-up name ("开机" before it), holds a non-zero value.
inline constexpr int kAutoStartDelayMs = 60000;
inline constexpr std::int32_t kAlarmSystemWindow = 0x0990;
inline constexpr std::int32_t kScreeningMonitorWindow = 0x09B0;
inline constexpr std::int32_t kAutoStartMode = 3;
using MonitorWindowOpener = std::function<std::intptr_t(FormulaEditorRequest& request)>;
// Hands the request of each monitor whose option is set to the opener; the request codes asked,
// in that order.
std::vector<std::int32_t> AutoStartMonitors(const MonitorWindowOpener& open);

// Wires the dialogs into the program: the monitors' queue, the start-up request set, the quote
// login restart, 29930 and the dialogs made at start-up.
void InstallAuxConnections();

}  // namespace datamaint
