#pragma once
// Helpers of the request-road tests: a local data provider that records what it is asked, windows
// that record the answers they receive, and builders of answer packets and events.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "childframe/RequestSender.h"
#include "foundation/CommSink.h"
#include "foundation/OutsideRecords.h"
#include "platform/ByteWriter.h"
#include "platform/Window.h"
#include "frame/RegisteredMessages.h"

namespace roadtest {

inline std::span<const std::byte> Bytes(const std::string& s) {
  return std::as_bytes(std::span(s.data(), s.size()));
}

inline std::string Text(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The local data provider as a recorder: each request and its answer-all flag.
class RecordingAnswerer {
 public:
  RecordingAnswerer() {
    foundation::InstallLocalRequestAnswerer(
        [this](std::span<const std::byte> packet, bool answerAll) { return AnswerRequest(packet, answerAll); });
  }
  ~RecordingAnswerer() { foundation::InstallLocalRequestAnswerer({}); }
  int AnswerRequest(std::span<const std::byte> packet, bool answerAll) {
    packets.push_back(Text(packet));
    flags.push_back(answerAll);
    return 7;
  }
  std::vector<std::string> packets;
  std::vector<bool> flags;
};

// A packet: the 20-byte head (type, tag, key, code bytes zero, count) and a body.
inline std::string Packet(std::uint16_t type, std::int8_t tag = 0, std::uint32_t key = 0,
                          std::uint16_t count = 0, const std::string& body = {},
                          std::uint8_t kindByte = 0) {
  platform::ByteWriter w;
  w.WriteU16LE(type);
  w.WriteI8(tag);
  w.WriteU8(kindByte);
  w.WriteU32LE(key);
  w.WriteZeros(8);
  w.WriteU16LE(count);
  w.WriteU16LE(0);
  w.WriteBytes(body);
  return w.ToString();
}

// A combined answer of the parts.
inline std::string Combined(const std::vector<std::string>& parts) {
  platform::ByteWriter w;
  w.WriteU16LE(0x8FFE);
  w.WriteZeros(14);
  w.WriteU16LE(static_cast<std::uint16_t>(parts.size()));
  for (const std::string& p : parts) w.WriteU16LE(static_cast<std::uint16_t>(p.size()));
  for (const std::string& p : parts) w.WriteBytes(p);
  return w.ToString();
}

// A complete answer event over the bytes (which must outlive it).
inline CommEvent AnswerEvent(const std::string& bytes, std::int32_t handle = 0) {
  CommEvent e;
  e.handle = handle;
  e.code = comm_event::kAnswer;
  e.state = comm_event::kAnswerComplete;
  e.totalLength = static_cast<std::int32_t>(bytes.size());
  e.receivedLength = e.totalLength;
  e.answer = reinterpret_cast<const std::byte*>(bytes.data());
  return e;
}

// One answer as a window received it.
struct Received {
  std::string window;
  platform::WParam flag = 0;
  std::string bytes;
};

// A window that records "ORV Comm Data" into a shared log under its name; it answers
// "Compile Data" (5, 0) with `monitoring`.
class RecordingWindow : public platform::Window {
 public:
  RecordingWindow(std::string name, std::vector<Received>& log) : m_name(std::move(name)), m_log(log) {}
  int monitoring = 0;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam,
                              platform::LParam lParam) override {
    if (message == frame::CommDataMessage()) {
      const auto* e = reinterpret_cast<const CommEvent*>(lParam);
      m_log.push_back({m_name, wParam, e && e->answer ? std::string(reinterpret_cast<const char*>(e->answer), e->totalLength) : std::string()});
      return 1;
    }
    if (message == frame::CompileDataMessage() && wParam == 5) return monitoring;
    return platform::Window::OnMessage(message, wParam, lParam);
  }

 private:
  std::string m_name;
  std::vector<Received>& m_log;
};

}  // namespace roadtest
