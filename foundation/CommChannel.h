#pragma once
// The binding of the communication library and the object that owns one connection of it.
//
// CCommLibrary loads "Palomi.dll" (Palomi.so in the program folder) and binds its ten exports;
// each wrapper calls its export with its arguments unchanged, and returns 0 (GetConnectStatus
// -1) when the export is not bound. The program cannot run without this library: when it
// cannot be loaded the essential-library handler runs, which ends the process.
//
// CCommChannel owns one library connection: its handle (0 = none), its own library object, its
// parameters and a private copy of the extra connect block. User-interface thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/OutsideRecords.h"
#include "platform/Library.h"

namespace foundation {

inline constexpr std::string_view kCommLibraryName = "Palomi.dll";
inline constexpr std::uint16_t kCommOptionWord = 8;

// What happens when an essential outside library (the communication or the formula library)
// cannot be loaded. The handler gets the library's name and why it could not be loaded (the
// loader's text). The default writes EssentialLibraryText to the run log and to standard error and
// ends the process with exit code kEssentialLibraryExitCode; the start-up and tests replace it.
// Returns the handler before.
inline constexpr int kEssentialLibraryExitCode = 1;
using EssentialLibraryHandler = std::function<void(std::string_view libraryName, std::string_view reason)>;
EssentialLibraryHandler InstallEssentialLibraryHandler(EssentialLibraryHandler handler);
void ReportEssentialLibraryMissing(std::string_view libraryName, std::string_view reason = {});
// "无法加载程序库 <file>，程序退出: <reason>": the file as it is named on this system (Palomi.so for
// "Palomi.dll"), the reason left out when there is none.
std::string EssentialLibraryText(std::string_view libraryName, std::string_view reason);

// The program's window system for the communication library (sendMessage, registerMessage and a
// wait that serves sent messages), built on the platform layer.
const CommWindowHost* GetCommWindowHost();

class CCommLibrary {
 public:
  CCommLibrary();
  virtual ~CCommLibrary();
  CCommLibrary(const CCommLibrary&) = delete;
  CCommLibrary& operator=(const CCommLibrary&) = delete;

  bool IsLoaded() const { return m_library.IsLoaded(); }

  int CommInit(const char* settingsPath, CommParams* params);
  int Connect(CommParams* params);
  int IsConnect(std::int32_t handle);
  int Disconnect(std::int32_t handle);
  int SendData(std::int32_t handle, const CommSendBlock* block, std::int32_t value);
  int SendFile(std::int32_t handle, std::int32_t value);
  int GetLastError(std::int32_t handle, std::int32_t value);
  int SetCommOptions(std::int32_t value, CommParams* params, std::uint32_t window,
                     std::int32_t mode, CommParams* paramsAgain);
  void SetControlColor(std::int32_t value, const void* colours);
  int GetConnectStatus(std::int32_t handle, std::int32_t value);

 private:
  platform::Library m_library;
  OrvCommInitFn* m_commInit = nullptr;
  OrvConnectFn* m_connect = nullptr;
  OrvIsConnectFn* m_isConnect = nullptr;
  OrvDisconnectFn* m_disconnect = nullptr;
  OrvSendDataFn* m_sendData = nullptr;
  OrvSendFileFn* m_sendFile = nullptr;
  OrvGetLastErrorFn* m_getLastError = nullptr;
  OrvSetCommOptionsFn* m_setCommOptions = nullptr;
  OrvSetControlColorFn* m_setControlColor = nullptr;
  OrvGetConnectStatusFn* m_getConnectStatus = nullptr;
};

class CCommChannel {
 public:
  // Fresh parameters (version 1), no handle, no extra block, and a library object.
  CCommChannel();
  // Disconnects a live handle.
  ~CCommChannel();
  CCommChannel(const CCommChannel&) = delete;
  CCommChannel& operator=(const CCommChannel&) = delete;

  int Init(const std::string& settingsPath);
  // Hands the extra block along (when it holds bytes) and calls OrvConnect.
  int Connect();
  int IsConnected();
  bool HasHandle() const { return m_handle != 0; }
  bool MatchesEvent(const CommEvent* event) const {
    return event != nullptr && event->handle == m_handle;
  }
  // OrvDisconnect with the handle; the handle becomes 0. 0 and no change without the library.
  int Disconnect();
  // Sends through OrvSendData; 0 without a bound library or without a handle. No data with
  // length -1 is the keep-alive probe.
  int SendData(const void* data, std::int32_t length);
  int SendFile(std::int32_t value);
  // OrvGetConnectStatus; -1 without the library.
  int GetLinkStatus(std::int32_t value);
  // mode 1: sign-in, 2: communication settings; window 0 means the owner window.
  int SetCommOptions(std::int32_t mode, std::uint32_t window, std::int32_t value);
  // Keeps a private copy of the bytes for the next Connect; length 0 drops the block.
  void SetExtraBlock(const void* data, int length, std::int32_t value);

  std::int32_t Handle() const { return m_handle; }
  // Takes a handle from an event (relay mode) or forgets it (0).
  void SetHandle(std::int32_t handle) { m_handle = handle; }
  // The slot in which the library stores the handle while connecting.
  std::int32_t* HandleSlot() { return &m_handle; }
  CommParams& Params() { return m_params; }
  const CommParams& Params() const { return m_params; }
  bool HasLibrary() const { return m_library && m_library->IsLoaded(); }

 private:
  std::int32_t m_handle = 0;
  std::unique_ptr<CCommLibrary> m_library;
  CommParams m_params;
  std::vector<std::byte> m_extraBlock;
  std::int32_t m_extraValue = 0;
};

}  // namespace foundation
