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

namespace formula {

bool CZQDataSource::SetSeriesRecord(std::uint16_t id, const void* data, std::int32_t size) {
  if (data == nullptr) {
    m_seriesRecords.clear();
    return true;
  }
  if (size < 0 || size > kMaxSeriesRecordBytes) return false;
  const auto* bytes = static_cast<const std::byte*>(data);
  m_seriesRecords[id].assign(bytes, bytes + size);
  return true;
}

std::span<const std::byte> CZQDataSource::FindSeriesRecord(std::uint16_t id) const {
  const auto found = m_seriesRecords.find(id);
  if (found == m_seriesRecords.end()) return {};
  return found->second;
}

std::int32_t CZQDataSource::GetMarketKind() const {
  if (!HasStock()) return -1;
  const std::uint16_t type = m_stock.marketType;
  const std::uint16_t sub = type & 0x000F;
  switch (type & 0xF000) {
    case 0x1000:
      if ((type & 0x0F00) != 0 && (sub == 0 || sub == 14)) return 0;
      switch (sub) {
        case 1: return 1;
        case 2: return 2;
        case 4: return 3;
        case 3: return 4;
        default: return 5;
      }
    case 0x2000: return 8;
    case 0x4000: return 7;
    case 0x5000: return 9;
    case 0x8000: return 6;
    default: return type;
  }
}

std::int32_t CZQDataSource::GetPeriodCode(std::int32_t* first, std::int32_t* second, std::int32_t* period) const {
  const std::int32_t type = m_period.periodCode;
  if (period != nullptr) *period = type;
  if (type >= 1 && type <= 8) return type + 2;
  if (type == 9) {
    if (first != nullptr) *first = m_period.unit;
    if (second != nullptr) *second = m_period.count;
    return 11;
  }
  return -1;
}

}  // namespace formula
