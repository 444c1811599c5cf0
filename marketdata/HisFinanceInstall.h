#pragma once
// Installing a file of history finance records (a 16-byte head with tag 0x0131CAD1 and version 2,
// then 486-byte records) into the per-stock history files of "FinancialData/".
//
// An installation replaces the whole history store, but only once it has succeeded: the records
// are written into a fresh folder beside the store, which takes the store's place at the end. A
// file that cannot be opened, has the wrong tag or version, holds no record or is cut off inside
// a record, and any write failure, leave the store as it was. A stop by the user keeps the records
// installed so far (the result text says how many); a stop before the first record keeps the old
// store.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class QFile;

namespace marketdata {

inline constexpr std::int32_t kDataFileTag = 0x0131CAD1;
inline constexpr std::int32_t kDataFileVersion = 2;
inline constexpr std::size_t kDataFileHeadBytes = 16;

// The progress record of a data task.
struct DataTaskProgress {
  std::int32_t kind = 0;  // 5: progress
  std::int32_t total = 0;
  std::int32_t done = 0;
  std::string text;
  std::int16_t mode = 1;
};
using DataTaskProgressSink = std::function<void(const DataTaskProgress&)>;

// Writes history records into the per-stock files of one folder; the files stay open (one per
// code) until CloseHisFinanceFiles.
class CHisFinanceWriter {
 public:
  // folder: with its trailing '/'.
  explicit CHisFinanceWriter(std::string folder);
  ~CHisFinanceWriter();
  CHisFinanceWriter(const CHisFinanceWriter&) = delete;
  CHisFinanceWriter& operator=(const CHisFinanceWriter&) = delete;

  // Writes whole records (a multiple of 486 bytes). Append: a record with the date of the file's
  // last record replaces it only when its stamp is greater, else is dropped; any other is
  // appended. Replace: a record replaces the record of its date, else is appended. Records
  // without a usable code or whose values are all zero are skipped. false on a file error.
  bool WriteHisFinanceRecords(std::span<const std::byte> records, bool append);
  // The open file of a code, opened (created when missing) on first request; null when it cannot be.
  QFile* OpenHisFinanceFile(std::string_view code);
  bool CloseHisFinanceFiles();

  // Records written (appended or replacing another) since construction.
  int WrittenCount() const { return m_written; }
  // The largest update stamp written, starting from the value given.
  std::int32_t BestStamp() const { return m_best; }
  void SetBestStamp(std::int32_t stamp) { m_best = stamp; }

 private:
  std::string m_folder;
  std::map<std::string, std::unique_ptr<QFile>> m_files;
  int m_written = 0;
  std::int32_t m_best = 0;
};

// Installs the data file at path and gives the result text. continueFlag, when given, is cleared
// by the user to stop; progress, when given, receives the progress records.
std::string InstallDataFile(const std::string& path, const std::atomic<int>* continueFlag,
                            const DataTaskProgressSink& progress);

// The application profile's record of the newest installed stamp ("LastUpdated", "hisfinance.dat").
std::int32_t ReadHisFinanceStamp();

}  // namespace marketdata
