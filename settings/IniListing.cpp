#include "settings/IniListing.h"

#include "platform/FileBytes.h"
#include "platform/ProfileDocument.h"

namespace settings {
namespace {

constexpr std::size_t kMaxValueBytes = 1023;

bool ReadIniDocument(const std::string& file, platform::ProfileDocument& document) {
  std::string bytes;
  if (platform::ReadWholeFile(file, bytes) != platform::FileReadResult::kOk || bytes.empty()) return false;
  document = platform::ProfileDocument(bytes);
  return true;
}

// Cuts a UTF-8 text to at most `limit` bytes without splitting a character.
std::string CutUtf8(std::string text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

}  // namespace

int ListIniSections(const std::string& file, std::vector<std::string>& sections) {
  platform::ProfileDocument document;
  if (ReadIniDocument(file, document)) {
    for (std::string& name : document.SectionNames()) sections.push_back(std::move(name));
  }
  return static_cast<int>(sections.size());
}

int ListIniKeys(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                std::vector<std::string>* values) {
  platform::ProfileDocument document;
  if (ReadIniDocument(file, document)) {
    for (auto& [key, value] : document.Entries(section)) {
      keys.push_back(key);
      if (values != nullptr) values->push_back(CutUtf8(value, kMaxValueBytes));
    }
  }
  return static_cast<int>(keys.size());
}

}  // namespace settings
