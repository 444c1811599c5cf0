// Frames cut out of arbitrary bytes, fed whole and in pieces: the decoder never reads past its
// input and both feeds agree.

#include <cstddef>
#include <cstdint>

#include "outside/Palomi/WireFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size);
  palomi::FrameDecoder whole;
  const auto wholeStatus = whole.Feed(bytes);
  palomi::FrameDecoder pieces;
  auto piecesStatus = palomi::FrameDecoder::Status::kOk;
  const std::size_t step = size > 0 ? 1 + data[0] % 13 : 1;
  for (std::size_t at = 0; at < size; at += step) {
    piecesStatus = pieces.Feed(bytes.subspan(at, std::min(step, size - at)));
  }
  if (wholeStatus != piecesStatus) __builtin_trap();
  while (whole.HasFrame()) {
    if (!pieces.HasFrame()) __builtin_trap();
    if (whole.Take().payload != pieces.Take().payload) __builtin_trap();
  }
  palomi::LoginRequest login;
  palomi::DecodeLoginRequest(bytes, login);
  return 0;
}
