#include "formula/compiler/ConditionalRecord.h"

#include <algorithm>

#include "formula/compiler/CExpValue.h"
#include "formula/compiler/CExpression.h"
#include "formula/compiler/SeriesBuffer.h"

namespace formula {
namespace {

// The values of an evaluation over count bars: its series, or its number at every bar.
std::vector<double> ValuesOf(const SeriesBuffer& record, double scalar, std::int32_t count) {
  std::vector<double> values(static_cast<std::size_t>(count), record.values != nullptr ? InvalidValue : scalar);
  if (record.values != nullptr) {
    for (std::int32_t i = 0; i < count && i < record.count; ++i) values[static_cast<std::size_t>(i)] = record.values[i].GetValue();
  }
  return values;
}

}  // namespace

ConditionalRecord::~ConditionalRecord() {
  for (Branch& branch : m_branches) {
    FreeParseTree(branch.condition);
    for (ExprNode* statement : branch.statements) FreeParseTree(statement);
  }
}

ConditionalRecord::Branch& ConditionalRecord::AddBranch(ExprNode* condition) {
  m_branches.emplace_back();
  m_branches.back().condition = condition;
  return m_branches.back();
}

void ConditionalRecord::CollectNames(std::map<CValue*, std::string>& names) const {
  if (m_owner == nullptr) return;
  for (const CFormulaNameMap::Entry& entry : m_owner->GetCollectionMap().Ordered()) {
    names[dynamic_cast<CValue*>(entry.object)] = entry.key;
  }
}

std::int32_t ConditionalRecord::Run(CExpression* formula, std::int32_t barCount, SeriesBuffer* series) {
  if (barCount <= 0 || m_owner == nullptr) return 0;
  Merged merged;
  const std::vector<char> all(static_cast<std::size_t>(barCount), 1);
  return RunMasked(formula, barCount, series, all, merged);
}

std::int32_t ConditionalRecord::RunMasked(CExpression* formula, std::int32_t barCount, SeriesBuffer* series,
                                          const std::vector<char>& mask, Merged& merged) {
  std::map<CValue*, std::string> names;
  CollectNames(names);
  std::vector<char> remaining = mask;
  std::int32_t visited = 0;
  const auto n = static_cast<std::size_t>(barCount);
  for (const Branch& branch : m_branches) {
    std::vector<char> active(n, 0);
    if (branch.condition != nullptr) {
      SeriesBuffer record(series);
      const double scalar = formula->Calculate(branch.condition, &record);
      const std::vector<double> condition = ValuesOf(record, scalar, barCount);
      for (std::size_t i = 0; i < n; ++i) {
        active[i] = remaining[i] != 0 && condition[i] != InvalidValue && condition[i] != 0.0 ? 1 : 0;
      }
    } else {
      active = remaining;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (active[i] != 0) remaining[i] = 0;
    }
    for (const Item& item : branch.items) {
      if (item.nested != nullptr) {
        visited += item.nested->RunMasked(formula, barCount, series, active, merged);
        continue;
      }
      CExpValue* value = AsExpValue(item.variable);
      CExpression* sub = value != nullptr ? value->GetFormula() : nullptr;
      if (sub == nullptr || sub->GetRoot() == nullptr) continue;
      ++visited;
      SeriesBuffer record(series);
      const double scalar = sub->Calculate(sub->GetRoot(), &record);
      const std::vector<double> values = ValuesOf(record, scalar, barCount);
      const std::string& name = names[item.variable];
      auto [slot, fresh] = merged.try_emplace(name, n, InvalidValue);
      if (fresh) {
        // Bars that no branch takes keep the value the name had before the statement.
        if (CExpValue* before = AsExpValue(m_owner->GetVariables() != nullptr ? m_owner->GetVariables()->Lookup(name) : nullptr)) {
          for (std::int32_t i = 0; i < barCount && i < before->GetStoredCount(); ++i) {
            slot->second[static_cast<std::size_t>(i)] = before->GetStoredValues()[i].GetValue();
          }
        }
      }
      for (std::size_t i = 0; i < n; ++i) {
        if (active[i] != 0) slot->second[i] = values[i];
      }
      // Every definition of the name in the statement, and the one the statement overrides,
      // reads the merged values.
      std::vector<FormulaValue> stored(slot->second.begin(), slot->second.end());
      if (m_owner->GetVariables() != nullptr) {
        if (CExpValue* own = AsExpValue(m_owner->GetVariables()->Lookup(name))) own->SetStoredValues(stored.data(), barCount);
      }
      for (const auto& [other, otherName] : names) {
        if (otherName != name) continue;
        if (CExpValue* definition = AsExpValue(other)) {
          definition->SetStoredValues(stored.data(), barCount);
          for (CValue* earlier = definition->GetLastChild(); earlier != nullptr; earlier = earlier->GetLastChild()) {
            if (CExpValue* older = AsExpValue(earlier)) older->SetStoredValues(stored.data(), barCount);
          }
        }
      }
    }
  }
  return visited;
}

}  // namespace formula
