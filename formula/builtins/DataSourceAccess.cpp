#include "formula/builtins/DataSourceAccess.h"

#include <algorithm>

#include "platform/SharedHook.h"

namespace formula {
namespace {

platform::SharedRecord<DataSourceReaders> g_readers;

}  // namespace

void InstallDataSourceReaders(DataSourceReaders readers) { g_readers.Install(std::move(readers)); }

std::int32_t GetSourceBarCount(const CZQDataSource* source) {
  const auto readers = g_readers.Get();
  if (source == nullptr || readers == nullptr || readers->barCount == nullptr) return 0;
  return std::max<std::int32_t>(readers->barCount(source), 0);
}

FormulaValue* GetSourceSeries(CZQDataSource* source, std::int32_t fieldId) {
  const auto readers = g_readers.Get();
  if (source == nullptr || readers == nullptr || readers->series == nullptr) return nullptr;
  return readers->series(source, fieldId);
}

}  // namespace formula
