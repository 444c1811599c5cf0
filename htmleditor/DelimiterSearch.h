#pragma once
// A search for the part of a text between an opening and a closing delimiter: the innermost pair,
// or the pair whose inner openings are all closed (balanced), optionally ignoring the case of
// ASCII letters. The table clean-up finds a start tag's attribute text with it. Pure functions,
// safe on any thread.

#include <string>
#include <string_view>

namespace htmleditor {

// The record of one search: what to look for, where to start and how, and where the result was.
struct DelimiterSearch {
  // The low 16 bits of `mode`.
  static constexpr int kInnermost = 1;
  static constexpr int kBalanced = 2;
  // The high 16 bits of `mode`.
  static constexpr int kIgnoreCase = 2 << 16;

  std::string startDelimiter;
  std::string endDelimiter;
  // Where the result begins and where it ends (exclusive), or -1.
  int foundStart = -1;
  int foundEnd = -1;
  // Where the search begins; below 0 counts as 0, but -1 makes the record unusable.
  int startPosition = 0;
  // kInnermost or kBalanced, with kIgnoreCase added to ignore case; -1 makes the record unusable.
  int mode = -1;

  // Back to the values of a new record.
  void Reset() { *this = DelimiterSearch(); }
  // Both delimiters given, a start position other than -1 and a mode of innermost or balanced.
  bool IsUsable() const;
};

// Finds the delimited part of `text` as `search` asks. With `contentOnly` the result lies between
// the delimiters, else it includes them. On success `result` receives the part (in lower case when
// the case is ignored), `search` its start and end, and the answer is true. False, with nothing
// changed, for an empty text, an unusable record or a delimiter that does not occur; false, with the
// found positions -1, when a balanced search finds no closing for every opening.
bool FindDelimited(std::string_view text, DelimiterSearch& search, std::string& result, bool contentOnly);

}  // namespace htmleditor
