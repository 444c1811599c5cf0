#pragma once
// Listing the sections and keys of an INI file, as the function palette fills its lists.

#include <string>
#include <vector>

namespace settings {

// Appends every section name of the file, in file order; the array's count. A missing or empty
// file adds nothing.
int ListIniSections(const std::string& file, std::vector<std::string>& sections);

// Appends every key of the section to `keys` and, when `values` is given, each key's value (at
// most 1023 bytes) to it; the key array's count. A missing or empty file adds nothing.
int ListIniKeys(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values = nullptr);

}  // namespace settings
