#pragma once
// FinanceItemNames: the one table of the captions of the 39 finance items, by item number 1-39
// (the position of the item's value in a finance record). Every chart of the finance graphics is
// captioned from this table. A number outside 1-39 has no caption.

#include <string_view>

namespace pages {

struct FinanceItemNames {
  static constexpr int kFirst = 1;
  static constexpr int kLast = 39;
  // The caption of item n; empty for a number outside 1-39.
  static std::string_view Caption(int n);
};

}  // namespace pages
