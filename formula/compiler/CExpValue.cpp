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
  m_stored.clear();
  m_storedCount = 0;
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
  if (done != 0) SetStoredValues(line->GetValues(), line->GetCount());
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
  if (values == nullptr || count <= 0) {
    m_stored.clear();
    m_storedCount = 0;
    return;
  }
  // The storage stays from one calculation to the next; only the numbers are copied (the stored
  // series is lent to later statements, so it cannot be a view of a line its caller may free).
  if (m_stored.size() < static_cast<std::size_t>(count)) m_stored.resize(static_cast<std::size_t>(count));
  m_storedCount = count;
  FormulaValue* stored = m_stored.data();
  for (std::int32_t i = 0; i < count; ++i) stored[i].SetValue(values[i].GetValue());
}

CExpValue* AsExpValue(FormulaObject* object) {
  auto* value = dynamic_cast<CExpValue*>(object);
  return value != nullptr && value->HasStyle(kValueStyleExpression) != 0 ? value : nullptr;
}

}  // namespace formula
