#pragma once
// Cutting a text into its parts at a separator, in the two ways the settings and answer texts need.

#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Empties parts, then cuts text at every occurrence of separator (from the left, without
// overlap) and appends each piece, empty ones included. The piece after the last separator is
// always appended: a trailing separator gives an empty last part, an empty text one empty part.
// An empty separator cuts nothing (the whole text is the one part). Returns the number of parts.
int SplitString(std::string_view text, std::string_view separator, std::vector<std::string>& parts);

// Like SplitString, except that a separator at the very end adds no empty last part and an empty
// text gives no part. Returns 0 and leaves parts untouched when text or separator is empty.
int SplitFields(std::string_view text, std::vector<std::string>& parts, std::string_view separator);

}  // namespace foundation
