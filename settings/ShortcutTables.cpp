#include "settings/ShortcutTables.h"

#include <QtGui/QGuiApplication>
#include <unordered_map>
#include <utility>

#include "foundation/TextSplit.h"
#include "platform/ProfileDocument.h"
#include "settings/ShortcutTablesInternal.h"

namespace settings {
namespace {

// A map from key to command kind that keeps its keys in the order they were first entered.
template <typename Key>
class OrderedKindMap {
 public:
  std::optional<std::int32_t> Find(const Key& key) const {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return std::nullopt;
    return m_items[found->second].second;
  }
  void Set(const Key& key, std::int32_t kind) {
    const auto found = m_index.find(key);
    if (found != m_index.end()) {
      m_items[found->second].second = kind;
      return;
    }
    m_index.emplace(key, m_items.size());
    m_items.emplace_back(key, kind);
  }
  void AddIfAbsent(const Key& key, std::int32_t kind) {
    if (m_index.count(key) == 0) Set(key, kind);
  }
  void Clear() {
    m_items.clear();
    m_index.clear();
  }
  const std::vector<std::pair<Key, std::int32_t>>& Items() const { return m_items; }

 private:
  std::vector<std::pair<Key, std::int32_t>> m_items;
  std::unordered_map<Key, std::size_t> m_index;
};

struct ShortcutTableSet {
  std::vector<std::unique_ptr<CShortcutEntry>> entries;
  OrderedKindMap<std::string> typedCodes;
  OrderedKindMap<std::uint32_t> chords;
};

ShortcutTableSet& Tables() {
  static ShortcutTableSet tables;
  return tables;
}

constexpr std::string_view kDefaultPageNames[] = {
    "成交明细", "分价表", "上证领先", "深证领先", "日线/分时走势切换", "自选板块", "日线周期-操作", "日线周期+操作", "个股资料",
};
constexpr std::uint16_t kFirstFunctionKey = 0x70;
constexpr int kFunctionKeyCount = 12;

bool IsWord(std::string_view piece, std::string_view word) {
  return platform::FoldProfileName(piece) == platform::FoldProfileName(word);
}

}  // namespace

std::string FormatFunctionKeyName(std::uint16_t keyCode) {
  if (keyCode < kFirstFunctionKey || keyCode >= kFirstFunctionKey + kFunctionKeyCount) return {};
  return "F" + std::to_string(keyCode - kFirstFunctionKey + 1);
}

std::string FormatKeyName(std::uint16_t keyCode) {
  if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')) {
    return std::string(1, static_cast<char>(keyCode));
  }
  if (keyCode >= kFirstFunctionKey && keyCode < kFirstFunctionKey + kFunctionKeyCount) return FormatFunctionKeyName(keyCode);
  if (keyCode >= 0x61 && keyCode <= 0x6F) return std::string(1, static_cast<char>(keyCode - 0x30));
  return {};
}

std::uint16_t ParseKeyName(std::string_view text) {
  for (int i = 0; i < kFunctionKeyCount; ++i) {
    if (IsWord(text, "F" + std::to_string(i + 1))) return static_cast<std::uint16_t>(kFirstFunctionKey + i);
  }
  if (text.empty()) return 0;
  const auto first = static_cast<unsigned char>(text.front());
  // A letter names its key whatever its case; the lower-case codes are other keys (F1 to F12 among
  // them).
  if (text.size() == 1 && first >= 'a' && first <= 'z') return static_cast<std::uint16_t>(first - 'a' + 'A');
  return first;
}

std::string ShortcutHotKey::ToText() const {
  if (IsEmpty()) return {};
  std::string text;
  if ((flags & kHotKeyCtrl) != 0) text += "Ctrl+";
  if ((flags & kHotKeyShift) != 0) text += "Shift+";
  if ((flags & kHotKeyAlt) != 0) text += "Alt+";
  return text + FormatKeyName(keyCode);
}

void ShortcutHotKey::FromText(std::string_view text) {
  std::vector<std::string> pieces;
  foundation::SplitString(text, "+", pieces);
  flags = 0;
  bool lastIsModifier = false;
  for (const std::string& piece : pieces) {
    lastIsModifier = true;
    if (IsWord(piece, "Ctrl")) {
      flags |= kHotKeyCtrl;
    } else if (IsWord(piece, "Shift")) {
      flags |= kHotKeyShift;
    } else if (IsWord(piece, "Alt")) {
      flags |= kHotKeyAlt;
    } else {
      lastIsModifier = false;
    }
  }
  // A modifier word names no key: "Ctrl" alone is Ctrl with no key, not Ctrl with 'C'.
  keyCode = lastIsModifier ? 0 : ParseKeyName(pieces.back());
}

std::uint32_t MakeKeyChord(std::uint16_t keyCode, Qt::KeyboardModifiers modifiers) {
  std::uint32_t low = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) low |= kHotKeyShift;
  if (modifiers.testFlag(Qt::AltModifier)) low |= kHotKeyAlt;
  if (modifiers.testFlag(Qt::ControlModifier)) low |= kHotKeyCtrl;
  return (static_cast<std::uint32_t>(keyCode) << 16) | low;
}

std::uint32_t GetCurrentKeyChord(std::uint16_t keyCode) {
  return MakeKeyChord(keyCode, QGuiApplication::queryKeyboardModifiers());
}

std::vector<std::unique_ptr<CShortcutEntry>>& ShortcutEntryList() { return Tables().entries; }

std::optional<std::int32_t> FindTypedCodeCommand(std::string_view typedCode) {
  return Tables().typedCodes.Find(std::string(typedCode));
}

std::optional<std::int32_t> FindChordCommand(std::uint32_t chord) { return Tables().chords.Find(chord); }

std::optional<std::int32_t> FindTypedWord(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (const std::optional<std::int32_t> exact = FindTypedCodeCommand(word)) return exact;
  const auto folded = [](unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; };
  for (const auto& [code, kind] : Tables().typedCodes.Items()) {
    if (code.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < code.size() && same; ++i) {
      same = folded(static_cast<unsigned char>(code[i])) == folded(static_cast<unsigned char>(word[i]));
    }
    if (same) return kind;
  }
  return std::nullopt;
}

std::size_t TypedCodeCommandCount() { return Tables().typedCodes.Items().size(); }

std::size_t ChordCommandCount() { return Tables().chords.Items().size(); }

void SetTypedCodeCommand(std::string_view typedCode, std::int32_t kind) { Tables().typedCodes.Set(std::string(typedCode), kind); }

void SetChordCommand(std::uint16_t flags, std::uint16_t keyCode, std::int32_t kind) {
  Tables().chords.Set((static_cast<std::uint32_t>(keyCode) << 16) | flags, kind);
}

void RegisterShortcutEntry(const CShortcutEntry* entry) {
  if (entry == nullptr) return;
  if (!entry->typedCode.empty()) SetTypedCodeCommand(entry->typedCode, entry->kind);
  if (!entry->hotKey.IsEmpty()) SetChordCommand(entry->hotKey.flags, entry->hotKey.keyCode, entry->kind);
}

void ResetShortcutTables() {
  ShortcutTableSet& tables = Tables();
  tables.typedCodes.Clear();
  tables.chords.Clear();
  while (!tables.entries.empty()) tables.entries.pop_back();
}

void FillShortcutList(ShortcutListControl* list) {
  if (list == nullptr) return;
  std::vector<std::unique_ptr<CShortcutEntry>>& entries = Tables().entries;
  if (entries.empty()) {
    for (std::size_t kind = 0; kind < std::size(kDefaultPageNames); ++kind) {
      auto entry = std::make_unique<CShortcutEntry>();
      entry->kind = static_cast<std::int32_t>(kind);
      entry->pageName = std::string(kDefaultPageNames[kind]);
      entries.push_back(std::move(entry));
    }
  }
  for (const std::unique_ptr<CShortcutEntry>& entry : entries) {
    const int row = list->AppendRow(entry->pageName, 0, entry.get());
    list->SetCellText(row, 1, entry->hotKey.ToText());
    list->SetCellText(row, 2, entry->typedCode);
  }
}

void ApplyShortcutList(ShortcutListControl* list) {
  if (list == nullptr) return;
  Tables().typedCodes.Clear();
  Tables().chords.Clear();
  for (int row = 0; row < list->RowCount(); ++row) RegisterShortcutEntry(list->EntryAt(row));
}

namespace shortcutdetail {

const std::vector<std::pair<std::string, std::int32_t>>& TypedCodeItems() { return Tables().typedCodes.Items(); }
const std::vector<std::pair<std::uint32_t, std::int32_t>>& ChordItems() { return Tables().chords.Items(); }
void AddTypedCodeIfAbsent(const std::string& code, std::int32_t kind) { Tables().typedCodes.AddIfAbsent(code, kind); }
void AddChordIfAbsent(std::uint32_t chord, std::int32_t kind) { Tables().chords.AddIfAbsent(chord, kind); }

}  // namespace shortcutdetail

}  // namespace settings
