#include "formula/compiler/CValue.h"

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CFunExpresion.h"
#include "formula/compiler/CNumericValue.h"

namespace formula {

bool FormulaObject::Serialize(platform::Archive&) { return true; }

CValue::~CValue() = default;

void CValue::SetTarget(std::unique_ptr<FormulaObject> target) { m_target = std::move(target); }

double CValue::GetValue(SeriesBuffer*) { return 0.0; }

std::int32_t CValue::Calculate(FormulaLine*, std::int32_t, std::int32_t, SeriesBuffer*, void*) { return 0; }

bool CValue::Find(const std::string&, std::string*, std::uint32_t) { return false; }

bool CValue::IsTarget(const FormulaObject* object) const { return m_target != nullptr && m_target.get() == object; }

CValue* CValue::FindTargetOwner(CValue* start, const FormulaObject* object) {
  for (CValue* node = start; node != nullptr; node = node->GetLastChild()) {
    if (node->IsTarget(object)) return node->GetLastChild();
  }
  return nullptr;
}

void CValue::AddChild(std::unique_ptr<CValue> child) { m_children.push_back(std::move(child)); }

CValue* CValue::GetChild(std::int32_t index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)].get();
}

CValue* CValue::GetLastChild() const { return m_children.empty() ? nullptr : m_children.back().get(); }

void CValue::DeleteChildren() { m_children.clear(); }

std::unique_ptr<CValue> CreateValueByClassName(const std::string& className) {
  if (className == "CValue") return std::make_unique<CValue>();
  if (className == "CNumericValue") return std::make_unique<CNumericValue>();
  if (className == "CFunExpresion") return std::make_unique<CFunExpresion>();
  if (className == "CExpValue") return std::make_unique<CExpValue>();
  return nullptr;
}

}  // namespace formula
