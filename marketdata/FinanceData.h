#pragma once
// The current finance record of each stock ("curfinance.fin" in the settings folder): share
// capital, balance-sheet and profit figures and per-share ratios, in one process-wide map from the
// instrument (market type and code, InstrumentKey.h) to its record, and the value getters by
// field. A 166-byte record of the file carries the market type in its first two bytes; a record of
// the older form (or of the 216-byte form) names none and belongs to the one stock of its code.
//
// The map is guarded by a lock; a record handed out stays valid until the next load or release.
// An import (a path other than the default) is checked before it replaces anything: a file in
// which no record can be read leaves the map and the default file as they were.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"

namespace marketdata {

// The value every finance getter gives for a field it cannot supply.
inline constexpr double kNoFinanceValue = -2147483648.0;

struct FinanceRecord {
  std::int32_t stamp = 1;         // word 0: 1 for records read from a file
  std::array<float, 40> words{};  // words 1 to 39 (index 0 unused)
};

// File forms.
inline constexpr std::size_t kFinanceFileHeadBytes = 8;
inline constexpr std::size_t kFinanceRecordBytes = 166;
inline constexpr std::size_t kFinanceRecordAltBytes = 216;

// "curfinance.fin" in the settings folder.
std::string GetDefaultFinancePath();

// Empty path: loads the default file. The default path (compared without regard to case): saves
// the map to it in the 166-byte form and gives 0. Any other path: imports that file (its bytes
// become the default file) and gives the number of records in the map; 0 with nothing changed
// when the file holds no readable record.
int LoadCurrentFinance(std::string_view path);
inline int SaveCurrentFinance() { return LoadCurrentFinance(GetDefaultFinancePath()); }

// The record of a stock-class code that is not an index, or null.
const FinanceRecord* FindFinanceRecord(const foundation::StockCode* code);
// Creates or replaces the record of an instrument (the server's finance answer, the generator); a
// code of market type 0 names the one stock of its code text.
void SetFinanceRecord(const foundation::StockCode& code, const FinanceRecord& record);
// Deletes every record; with destroy the map itself is gone until the next load.
void ReleaseCurrentFinance(bool destroy);
int CountFinanceRecords();
// Whether the finance map exists (loaded once and not destroyed since).
bool IsCurrentFinanceLoaded();

// The float of a field id (11151-11159 share capital, 11172-11199 finance fields).
double GetFinanceFloat(const FinanceRecord* record, int fieldId);
// Word n + 2 for n from -1 to 37.
double GetFinanceByPosition(const FinanceRecord* record, int n);
// The tradable share capital × 100: field 11155 for B shares, 0 for indices, else 11157.
double GetFinanceValue(const FinanceRecord* record, const foundation::StockCode* code);

// For callers in other subsystems.
inline const FinanceRecord* GetStockFinance(const foundation::StockCode* code) {
  return FindFinanceRecord(code);
}

}  // namespace marketdata
