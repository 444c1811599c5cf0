#include "commands/UserRecordRequest.h"

#include <algorithm>
#include <array>
#include <limits>

#include "childframe/RequestSender.h"
#include "childframe/RequestTag.h"
#include "foundation/CommManager.h"
#include "foundation/PacketTypes.h"
#include "platform/ByteWriter.h"

namespace commands {
namespace {

constexpr std::size_t kUserTextBytes = 64;
constexpr std::size_t kSecondTextOffset = 64;
constexpr int kQuoteConnectionKind = 1;
constexpr std::uint32_t kSendFlags = 2;

// Writes a zero-terminated GBK field at the offset, cut where the record ends.
void WriteUserText(std::span<std::byte> record, std::size_t offset, std::string_view text) {
  if (offset >= record.size()) return;
  const std::size_t width = std::min(kUserTextBytes, record.size() - offset);
  platform::ByteWriter writer(record.subspan(offset, width));
  writer.WriteGbkText(text, width, platform::ByteWriter::TextField::kTerminated);
}

bool IsRecordLength(std::size_t bytes) {
  return bytes % 8 == 0 && bytes / 8 <= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
}

// Sends a built request on the quote connection and wipes it.
int SendAndWipe(std::vector<std::byte>& packet) {
  if (packet.empty()) return 0;
  const int sent = childframe::SendRequestPacket(packet, kSendFlags, kQuoteConnectionKind);
  std::fill(packet.begin(), packet.end(), std::byte{0});
  return sent;
}

}  // namespace

std::vector<std::byte> BuildRecordRequest(std::span<const std::byte> record, std::uint16_t value, std::int8_t tag,
                                          std::uint32_t key) {
  if (!IsRecordLength(record.size())) return {};
  foundation::RequestHeader head;
  head.type = kUserRecordRequestType;
  head.tag = tag;
  head.key = key;
  head.count = static_cast<std::int16_t>(record.size() / 8);
  head.reserved = value;
  platform::ByteWriter writer;
  head.Write(writer);
  writer.WriteBytes(record);
  writer.WriteZeros(kUserRecordExtraBytes - kUserRecordHeadBytes);
  return writer.TakeBytes();
}

std::vector<std::byte> BuildUserRecordRequest(std::span<std::byte> record, std::uint16_t value, std::int8_t tag,
                                              const SignedInUser& user) {
  if (!IsRecordLength(record.size())) return {};
  WriteUserText(record, 0, user.name);
  WriteUserText(record, kSecondTextOffset, user.secondText);
  return BuildRecordRequest(record, value, tag, kUserRecordRequestKey);
}

int SendUserRecordRequest(std::span<std::byte> record, std::uint16_t value, const SignedInUser& user) {
  if (foundation::GetCommManager().FindByKind(kQuoteConnectionKind) == nullptr) return 0;
  std::vector<std::byte> packet = BuildUserRecordRequest(record, value, childframe::AdvanceRequestTag(1), user);
  return SendAndWipe(packet);
}

int SendPasswordChangeRequest(std::span<const std::byte, kPasswordChangeRecordBytes> record, std::uint32_t key) {
  if (foundation::GetCommManager().FindByKind(kQuoteConnectionKind) == nullptr) return 0;
  std::array<std::byte, kPasswordChangeRequestBytes - kUserRecordExtraBytes> padded{};
  std::copy(record.begin(), record.end(), padded.begin());
  std::vector<std::byte> packet = BuildRecordRequest(padded, 0, childframe::AdvanceRequestTag(1), key);
  std::fill(padded.begin(), padded.end(), std::byte{0});
  return SendAndWipe(packet);
}

}  // namespace commands
