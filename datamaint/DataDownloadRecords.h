#pragma once
// The records of a server data download and what is done with them: the data-maintenance request
// (0x0403) in its list, download and modification forms, the minute stamps of its range, the
// answers read back within their bounds, and the bar files written from them. Every file is
// written whole through a temporary file, so a failed write leaves the stored bars as they were.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/StockCode.h"
#include "platform/AtomicFileBatch.h"

namespace datamaint {

inline constexpr std::uint16_t kDataMaintainType = 0x0403;
inline constexpr std::uint16_t kServerNoticeType = 0x0104;

// Operations of the request.
inline constexpr std::uint16_t kOperationList = 0x80;
inline constexpr std::uint16_t kOperationDownload = 1;
inline constexpr std::uint16_t kOperationModify = 2;
inline constexpr std::uint16_t kOperationToday = 4;
inline constexpr std::uint16_t kOperationDelete = 16;

// Sub-codes of the answer.
inline constexpr std::int16_t kAnswerMarketList = 0x80;
inline constexpr std::int16_t kAnswerBars = 1;
inline constexpr std::int16_t kAnswerMergeBars = 8;
inline constexpr std::int16_t kAnswerServerFile = 4;
inline constexpr std::int16_t kAnswerDeleted = 16;
inline constexpr std::int16_t kAnswerFinished = 0x1000;

// Data kinds.
inline constexpr std::uint32_t kKindMinute = 192;
inline constexpr std::uint32_t kKindFiveMinute = 48;
inline constexpr std::uint32_t kKindDay = 16;
inline constexpr std::uint32_t kKindHistoryTrend = 772;

inline constexpr std::uint32_t kWholeRange = 0xFFFFFFFFu;
inline constexpr std::size_t kBarBytes = 40;
inline constexpr std::size_t kRequestHeadBytes = 46;   // the codes start here
inline constexpr std::size_t kModificationHeadBytes = 308;  // the bars start here

// The body of a request from byte 20 (34 bytes with its count and one code).
struct DataMaintainBody {
  std::uint16_t operation = 0;
  std::uint32_t dataKind = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint32_t password = 0;
  std::uint8_t flags = 0;  // bit 0: no current-day fill; bit 1: without ticks
  std::uint16_t multiplier = 0;
};

// A minute stamp "YYMMDDHHMM" as a number, the year counted from 1990 (year mod 100 + 10 from
// 2000 on, the last digit before). Nothing for a year not above 0, a bad date or time, or a stamp
// past the 32-bit range (from 2033 on), so that a range is never sent wrapped around.
std::optional<std::uint32_t> PackMinuteTime(int year, int month, int day, int hour, int minute);

// The download form: 62 + 8 n bytes, size word n + 5, `key` in the 32-bit key field.
std::string BuildDataMaintainRequest(std::uint32_t key, const DataMaintainBody& body,
                                     std::span<const foundation::StockCode> codes);
// The modification form: 325 + 40 m bytes, size word 298; `bars` holds m whole 40-byte records.
std::string BuildModificationRequest(std::uint32_t key, std::uint32_t password, std::uint32_t dataKind,
                                     std::uint16_t multiplier, const foundation::StockCode& code,
                                     std::span<const std::byte> bars);

struct MarketListEntry {
  foundation::MarketType type = 0;
  std::string name;  // UTF-8
};

// One 0x0403 answer, read within its bytes; spans point into the answer.
struct DataMaintainAnswer {
  std::int16_t subCode = 0;
  std::uint16_t multiplier = 0;
  std::uint16_t dataKind = 0;
  foundation::StockCode code;
  std::span<const std::byte> data;
  std::vector<MarketListEntry> markets;
  std::string fileName;  // as the server named it, UTF-8
};

// False for anything not a whole 0x0403 answer of its sub-code (an unknown sub-code reads true
// with no body).
bool ParseDataMaintainAnswer(std::span<const std::byte> answer, DataMaintainAnswer& out);
// The text of a server notice (0x0104), trimmed; empty for a short or blank one.
std::string ParseServerNotice(std::span<const std::byte> answer);

// Merges a block of new bars into stored ones by date (unsigned first words): nothing when either
// is empty, not whole records, or the block ends before it starts.
std::optional<std::vector<std::byte>> MergeBars(std::span<const std::byte> stored, std::span<const std::byte> block);

// The stored file of an answer's bars: the store's own path of the code, kind and multiplier;
// with an after-close folder, the path under that folder's market folder instead.
std::string DownloadFilePath(const DataMaintainAnswer& answer, bool withMultiplier,
                             const std::string& afterCloseDirectory = {});

// Options of storing.
struct StoreOptions {
  bool otherPlatform = false;       // reverse the bytes of the first eight words of each record
  bool largeHistoryRecords = false;  // keep the 170-byte heads of history-trend blocks
  std::string afterCloseDirectory;   // 数据路径's after-close folder; empty: the store
};

// The files of one download's answers. Each answer's file is written whole, as a batch of
// files that reach the disk together and are then put in place (platform/AtomicFileBatch.h):
// until Flush, or until the batch is full, the stored files stay as they were. A later answer
// for a file of the batch merges into its bars there. Destroying the store flushes it.
//
// Save and Merge answer false, with the reason in `failure` (one of the texts below), when the
// answer's bars were not taken: its file then stays as it was.
inline constexpr const char* kStoreFailEmpty = "没有数据";
inline constexpr const char* kStoreFailKind = "数据类型不对";
inline constexpr const char* kStoreFailBroken = "数据不完整";
inline constexpr const char* kStoreFailMerge = "无法与本地数据合并";
inline constexpr const char* kStoreFailWrite = "文件写入失败";

class CDownloadStore {
 public:
  // Sub-code 1: the answer's bars merged into the stored file of their period, so that bars of
  // the stored file outside the answer's range stay. True with the path when taken.
  bool Save(const DataMaintainAnswer& answer, const StoreOptions& options, std::string& path,
            std::string* failure = nullptr);
  // Sub-code 8: the bars merged into the basic period's file. True with the path when taken.
  bool Merge(const DataMaintainAnswer& answer, std::string& path, std::string* failure = nullptr,
             const StoreOptions& options = {});
  // Puts every file taken so far in place; false when any of them could not be written.
  bool Flush();
  bool Pending() const;

 private:
  bool StageMerged(const std::string& target, std::span<const std::byte> block, std::string& path,
                   std::string* failure);
  platform::AtomicFileBatch m_batch;
};

// One answer stored at once, through a store of its own. True with the path when written.
bool SaveDownload(const DataMaintainAnswer& answer, const StoreOptions& options, std::string& path);
bool MergeDownload(const DataMaintainAnswer& answer, std::string& path);
// History-trend blocks in the short form (122-byte heads); nothing when a block's count passes the
// data.
std::optional<std::string> ShortenHistoryTrend(std::span<const std::byte> data);
void SwapRecordWords(std::span<std::byte> record);

// Sub-code 4: a whole file from the server, saved in `directory` under its plain name (any
// folder part of the server's name is dropped; a name that is no plain file name is refused).
bool SaveServerFile(const DataMaintainAnswer& answer, const std::string& directory, std::string& path);

// The current-day file set of a market.
struct TodayFileCheck {
  bool complete = false;
  std::int64_t realSize = 0;
  std::string tickPath;
  std::vector<std::string> names;  // file names in copy order
};
TodayFileCheck CheckTodayFiles(const std::string& directory, foundation::MarketType type, bool withTicks);
// The placeholder tick file: a 14008-byte zero block per 112 bytes of "real".
bool CreateEmptyTickFile(std::int64_t realSize, const std::string& tickPath);
// Copies a complete set into `todayDirectory`; the downloaded files are removed only when every
// file of the set was copied. `message` gets the text to show.
bool CopyTodayFiles(const std::string& downloadDirectory, const std::string& todayDirectory,
                    foundation::MarketType type, bool withTicks, std::string& message);

}  // namespace datamaint
