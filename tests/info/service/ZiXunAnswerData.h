#pragma once
// Information-server answers as the dialogs receive them, built for the tests: a table body, the
// information header, the frame header and the optional "2003" prefix; and the values of a request
// the dialogs sent.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/InfoPackets.h"
#include "foundation/ZiXunSendQueue.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace info::zixun_test {

// "ncols 0x01 nrows 0x01 names... values..." (UTF-8).
inline std::string TableBody(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
  std::string body = std::to_string(columns.size()) + "\x01" + std::to_string(rows.size()) + "\x01";
  for (const std::string& column : columns) body += column + "\x01";
  for (const auto& row : rows) {
    for (const std::string& value : row) body += value + "\x01";
  }
  return body;
}

enum class Prefix { kNone, kRight, kWrongLength };

inline std::vector<std::byte> AnswerData(std::uint16_t function, const std::string& bodyUtf8, std::int32_t errorWord = 0,
                                         Prefix prefix = Prefix::kNone) {
  const std::string body = platform::Utf8ToGbk(bodyUtf8);
  foundation::ZiXunPacketHeader header;
  header.direction = 1;
  header.function = function;
  header.bodyLength = static_cast<std::uint32_t>(body.size());
  header.errorWord = errorWord;
  std::vector<std::byte> packet = header.Bytes();
  for (char c : body) packet.push_back(static_cast<std::byte>(c));
  const std::vector<std::byte> framed = foundation::WrapZiXunPacket(packet);
  if (prefix == Prefix::kNone) return framed;
  platform::ByteWriter w;
  w.WriteBytes(std::string_view("2003"));
  w.WriteU32LE(static_cast<std::uint32_t>(framed.size() + (prefix == Prefix::kWrongLength ? 3 : 0)));
  w.WriteBytes(framed);
  return w.TakeBytes();
}

// One request as it left: the function number and the values of its request text (UTF-8).
struct SentRequest {
  std::uint16_t function = 0;
  std::uint32_t token = 0;
  std::vector<std::string> names;
  std::vector<std::string> values;
};

// Collects what the information-server request queue sends while it lives; its clock moves on
// 100 ms at every look, so no request waits.
class SentRequests {
 public:
  SentRequests() {
    foundation::ZiXunSendQueue& queue = foundation::ZiXunSendQueue::Process();
    // The clock goes on from where the last collector left it, so the queue's spacing never holds
    // a request back; what an earlier test left waiting is dropped first.
    queue.SetClock([] {
      Now() += std::chrono::milliseconds(100);
      return Now();
    });
    queue.SetSender([](std::span<const std::byte>) {});
    while (queue.Waiting() > 0) queue.ReleaseDue();
    queue.SetSender([this](std::span<const std::byte> forward) { Take(forward); });
  }
  ~SentRequests() {
    foundation::ZiXunSendQueue::Process().SetSender({});
    foundation::ZiXunSendQueue::Process().SetClock({});
  }
  std::vector<SentRequest> requests;

  std::vector<SentRequest> OfFunction(std::uint16_t function) const {
    std::vector<SentRequest> out;
    for (const SentRequest& r : requests) {
      if (r.function == function) out.push_back(r);
    }
    return out;
  }
  std::string Value(const SentRequest& request, const std::string& name) const {
    for (std::size_t i = 0; i < request.names.size() && i < request.values.size(); ++i) {
      if (request.names[i] == name) return request.values[i];
    }
    return "<none>";
  }

 private:
  void Take(std::span<const std::byte> forward) {
    const std::size_t head = foundation::kInfoForwardHeadBytes;
    SentRequest request;
    foundation::ZiXunPacketHeader header;
    if (forward.size() < head || !header.Read(forward.subspan(head))) return;
    request.function = header.function;
    request.token = header.token;
    const std::span<const std::byte> text = forward.subspan(head + foundation::ZiXunPacketHeaderSize());
    const std::string utf8 = platform::GbkToUtf8(std::string(reinterpret_cast<const char*>(text.data()), text.size()));
    std::vector<std::string> fields;
    std::string field;
    for (char c : utf8) {
      if (c == '\x01') {
        fields.push_back(field);
        field.clear();
      } else {
        field += c;
      }
    }
    if (fields.size() >= 2) {
      const std::size_t n = std::stoul(fields[0]);
      for (std::size_t i = 0; i < n && 2 + i < fields.size(); ++i) request.names.push_back(fields[2 + i]);
      for (std::size_t i = 0; i < n && 2 + n + i < fields.size(); ++i) request.values.push_back(fields[2 + n + i]);
    }
    requests.push_back(request);
  }

  static std::chrono::steady_clock::time_point& Now() {
    static std::chrono::steady_clock::time_point now{};
    return now;
  }
};

}  // namespace info::zixun_test
