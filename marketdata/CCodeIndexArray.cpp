#include "marketdata/CCodeIndexArray.h"

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"

namespace marketdata {

using namespace foundation;

namespace {

std::uint32_t HashStep(std::uint32_t h, char byte) {
  return h * 33u + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(byte)));
}

// The text up to its first zero byte, as the hash sees it.
std::string_view UpToZero(std::string_view text) {
  const std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace

std::uint32_t CCodeIndexArray::TextHash(std::string_view text) {
  std::uint32_t h = 0;
  for (char c : UpToZero(text)) h = HashStep(h, c);
  return h;
}

std::uint32_t CCodeIndexArray::CodeHash(const StockCode& code) {
  std::uint32_t h = 0;
  for (char c : code.code) h = HashStep(h, c);
  return h % kCodeHashModulus;
}

// Keys of texts and of codes never compare equal: each starts with its own tag byte.
std::string CCodeIndexArray::TextKey(std::string_view text) {
  std::string key = "t";
  key += UpToZero(text);
  return key;
}

std::string CCodeIndexArray::CodeKey(const StockCode& code) {
  const auto bytes = code.ToBytes();
  std::string key = "c";
  key.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return key;
}

std::string_view CCodeIndexArray::KeyAt(std::size_t slot) const {
  const auto it = m_keys.find(static_cast<std::uint32_t>(slot));
  return it == m_keys.end() ? std::string_view() : std::string_view(it->second);
}

int CCodeIndexArray::Create(int n) {
  Clear();
  if (n <= 0) return 0;
  m_values.assign(static_cast<std::size_t>(n), kEmpty);
  return 1;
}

int CCodeIndexArray::SetAt(int index, const std::int32_t* value) {
  if (value == nullptr || !IsValidIndex(index)) return 0;
  const auto slot = static_cast<std::size_t>(index);
  if (m_values[slot] != kEmpty) return 0;
  m_values[slot] = *value;
  m_keys.erase(static_cast<std::uint32_t>(slot));
  return 1;
}

int CCodeIndexArray::SetByKey(std::uint32_t slot, std::string key, std::int32_t value) {
  const std::size_t n = m_values.size();
  if (n == 0 || slot >= n || value == kEmpty) return 0;
  // Linear probing from the hashed slot; a slot holding the same key refuses the second store.
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t at = (slot + step) % n;
    if (m_values[at] == kEmpty) {
      m_values[at] = value;
      m_keys[static_cast<std::uint32_t>(at)] = std::move(key);
      return 1;
    }
    if (KeyAt(at) == key) return 0;
  }
  return 0;
}

const std::int32_t* CCodeIndexArray::GetByKey(std::uint32_t slot, std::string_view key) const {
  const std::size_t n = m_values.size();
  if (n == 0 || slot >= n) return nullptr;
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t at = (slot + step) % n;
    if (m_values[at] == kEmpty) return nullptr;
    if (KeyAt(at) == key) return &m_values[at];
  }
  return nullptr;
}

int CCodeIndexArray::SetByText(std::string_view text, std::int32_t value) {
  if (m_values.empty()) return 0;
  return SetByKey(TextHash(text) % m_values.size(), TextKey(text), value);
}

int CCodeIndexArray::SetByRecord(const CStockRecord* record, std::int32_t value) {
  if (record == nullptr) return 0;
  return SetByCode(&record->Code(), value);
}

int CCodeIndexArray::SetByCode(const StockCode* code, std::int32_t value) {
  if (code == nullptr) return 0;
  return SetByKey(CodeHash(*code), CodeKey(*code), value);
}

void CCodeIndexArray::Clear() {
  m_values.clear();
  m_keys.clear();
}

std::int32_t* CCodeIndexArray::GetAt(int index) {
  if (!IsValidIndex(index)) return nullptr;
  std::int32_t& value = m_values[static_cast<std::size_t>(index)];
  return value == kEmpty ? nullptr : &value;
}

const std::int32_t* CCodeIndexArray::GetByText(std::string_view text) const {
  if (m_values.empty()) return nullptr;
  return GetByKey(TextHash(text) % m_values.size(), TextKey(text));
}

const std::int32_t* CCodeIndexArray::GetByCode(const StockCode* code) const {
  if (code == nullptr) return nullptr;
  return GetByKey(CodeHash(*code), CodeKey(*code));
}

const std::int32_t* CCodeIndexArray::GetByRecord(const CStockRecord* record) const {
  if (record == nullptr) return nullptr;
  return GetByCode(&record->Code());
}

bool CCodeIndexArray::IsValidIndex(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < m_values.size();
}

}  // namespace marketdata
