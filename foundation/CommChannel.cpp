#include "foundation/CommChannel.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "foundation/RunLog.h"
#include "platform/Messages.h"
#include "platform/Threads.h"

namespace foundation {
namespace {

std::mutex g_handlerMutex;

EssentialLibraryHandler& Handler() {
  static EssentialLibraryHandler handler;
  return handler;
}

std::intptr_t HostSendMessage(std::uint32_t window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) {
  return platform::SendMessage(window, message, wParam, lParam);
}

std::uint32_t HostRegisterMessage(const char* name) {
  return name ? platform::RegisterMessage(name) : 0;
}

void HostWaitUntil(bool (*done)(void*), void* context, int pollMs) {
  platform::Event never;
  while (!done(context)) never.Wait(pollMs > 0 ? pollMs : 1);
}

}  // namespace

EssentialLibraryHandler InstallEssentialLibraryHandler(EssentialLibraryHandler handler) {
  std::lock_guard lock(g_handlerMutex);
  EssentialLibraryHandler before = std::move(Handler());
  Handler() = std::move(handler);
  return before;
}

void ReportEssentialLibraryMissing(std::string_view libraryName, std::string_view reason) {
  EssentialLibraryHandler handler;
  {
    std::lock_guard lock(g_handlerMutex);
    handler = Handler();
  }
  if (handler) {
    handler(libraryName, reason);
    return;
  }
  // The program cannot run on; the user and the log learn why before it ends.
  const std::string text = EssentialLibraryText(libraryName, reason);
  WriteRunLog(text);
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(nullptr);
  ::_exit(kEssentialLibraryExitCode);
}

std::string EssentialLibraryText(std::string_view libraryName, std::string_view reason) {
  std::string text = "无法加载程序库 " + platform::Library::FileNameFor(libraryName) + "，程序退出";
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

const CommWindowHost* GetCommWindowHost() {
  static const CommWindowHost host{&HostSendMessage, &HostRegisterMessage, &HostWaitUntil};
  return &host;
}

CCommLibrary::CCommLibrary() {
  if (!m_library.Load(kCommLibraryName)) {
    ReportEssentialLibraryMissing(kCommLibraryName, m_library.ErrorText());
    return;
  }
  m_commInit = m_library.Bind<OrvCommInitFn>("OrvCommInit");
  m_connect = m_library.Bind<OrvConnectFn>("OrvConnect");
  m_isConnect = m_library.Bind<OrvIsConnectFn>("OrvIsConnect");
  m_disconnect = m_library.Bind<OrvDisconnectFn>("OrvDisconnect");
  m_sendData = m_library.Bind<OrvSendDataFn>("OrvSendData");
  m_sendFile = m_library.Bind<OrvSendFileFn>("OrvSendFile");
  m_getLastError = m_library.Bind<OrvGetLastErrorFn>("OrvGetLastError");
  m_setCommOptions = m_library.Bind<OrvSetCommOptionsFn>("OrvSetCommOptions");
  m_setControlColor = m_library.Bind<OrvSetControlColorFn>("OrvSetControlColor");
  m_getConnectStatus = m_library.Bind<OrvGetConnectStatusFn>("OrvGetConnectStatus");
}

CCommLibrary::~CCommLibrary() = default;

int CCommLibrary::CommInit(const char* settingsPath, CommParams* params) {
  return m_commInit ? m_commInit(settingsPath, params) : 0;
}
int CCommLibrary::Connect(CommParams* params) { return m_connect ? m_connect(params) : 0; }
int CCommLibrary::IsConnect(std::int32_t handle) { return m_isConnect ? m_isConnect(handle) : 0; }
int CCommLibrary::Disconnect(std::int32_t handle) {
  return m_disconnect ? m_disconnect(handle) : 0;
}
int CCommLibrary::SendData(std::int32_t handle, const CommSendBlock* block, std::int32_t value) {
  return m_sendData ? m_sendData(handle, block, value) : 0;
}
int CCommLibrary::SendFile(std::int32_t handle, std::int32_t value) {
  return m_sendFile ? m_sendFile(handle, value) : 0;
}
int CCommLibrary::GetLastError(std::int32_t handle, std::int32_t value) {
  return m_getLastError ? m_getLastError(handle, value) : 0;
}
int CCommLibrary::SetCommOptions(std::int32_t value, CommParams* params, std::uint32_t window,
                                 std::int32_t mode, CommParams* paramsAgain) {
  return m_setCommOptions ? m_setCommOptions(value, params, window, mode, paramsAgain) : 0;
}
void CCommLibrary::SetControlColor(std::int32_t value, const void* colours) {
  if (m_setControlColor) m_setControlColor(value, colours);
}
int CCommLibrary::GetConnectStatus(std::int32_t handle, std::int32_t value) {
  return m_getConnectStatus ? m_getConnectStatus(handle, value) : -1;
}

CCommChannel::CCommChannel() : m_library(std::make_unique<CCommLibrary>()) {}

CCommChannel::~CCommChannel() {
  if (m_library && m_handle != 0) m_library->Disconnect(m_handle);
  m_handle = 0;
}

int CCommChannel::Init(const std::string& settingsPath) {
  if (!HasLibrary()) return 0;
  return m_library->CommInit(settingsPath.c_str(), &m_params);
}

int CCommChannel::Connect() {
  if (!HasLibrary()) return 0;
  if (!m_extraBlock.empty()) {
    m_params.extraLength = static_cast<std::uint16_t>(m_extraBlock.size());
    m_params.extraBlock = m_extraBlock.data();
  } else {
    // Without a block the record names none: it must never point at a block freed before.
    m_params.extraLength = 0;
    m_params.extraBlock = nullptr;
  }
  return m_library->Connect(&m_params);
}

int CCommChannel::IsConnected() { return HasLibrary() ? m_library->IsConnect(m_handle) : 0; }

int CCommChannel::Disconnect() {
  if (!HasLibrary()) return 0;
  const int result = m_library->Disconnect(m_handle);
  m_handle = 0;
  return result;
}

int CCommChannel::SendData(const void* data, std::int32_t length) {
  if (!HasLibrary() || m_handle == 0) return 0;
  CommSendBlock block;
  block.data = data;
  block.length = length;
  return m_library->SendData(m_handle, &block, 0);
}

int CCommChannel::SendFile(std::int32_t value) {
  return HasLibrary() ? m_library->SendFile(m_handle, value) : 0;
}

int CCommChannel::GetLinkStatus(std::int32_t value) {
  return HasLibrary() ? m_library->GetConnectStatus(m_handle, value) : -1;
}

int CCommChannel::SetCommOptions(std::int32_t mode, std::uint32_t window, std::int32_t value) {
  if (!HasLibrary()) return 0;
  return m_library->SetCommOptions(value, &m_params, window != 0 ? window : m_params.ownerWindow,
                                   mode, &m_params);
}

void CCommChannel::SetExtraBlock(const void* data, int length, std::int32_t value) {
  m_extraBlock.clear();
  // The extra block's length travels as 16 bits.
  if (data != nullptr && length > 0 && length <= 0xFFFF) {
    const auto* bytes = static_cast<const std::byte*>(data);
    m_extraBlock.assign(bytes, bytes + length);
  }
  if (m_extraBlock.empty()) {
    m_params.extraLength = 0;
    m_params.extraBlock = nullptr;
  }
  m_extraValue = value;
}

}  // namespace foundation
