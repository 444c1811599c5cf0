#pragma once
// CLocalCommLibrary: a handle interface shaped like the communication library's, with a local data
// provider behind each handle instead of a socket. Requests sent through a handle are answered from
// the local store as "ORV Comm Data" events to the handle's owner window; answers sent with the
// store command are written into the store. The first handle opened also becomes the local
// answerer of the communication manager (InstallLocalRequestAnswerer), until it is closed.
//
// Handles are 32-bit tokens of their providers: a value that names no open provider is refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/OutsideRecords.h"

namespace marketdata {

class CLocalDataProvider;

// The record that CLocalCommLibrary::Send takes (native: it never leaves the process). The
// comments give each field's meaning per command.
struct LocalSendBlock {
  std::uint16_t command = 0;      // 0x0C11 store, 0x0C12 answer, 0x0C13 ignored, other: answer all
  std::uint32_t tradingDate = 0;  // 0x0C11: date of the code tables (0 when unknown)
  std::uint32_t length = 0;       // 0x0C11: received length of the answer; else packet length
  const std::byte* data = nullptr;  // the answer (0x0C11) or the request packet
  std::uint32_t value = 0;        // 0x0C11: total length of the answer; 0x0C12: answer-all flag
};

inline constexpr const char* kLocalErrorOutOfMemory = "内存不足";
inline constexpr const char* kLocalErrorBadHandle = "非法的通讯句柄";
inline constexpr const char* kLocalErrorGeneral = "一般性错误";
inline constexpr const char* kLocalErrorUnsupported = "本版本不支持此功能";

class CLocalCommLibrary {
 public:
  CLocalCommLibrary();
  ~CLocalCommLibrary();
  CLocalCommLibrary(const CLocalCommLibrary&) = delete;
  CLocalCommLibrary& operator=(const CLocalCommLibrary&) = delete;

  // Opens a handle for the record's owner window and stores it in its handle slot. 1, or 0 with
  // the slot cleared.
  int Open(CommParams* params);
  int IsHandle(std::int32_t handle);
  // Closes (destroys) a handle: 1, or 0 for a value that is no handle.
  int Close(std::int32_t handle);
  // 1 when the command was carried out: a request taken by the provider, or an answer handed to
  // the store; 0 with the last error set otherwise.
  int Send(std::int32_t handle, const LocalSendBlock* block, std::int32_t unused);
  int SendFile(std::int32_t handle, std::int32_t value);
  // 0 without an error text; else 1, and at most size − 1 bytes of the text and a zero copied.
  int GetLastError(char* buffer, int size);
  int Destroy(std::int32_t handle);

  // The provider of a handle, or null.
  CLocalDataProvider* Provider(std::int32_t handle);
  std::string LastError() const;
};

}  // namespace marketdata
