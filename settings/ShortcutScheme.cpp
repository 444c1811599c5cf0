// The shortcut scheme file (little-endian; strings as archive strings):
//   header      32-bit 0, 32-bit 1, two reserved 32-bit words (written as 0, not checked)
//   entries     32-bit count; per entry: kind (i32), page name, typed code, modifier flags (u16),
//               key code (u16)
//   typed codes 32-bit count; per pair: typed code, kind (i32)
//   chords      32-bit count; per pair: chord (u32, key code << 16 | flags), kind (i32)

#include <utility>

#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"
#include "settings/ShortcutTables.h"
#include "settings/ShortcutTablesInternal.h"

namespace settings {

namespace {

constexpr std::uint32_t kHeaderWords[] = {0, 1, 0, 0};

bool LoadTables(platform::Archive& archive) {
  std::uint32_t count = 0;
  if (!archive.ReadDword(count)) return false;
  // The count comes from the file: entries are read one by one, never allocated up front.
  for (std::uint32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<CShortcutEntry>();
    archive.ReadLong(entry->kind);
    archive.ReadString(entry->pageName);
    archive.ReadString(entry->typedCode);
    archive.ReadWord(entry->hotKey.flags);
    archive.ReadWord(entry->hotKey.keyCode);
    if (!archive.Ok()) return false;
    ShortcutEntryList().push_back(std::move(entry));
  }
  if (!archive.ReadDword(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string code;
    std::int32_t kind = 0;
    if (!archive.ReadString(code) || !archive.ReadLong(kind)) return false;
    shortcutdetail::AddTypedCodeIfAbsent(code, kind);
  }
  if (!archive.ReadDword(count)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t chord = 0;
    std::int32_t kind = 0;
    if (!archive.ReadDword(chord) || !archive.ReadLong(kind)) return false;
    shortcutdetail::AddChordIfAbsent(chord, kind);
  }
  return true;
}

bool StoreTables(platform::Archive& archive) {
  const std::vector<std::unique_ptr<CShortcutEntry>>& entries = ShortcutEntryList();
  archive.WriteDword(static_cast<std::uint32_t>(entries.size()));
  for (const std::unique_ptr<CShortcutEntry>& entry : entries) {
    archive.WriteLong(entry->kind);
    archive.WriteString(entry->pageName);
    archive.WriteString(entry->typedCode);
    archive.WriteWord(entry->hotKey.flags);
    archive.WriteWord(entry->hotKey.keyCode);
  }
  archive.WriteDword(static_cast<std::uint32_t>(shortcutdetail::TypedCodeItems().size()));
  for (const auto& [code, kind] : shortcutdetail::TypedCodeItems()) {
    archive.WriteString(code);
    archive.WriteLong(kind);
  }
  archive.WriteDword(static_cast<std::uint32_t>(shortcutdetail::ChordItems().size()));
  for (const auto& [chord, kind] : shortcutdetail::ChordItems()) {
    archive.WriteDword(chord);
    archive.WriteLong(kind);
  }
  return archive.Ok();
}

}  // namespace

bool SerializeShortcutTables(platform::Archive& archive) {
  return archive.IsLoading() ? LoadTables(archive) : StoreTables(archive);
}

int LoadSaveShortcutScheme(const std::string& path, int loadFlag) {
  if (loadFlag == 1) ResetShortcutTables();
  if (loadFlag != 0) {
    // A damaged file is kept as it is: it is the user's, and it may be mended or replaced.
    platform::Archive archive = platform::Archive::LoadFile(path);
    if (!archive.Ok()) return 0;
    std::uint32_t header = 0;
    for (std::size_t i = 0; i < std::size(kHeaderWords); ++i) {
      if (!archive.ReadDword(header)) return 0;
    }
    return SerializeShortcutTables(archive) ? 1 : 0;
  }
  platform::Archive archive;
  for (const std::uint32_t word : kHeaderWords) archive.WriteDword(word);
  if (!SerializeShortcutTables(archive)) return 0;
  return archive.SaveToFile(path) ? 1 : 0;
}

std::string ShortcutSchemePath(std::string_view schemeName) {
  if (schemeName.empty() || schemeName == "." || schemeName == ".." ||
      schemeName.find_first_of("/\\") != std::string_view::npos || schemeName.find('\0') != std::string_view::npos) {
    return {};
  }
  return foundation::GetPathByKind(foundation::path_kind::kKeyboard) + std::string(schemeName);
}

}  // namespace settings
