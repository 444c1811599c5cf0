#include "marketdata/CNameIndexMap.h"

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

std::size_t CNameIndexMap::TextHash::operator()(std::string_view text) const noexcept {
  // FNV-1a: short keys, no allocation.
  std::uint64_t h = 1469598103934665603ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}

int CNameIndexMap::Create(int hashSize) {
  m_map.clear();
  if (hashSize > 0) m_map.reserve(static_cast<std::size_t>(hashSize));
  m_created = true;
  return 1;
}

int CNameIndexMap::Add(std::string_view text, std::int32_t value) {
  if (!m_created) return 0;
  return m_map.try_emplace(std::string(text), value).second ? 1 : 0;
}

int CNameIndexMap::Add(const CStockRecord* record, std::int32_t value) {
  if (record == nullptr) return 0;
  return Add(record->GetCodeText(), value);
}

int CNameIndexMap::Add(const StockCode* code, std::int32_t value) {
  if (code == nullptr) return 0;
  return Add(code->GetCodeText(), value);
}

int CNameIndexMap::Remove(std::string_view text) {
  const auto it = m_map.find(text);
  if (it == m_map.end()) return 0;
  m_map.erase(it);
  return 1;
}

void CNameIndexMap::Clear() {
  m_map.clear();
  m_created = false;
}

const std::int32_t* CNameIndexMap::Find(std::string_view text) const {
  const auto it = m_map.find(text);
  return it == m_map.end() ? nullptr : &it->second;
}

const std::int32_t* CNameIndexMap::Find(const StockCode* code) const {
  if (code == nullptr) return nullptr;
  return Find(code->GetCodeText());
}

const std::int32_t* CNameIndexMap::Find(const CStockRecord* record) const {
  if (record == nullptr) return nullptr;
  return Find(record->GetCodeText());
}
