#pragma once
// The Hong Kong static records of "hkstatic.dat" in the settings folder: one record per security
// with its title text, trading unit and related stocks and warrants. The index is loaded on first
// use; records are read from the open file on demand. User-interface thread only.
//
// hkstatic.dat (little-endian): a 16-byte head {u32 tag 12344321, i32, i32, i32 n}, n index
// entries of 16 bytes {StockCode, i32 offset from the file start, i32 size}, the records. In a
// record: the title (40 bytes) at 80, the trading unit (i32) at 124, the numbers of related
// stocks, call warrants and put warrants (i16 each) at 144, 146 and 148, and the related
// StockCodes from 152 in that order.

#include <QtCore/QFile>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/StockCode.h"

namespace marketdata {

// The fields of a static record that the system reads.
struct HKStaticRecord {
  std::string title;
  std::int32_t tradingUnit = 0;
  std::vector<foundation::StockCode> stocks;
  std::vector<foundation::StockCode> callWarrants;  // "认购证"
  std::vector<foundation::StockCode> putWarrants;   // "认沽证"
};

// Reads the fields of a record's bytes; false when the bytes are too short for them.
bool ParseHKStaticRecord(std::span<const std::byte> bytes, HKStaticRecord& out);

class CHKStaticData {
 public:
  static constexpr std::uint32_t kTag = 12344321;
  // Records larger than this are not read.
  static constexpr std::int32_t kMaxRecordBytes = 1 << 20;

  CHKStaticData() = default;
  CHKStaticData(const CHKStaticData&) = delete;
  CHKStaticData& operator=(const CHKStaticData&) = delete;

  // Loads the head and the index (Setting/hkstatic.dat when no path is given): 1, or -1 with the
  // object unloaded on any failure; once loaded, the number of codes in the index.
  int Load(const std::string& path = std::string());
  // The record of a code, valid until the next read; empty when it cannot be had.
  std::span<const std::byte> FindRecord(const foundation::StockCode* code);
  void UpdateUnit(const foundation::StockCode* code, int unit);
  int GetUnit(const foundation::StockCode* code);
  // The record's bytes into out; 1, or 0 when there is no such record or the read is short.
  int CopyRecord(const foundation::StockCode* code, std::vector<std::byte>& out);
  // Frees the index; the object stays loaded, so nothing is found until it is deleted.
  void ReleaseIndex();

 private:
  struct IndexEntry {
    std::int32_t offset = 0;
    std::int32_t size = 0;
  };
  bool ReadRecord(const foundation::StockCode& code, std::vector<std::byte>& out);

  bool m_loaded = false;
  QFile m_file;
  std::unordered_map<std::string, IndexEntry> m_index;  // by code text
  std::unordered_map<std::string, int> m_units;
  std::vector<std::byte> m_buffer;
};

CHKStaticData& GetHKStaticData();
std::span<const std::byte> FindHKStaticRecord(const foundation::StockCode* code);
void UpdateHKStaticRecord(const foundation::StockCode* code, int tradingUnit);
int GetHKStockUnit(const foundation::StockCode* code);
int CopyHKStaticRecord(const foundation::StockCode* code, std::vector<std::byte>& out);
// With destroy set deletes the data (closing its file; the next use loads it anew); else frees
// its index only.
void ReleaseHKStaticData(bool destroy);

}  // namespace marketdata
