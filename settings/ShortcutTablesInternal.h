#pragma once
// Shared by the keyboard command table and its scheme file only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace settings::shortcutdetail {

// The pairs of the two maps in their order.
const std::vector<std::pair<std::string, std::int32_t>>& TypedCodeItems();
const std::vector<std::pair<std::uint32_t, std::int32_t>>& ChordItems();
// Loading: a key already present keeps its kind.
void AddTypedCodeIfAbsent(const std::string& code, std::int32_t kind);
void AddChordIfAbsent(std::uint32_t chord, std::int32_t kind);

}  // namespace settings::shortcutdetail
