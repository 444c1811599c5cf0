#pragma once
// CMarketStore: the snapshot file of one market ("FenshiDat/<market key>.fen"): for each
// instrument of the market's stock list the newest real-time record and a data area with the
// latest ticks and the intraday trend of the day. The file is worked on in memory and written back
// by its CMirroredMemFile.
//
// Layout (little-endian): head {u32 tag 12344321, u32 date of the code table, u32 4000, u32 count
// N ≤ 10000}; N slots of 318 bytes (StockCode, then a 310-byte record whose first 16 bytes are the
// instrument's StoreEntry); then the data areas, each appended at its first write with the
// capacity the writer asks for. A data area is a 432-byte head of 18 tick records of 24 bytes,
// then trend points of 36 bytes.
//
// Every operation takes the store's lock, so a seek and its transfer are never interleaved with
// another caller's. Data-area writes stay inside the capacity of the area's first write, and
// record parts inside their record: a longer write is refused.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"
#include "marketdata/CMirroredMemFile.h"

namespace marketdata {

class CMarketTable;

inline constexpr std::uint32_t kStoreTag = 12344321;
inline constexpr std::uint32_t kStoreMagic = 4000;
inline constexpr std::size_t kStoreHeadBytes = 16;
inline constexpr std::size_t kStoreSlotBytes = 318;
inline constexpr std::size_t kSnapshotRecordBytes = 310;
inline constexpr std::size_t kStoreEntryBytes = 16;
inline constexpr std::size_t kCommonBlockOffset = 16;
inline constexpr std::size_t kCommonBlockBytes = 24;
inline constexpr std::size_t kTypeBlockOffset = 40;
inline constexpr std::size_t kTypeBlockBytes = 270;
inline constexpr int kMaxStoreSlots = 10000;
inline constexpr std::size_t kTickRecordBytes = 24;
inline constexpr std::size_t kStoreTickCount = 18;
inline constexpr std::size_t kDataAreaHeadBytes = kStoreTickCount * kTickRecordBytes;  // 432
inline constexpr std::size_t kStoreTrendPointBytes = 36;

struct StoreHead {
  std::uint32_t tag = kStoreTag;
  std::uint32_t date = 0;
  std::uint32_t magic = kStoreMagic;
  std::uint32_t count = 0;
  bool operator==(const StoreHead&) const = default;
};

struct StoreEntry {
  std::uint32_t reserved = 0;
  std::uint32_t recordPosition = 0;  // of the 310-byte record
  std::uint32_t areaPosition = 0;    // of the data area, 0 = none yet
  std::uint32_t areaLength = 0;      // bytes in use
};

class CMarketStore {
 public:
  CMarketStore() = default;
  // Opens the store file of the table (emptied with empty).
  CMarketStore(const CMarketTable& table, bool empty);
  ~CMarketStore();
  CMarketStore(const CMarketStore&) = delete;
  CMarketStore& operator=(const CMarketStore&) = delete;

  // true when the file is open.
  bool Open(const std::string& path, bool empty);
  void Close();
  bool IsOpen() const;
  // true when the code map holds entries.
  bool IsValid() const;

  // Lays out or reuses the file for the stock list: 1, 0 when the file is not open or cannot be
  // recreated, -1 on a file error. A file whose head (tag, date, 4000, count) differs from the
  // given one, or that is shorter than its slots, is recreated empty; so is any file with rebuild.
  int Init(StoreHead head, std::span<const foundation::StockCode> stocks, bool rebuild);

  bool WriteHead(const StoreHead& head);
  bool ReadHead(StoreHead& head) const;

  // The entry of an instrument of this store's market held by the code tables.
  bool FindEntry(const foundation::StockCode& code, StoreEntry& entry) const;

  // Writes a data area: the first write appends an area of capacity bytes (data, then zeros) with
  // data's size in use; a later write of up to 432 bytes replaces the tick head, a longer one the
  // trend points and the length in use. false for empty data, a first write without room for the
  // data, or a later write beyond the area's capacity.
  bool WriteData(const foundation::StockCode& code, std::span<const std::byte> data, std::size_t capacity);
  // The data area in use into block, and the first recordOut.size() bytes of the record into
  // recordOut. false without an area or when it cannot be read whole.
  bool ReadData(const foundation::StockCode& code, CByteBlock& block, std::span<std::byte> recordOut) const;
  // Writes bytes at an offset of the record after its 16-byte entry head; they must fit the record.
  bool WriteRecordPart(const foundation::StockCode& code, std::span<const std::byte> data, std::size_t offset);
  // The first out.size() bytes (1 to 310) of the record.
  bool ReadRecord(const foundation::StockCode& code, std::span<std::byte> out) const;
  // The first `length` bytes (1 to 310) of the records of many instruments under one lock: code
  // i's at i × length of out, and found[i] 1; a code without a record here gets 0 and its bytes
  // are left as they were. The codes must be of the code tables: ReadRecord makes sure of each
  // code, a caller of many has made sure already (FindStock). The number found; 0 (nothing
  // written) when out or found is shorter than the codes need.
  std::size_t ReadListedRecords(std::span<const foundation::StockCode> codes, std::size_t length,
                                std::span<std::byte> out, std::span<std::uint8_t> found) const;
  // Every slot (StockCode then record) after the head; count = the head's count. false (count 0)
  // for a file of 16 bytes or less, another tag or a count the file cannot hold.
  bool ReadAll(CByteBlock& block, int& count) const;

  // The size of a data-area head and one trend point.
  static constexpr int GetDataUnitSize() { return 468; }

  std::size_t EntryCount() const;
  std::string GetFilePath() const;
  // Writes the file back now when it changed.
  bool Flush();

 private:
  struct Slot {
    foundation::StockCode code;
    StoreEntry entry;
    std::size_t capacity = 0;  // of the data area; 0 until known
  };
  Slot* FindSlotLocked(const foundation::StockCode& code) const;
  // Adds the slot unless one of the same 6 code characters is there already.
  void AddSlotLocked(const Slot& slot);
  bool WriteEntryLocked(const Slot& slot);
  std::size_t AreaCapacityLocked(Slot& slot) const;

  mutable std::mutex m_mutex;
  std::unique_ptr<CMirroredMemFile> m_file;
  // One slot per 6 code characters (the first of the file with them), in the file's order.
  mutable std::vector<Slot> m_slots;
  // The places in m_slots by the 6 code characters: open addressing over a power of two of
  // places, at most half of them used; -1 is a free place.
  std::vector<std::int32_t> m_index;
};

}  // namespace marketdata
