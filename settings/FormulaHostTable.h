#pragma once
// The formula host table: the one record of pointers through which the formula library and the
// program share their data. It is a plain C record so that the library reads it without knowing
// any class of this program; the objects it points to are opaque to this library where they
// belong to the formula library. Once built it holds 12 entries, in the order of the indexes
// below; entries 7 to 11 are what the child frame's start-up passes to the builder.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {

enum FormulaHostEntry {
  kHostFormulaMap = 0,      // the published formula map (void*, a name map of the formula library)
  kHostSecondMap = 1,       // the second published map, used by the formula library only
  kHostBuiltinMap = 2,      // the built-in functions under their upper-case names
  kHostNotify = 3,          // FormulaNotifyFunction
  kHostDataSource = 4,      // the formula runtime's data source installed in the configuration
  kHostLineColors = 5,      // std::vector<settings::CColorItem*>*: the 23 indicator-line colours
  kHostIconList = 6,        // settings::CFocusImageList*: the formula icons
  kHostColumnTable = 7,     // the address of the column-property table pointer (ColumnPropertyTablePointer)
  kHostAllocate = 8,        // foundation::HostAllocateFunction
  kHostFree = 9,            // foundation::HostFreeFunction
  kHostFinanceFields = 10,  // the address of the finance field-name map pointer
  kHostCallback = 11,       // FormulaHostCallbackFunction
  kHostEntryCount = 12
};

typedef struct FormulaHostTable {
  std::int32_t count;                   // entries filled; 0 until built
  void* entries[kHostEntryCount];
} FormulaHostTable;

// Entry 3: what the formula library tells the program about a formula (the two middle words are
// not read).
typedef int (*FormulaNotifyFunction)(void* formula, std::intptr_t unused1, std::intptr_t unused2,
                                     char code);
// Entry 11: the host commands of the formula library.
typedef std::intptr_t (*FormulaHostCallbackFunction)(std::int32_t command, std::intptr_t argument);

int FormulaNotify(void* formula, std::intptr_t unused1, std::intptr_t unused2, char code);
}

namespace settings {

class CSysConfig;

// What the configuration needs of the formula library's objects. shell/StartupFormula.cpp
// installs the formula library's at start-up; until then formula look-ups find nothing and the
// published maps are not made.
// Expressions are the compiled formulas; value nodes are what the maps store.
struct FormulaLibraryHooks {
  std::function<void*()> createNameMap;
  std::function<void(void* map)> destroyNameMap;
  // The value node stored under the name with the key character of the kind; null when none.
  std::function<void*(void* map, const std::string& name, std::uint8_t kind)> lookupByKind;
  // The node's usable expression (null for a node without one); the expression or the node itself.
  std::function<void*(void* valueNode)> expressionOf;
  std::function<void*(void* valueNode)> expressionOrSelf;
  // The expression's map of output values.
  std::function<void*(void* expression)> valueMapOf;
  std::function<std::uint8_t(const void* expression)> kindOf;
  std::function<std::string(const void* expression)> nameOf;
  // The kind's key character followed by the name.
  std::function<std::string(const void* expression)> fullNameOf;
  std::function<void(void* expression, std::uint32_t bits)> setStyle;
  std::function<void(void* expression, std::uint32_t bits)> clearStyle;
  // The expression's style word and description.
  std::function<std::uint32_t(const void* expression)> styleOf;
  std::function<std::string(const void* expression)> descriptionOf;
  // The value nodes of a map in the order they were added.
  std::function<std::vector<void*>(void* map)> nodesOf;
};

void InstallFormulaLibraryHooks(const FormulaLibraryHooks& hooks);
const FormulaLibraryHooks& GetFormulaLibraryHooks();

// Fills the table once: the three maps, FormulaNotify, the data source, the line colours and the
// icon list, then each extra pointer up to the first null. A table that holds entries already
// stays as it is. Returns the number of entries.
int BuildFormulaHostTable(CSysConfig& config, std::initializer_list<void*> extras);

// The message shown when the formula icons cannot be loaded.
inline constexpr const char* kIconLoadFailedText = "图片装入不成功,和图片相关的显示将无法进行!";

// A formula of the published map by name (upper-cased) and kind; null when none.
void* FindFormula(std::string name, std::uint8_t kind);
// The found formula's map of output values; null when none.
void* FindFormulaValueMap(std::string name, std::uint8_t kind);

}  // namespace settings
