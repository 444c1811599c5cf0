#pragma once
// Run-time class records: each class that pages create or load by name carries one record with
// its name, object size, schema and base record, and the process keeps a table of the records by
// class name. A class without a record of its own answers with its parent's (it does not override
// GetRuntimeClass), so IsKindOf and creation by name follow the nearest recorded ancestor.
//
// Records are constant data defined next to their class; a class enters the table with
// RegisterRuntimeClass at static initialisation of its own source file. The table is thread-safe;
// objects are created on the calling thread.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class CObject;

struct CRuntimeClass {
  const char* className = nullptr;
  std::size_t objectSize = 0;
  std::uint32_t schema = 0;
  const CRuntimeClass* base = nullptr;  // null only for CObject's own record
  CObject* (*create)() = nullptr;       // null for a class that cannot be made by name

  // A new object of the class, owned by the caller; null when the class cannot be made by name.
  CObject* CreateObject() const { return create != nullptr ? create() : nullptr; }
  // Whether this record is `other` or one of its descendants.
  bool IsDerivedFrom(const CRuntimeClass* other) const;
};

// The root of every object with a run-time class record.
class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const { return &kRuntimeClass; }
  // Whether the object's class is the record's class or derives from it.
  bool IsKindOf(const CRuntimeClass* record) const;
  // The class name of the object's record.
  const char* ClassName() const { return GetRuntimeClass()->className; }

  static const CRuntimeClass kRuntimeClass;
};

// The creator that a record of a default-constructible class names.
template <class T>
CObject* CreateByDefault() {
  return new T;
}

// The record of class T with base record `base`, made by default construction.
template <class T>
constexpr CRuntimeClass MakeRuntimeClass(const char* name, const CRuntimeClass* base,
                                         std::uint32_t schema = 0) {
  return CRuntimeClass{name, sizeof(T), schema, base, &CreateByDefault<T>};
}

// Enters a record in the process table under its class name. false (nothing changed) for a null
// record, one without a name, or a name that another record holds already.
bool RegisterRuntimeClass(const CRuntimeClass* record);
// The record registered under the class name (exact spelling), or null.
const CRuntimeClass* FindRuntimeClass(std::string_view className);
// A new object of the class registered under the name; null for an unknown name or a class that
// cannot be made by name.
std::unique_ptr<CObject> CreateObjectByName(std::string_view className);
// A new object of the named class, only when that class is `root` or derives from it (a page that
// loads views must not make a chart object of a name it reads); null otherwise.
std::unique_ptr<CObject> CreateObjectByName(std::string_view className, const CRuntimeClass* root);
// Every registered record, in registration order.
std::vector<const CRuntimeClass*> RegisteredRuntimeClasses();

}  // namespace platform
