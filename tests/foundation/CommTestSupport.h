#pragma once
// Helpers of the communication tests: site records in the program's "Communication.ini", the
// stand-in communication library installed as "Palomi.so", and an owner window.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/CommChannel.h"
#include "foundation/CommManager.h"
#include "foundation/SiteSettings.h"
#include "platform/Library.h"
#include "platform/ProgramFolder.h"
#include "platform/Window.h"

namespace commtest {

// Writes a site section whose record carries the name, address and port.
inline void WriteSite(const std::string& name, const std::string& address, int port,
                      const std::string& recordName = {}) {
  CommParams params;
  params.siteName = recordName.empty() ? name : recordName;
  params.address = address;
  params.port = static_cast<std::uint16_t>(port);
  foundation::CSiteSettings sites;
  ASSERT_EQ(sites.WriteSite(name, params), 1);
}

// Saves a public block naming the current site of a kind.
inline void SetCurrentSite(int kind, const std::string& name, bool autoConnect = false) {
  foundation::CSiteSettings sites;
  foundation::SitePublicBlock block;
  sites.LoadPublic(block);
  block.SetSiteName(kind, name);
  block.SetAutoConnect(autoConnect);
  ASSERT_EQ(sites.SavePublic(block), 1);
}

// The stand-in library in the program folder, with its controls bound.
class FakeComm {
 public:
  FakeComm() {
    std::filesystem::copy_file(FOUNDATION_FAKE_COMM, platform::ProgramFolder() + "Palomi.so",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_TRUE(m_library.Load("Palomi.dll"));
    Reset();
  }
  void Reset() { Call<void()>("FakeCommReset"); }
  template <class F, class... Args>
  std::invoke_result_t<F*, Args...> Call(const char* name, Args... args) {
    auto* f = m_library.Bind<F>(name);
    EXPECT_NE(f, nullptr) << name;
    return f(args...);
  }
  void SetConnected(int handle, int value) { Call<void(int, int)>("FakeCommSetConnected", handle, value); }
  void SetLinkStatus(int handle, int value) { Call<void(int, int)>("FakeCommSetLinkStatus", handle, value); }
  void SetSendResult(int value) { Call<void(int)>("FakeCommSetSendResult", value); }
  void SetInitResult(int value) { Call<void(int)>("FakeCommSetInitResult", value); }
  void SetConnectOnConnect(int value) { Call<void(int)>("FakeCommSetConnectOnConnect", value); }
  int ConnectCalls() { return Call<int()>("FakeCommConnectCalls"); }
  int KeepAliveCalls() { return Call<int()>("FakeCommKeepAliveCalls"); }
  int SendCalls() { return Call<int()>("FakeCommSendCalls"); }
  // The option operations asked of the library: how many, the last one's mode and the server type
  // of the channel it was asked on.
  int OptionCalls() { return Call<int()>("FakeCommOptionCalls"); }
  int LastOptionMode() { return Call<int()>("FakeCommLastOptionMode"); }
  int LastOptionServerType() { return Call<int()>("FakeCommLastOptionServerType"); }
  int LastExtraLength() { return Call<int()>("FakeCommLastExtraLength"); }
  const void* LastExtraBlock() { return Call<const void*()>("FakeCommLastExtraBlock"); }
  std::string LastAddress() { return Call<const char*()>("FakeCommLastAddress"); }
  int LastPort() { return Call<int()>("FakeCommLastPort"); }

 private:
  platform::Library m_library;
};

// Fails the test when an essential library is reported missing, unless the test expects it.
class MissingLibraryRecorder {
 public:
  MissingLibraryRecorder() {
    m_before = foundation::InstallEssentialLibraryHandler(
        [this](std::string_view name, std::string_view) { reported.emplace_back(name); });
  }
  ~MissingLibraryRecorder() { foundation::InstallEssentialLibraryHandler(std::move(m_before)); }
  std::vector<std::string> reported;

 private:
  foundation::EssentialLibraryHandler m_before;
};

// Resets the process-wide state that the communication code keeps between tests.
inline void ResetCommState() {
  foundation::GetSitePublicBlock() = foundation::SitePublicBlock();
  foundation::SetKindLoginFlags(-1, 0);
  foundation::GetCommManager().CloseAll();
}

}  // namespace commtest
