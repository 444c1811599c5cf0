#pragma once
// A name map of formula objects: a map from key text to object together with the list of the
// objects in the order they were added. The published formula sets, a formula's parameters and
// variables and the built-in registry are such maps. The map does not own its objects: the
// owner frees them with FreeNameMapValues (the registry and the formulas do so themselves).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/compiler/FormulaObject.h"

namespace formula {

class CFormulaNameMap {
 public:
  struct Entry {
    std::string key;
    FormulaObject* object;
  };

  CFormulaNameMap() = default;
  CFormulaNameMap(const CFormulaNameMap&) = delete;
  CFormulaNameMap& operator=(const CFormulaNameMap&) = delete;

  FormulaObject* Lookup(const std::string& key) const;
  bool Contains(const std::string& key) const { return m_map.count(key) != 0; }
  // Maps key to object, replacing (and destroying) an object held under the key before; the new
  // object goes to the end of the ordered list.
  void Add(const std::string& key, FormulaObject* object);
  // Maps key to a definition's value; a value held under key before stays alive as the new
  // value's latest earlier definition (and stays in the ordered list). The new value goes to the
  // end of the ordered list. A null value changes nothing.
  void AddDefinition(const std::string& key, class CValue* value);
  // Maps key to object only; the ordered list is not touched. False when the key exists.
  bool SetAt(const std::string& key, FormulaObject* object);
  // Takes the key out of the map (the object stays in the ordered list and alive).
  bool RemoveKey(const std::string& key);
  // Takes object out of the ordered list.
  void RemoveFromOrder(const FormulaObject* object);
  // The value slot of key, creating an empty entry.
  FormulaObject*& Slot(const std::string& key);

  std::int32_t GetCount() const { return static_cast<std::int32_t>(m_map.size()); }
  // The objects with the keys they were added under, in the order of adding.
  const std::vector<Entry>& Ordered() const { return m_order; }
  // The object at that position of the ordered list, or null.
  FormulaObject* GetOrderedAt(std::int32_t index) const;
  // Every key with its object, in no particular order.
  const std::unordered_map<std::string, FormulaObject*>& Entries() const { return m_map; }
  // Destroys the objects held under the keys (each object owns its own earlier definitions) and
  // empties map and list.
  void DeleteAll();

 private:
  std::unordered_map<std::string, FormulaObject*> m_map;
  std::vector<Entry> m_order;
};

// The key character of a formula kind: 1 '1', 4 '2', 2 '3', 8 '4', 17 '5', 16 '6'; any other
// value is the character itself (0: no key character).
char KindToChar(std::uint8_t kind);
// The key of a formula of that kind: its key character followed by the name, or the bare name.
std::string FormulaKey(const std::string& name, std::uint8_t kind);

FormulaObject* LookupNamedObject(const CFormulaNameMap* map, const std::string& key);
FormulaObject* LookupFormulaByKind(const CFormulaNameMap* map, const std::string& name, std::uint8_t kind);
// Tries the key characters '1' to '6', then the bare name; an empty name only the empty key.
FormulaObject* LookupFormulaAnyKind(const CFormulaNameMap* map, const std::string& name);
void RemoveFormulaByKind(CFormulaNameMap* map, const std::string& name, std::uint8_t kind);
class CExpression;
// Removes the entry of name under the formula's kind, or under the bare name without formula.
void RemoveFormula(CFormulaNameMap* map, const std::string& name, const CExpression* formula);
// Stores formula under its full name (under the empty name when name is empty); null and no
// change when the key exists or there is no formula.
FormulaObject* AddFormula(CFormulaNameMap* map, const std::string& name, CExpression* formula);
FormulaObject*& GetNameMapSlot(CFormulaNameMap* map, const std::string& key);
// Destroys the objects and empties the map; with deleteMap also destroys the map (returns null).
CFormulaNameMap* FreeNameMapValues(CFormulaNameMap* map, bool deleteMap);
// Full-width letters and digits in ASCII, blanks trimmed at both ends, upper case.
std::string NormaliseFormulaName(const std::string& text);

}  // namespace formula
