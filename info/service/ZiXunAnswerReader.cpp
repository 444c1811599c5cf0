#include "info/service/ZiXunAnswerReader.h"

#include <algorithm>

#include "foundation/OutsideRecords.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"

namespace info {
namespace {

std::string ZiXunTextFrom(std::span<const std::byte> bytes) {
  const std::string gbk(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A zero byte ends the text.
  return platform::GbkToUtf8(gbk.substr(0, gbk.find('\0')));
}

}  // namespace

bool ReadOwnZiXunData(const CommEvent* event, std::uint32_t token, std::span<const std::byte>& data) {
  if (event == nullptr || event->state != comm_event::kAnswerComplete || event->answer == nullptr ||
      event->totalLength <= 0) {
    return false;
  }
  const std::span<const std::byte> answer(event->answer, static_cast<std::size_t>(event->totalLength));
  std::uint32_t answerToken = 0;
  return foundation::ReadInfoForwardAnswer(answer, answerToken, data) && answerToken == token;
}

ZiXunAnswer ReadZiXunAnswer(std::span<const std::byte> data) {
  ZiXunAnswer answer;
  if (data.empty()) return answer;
  if (data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, reinterpret_cast<const std::byte*>("2003"))) {
    platform::ByteReader prefix(data);
    std::uint32_t announced = 0;
    if (data.size() < 8 || !prefix.Seek(4) || !prefix.ReadU32LE(announced)) return answer;
    data = data.subspan(8);
    answer.prefixMismatch = announced != data.size();
  }
  std::span<const std::byte> packet;
  std::string error;
  if (foundation::UnwrapZiXunAnswer(data, packet, error) != 0) return answer;
  foundation::ZiXunPacketHeader header;
  if (!header.Read(packet) || header.direction != 1 || static_cast<std::int32_t>(header.bodyLength) <= 0) {
    return answer;
  }
  answer.header = header;
  answer.packet = packet;
  if (header.function == foundation::kInfoNoticeFunction) {
    answer.kind = ZiXunAnswer::Kind::kNotice;
    if (header.errorWord < 0 && packet.size() > foundation::ZiXunNoticeLeadSize()) {
      answer.text = ZiXunTextFrom(packet.subspan(foundation::ZiXunNoticeLeadSize()));
    }
    return answer;
  }
  if (header.errorWord < 0) {
    answer.kind = ZiXunAnswer::Kind::kError;
    answer.text = ZiXunTextFrom(packet.subspan(foundation::ZiXunPacketHeaderSize()));
    return answer;
  }
  answer.kind = ZiXunAnswer::Kind::kTable;
  return answer;
}

}  // namespace info
