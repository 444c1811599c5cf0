#pragma once
// The decisions of the information page (CViewInfo) that depend on texts alone: which key of
// "infopath.ini" a page kind reads, whether a provider value is a web address, what a user item of
// "userdefinfo.ini" asks for, whether a received text is a page or an address, the head of the
// HTML page the view writes, the row texts of the title list and the order of the titles. Kept
// apart from the view so that each rule is tested on its own.

#include <QtGui/QColor>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/InfoFiles.h"
#include "foundation/StockCode.h"

namespace info {

// Page kinds of the information page.
namespace info_kind {
inline constexpr int kF10 = 80;
inline constexpr int kIntraday = 96;
inline constexpr int kFeatured = 101;
inline constexpr int kAfterClose = 105;
inline constexpr int kReports = 130;
// Sub-kinds the view tests.
inline constexpr int kBrowserPage = 28490;
inline constexpr int kEmbedded = 104;
inline constexpr int kUserItemsFirst = 28513;
inline constexpr int kUserItemBase = 28514;
inline constexpr int kUserItemsLast = 28690;
}  // namespace info_kind

// The settings files of the page.
inline constexpr const char* kUserInfoFile = "userdefinfo.ini";

// Fields of the 256-byte title record beyond those InfoFiles reads.
inline constexpr std::size_t kTitleBig5FlagAt = 199;
bool IsBig5Title(const foundation::InfoRecord& record);

// The key format of a page kind (80, 96, 101, 105, 130); the F10 format for any other kind.
std::string KeyFormatOfKind(int kind);
// The page kind whose key format this is (letter case ignored); 80 for an unknown format.
int KindOfKeyFormat(std::string_view keyFormat);
// The key format after an instrument change that names a page kind: after-close for 105 and 36,
// intraday for every other kind.
std::string KeyFormatAfterKindChange(int kind);

// A provider value that is a web address template: the trimmed value holds "http:" and "%s"; the
// result is the template with every "%s" replaced by the code, trimmed. Empty for any other value.
std::string ExpandAddressTemplate(std::string_view value, std::string_view code);

// What a user item of "userdefinfo.ini" asks for.
struct UserInfoItem {
  bool address = false;  // true: `text` is a web address for the browser pane
  std::string text;      // the address, or the path of the information file (type 0x0504)
};
// "1,address" is an address; "x,path" (two or more fields) is the path in the second field; a
// value without a comma is the path itself. An empty value gives an empty path.
UserInfoItem ParseUserInfoItem(std::string_view value);
// The value of the index-th key of the file, counting the keys of all sections in file order;
// empty when there are fewer keys or no file.
std::string ReadUserInfoItem(const std::string& path, int index);

// The text tests of a received information text.
// "<" then "P" or "p", at least 4 characters.
bool IsHtmlInfoText(std::string_view text);
// At least 5 characters beginning with "http" or "www" (letter case ignored).
bool IsAddressInfoText(std::string_view text);
// An address of under 256 characters on one line (no "\r\n" that splits it into two parts).
bool IsSingleLineAddress(std::string_view text);

// The charset line of the page head: none (no title tab selected), gb2312 or BIG5.
enum class InfoCharset { kNone, kGb2312, kBig5 };
struct InfoPageStyle {
  QColor text;
  QColor back;
  std::string fontFace;  // empty: no BASEFONT line
  int fontHeight = 0;
};
// The head written before an HTML information text: "<HEAD>", the charset line, the BASEFONT
// line, "</HEAD>", the title line, the BODY line, in that order (each line only when it applies).
// The title is escaped: a title comes from the server and must stay text.
std::string BuildInfoPageHead(const InfoPageStyle& style, const std::string* title, InfoCharset charset);

// The row text of a title: "yyyy年mm月dd日" (empty for date 0) followed by "hh:mm:ss" (empty for
// time 0); the title alone when both are empty, else the two, three spaces and the title.
std::string FormatInfoTitleRow(std::uint32_t date, std::uint32_t time, std::string_view title);

// Newest first by date × 1,000,000 + time.
void SortTitlesNewestFirst(std::vector<foundation::InfoRecord>& records);
// Newest date first.
void SortGroupsNewestFirst(std::vector<foundation::InfoRecordGroup>& groups);

// A saved (favourite) record of 520 bytes: the title record, the code and the path entry.
struct SavedInfoTitle {
  foundation::InfoRecord record{};
  foundation::StockCode code;
  std::string pathEntry;
};
// Every whole 520-byte record of the buffer, in order; a trailing part is ignored.
std::vector<SavedInfoTitle> ReadSavedInfoTitles(std::span<const std::byte> buffer);

// The text of an information file answer (types 0x0502 to 0x0504): the bytes from 420 of the
// length at 416, cut to what arrived. false when the answer is shorter than its head or the length
// is negative.
bool ReadInfoAnswerText(std::span<const std::byte> answer, std::string& bytes);

}  // namespace info
