#pragma once
// Profile (INI) files with the platform's rules: a file holds sections of key=value lines;
// sections and keys match without regard to ASCII case; a missing file, section or key reads as
// the caller's default and creates nothing; writing creates the file and its folders; values
// lose surrounding blanks and one pair of enclosing quotes. Text is UTF-8 here and GBK on disk.
//
// Every function is safe on any thread. Parsed files are cached by path and re-read when the
// file changes on disk (modification time, size or identity), so repeated reads are cheap.
// Writes replace the file whole (temporary file and rename).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// The value of a key, or nothing when the file, section or key is missing.
std::optional<std::string> ReadProfileValue(const std::string& path, std::string_view section,
                                            std::string_view key);

// The value of a key, or `defaultValue` when the file, section or key is missing.
std::string ReadProfileString(const std::string& path, std::string_view section,
                              std::string_view key, std::string_view defaultValue);

// The integer value of a key, or `defaultValue` when the key is missing or its value empty. The
// value is read as the platform does: optional sign, decimal digits or "0x" and hex digits, up
// to the first other character; text without digits gives 0; the result wraps to 32 bits.
int ReadProfileInt(const std::string& path, std::string_view section, std::string_view key,
                   int defaultValue);
int ParseProfileInt(std::string_view text);

// Section names in file order (each once); empty when the file is missing.
std::vector<std::string> ReadProfileSectionNames(const std::string& path);
// Key names of a section in file order; empty when the file or section is missing.
std::vector<std::string> ReadProfileKeyNames(const std::string& path, std::string_view section);
// (key, value) pairs of a section in file order.
std::vector<std::pair<std::string, std::string>> ReadProfileSection(const std::string& path,
                                                                   std::string_view section);

// Sets a key's value, creating folders, file and section as needed. False when the file
// could not be written or read, or when a text cannot be held by a profile line (a section
// with ']' or a line break, a key with '=' or a line break, a value with a line break).
bool WriteProfileString(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view value);
// Removes a key (a null value in the platform's terms). Nothing is created when the file is
// missing; true unless the file could not be read or written.
bool DeleteProfileKey(const std::string& path, std::string_view section, std::string_view key);
// Removes a section with all its keys (a null key in the platform's terms).
bool DeleteProfileSection(const std::string& path, std::string_view section);

// Forgets every cached file (the next read parses from disk).
void ClearProfileCache();

// Whether the file is there but no profile: a damaged one (zero bytes or other control bytes in
// it, larger than a profile can be, or lines that are no profile's; see
// ProfileDocument::LooksDamaged). A missing or empty file is not damaged.
bool IsDamagedProfileFile(const std::string& path);

}  // namespace platform
