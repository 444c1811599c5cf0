// The test quote server's answers to arbitrary request packets (combined packets nested, code
// lists with any count): no read past the request, no unbounded answer.

#include <cstddef>
#include <cstdint>

#include "tools/quoteserver/QuoteAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quoteserver::QuoteAnswers answers;
  std::vector<foundation::StockCode> watch;
  const auto request = std::span<const std::byte>(reinterpret_cast<const std::byte*>(data), size);
  std::size_t total = 0;
  for (const std::string& answer : answers.Answer(request, watch)) total += answer.size();
  if (total > 64 * 1024 * 1024) __builtin_trap();
  if (!watch.empty()) answers.Push(watch, 1);
  return 0;
}
