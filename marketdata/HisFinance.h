#pragma once
// The history of a stock's finance reports: one 486-byte record per report date in the stock's own
// file ("FinancialData/<code>.dat"), the record set that holds one loaded history, the finance
// field codes ("MGSY" …) with their field ids, and the value getters by field.
//
// Record (little-endian): 6 code characters, i32 report date YYYYMMDD at 6, i32 update stamp at
// 10, 118 floats from 14 (field id 50000 + k at 14 + 4k).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"
#include "marketdata/CByteBlock.h"

namespace marketdata {

inline constexpr std::size_t kHisFinanceRecordBytes = 486;
inline constexpr int kHisFinanceValueCount = 118;
inline constexpr int kFirstFinanceFieldId = 50000;
inline constexpr int kFinanceDateFieldId = 50118;

using HisFinanceRecordView = std::span<const std::byte>;  // exactly 486 bytes

// Fields of a record.
std::string HisFinanceCode(HisFinanceRecordView record);
std::int32_t HisFinanceDate(HisFinanceRecordView record);
std::int32_t HisFinanceStamp(HisFinanceRecordView record);

// FinancialData/ + code + ".dat"; the folder itself without a code; empty for a code that cannot
// name a plain file.
std::string GetFinanceDataPath(std::string_view code);

// The descriptor of a loaded set: which dates and codes it holds.
struct HisFinanceDescriptor {
  std::int32_t firstDate = 0;
  std::int32_t lastDate = 0;
  std::string codes;  // at most 31 characters
};

struct HisFinanceSet {
  CByteBlock block;  // the records, one after another
  std::optional<HisFinanceDescriptor> descriptor;
};

// Loads the history of one code into the set, sorted by date: 1, or 0 with the set empty when the
// file is missing, empty or not a whole number of records. A code beginning with "003" is read
// from the file of "600" + the rest.
int LoadHisFinanceFile(std::string_view code, HisFinanceSet& set);
// Whether an instrument keeps a finance history: a stock that is no index. The files name the code
// alone, so the Shanghai index 000001 must not read the history of the Shenzhen share 000001. A
// code of market type 0 (a code text named by a formula) is taken as the stock of that code.
bool HasFinanceHistory(const foundation::StockCode& code);
// The history of an instrument; 0 with the set empty for one without (HasFinanceHistory).
int LoadHisFinanceFile(const foundation::StockCode& code, HisFinanceSet& set);

void InitHisFinanceSet(HisFinanceSet& set);
void ReleaseHisFinanceDescriptor(HisFinanceSet& set);
void SetHisFinanceDescriptor(HisFinanceSet& set, std::int32_t first, std::int32_t last,
                             std::string_view codes);
bool HisFinanceDescriptorMatches(const HisFinanceSet& set, std::int32_t first, std::int32_t last,
                                 std::string_view codes);
int GetHisFinanceCount(const HisFinanceSet& set);
// Record i, or an empty view outside the set.
HisFinanceRecordView GetHisFinanceRecord(const HisFinanceSet& set, int i);
// False only when the set holds records, the first one's code equals code (an empty code matches
// any) and its date is 19710101 or later.
bool HisFinanceSetLacks(const HisFinanceSet& set, std::string_view code);
void SortHisFinanceSet(HisFinanceSet& set);

enum class HisFinanceSearch {
  kBisect,  // the index where a bisection for the date stops (the nearest later record)
  kExact,   // the record with the date, else -1
  kLinear,  // the first record in [from, to) with the date, else -1
};
int FindHisFinanceByDate(const HisFinanceSet& set, std::int32_t date, int from, int to,
                         HisFinanceSearch mode);
// The index range [first, last) of the records between two dates (see the rules in the source).
void GetHisFinanceRange(const HisFinanceSet& set, std::int32_t date1, std::int32_t date2,
                        int& first, int& last);

// Field codes.
struct FinanceFieldEntry {
  std::int32_t id = -1;
  std::string code;
};
// Builds the map of the 119 field codes on first use (safe on any thread).
void BuildFinanceFieldMap();
bool HasFinanceFieldMap();
void ReleaseFinanceFieldMap();
// The address through which the formula host table hands the field-code map to the formula
// library: the pointer it holds is the map once built, null before and after a release.
const void* const* FinanceFieldMapPointer();
// The field id of a text: a code of the map (once built), trimmed and without regard to case;
// otherwise a decimal number n gives 50000 + n up to 50999; anything else -1. entry, when given,
// is cleared and receives the id (and the code when one was found).
int GetFinanceFieldId(std::string_view text, FinanceFieldEntry* entry = nullptr);
// The code of a field id, or empty.
std::string_view GetFinanceFieldCode(int id);

double GetHisFinanceValueById(HisFinanceRecordView record, int id);
double GetHisFinanceValueByIndex(HisFinanceRecordView record, int index);
double GetHisFinanceValue(HisFinanceRecordView record, std::string_view text);

// 1 for a date ending in 331, 2 for 630, 3 for 930, else 0.
int GetReportPeriod(std::int32_t date);

}  // namespace marketdata
