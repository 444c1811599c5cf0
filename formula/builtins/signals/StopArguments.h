#pragma once
// The two leading arguments of every stop-line body: which line it gives, and the bar it starts at.

#include <cstddef>

namespace formula {

inline constexpr std::size_t kSelector = 0;
inline constexpr std::size_t kStartBar = 1;

}  // namespace formula
