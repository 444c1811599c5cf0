#include "settings/CommonFormulas.h"

#include <QtCore/QString>
#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/TextSplit.h"
#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "settings/FormulaHostTable.h"

namespace settings {
namespace {

// The slot outlives every static: the configuration object, destroyed at exit, empties it in its
// destructor, which may run after a slot of static storage would already be gone.
std::unique_ptr<CommonFormulaMap>& CommonMapSlot() {
  static auto* map = new std::unique_ptr<CommonFormulaMap>();
  return *map;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
             .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

// The plain name of the formula held by a value node; "" when it holds none.
std::string NameOfNode(void* node) {
  const FormulaLibraryHooks& hooks = GetFormulaLibraryHooks();
  if (node == nullptr || hooks.expressionOf == nullptr || hooks.nameOf == nullptr) return {};
  void* expression = hooks.expressionOf(node);
  return expression == nullptr ? std::string() : hooks.nameOf(expression);
}

// The expression of a value node for '+' and '-': null when none or not a technical indicator.
void* IndicatorOf(void* node) {
  const FormulaLibraryHooks& hooks = GetFormulaLibraryHooks();
  if (node == nullptr || hooks.expressionOrSelf == nullptr || hooks.kindOf == nullptr) return nullptr;
  void* expression = hooks.expressionOrSelf(node);
  if (expression == nullptr || hooks.kindOf(expression) != 1) return nullptr;
  return expression;
}

int AddCommonFormula(void* node) {
  const FormulaLibraryHooks& hooks = GetFormulaLibraryHooks();
  void* expression = IndicatorOf(node);
  if (expression == nullptr || hooks.fullNameOf == nullptr) return 1;
  const std::string name = hooks.fullNameOf(expression);
  if (hooks.setStyle != nullptr) hooks.setStyle(expression, kCommonFormulaStyle);
  CommonFormulaMap* map = GetCommonFormulaMap();
  if (!map->Contains(name)) map->SetAtOrdered(name, node);
  return 1;
}

int RemoveCommonFormula(void* node) {
  const FormulaLibraryHooks& hooks = GetFormulaLibraryHooks();
  void* expression = IndicatorOf(node);
  if (expression == nullptr || hooks.fullNameOf == nullptr) return 1;
  // The key is the name with the key character of the formula's kind.
  const std::string key = hooks.fullNameOf(expression);
  CommonFormulaMap* map = GetCommonFormulaMap();
  void* found = map->Lookup(key);
  if (found == nullptr) return 1;
  if (hooks.clearStyle != nullptr) hooks.clearStyle(expression, kCommonFormulaStyle);
  map->RemoveKey(key);
  map->RemoveFromOrder(found);
  return 1;
}

int RecordBottomIndicator(void* expression) {
  const FormulaLibraryHooks& hooks = GetFormulaLibraryHooks();
  if (expression == nullptr || hooks.kindOf == nullptr || hooks.nameOf == nullptr) return 0;
  if (hooks.kindOf(expression) != 1) return 0;
  const std::string name = hooks.nameOf(expression);
  const std::string path = GetProfileFilePath();
  const std::string stored = platform::ReadProfileString(path, kBottomIndicatorSection, kBottomIndicatorKey, "");
  std::string list;
  if (!stored.empty()) {
    std::vector<std::string> parts;
    foundation::SplitString(stored, ";", parts);
    for (const std::string& part : parts) {
      // The stored list ends with ";": its last part is empty and is not kept.
      if (part.empty() || EqualsIgnoringCase(part, name)) continue;
      list += part;
      list += ';';
    }
  }
  list += name;
  list += ';';
  platform::WriteProfileString(path, kBottomIndicatorSection, kBottomIndicatorKey, list);
  return 1;
}

}  // namespace

void CommonFormulaMap::SetAtOrdered(const std::string& name, void* value) {
  const auto found = m_map.find(name);
  if (found != m_map.end()) {
    RemoveFromOrder(found->second);
    m_map.erase(found);
  }
  m_map.emplace(name, value);
  if (!m_order) m_order.emplace();
  m_order->push_back(value);
}

void CommonFormulaMap::RemoveFromOrder(const void* value) {
  if (!m_order) return;
  std::erase(*m_order, value);
}

bool CommonFormulaMap::RemoveKey(const std::string& name) { return m_map.erase(name) != 0; }

void CommonFormulaMap::RemoveAllEntries() {
  m_map.clear();
  m_order.reset();
}

void* CommonFormulaMap::Lookup(const std::string& name) const {
  const auto found = m_map.find(name);
  return found == m_map.end() ? nullptr : found->second;
}

CommonFormulaMap* GetCommonFormulaMap() {
  std::unique_ptr<CommonFormulaMap>& map = CommonMapSlot();
  if (!map) map = std::make_unique<CommonFormulaMap>();
  return map.get();
}

void DestroyCommonFormulaMap() { CommonMapSlot().reset(); }

std::string GetCommonFormulaName(int index) {
  const CommonFormulaMap* map = CommonMapSlot().get();
  if (map == nullptr || !map->Order() || index < 0) return {};
  const std::vector<void*>& order = *map->Order();
  if (static_cast<std::size_t>(index) >= order.size()) return {};
  return NameOfNode(order[static_cast<std::size_t>(index)]);
}

std::string GetAdjacentCommonFormulaName(std::string_view current, bool forward) {
  const CommonFormulaMap* map = CommonMapSlot().get();
  if (map == nullptr || !map->Order() || map->Order()->empty()) return {};
  const std::vector<void*>& order = *map->Order();
  const std::size_t count = order.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = NameOfNode(order[i]);
    if (name.empty() || !EqualsIgnoringCase(name, current)) continue;
    const std::size_t next = forward ? (i + 1 == count ? 0 : i + 1) : (i == 0 ? count - 1 : i - 1);
    const std::string neighbour = NameOfNode(order[next]);
    if (!neighbour.empty()) return neighbour;
    break;
  }
  return NameOfNode(forward ? order.back() : order.front());
}

}  // namespace settings

extern "C" int FormulaNotify(void* formula, std::intptr_t, std::intptr_t, char code) {
  using namespace settings;
  if (code == 'e') return 0;
  GetCommonFormulaMap();
  switch (code) {
    case '+': return AddCommonFormula(formula);
    case '-': return RemoveCommonFormula(formula);
    case 'd':
      GetCommonFormulaMap()->RemoveAllEntries();
      return 1;
    case '&': return RecordBottomIndicator(formula);
    default: return 1;
  }
}
