#pragma once
// The code files: one file per stored market code table, InitDat/<key>.int with the key as a
// signed decimal number (0x1100 gives 4352.int, 0x8100 gives -32512.int). They let the system
// have its instruments before any server answers. Little-endian:
//   0      i32   tag 1000
//   4      6272  the table's stored head
//   6276   i32   N, the number of records (0 to 65535)
//   6280   N records of 52 bytes (84 for the sector-index table): 4 unused bytes, StockCode, name
//          (16), pinyin abbreviation (16), previous close, base volume[, long name (32)]
// Loading and saving change tables, so they run on the user-interface thread.

#include <string>
#include <vector>

#include "foundation/MarketType.h"

namespace marketdata {

class CMarketTable;

inline constexpr std::int32_t kStockFileTag = 1000;

// What reading one code file found: whether it is damaged (a wrong tag or entry count, a record
// count that does not match the records present, records without a usable code or repeated),
// how many records were read and how many were skipped (including those the count names beyond
// the end of the file).
struct StockFileReport {
  bool damaged = false;
  int read = 0;
  int skipped = 0;
};
struct StockFileDamage {
  std::string path;
  StockFileReport report;
};

// Loads every "*.int" file of the folder (InitDat/ when empty) into the market tables, creating
// and entering a table for each market that has none, numbers the type entries' menu commands and
// adds the Shanghai pseudo categories. Every damaged file goes to `damaged` when given. Always 0.
int LoadStockFiles(const std::string& folder, std::vector<StockFileDamage>* damaged = nullptr);

// Reads a table's code file (its own, or the file at `path`): 1, or 0 with the table unchanged
// when the file is missing, empty, cut inside its head, or damaged with no usable record left. A
// damaged file is never changed: its usable records are taken and the rest skipped (the report
// says how many). A record count beyond what a table can hold reads only what a table can hold.
int LoadStockFile(CMarketTable& table, const std::string& path = std::string(), StockFileReport* report = nullptr);

// The bytes of a table's code file; `wroteRecords` tells whether the table has a stock array.
std::string SerializeStockFile(const CMarketTable& table, bool* wroteRecords = nullptr);

// Writes a table's code file whole (temporary file and rename). 1 when records were written;
// 0 when the table has no stock array (a count of 0 is written) or the file cannot be written.
int SaveStockFile(const CMarketTable& table);
// SaveStockFile of the table FindMarketTable(type & 0xFFF0); 0 without one.
int SaveStockFileOfMarket(foundation::MarketType type);

}  // namespace marketdata
