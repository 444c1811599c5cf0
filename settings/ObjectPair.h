#pragma once
// ObjectPair: a text and a pointer-sized value kept together: a list row's text with its item value,
// or a range entry (a market type, -1 for a sector named by the text, -2 for one instrument named
// by its code text).

#include <cstdint>
#include <string>

namespace settings {

struct ObjectPair {
  std::string text;
  std::intptr_t value = 0;
};

}  // namespace settings
