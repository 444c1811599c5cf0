#include "formula/compiler/CExpValue.h"

#include <cstdio>

#include "formula/compiler/CExpression.h"
#include "formula/compiler/ExprNode.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {

CExpValue::CExpValue() { SetStyle(kValueStyleExpression); }

CExpValue::~CExpValue() {
  if (m_attributes) m_attributes->DeleteAll();
}

double CExpValue::GetValue(SeriesBuffer* series) {
  CExpression* formula = GetReadyFormula();
  if (formula == nullptr || formula->GetRoot() == nullptr) return InvalidValue;
  SeriesBuffer local(series);
  const double result = formula->Calculate(formula->GetRoot(), &local);
  if (local.values == nullptr) return result;
  const std::int32_t bar = series != nullptr ? series->barIndex : 0;
  return bar >= 0 && bar < local.count ? local.values[bar].GetValue() : InvalidValue;
}

std::int32_t CExpValue::Calculate(FormulaLine* line, std::int32_t first, std::int32_t end, SeriesBuffer* series,
                                  void*) {
  return CalculateLine(line, first, end, series, nullptr);
}

void CExpValue::Rebuild() {
  if (CExpression* formula = GetFormula()) formula->Recompile();
}

CExpression* CExpValue::GetFormula() { return dynamic_cast<CExpression*>(TargetObject()); }

CExpression* CExpValue::GetReadyFormula() {
  if (HasStyle(kValueStyleReference) != 0) return nullptr;
  CExpression* formula = GetFormula();
  if (formula == nullptr) return nullptr;
  if (formula->IsCompiled()) return formula;
  return formula->Recompile() == 0 ? formula : nullptr;
}

void CExpValue::ReleaseCompiled() {
  if (CExpression* formula = GetFormula()) formula->ResetCompiled();
  m_range = BarRange{};
  m_stored.reset();
  m_storedCapacity = 0;
  m_storedCount = 0;
  m_storedStamp = 0;
}

std::string CExpValue::GetName() const {
  const auto* formula = dynamic_cast<const CExpression*>(TargetObject());
  return formula != nullptr ? formula->GetFullName() : std::string();
}

std::int32_t CExpValue::CalculateLine(FormulaLine* line, std::int32_t from, std::int32_t to, SeriesBuffer* out,
                                      const BarRange* window) {
  m_thread = std::this_thread::get_id();
  if (HasStyle(kValueStyleReference) != 0 || line == nullptr) return 0;
  CExpression* formula = GetFormula();
  if (formula == nullptr || formula->TestParentStyle(kFormulaStyleNoRight) != 0) return 0;
  m_range = BarRange{from, to};
  const std::int32_t done = formula->CalculateLine(line, from, to, out, nullptr, window);
  if (done == 0) return done;
  const FormulaValue* values = line->GetValues();
  const std::int32_t count = line->GetCount();
  // Later statements read the stored series as numbers: a line with drawing commands lends a copy of
  // its numbers, any other its own array.
  if (values == nullptr || count <= 0 || ValueCommandTable::AnyInRange(values, count)) {
    SetStoredValues(values, count);
  } else {
    ShareStoredValues(line->ShareValues(), count, line->GetStamp());
  }
  return done;
}

void CExpValue::AddAttribute(std::unique_ptr<CValue> value) {
  if (!value || HasStyle(kValueStyleReference) != 0) return;
  if (!m_attributes) m_attributes = std::make_unique<CFormulaNameMap>();
  char key[32];
  std::snprintf(key, sizeof key, "PARAM%d", m_attributes->GetCount());
  m_attributes->Add(key, value.release());
}

void CExpValue::SetStoredValues(const FormulaValue* values, std::int32_t count) {
  m_storedStamp = 0;
  if (values == nullptr || count <= 0) {
    m_storedCount = 0;
    return;
  }
  // The node's own array is kept from one calculation to the next; only the numbers are copied (the
  // stored series is lent to later statements, so it cannot be a view of values its caller may free).
  if (m_stored == nullptr || m_stored.use_count() > 1 || m_storedCapacity < count) {
    m_stored = SharedValues(new FormulaValue[static_cast<std::size_t>(count)]);
    m_storedCapacity = count;
  }
  m_storedCount = count;
  FormulaValue* stored = m_stored.get();
  for (std::int32_t i = 0; i < count; ++i) stored[i].SetValue(values[i].GetValue());
}

FormulaValue* CExpValue::EditStoredValues() {
  if (m_storedCount == 0) return nullptr;
  if (m_stored.use_count() > 1) {
    const SharedValues held = m_stored;
    m_stored.reset();
    m_storedCapacity = 0;
    SetStoredValues(held.get(), m_storedCount);
  }
  m_storedStamp = 0;
  return m_stored.get();
}

void CExpValue::ShareStoredValues(const SharedValues& values, std::int32_t count, std::uint64_t stamp) {
  if (values == nullptr || count <= 0) {
    SetStoredValues(nullptr, 0);
    return;
  }
  m_stored = values;
  m_storedCapacity = count;
  m_storedCount = count;
  m_storedStamp = stamp;
}

CExpValue* AsExpValue(FormulaObject* object) {
  auto* value = dynamic_cast<CExpValue*>(object);
  return value != nullptr && value->HasStyle(kValueStyleExpression) != 0 ? value : nullptr;
}

}  // namespace formula
