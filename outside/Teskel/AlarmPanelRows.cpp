#include "outside/Teskel/AlarmPanelRows.h"

#include <QtCore/QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/HostCommandState.h"

namespace teskel {
namespace {

// What value20 says in a request of the record operations.
constexpr std::int32_t kRoutineRegistration = 4;
constexpr std::int32_t kSignalHandover = 0;
constexpr std::int32_t kSignalStartMode = 1;

// Where the current price stands in the quote snapshot of a signal.
constexpr std::size_t kSnapshotPriceOffset = 88;

std::map<std::int32_t, std::vector<AlarmRecordRoutine>>& Routines() {
  static std::map<std::int32_t, std::vector<AlarmRecordRoutine>> routines;
  return routines;
}

}  // namespace

bool RegisterAlarmRoutine(std::int32_t operation, AlarmRecordRoutine routine) {
  if (routine == nullptr) return false;
  std::vector<AlarmRecordRoutine>& kept = Routines()[operation];
  if (std::find(kept.begin(), kept.end(), routine) == kept.end()) kept.push_back(routine);
  return true;
}

void ClearAlarmRoutines() { Routines().clear(); }

childframe::AlarmPanelRecord BuildSignalRow(const childframe::SignalEntry& entry, int hour, int minute, int second) {
  childframe::AlarmPanelRecord row;
  row.stock = entry.stock;
  row.condition = entry.condition;
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  row.time = text;
  row.price = "-";
  if (entry.quote.size() >= kSnapshotPriceOffset + sizeof(std::int32_t)) {
    std::int32_t price = 0;
    std::memcpy(&price, entry.quote.data() + kSnapshotPriceOffset, sizeof price);
    if (price > 0) {
      const int decimals = std::clamp<int>(entry.decimals, 0, 6);
      const double unit = entry.priceUnit > 0 ? entry.priceUnit : 1;
      std::snprintf(text, sizeof text, "%.*f", decimals, price / unit);
      row.price = text;
      row.rising = price > entry.stock.PreviousClose() ? 1 : 0;
    }
  }
  return row;
}

int DispatchSignalRow(std::int32_t operation, const void* monitorSignal) {
  const auto* signal = static_cast<const childframe::MonitorSignal*>(monitorSignal);
  if (signal == nullptr || signal->entry == nullptr) return 0;
  const childframe::SignalEntry& entry = *signal->entry;
  const auto found = Routines().find(operation);
  if (found == Routines().end() || found->second.empty()) return 0;
  const QTime now = QTime::currentTime();
  const childframe::AlarmPanelRecord row = BuildSignalRow(entry, now.hour(), now.minute(), now.second());
  // A copy: a routine may register another.
  const std::vector<AlarmRecordRoutine> routines = found->second;
  for (AlarmRecordRoutine routine : routines) routine(static_cast<int>(operation), &row);
  return static_cast<int>(routines.size());
}

std::intptr_t TakeAlarmRequest(const FormulaEditorRequest& request) {
  if (request.value20 == kRoutineRegistration) {
    return RegisterAlarmRoutine(request.code & 0xFFFF, reinterpret_cast<AlarmRecordRoutine>(request.callback1)) ? 1 : 0;
  }
  if (request.data1 == nullptr) return 0;
  if (request.value20 == kSignalHandover && request.startMode == kSignalStartMode) {
    DispatchSignalRow(request.code & 0xFFFF, request.data1);
  }
  return 1;
}

}  // namespace teskel
