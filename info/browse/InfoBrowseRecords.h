#pragma once
// The records and texts of the information browser (资讯浏览): the 256-byte items of the
// information server and their fields, the 520-byte items of local lists, the items of a text
// answer, the display text of an item, its stars, the grade filter, the content parser that
// separates an item's text from its attachment names and return notes, the sort keys of the title
// list, and the read-mark files of each information service.
//
// Texts inside records are GBK; every text these functions return or take is UTF-8, except the
// raw content bytes of ParseInfoContent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/InfoFiles.h"

namespace info {

inline constexpr std::size_t kInfoIndexRecordBytes = 256;
inline constexpr std::size_t kInfoFileRecordBytes = 520;
inline constexpr std::size_t kInfoTextItemBytes = 256;
// Tag of an item of the information server.
inline constexpr std::uint8_t kInfoServerTag = 127;

using InfoIndexRecord = foundation::InfoRecord;
using InfoFileRecord = std::array<std::byte, kInfoFileRecordBytes>;
using InfoTextItem = std::array<std::byte, kInfoTextItemBytes>;
// The items of one day (date yyyymmdd) as the chart pages group them.
using InfoDayGroup = foundation::InfoRecordGroup;

// Field offsets of an item record.
namespace info_field {
inline constexpr std::size_t kTag = 0;
inline constexpr std::size_t kDate = 3;
inline constexpr std::size_t kTime = 7;
inline constexpr std::size_t kTitle = 11;
inline constexpr std::size_t kTitleBytes = 64;
inline constexpr std::size_t kAuthor = 163;
inline constexpr std::size_t kAuthorBytes = 8;
inline constexpr std::size_t kSource = 171;
inline constexpr std::size_t kSourceBytes = 12;
inline constexpr std::size_t kService = 199;
inline constexpr std::size_t kGradeKind = 203;
inline constexpr std::size_t kFlags = 207;
inline constexpr std::size_t kAttachmentIds = 211;  // five 32-bit words
inline constexpr std::size_t kRequiredGrade = 231;
inline constexpr std::size_t kIndexNo = 247;
inline constexpr std::size_t kState = 255;
// Of a local list record.
inline constexpr std::size_t kFileStockCode = 256;
inline constexpr std::size_t kFilePathEntry = 264;
inline constexpr std::size_t kFilePathEntryBytes = kInfoFileRecordBytes - kFilePathEntry;
}  // namespace info_field

std::uint8_t InfoTag(std::span<const std::byte> record);
std::uint32_t InfoDate(std::span<const std::byte> record);
std::uint32_t InfoTime(std::span<const std::byte> record);
// The title up to its first zero byte, at most 64 bytes.
std::string InfoTitle(std::span<const std::byte> record);
std::string InfoAuthor(std::span<const std::byte> record);
std::string InfoSource(std::span<const std::byte> record);
std::int32_t InfoWord(std::span<const std::byte> record, std::size_t offset);
std::uint8_t InfoState(std::span<const std::byte> record);
// Tag 127 and state 0 or 2.
bool IsInfoServerItem(std::span<const std::byte> record);
// The number of attachments: with an index number at 247 the word at 211, else the non-zero words
// among the five at 211; 0 for a record that is not a server item.
int InfoAttachmentCount(std::span<const std::byte> record);

// "%04d年%02d月%02d日" of the date (empty for 0), then "%02d:%02d:%02d" of the time (00:00:01 for
// 0), two spaces and the title.
std::string FormatInfoListTitle(std::span<const std::byte> record);
// The row text of a text answer's item: "%04d年%02d月%02d日 %02d:%02d:%02d   %s".
std::string FormatInfoTextItemRow(std::uint32_t date, std::uint32_t time, const std::string& title);
// The row text of a local list record: the date part only above 19710101, the time part when the
// time is 0 or more, then "   " and the title (the title alone without either part).
std::string FormatInfoFileRow(std::uint32_t date, std::int32_t time, const std::string& title);
// The row text of a day-group item: date text (empty for 0) and time text (empty for 0), "   " and
// the title, or the title alone.
std::string FormatInfoDayRow(std::uint32_t date, std::uint32_t time, const std::string& title);

// The star bit of a flags word: the highest of 0x8000000 … 0x800000 that is set; 0 for none. A
// word of 0 stands for `defaultWord`.
std::uint32_t StarBitsOf(std::uint32_t word, std::uint32_t defaultWord = 0);
struct InfoStarText {
  int position = 0;
  std::string text;
};
using InfoStarTextMap = std::map<std::uint32_t, InfoStarText>;
// The five star texts by star bit (each ten columns wide: the stars, then blanks).
void FillInfoStarTexts(InfoStarTextMap& map);
// The text of the word's star; empty when it has none or the map lacks it.
std::string FormatStarText(std::uint32_t word, const InfoStarTextMap& map, std::uint32_t defaultWord = 0);

// The information grade of the logged-in user as the title list reads it.
struct InfoUserGradeState {
  std::int32_t checking = 0;     // grade checking on
  std::int32_t grade = 0;        // the user's grade
  std::int32_t secondGrade = 0;  // a second grade the user may read
  std::int32_t starColumn = 0;   // show the "星级" column
  std::string userNumber;        // the folder of the read marks
  std::int32_t reportRead = 0;   // 1: report each read item to the server
  std::uint32_t starWord = 0;    // the flags word that stands for a word of 0
};
InfoUserGradeState& InfoUserGrade();
// Whether a server item is listed for the user: without grade checking, for a required grade of
// -1, or with grade kind 1 and the required grade equal to the user's grade or second grade.
bool InfoItemListedForGrade(std::span<const std::byte> record, const InfoUserGradeState& grade);

// One attachment of an item: its size (0 until its data came), id, number byte (1-based number
// with 0x80 until the data came) and file name.
struct InfoAttachmentEntry {
  std::uint32_t size = 0;
  std::uint32_t id = 0;
  std::uint8_t number = 0;
  std::string name;  // UTF-8
  std::vector<std::byte> data;
};
// A 70-byte return note: "KAMDO", 0x01, 0x02, "ZQ", the kind byte, 20 bytes of who, 40 of note.
inline constexpr std::size_t kInfoNoteBytes = 70;
using InfoNoteRecord = std::array<std::byte, kInfoNoteBytes>;
// Splits an item's content: text = the content; with a server item that has attachments the
// trailing 82-byte name lines become entries (the text then ends with CR LF after the body); with
// both note outputs the 70-byte notes at the end of the body are taken out. 0 for empty content.
int ParseInfoContent(const std::byte* record, std::span<const std::byte> content, std::string& text,
                     std::vector<InfoAttachmentEntry>& attachments, InfoNoteRecord* firstNote,
                     InfoNoteRecord* secondNote);

// The items of a text answer: date-time part ";" title ";" body "<!--NewsEnd-->" CR LF, repeated.
struct InfoTextAnswerItem {
  InfoTextItem record{};
  std::string body;  // UTF-8
  std::string row;   // the row text
};
std::vector<InfoTextAnswerItem> ParseInfoTextAnswer(std::string text);

// A sort key: the item and at most 63 bytes of its text (GBK, compared byte by byte).
struct InfoSortKey {
  const void* item = nullptr;
  std::string key;
};
// Sorts stably by key, descending when asked.
void SortInfoKeys(std::vector<InfoSortKey>& keys, bool descending);
// The key text of a column: 1 author, 2 source, 3 stars, else the display text; cut to 63 bytes.
std::string InfoSortText(std::span<const std::byte> record, int column, const InfoStarTextMap& stars);
// FormatInfoListTitle in GBK, made from the record's own bytes.
std::string InfoListTitleGbk(std::span<const std::byte> record);

// The row image of a server item: 2 unread of today, 3 read of today, 4 unread older, 5 read older.
int InfoServerRowImage(std::uint32_t date, std::uint32_t today, bool read);

// The read-mark file of a service: "<program>/Temp/<folder>/<service>/<service>.dat"; an empty
// folder is the user number. Empty when the folder is not a plain name.
std::string InfoReadMarkPath(int service, const std::string& folder);
// Loads the keys of the file into marks (emptied first): their count, or -1 when the file cannot
// be read or is empty.
int LoadInfoReadMarks(std::set<std::string>& marks, int service, const std::string& folder);
// Adds the key to the service's file unless it is there: 1, or 0 for an empty key or when the file
// cannot be written.
int MarkInfoItemRead(const std::string& key, int service, const std::string& folder);

}  // namespace info
