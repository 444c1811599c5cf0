#include "screening/ResultColumns.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "formula/bridges/CalcRequest.h"
#include "foundation/CalcResults.h"
#include "marketdata/StockLookup.h"

namespace screening {
namespace {

template <typename T>
double Read(const VariantValue& variant) {
  T value{};
  std::memcpy(&value, variant.bytes.data(), sizeof value);
  return static_cast<double>(value);
}

}  // namespace

std::atomic<std::int32_t>& ColumnKeyCounter() {
  static std::atomic<std::int32_t> counter{kFirstColumnKey};
  return counter;
}

bool RegisterResultColumns(foundation::CalcResultHolder* holder, std::span<formula::ColumnEvaluator> columns,
                           ColumnKeys* keys) {
  if (holder == nullptr || columns.empty()) return false;
  ColumnKeys given;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i].key = ColumnKeyCounter().fetch_add(1);
    if (i == 0) given.first = columns[i].key;
    holder->AddColumn(columns[i].key, columns[i].name);
  }
  given.end = ColumnKeyCounter().load();
  if (keys != nullptr) *keys = given;
  return true;
}

bool RegisterResultColumnsKeyed(foundation::CalcResultHolder* holder, std::span<const formula::ColumnEvaluator> columns,
                                ColumnKeys* keys) {
  if (holder == nullptr || columns.empty()) return false;
  for (const formula::ColumnEvaluator& column : columns) holder->AddColumn(column.key, column.name);
  if (keys != nullptr) {
    keys->first = columns.front().key;
    keys->end = columns.size() >= 2 ? columns.back().key : 0;
  }
  return true;
}

std::int32_t EvaluateAt(const formula::ColumnEvaluator& column, foundation::CalcResultHolder* holder,
                        std::int32_t bar, formula::CZQDataSource* source) {
  if (holder == nullptr || !column.callback) return -1;
  CalcFormulaContext context(source);
  std::int32_t status = 1;
  const double value = column.callback(&context, column.arguments.get(), bar, nullptr, &status);
  if (value == foundation::kCalcNoValue) return status;
  if (status == kStatusText) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    holder->SetText(column.key, text);
  } else {
    holder->SetValue(column.key, value);
  }
  return status;
}

std::int32_t EvaluateList(const formula::ColumnEvaluator& column, foundation::CalcResultHolder* holder,
                          const std::vector<foundation::CStockRecord>* list, formula::CZQDataSource* source) {
  if (holder == nullptr || !column.callback || list == nullptr) return -1;
  CalcFormulaContext context(source);
  std::int32_t status = 1;
  // The request's arguments reach every call: the list travels apart from them.
  const double value = column.callback(&context, column.arguments.get(), -1, list, &status);
  if (status == kStatusListValue || status == kStatusListValue2) {
    if (value != foundation::kCalcNoValue) holder->SetValue(column.key, value);
    return 1;
  }
  if (value == foundation::kCalcNoValue || !std::isfinite(value)) return status;
  const double index = std::trunc(value);
  if (index < 0 || index >= static_cast<double>(list->size())) return status;
  const foundation::CStockRecord& entry = (*list)[static_cast<std::size_t>(index)];
  const foundation::StockCode code = entry.Code();
  const foundation::CStockRecord* record = marketdata::FindStock(&code, false);
  holder->SetText(column.key, record != nullptr ? record->Name() : entry.GetCodeText());
  return status;
}

double VariantToNumber(const VariantValue& variant) {
  switch (variant.type) {
    case 2:
    case 11: return Read<std::int16_t>(variant);
    case 18: return Read<std::uint16_t>(variant);
    case 3:
    case 10:
    case 22: return Read<std::int32_t>(variant);
    case 19:
    case 23: return Read<std::uint32_t>(variant);
    case 4: return Read<float>(variant);
    case 5:
    case 7: return Read<double>(variant);
    case 6: return Read<std::int64_t>(variant) / 10000.0;
    case 16: return Read<std::int8_t>(variant);
    case 17: return Read<std::uint8_t>(variant);
    case 20: return Read<std::int64_t>(variant);
    case 21: return Read<std::uint64_t>(variant);
    default: return 0.0;
  }
}

}  // namespace screening
