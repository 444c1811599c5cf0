#include "formula/compiler/CFormulaNameMap.h"

#include <algorithm>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/CValue.h"
#include "formula/compiler/FullWidth.h"

namespace formula {

FormulaObject* CFormulaNameMap::Lookup(const std::string& key) const {
  const auto found = m_map.find(key);
  return found != m_map.end() ? found->second : nullptr;
}

void CFormulaNameMap::Add(const std::string& key, FormulaObject* object) {
  const auto found = m_map.find(key);
  if (found != m_map.end()) {
    FormulaObject* old = found->second;
    found->second = object;
    if (old != object) {
      RemoveFromOrder(old);
      delete old;
    } else {
      RemoveFromOrder(old);
    }
  } else {
    m_map.emplace(key, object);
  }
  m_order.push_back({key, object});
}

void CFormulaNameMap::AddDefinition(const std::string& key, CValue* value) {
  if (value == nullptr) return;
  const auto found = m_map.find(key);
  if (found != m_map.end()) {
    auto* old = dynamic_cast<CValue*>(found->second);
    if (old != nullptr && old != value) {
      value->AddChild(std::unique_ptr<CValue>(old));
    } else if (old == nullptr && found->second != nullptr) {
      // Not a value node: it cannot become an earlier definition, so it is replaced.
      RemoveFromOrder(found->second);
      delete found->second;
    }
    found->second = value;
  } else {
    m_map.emplace(key, value);
  }
  m_order.push_back({key, value});
}

bool CFormulaNameMap::SetAt(const std::string& key, FormulaObject* object) {
  return m_map.emplace(key, object).second;
}

bool CFormulaNameMap::RemoveKey(const std::string& key) { return m_map.erase(key) != 0; }

void CFormulaNameMap::RemoveFromOrder(const FormulaObject* object) {
  const auto found =
      std::find_if(m_order.begin(), m_order.end(), [object](const Entry& entry) { return entry.object == object; });
  if (found != m_order.end()) m_order.erase(found);
}

FormulaObject*& CFormulaNameMap::Slot(const std::string& key) { return m_map[key]; }

FormulaObject* CFormulaNameMap::GetOrderedAt(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(m_order.size())) return nullptr;
  return m_order[static_cast<std::size_t>(index)].object;
}

void CFormulaNameMap::DeleteAll() {
  std::vector<FormulaObject*> objects;
  objects.reserve(m_map.size());
  for (const auto& [key, object] : m_map) {
    // The same object may sit under two keys; it is destroyed once.
    if (object != nullptr && std::find(objects.begin(), objects.end(), object) == objects.end()) {
      objects.push_back(object);
    }
  }
  m_map.clear();
  m_order.clear();
  for (FormulaObject* object : objects) delete object;
}

char KindToChar(std::uint8_t kind) {
  switch (kind) {
    case 1: return '1';
    case 4: return '2';
    case 2: return '3';
    case 8: return '4';
    case 17: return '5';
    case 16: return '6';
    default: return static_cast<char>(kind);
  }
}

std::string FormulaKey(const std::string& name, std::uint8_t kind) {
  const char key = KindToChar(kind);
  return key != '\0' ? std::string(1, key) + name : name;
}

FormulaObject* LookupNamedObject(const CFormulaNameMap* map, const std::string& key) {
  return map != nullptr ? map->Lookup(key) : nullptr;
}

FormulaObject* LookupFormulaByKind(const CFormulaNameMap* map, const std::string& name, std::uint8_t kind) {
  return LookupNamedObject(map, FormulaKey(name, kind));
}

FormulaObject* LookupFormulaAnyKind(const CFormulaNameMap* map, const std::string& name) {
  if (map == nullptr) return nullptr;
  if (name.empty()) return map->Lookup(name);
  for (char key : std::string_view("123456")) {
    if (FormulaObject* found = map->Lookup(std::string(1, key) + name)) return found;
  }
  return map->Lookup(name);
}

void RemoveFormulaByKind(CFormulaNameMap* map, const std::string& name, std::uint8_t kind) {
  if (map != nullptr) map->RemoveKey(FormulaKey(name, kind));
}

void RemoveFormula(CFormulaNameMap* map, const std::string& name, const CExpression* formula) {
  if (map == nullptr) return;
  map->RemoveKey(formula != nullptr ? FormulaKey(name, formula->GetKindByte()) : name);
}

FormulaObject* AddFormula(CFormulaNameMap* map, const std::string& name, CExpression* formula) {
  if (map == nullptr || formula == nullptr) return nullptr;
  const std::string key = !name.empty() ? formula->GetFullName() : name;
  if (!map->SetAt(key, formula)) return nullptr;
  return formula;
}

FormulaObject*& GetNameMapSlot(CFormulaNameMap* map, const std::string& key) { return map->Slot(key); }

CFormulaNameMap* FreeNameMapValues(CFormulaNameMap* map, bool deleteMap) {
  if (map == nullptr) return nullptr;
  map->DeleteAll();
  if (deleteMap) {
    delete map;
    return nullptr;
  }
  return map;
}

std::string NormaliseFormulaName(const std::string& text) {
  std::string_view view(text);
  auto blankAt = [&view](std::size_t pos) -> std::size_t {
    if (pos >= view.size()) return 0;
    const char c = view[pos];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
    return view.substr(pos).starts_with(kFullWidthSpace) ? kFullWidthSpace.size() : 0;
  };
  while (std::size_t n = blankAt(0)) view.remove_prefix(n);
  for (;;) {
    if (!view.empty() && (view.back() == ' ' || view.back() == '\t' || view.back() == '\r' || view.back() == '\n')) {
      view.remove_suffix(1);
    } else if (view.ends_with(kFullWidthSpace)) {
      view.remove_suffix(kFullWidthSpace.size());
    } else {
      break;
    }
  }
  return NormaliseWord(view);
}

}  // namespace formula
