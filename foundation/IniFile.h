#pragma once
// Reading and writing settings files (INI, GBK on disk) by full path. A null file name is an
// empty `file`. Readers of a missing file return their failure result, leave their output as
// the caller set it and create nothing; writers create the file and its folders.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The integer readers' marker of a missing key: a key holding this value reads as missing.
inline constexpr int kMissingIniInt = -2147483647 - 1;

// out = the value, or `defaultText` for a missing key; true when out is not empty. A missing
// file returns false and leaves out untouched.
bool ReadIniString(std::string_view section, std::string_view key, std::string& out,
                   std::string_view file, std::string_view defaultText = "");

// The value when it is not empty, otherwise `defaultText`.
std::string ReadIniStringValue(std::string_view section, std::string_view key,
                               std::string_view defaultText, std::string_view file);

// True, with out = the value, when the key holds a value other than kMissingIniInt. A missing
// key (or the marker) sets out to 0 and returns false; a missing file leaves out untouched.
bool ReadIniInt(std::string_view section, std::string_view key, int& out, std::string_view file);

// The value of ReadIniInt when it succeeds, otherwise `defaultValue`.
int ReadIniIntDefault(std::string_view section, std::string_view key, int defaultValue,
                      std::string_view file);

// Writes a value; a null key removes the section, a null value removes the key. 1 on success;
// 0 for a null file name or when the file could not be written.
int WriteIniString(std::string_view section, std::optional<std::string_view> key,
                   std::optional<std::string_view> value, std::string_view file);
// Writes the integer as decimal text.
int WriteIniInt(std::string_view section, std::string_view key, int value, std::string_view file);

// The key names of a section (a null section: the section names of the file) in file order.
// Empties `out` first; 0 when the file is missing or empty, else 1.
int ReadIniKeyNames(std::optional<std::string_view> section, std::vector<std::string>& out,
                    std::string_view file);

// As ReadIniKeyNames, but the value of each key instead of its name (a null section still
// gives the section names).
int ReadIniSectionValues(std::optional<std::string_view> section, std::vector<std::string>& out,
                         std::string_view file);

}  // namespace foundation
