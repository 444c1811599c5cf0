#pragma once
// The program's side of the communication tests: the communication library installed in the
// program folder, a window that receives "ORV Comm Data" and hands it to a manager, and a sink
// that keeps a copy of every event.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/CommManager.h"
#include "foundation/LoginAnswer.h"
#include "foundation/SiteSettings.h"
#include "foundation/CommNotice.h"
#include "platform/ProgramFolder.h"
#include "platform/Window.h"
#include "tests/platform/EventPump.h"

namespace commharness {

struct SeenEvent {
  int code = 0;
  int handle = 0;
  int state = 0;
  int total = 0;
  int received = 0;
  std::string text;   // error or status text
  std::string bytes;  // answer (complete answers only) or login answer
};

class RecordingSink : public foundation::CCommSink {
 public:
  explicit RecordingSink(foundation::CCommManager& manager) : m_manager(manager) {}
  platform::LResult OnQuoteEvent(platform::WParam, const CommEvent* e) override { return Keep(e); }
  platform::LResult OnInfoEvent(platform::WParam, const CommEvent* e) override { return Keep(e); }

  std::vector<SeenEvent> events;
  // Complete answers in arrival order.
  std::vector<std::string> answers;
  int Count(int code) const {
    int n = 0;
    for (const SeenEvent& e : events) n += e.code == code;
    return n;
  }

 private:
  platform::LResult Keep(const CommEvent* e) {
    SeenEvent seen;
    seen.code = e->code;
    seen.handle = e->handle;
    seen.state = e->state;
    seen.total = e->totalLength;
    seen.received = e->receivedLength;
    if (e->code == comm_event::kConnectFailed && e->errorText) seen.text = e->errorText;
    if (e->code == comm_event::kStatusText && e->statusText) seen.text = e->statusText;
    if (e->code == comm_event::kAnswer && e->state == comm_event::kAnswerComplete) {
      seen.bytes.assign(reinterpret_cast<const char*>(e->answer), e->totalLength);
      answers.push_back(seen.bytes);
    }
    if (e->code == comm_event::kConnected) {
      seen.bytes.assign(reinterpret_cast<const char*>(e->loginAnswer), e->loginLength);
      foundation::LoginAnswer login;
      if (foundation::ParseLoginAnswer(std::as_bytes(std::span(seen.bytes)), login)) {
        m_manager.RecordLogin(e->handle, login.serverId, login.loginFlags);
      }
    }
    events.push_back(std::move(seen));
    return 1;
  }
  foundation::CCommManager& m_manager;
};

// The owner window: "ORV Comm Data" goes to the manager with the sink.
class CommWindow : public platform::Window {
 public:
  // The alarm notices the library handed over, their bytes.
  std::vector<std::string> notices;
  CommWindow(foundation::CCommManager& manager, foundation::CCommSink& sink)
      : m_manager(manager), m_sink(sink), m_message(platform::RegisterMessage(kCommDataMessage)) {}

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message == m_message && wParam == comm_notice::kAlarm && lParam != 0) {
      const auto* block = reinterpret_cast<const CommNoticeBlock*>(lParam);
      notices.emplace_back(reinterpret_cast<const char*>(block->data), static_cast<std::size_t>(block->length));
    }
    if (message == m_message) return m_manager.OnCommMessage(&m_sink, wParam, lParam);
    return platform::Window::OnMessage(message, wParam, lParam);
  }

 private:
  foundation::CCommManager& m_manager;
  foundation::CCommSink& m_sink;
  platform::MessageId m_message;
};

inline void InstallLibrary() {
  std::filesystem::copy_file(PALOMI_MODULE, platform::ProgramFolder() + "Palomi.so",
                             std::filesystem::copy_options::overwrite_existing);
}

// A site record of the kind's market word on the loopback address, made the kind's current site.
inline void WriteLoopbackSite(const std::string& name, int port, int kind = 1,
                              int timeoutSeconds = 0, bool makeCurrent = true) {
  CommParams site;
  site.siteName = name;
  site.address = "127.0.0.1";
  site.port = static_cast<std::uint16_t>(port);
  site.linkTimeoutSeconds = timeoutSeconds;
  foundation::CSiteSettings sites;
  ASSERT_EQ(sites.WriteSite(name, site), 1);
  if (makeCurrent) {
    foundation::SitePublicBlock block;
    sites.LoadPublic(block);
    block.SetSiteName(kind, name);
    ASSERT_EQ(sites.SavePublic(block), 1);
  }
}

// A request packet of the type with a 20-byte head and `body` after it.
inline std::string Request(std::uint16_t type, const std::string& body = {}, std::uint32_t key = 7) {
  std::string p(20, '\0');
  p[0] = static_cast<char>(type & 0xFF);
  p[1] = static_cast<char>(type >> 8);
  std::memcpy(p.data() + 4, &key, 4);
  return p + body;
}

// Pumps the user-interface thread until the condition holds (at most timeoutMs).
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 30000) {
  return testpump::PumpUntil(done, timeoutMs);
}

}  // namespace commharness
