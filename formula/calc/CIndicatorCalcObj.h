#pragma once
// The indicator calculator of a report table: it evaluates one published indicator formula for
// the table's instruments and hands the values of the formula's drawn output lines to the table,
// which shows each such line as a column of its own. It runs for one instrument, or for a list of
// instruments (or of names) on the calling thread or on a worker of its own, reporting the run's
// progress to a task window, which may stop it.
//
// The table derives from it and overrides OnLinesChanged and OnLineValue. Both run on the thread
// that calculates: an override that touches windows from a worker reaches them through
// platform::SendMessage. A derived class calls StopThread in its own destructor, so that no worker
// calls its overrides once it is gone.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiler/FormulaLine.h"
#include "foundation/CWorkThreadObj.h"
#include "foundation/StockCode.h"
#include "foundation/TaskProgress.h"
#include "marketdata/DayRecord.h"
#include "platform/Messages.h"

namespace formula {

class CZQDataSource;

// The row a calculation is for: two words of the caller's template, the instrument and a name of
// at most 32 bytes (zero-padded, not necessarily terminated).
struct IndicatorCalcRequest {
  std::array<std::int32_t, 2> header{};
  foundation::StockCode stock;
  std::array<char, 32> name{};

  // Zeroes the instrument and the name; the header words stay.
  void Clear();
  // The name: the first 32 bytes of text.
  void SetName(std::string_view text);
  std::string Name() const;
};
static_assert(sizeof(IndicatorCalcRequest) == 48);

// The indicator a calculator is set to: name, a second text, the parameter text "(…)" and the flag
// word, whose low byte is the formula kind.
struct IndicatorTitle {
  std::string name;
  std::string second;
  std::string parameterText;
  std::uint16_t flags = 0;

  std::uint8_t Kind() const { return static_cast<std::uint8_t>(flags & 0xFF); }
};
// The indicator still has to be set up (its formula had no outputs yet).
inline constexpr std::uint16_t kTitleSetUpLater = 0x1000;
// The second text holds the formula's name.
inline constexpr std::uint16_t kTitleNamed = 0x800;

// Flags of Calculate.
inline constexpr std::uint32_t kCalcSingle = 1;     // one instrument, its bars loaded first
inline constexpr std::uint32_t kCalcFirstRow = 2;   // the first row of a batch
inline constexpr std::uint32_t kCalcLastRow = 4;    // the last row of a batch
inline constexpr std::uint32_t kCalcBatchRow = 0x10;

// Style bits of a result line.
inline constexpr std::uint32_t kResultLineDrawn = 0x200000;
inline constexpr std::uint32_t kResultLineNameless = 0x400000;

// The name of a line that stays among the result lines but never becomes a column (any case).
inline constexpr const char* kReferenceLineName = "REFLINE";

class CIndicatorCalcObj : public CWorkThreadObj {
 public:
  using ResultLines = std::vector<std::unique_ptr<FormulaLine>>;
  // Field id of the column of drawn result line i: kFirstLineColumn + i.
  static constexpr int kFirstLineColumn = 11324;

  // owner: the window that shows the progress of runs (0: nothing is reported).
  explicit CIndicatorCalcObj(platform::WindowHandle owner = 0);
  ~CIndicatorCalcObj() override;

  // --- The table's hooks (they do nothing here) ---
  // The result lines after an indicator was set, or null when the old columns go.
  virtual void OnLinesChanged(const ResultLines* lines) {}
  // Line `line` (drawn column `index`) holds the row's values; null with index -1 at the start
  // and at the end of a calculation, as `flags` tell.
  virtual int OnLineValue(int index, FormulaLine* line, const IndicatorCalcRequest& request,
                          std::map<int, int>& widths, std::uint32_t flags) {
    return 0;
  }

  // --- Calculations ---
  // One row: with an instrument and kCalcSingle its bars are loaded first; a batch row loads the
  // request's instrument.
  virtual void Calculate(const foundation::StockCode* instrument, IndicatorCalcRequest& request, std::uint32_t flags);
  // One row per instrument, on the calling thread; request: the template of the rows (or null).
  virtual void RunForInstruments(const std::vector<foundation::StockCode>& instruments,
                                 const IndicatorCalcRequest* request);
  // One row per non-empty text, the text becoming the row's name.
  virtual void RunForNames(const std::vector<std::string>& texts, const IndicatorCalcRequest* request);

  // The same runs on the calculator's worker; a run still going is stopped first. false when no
  // worker could be started.
  bool StartRunForInstruments(std::vector<foundation::StockCode> instruments, const IndicatorCalcRequest* request);
  bool StartRunForNames(std::vector<std::string> texts, const IndicatorCalcRequest* request);
  // Whether a worker run has not ended yet.
  bool IsRunning() const { return m_running.load(); }

  // --- The indicator ---
  // Sets the indicator of the name and kind (1, 2, 4 or 8): 1 when its formula was found, else 0.
  int SetIndicator(const std::string& name, int kind);
  const IndicatorTitle& Title() const { return m_title; }

  // --- Result lines ---
  int LineCount() const { return static_cast<int>(m_lines.size()); }
  FormulaLine* GetLine(int i) const;
  void TrimLines(int n);
  void FreeLines() { m_lines.clear(); }
  const ResultLines& Lines() const { return m_lines; }

  // --- Run state ---
  // Whether a stop was asked for through the stop event (looks only, never waits).
  bool IsStopRequested() const;
  bool HasWorkerThread() const { return HasThread(); }
  std::map<int, int>& ColumnWidths() { return m_widths; }
  CZQDataSource* DataSource() const { return m_source.get(); }
  platform::WindowHandle Owner() const { return m_owner; }
  void SetOwner(platform::WindowHandle owner) { m_owner = owner; }

 private:
  // Sends one progress record to the owner; the answer (0 without an owner).
  platform::LResult Report(std::int32_t state, std::int32_t total, std::int32_t done, const std::string& text = {});
  // The start of a run: clears the widths, reports the start and takes the task's run flag.
  void BeginRun();
  // The end: reports the index reached, ends the task and releases the loaded bars.
  void EndRun(std::int32_t reached);
  // Whether the run may go on: neither the task's flag, the calculator's own flag nor the stop
  // event says stop.
  bool MayGoOn() const;
  // Makes the instrument current in the data source with its day bars from the local store.
  void LoadInstrument(const foundation::StockCode& code);
  bool StartWorker(std::function<void()> run);
  // Steps 3 to 8 of SetIndicator, under the calculation lock; true when the lines changed.
  bool SetUpLines(const std::string& name, int kind, int& result);

  platform::WindowHandle m_owner = 0;
  std::unique_ptr<CZQDataSource> m_source;
  IndicatorTitle m_title;
  ResultLines m_lines;
  std::map<int, int> m_widths;
  // The calculator's own run flag (the base's run flag points at it while a worker runs).
  std::atomic<std::int32_t> m_ownRunFlag{0};
  // The task window's run flag of the current run; null without a window.
  std::atomic<int>* m_taskRunFlag = nullptr;
  std::atomic<bool> m_running{false};
  foundation::StockCode m_loaded;
  std::vector<marketdata::DayRecord> m_bars;
};

}  // namespace formula
