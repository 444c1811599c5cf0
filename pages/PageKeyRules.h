#pragma once
// The small rules behind a page's keys: the index pages that Page Up and Page Down step through,
// the index sets of "/" and "*", the kind and period word that F5, F7 and F8 give a page, what a
// typed entry of digits stands for, the product letters of a futures code and the address of the
// company information of F10.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"

namespace pages {

// The next or previous built-in index page of an index page kind 16-34 (18, 21-23, 27 and 30-32
// are stepped over; the ends wrap); 0 for any other kind.
int StepIndexPageKind(int kind, bool next);
// The next or previous member (wrapping) of the index set of the market type (0x110x:
// 17, 18, 21, 22, 23; 0x120x: 26, 27, 30, 31, 32) that holds the kind; 0 when the kind is none of
// the set's or the market has no set.
int StepIndexInSet(int kind, int marketType, bool next);

// What F5 makes of a page: kind and period word, or `handled` false for a kind it leaves alone.
struct AnalysisSwitch {
  bool handled = false;
  int kind = 0;
  std::int32_t flags = 0;
  // Kind 272: the page runs its intraday-page command itself.
  bool runIntradayCommand = false;
};
// `kindOfCode` is the page kind of the instrument's code (for kind 36); `unit` whether the page is
// a unit of a split page.
AnalysisSwitch SwitchAnalysisKind(int kind, std::int32_t flags, bool rights20, bool unit, int kindOfCode);

// The period word of F8 (`next`) or F7 on a page of `kind` whose period word is `flags`: a
// technical page with the next or previous period (an intraday page's F7 gives period 1); the
// high half says 1 on a unit, else keeps its high byte, and always has the bits 3. A non-zero
// `explicitPeriod` (a period command) is the period itself.
std::int32_t PeriodKeyFlags(int kind, std::int32_t flags, bool next, bool unit, int explicitPeriod = 0);

// What a typed entry of digits stands for.
enum class EntryKind {
  kInstrument,    // anything but one, two or four digits: a code or abbreviation
  kMainMenu,      // "0" (any one digit of value 0)
  kQuickRecord,   // one digit 1-9, or a number of two or four digits without a meaning of its own
  kSectorList,    // 51-58: the user's sector list number - 51
  kFunctionKey,   // 1-8 and 10: F1-F8, F10
};
struct EntryMeaning {
  EntryKind kind = EntryKind::kInstrument;
  int value = 0;  // the number; the sector list number; the function key number
};
EntryMeaning ClassifyEntry(std::string_view text);
// What a quick record of a number of two or four digits is shown in: 1 the report page (31,
// 60-70), 2 the information page (71-76), 3 the multi-chart page (80-90, 8000-9099), 0 none.
int QuickRecordPlace(int number);

// The product letters of a futures code (market class 0x4000), at most 6 characters; false and
// an empty text for any other code or a code without them.
bool GetFuturesProductPrefix(const foundation::StockCode& code, std::string& out);

// The address of a company-information rule: the one "%s" of the format replaced by the text in
// percent-encoded form (letters, digits and "-._~" stay as they are). A format without "%s" is
// the address itself; any further "%s" and every other "%" stay plain characters.
std::string FormatInformationAddress(std::string_view format, std::string_view text);

}  // namespace pages
