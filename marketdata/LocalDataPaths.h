#pragma once
// Where every file of the local data store lies. The store's root (the after-close data folder)
// and the intraday data folder come from "DovuRev.INI" in the settings folder; below the root
// there is one folder per market, named by the market's category name ("国内股票-上证证券"),
// one folder per kind of data and one file per instrument. Folder and extension names have one
// fixed spelling each (kept in the table of LocalDataPaths.cpp), since file names are case
// sensitive here.
//
// Codes come from packets and files: a code that cannot name a plain file gives no path.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/StockCode.h"

class QFile;

namespace marketdata {

// Data kinds that select a folder and extension (the other values are the packet types whose data
// a file keeps).
inline constexpr std::uint16_t kKindDayBars = 0x0010;
inline constexpr std::uint16_t kKindFiveMinuteBars = 0x0030;
inline constexpr std::uint16_t kKindMinuteBars = 0x00C0;
inline constexpr std::uint16_t kKindTrendOfDay = 0x0304;
inline constexpr std::uint16_t kKindTicks = 0x0305;
inline constexpr std::uint16_t kKindHistoryTrend = 0x0602;
// The 16-byte records of the day (request 0x0605): kept in a file of their own beside the ticks,
// so that neither kind empties the other's file.
inline constexpr std::uint16_t kKindDayRecords16 = 0x0605;
inline constexpr std::uint16_t kKindFinance = 0x0802;
inline constexpr std::uint16_t kKindBaseText = 0x0B05;
inline constexpr std::uint16_t kKindOtherGen = 0x0205;
inline constexpr std::uint16_t kKindOtherMss = 0x0901;

// Fills the folders once per program folder and creates the store's fixed folders: the root's
// "qsinfo/" and "OTHER/", the intraday folder, and the information data folder with "SHASE/" and
// "SZNSE/" (each with "INFO2/", "INFO1/", "F10/") and "spec/". An empty key is written back empty
// so that the user finds it; the defaults ("data/", "LOND/dat/" below the program folder) are not
// written. Every accessor below runs it first.
void InitLocalDataPaths();
// Forgets the folders, so that the next use reads the settings again (tests, a new program folder).
void ResetLocalDataPaths();

std::string GetAfterCloseDataPath();
std::string GetIntradayDataPath();
std::string GetInfoDataFolder();

// The folder of a market: the root + the category name of the type's group + "/".
std::string GetMarketDataDirectory(foundation::MarketType type);

// The file code of an instrument: its code characters (up to a zero byte), for futures the shared
// file code of MapFuturesFileCode, trailing blanks removed. Empty when the code is null or cannot
// name a plain file.
std::string GetFileCode(const foundation::StockCode& code);

// The path of a file of the store. code may be null (no file code), units null (the default
// period folder). mode 0 or 2: with mode 2 the kind folder is laid below baseDir; with mode 0 a
// non-empty baseDir is the exact folder of the file (bars then get neither folder nor
// extension). Kind folders are created when they are appended. Empty when the code cannot name
// a file or baseDir is empty and there is neither code nor a fixed file.
std::string GetDataFilePath(const foundation::StockCode* code, std::uint16_t kind, int mode = 0,
                            std::string_view baseDir = {}, const std::int16_t* units = nullptr);

// Futures contracts of one commodity and delivery month share one file: 1 with out holding the
// shared code, else 0 (out untouched).
int MapFuturesFileCode(const foundation::StockCode& code, foundation::StockCode& out);

// The file's size, 0 when it does not exist.
std::int64_t GetDataFileLength(const std::string& path);

// keepExisting: open the existing file for reading and writing, else create it empty; otherwise
// create or empty it. Null when neither works.
std::unique_ptr<QFile> OpenDataFile(const std::string& path, bool keepExisting);

}  // namespace marketdata
