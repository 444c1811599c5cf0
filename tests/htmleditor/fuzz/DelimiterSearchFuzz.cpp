// The delimited search over any text, delimiters, start position and mode: it stays within the
// text, answers a part that is where it says, and an innermost part holds no further opening.
//
// Input: a flags byte (bit 0 balanced, bit 1 ignore case, bit 2 content only, bit 3 a mode out of
// range), a start position byte (offset by 8, so -8..247), the lengths of the two delimiters (low
// 3 bits each), the delimiters, then the text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "htmleditor/DelimiterSearch.h"

namespace {

std::string LowerForFuzz(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4 || size > 64 * 1024) return 0;
  const unsigned flags = data[0];
  const int start = static_cast<int>(data[1]) - 8;
  const std::size_t openSize = data[2] & 7u;
  const std::size_t closeSize = data[3] & 7u;
  if (size < 4 + openSize + closeSize) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  htmleditor::DelimiterSearch search;
  search.startDelimiter = std::string(bytes.substr(4, openSize));
  search.endDelimiter = std::string(bytes.substr(4 + openSize, closeSize));
  search.startPosition = start;
  search.mode = ((flags & 1u) != 0 ? htmleditor::DelimiterSearch::kBalanced : htmleditor::DelimiterSearch::kInnermost) |
                ((flags & 2u) != 0 ? htmleditor::DelimiterSearch::kIgnoreCase : 0) | ((flags & 8u) != 0 ? 4 : 0);
  const bool contentOnly = (flags & 4u) != 0;
  const std::string_view text = bytes.substr(4 + openSize + closeSize);

  std::string result = "unchanged";
  const bool usable = search.IsUsable();
  const bool found = htmleditor::FindDelimited(text, search, result, contentOnly);
  if (found && !usable) __builtin_trap();
  if (!found) {
    if (result != "unchanged") __builtin_trap();
    return 0;
  }
  const bool ignoreCase = (flags & 2u) != 0;
  const std::string work = ignoreCase ? LowerForFuzz(text) : std::string(text);
  const std::string open = ignoreCase ? LowerForFuzz(search.startDelimiter) : search.startDelimiter;
  const std::string close = ignoreCase ? LowerForFuzz(search.endDelimiter) : search.endDelimiter;
  if (search.foundStart < 0 || search.foundEnd < search.foundStart ||
      static_cast<std::size_t>(search.foundEnd) > work.size()) {
    __builtin_trap();
  }
  const auto begin = static_cast<std::size_t>(search.foundStart);
  const auto end = static_cast<std::size_t>(search.foundEnd);
  if (result != work.substr(begin, end - begin)) __builtin_trap();
  // The opening stands where the part says, at or after the start position.
  const std::size_t opening = contentOnly ? begin - open.size() : begin;
  if (contentOnly && begin < open.size()) __builtin_trap();
  if (work.compare(opening, open.size(), open) != 0) __builtin_trap();
  if (static_cast<int>(opening) < (start < 0 ? 0 : start)) __builtin_trap();
  if (!contentOnly && (result.size() < close.size() || result.compare(result.size() - close.size(), close.size(), close) != 0)) {
    __builtin_trap();
  }
  // An innermost part: no opening begins between the one found and its closing (a closing that
  // overlaps the opening leaves an empty part that says nothing of where the closing was).
  if ((flags & 1u) == 0 && !(contentOnly && begin == end)) {
    const std::size_t closing = contentOnly ? end : end - close.size();
    const std::size_t next = work.find(open, opening + 1);
    if (next != std::string::npos && next < closing) __builtin_trap();
  }
  return 0;
}
