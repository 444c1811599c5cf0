#pragma once
// CDayDataExporter: copies the day bars (or the five-minute bars) of the Shanghai and Shenzhen
// markets of the local store into one ".dfx" exchange file, which CDfxFileReader reads back.
// The bars are taken from the store's own bar files (GetDataFilePath), one block per
// instrument that has bars of the requested dates.
//
// The output is written to a temporary file and takes the target's place only at the end, so a
// failed, stopped or empty export never leaves a part-written file under the chosen name.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "marketdata/DayRecord.h"
#include "marketdata/HisFinanceInstall.h"

namespace marketdata {

// The export part of a data-file request.
struct ExportParameters {
  std::int32_t startDate = 0;       // YYYYMMDD
  // 0: every date of the first source file; 1 to 9999999: that many calendar days from the
  // start date; 10000000 or more: the last date (YYYYMMDD) of a range.
  std::int32_t dayCountOrEnd = 0;
  std::string outputPath;
  std::int32_t period = 0;          // 0 day bars, 1 five-minute bars
  // The instruments chosen for the export; empty: every file of the markets' folders.
  std::vector<foundation::StockCode> stockRange;
};

class CDayDataExporter {
 public:
  CDayDataExporter();
  virtual ~CDayDataExporter();

  // Where progress goes (kind 0 at the start, kind 5 after each file, mode 2) and the flag that
  // the receiver clears to stop the export; both optional.
  void SetNotify(DataTaskProgressSink sink, const std::atomic<int>* keepRunning);
  // Instruments to export instead of every file of the markets' folders (the user's choice of
  // sectors); only Shanghai and Shenzhen codes count.
  void SetStockRange(std::vector<foundation::StockCode> codes);

  // Performs the export; the result text says how it went. Never throws.
  std::string Run(const ExportParameters& parameters);

  // The source files of the last run, Shanghai first, and how many of them are Shanghai's.
  const std::vector<std::string>& FileList() const { return m_files; }
  int ShanghaiCount() const { return m_shanghaiCount; }

 private:
  void CollectFiles(int period);
  int CollectMarket(foundation::MarketType market, int period);
  std::vector<std::uint32_t> BuildDateList(const ExportParameters& parameters, int period);
  std::string Export(const std::string& output, std::vector<std::uint32_t>& dates, int period);
  bool Stopped() const;
  void Notify(int kind);

  DataTaskProgressSink m_sink;
  const std::atomic<int>* m_keepRunning = nullptr;
  std::vector<foundation::StockCode> m_range;
  std::vector<std::string> m_files;
  int m_shanghaiCount = 0;
  int m_shenzhenCount = 0;
  bool m_allDates = false;
  DataTaskProgress m_progress;
};

}  // namespace marketdata
