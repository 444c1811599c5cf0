#include "grids/controls/CGridSortCache.h"

#include <algorithm>
#include <cstring>

#include "foundation/CStockRecord.h"
#include "foundation/RecordSort.h"
#include "grids/controls/CZQGridCtrl.h"
#include "marketdata/FinanceData.h"
#include "platform/Gbk.h"

namespace grids {
namespace {

constexpr double kNoValue = -2147483648.0;

void WriteIndex(std::byte* record, std::uint32_t index) { std::memcpy(record, &index, sizeof index); }

std::uint32_t ReadIndex(const std::byte* record) {
  std::uint32_t index = 0;
  std::memcpy(&index, record, sizeof index);
  return index;
}

// The value of a finance field for one stock: none without a stock, 0 without a finance record
// or for a value the record does not hold.
double FinanceKey(const foundation::CStockRecord* stock, int fieldId) {
  if (stock == nullptr) return kNoValue;
  const marketdata::FinanceRecord* found = marketdata::FindFinanceRecord(&stock->Code());
  if (found == nullptr) return 0.0;
  const marketdata::FinanceRecord copy = *found;
  const double value = marketdata::GetFinanceFloat(&copy, fieldId);
  return value == kNoValue ? 0.0 : value;
}

}  // namespace

bool CGridSortCache::IsNumericSortField(int fieldId) {
  return (fieldId >= 11151 && fieldId <= 11159) || (fieldId >= 11172 && fieldId <= 11199);
}

bool CGridSortCache::IsClientSortField(int fieldId) {
  return fieldId == kFieldName || fieldId == kFieldCode || IsNumericSortField(fieldId);
}

void CGridSortCache::Reset() {
  m_keys.clear();
  m_keys.shrink_to_fit();
  m_stocks.clear();
  m_keyCount = 0;
  m_keyField = -1;
  m_removed = 0;
}

const foundation::CStockRecord* CGridSortCache::StockOfRecord(const std::byte* record) const {
  const std::uint32_t index = ReadIndex(record);
  return index < m_stocks.size() ? m_stocks[index] : nullptr;
}

void CGridSortCache::BuildNumericKeys(int fieldId) {
  m_keys.assign(m_stocks.size() * kNumericSortKeyBytes, std::byte{0});
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    std::byte* record = m_keys.data() + i * kNumericSortKeyBytes;
    WriteIndex(record, static_cast<std::uint32_t>(i));
    const double key = FinanceKey(m_stocks[i], fieldId);
    std::memcpy(record + 4, &key, sizeof key);
  }
}

void CGridSortCache::BuildTextKeys(int fieldId) {
  m_keys.assign(m_stocks.size() * kTextSortKeyBytes, std::byte{0});
  for (std::size_t i = 0; i < m_stocks.size(); ++i) {
    std::byte* record = m_keys.data() + i * kTextSortKeyBytes;
    WriteIndex(record, static_cast<std::uint32_t>(i));
    const foundation::CStockRecord* stock = m_stocks[i];
    if (stock == nullptr) continue;
    // Names compare in their on-disk encoding, whose order of Chinese characters is that of
    // their readings.
    const std::string text = fieldId == kFieldName ? platform::Utf8ToGbk(stock->GetName()) : stock->GetCodeText();
    std::memcpy(record + 4, text.data(), std::min<std::size_t>(text.size(), kSortKeyTextBytes));
  }
}

const std::byte* CGridSortCache::Sort(int, int, GridStockList* list, int fieldId, bool ascending) {
  if (list == nullptr || !IsClientSortField(fieldId)) return nullptr;
  const int direction = ascending ? 1 : 0;
  bool needed = direction != m_direction;
  const bool numeric = IsNumericSortField(fieldId);
  if (fieldId != m_keyField || list != m_list || static_cast<int>(list->size()) != m_keyCount + m_removed) {
    needed = true;
    m_list = list;
    m_keyField = fieldId;
    const int titles = m_grid != nullptr ? m_grid->GetFixedRowCount() : 0;
    m_removed = std::min(titles, static_cast<int>(list->size()));
    list->erase(list->begin(), list->begin() + m_removed);
    m_stocks.assign(list->begin(), list->end());
    m_keyCount = static_cast<int>(m_stocks.size());
    ++m_builds;
    if (numeric) {
      BuildNumericKeys(fieldId);
    } else {
      BuildTextKeys(fieldId);
    }
  }
  m_direction = direction;
  if (m_keyCount < 1) {
    // Nothing but title entries: they go back in front.
    if (needed) list->assign(static_cast<std::size_t>(m_removed), nullptr);
    return nullptr;
  }
  const int recordBytes = numeric ? kNumericSortKeyBytes : kTextSortKeyBytes;
  if (needed) {
    foundation::RecordArrayDesc desc;
    desc.base = m_keys.data();
    desc.recordSize = static_cast<std::int16_t>(recordBytes);
    desc.keyOffset = 4;
    desc.keyType = numeric ? foundation::kKeyF64 : static_cast<std::int16_t>(kSortKeyTextBytes);
    desc.first = 0;
    desc.last = m_keyCount - 1;
    if (ascending) {
      foundation::QuickSortRecords(&desc);
    } else {
      foundation::QuickSortRecordsDesc(&desc);
    }
    // Entries without a stock keep their place in the list, after the sorted stocks, so that no
    // row is lost and a key stays at the position of its stock.
    std::vector<std::byte> ordered;
    ordered.reserve(m_keys.size());
    for (const bool withStock : {true, false}) {
      for (int i = 0; i < m_keyCount; ++i) {
        const std::byte* record = m_keys.data() + static_cast<std::size_t>(i) * recordBytes;
        if ((StockOfRecord(record) != nullptr) == withStock) ordered.insert(ordered.end(), record, record + recordBytes);
      }
    }
    m_keys.swap(ordered);
    list->assign(static_cast<std::size_t>(m_removed), nullptr);
    for (int i = 0; i < m_keyCount; ++i) list->push_back(StockOfRecord(m_keys.data() + static_cast<std::size_t>(i) * recordBytes));
  }
  if (!numeric) {
    // Text keys are not kept: the next text sort takes the names afresh.
    m_keys.clear();
    m_keyCount = 0;
    return nullptr;
  }
  return m_keys.data();
}

double CGridSortCache::GetKey(int index, const foundation::CStockRecord* stock) const {
  if (index < 0 || index >= m_keyCount || m_keys.size() < static_cast<std::size_t>(m_keyCount) * kNumericSortKeyBytes) {
    return 0.0;
  }
  const std::byte* record = m_keys.data() + static_cast<std::size_t>(index) * kNumericSortKeyBytes;
  if (stock != nullptr && StockOfRecord(record) != stock) return 0.0;
  double key = 0.0;
  std::memcpy(&key, record + 4, sizeof key);
  return key;
}

}  // namespace grids
