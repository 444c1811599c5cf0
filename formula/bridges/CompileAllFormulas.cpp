#include "formula/bridges/CompileAllFormulas.h"

#include <memory>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/bridges/ExpValueOperations.h"
#include "foundation/ProgramPaths.h"
#include "platform/Archive.h"

namespace formula {
namespace {

// The fewest bytes a stored entry takes: an empty name and the node's kind byte.
constexpr std::size_t kMinEntryBytes = 2;

struct StoredEntry {
  const std::string* name;
  CExpValue* node;
};

// The entries of the set that are formula nodes, in the set's order; an object that the map no
// longer holds under its key (an earlier definition kept in the order) is left out.
std::vector<StoredEntry> EntriesToStore(const CFormulaNameMap& set) {
  std::vector<StoredEntry> entries;
  for (const CFormulaNameMap::Entry& entry : set.Ordered()) {
    if (entry.object == nullptr || set.Lookup(entry.key) != entry.object) continue;
    if (auto* node = dynamic_cast<CExpValue*>(entry.object)) entries.push_back({&entry.key, node});
  }
  return entries;
}

std::int32_t StoreSet(CFormulaNameMap& set, const std::string& path, const FormulaSetEntryHook& hook) {
  if (set.GetCount() == 0) return 0;
  const std::vector<StoredEntry> entries = EntriesToStore(set);
  platform::Archive archive;
  archive.WriteLong(static_cast<std::int32_t>(entries.size()));
  for (const StoredEntry& entry : entries) {
    archive.WriteString(*entry.name);
    if (!SerializeNode(archive, *entry.node)) return 0;
    if (hook) hook(entry.node, archive, kFormulaSetStored);
  }
  return archive.SaveToFile(path) ? 1 : 0;
}

std::int32_t LoadSet(CFormulaNameMap& set, const std::string& path, std::vector<std::string>* names,
                     const FormulaSetNotify& notify, const FormulaSetEntryHook& hook) {
  platform::Archive archive = platform::Archive::LoadFile(path);
  if (!archive.Ok()) return 0;
  std::int32_t count = 0;
  if (!archive.ReadLong(count) || count < 0 || count > kMaxFormulaSetEntries ||
      static_cast<std::size_t>(count) > archive.Remaining() / kMinEntryBytes) {
    return 0;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    auto node = std::make_unique<CExpValue>();
    auto formula = std::make_unique<CExpression>();
    CExpression* made = formula.get();
    node->SetTarget(std::move(formula));
    std::string name;
    if (!archive.ReadString(name)) return 0;
    made->SetName(name);
    if (!SerializeNode(archive, *node)) return 0;
    if (names != nullptr) names->push_back(name);
    // An entry of the same name is replaced; its node is deleted.
    CExpValue* stored = node.release();
    set.Add(name, stored);
    if (notify && made->TestStyle(kFormulaStyleUserSet) != 0) notify(stored, 0, 0, kFormulaSetLoaded);
    if (hook) hook(stored, archive, kFormulaSetLoaded);
    if (!archive.Ok()) return 0;
  }
  return 1;
}

}  // namespace

std::string DefaultCompileFilePath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + "CompileFile.exp";
}

std::int32_t CompileAllFormulas(std::int32_t store, CFormulaNameMap* set, std::vector<std::string>* names,
                                const std::string* fileName, const FormulaSetNotify& notify,
                                const FormulaSetEntryHook& hook) {
  if (set == nullptr) return 0;
  const std::string path = fileName != nullptr && !fileName->empty() ? *fileName : DefaultCompileFilePath();
  return store != 0 ? StoreSet(*set, path, hook) : LoadSet(*set, path, names, notify, hook);
}

}  // namespace formula
