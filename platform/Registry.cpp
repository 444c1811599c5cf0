#include "platform/Registry.h"

#include <charconv>

#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace platform {
namespace {

std::string_view RootName(RegistryRoot root) {
  return root == RegistryRoot::kLocalMachine ? "LocalMachine" : "CurrentUser";
}

std::string_view ValueKey(std::string_view valueName) {
  return valueName.empty() ? std::string_view("@") : valueName;
}

}  // namespace

std::string RegistryFilePath() { return ProgramFolder() + "Setting/Registry.ini"; }

std::string RegistrySection(RegistryRoot root, std::string_view keyPath) {
  std::string section(RootName(root));
  std::size_t pos = 0;
  while (pos <= keyPath.size()) {
    std::size_t end = keyPath.find_first_of("\\/", pos);
    if (end == std::string_view::npos) end = keyPath.size();
    if (end > pos) {
      section += '/';
      section += keyPath.substr(pos, end - pos);
    }
    pos = end + 1;
  }
  return section;
}

std::optional<std::string> RegistryReadString(RegistryRoot root, std::string_view keyPath,
                                              std::string_view valueName) {
  return ReadProfileValue(RegistryFilePath(), RegistrySection(root, keyPath), ValueKey(valueName));
}

bool RegistryWriteString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view value) {
  return WriteProfileString(RegistryFilePath(), RegistrySection(root, keyPath), ValueKey(valueName),
                            value);
}

std::optional<std::uint32_t> RegistryReadDword(RegistryRoot root, std::string_view keyPath,
                                               std::string_view valueName) {
  const std::optional<std::string> text = RegistryReadString(root, keyPath, valueName);
  if (!text || text->empty()) return std::nullopt;
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

bool RegistryWriteDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                        std::uint32_t value) {
  return RegistryWriteString(root, keyPath, valueName, std::to_string(value));
}

bool RegistryDeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName) {
  return DeleteProfileKey(RegistryFilePath(), RegistrySection(root, keyPath), ValueKey(valueName));
}

}  // namespace platform
