#pragma once
// Texts that a server sends for the user to read: refusal reasons, status lines and notices. A
// window lays such a text out whole and at once, and a server may send a megabyte of it, so every
// one is cut to a few hundred characters before anything shows or keeps it.

#include <cstddef>
#include <string>
#include <string_view>

namespace foundation {

// The most characters of a server text that the user is shown.
inline constexpr std::size_t kServerTextChars = 300;

// The text when it has at most maxChars characters (UTF-8; a byte that starts no valid character
// counts as one); otherwise its first maxChars characters followed by "…". Never cuts a character.
std::string BoundServerText(std::string_view text, std::size_t maxChars = kServerTextChars);

}  // namespace foundation
