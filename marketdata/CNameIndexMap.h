#pragma once
// A map from a text to a stock index, one per text index of a code table (code, name,
// abbreviation). Texts are compared exactly, letter case included; the callers lower-case them.
// A map that was never created refuses every add and finds nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

struct StockCode;
class CStockRecord;

class CNameIndexMap {
 public:
  CNameIndexMap() = default;

  // Empties the map and makes it ready for about `hashSize` texts. Always 1.
  int Create(int hashSize);
  // 1 when the text was entered; 0 before Create or when the text is present already.
  int Add(std::string_view text, std::int32_t value);
  // Under the record's or the code's code text; 0 for a null record or code.
  int Add(const CStockRecord* record, std::int32_t value);
  int Add(const StockCode* code, std::int32_t value);
  // 1 when the text was present and is removed.
  int Remove(std::string_view text);
  // Empties the map; it must be created again before the next add.
  void Clear();

  // The value of the text, or null.
  const std::int32_t* Find(std::string_view text) const;
  const std::int32_t* Find(const StockCode* code) const;
  const std::int32_t* Find(const CStockRecord* record) const;

  bool IsCreated() const { return m_created; }
  std::size_t Size() const { return m_map.size(); }

 private:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept;
  };
  std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>> m_map;
  bool m_created = false;
};
