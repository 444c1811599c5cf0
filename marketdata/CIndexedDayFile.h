#pragma once
// CIndexedDayFile: one file per instrument that keeps many trading days of items (ticks, history
// trends, the 16-byte records of the day): a 24-byte head, an index of day entries sorted by date,
// and one data area per day further on.
//
// Head (little-endian): u32 tag, u32 creation time (seconds since 1970 UTC), u32 version 2003,
// u32 entries in use, u16 item size, u16 entry size, u32 capacity (entries). Entry: u32 caller
// data, u32 key (YYYYMMDD), u32 position of the area, u16 items stored, u16 item capacity, then
// entry size − 16 bytes of caller data.
//
// The file is untrusted: areas are checked against the file's length before they are read or
// moved. A day that outgrows its area moves to the end of the file (the areas after it move back
// over the gap); the last area grows in place; a new day beyond the capacity takes over the oldest
// day's entry and area. A failed write leaves the index in memory as it was.
//
// No kill tears the file. A write that only adds bytes behind the file's end writes them first and
// the head and index last (one write within the first page). Every other write (areas moved, a day
// rewritten in place, the file shortened) is first written whole, with a checksum, to a journal
// beside the file ("<file>.jnl"), then applied, then the journal is removed. Opening the file
// applies a complete journal left by a kill and drops an incomplete one, so the file holds either
// the days before the write or the days after it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "marketdata/CByteBlock.h"

class QFile;

namespace marketdata {

inline constexpr std::uint32_t kDayFileTagHistoryTrend = 20031001;  // 96-byte items
inline constexpr std::uint32_t kDayFileTagDayItems = 20031002;      // 20-byte items, 140-byte entries
inline constexpr std::uint32_t kDayFileTagTicks = 20031003;         // 24-byte tick records
inline constexpr std::uint32_t kDayFileTagRecords16 = 20031004;     // 16-byte records of the day
inline constexpr std::uint32_t kDayFileTagRecords16Short = 20031006;  // as above, 12 days
inline constexpr std::uint32_t kDayFileVersion = 2003;
inline constexpr std::size_t kDayFileHeadBytes = 24;
inline constexpr std::size_t kDayEntryFixedBytes = 16;

struct IndexedDayFileHead {
  std::uint32_t tag = 0;
  std::uint32_t created = 0;
  std::uint32_t version = kDayFileVersion;
  std::uint32_t used = 0;
  std::uint16_t itemSize = 0;
  std::uint16_t entrySize = 0;
  std::uint32_t capacity = 0;
};

// One write of a planned change to an indexed day file: bytes at an offset of the file.
struct DayFilePatch {
  std::int64_t offset = 0;
  std::vector<std::byte> bytes;
};

class CIndexedDayFile {
 public:
  CIndexedDayFile();
  ~CIndexedDayFile();
  CIndexedDayFile(const CIndexedDayFile&) = delete;
  CIndexedDayFile& operator=(const CIndexedDayFile&) = delete;

  // Opens (creating, never truncating) the file for a tag; created, when given, is the creation
  // time a new head carries (else now). false when the file cannot be opened.
  bool Open(const std::string& path, std::uint32_t tag, std::optional<std::uint32_t> created = {});
  // Finishes or drops a journal left by an interrupted write, then reads the head and index; a
  // file whose head is not one of this tag is emptied and given a new head. false for a file error
  // or a tag without a layout.
  bool Load();
  void Close();

  // Items of one day. key < 0 counts days back from the newest stored day (-1: the newest when
  // it is older than today, else the one before); key 0 is today; another key is a date. skip
  // newest items are passed over and up to count items before them read (skip -1: the whole day).
  // entryOut, when given, receives the whole entry. true when items (or, without a block, the
  // entry) were delivered.
  bool ReadItems(CByteBlock* items, std::vector<std::byte>* entryOut, int key, int skip, int count,
                 std::uint32_t today) const;
  // Stores n items for the day key; entryIn, when given, supplies the entry's caller data.
  bool WriteItems(std::span<const std::byte> items, int n, std::span<const std::byte> entryIn,
                  std::uint32_t key);

  const IndexedDayFileHead& Head() const { return m_head; }
  // The keys of the days stored, oldest first.
  std::vector<std::uint32_t> StoredKeys() const;

  // Item size, entry size and capacity of a tag; false for a tag without a layout.
  static bool LayoutOfTag(std::uint32_t tag, std::uint16_t& itemSize, std::uint16_t& entrySize,
                          std::uint32_t& capacity);

 private:
  struct Entry {
    std::uint32_t key = 0;
    std::uint32_t position = 0;
    std::uint16_t count = 0;
    std::uint16_t capacity = 0;
  };
  Entry EntryAt(std::size_t index) const;
  void SetEntryAt(std::size_t index, const Entry& entry);
  bool InUse(const Entry& entry) const;
  std::size_t IndexBytes() const;
  std::vector<std::byte> HeadAndIndexBytes() const;
  // The patch that moves every area after the given one back over it; the file's length shrinks
  // by the area's size and the index in memory follows. false when the file cannot be read.
  bool PlanMoveAreasBack(std::size_t index, const Entry& entry, std::vector<DayFilePatch>& patches,
                         std::int64_t& length);
  // Writes the patches and gives the file its final length, through the journal unless they only
  // add bytes behind the end of the file.
  bool Commit(const std::vector<DayFilePatch>& patches, std::int64_t finalLength);

  std::string m_path;
  std::unique_ptr<QFile> m_file;
  bool m_loaded = false;
  IndexedDayFileHead m_head;
  std::vector<std::byte> m_index;  // capacity × entry size bytes
};

// The journal of an indexed day file: "<file>.jnl".
inline constexpr std::string_view kDayFileJournalSuffix = ".jnl";
// Applies a complete journal left beside an indexed day file (the journal's own path) to its file
// and removes it; an incomplete or damaged one is only removed. true when no journal is left.
bool RecoverIndexedDayFileJournal(const std::string& journalPath);
// For tests: the file operations (each write, resize, journal write or removal) that writes may
// still perform before they stop as if the process had been killed there; -1: no limit.
void SetIndexedDayFileStepLimit(int steps);

// The market's "OTHER" folder below its market folder (created); for kind 0x0205 the ".GEN" file
// name without its number (the market type in upper-case hexadecimal as a signed 16-bit value,
// "FFFF8100.GEN"), for 0x0901 "901.MSS", else the folder itself.
std::string GetOtherFilePath(std::uint16_t marketType, std::uint16_t kind);

inline constexpr std::uint32_t kMssFileTag = 20031005;
inline constexpr std::size_t kMssHeadBytes = 16;
inline constexpr std::size_t kMssRecordBytes = 24;

// Writes each run of consecutive 24-byte records of one market (market type as i16 at 4) as that
// market's whole "901.MSS" file, behind its head {20031005, the code table's date, 2003, 0}.
// false for no records or when a market without a code table or a file error stops it.
bool WriteMssRecords(std::span<const std::byte> records, int count);
// The records of a market's file (when its head is current) into block; true when it holds data.
bool ReadMssRecords(CByteBlock& block, std::uint16_t marketType);

}  // namespace marketdata
