#pragma once
// Small helpers that the information client, the login and page answers and the price alarms
// share: cutting a text at its first separator, key=value lines, lists of numbers, look-ups in
// string arrays and maps, and reading whole files and comment-stripped line files. They keep no
// state and may run on any thread. Texts are UTF-8 in memory; line files are GBK on disk.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Cuts text at the first separator: left is what comes before it, right what comes after; without
// the separator left is the whole text and right is empty. 0 (outputs untouched) when the text or
// the separator is empty, else 1.
int SplitAtFirst(std::string_view text, std::string_view separator, std::string& left, std::string& right);

// count copies of the character; empty for a count of 0 or less.
std::string FillBytes(char character, int count);

// The index of the first element at or after start that equals text without regard to ASCII letter
// case; -1 for an empty text, a start outside the array or no match.
int FindStringNoCase(std::span<const std::string> strings, std::string_view text, int start);

// The value of the first line "key=value" whose key equals `key` without regard to letter case: the
// text between the first and the second "=" (a line without "=" never matches). 1 with the value,
// or 0 with the value untouched.
int FindKeyValue(std::string_view key, std::string& value, std::span<const std::string> lines);
// The value read as a decimal integer (its leading digits, 0 for none); 0 when the key is absent.
// `value` receives the text as FindKeyValue gives it.
int GetKeyValueInt(std::string_view key, std::string& value, std::span<const std::string> lines);

// Reads every element as an unsigned decimal number into out (resized to the element count); an
// element that does not begin with a number, or one beyond 32 bits, gives 0xFFFFFFFF. 0 for an
// empty array, else 1.
int ParseUIntList(std::span<const std::string> strings, std::vector<std::uint32_t>& out);

// The key of the first entry (in key order) whose value equals `value`: 1 with the key, 0 for an
// empty map or no match; the key is set to -1 first.
int FindKeyByValue(std::int32_t value, std::int32_t& key, const std::map<std::int32_t, std::int32_t>& map);

// The file's bytes, up to `maxBytes`. 0 for an empty path, a missing, unreadable, empty or too
// large file, and when `buffer` already holds bytes (they are left alone); else 1.
int ReadWholeFile(std::string& buffer, const std::string& path, std::size_t maxBytes = std::size_t{64} << 20);

// Empties lines; reads the GBK file, cuts it at "\r\n" and drops every line that begins with ";" or
// the full-width "；". 1 when a line remains, else 0. When the file cannot be read and the default
// text is not empty, the file is written with the default text and the result is 0.
int ReadTextLines(std::vector<std::string>& lines, const std::string& path, std::string_view defaultText);

}  // namespace foundation
