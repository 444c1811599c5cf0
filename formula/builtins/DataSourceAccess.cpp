#include "formula/builtins/DataSourceAccess.h"

#include <algorithm>
#include <atomic>

namespace formula {
namespace {

std::atomic<const DataSourceReaders*> g_readers{nullptr};

}  // namespace

void InstallDataSourceReaders(const DataSourceReaders* readers) { g_readers.store(readers, std::memory_order_release); }

std::int32_t GetSourceBarCount(const CZQDataSource* source) {
  const DataSourceReaders* readers = g_readers.load(std::memory_order_acquire);
  if (source == nullptr || readers == nullptr || readers->barCount == nullptr) return 0;
  return std::max<std::int32_t>(readers->barCount(source), 0);
}

FormulaValue* GetSourceSeries(CZQDataSource* source, std::int32_t fieldId) {
  const DataSourceReaders* readers = g_readers.load(std::memory_order_acquire);
  if (source == nullptr || readers == nullptr || readers->series == nullptr) return nullptr;
  return readers->series(source, fieldId);
}

}  // namespace formula
