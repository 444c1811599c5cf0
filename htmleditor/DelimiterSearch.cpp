#include "htmleditor/DelimiterSearch.h"

#include <cstddef>

namespace htmleditor {
namespace {

std::string LowerAsciiForDelimiters(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The number of occurrences of `what` that begin after `after` and before `before`, each searched
// from the one before + 1; `last` receives the position of the last one counted.
int CountDelimitersBetween(const std::string& text, const std::string& what, std::size_t after, std::size_t before,
                           std::size_t& last) {
  int count = 0;
  for (std::size_t at = text.find(what, after + 1); at != std::string::npos && at < before;
       at = text.find(what, at + 1)) {
    ++count;
    last = at;
  }
  return count;
}

}  // namespace

bool DelimiterSearch::IsUsable() const {
  const int kind = mode & 0xFFFF;
  return !startDelimiter.empty() && !endDelimiter.empty() && startPosition != -1 &&
         (kind == kInnermost || kind == kBalanced);
}

bool FindDelimited(std::string_view text, DelimiterSearch& search, std::string& result, bool contentOnly) {
  if (text.empty() || !search.IsUsable()) return false;
  const bool ignoreCase = ((search.mode >> 16) & 0xFFFF) == 2;
  const std::string work = ignoreCase ? LowerAsciiForDelimiters(text) : std::string(text);
  const std::string open = ignoreCase ? LowerAsciiForDelimiters(search.startDelimiter) : search.startDelimiter;
  const std::string close = ignoreCase ? LowerAsciiForDelimiters(search.endDelimiter) : search.endDelimiter;

  const std::size_t from = search.startPosition < 0 ? 0 : static_cast<std::size_t>(search.startPosition);
  std::size_t s = work.find(open, from);
  if (s == std::string::npos) return false;
  std::size_t e = work.find(close, s + 1);
  if (e == std::string::npos) return false;

  if ((search.mode & 0xFFFF) == DelimiterSearch::kInnermost) {
    for (std::size_t next = work.find(open, s + 1); next != std::string::npos && next < e;
         next = work.find(open, s + 1)) {
      s = next;
    }
  } else {
    // Every opening met before the current closing needs a closing of its own after it.
    std::size_t counted = s;
    for (int openings = CountDelimitersBetween(work, open, counted, e, counted); openings > 0;
         openings = CountDelimitersBetween(work, open, counted, e, counted)) {
      for (int i = 0; i < openings; ++i) {
        e = work.find(close, e + 1);
        if (e == std::string::npos) {
          search.foundStart = -1;
          search.foundEnd = -1;
          return false;
        }
      }
    }
  }

  const std::size_t begin = contentOnly ? s + open.size() : s;
  // A closing that overlaps the opening leaves empty content at the opening's end.
  const std::size_t end = contentOnly ? (e < begin ? begin : e) : e + close.size();
  result = work.substr(begin, end - begin);
  search.foundStart = static_cast<int>(begin);
  search.foundEnd = static_cast<int>(end);
  return true;
}

}  // namespace htmleditor
