#pragma once
// CDadFileReader: reads the day bars of another program's ".dad" day file, and is the base of the
// reader of our own ".dfx" exchange files (CDfxFileReader). Opening walks the file once and
// indexes where each instrument's block lies; ReadBars then converts one block into DayRecords.
//
// ".dad" layout: anything up to the first 4-byte word -1 at an offset that is a multiple of 4;
// then blocks of a 32-byte head {i32 -1, 8 characters "SH"/"SZ" + code, blank-padded, 20 bytes
// not read} and 32-byte records {u32 seconds since 1970 UTC, f32 open, high, low, close, volume,
// 4 bytes amount (f32; an i32 for indices), 4 bytes not read} up to the next word -1 at a record
// position or the end of the file.
//
// Every block is checked against the file's length before it is indexed; indexing stops at the
// first block that does not fit, and IsComplete then says that the file was cut short. Block
// lengths are kept in 32 bits, so blocks of any size are read back.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CBarSource.h"
#include "marketdata/HisFinanceInstall.h"

class QFile;

namespace marketdata {

inline constexpr std::int32_t kBlockMarker = -1;

class CDadFileReader : public CBarSource {
 public:
  struct BlockIndexEntry {
    std::int64_t offset = 0;  // of the block head in the file
    std::int64_t length = 0;  // bytes of the block's records
  };

  CDadFileReader();
  ~CDadFileReader() override;
  CDadFileReader(const CDadFileReader&) = delete;
  CDadFileReader& operator=(const CDadFileReader&) = delete;

  // Closes a file already open; an empty path only closes (and succeeds). false for a path that
  // cannot be read, another extension or a file of another kind (index empty, no file held).
  bool Open(const std::string& path, const std::atomic<int>* keepRunning) override;
  bool ReadBars(const foundation::StockCode& code, int priceUnit, std::vector<DayRecord>& out) override;
  bool IsComplete() const override { return m_complete; }

  // The block's records in the 30-byte exchange form (date as YYYYMMDD, then the stored bytes
  // 4 to 27 and two zero bytes); false when the code has no block.
  virtual bool GetTransferRecords(const foundation::StockCode& code, std::vector<std::byte>& out);
  // The raw records of the code's block; false when it has none or its length is 0.
  bool GetBlock(const foundation::StockCode& code, std::vector<std::byte>& out);

  std::size_t BlockCount() const { return m_index.size(); }
  bool IsOpen() const { return m_file != nullptr; }
  // Receives the indexing progress (kind 5, mode 2, total = file length).
  void SetProgressSink(DataTaskProgressSink sink) { m_progress = std::move(sink); }

  // The index key of a code: its market group and its code characters without trailing blanks.
  static std::string CodeKey(const foundation::StockCode& code);

 protected:
  // Extension (with its dot, lower case) that the reader opens.
  virtual const char* Extension() const { return ".dad"; }
  // Checks the head of the open file; sets head and record sizes.
  virtual bool AcceptFile();
  // Reads the block head's code at offset; false when it cannot be read or names no market.
  virtual bool ReadBlockCode(std::int64_t offset, foundation::StockCode& out);
  // The record length of the block at position, which moves past the block; -1 when no block
  // starts there.
  virtual std::int64_t NextBlock(std::int64_t& position);
  // True when position is where the file properly ends.
  virtual bool IsEndOfData(std::int64_t position);
  // Whether a file in which no block starts is whole.
  virtual bool IsCompleteWithoutBlocks() const { return true; }

  // Reads bytes at an offset; false when they do not all lie in the file.
  bool ReadAt(std::int64_t offset, std::span<std::byte> out);
  bool ReadWordAt(std::int64_t offset, std::int32_t& out);
  const BlockIndexEntry* FindEntry(const foundation::StockCode& code) const;
  std::int64_t FileLength() const { return m_length; }

  int m_headSize = 32;
  int m_recordSize = 32;

 private:
  void Close();
  void BuildIndex(const std::atomic<int>* keepRunning, const std::string& name);

  std::unique_ptr<QFile> m_file;
  std::int64_t m_length = 0;
  std::map<std::string, BlockIndexEntry> m_index;
  bool m_complete = true;
  DataTaskProgressSink m_progress;
  // A window of the file, so that the walk over many small records does not read word by word.
  std::vector<std::byte> m_cache;
  std::int64_t m_cacheStart = 0;
};

// A float of a file converted to a 32-bit integer, truncated toward zero; NaN gives 0 and values
// beyond the range give its nearest end.
std::int32_t TruncateToInt32(double value);
std::uint32_t TruncateToUInt32(double value);

}  // namespace marketdata
