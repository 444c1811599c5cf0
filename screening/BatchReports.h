#pragma once
// The batch calculations behind the analysis reports and the formula library's windows, each the
// worker of one kind of calculation request: sector statistics (one row per sector over its
// members), indicator ranking (one row per instrument at the end of a date range), the condition
// list (the last value of every condition's main line per instrument, with the circulating
// capital) and intelligent selection (the instruments that hit each condition, kept in
// "IntelligentSelect.ini"). Each runs on the engine's thread while the run state stays -2 and
// reports through its sink; the engine installs queued sinks that hand owned copies to the
// result window on the user-interface thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "childframe/HostCommandState.h"
#include "formula/bridges/CalcRequest.h"
#include "foundation/CalcResults.h"
#include "foundation/CStockRecord.h"

namespace screening {

struct CalcJob;

// One result row ("Compile Data" 4): the index of the instrument (or sector), the instrument
// (none for a sector whose name is no instrument), the run's holders and, in value mode, the value.
struct BatchResult {
  std::int32_t index = 0;
  std::int32_t total = 0;
  std::optional<foundation::CStockRecord> instrument;
  std::vector<foundation::CalcResultHolder> holders;
  std::optional<double> value;
};

// A condition-list row ("Compile Data" 15): the instrument's position and its values.
using ConditionListRow = childframe::SectorValuesReport;

// Where a batch run's reports go, called on the run's thread.
struct BatchSink {
  // Whether the result window still exists; a run without it evaluates nothing more.
  std::function<bool()> windowAlive;
  std::function<void(const foundation::CalcResultHolder& columns)> columnsAdded;
  std::function<void(BatchResult result)> result;
  std::function<void(ConditionListRow row)> row;
  std::function<void(std::uint16_t kind)> ended;
};

void BlockReport(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink);
void TechSort(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink);
void ConditionListCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink);
// Hit mode writes the sections of the file given ("IntelligentSelect.ini" in the settings folder
// when empty).
void IntelligentSelectCalc(const CalcJob& job, const std::atomic<std::int32_t>& state, const BatchSink& sink,
                           const std::string& iniPath = std::string());

// The sectors of the sector statistics that runs; null while none runs. The hot-sector report
// reads them while the run lasts.
std::shared_ptr<const std::vector<formula::CalcSector>> GetRunningBlockReportSectors();

struct ConditionContext;
// Tests the context's condition on the instrument: a data field on its value, a formula on the
// daily bars before the end date (the last N of them; N 0: all). The context's result (0 without
// such bars); with value given, value mode instead: the last value of the main line, else
// kInvalidValue.
void TestBeforeEndDate(ConditionContext& context, const foundation::CStockRecord& stock, std::int32_t endDate,
                       std::int32_t limit, std::optional<double>* value);

// The path of "IntelligentSelect.ini" in the settings folder.
std::string IntelligentSelectPath();
// The sections of the file: a missing file is created empty and 0 answered; otherwise an empty key
// removes the section, any other key is written with an empty value, and 1 is answered.
int ResetIntelligentSelectEntry(const std::string& path, const std::string& section, const std::string& key);
// The file's sections rewritten whole: each section given is replaced by exactly its codes (none:
// the section goes); the other sections stay. A file too large or unreadable starts empty. false
// when it could not be written.
bool WriteIntelligentSelectSections(const std::string& path,
                                    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections);

// Installs the four workers in the engine, each reporting to its job's result window.
void InstallBatchWorkers();

}  // namespace screening
