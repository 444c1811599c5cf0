#pragma once
// Records that the program exchanges with our own outside libraries, as native structs in the
// records' field order. Both sides are built by this project with the same compiler, so texts
// are UTF-8 std::string and addresses are real pointers; only the settings-file form of the
// connection parameters (ReadCommParams/WriteCommParams in foundation) is fixed byte for byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------
// Communication library (loaded by the name "Palomi.dll").

// The program's window system as the communication library reaches it: a library loaded at run
// time has no window layer of its own, so the owner hands over these entry points together with
// its window. Every function may be called from any thread.
struct CommWindowHost {
  // Runs the window's message handler on the user-interface thread and returns its result; the
  // caller blocks until it has run. 0 when the window does not exist.
  std::intptr_t (*sendMessage)(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) = nullptr;
  // The process-wide number of a registered message name.
  std::uint32_t (*registerMessage)(const char* name) = nullptr;
  // Waits until `done` returns true, checking at least every `pollMs` milliseconds; on the
  // user-interface thread it keeps serving the messages that other threads send meanwhile, so a
  // library thread blocked in sendMessage can always finish.
  void (*waitUntil)(bool (*done)(void* context), void* context, int pollMs) = nullptr;
};

// Connection parameters of one connection: handed to the library at initialisation and at every
// connect, and the body of a site record of "Communication.ini". The comment of each field gives
// its byte offset and width in the settings-file form.
struct CommParams {
  static constexpr std::size_t kFileBytes = 962;
  static constexpr std::size_t kNameBytes = 128;
  static constexpr std::size_t kSiteTextBytes = 64;
  static constexpr std::size_t kAddressBytes = 128;

  std::string siteName;                        // 0, char[128]
  std::array<std::byte, 64> unused128{};       // 128, kept as read
  std::uint8_t siteOption = 0;                 // 192
  std::string siteText1;                       // 193, char[64]: the library's user name
  std::string siteText2;                       // 257, char[64]: the library's terminal name
  std::array<std::byte, 17> unused321{};       // 321
  std::uint16_t port = 0;                      // 338; 0 = no site loaded
  std::uint16_t optionWord = 0;                // 340
  std::uint32_t ownerWindow = 0;               // 342: receives "ORV Comm Data"
  const CommWindowHost* windowHost = nullptr;  // (no file form) the owner's window system
  std::int32_t* handleSlot = nullptr;          // 346: the library stores the handle here
  std::array<std::byte, 2> unused350{};        // 350
  std::uint16_t saveMarker = 0;                // 352; 100 = write back once connected
  std::int32_t serverType = 0;                 // 354
  std::string legacyAddress;                   // 358, char[128]: address of first-version records
  std::int16_t serverId = 0;                   // 486: from the login answer
  std::array<std::byte, 2> unused488{};        // 488
  std::uint16_t extraLength = 0;               // 490
  const std::byte* extraBlock = nullptr;       // 492 (no file form)
  std::uint16_t connectValue = 0;              // 496
  std::int32_t overrideValue = 0;              // 498
  std::int32_t switchOptionBits = 0;           // 502
  // 506, int32: the library's silence limit in seconds: a link that has received nothing for
  // this long is dropped at the next keep-alive (0: the library's default).
  std::int32_t linkTimeoutSeconds = 0;
  std::array<std::byte, 320> unused510{};      // 510
  std::int32_t version = 1;                    // 830
  std::string address;                         // 834, char[128]; empty = no site loaded
};

// The send block of OrvSendData.
struct CommSendBlock {
  std::int32_t size = 15;
  const void* data = nullptr;
  std::int32_t length = 0;  // -1 with no data: the keep-alive probe
};

// Event codes of CommEvent.
namespace comm_event {
inline constexpr std::int32_t kConnecting = 1;
inline constexpr std::int32_t kConnectFailed = 2;
inline constexpr std::int32_t kConnected = 4;
inline constexpr std::int32_t kClosed = 8;
inline constexpr std::int32_t kCloseFrame = 16;
inline constexpr std::int32_t kAnswer = 32;
inline constexpr std::int32_t kStatusText = 256;
inline constexpr std::int32_t kIdle = 512;
inline constexpr std::int32_t kRelayRequest = 1024;
// Answer states of kAnswer.
inline constexpr std::int32_t kAnswerPart = 1;
inline constexpr std::int32_t kAnswerComplete = 4;
}  // namespace comm_event

// wParam values of "ORV Comm Data".
namespace comm_message {
inline constexpr std::uintptr_t kEvent = 0;
inline constexpr std::uintptr_t kConnectChannel = 1024;
inline constexpr std::uintptr_t kTestChannel = 1025;
inline constexpr std::uintptr_t kDisconnectChannel = 1026;
inline constexpr std::uintptr_t kLinkBroken = 1027;
}  // namespace comm_message

inline constexpr const char* kCommDataMessage = "ORV Comm Data";

// The record whose address travels in lParam of "ORV Comm Data" with wParam 0. Fields that hold
// different things for different codes are separate members here; the comment gives the offset.
struct CommEvent {
  std::int32_t size = 36;                  // 0 (40 for kConnected)
  std::int32_t handle = 0;                 // 4
  std::int32_t code = 0;                   // 8
  std::int32_t serverType = 0;             // 12; a connection kind in relay connected events
  std::int32_t state = 0;                  // 16: answer state (32); final flag (2, 8)
  const char* statusText = nullptr;        // 16 for kStatusText (UTF-8)
  const char* errorText = nullptr;         // 20 for kConnectFailed (UTF-8; may be null)
  std::int32_t loginLength = 0;            // 20 for kConnected
  std::int32_t totalLength = 0;            // 24
  std::int32_t receivedLength = 0;         // 28
  std::int32_t loginBlock = 0;             // 28 for kConnected
  const std::byte* answer = nullptr;       // 32: begins with the packet type
  const std::byte* loginAnswer = nullptr;  // 36 for kConnected
};

// The ten exports of the communication library.
extern "C" {
using OrvCommInitFn = int(const char* settingsPath, CommParams* params);
using OrvConnectFn = int(CommParams* params);
using OrvIsConnectFn = int(std::int32_t handle);
using OrvDisconnectFn = int(std::int32_t handle);
using OrvSendDataFn = int(std::int32_t handle, const CommSendBlock* block, std::int32_t value);
using OrvSendFileFn = int(std::int32_t handle, std::int32_t value);
using OrvGetLastErrorFn = int(std::int32_t handle, std::int32_t value);
using OrvSetCommOptionsFn = int(std::int32_t value, CommParams* params, std::uint32_t window,
                                std::int32_t mode, CommParams* paramsAgain);
using OrvSetControlColorFn = void(std::int32_t value, const void* colours);
using OrvGetConnectStatusFn = int(std::int32_t handle, std::int32_t value);
}

// ---------------------------------------------------------------------------------------------
// Formula library ("Teskel.dll"): the request handed to OrvOpenExpress inside a CommSendBlock
// whose data is the request and whose length stays 0. The library may write results back into
// the first two fields.
struct FormulaEditorRequest {
  void* data1 = nullptr;      // caption text, a name, or caller data, by request code
  void* data2 = nullptr;      // the formula object, a name, a window or an out-value
  std::int32_t code = 0;      // request code (16 bits)
  std::int32_t options = 0;   // 0x10000000: financial indicators in the chooser
  std::uint32_t window = 0;   // owner window
  std::int32_t value20 = 0;
  std::int32_t startMode = 0;
  std::int32_t value28 = 0;
  void* callback1 = nullptr;
  void* callback2 = nullptr;
};

// The request code of OrvOpenExpress that opens the keyboard entry window: data1 the typed text
// (zero-terminated), data2 the placement record (left, top, right, bottom as 32-bit values, the
// owner window as a 32-bit handle, a 16-bit flag word).
inline constexpr std::int32_t kKeyboardEntryOpen = 0x0600;
// The keyboard entry window's choice, handed to its owner window as host command 106 of "Compile
// Data" with a pointer to this record: the text the entry stands for (as typed, or the chosen
// instrument's code) and the chosen instrument's market type and code (both zero when none was
// chosen). A page chosen by its hot key comes with its name (and no instrument). The owner
// answers 1 when a page took the entry. `typed` is the text as typed, whatever row was chosen.
inline constexpr std::int32_t kHostKeyboardEntryChosen = 106;
struct KeyboardEntryChoice {
  std::string text;
  std::string typed;
  std::uint16_t marketType = 0;
  std::array<char, 6> code{};
  std::string pageName;
};

// The request code of OrvOpenExpress that announces (data1 points to a 32-bit 0) or withdraws
// (1) a page's keyboard entry (data2 points to the entry): the keyboard entry window then lists
// the page under its hot key, and Enter on it opens the page by its name.
inline constexpr std::int32_t kKeyboardPageEntry = 0x0500;
struct CKeyboardEntry {
  std::string hotKey;
  std::string pageName;
  std::int32_t value = 0;
  void* data = nullptr;
};

// The alarm and screening panels' rows. A panel registers its routine with a request of the
// record operation (2464 alarm rows, 2496 screening rows; the same codes by which the page frame
// hands over a monitor signal): window the panel, value20 4, startMode 0, callback1 the routine,
// data1 null. A request of the operation with data1 set hands over a signal; the library then
// builds the row record and calls every routine registered for the operation with (operation,
// record). The record is valid during the call only.
namespace childframe {
struct AlarmPanelRecord;
}
using AlarmRecordRoutine = int (*)(int operation, const childframe::AlarmPanelRecord* record);

// The formula library's calculation requests to its owner window: host commands 16, 29864 to
// 29866 and 29868 of "Compile Data" with a pointer to this record. The request is read during the
// command only (the engine keeps its own copy); the results go to the window ("Compile Data" 4,
// 5, 30 and 99 with the records of foundation/CalcResults.h). The answer: 1 started, 0 not, -1
// busy (a running calculation is stopped) or no request, -2 an empty stock range (told to the
// user unless the request asks for silence), -3 not available (no worker for the kind).
namespace formula {
class CalcRequest;
}
struct CalcRequestCommand {
  const formula::CalcRequest* request = nullptr;
  std::uint32_t window = 0;
};
// Host commands of the formula library's calculations.
inline constexpr std::int32_t kHostCalcRequest = 16;
inline constexpr std::int32_t kHostStopCalc = 9;
// The request code of OrvOpenExpress that opens the selection window.
inline constexpr std::int32_t kSelectionWindowOpen = 0x0900;
inline constexpr std::int32_t kSelectionWindowOpen2 = 0x0980;

// The condition watch of the formula library's alarm window ("预警系统", request 0x0E00): host
// command 25 of "Compile Data" hands the program a list of these entries (a
// std::vector<WatchEntry*>*) and starts the watch, 26 with 0 stops it; every hit comes back to the
// library's alarm window (host command 28 names it) as "Compile Data" 0. The entries, their
// requests and their instruments stay the library's and must live until the watch has stopped
// (26 answers only after the watch thread has ended).
namespace foundation {
class CStockRecord;
}
struct WatchEntry {
  // Byte 10 single condition, byte 14 condition-set list; end date (bars before it are tested)
  // and, in the start-date field, the number of bars N (0: no limit).
  const formula::CalcRequest* request = nullptr;
  const std::vector<const foundation::CStockRecord*>* stocks = nullptr;
  std::int32_t active = 1;
  // Advanced once per pass on the first entry.
  std::int32_t passCounter = 0;
  // The entry's range in the watch's group list (written by the watch).
  std::int32_t firstGroup = 0;
  std::int32_t endGroup = 0;
  // Seconds a pass lasts at least (read from the first entry).
  std::int32_t interval = 0;
};
inline constexpr std::int32_t kHostStartWatch = 25;
inline constexpr std::int32_t kHostStopWatch = 26;
inline constexpr std::int32_t kHostAlarmWindow = 28;
inline constexpr std::int32_t kAlarmSystemWindowOpen = 0x0E00;

// Download library ("Vantor.dll"): the request of OperatorA.
struct DownloadRequest {
  const char* text1 = nullptr;     // profile path (first request) or what to fetch
  const char* text2 = nullptr;     // the download folder in download requests
  std::int32_t kind = 0;           // 1: a download request
  std::uint32_t window = 0;        // owner window
  char* siteName = nullptr;        // the information-site name buffer
  std::int32_t flag = 0;           // 1 in download requests
  const char* text3 = nullptr;     // the program folder
  const char* text4 = nullptr;     // the download folder again
  std::int32_t operationBits = 0;  // 0x000A0000 first request, 0x00800000 one view command
  std::uint32_t message = 0;       // the registered message of the reports (information commands)
  const struct DownloadItem* items = nullptr;  // what to fetch (information commands)
  std::int32_t itemCount = 0;
};

// One item of an information command: its name and its parameter text.
struct DownloadItem {
  const char* name = nullptr;
  const char* parameter = nullptr;
};

extern "C" {
using OrvCloseCompileFn = int(std::int32_t value);
using OrvOpenExpressFn = std::intptr_t(std::intptr_t operation, const CommSendBlock* block);
using OrvOpenCompileFn = int(std::uint32_t window, std::int32_t value, std::int32_t mode);
using OrvOnMessageFn = int(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
using OrvFormulaColorFn = void(std::int32_t value, const void* colours);
using OrvShowExpressionFn = int(void* formula);
using OrvFindExpressionFn = void*(const char* name);
using OrvStartFn = int();
using OrvEndFn = int();
using OperatorAFn = int(const DownloadRequest* request);
using OrvSetOptionFn = int(std::int32_t option, std::intptr_t value);
using CreateJyWindowFn = std::uint32_t(std::uint32_t parent, std::int32_t value);
using ZipFn = int(const char* source, const char* archive);
using UnZipFn = int(const char* archive, const char* folder);
using ZipMultiFilesFn = int(const char* archive, const char* const* files, std::int32_t count);
// GetOutData (in buffer, answer place, command) of the outside data libraries; the buffer is a
// foundation::CDataBuffer.
using GetOutDataFn = std::int32_t(void* in, void* out, std::int32_t command);
}
