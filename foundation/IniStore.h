#pragma once
// Base of the small accessor objects bound to one settings file: integers, texts and binary
// records (kept as letter pairs, two letters a byte) by section and key. Each derived class
// names its file through GetFileName.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// Letter-pair text: each byte as two characters; reading gives byte = (first + 16 × second − 81)
// modulo 256 for each pair, up to the end of the text or a zero character.
std::vector<std::byte> DecodeLetterPairs(std::string_view text);

class CIniStore {
 public:
  // Values longer than this many bytes (in the file's code page) are cut when read.
  static constexpr std::size_t kMaxStringBytes = 4095;

  virtual ~CIniStore() = default;

  // The integer value, or the default.
  virtual int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
  // Writes the value as decimal text; 1 on success, 0 on failure.
  virtual int WriteInt(std::string_view section, std::string_view key, int value);
  // The text value, or the default.
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue = "") const;
  virtual int WriteString(std::string_view section, std::string_view key, std::string_view text);
  // Decodes a letter-pair value; 0 (and `data` emptied) when the value is missing or empty.
  virtual int ReadBinary(std::string_view section, std::string_view key,
                         std::vector<std::byte>& data) const;
  // Writes the bytes as letter pairs 'A' + low half, 'A' + high half of each byte.
  virtual int WriteBinary(std::string_view section, std::string_view key,
                          std::span<const std::byte> data);
  // The full path of the file.
  virtual std::string GetFileName() const = 0;

  // Every (key, value) of a section in file order, each value cut as ReadString cuts it: one
  // read of the file for a record of many keys.
  std::vector<std::pair<std::string, std::string>> ReadSection(std::string_view section) const;
  // A value cut to kMaxStringBytes bytes of the file's code page.
  static std::string BoundValue(std::string value);
};

}  // namespace foundation
