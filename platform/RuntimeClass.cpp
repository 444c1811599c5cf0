#include "platform/RuntimeClass.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

struct ClassTable {
  std::mutex mutex;
  std::unordered_map<std::string, const CRuntimeClass*> byName;
  std::vector<const CRuntimeClass*> inOrder;
};

// Built on first use, so that records of any source file may register during static start-up.
ClassTable& Table() {
  static ClassTable table;
  return table;
}

}  // namespace

const CRuntimeClass CObject::kRuntimeClass{"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* other) const {
  if (other == nullptr) return false;
  for (const CRuntimeClass* record = this; record != nullptr; record = record->base) {
    if (record == other) return true;
  }
  return false;
}

bool CObject::IsKindOf(const CRuntimeClass* record) const {
  return GetRuntimeClass()->IsDerivedFrom(record);
}

bool RegisterRuntimeClass(const CRuntimeClass* record) {
  if (record == nullptr || record->className == nullptr || record->className[0] == '\0') {
    return false;
  }
  ClassTable& table = Table();
  std::lock_guard lock(table.mutex);
  if (!table.byName.emplace(record->className, record).second) return false;
  table.inOrder.push_back(record);
  return true;
}

const CRuntimeClass* FindRuntimeClass(std::string_view className) {
  ClassTable& table = Table();
  std::lock_guard lock(table.mutex);
  const auto found = table.byName.find(std::string(className));
  return found != table.byName.end() ? found->second : nullptr;
}

std::unique_ptr<CObject> CreateObjectByName(std::string_view className) {
  const CRuntimeClass* record = FindRuntimeClass(className);
  return std::unique_ptr<CObject>(record != nullptr ? record->CreateObject() : nullptr);
}

std::unique_ptr<CObject> CreateObjectByName(std::string_view className, const CRuntimeClass* root) {
  const CRuntimeClass* record = FindRuntimeClass(className);
  if (record == nullptr || !record->IsDerivedFrom(root)) return nullptr;
  return std::unique_ptr<CObject>(record->CreateObject());
}

std::vector<const CRuntimeClass*> RegisteredRuntimeClasses() {
  ClassTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.inOrder;
}

}  // namespace platform
