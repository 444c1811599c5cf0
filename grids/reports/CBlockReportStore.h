#pragma once
// CBlockReportStore: the saved result of the hot-sector report ("BlockReport.dat" in the settings
// folder). It keeps one entry per sector, by the sector's code text: a copy of the sector's index
// record and a pointer to the row's value map, which the report's rows own. A saved report is used
// again only on the day it was saved, for an hour, and only when it holds a sector.
//
// Loading reads the whole file before it changes anything: a short or damaged file leaves the store
// and the owner's rows as they were. Saving writes the file whole (temporary file and rename).
// User-interface thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/CBlockReportEntry.h"

namespace platform {
class Archive;
}  // namespace platform

namespace grids {
namespace hotsector {

// One computed cell of a sector row: its kind, the text shown and the unit after it.
struct SectorCell {
  std::uint8_t kind = 0;
  std::string text;
  std::string unit;

  bool operator==(const SectorCell&) const = default;
};

// The cells of one sector row by column id (11364 to 11373 for the report's columns).
class SectorValueMap {
 public:
  // Creates the cell or overwrites it.
  void SetCell(std::int32_t id, const std::string& text, const std::string& unit, std::uint8_t kind);
  const SectorCell* Find(std::int32_t id) const;
  void RemoveAll() { m_cells.clear(); }
  const std::map<std::int32_t, SectorCell>& Cells() const { return m_cells; }

  bool operator==(const SectorValueMap&) const = default;

 private:
  std::map<std::int32_t, SectorCell> m_cells;
};

}  // namespace hotsector

// The market type of the sector-index table, whose records are the report's rows.
inline constexpr std::uint16_t kSectorIndexMarket = 0x1400;
// The magic number of the file's header.
inline constexpr std::int32_t kBlockReportMagic = 1001;
// The file name in the settings folder.
inline constexpr const char* kBlockReportFileName = "BlockReport.dat";

// One saved sector: its index record and the row's value map (not owned).
class CBlockReportEntry {
 public:
  void Reset();
  void Assign(const marketdata::CBlockReportEntry* record, hotsector::SectorValueMap* values);

  marketdata::CBlockReportEntry record;
  hotsector::SectorValueMap* values = nullptr;
};

class CBlockReportStore {
 public:
  // What the store asks of the report that holds it.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The value map of the row that shows the sector's index record, made (and the row appended)
    // when missing; null when none can be had.
    virtual hotsector::SectorValueMap* ValueMapFor(const marketdata::CBlockReportEntry& record) = 0;
    // Drops every row and value map (the store clears its own entries itself).
    virtual void ClearRowResults() = 0;
  };

  CBlockReportStore() = default;
  CBlockReportStore(const CBlockReportStore&) = delete;
  CBlockReportStore& operator=(const CBlockReportStore&) = delete;
  ~CBlockReportStore();

  void SetOwner(Owner* owner) { m_owner = owner; }

  // Header := 1001, today as yyyymmdd, now as hhmmss, 0, 0.
  void StampHeader();
  void SetHeader(std::int32_t date, std::int32_t time);
  bool HasValidHeader() const;
  // Expired on another day than the saved one; on the same day when the hhmmss difference divided
  // by 100 reaches minutes % 60 + (minutes / 60) * 100. A time before the saved one counts as fresh.
  bool IsExpired(std::int32_t minutes) const;
  bool IsExpiredAt(std::int32_t minutes, std::int32_t today, std::int32_t now) const;
  // A valid header, not expired after 60 minutes, and at least one entry.
  bool IsUsable() const;
  bool IsUsableAt(std::int32_t today, std::int32_t now) const;

  // By the code text of the record's code.
  CBlockReportEntry* Find(const foundation::CStockRecord& record);
  // A known sector only takes the new value map; a new one is entered. 1, or 0 without a record.
  int AddEntry(const marketdata::CBlockReportEntry* record, hotsector::SectorValueMap* values);
  // Deletes every entry (not their value maps).
  void Clear();

  // 1 after writing the whole file, 0 for an empty path or a file that cannot be written.
  int Save(const std::string& path);
  // 1 after reading the whole file, 0 for an empty path, a missing or damaged file.
  int Load(const std::string& path);
  // The same over the file's bytes; why the bytes were refused goes to error when given.
  int LoadBytes(const std::vector<std::byte>& bytes, std::string* error = nullptr);
  // The file's bytes as Save writes them.
  std::vector<std::byte> SaveBytes();

  std::int32_t Magic() const { return m_header[0]; }
  std::int32_t SavedDate() const { return m_header[1]; }
  std::int32_t SavedTime() const { return m_header[2]; }
  const std::vector<std::int32_t>& IntList() const { return m_intList; }
  const std::map<std::string, std::unique_ptr<CBlockReportEntry>>& Entries() const { return m_entries; }

 private:
  void WriteEntry(platform::Archive& archive, const CBlockReportEntry& entry);

  std::int32_t m_header[5] = {0, 0, 0, 0, 0};
  std::vector<std::int32_t> m_intList;
  std::map<std::string, std::unique_ptr<CBlockReportEntry>> m_entries;
  Owner* m_owner = nullptr;
};

// "BlockReport.dat" in the settings folder.
std::string GetBlockReportPath();

}  // namespace grids
