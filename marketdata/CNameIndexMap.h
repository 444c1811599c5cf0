#pragma once
// A map from a text to a stock index, one per text index of a code table (code, name,
// abbreviation). Texts are compared exactly, letter case included; the callers lower-case them.
// A map that was never created refuses every add and finds nothing.
//
// Look-ups run for every code typed and every quote row shown, so the map is one flat array with
// linear probing: short texts sit in their slot, longer ones in one shared text buffer, and each
// slot keeps the text's full hash so that a probe rarely touches a text that does not match.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
struct StockCode;
class CStockRecord;
}  // namespace foundation

namespace marketdata {

class CNameIndexMap {
 public:
  CNameIndexMap() = default;

  // Empties the map and makes it ready for about `hashSize` texts. Always 1.
  int Create(int hashSize);
  // 1 when the text was entered; 0 before Create, when the text is present already or longer
  // than 255 bytes.
  int Add(std::string_view text, std::int32_t value);
  // Under the record's or the code's code text; 0 for a null record or code.
  int Add(const foundation::CStockRecord* record, std::int32_t value);
  int Add(const foundation::StockCode* code, std::int32_t value);
  // 1 when the text was present and is removed.
  int Remove(std::string_view text);
  // Empties the map; it must be created again before the next add.
  void Clear();

  // The value of the text, or null.
  const std::int32_t* Find(std::string_view text) const;
  const std::int32_t* Find(const foundation::StockCode* code) const;
  const std::int32_t* Find(const foundation::CStockRecord* record) const;

  bool IsCreated() const { return m_created; }
  std::size_t Size() const { return m_count; }

 private:
  // Codes and abbreviations fit in the slot; 16 bytes keep a market's code index in the cache.
  static constexpr std::size_t kInlineBytes = 6;
  static constexpr std::size_t kMaxTextBytes = 255;
  struct Slot {
    std::uint32_t tag = 0;  // the low half of the text's hash
    std::int32_t value = 0;
    // The text itself, or for a longer one its 32-bit offset in m_texts.
    char inlineText[kInlineBytes] = {};
    std::uint8_t length = 0;
    bool used = false;
  };
  static_assert(sizeof(Slot) == 16);

  static std::uint64_t Hash(std::string_view text);
  static std::size_t HomeOf(const Slot& slot, std::size_t mask);
  std::string_view TextOf(const Slot& slot) const;
  // The slot holding the text, or the empty slot where it would go.
  std::size_t Probe(std::string_view text, std::uint64_t hash) const;
  void Grow();

  std::vector<Slot> m_slots;  // a power of two in size, at most 70% full
  std::string m_texts;
  std::size_t m_count = 0;
  bool m_created = false;
};

}  // namespace marketdata
