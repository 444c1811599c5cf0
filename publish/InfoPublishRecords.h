#pragma once
// The records of publishing information items (资讯录入): the flag words of an item's 256-byte
// index record, the return note, the attachment name line and the content body, the publish record
// (packet 3078) and the void record (packet 3080) with the small packet head they travel in, the
// index-list answers and the combined list request, the action answers that bring the department
// and column lists, the column entries of "ServiceTree.ini", the texts and sorting of the review
// list, the recent titles and the checks of a new attachment.
//
// Texts inside records are GBK; every text these functions take or give is UTF-8 unless it says
// GBK. Every reader stays within the bytes it is given.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "info/browse/InfoBrowseRecords.h"
#include "info/service/ZiXunLists.h"

namespace info {

inline constexpr std::uint16_t kInfoPublishType = 3078;  // 0x0C06
inline constexpr std::uint16_t kInfoVoidType = 3080;     // 0x0C08
inline constexpr std::uint16_t kInfoActionType = 3082;   // 0x0C0A
inline constexpr std::uint16_t kInfoListType = 0x0502;
inline constexpr std::uint16_t kInfoTreeListType = 0x0501;
inline constexpr std::uint16_t kInfoContentType = 0x0503;
inline constexpr std::uint16_t kInfoAttachmentType = 0x0507;
inline constexpr std::uint16_t kInfoCombinedType = 0x8FFE;
// The section and file of the column entries.
inline constexpr char kServiceTreeSection[] = "资讯类别";
inline constexpr char kServiceTreeFile[] = "ServiceTree.ini";
inline constexpr int kMaxAttachments = 4;
inline constexpr std::uint32_t kAttachmentSpace = 4194304;
inline constexpr std::size_t kNameLineBytes = 82;
inline constexpr std::size_t kPublishHeadBytes = 284;
inline constexpr std::size_t kVoidRecordBytes = 264;
inline constexpr std::size_t kInfoPacketHeadBytes = 20;
// The answer of a 0x05xx request: the data length at 416, the data from 420.
inline constexpr std::size_t kInfoAnswerLengthAt = 416;
inline constexpr std::size_t kInfoAnswerHeadBytes = 420;
inline constexpr std::size_t kInfoListPrefixBytes = 16;
// The state bits of flag word 1.
inline constexpr std::int32_t kInfoAudited = 1;
inline constexpr std::int32_t kInfoVoid = 4;
inline constexpr std::int32_t kInfoReturned = 8;
inline constexpr std::int32_t kInfoLockedBits = 1 | 2 | 4;
inline constexpr std::uint32_t kInfoStarMask = 0xF800000;
// The name of the returned-information attachment, compared without regard to letter case.
inline constexpr char kReturnedInfoName[] = "资讯退回信息.txt";

// The twelve flag words at offset 199 of an item's record: 0 column, 1 state bits, 2 star bits,
// 3..7 attachment ids (or, with the count mode at 247, word 3 the count), 8 department, 9 author's
// operator number.
struct InfoItemFlags {
  std::array<std::int32_t, 12> words{};
  static InfoItemFlags Of(std::span<const std::byte> record);
  void WriteTo(std::span<std::byte> record) const;
};
std::int32_t GetInfoFlagsWord(const InfoItemFlags& flags);
void SetInfoFlagsWord(InfoItemFlags& flags, std::int32_t value);

// The 70-byte note of a returned or answered item: the marker "KAMDO" 0x01 0x02 "ZQ", the kind
// (1 this side's, 2 the other side's, 0xFF cleared), 20 bytes of who and 40 of note, both
// space-filled.
class ReturnNoteRecord {
 public:
  ReturnNoteRecord() { Reset(); }
  explicit ReturnNoteRecord(const InfoNoteRecord& bytes) : m_bytes(bytes) {}
  void Reset();
  // Clears the record, then stores the kind and the texts cut at 20 and 40 bytes (whole GBK
  // characters only).
  void Set(std::uint8_t kind, std::string_view who, std::string_view note);
  // The 70 bytes.
  std::string ToText() const;
  std::uint8_t Kind() const { return std::to_integer<std::uint8_t>(m_bytes[9]); }
  // The who and note texts with every space removed.
  std::string Who() const;
  std::string Note() const;
  bool HasMarker() const { return HasMarker(m_bytes); }
  static bool HasMarker(std::span<const std::byte> bytes);
  InfoNoteRecord& Bytes() { return m_bytes; }

 private:
  InfoNoteRecord m_bytes{};
};

// The name line of an attachment: the GBK name in 80 zero-filled bytes, then CR LF.
std::string AttachmentNameLine(std::string_view name);
// The content body: the text (GBK, with its notes), CR LF, one name line per attachment.
std::string BuildContentBody(std::string_view gbkText, const std::vector<std::string>& names);

// One attachment that is published: its name (UTF-8) and data.
struct PublishAttachment {
  std::string name;
  std::span<const std::byte> data;
};
// The data of packet 3078: a head record with date, time, title (GBK, at most 64 bytes, whole
// characters) and flag words, the body length, five sizes, the body and the attachments' data, a
// final zero byte. Its length is 285 + body + attachment bytes.
std::vector<std::byte> BuildInfoPublishRecord(std::uint32_t date, std::uint32_t time, std::string_view title,
                                              const InfoItemFlags& flags, std::string_view gbkText,
                                              const std::vector<PublishAttachment>& attachments);
// The data of packet 3080: the flag word, the position and the record with state bit 4 set; empty
// for a negative position.
std::vector<std::byte> BuildInfoVoidRecord(std::span<const std::byte> record, std::int32_t position,
                                           std::int32_t flagWord);
// The packet head (type, data length, 0xFFFF at 16) around the data, zero-padded to a multiple of
// 8 after the head; empty for no data.
std::vector<std::byte> BuildInfoPacket(std::uint16_t type, std::span<const std::byte> data);
// Sends the packet through the active child frame on connection kind 1; false when nothing went.
bool PostInfoPacket(std::uint16_t type, std::span<const std::byte> data);
bool SendVoidRecord(std::span<const std::byte> record, std::int32_t position, std::int32_t flagWord);

// The data of a 0x05xx answer: the length at 416 within the bytes that came.
std::span<const std::byte> InfoAnswerData(std::span<const std::byte> answer);
// The records of an index-list answer's data with their positions; none when the data is not 16
// plus a multiple of 256 bytes. Records that are not valid are skipped (their position counted).
struct InfoListedRecord {
  InfoIndexRecord record{};
  std::int32_t position = 0;
};
std::vector<InfoListedRecord> ReadInfoListRecords(std::span<const std::byte> data);
// The combined packet of several requests: 36862 at 0, the count at 16, the lengths from 18, the
// requests; empty for none or a request longer than 65,535 bytes.
std::vector<std::byte> BuildInfoCombinedPacket(const std::vector<std::vector<std::byte>>& requests);

// An action answer's text: the lines at CR LF, "Action=…" on line 0, "errorno=N" (N ≥ 1) on some
// line, the pairs of line 3.
struct InfoActionAnswer {
  std::string action;  // "getdepartment" or "getservicedetail", lower case
  std::vector<std::string> names;
  std::vector<std::string> values;
};
std::optional<InfoActionAnswer> ParseInfoActionAnswer(std::string_view text);
// The text of a type-3082 answer: the length at 16, the text from 20, within the bytes; the token
// at 4.
bool ReadInfoActionPacket(std::span<const std::byte> packet, std::uint32_t& token, std::string& text);
// The request for an action answer, for the requester token.
std::vector<std::byte> BuildInfoActionRequest(std::string_view action, std::uint32_t token);

// The column entries of "ServiceTree.ini" section "资讯类别": key and value "N\N;N\%s". Nothing for
// an empty map.
std::string ServiceTreeValue(std::uint32_t column);
void WriteServiceTreeFile(const ZiXunListMap& columns);

// The review list's texts.
std::string FormatAuditState(std::int32_t state);
std::string FormatReturnState(std::int32_t state);
std::string FormatVoidState(std::int32_t state);
std::string FormatMapText(std::uint32_t key, const ZiXunListMap& map);
// The five star texts (position, text) by star bit.
void FillStarTextMap(ZiXunListMap& map);

// One item of the review list.
struct InfoListEntry {
  std::uint32_t column = 0;
  InfoIndexRecord record{};
  std::int32_t position = 0;
};
// The sort text of an entry by list column: 1 audit, 2 return, 3 void, 4 department, else the list
// title; at most 63 bytes of its GBK form.
std::string InfoListSortText(const InfoListEntry& entry, int column, const ZiXunListMap& departments);
// Sorts stably by the column's text, descending when asked.
void SortInfoListEntries(std::vector<InfoListEntry>& entries, int column, bool descending,
                         const ZiXunListMap& departments);
// The number of returned items (state word exactly 8).
int CountReturnedItems(const std::vector<InfoListEntry>& entries);
// The text colour of a row by its state word (0xRRGGBB).
std::uint32_t InfoRowColour(std::int32_t state);

// The recent titles ("SendInfoSaveTitle", "SaveTitle"): the saved value split at ";,?." into
// bare titles, at most 20; a title added goes to the top, once; the value written back.
inline constexpr char kSavedTitleSeparator[] = ";,?.";
inline constexpr std::size_t kMaxRecentTitles = 20;
std::vector<std::string> ParseSavedTitles(std::string_view value);
void AddRecentTitle(std::vector<std::string>& titles, std::string_view title);
std::string FormatSavedTitles(const std::vector<std::string>& titles);

// Whether a new attachment may be added.
enum class AttachmentCheck { kAccepted, kTooMany, kRefusedKind, kDuplicate, kNoSpace, kEmpty };
AttachmentCheck CheckNewAttachment(const std::vector<std::string>& names, std::uint64_t total, std::string_view name,
                                   std::uint64_t size);
// The row text of an attachment: "%s    [%.3f KB]".
std::string AttachmentRowText(std::string_view name, std::uint64_t size);
// The title box's text of a loaded item: the text after "]" and one more character when "]" comes
// after the first character.
std::string StripColumnPrefix(const std::string& title);
// The date (YYYYMMDD) and time (HHMMSS) of the stamp, in local time.
void StampDateTime(std::int64_t seconds, std::uint32_t& date, std::uint32_t& time);

}  // namespace info
