#pragma once
// A whole named formula set (formula name to formula node) kept as one archive file and restored
// as a unit: "CompileFile.exp" in the settings folder unless the caller names another file. The
// file holds the number of entries, then per entry the name, the node in its archive form and
// whatever the caller's entry hook writes for it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Archive;
}

namespace formula {

class CExpValue;
class CFormulaNameMap;

// Codes handed to the callbacks.
inline constexpr std::int32_t kFormulaSetLoaded = 43;
inline constexpr std::int32_t kFormulaSetStored = 45;

// Told of every loaded formula that is in the user's indicator list: (node, 0, 0, code 43).
using FormulaSetNotify = std::function<void(CExpValue* node, std::int32_t, std::int32_t, std::int32_t code)>;
// Called for every entry with the archive just behind the entry: code 45 while storing (it may
// write the caller's data of the entry), 43 while loading (it reads them again).
using FormulaSetEntryHook = std::function<void(CExpValue* node, platform::Archive& archive, std::int32_t code)>;

// The default file, "CompileFile.exp" in the settings folder.
std::string DefaultCompileFilePath();

// Most entries a formula set file may bring.
inline constexpr std::int32_t kMaxFormulaSetEntries = 1000000;

// store non-zero: writes every entry of the set whose object is a formula node (in the set's
// order) to the file, whole or not at all. 1 when written; 0 for an empty set or when the file
// could not be written.
// store zero: reads the file into the set. Each entry gets a new node with a new formula named
// after the entry; an entry of a name the set holds replaces it (the old node is deleted). names
// receives every name read, in file order. 1 when the whole file was read; 0 when it cannot be
// opened (the set unchanged) or is malformed (the entries before the fault stay in the set).
// The set does not own its nodes: whoever owns the set frees them (FreeNameMapValues).
std::int32_t CompileAllFormulas(std::int32_t store, CFormulaNameMap* set, std::vector<std::string>* names,
                                const std::string* fileName, const FormulaSetNotify& notify = {},
                                const FormulaSetEntryHook& hook = {});

}  // namespace formula
