// The tick list of a data source: fixed records kept under their series id beside the raw blocks
// that charts hand in.

#include <algorithm>

#include "formula/compiler/CZQDataSource.h"

namespace formula {

bool CZQDataSource::HasTickList() const { return m_seriesRecords.contains(kTickListId); }

void CZQDataSource::OpenTickList() {
  std::vector<std::byte>& list = m_seriesRecords[kTickListId];
  if (list.capacity() < kTickListReserve) list.reserve(kTickListReserve);
}

std::int32_t CZQDataSource::GetTickCount() const {
  const auto found = m_seriesRecords.find(kTickListId);
  if (found == m_seriesRecords.end()) return 0;
  return static_cast<std::int32_t>(found->second.size() / kTickRecordBytes);
}

bool CZQDataSource::GetLastTick(std::span<std::byte> out) const {
  const auto found = m_seriesRecords.find(kTickListId);
  if (found == m_seriesRecords.end() || found->second.size() < kTickRecordBytes || out.size() != kTickRecordBytes) {
    return false;
  }
  const std::vector<std::byte>& list = found->second;
  const std::size_t last = (list.size() / kTickRecordBytes - 1) * kTickRecordBytes;
  std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(last), kTickRecordBytes, out.begin());
  return true;
}

bool CZQDataSource::PutTick(std::span<const std::byte> tick, bool append) {
  const auto found = m_seriesRecords.find(kTickListId);
  if (found == m_seriesRecords.end() || tick.size() != kTickRecordBytes) return false;
  std::vector<std::byte>& list = found->second;
  // Only whole records count: a rest left by a raw block is dropped.
  list.resize(list.size() / kTickRecordBytes * kTickRecordBytes);
  if (append || list.empty()) {
    if (list.size() + kTickRecordBytes > static_cast<std::size_t>(kMaxSeriesRecordBytes)) return false;
    if (list.capacity() < list.size() + kTickRecordBytes) list.reserve(list.size() + kTickListReserve);
    list.insert(list.end(), tick.begin(), tick.end());
  } else {
    std::copy(tick.begin(), tick.end(), list.end() - static_cast<std::ptrdiff_t>(kTickRecordBytes));
  }
  return true;
}

}  // namespace formula
