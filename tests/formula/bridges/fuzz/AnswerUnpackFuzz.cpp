// Compressed server answers of any shape: the event's total length is the input's, or a length
// taken from the input's first byte, so that the length checks see consistent and inconsistent
// events alike. Nothing may crash, read past the input or allocate more than the bounds allow.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formula/bridges/ServerPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::byte> input(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  formula::AnswerEvent event;
  event.totalLength = (data[0] & 1) != 0 ? static_cast<std::int32_t>(input.size()) : data[0];
  event.receivedLength = event.totalLength;
  std::int32_t flag = -1;
  const std::span<const std::byte> answer = formula::UnpackServerPacket(input, &event, &flag);
  if (flag == 1 && answer.size() != event.answer.size()) __builtin_trap();
  return 0;
}
