#pragma once
// What the news bar shows, apart from its window: the news lines of "dynnews.ini", the notice
// records and their file, the alarm lines, the code-list request the bar hands out, the walk over
// real-time answers and the column texts of a stock's quote, and the "#argument#number" commands
// of news lines. Every reader takes outside bytes and stays within them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/CStockRecord.h"
#include "foundation/StockCode.h"
#include "info/newsbar/NewsBarProfile.h"

namespace newsbar {

// One news line: value 1, a space, value 2; value 3 is the command of a click.
struct NewsLine {
  std::string text;
  std::string command;
};
// The lines of a "dynnews.ini" file: one a section with two values or more, in file order. A
// missing file gives none.
std::vector<NewsLine> ReadNewsLines(const std::string& path);

// A notice as the bar keeps it: the 256-byte information item, the StockCode of the answer that
// brought it and the 256-byte information path entry of that answer.
inline constexpr std::size_t kNoticeRecordBytes = 520;
inline constexpr std::size_t kNoticeTitleOffset = 11;
inline constexpr std::size_t kNoticeTitleBytes = 64;
inline constexpr std::size_t kMaxNotices = 20;
using NoticeRecord = std::array<std::byte, kNoticeRecordBytes>;

inline constexpr std::uint16_t kNoticeAnswerType = 0x0502;
inline constexpr std::uint32_t kNoticeAnswerKey = 0x0502;
// The command whose path entry a notice answer must carry (the intraday information path).
inline constexpr int kNoticeInfoCommand = 96;

// The title of a notice (its 64 bytes up to the first zero), and whether it has one.
std::string NoticeTitle(const NoticeRecord& record);
bool HasNoticeTitle(const NoticeRecord& record);
// The notice file of the information favourites.
std::string NoticeFilePath();
// The last `most` records of the file whose title is not empty, in file order.
std::vector<NoticeRecord> ReadNoticeFile(const std::string& path, std::size_t most);
// Writes the records as the whole file; false when it could not be written.
bool WriteNoticeFile(const std::string& path, std::span<const NoticeRecord> records);
// The notices of an answer of type 0x0502 keyed 0x0502 that carries the intraday information
// path: its 20 newest items (by date and time), each with a title, newest first. Nothing for any
// other answer, and for an answer cut short.
bool IsNoticeAnswer(std::span<const std::byte> answer);
std::vector<NoticeRecord> ReadNoticeAnswer(std::span<const std::byte> answer);

// The alarm lines: instruments (copies, so that a reload of the code tables leaves none dangling)
// and their texts in the same order, the newest 21 kept.
inline constexpr std::size_t kMaxAlarmLines = 21;
struct AlarmLines {
  std::vector<foundation::CStockRecord> stocks;
  std::vector<std::string> texts;
};
// "(预警 condition hh:mm:ss)".
std::string FormatAlarmText(std::string_view condition, int hour, int minute, int second);
// Drops the oldest line when 21 are held, then appends.
void AddAlarmLineTo(AlarmLines& lines, const foundation::CStockRecord& stock, std::string text);

// The code-list request of the bar: 28 + 8 × n bytes, type 0x0A03, the tag at 2, the key at 4,
// the count at 16, the codes from 20; n is at most 0x7FFF.
inline constexpr std::uint16_t kQuoteListType = 0x0A03;
inline constexpr std::uint16_t kRealTimeType = 0x0201;
inline constexpr std::uint16_t kIndexPushType = 0x0A02;
inline constexpr std::uint16_t kServerFileType = 0x0505;
std::vector<std::byte> BuildQuoteListRequest(std::span<const foundation::CStockRecord> stocks, std::uint8_t tag,
                                             std::uint32_t key);

// One real-time record as the bar reads it: the 32-byte head and at most 112 bytes of body in a
// zeroed buffer.
inline constexpr std::size_t kQuoteRecordBytes = 145;
using QuoteRecord = std::array<std::byte, kQuoteRecordBytes>;
// Calls visit for each whole record of a 0x0A03 or 0x0201 answer (its 32-bit count at 16, records
// from 20, each body as long as its market class gives); stops at a class without a body or a
// record cut short. The number of records visited.
std::size_t ForEachQuoteRecord(std::span<const std::byte> answer, const std::function<void(const QuoteRecord&)>& visit);
foundation::StockCode QuoteRecordCode(const QuoteRecord& record);

// What the column texts of a stock need besides the record.
struct QuoteContext {
  std::int32_t priceUnit = 0;       // 0 counts as 1
  std::int16_t priceDecimals = 0;
  std::int32_t previousClose = 0;
  std::int32_t baseVolume = 0;      // the instrument's second integer (the volume ratio's base)
  std::int32_t dayMinutes = 0;      // the market type's day length in minutes
  std::int32_t minutesElapsed = 0;  // the trading minutes passed
};
// The text of every quote column (23 ids), in the order they are made.
std::vector<std::pair<FieldId, std::string>> MakeQuoteTexts(const QuoteRecord& record, const QuoteContext& context);

// A command "#argument#number" names an in-process callback by number; RegisterNewsCallback adds
// (an empty function removes) one. RunHashCommand calls the one the command names with its
// argument; a number of 0 or one without a callback does nothing. Whether a callback ran.
using NewsCallback = std::function<void(std::string_view argument)>;
void RegisterNewsCallback(int number, NewsCallback callback);
bool RunHashCommand(std::string_view command);
// The argument and the number of a "#" command (the number read from the text after the first
// "#" when there is no second one).
std::pair<std::string, int> ParseHashCommand(std::string_view command);

}  // namespace newsbar
