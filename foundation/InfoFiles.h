#pragma once
// The files and records of stored information: the 256-byte entries of an information index
// (InfoRecord), the 520-byte saved entries of favourites and search results (the entry, a
// StockCode and the joined path fields), their filters and the local search over stored index
// files, and the small tests of the information menus ("InfoTree.ini", reserved entry names).
//
// InfoRecord (little-endian): bytes 3-6 date yyyymmdd, 7-10 second stamp, 11-74 title (64),
// 75-154 the item's file path (80), 155-158 start offset, 159-162 length, 254-255 server type;
// the other bytes are copied unchanged.
#include <array>
#include <atomic>
#include <functional>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StockCode.h"

namespace foundation {

inline constexpr std::size_t kInfoRecordBytes = 256;
inline constexpr std::size_t kSavedInfoRecordBytes = 520;

using InfoRecord = std::array<std::byte, kInfoRecordBytes>;

std::uint32_t InfoRecordDate(const InfoRecord& record);
std::uint32_t InfoRecordStamp(const InfoRecord& record);
std::string InfoRecordTitle(const InfoRecord& record);

// Where the records of information data lie: true with the offset of the first record and the
// count, or false when the length fits neither layout (an optional 16-byte head that begins with
// "zqinfo", "TURVELIN" or "NewsSend", or data 16 more than a multiple of 256).
bool FindInfoRecords(std::span<const std::byte> data, std::size_t& offset, std::size_t& count);
// The records themselves (empty when the layout does not fit).
std::vector<InfoRecord> ReadInfoRecords(std::span<const std::byte> data);

// Records of one date, in the order of the index.
struct InfoRecordGroup {
  std::uint32_t date = 0;
  std::vector<InfoRecord> items;  // titles cut at 62 bytes
};
// The dated records in groups by date, in their order, each title cut at 62 bytes without
// splitting a character; records without a date are left out.
std::vector<InfoRecordGroup> GroupInfoRecordsByDate(std::span<const InfoRecord> records);
// Reads the information index of a complete answer (type 0x0501 or 0x0502) asked for by a
// command (80 F10, 96 intraday, 101 featured, 105 after-close, 130 reports): the records, and
// the dated ones grouped by date. 1, or 0 (outputs untouched) when the answer is of another kind,
// another command, or holds no records.
int ReadInfoIndexAnswer(int command, std::span<const std::byte> answer, std::vector<InfoRecord>* records,
                        std::vector<InfoRecordGroup>* groups);

// Cancel states of the search and the filters: 3 and 4 stop.
inline constexpr int kInfoCancelStop = 3;
inline constexpr int kInfoCancelClose = 4;

// Records whose title holds every keyword; the scan stops when cancel becomes 3.
std::vector<InfoRecord> FilterInfoByKeywords(std::span<const InfoRecord> records,
                                             const std::vector<std::string>& keywords,
                                             const std::atomic<int>* cancel);
// Records with from <= date <= to; from and to both 0 select nothing.
std::vector<InfoRecord> FilterInfoByDate(std::span<const InfoRecord> records, std::uint32_t from, std::uint32_t to,
                                         const std::atomic<int>* cancel);

// True when the file holds a saved entry with the same title (ASCII case ignored), date and stamp.
bool IsEntryInList520(const InfoRecord& record, const std::string& file);
// Appends a saved entry to the file unless it is already there; 1 when appended.
int SaveInfoRecord(const InfoRecord& record, const StockCode* code, std::string_view keyFormat,
                   std::string_view provider, std::string_view key, std::string_view fileField,
                   const std::string& file);
// The saved entries of a file (each 520 bytes); empty for a missing file or one whose length is
// not a multiple of 520. An empty file is deleted.
std::vector<std::array<std::byte, kSavedInfoRecordBytes>> LoadFixedRecords520(const std::string& file);
// With remove deletes the file (1); otherwise empties it (1, or 0 when it cannot be opened).
int RemoveOrEmptyFile(const std::string& path, bool remove);

// Searches the index files (extension, e.g. ".dat") below folder and saves each match into the
// result file: by keywords when there are any, else by date range. Stops when cancel is 3 or 4;
// status, when given, receives each file's path.
void SearchLocalInfo(const std::string& folder, const std::vector<std::string>& keywords, std::uint32_t from,
                     std::uint32_t to, std::string_view provider, std::string_view key, std::string_view fileField,
                     const std::string& resultFile, std::string_view extension, const std::atomic<int>* cancel,
                     const std::function<void(const std::string&)>& status = {});

// The lines (CR LF separated) of a name list into names; 130, or 0 for no data.
int ParseNameLines(std::string_view data, std::set<std::string>& names);

// Title + "-" + the file name of the request body's path (body: the request from its byte 20).
std::string GetInfoRequestLabel(std::span<const std::byte> body);

// "InfoTree.ini" sections that list web stock-information links, their keys, and whether any exist.
int GetStockInfoSections(std::vector<std::string>& sections);
void GetStockInfoKeys(const std::vector<std::string>& sections, std::vector<std::string>& keys);
bool HasStockInfoLinks();
// True for names the information menus keep for themselves.
bool IsReservedInfoEntryName(std::string_view text);

}  // namespace foundation
