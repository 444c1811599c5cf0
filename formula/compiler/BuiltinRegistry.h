#pragma once
// The registry of the formula language's built-in functions: one CFunExpresion per upper-case
// name, in a name map that the compiler resolves function names through. RegisterBuiltins fills
// it with the fixed table of names, parameter counts, numbers, categories and style bits; the
// bodies come from the body table, into which the built-in and bridge libraries register their
// bodies at start-up, before the registry is filled. Names that share a body (C and CLOSE, ANY and
// EXIST, ...) are bound to the body registered under the first name.

#include <cstdint>
#include <span>
#include <string>

#include "formula/compiler/BuiltinBody.h"
#include "formula/compiler/CFormulaNameMap.h"

namespace formula {

class CFunExpresion;

// Registers (or replaces) the body of a built-in under its upper-case name. Any thread.
void RegisterBuiltinBody(const std::string& name, BuiltinBody body);
// The body registered under name, or null.
BuiltinBody FindBuiltinBody(const std::string& name);
// The name whose body a built-in uses ("CLOSE" for "C"); empty for the built-ins without body.
std::string BuiltinBodyName(const std::string& name);

// Registers the first table, then (RegisterBuiltinsPart2) the second, into registry.
void RegisterBuiltins(CFormulaNameMap& registry);
void RegisterBuiltinsPart2(CFormulaNameMap& registry);

// A registry that owns its entries.
class BuiltinRegistry : public CFormulaNameMap {
 public:
  BuiltinRegistry() = default;
  ~BuiltinRegistry() { DeleteAll(); }
  // Fills the registry (RegisterBuiltins).
  void Fill() { RegisterBuiltins(*this); }
  // The entry of a name in any letter case, or null.
  CFunExpresion* Find(const std::string& name) const;
};

// The function categories: 19 rows of name and number, from 0 "所有" to 26 "其他".
struct CNameIdPair {
  const char* name;
  std::int32_t id;
};
std::span<const CNameIdPair> FunctionCategoryTable();

}  // namespace formula
