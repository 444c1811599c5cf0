#pragma once
// The binding of the local data store: the one handle of the local communication library that the
// process opens at start-up, with the main window as owner. Requests go through it to the local
// data provider (answer, 0x0C12) and server answers into the store (store, 0x0C11); the request
// road knows it by its handle and its store. Closed at the end of the run. User-interface thread
// only.

#include <cstdint>

#include "marketdata/CLocalCommLibrary.h"
#include "platform/Messages.h"

namespace childframe {

class CLocalStoreBinding {
 public:
  // Opens the handle for the owner (a record named "行情站点信息", "Socket/Http/Https"), makes it
  // the provider handle of the request road and installs the answer store. 1, also when it was
  // open already; 0 when it cannot be opened (nothing changed).
  int Open(platform::WindowHandle owner);
  // Closes the handle and takes it out of the request road.
  void Close();
  bool IsOpen() const { return m_handle != 0; }
  // The local data provider behind the handle; null while closed.
  marketdata::CLocalDataProvider* Provider() { return m_handle != 0 ? m_library.Provider(m_handle) : nullptr; }
  std::int32_t Handle() const { return m_handle; }
  // Hands a record to the local library with the handle; its result, 0 without a handle.
  int Request(const marketdata::LocalSendBlock& block);
  // Sends the owner the index overview of the local store (a 0x0101 request answered as 0x0A02).
  // true when it was sent.
  bool AnswerIndexOverview();

 private:
  marketdata::CLocalCommLibrary m_library;
  std::int32_t m_handle = 0;
};

// The binding of the process.
CLocalStoreBinding& GetLocalStoreBinding();

}  // namespace childframe
