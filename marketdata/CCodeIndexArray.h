#pragma once
// A fixed-size array of 32-bit values addressed by a hash of a text or of a stock code, answering
// in constant time. Every slot remembers the key it was stored under, so a look-up never answers
// with the value of another key: two keys of the same hash both find a home (the second in the
// next free slot), and a key that was never stored finds nothing.
//
// Hashes (h starts at 0, wraps at 32 bits, each byte taken as a signed 8-bit number,
// h = h * 33 + byte): a text's slot is h modulo the array size; a code's slot is h over its 6 code
// characters modulo 999999, so an array of 999999 slots holds every code and a smaller one
// refuses a code whose hash does not fall inside it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace foundation {
struct StockCode;
class CStockRecord;
}  // namespace foundation

namespace marketdata {

class CCodeIndexArray {
 public:
  static constexpr std::int32_t kEmpty = -1;
  static constexpr std::uint32_t kCodeHashModulus = 999999;

  CCodeIndexArray() = default;
  virtual ~CCodeIndexArray() = default;

  // Clears the array; 0 for n of 0 or less, else n empty slots and 1.
  virtual int Create(int n);
  // Stores at a slot when the pointer is given, the index is inside the array and the slot is
  // empty; 1 when stored.
  virtual int SetAt(int index, const std::int32_t* value);
  // Stores under a key; 1 when stored, 0 when the key is present already, the array is full or
  // missing, or (codes) the hash lies beyond the array.
  virtual int SetByText(std::string_view text, std::int32_t value);
  virtual int SetByRecord(const foundation::CStockRecord* record, std::int32_t value);
  virtual int SetByCode(const foundation::StockCode* code, std::int32_t value);
  virtual void Clear();
  // The slot when the index is inside the array and the slot is not empty, else null.
  virtual std::int32_t* GetAt(int index);
  // The value stored under the key, or null.
  virtual const std::int32_t* GetByText(std::string_view text) const;
  virtual const std::int32_t* GetByCode(const foundation::StockCode* code) const;
  virtual const std::int32_t* GetByRecord(const foundation::CStockRecord* record) const;

  bool IsValidIndex(int index) const;
  int Size() const { return static_cast<int>(m_values.size()); }

  static std::uint32_t TextHash(std::string_view text);
  static std::uint32_t CodeHash(const foundation::StockCode& code);

 private:
  int SetByKey(std::uint32_t slot, std::string key, std::int32_t value);
  const std::int32_t* GetByKey(std::uint32_t slot, std::string_view key) const;
  std::string_view KeyAt(std::size_t slot) const;
  static std::string TextKey(std::string_view text);
  static std::string CodeKey(const foundation::StockCode& code);

  std::vector<std::int32_t> m_values;
  // The key of each slot stored under a key (slots stored by index have none).
  std::unordered_map<std::uint32_t, std::string> m_keys;
};

}  // namespace marketdata
