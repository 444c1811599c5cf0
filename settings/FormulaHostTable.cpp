#include "settings/FormulaHostTable.h"

#include <QtCore/QString>

#include "platform/MessageBox.h"
#include "settings/CFocusImageList.h"
#include "settings/CSysConfig.h"

namespace settings {
namespace {

// Kept for the whole run: the maps may be released by objects that outlive function statics.
FormulaLibraryHooks& Hooks() {
  static auto* hooks = new FormulaLibraryHooks;
  return *hooks;
}

void DestroyNameMap(void* map) {
  if (map != nullptr && Hooks().destroyNameMap != nullptr) Hooks().destroyNameMap(map);
}

void Append(FormulaHostTable& table, void* entry) {
  if (table.count < kHostEntryCount) table.entries[table.count++] = entry;
}

// The formula named in map 0 by name and kind: the value node, or null.
void* FindFormulaNode(std::string name, std::uint8_t kind) {
  const FormulaLibraryHooks& hooks = Hooks();
  void* map = GetSysConfig()->FormulaMap(kHostFormulaMap);
  if (map == nullptr || hooks.lookupByKind == nullptr) return nullptr;
  return hooks.lookupByKind(map, QString::fromStdString(name).toUpper().toStdString(), kind);
}

}  // namespace

void InstallFormulaLibraryHooks(const FormulaLibraryHooks& hooks) { Hooks() = hooks; }

const FormulaLibraryHooks& GetFormulaLibraryHooks() { return Hooks(); }

int BuildFormulaHostTable(CSysConfig& config, std::initializer_list<void*> extras) {
  FormulaHostTable& table = config.m_hostTable;
  if (table.count > 0) return table.count;
  for (OpaqueObject& map : config.m_formulaMaps) {
    void* made = Hooks().createNameMap != nullptr ? Hooks().createNameMap() : nullptr;
    map = OpaqueObject(made, DestroyNameMap);
    Append(table, map.get());
  }
  Append(table, reinterpret_cast<void*>(&FormulaNotify));
  Append(table, config.m_dataSource.get());
  Append(table, &config.m_indicatorLineColors);
  config.m_formulaIcons = std::make_unique<CFocusImageList>();
  if (!config.m_formulaIcons->Load(QString::fromLatin1(CFormulaIconList::kResourcePath))) {
    platform::MessageBox(nullptr, kIconLoadFailedText);
  }
  Append(table, config.m_formulaIcons.get());
  for (void* extra : extras) {
    if (extra == nullptr) break;
    Append(table, extra);
  }
  return table.count;
}

void* FindFormula(std::string name, std::uint8_t kind) {
  void* node = FindFormulaNode(std::move(name), kind);
  if (node == nullptr || Hooks().expressionOf == nullptr) return nullptr;
  return Hooks().expressionOf(node);
}

void* FindFormulaValueMap(std::string name, std::uint8_t kind) {
  void* expression = FindFormula(std::move(name), kind);
  if (expression == nullptr || Hooks().valueMapOf == nullptr) return nullptr;
  return Hooks().valueMapOf(expression);
}

}  // namespace settings
