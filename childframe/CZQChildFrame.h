#pragma once
// The page frame: hosts the views of one page inside the main frame, takes every "ORV Comm Data"
// event of the quote connections (relayed by the main frame), turns events into feedback, unpacks
// compressed and combined answers (a large inflate on a worker, AnswerQueue.h), routes each answer
// to its handler and forwards it, in arrival order, to its views and the answer-taking windows. The first page frame also runs the
// program's one-time data start-up. It is the main host of its page, and signs its requests with
// its live token. User-interface thread only.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "childframe/AnswerQueue.h"
#include "childframe/CodeListRequest.h"
#include "childframe/FrameCommands.h"
#include "childframe/RequestBatch.h"
#include "foundation/CommSink.h"
#include "platform/LiveTokens.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"
#include "frame/CChildFrameBase.h"
#include "frame/MenuCommands.h"

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunTables.h"

struct KeyboardEntryChoice;

namespace foundation {
struct TaskProgressRecord;
class CCommChannel;
}  // namespace foundation

namespace controls {
class CFrameToolBar;
}  // namespace controls

// A calculation request of the formula library (foundation/OutsideRecords.h).
struct CalcRequestCommand;

namespace childframe {

struct StartupRequestGroups;
struct KeyboardEntryResult;
class CInfoPromptCheck;
struct HttpResult;
struct WatchHit;
struct MonitorSignal;
struct MonitorRequest;
struct SectorValuesReport;
struct DataTask;
using ProgressReport = foundation::TaskProgressRecord;

// Offsets of ORV_GET_ORVMAIN's sub-codes: a connection that came up in relay mode, a login reply
// handled, a server prompt record queued.
inline constexpr platform::WParam kRelayConnectedSubCode = 103;
inline constexpr platform::WParam kLoginReplySubCode = 104;
inline constexpr platform::WParam kServerPromptSubCode = 105;
// Posted at start-up: the information-grade prompt, once the frame is up.
inline constexpr platform::WParam kGradePromptSubCode = 108;
// The server prompt record (0x010E) as the frame keeps it; the handle of its connection at 44.
inline constexpr std::size_t kServerPromptBytes = 52;
using ServerPromptRecord = std::array<std::byte, kServerPromptBytes>;
// Server prompts waiting for their sub-code; older ones are dropped beyond this.
inline constexpr std::size_t kMaxQueuedServerPrompts = 16;

// The record of "ORV WINDOW DATA EXCHANGE".
struct WindowDataExchange {
  std::int32_t code = 0;
  // 0x10001: the kind of key message; 0x10002: the request packet's address.
  std::intptr_t kindOrAddress = 0;
  // 0x10001: the key; 0x10002: the packet's length.
  std::intptr_t keyOrLength = 0;
};

class CZQChildFrame : public frame::CChildFrameBase,
                      public foundation::CCommSink,
                      public settings::CMainHost {
  Q_OBJECT
 public:
  explicit CZQChildFrame(QWidget* parent = nullptr);
  ~CZQChildFrame() override;

  // The token that the frame's requests carry as their key.
  platform::LiveToken Token() const { return m_token.Token(); }

  // The one-time data start-up of the first frame: the pinyin initials, the built-in code tables,
  // the formula host table, the local data provider's handle, the connections of the server
  // sites (their timers not yet running), the code files, user sectors and former names, the
  // snapshot stores, finance, ex-rights and negative-index data, and the index overview from the
  // local store. A damaged file is named in the run log and skipped. Later calls do nothing;
  // false then.
  bool StartUp();
  // Once per run, when the first page is shown: starts every connection timer when the command
  // line or the sites ask for connecting by themselves, else posts the sign-in command.
  bool OnFirstShow();
  // The start-up option "ORV_GET_ORVMAIN" with sub-command 0: binds the formula library (a missing
  // one ends the program), opens its compile side for the main window (mode 2) and makes the
  // host callback the data source's request routine. 0 when the library could not be bound.
  int BindFormulaLibrary();
  // At close: empties the pinyin table, writes back and releases the data stores and tables,
  // closes the formula library, deletes the library holders and closes the local handle.
  static void OnCloseCleanup();
  // "Compile Data": the host commands of the formula library and the data source. The data
  // source's queries (bars, finance, ex-rights, instruments, units, quotes, sector membership) are
  // answered from the local store; every other command answers 0.
  virtual std::intptr_t OnHostCommand(std::int32_t command, std::intptr_t argument);
  // The library's own host commands: look-ups, its windows, the watch (HostCommands.cpp), and the
  // calculations with their prompts and the sector statistics (CalcCommands.cpp). 0 for a number
  // no command has.
  std::intptr_t OnLibraryCommand(std::int32_t command, std::intptr_t argument);
  // The keyboard entry's choice: it becomes the entry result (the picked instrument and its
  // text) and the active page gets an Enter marked as the entry's; 1 when a page took it.
  std::intptr_t TakeKeyboardEntry(const KeyboardEntryChoice& choice);
  std::intptr_t OnCalcCommand(std::int32_t command, std::intptr_t argument);
  // A calculation request of the formula library handed to the engine; an empty stock range is
  // told to the user unless the request asks for silence.
  std::intptr_t DispatchLibraryRequest(const ::CalcRequestCommand* command);
  // The analysis report commands (29870, 29871, 29897, 29913-29917): the current analysis report
  // hands its request for the command and argument, the frame fills in the range's instruments,
  // starts the engine and shows the progress prompt; refused while a calculation runs. The
  // report's answer when it hands no request.
  std::intptr_t StartAnalysisRun(std::int32_t command, std::intptr_t argument);
  // 27: one hit of the condition watch: the alarm window decides (sound, text, taken); -1 for none.
  std::intptr_t OnWatchHit(const WatchHit* hit);
  // 100: one signal of a monitor engine (MonitorCommands.cpp); always 0.
  std::intptr_t OnMonitorSignal(MonitorSignal* signal);
  // 101, 102, 103, 104, 29903: the monitor engines' workers and data requests; 0, or 1 from 101
  // while the engine of the request's kind has workers.
  std::intptr_t OnMonitorCommand(std::int32_t command, const MonitorRequest* request);
  // 25 starts the condition watch (1 when it ran already), 26 stops it and tells the alarm indicator.
  std::intptr_t OnWatchCommand(std::int32_t command, std::intptr_t argument);
  // 33: the library's alarm window, opened through the menu when it is not shown.
  void ShowAlarmWindow();
  // 10: builds the sector tree (0) or fills one group with the sectors of its section.
  void BuildSectorTree(std::int32_t group);
  // 11: the statistics of one group, computed by the calculation engine over its instruments.
  std::intptr_t RunSectorStatistics(std::int32_t group);
  // 15, 13, 14: one instrument's values, the run's progress, the sector prompt's text (null closes).
  std::intptr_t OnSectorValues(const SectorValuesReport* report);
  void OnSectorProgress(std::int32_t n);
  void OnSectorPromptText(const char* text);

  // --- Background tasks (DataTasks.cpp) ---
  // "ORV_DOWNLOADDATA_MSG": progress (2), a task to start (4, 5, 10), a prompt text (8), the
  // settings command (9).
  virtual platform::LResult OnDownloadDataMsg(platform::WParam wParam, platform::LParam lParam);
  // Starts the task on its worker with a copy of the record: 0, or, while a task runs, the user's
  // answer to the question whether to stop it (the new task is not started).
  int StartDataTask(const DataTask* task);
  platform::LResult OnTaskProgress(const ProgressReport* report);
  // Shows a text the way the server's text messages are shown.
  void ShowTaskPrompt(const std::string& text);

  // The report-tab section that the report-table windows of the frame use in place of the one of
  // their record; empty for none. A window writes it when it is given a section explicitly.
  const std::string& ReportTabSection() const { return m_reportTabSection; }
  void SetReportTabSection(std::string section) { m_reportTabSection = std::move(section); }

  // Views of the page. A single-view frame forwards answers to its active view (the first one
  // while none is active); a multi-view frame to every view in list order.
  void AddView(platform::Window* view);
  void RemoveView(platform::Window* view);
  void SetActiveView(platform::Window* view);
  // The view that takes the frame's answers: the active one, else the first live one; 0 for none.
  platform::WindowHandle ActiveView() const;
  // The handles of the page's views in the order they were added (dead ones included).
  const std::vector<platform::WindowHandle>& ViewHandles() const { return m_views; }
  virtual bool IsMultiViewFrame() const { return false; }
  // The frame's own dialog bars by id (0 removes).
  void SetControlBar(int id, platform::WindowHandle bar);
  platform::WindowHandle FindControlBar(int id) const;

  // "ORV Comm Data": passes the event to the communication manager with this frame as sink.
  virtual platform::LResult OnCommData(platform::WParam wParam, platform::LParam lParam);
  platform::LResult OnQuoteEvent(platform::WParam wParam, const CommEvent* event) override;
  platform::LResult OnInfoEvent(platform::WParam wParam, const CommEvent* event) override;
  // Routes one complete answer (and each part of a combined one), received at nesting `depth`:
  // at once, or after the answers before it when they or it must be inflated first.
  void DispatchAnswer(const CommEvent* event, int depth = 0);
  // Answers waiting for an inflate before them or their own.
  std::size_t WaitingAnswerCount() const;
  // Sends the event on to the views and every answer-taking window.
  void ForwardAnswer(const CommEvent* event);
  // The answers that concern the whole program: code tables, files, finance, ex-rights, sector
  // and formula data, index pushes, instrument integers, movements, disconnect orders, the site
  // configuration and the information tree.
  void HandleServerAnswer(const CommEvent* event, std::span<const std::byte> answer);
  // 0x0408: the sector member file, then "Compile Drag Data" (0x1007) names the sector; 1 when
  // written.
  int SaveSectorFile(std::span<const std::byte> answer);
  // 0x0708: a formula file for the formula library; 1 when handed over.
  int SaveFormulaFile(std::span<const std::byte> answer, std::int32_t value, std::intptr_t* result,
                      std::int32_t flags);
  // 0x0105: both integers of known instruments; the page asks for its data again when one changed.
  // 1, or 0 for an empty answer.
  int UpdateInstrumentIntegers(std::span<const std::byte> answer);
  // 0x080C: the server's order to disconnect.
  void HandleDisconnectOrder(std::span<const std::byte> answer);
  // The information server's answers: 0x0D04 (services announced) and 0x0C0A (its reply).
  void HandleInfoServices(const CommEvent* event, std::span<const std::byte> answer);
  void HandleInfoReply(const CommEvent* event, std::span<const std::byte> answer);
  // Sends the body of a 0x0D04 answer to the information-grade window as a "KVMMQTR" block.
  void ForwardGradeTable(const CommEvent* event);
  // Builds the left information page, the tree file's entries and the shared service tables from
  // a parsed reply; nothing without an event.
  void BuildLeftInfoTree(const foundation::InfoColumnMap& table, const CommEvent* event);
  // An information command of the information views (reached through their host): a download
  // through the download library.
  int OnInfoCommand(std::span<const std::byte> record) override;
  // Sends an information request packet with the kind it names ("ORV_ZiXun_Data_Request").
  virtual int SendInfoRequest(std::span<const std::byte> packet);
  // The server's text message (0x0104), prompt record (0x010E) and login reply (0x0103).
  void HandleTextPacket(std::span<const std::byte> answer, const CommEvent* event);
  // The server prompt handed on last with its sub-code; all zero before the first.
  const ServerPromptRecord& LastServerPrompt() const { return m_lastServerPrompt; }
  // Login answers of the quote connections; 1 when the login was recorded.
  int HandleLoginAnswer(const CommEvent* event, std::span<const std::byte> loginAnswer);
  // With an event: whether the local data provider sent it; without one: whether the quote
  // connection exists but is down.
  bool IsLocalSource(const CommEvent* event) const;

  // Host-interface sending.
  int SendRequest(std::span<const std::byte> packet, std::uint32_t flags, int kind);
  int SendRequestAutoKind(std::span<const std::byte> packet, std::uint32_t flags, int kind);
  platform::LResult OnWindowDataExchange(platform::WParam wParam, const WindowDataExchange* record);
  // "ORV_GET_ORVMAIN": (0, 0) answers the frame's host; (0, server type) and the relay sub-code
  // start the start-up requests of that connection.
  virtual platform::LResult LoadStartupOptions(platform::WParam wParam, platform::LParam lParam);
  // The start-up requests of a connection that has logged in (mode 0) or of the data
  // re-initialisation (mode 2); 0 when nothing was sent.
  int RequestStartupData(int mode, std::int32_t serverType);
  // Fills the groups in the set's order; their number.
  std::size_t BuildStartupRequests(int mode, std::int32_t serverType, std::int8_t tag, bool withTemplate,
                                   StartupRequestGroups& groups);

  // Connection commands.
  virtual void ConnectMainSite();
  virtual void DisconnectAll();
  virtual void OnAutoConnectCommand();
  // Opens the default page of the configured page style before a reconnection: the new page frame,
  // or null. The page views fill it; until then no page opens.
  virtual CZQChildFrame* OpenStyleDefaultPage() { return nullptr; }
  void ConnectChannel(bool withDialog, foundation::CCommChannel* channel);
  void DisconnectChannel(foundation::CCommChannel* channel);

  // Shows which source answers the requests in the main frame's status bar.
  void UpdateSourceStatus();
  // After a change of colours, fonts or display options: every open frame, view, panel, bar and
  // floating window redraws, and the tip window takes the configuration's tip fonts and colours.
  void ApplyDisplaySettings();

  // The frame's tool bar (empty and hidden until a resource is loaded into it).
  controls::CFrameToolBar* ToolBar() const { return m_toolBar; }
  // Shows the tool bar of the page's kind above the page (its resource loaded when it is another
  // one), or hides it for -1.
  void ShowPageToolBar(int resource);

  // --- Keys (ChildFrameKeys.cpp) ---
  // A character that reached the frame, with the modifiers held: swallowed once after the keyboard
  // entry opened for its key press; with Alt held, the menu-character message to the frame itself
  // when the main window has a menu; with Shift or Ctrl, nothing; without, the keyboard entry of
  // the character unless it is one of IsNonEntryCharacter.
  void HandleChar(char32_t character, Qt::KeyboardModifiers modifiers);
  // A key press that reached the frame: the page view takes it (made active and focused first);
  // Enter clears the keyboard entry result.
  void HandleKeyDown(int key, Qt::KeyboardModifiers modifiers);
  // Asks the formula library for its keyboard entry window seeded with the text (placed under the
  // frame); the library's answer, 0 when it is not loaded.
  virtual std::intptr_t OpenKeyboardEntry(std::string_view text);
  // Commands 57607 and 57609: sent on to the active view; that view, or null.
  virtual platform::Window* Print();
  virtual platform::Window* PrintPreview();
  // Opens a page for a keyboard entry (command and entry may be null): command 0 the main-menu
  // page; commands 26201-28401 are the frame's own; any other switches the page view to the
  // entry's instrument (else the first of "000001", "0001", "1A0001" the code tables know, the
  // entry then cleared) and carries out 30024, 30012 and 30013 in the view. The code record serves
  // the combination pages, which come with the page views (0 until then). 1 when done.
  // "Compile Drag Data" 4096 (a window's row, as the alarm list's): the page shows the
  // instrument's intraday trend. 1 when it did.
  int ShowStockTrend(const foundation::StockCode& code);
  // "Compile Drag Data" 4107 and 4117 (ChildFrameLinks.cpp): the block's open kind 2 opens its
  // web address in the desktop's browser; any other opens the browser page, which shows the
  // text (kind 3: the page only; kind 6: the page's view hidden, the page closing in 10 s).
  platform::LResult OnOpenRequest(const settings::ViewRequestBlock& block);
  // "Compile Drag Data" 4116: a chart shortcut of the keyboard entry (ChartShortcut.h) on the
  // page's instrument, or the instrument a text names.
  platform::LResult OnChartShortcut(std::string_view text);
  // "Compile Drag Data" 4119: the number in the first four bytes of the text, as a shortcut.
  platform::LResult OnLookedUpShortcut(const settings::ViewRequestBlock& block);
  virtual int OpenPageWithCode(std::int32_t* command, const settings::CodeRecord* code, std::intptr_t target,
                               KeyboardEntryResult* entry);
  // The instrument record of the page: asked from the page view when there is one, else the one
  // kept from the last answer.
  virtual const settings::CodeRecord& GetCurrentCodeRecord();

  // --- Current view and its history (ChildFrameKeys.cpp) ---
  // Makes a view current (the former one goes to the history), active and focused.
  void SetCurrentView(platform::Window* view);
  // On activation: the pending focus view (taken), else the active view, becomes current.
  void ActivateCurrentView();
  void SetPendingFocusView(platform::Window* view);
  // The current view while it is a live window; null otherwise.
  platform::Window* GetCurrentView() const;
  // The n-th view back in the history (0 the newest) while it is a live window; null otherwise.
  platform::Window* GetHistoryView(std::size_t n) const;
  // Gives the focus to the active view, else to the frame.
  void SetFocusToView();
  // While page windows are being closed together, or when more than one page is registered.
  bool IsMultiWindow() const;

  // --- Timers (ChildFrameKeys.cpp) ---
  // Arms the delayed update check and, when "FilterMenu.cfg" names a pop-up prompt address, the
  // pop-up prompt (the first page frame, at start-up).
  void ArmFrameTimers();
  // A page that closes by itself 10 s from now.
  void ArmClosingTimer();
  platform::TimerId ClosingTimerId() const { return reinterpret_cast<platform::TimerId>(this) + 1; }
  // The frame's pop-up prompt check (its download runs on a worker).
  CInfoPromptCheck& InfoPromptCheck();
  // Replaces the frame's pop-up prompt check (one that fetches otherwise).
  void UseInfoPromptCheck(std::unique_ptr<CInfoPromptCheck> check);

  // --- Download message and host operations (ChildFrameDownload.cpp) ---
  // "DOWNLOAD_ZQ_MESSAGE": reloads data files (0-2, 4), the formula library's request (3), the
  // local data store (5), an inflated block (1000), a downloaded formula file (10000, 10001).
  virtual platform::LResult OnDownloadMessage(platform::WParam wParam, platform::LParam lParam);
  // A downloaded formula file: imported through SaveFormulaFile as "fun.fun"; the library's
  // answer, 0 when refused (no result, too large, not text).
  std::intptr_t StoreDownloadedFormula(platform::WParam wParam, const HttpResult* result);
  // The kept buffer of the last inflated block; null when the last inflate failed.
  const std::vector<std::byte>* LastInflatedBlock() const;
  // Command 30022: the option dialog of the main connection's library.
  virtual void OnCommSettings();
  // Asks the views for their requests: a multi-view frame every view in `restMode` (-2 by the
  // host, 0 for the views' own collection), any other frame its page view in mode 0. Packets with a
  // length go to `packets` (dropped when it is null); the number of packets collected.
  int CollectRequests(std::int8_t tag, RequestList* packets, StockItemList& items, int restMode = -2);
  // Asks every view again for what it shows, while frames may dispatch: a multi-view frame sends
  // its views' requests as one batch under a new tag, any other frame has its page view refresh.
  void RequestAllData();
  // Whether the price-alarm list runs its monitoring.
  bool IsAlarmRunning() const;
  // The combined live-quote request (0x0A10) of the instruments that the views of a multi-view
  // frame show, repeated codes once, appended to `packets`; false when there is none.
  bool BuildMultiCodeRequest(std::vector<RequestBuffer>& packets);

  // --- Connection queries and the information-grade prompt (ChildFrameQueries.cpp) ---
  // Whether the channel that serves the kind is connected.
  static bool IsKindConnected(std::uint16_t kind);
  // The number of connected server channels.
  static std::int16_t IsServerConnected();
  // The information-grade dialog: at start-up (check 1) unless "AutoUpdatePrompt" says not to, from
  // the menu (check 0) always.
  static void ReadAutoUpdatePrompt(bool check);
  // "CZQStatusBarMsgWnd_Send_Parent": answered 0.
  platform::LResult OnStatusBarMsg(platform::WParam, platform::LParam) { return 0; }

  // --- Data changed elsewhere (ChildFrameUpdateNotice.cpp) ---
  // "Compile Update Data", which the dialogs that edit ex-rights records or memos send the active
  // frame: every view of the frame receives it with the same values, so that the pages read again
  // what they show. The number of views it went to. (The number below it is no window message of
  // its own: it may be another registered message's number, and travels only in direct calls.)
  platform::LResult OnUpdateNotice(platform::MessageId message, platform::WParam wParam, platform::LParam lParam);

 protected:
  void OnChar(char32_t character) override;
  void OnKeyDown(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) override;
  void OnTimer(platform::TimerId id) override;
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override;
  bool OnCommand(std::uint32_t id) override;

 private:
  std::string m_reportTabSection;
  void HandleAnswerEvent(const CommEvent* event);
  // Connection events: connecting (1), failed (2), a status text (256) and the library's idle turn
  // (512), which pumps what is waiting.
  void HandleConnecting(const CommEvent* event);
  void HandleConnectFailed(const CommEvent* event);
  // After a server refused the sign-in: asks the user whether to sign in again, and does so on
  // yes. Queued by the refusal; m_signInQuestionPending stays set until the box is answered.
  void AskToSignInAgain(const std::string& reason);
  void HandleStatusText(const CommEvent* event);
  platform::LResult HandleIdle();
  // The progress of an answer that is arriving: the progress prompt, else the indicator.
  void ShowAnswerProgress(const CommEvent* event, std::uint16_t type, double progress);
  // A complete answer arrived: the prompt says the transfer is done and closes once no connection
  // is pending.
  void NoteAnswerArrived(const CommEvent* event, std::uint16_t type);
  // Reads the public site block and reconnects its main kind (through the style's default page
  // when one opens); false when the block cannot be read.
  bool ReconnectFromSiteBlock();
  // Routes one unwrapped answer (neither compressed nor combined) to its handler.
  void RouteAnswer(const CommEvent& event, std::span<const std::byte> answer);
  // Sends "ORV Comm Data" to a window when it is still alive.
  static void SendAnswer(platform::WindowHandle window, platform::WParam flag,
                         const CommEvent* event);

  platform::ScopedLiveToken<CZQChildFrame> m_token{this};
  // The services open to the user (20054): asked for when the server announces them, and the
  // reader of the answer that the left information page is built from.
  foundation::CZiXunUserServiceTable m_userServices;
  foundation::CZiXunUserInfoTable m_userInfo;
  std::vector<platform::WindowHandle> m_views;
  platform::WindowHandle m_activeView = 0;
  std::map<int, platform::WindowHandle> m_bars;
  std::deque<ServerPromptRecord> m_serverPrompts;
  ServerPromptRecord m_lastServerPrompt{};
  std::unique_ptr<AnswerQueue> m_answers;
  // The current view and those that were current before it, oldest first.
  platform::WindowHandle m_currentView = 0;
  std::vector<platform::WindowHandle> m_viewHistory;
  platform::WindowHandle m_pendingFocusView = 0;
  settings::CodeRecord m_currentCode;
  std::unique_ptr<CInfoPromptCheck> m_infoPrompt;
  controls::CFrameToolBar* m_toolBar = nullptr;  // a child of the frame
  bool m_signInQuestionPending = false;  // a refusal's question is queued or open
};

// The active page frame of the main window, else the one activated last; null when none.
CZQChildFrame* GetActiveChildFrame();
// The page frame that holds the widget (its nearest child-frame parent), or null.
CZQChildFrame* FindParentChildFrame(const QWidget* widget);
// What CZQChildFrame::ApplyDisplaySettings does, for callers without a frame at hand.
void RedrawEveryWindow();

// The command-line word "StartAutoConnect": the first show then connects by itself.
void SetAutoConnectRequested(bool on);
bool IsAutoConnectRequested();

// "KeyboardOrder.ini" in the settings folder: the order in which the keyboard entry lists the
// instruments of the markets. Section "市场顺序": each value (the keys are numbers, "1", "2", …) a
// market key in hexadecimal ("1200" the Shenzhen table, "2000" every table of the class); the
// markets listed come first, in file order, the others after them. A missing file keeps the order
// of the code tables.
inline constexpr const char* kKeyboardOrderFile = "KeyboardOrder.ini";
inline constexpr const char* kKeyboardOrderSection = "市场顺序";
std::string GetKeyboardOrderPath();
// Reads "KeyboardOrder.ini" into the keyboard search of the code tables (run at start-up, after
// each code-table packet and after the sectors are reloaded).
void LoadKeyboardOrder();
// After each code-table packet: the keyboard order read again, and the views of the active page
// frame told (CodeTablesBuiltMessage).
void OnCodeTablesBuilt();

// Answers that the local store keeps whatever the options say.
bool IsAlwaysStoredAnswer(std::uint16_t type);
// Hands an answer to the local data provider's store when the options allow; its result, 0 when
// nothing was stored.
int StoreAnswerLocally(std::span<const std::byte> answer);
// A file answer (0x0505) arrived: every negative-index class that its file name stands for loads
// its values anew at its next use. The number of classes marked.
int NoteReceivedFile(std::span<const std::byte> answer);
// The date of the Shanghai code table when the Shenzhen table has the same date; else 0.
std::uint32_t GetCommonMarketDate();

}  // namespace childframe
