// The loopback information server's reader of forward packets and its answers, on the input and on
// each of its prefixes: no read past the request, and an answer only for a request read whole.

#include <cstddef>
#include <cstdint>
#include <span>

#include "tools/quoteserver/InfoAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const quoteserver::InfoAnswers answers("", "通知");
  const auto request = std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size);
  const std::size_t prefixes = size <= 1024 ? size : 0;
  for (std::size_t n = 0; n <= prefixes; ++n) {
    const std::span<const std::byte> cut = n == prefixes ? request : request.first(n);
    quoteserver::InfoRequest read;
    const bool whole = quoteserver::ReadInfoRequest(cut, read);
    const std::size_t answered = answers.Answer(cut).size();
    if (whole != (answered > 0)) __builtin_trap();
    if (whole && read.header.bodyLength > cut.size()) __builtin_trap();
  }
  return 0;
}
