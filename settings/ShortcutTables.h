#pragma once
// The keyboard command table: a few quote-page commands (kinds 0 to 15) bound to hot keys and to
// short codes typed into the keyboard entry. Three process-wide tables hold it: the list of
// entries (the rows of the settings list and of the scheme file), the map from typed code to kind
// and the map from key chord to kind. The maps keep their keys in the order they were first
// entered, which is the order a scheme file lists them in. User-interface thread only.

#include <QtCore/Qt>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Archive;
}

namespace settings {

// Modifier bits of a hot key and of the low word of a key chord.
inline constexpr std::uint16_t kHotKeyCtrl = 0x08;
inline constexpr std::uint16_t kHotKeyShift = 0x04;
inline constexpr std::uint16_t kHotKeyAlt = 0x10;

// The answer of a key that no command is bound to.
inline constexpr std::int32_t KeyCommandNotHandled = 2147483647;
inline constexpr int kShortcutKindCount = 16;

struct ShortcutHotKey {
  std::uint16_t flags = 0;    // kHotKey* bits
  std::uint16_t keyCode = 0;  // a virtual-key code

  bool IsEmpty() const { return flags == 0 && keyCode == 0; }
  // "Ctrl+", "Shift+", "Alt+" for the bits set, then the key name; empty for an empty hot key.
  std::string ToText() const;
  // Reads the text written by ToText: the pieces between "+" signs; "Ctrl", "Shift" and "Alt"
  // (letter case aside) set their bits; the last piece names the key unless it is one of those
  // words (then the key is 0).
  void FromText(std::string_view text);
  bool operator==(const ShortcutHotKey&) const = default;
};

// One row of the table; owned by the entry list.
struct CShortcutEntry {
  std::int32_t kind = -1;
  std::string pageName;
  std::string typedCode;
  ShortcutHotKey hotKey;
};

// Key names: '0'-'9' and 'A'-'Z' themselves, F1-F12, keypad 1-9 and the keypad operators as the
// character of code - 0x30; anything else an empty text.
std::string FormatKeyName(std::uint16_t keyCode);
std::string FormatFunctionKeyName(std::uint16_t keyCode);
// "F1"-"F12" (letter case aside) give 0x70-0x7B; a single lower-case letter gives its key (the
// upper-case letter); any other text the value of its first byte, 0 when empty.
std::uint16_t ParseKeyName(std::string_view text);

// Key chords: the key code in the high word, the modifier bits in the low word.
std::uint32_t MakeKeyChord(std::uint16_t keyCode, Qt::KeyboardModifiers modifiers);
// The chord of a key with the modifiers held down at the time of the call.
std::uint32_t GetCurrentKeyChord(std::uint16_t keyCode);

// The three tables.
std::vector<std::unique_ptr<CShortcutEntry>>& ShortcutEntryList();
// The kind bound to a typed code (exact text) or a chord; nothing when none is.
std::optional<std::int32_t> FindTypedCodeCommand(std::string_view typedCode);
std::optional<std::int32_t> FindChordCommand(std::uint32_t chord);
// The kind of a word typed into the keyboard entry: its exact typed code, else the first whose
// typed code differs from it only in the case of ASCII letters; nothing for an empty word.
std::optional<std::int32_t> FindTypedWord(std::string_view word);
std::size_t TypedCodeCommandCount();
std::size_t ChordCommandCount();

void SetTypedCodeCommand(std::string_view typedCode, std::int32_t kind);
void SetChordCommand(std::uint16_t flags, std::uint16_t keyCode, std::int32_t kind);
// Binds the entry's typed code and hot key, those that are not empty.
void RegisterShortcutEntry(const CShortcutEntry* entry);
// Empties the maps and the entry list. Run before a scheme is loaded and at exit.
void ResetShortcutTables();

// The settings list of the table: a row per entry with the page name, the hot key text (column 1)
// and the typed code (column 2), each row carrying its entry.
class ShortcutListControl {
 public:
  virtual ~ShortcutListControl() = default;
  virtual int RowCount() const = 0;
  // Appends a row with its text (column 0), image and entry; returns its index.
  virtual int AppendRow(std::string_view text, int image, CShortcutEntry* entry) = 0;
  virtual void SetCellText(int row, int column, std::string_view text) = 0;
  virtual CShortcutEntry* EntryAt(int row) const = 0;
};

// Fills the list from the entry list, creating the nine default entries (kinds 0-8) first when
// the entry list is empty. Nothing for a null list.
void FillShortcutList(ShortcutListControl* list);
// Makes the bindings those of the list's rows: both maps are emptied and every row's entry is
// bound again, in row order, so a typed code or hot key cleared in the list is bound no more.
// Nothing for a null list.
void ApplyShortcutList(ShortcutListControl* list);

// Reads (loading archive) or writes (storing archive) the three tables in the scheme file's
// layout after its header. Loading appends entries and keeps the first kind of a key that comes
// twice; false when the archive ends early or is damaged (what was read before stays).
bool SerializeShortcutTables(platform::Archive& archive);

// Loads (loadFlag 1: after a reset of the tables; any other non-zero: into them) or saves
// (loadFlag 0) a scheme file. 1 on success; 0 when the file cannot be read or is damaged (the
// file is left as it is) or cannot be written (the old file stays whole).
int LoadSaveShortcutScheme(const std::string& path, int loadFlag);

// The scheme file of a scheme name in the folder of path kind 16 ("Keyboard/"); empty when the
// name is not a plain file name.
std::string ShortcutSchemePath(std::string_view schemeName);

}  // namespace settings
