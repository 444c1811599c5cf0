#include "formula/builtins/SourceFacts.h"

#include "platform/SharedHook.h"

namespace formula {
namespace {

platform::SharedRecord<SourceFactReaders> g_factReaders;

// The answers of the source's own operations.
double OwnCapital(CZQDataSource*) { return LowestValue; }

bool OwnStock(CZQDataSource* source, StockCode* stock) {
  const StockCode& current = source->GetStock();
  if (current.marketType == 0 && current.code.empty()) return false;
  *stock = current;
  return true;
}

std::int32_t OwnPeriodCode(CZQDataSource* source, std::int32_t* first, std::int32_t* second) {
  return PeriodCodeOf(source->GetPeriodRecord(), first, second);
}

std::shared_ptr<const SourceFactReaders> Readers() {
  static const auto own = std::make_shared<const SourceFactReaders>(
      SourceFactReaders{&OwnCapital, &OwnStock, &OwnPeriodCode});
  std::shared_ptr<const SourceFactReaders> installed = g_factReaders.Get();
  return installed != nullptr ? installed : own;
}

}  // namespace

SourceFactReaders HostSourceFactReaders() {
  return SourceFactReaders{[](CZQDataSource* source) { return source->GetCapital(); }, &OwnStock, &OwnPeriodCode};
}

void InstallSourceFactReaders(SourceFactReaders readers) { g_factReaders.Install(std::move(readers)); }

void RemoveSourceFactReaders() { g_factReaders.Remove(); }

double GetSourceCapital(CZQDataSource* source) {
  const std::shared_ptr<const SourceFactReaders> held = Readers();
  const SourceFactReaders& readers = *held;
  if (source == nullptr || readers.capital == nullptr) return LowestValue;
  return readers.capital(source);
}

bool GetSourceStock(CZQDataSource* source, StockCode* stock) {
  const std::shared_ptr<const SourceFactReaders> held = Readers();
  const SourceFactReaders& readers = *held;
  if (source == nullptr || stock == nullptr || readers.stock == nullptr) return false;
  StockCode found;
  if (!readers.stock(source, &found)) return false;
  *stock = found;
  return true;
}

std::int32_t GetSourcePeriodCode(CZQDataSource* source, std::int32_t* first, std::int32_t* second) {
  const std::shared_ptr<const SourceFactReaders> held = Readers();
  const SourceFactReaders& readers = *held;
  if (source == nullptr || readers.periodCode == nullptr) return -1;
  return readers.periodCode(source, first, second);
}

std::int32_t PeriodCodeOf(const PeriodRecord& period, std::int32_t* first, std::int32_t* second) {
  const std::int32_t type = period.periodCode;
  if (type >= 1 && type <= 8) return type + 2;
  if (type != 9) return -1;
  // A multi-day period is its count of custom units and the unit.
  if (first != nullptr) *first = period.unit;
  if (second != nullptr) *second = period.count;
  return kPeriodCodeMultiDay;
}

}  // namespace formula
