#pragma once
// The code table of one market: the stored head (name, date, CRC, type entries), the array of the
// market's instrument records and three text indexes over them (code, name, pinyin
// abbreviation). The table owns its records and never deletes one while it lives except through
// SetStockCount, RemoveMarketTable or ClearStocks, so pointers handed out stay valid across
// refreshes: a refresh re-uses the record of every instrument listed again and keeps the others
// after the current ones.
//
// Tables are changed only on the user-interface thread (see MarketTableLock.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/CStockRecord.h"
#include "marketdata/CNameIndexMap.h"
#include "marketdata/MarketTypeEntry.h"

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace marketdata {

// An entry of a table's alias map: a text and 44 bytes whose meaning belongs to their writer.
struct StockAlias {
  std::string text;
  std::array<std::byte, 44> data{};
};

// Which text index a look-up searches.
enum class StockIndexKind { kCode, kName, kAbbreviation };

class CMarketTable {
 public:
  // Bytes of one record in the code files: 84 for the sector-index table, 52 otherwise.
  static constexpr int kStockRecordSize = 52;
  static constexpr int kSectorRecordSize = 84;
  // A table holds at most this many records (counts travel as 16-bit numbers).
  static constexpr int kMaxStocks = 65535;
  // Key-text lengths of the look-ups, in GBK bytes.
  static constexpr std::size_t kCodeKeyBytes = 6;
  static constexpr std::size_t kNameKeyBytes = 31;
  static constexpr std::size_t kAbbreviationKeyBytes = 4;

  explicit CMarketTable(foundation::MarketType key);
  CMarketTable(const CMarketTable&) = delete;
  CMarketTable& operator=(const CMarketTable&) = delete;
  ~CMarketTable();

  foundation::MarketType Key() const { return m_key; }
  void SetKey(foundation::MarketType key) { m_key = key; }
  MarketTableHead& Head() { return m_head; }
  const MarketTableHead& Head() const { return m_head; }

  // Copies name, market type, CRC, date, the entry count (at most 60), the entries up to it and
  // each entry's name into its type-name slot from a market record of a code-table packet.
  // Returns 32 + 80 * C with the record's own entry count C, or -1 (table unchanged) when the
  // record is too short for its head and entries or C is negative.
  int ParseHead(std::span<const std::byte> marketRecord);

  // Re-creates the indexes for n records and, when n differs from the current number or there is
  // no stock array yet, grows the array with cleared records to at least n and makes n the
  // current number. False (nothing done) for n of 0 or beyond kMaxStocks.
  bool PrepareStocks(int n);
  // Appends cleared records until the current number reaches n; n, or 0 when it already does.
  int GrowStocks(int n);
  // Grows to n, or deletes the records from the end down to index n.
  void SetStockCount(int n);
  // Deletes every record and the stock array and clears the indexes.
  void ClearStocks();
  void ClearIndexes();
  // Enters a record's texts under index i: the code text first; when the code text is present
  // already nothing else is entered. Name and abbreviation forms keep their first record.
  void AddToIndexes(std::string_view codeText, std::string_view name, std::string_view secondName,
                    int index);
  // Takes out of the array the record with the same code, else the last blank record (market
  // type 0); null when neither exists.
  std::unique_ptr<foundation::CStockRecord> TakeStock(const foundation::StockCode& code);
  // Takes one record for each code in order, as TakeStock would one after another (a null
  // element where none is left); the records not taken stay in the array in their order.
  std::vector<std::unique_ptr<foundation::CStockRecord>> TakeStocks(const std::vector<foundation::StockCode>& codes);
  // The array becomes the new list followed by the records still in it; the current number
  // becomes the size of the list.
  void ReplaceStocks(std::vector<std::unique_ptr<foundation::CStockRecord>> list);
  // A new cleared record of this table's kind.
  std::unique_ptr<foundation::CStockRecord> NewRecord() const;

  // The record at index i of the whole array, or null outside it.
  foundation::CStockRecord* GetStockAt(int i) const;
  bool HasStockArray() const { return m_hasArray; }
  // The current number of stocks (records below it are the current list).
  int GetStockCount() const { return m_current; }
  // All records in the array, the left-over ones after the current ones.
  int GetArraySize() const { return static_cast<int>(m_stocks.size()); }
  int GetRecordSize() const;
  static void CopyRecord(foundation::CStockRecord* destination, const foundation::CStockRecord* source);
  // Appends every record of the array; the array's new size, or 0 without a stock array.
  int CollectStocks(std::vector<foundation::CStockRecord*>& out) const;

  // The stock index stored under a look-up text (cut to the index's key length, trailing white
  // space removed, ASCII letters lowered), or -1.
  int FindIndex(StockIndexKind kind, std::string_view text) const;
  // The same with the key cut to maxBytes instead of the index's own key length.
  int FindIndex(StockIndexKind kind, std::string_view text, std::size_t maxBytes) const;
  const CNameIndexMap& Index(StockIndexKind kind) const;

  // 1 when the text is new, 0 when its entry was overwritten.
  int SetAlias(std::string_view text, const StockAlias& alias);
  const StockAlias* GetAlias(std::string_view text) const;

  // InitDat/ + the key as a signed decimal number + "." + extension.
  std::string GetCodeFileName(std::string_view extension) const;
  // The same in FenshiDat/.
  std::string GetStoreFileName(std::string_view extension) const;
  // Deletes the snapshot file when its date differs from the table's. Always 1.
  int CheckStoreFileDate() const;

  // The raw record form of the code files (52 or 84 bytes); the second name keeps all four
  // abbreviation forms. Short input: false, record unchanged.
  bool ReadRecord(platform::ByteReader& reader, foundation::CStockRecord& record) const;
  bool WriteRecord(platform::ByteWriter& writer, const foundation::CStockRecord& record) const;

  // The normalised look-up key of a text: at most maxBytes GBK bytes (never half a character),
  // trailing white space removed, ASCII letters lowered.
  static std::string NormaliseKey(std::string_view text, std::size_t maxBytes);

 private:
  bool IsSectorTable() const;

  foundation::MarketType m_key;
  MarketTableHead m_head;
  std::vector<std::unique_ptr<foundation::CStockRecord>> m_stocks;
  bool m_hasArray = false;
  int m_current = 0;
  CNameIndexMap m_codeIndex;
  CNameIndexMap m_nameIndex;
  CNameIndexMap m_abbreviationIndex;
  std::unordered_map<std::string, StockAlias> m_aliases;
};

}  // namespace marketdata
