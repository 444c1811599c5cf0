#pragma once
// The server's updates of the program-wide data, as the page frame applies them: finance records
// (0x0801), ex-rights events (0x0803), the two integers of instrument records (0x0105), the pushed
// index quotes (0x0A02) and the abnormal movements (0x0A0C). Every count is checked against the
// bytes of the answer; records of codes that are not in the code tables are skipped one by one.

#include <cstdint>
#include <span>

#include "foundation/StockCode.h"

namespace childframe {

struct FrameAnswerWindows;
class CZQChildFrame;

// Applies a finance update: each record replaces the fields of its code's record, or becomes a new
// record when the finance set is loaded; then the set is written back and "LastUpdated"/
// "curfinance.fin" set. The number of records applied.
int ApplyFinanceUpdate(std::span<const std::byte> answer);

// Applies an ex-rights update: each event is added to its code's list, or replaces the event of
// the same date that the list holds already (an update sent again adds nothing); then the set is
// written back and "LastUpdated"/"exright.dat" set. The number of events applied.
int ApplyExRightsUpdate(std::span<const std::byte> answer);

// The index quote of a code in a 0x0A02 answer.
struct IndexQuote {
  std::uint32_t values[3] = {};
  std::uint16_t shorts[6] = {};
};
// Looks the code up in a pushed index answer (code texts compared trimmed); false when absent.
bool FindIndexQuote(const foundation::StockCode& code, IndexQuote& quote,
                    std::span<const std::byte> answer);
// Hands a pushed index answer to the main status window's cells; false without the window.
bool ShowIndexQuotes(std::span<const std::byte> answer, const FrameAnswerWindows& windows);

// Lists each abnormal movement of a known instrument in the alarm and movement panels; the number
// listed.
int ListAbnormalMovements(std::span<const std::byte> answer, const FrameAnswerWindows& windows);

}  // namespace childframe
