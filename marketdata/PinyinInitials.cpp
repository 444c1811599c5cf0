#include "marketdata/PinyinInitials.h"

#include <shared_mutex>
#include <unordered_map>

#include "foundation/TextSplit.h"
#include "marketdata/DataFolders.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace marketdata {

using namespace foundation;

namespace {

constexpr std::size_t kFormBytes = 4;

// A character's key: its byte, or lead byte * 256 + trail byte.
using CharKey = std::uint16_t;

struct InitialsTable {
  std::shared_mutex mutex;
  std::unordered_map<CharKey, std::string> letters;  // the initials of each character, in order
};

InitialsTable& Table() {
  static InitialsTable table;
  return table;
}

bool HasTopBit(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// The key and byte count of the character at position (position < text size).
CharKey ReadChar(std::string_view gbk, std::size_t position, std::size_t& bytes) {
  const auto first = static_cast<unsigned char>(gbk[position]);
  if (position + 1 < gbk.size() && HasTopBit(gbk[position]) && HasTopBit(gbk[position + 1])) {
    bytes = 2;
    return static_cast<CharKey>(first << 8 | static_cast<unsigned char>(gbk[position + 1]));
  }
  bytes = 1;
  return first;
}

bool KeyOfCharacter(std::string_view gbk, CharKey& key) {
  if (gbk.empty() || gbk.size() > 2) return false;
  std::size_t bytes = 0;
  key = ReadChar(gbk, 0, bytes);
  return bytes == gbk.size();
}

}  // namespace

void LoadPinyinAbbreviations() {
  std::unordered_map<CharKey, std::string> letters;
  const std::string path = datafolders::FolderOfKind(datafolders::kSettingFolder) + "pyjc.dat";
  if (platform::IsRegularFile(path)) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      const std::string name(1, letter);
      const std::string value = platform::ReadProfileString(path, name, name, "");
      if (value.empty()) continue;
      std::vector<std::string> parts;
      SplitString(value, ",", parts);
      for (const std::string& part : parts) {
        // An empty element names no character (it comes from a doubled or trailing comma).
        CharKey key = 0;
        if (!KeyOfCharacter(platform::Utf8ToGbk(part), key)) continue;
        std::string& known = letters[key];
        if (known.find(letter) == std::string::npos) known += letter;
      }
    }
  }
  std::unique_lock lock(Table().mutex);
  Table().letters = std::move(letters);
}

void ClearPinyinTable() {
  std::unique_lock lock(Table().mutex);
  Table().letters.clear();
}

std::vector<std::string> GetCharInitials(std::string_view gbk, std::size_t& position) {
  std::vector<std::string> initials;
  if (position >= gbk.size()) return initials;
  std::size_t bytes = 0;
  const CharKey key = ReadChar(gbk, position, bytes);
  position += bytes;
  std::shared_lock lock(Table().mutex);
  const auto it = Table().letters.find(key);
  if (it == Table().letters.end()) return initials;
  for (char letter : it->second) initials.emplace_back(1, letter);
  return initials;
}

PinyinAbbreviation BuildPinyinAbbreviationGbk(std::string_view gbk, std::size_t length) {
  PinyinAbbreviation out{};
  gbk = gbk.substr(0, std::min(length, gbk.size()));

  // The initials of each character in order (null: not listed).
  std::vector<const std::string*> chars;
  std::shared_lock lock(Table().mutex);
  const auto& table = Table().letters;
  for (std::size_t position = 0; position < gbk.size();) {
    std::size_t bytes = 0;
    const CharKey key = ReadChar(gbk, position, bytes);
    position += bytes;
    const auto it = table.find(key);
    chars.push_back(it != table.end() && !it->second.empty() ? &it->second : nullptr);
  }

  // Form 1, counting the many-reading characters met on the way (at most 2).
  std::size_t written = 0;
  int manyReadings = 0;
  for (const std::string* letters : chars) {
    if (written == kFormBytes) break;
    if (letters == nullptr) continue;
    out[written++] = letters->front();
    if (letters->size() >= 2 && manyReadings < 2) ++manyReadings;
  }
  if (manyReadings >= 1) {
    written = 0;
    for (const std::string* letters : chars) {
      if (written == kFormBytes) break;
      if (letters != nullptr) out[kFormBytes + written++] = letters->back();
    }
  }
  if (manyReadings == 2) {
    for (int form = 0; form < 2; ++form) {
      const std::size_t base = kFormBytes * static_cast<std::size_t>(2 + form);
      written = 0;
      bool firstMany = true;
      for (const std::string* letters : chars) {
        if (written == kFormBytes) break;
        if (letters == nullptr) continue;
        char letter = letters->front();
        if (letters->size() >= 2) {
          // Form 3: the first many-reading character its first reading, later ones their second;
          // form 4 the other way round.
          const bool second = (form == 0) ? !firstMany : firstMany;
          letter = (*letters)[second ? 1 : 0];
          firstMany = false;
        }
        out[base + written++] = letter;
      }
    }
  }
  return out;
}

PinyinAbbreviation BuildPinyinAbbreviation(std::string_view utf8, std::size_t length) {
  return BuildPinyinAbbreviationGbk(platform::Utf8ToGbk(utf8), length);
}

std::string AbbreviationText(const PinyinAbbreviation& abbreviation) {
  std::size_t n = abbreviation.size();
  while (n > 0 && abbreviation[n - 1] == '\0') --n;
  return std::string(abbreviation.data(), n);
}

}  // namespace marketdata
