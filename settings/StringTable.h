#pragma once
// Texts of the program's string table by id, and the application-profile values addressed by
// string ids. The resource layer installs the full table; the few ids that the configuration
// itself reads are known here.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// Ids of the string table read by the configuration.
inline constexpr int kStringSystemSection = 30549;     // "system"
inline constexpr int kStringDefBigCodeKey = 30551;     // "DefBigCode"
inline constexpr int kStringColorTemplateKey = 30552;  // "ColorTempl.cfg"
inline constexpr int kStringFontTemplateKey = 30553;   // "FontTempl.cfg"

// The text of a string id; none when the id has no text.
std::optional<std::string> LoadStringText(int id);
// Installs the program's string table (an empty function leaves only the known ids). The start-up
// installs LoadProgramString; until then only the known ids have texts.
using StringTableLookup = std::function<std::optional<std::string>(int id)>;
void InstallStringTableLookup(StringTableLookup lookup);

// The text of an id in the program's own string table, res/StringTable.txt, which is built into
// the program; none when the id has no line there. Read once, on first use; safe on any thread.
std::optional<std::string> LoadProgramString(int id);

// Application-profile values whose section and key texts come from the string table. Each gives
// 0, "" or false when a string id has no text.
int GetProfileIntById(int sectionId, int keyId, int defaultValue);
int GetProfileIntByIdKey(int sectionId, std::string_view key, int defaultValue);
bool WriteProfileIntById(int sectionId, int keyId, int value);
bool WriteProfileIntByIdKey(int sectionId, std::string_view key, int value);
std::string GetProfileStringById(int sectionId, int keyId, std::string_view defaultText);
std::string GetProfileStringByIdKey(int sectionId, std::string_view key, std::string_view defaultText);
bool WriteProfileStringById(int sectionId, int keyId, std::string_view value);
bool WriteProfileStringByIdKey(int sectionId, std::string_view key, std::string_view value);

}  // namespace settings
