#pragma once
// A small stand-in for the system registry: the profile file "Registry.ini" in the settings
// folder ("Setting/" of the program folder). A key path such as "Software\Maker\Program" under
// a root becomes the section "CurrentUser/Software/Maker/Program"; a value name is a key
// of that section ("@" for the key's unnamed value). DWORD values are kept as decimal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class RegistryRoot { kCurrentUser, kLocalMachine };

// The file that holds the values.
std::string RegistryFilePath();

// The section that a key path maps to ('\' and '/' separate levels; empty levels are dropped).
std::string RegistrySection(RegistryRoot root, std::string_view keyPath);

std::optional<std::string> RegistryReadString(RegistryRoot root, std::string_view keyPath,
                                              std::string_view valueName);
bool RegistryWriteString(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                         std::string_view value);

// A DWORD value; nothing when it is missing or not a number.
std::optional<std::uint32_t> RegistryReadDword(RegistryRoot root, std::string_view keyPath,
                                               std::string_view valueName);
bool RegistryWriteDword(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                        std::uint32_t value);

bool RegistryDeleteValue(RegistryRoot root, std::string_view keyPath, std::string_view valueName);

}  // namespace platform
