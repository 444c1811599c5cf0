#pragma once
// Result columns of a run: the keys the engine hands out, the columns a request's evaluators add
// to a run's result row, the evaluation of one column at a bar or over a list of instruments, and
// the conversion of automation variants to numbers that the formula language's script function
// reaches through its hook.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formula/compiler/CExpression.h"
#include "foundation/CStockRecord.h"

namespace formula {
struct ColumnEvaluator;
class CZQDataSource;
}  // namespace formula

namespace foundation {
class CalcResultHolder;
}

namespace screening {

// The engine's column-key counter: 11324 at start, 11364 at the start of a selection.
inline constexpr std::int32_t kFirstColumnKey = 11324;
inline constexpr std::int32_t kRunColumnKey = 11364;
std::atomic<std::int32_t>& ColumnKeyCounter();

// The keys a registration gave: the first and the counter after the last (or the last key).
struct ColumnKeys {
  std::int32_t first = 0;
  std::int32_t end = 0;
};
// In order, each evaluator gets the counter's next key and a column (key, name) in the holder.
// false (nothing done) for a null holder or no evaluators.
bool RegisterResultColumns(foundation::CalcResultHolder* holder, std::span<formula::ColumnEvaluator> columns,
                           ColumnKeys* keys);
// As above, each evaluator keeping its key; keys.end is the last key for two or more, else 0.
bool RegisterResultColumnsKeyed(foundation::CalcResultHolder* holder, std::span<const formula::ColumnEvaluator> columns,
                                ColumnKeys* keys);

// The calculation context of column evaluations: its data source is the one given.
class CalcFormulaContext : public formula::CExpressionBase {
 public:
  explicit CalcFormulaContext(formula::CZQDataSource* source) : m_source(source) {}
  formula::CZQDataSource* GetCurrentSource() const override { return m_source; }

 private:
  formula::CZQDataSource* m_source;
};

// Status of an evaluation whose value is a whole-number text.
inline constexpr std::int32_t kStatusText = -30000;
// Statuses of a list evaluation whose value is a number.
inline constexpr std::int32_t kStatusListValue = -10000;
inline constexpr std::int32_t kStatusListValue2 = -20000;

// Evaluates the column at the bar into the holder: a valid value as text "%.0f" for status
// -30000, else as value. The status, or -1 without holder or callback.
std::int32_t EvaluateAt(const formula::ColumnEvaluator& column, foundation::CalcResultHolder* holder,
                        std::int32_t bar, formula::CZQDataSource* source);
// Evaluates the column over the instruments: status -10000 or -20000 store a valid value and
// answer 1; otherwise a valid value is an index into the list, whose instrument's name (its code
// when it has none) is stored as text. The arguments stay for the next call. The status, or -1
// without holder, callback or list.
std::int32_t EvaluateList(const formula::ColumnEvaluator& column, foundation::CalcResultHolder* holder,
                          const std::vector<foundation::CStockRecord>* list, formula::CZQDataSource* source);

// An automation variant: its type code and the bytes of its value (at least 8).
struct VariantValue {
  std::uint16_t type = 0;
  std::array<std::byte, 8> bytes{};
};
// The variant's number by its type's published meaning; 0 for any other type.
double VariantToNumber(const VariantValue& variant);

}  // namespace screening
