#pragma once
// The rows of the program's alarm and screening panels: the panels register their routine with
// the library under the record operation (2464 indicator alarms, 2496 screening), and each monitor
// signal the program hands over under that operation becomes one row record passed to every
// routine registered for it.

#include <cstdint>

#include "foundation/OutsideRecords.h"

namespace childframe {
struct AlarmPanelRecord;
struct SignalEntry;
}  // namespace childframe

namespace teskel {

// Keeps the routine for the operation; a routine already kept for it is kept once. false for a
// null routine.
bool RegisterAlarmRoutine(std::int32_t operation, AlarmRecordRoutine routine);
// Forgets every routine (the library is closed).
void ClearAlarmRoutines();
// The row of a signal at the time of day given: the stock, the condition text, "hh:mm:ss", the
// current price in the stock's decimals ("-" without a quote), rising when the price is above the
// previous close, both words -1.
childframe::AlarmPanelRecord BuildSignalRow(const childframe::SignalEntry& entry, int hour, int minute, int second);
// Hands the row of a signal (the request's childframe::MonitorSignal; nothing without its entry),
// at the current time, to every routine of the operation; how many there were.
int DispatchSignalRow(std::int32_t operation, const void* monitorSignal);

// A request of the record operations (2464, 2496), whose codes three requests share, told apart by
// value20: 4 a panel registering its routine (callback1), 0 with startMode 1 a monitor signal
// (data1 a childframe::MonitorSignal) handed on as a row, anything else a block of formula data the
// library takes as it is. 1 when taken.
std::intptr_t TakeAlarmRequest(const FormulaEditorRequest& request);

}  // namespace teskel
