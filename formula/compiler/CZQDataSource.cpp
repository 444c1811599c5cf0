#include "formula/compiler/CZQDataSource.h"

#include <atomic>

namespace formula {
namespace {

std::atomic<DataSourceFactory> g_factory{nullptr};

}  // namespace

void SetDataSourceFactory(DataSourceFactory factory) { g_factory.store(factory); }

std::unique_ptr<CZQDataSource> CreateDataSource(std::uint32_t options) {
  if (DataSourceFactory factory = g_factory.load()) {
    if (std::unique_ptr<CZQDataSource> made = factory(options)) return made;
  }
  return std::make_unique<CZQDataSource>(options);
}

}  // namespace formula
