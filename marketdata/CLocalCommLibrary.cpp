#include "marketdata/CLocalCommLibrary.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "foundation/CommSink.h"
#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "platform/Messages.h"

namespace marketdata {
namespace {

// The request sender's road to the provider: a request handed over with the answer command.
struct LocalAnswerer {
  CLocalCommLibrary* library = nullptr;
  std::int32_t handle = 0;
  int operator()(std::span<const std::byte> packet, bool answerAll) const {
    LocalSendBlock block;
    block.command = foundation::ToWord(foundation::PacketType::LocalAnswer);
    block.length = static_cast<std::uint32_t>(packet.size());
    block.data = packet.data();
    block.value = answerAll ? 1 : 0;
    return library->Send(handle, &block, 4);
  }
};

// Whether the installed answerer is this library's for the handle (0: for any handle).
bool InstalledAnswererIsOurs(std::int32_t handle) {
  const LocalAnswerer* own = foundation::GetLocalRequestAnswerer().target<LocalAnswerer>();
  return own != nullptr && (handle == 0 || own->handle == handle);
}

// The open handles, the last error and the installed answerer, shared by the process.
struct LibraryState {
  std::mutex mutex;
  std::unordered_map<std::int32_t, std::unique_ptr<CLocalDataProvider>> providers;
  std::string lastError;
  std::int32_t answererHandle = 0;  // the provider whose answerer this library installed
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

void SetError(const char* text) {
  std::lock_guard lock(State().mutex);
  State().lastError = text;
}

void ClearError() { SetError(""); }

}  // namespace

CLocalCommLibrary::CLocalCommLibrary() = default;

CLocalCommLibrary::~CLocalCommLibrary() {
  LibraryState& state = State();
  std::unordered_map<std::int32_t, std::unique_ptr<CLocalDataProvider>> providers;
  {
    std::lock_guard lock(state.mutex);
    providers.swap(state.providers);
    if (state.answererHandle != 0 && InstalledAnswererIsOurs(state.answererHandle)) {
      foundation::InstallLocalRequestAnswerer({});
    }
    state.answererHandle = 0;
  }
}

int CLocalCommLibrary::Open(CommParams* params) {
  ClearError();
  if (params == nullptr) return 0;
  if (params->handleSlot != nullptr) *params->handleSlot = 0;
  static const platform::MessageId message = platform::RegisterMessage(kCommDataMessage);
  std::unique_ptr<CLocalDataProvider> provider(new (std::nothrow) CLocalDataProvider(params->ownerWindow, message));
  if (!provider || provider->Handle() == 0) {
    SetError(kLocalErrorOutOfMemory);
    return 0;
  }
  const std::int32_t handle = provider->Handle();
  LibraryState& state = State();
  {
    std::lock_guard lock(state.mutex);
    state.providers.emplace(handle, std::move(provider));
    if (state.answererHandle == 0 && !foundation::GetLocalRequestAnswerer()) {
      state.answererHandle = handle;
      foundation::InstallLocalRequestAnswerer(LocalAnswerer{this, handle});
    }
  }
  if (params->handleSlot != nullptr) *params->handleSlot = handle;
  return 1;
}

CLocalDataProvider* CLocalCommLibrary::Provider(std::int32_t handle) {
  LibraryState& state = State();
  std::lock_guard lock(state.mutex);
  const auto it = state.providers.find(handle);
  return it != state.providers.end() ? it->second.get() : nullptr;
}

int CLocalCommLibrary::IsHandle(std::int32_t handle) {
  if (Provider(handle) == nullptr) {
    SetError(kLocalErrorBadHandle);
    return 0;
  }
  ClearError();
  return 1;
}

int CLocalCommLibrary::Close(std::int32_t handle) {
  ClearError();
  if (Destroy(handle) == 0) {
    SetError(kLocalErrorBadHandle);
    return 0;
  }
  return 1;
}

int CLocalCommLibrary::Destroy(std::int32_t handle) {
  LibraryState& state = State();
  std::unique_ptr<CLocalDataProvider> provider;
  {
    std::lock_guard lock(state.mutex);
    const auto it = state.providers.find(handle);
    if (it == state.providers.end()) return 0;
    provider = std::move(it->second);
    state.providers.erase(it);
    if (state.answererHandle == handle) {
      if (InstalledAnswererIsOurs(handle)) foundation::InstallLocalRequestAnswerer({});
      state.answererHandle = 0;
    }
  }
  return 1;
}

int CLocalCommLibrary::Send(std::int32_t handle, const LocalSendBlock* block, std::int32_t) {
  ClearError();
  CLocalDataProvider* provider = Provider(handle);
  if (provider == nullptr) {
    SetError(kLocalErrorBadHandle);
    return 0;
  }
  if (block == nullptr) {
    SetError(kLocalErrorGeneral);
    return 0;
  }
  int result = 0;
  const std::span<const std::byte> packet =
      block->data != nullptr ? std::span<const std::byte>(block->data, block->length) : std::span<const std::byte>();
  switch (block->command) {
    case foundation::ToWord(foundation::PacketType::LocalStore): {
      StoreCommand command;
      command.tradingDate = block->tradingDate;
      command.answer = block->data;
      command.receivedLength = static_cast<std::int32_t>(block->length);
      command.totalLength = static_cast<std::int32_t>(block->value);
      // A complete answer is taken (and reported so) whether or not the store had a place for it.
      if (command.answer != nullptr && command.receivedLength > 0 &&
          command.receivedLength == command.totalLength) {
        provider->StoreAnswer(command);
        result = 1;
      }
      break;
    }
    case foundation::ToWord(foundation::PacketType::LocalIgnore): break;
    case foundation::ToWord(foundation::PacketType::LocalAnswer):
      result = provider->HandleRequest(packet, static_cast<int>(block->value));
      break;
    default: result = provider->HandleRequest(packet, 1); break;
  }
  if (result == 0) SetError(kLocalErrorGeneral);
  return result;
}

int CLocalCommLibrary::SendFile(std::int32_t, std::int32_t) {
  SetError(kLocalErrorUnsupported);
  return 0;
}

int CLocalCommLibrary::GetLastError(char* buffer, int size) {
  const std::string text = LastError();
  if (text.empty()) return 0;
  if (buffer != nullptr && size > 0) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return 1;
}

std::string CLocalCommLibrary::LastError() const {
  std::lock_guard lock(State().mutex);
  return State().lastError;
}

}  // namespace marketdata
