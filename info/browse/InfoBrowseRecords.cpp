#include "info/browse/InfoBrowseRecords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

#include <QtCore/QDir>

namespace info {
namespace {

namespace rf = info_field;

// The largest read-mark file read back.
constexpr std::size_t kReadMarkFileLimit = std::size_t{8} << 20;
constexpr char kNewsEndMarker[] = "<!--NewsEnd-->";
constexpr std::size_t kNewsEndSkip = 16;  // the marker and its CR LF
constexpr std::size_t kNameLineBytes = 82;
constexpr std::size_t kNameBytes = 80;
constexpr std::size_t kSortKeyBytes = 63;
constexpr std::uint32_t kStarBits[] = {0x08000000, 0x04000000, 0x02000000, 0x01000000, 0x00800000};
constexpr char kNoteMarker[] = "KAMDO\x01\x02ZQ";
constexpr std::size_t kNoteMarkerBytes = 9;

std::uint32_t BrowseU32At(std::span<const std::byte> record, std::size_t offset) {
  if (offset + 4 > record.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(record[offset + static_cast<std::size_t>(i)]);
  return value;
}

// The bytes of a text field up to its first zero byte.
std::string_view BrowseFieldBytes(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
  if (offset >= record.size()) return {};
  width = std::min(width, record.size() - offset);
  const std::string_view bytes(reinterpret_cast<const char*>(record.data() + offset), width);
  return bytes.substr(0, bytes.find('\0'));
}

std::string BrowseFieldText(std::span<const std::byte> record, std::size_t offset, std::size_t width) {
  const std::string_view bytes = BrowseFieldBytes(record, offset, width);
  return platform::GbkToUtf8(bytes.substr(0, platform::GbkPrefixLength(bytes, bytes.size())));
}

std::string BrowseDateText(std::uint32_t date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04u年%02u月%02u日", date / 10000, date / 100 % 100, date % 100);
  return text;
}

std::string BrowseTimeText(std::uint32_t time) {
  char text[32];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", time / 10000, time / 100 % 100, time % 100);
  return text;
}

std::uint32_t BrowseLeadingNumber(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return value;
}

void BrowsePutU32(InfoTextItem& record, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::uint8_t InfoTag(std::span<const std::byte> record) {
  return record.empty() ? 0 : std::to_integer<std::uint8_t>(record[rf::kTag]);
}
std::uint32_t InfoDate(std::span<const std::byte> record) { return BrowseU32At(record, rf::kDate); }
std::uint32_t InfoTime(std::span<const std::byte> record) { return BrowseU32At(record, rf::kTime); }
std::string InfoTitle(std::span<const std::byte> record) { return BrowseFieldText(record, rf::kTitle, rf::kTitleBytes); }
std::string InfoAuthor(std::span<const std::byte> record) { return BrowseFieldText(record, rf::kAuthor, rf::kAuthorBytes); }
std::string InfoSource(std::span<const std::byte> record) { return BrowseFieldText(record, rf::kSource, rf::kSourceBytes); }
std::int32_t InfoWord(std::span<const std::byte> record, std::size_t offset) {
  return static_cast<std::int32_t>(BrowseU32At(record, offset));
}
std::uint8_t InfoState(std::span<const std::byte> record) {
  return record.size() > rf::kState ? std::to_integer<std::uint8_t>(record[rf::kState]) : 0xFF;
}

bool IsInfoServerItem(std::span<const std::byte> record) {
  if (record.size() < kInfoIndexRecordBytes || InfoTag(record) != kInfoServerTag) return false;
  const std::uint8_t state = InfoState(record);
  return state == 0 || state == 2;
}

int InfoAttachmentCount(std::span<const std::byte> record) {
  if (!IsInfoServerItem(record)) return 0;
  if (InfoWord(record, rf::kIndexNo) != 0) return std::max(0, InfoWord(record, rf::kAttachmentIds));
  int count = 0;
  for (std::size_t k = 0; k < 5; ++k) count += InfoWord(record, rf::kAttachmentIds + 4 * k) != 0 ? 1 : 0;
  return count;
}

std::string FormatInfoListTitle(std::span<const std::byte> record) {
  const std::uint32_t date = InfoDate(record);
  const std::uint32_t time = InfoTime(record);
  std::string text = date != 0 ? BrowseDateText(date) : std::string();
  text += BrowseTimeText(time != 0 ? time : 1);
  return text + "  " + InfoTitle(record);
}

std::string FormatInfoTextItemRow(std::uint32_t date, std::uint32_t time, const std::string& title) {
  return BrowseDateText(date) + " " + BrowseTimeText(time) + "   " + title;
}

std::string FormatInfoFileRow(std::uint32_t date, std::int32_t time, const std::string& title) {
  std::string stamp = date > 19710101 ? BrowseDateText(date) : std::string();
  if (time >= 0) stamp += BrowseTimeText(static_cast<std::uint32_t>(time));
  return stamp.empty() ? title : stamp + "   " + title;
}

std::string FormatInfoDayRow(std::uint32_t date, std::uint32_t time, const std::string& title) {
  std::string stamp = date != 0 ? BrowseDateText(date) : std::string();
  if (time != 0) stamp += BrowseTimeText(time);
  return stamp.empty() ? title : stamp + "   " + title;
}

std::uint32_t StarBitsOf(std::uint32_t word, std::uint32_t defaultWord) {
  if (word == 0) word = defaultWord;
  for (std::uint32_t bit : kStarBits) {
    if ((word & bit) != 0) return bit;
  }
  return 0;
}

void FillInfoStarTexts(InfoStarTextMap& map) {
  map.clear();
  static const char* const kTexts[] = {"★        ", "★★      ", "★★★    ", "★★★★  ", "★★★★★"};
  for (int i = 0; i < 5; ++i) map[0x00800000u << i] = InfoStarText{i, kTexts[i]};
}

std::string FormatStarText(std::uint32_t word, const InfoStarTextMap& map, std::uint32_t defaultWord) {
  const auto it = map.find(StarBitsOf(word, defaultWord));
  return it != map.end() ? it->second.text : std::string();
}

InfoUserGradeState& InfoUserGrade() {
  static InfoUserGradeState state;
  return state;
}

bool InfoItemListedForGrade(std::span<const std::byte> record, const InfoUserGradeState& grade) {
  if (grade.checking == 0 || !IsInfoServerItem(record)) return true;
  const std::int32_t required = InfoWord(record, rf::kRequiredGrade);
  if (required == -1) return true;
  return InfoWord(record, rf::kGradeKind) == 1 && (required == grade.grade || required == grade.secondGrade);
}

int ParseInfoContent(const std::byte* record, std::span<const std::byte> content, std::string& text,
                     std::vector<InfoAttachmentEntry>& attachments, InfoNoteRecord* firstNote,
                     InfoNoteRecord* secondNote) {
  text.assign(reinterpret_cast<const char*>(content.data()), content.size());
  if (content.empty()) return 0;
  const std::int64_t length = static_cast<std::int64_t>(content.size());
  std::int64_t body = length;
  if (record != nullptr) {
    attachments.clear();
    const std::span<const std::byte> item(record, kInfoIndexRecordBytes);
    const std::int64_t count = InfoAttachmentCount(item);
    body = length - static_cast<std::int64_t>(kNameLineBytes) * count;
    if (count > 0 && body > 0) {
      text.assign(reinterpret_cast<const char*>(content.data()), static_cast<std::size_t>(body));
      text += "\r\n";
      for (std::int64_t k = 0; k < count; ++k) {
        InfoAttachmentEntry entry;
        const std::size_t word = rf::kAttachmentIds + 4 * static_cast<std::size_t>(k);
        // A count word beyond the five id words has no id to give.
        entry.id = word + 4 <= rf::kRequiredGrade ? BrowseU32At(item, word) : 0;
        entry.number = static_cast<std::uint8_t>(((k + 1) & 0x7F) | 0x80);
        const std::size_t at = static_cast<std::size_t>(body) + kNameLineBytes * static_cast<std::size_t>(k);
        entry.name = BrowseFieldText(content, at, kNameBytes);
        attachments.push_back(std::move(entry));
      }
    }
  }
  if (firstNote != nullptr && secondNote != nullptr) {
    std::int64_t end = (record != nullptr && body > 0 ? body : length) - 2;
    while (end >= static_cast<std::int64_t>(kInfoNoteBytes)) {
      const std::byte* note = content.data() + (end - static_cast<std::int64_t>(kInfoNoteBytes));
      if (std::memcmp(note, kNoteMarker, kNoteMarkerBytes) != 0) break;
      const std::uint8_t kind = std::to_integer<std::uint8_t>(note[kNoteMarkerBytes]);
      if (kind == 1) std::memcpy(firstNote->data(), note, kInfoNoteBytes);
      if (kind == 2) std::memcpy(secondNote->data(), note, kInfoNoteBytes);
      end -= static_cast<std::int64_t>(kInfoNoteBytes);
    }
    if (end > 0) text.assign(reinterpret_cast<const char*>(content.data()), static_cast<std::size_t>(end));
  }
  return 1;
}

std::vector<InfoTextAnswerItem> ParseInfoTextAnswer(std::string text) {
  std::vector<InfoTextAnswerItem> items;
  for (std::size_t p = text.find(kNewsEndMarker); p != std::string::npos && p >= 1; p = text.find(kNewsEndMarker)) {
    std::string head = text.substr(0, p);
    text.erase(0, std::min(text.size(), p + kNewsEndSkip));
    InfoTextAnswerItem item;
    const std::size_t first = head.find(';');
    const std::string stamp = head.substr(0, first);
    head.erase(0, first == std::string::npos ? head.size() : first + 1);
    const std::size_t second = head.find(';');
    const std::string title = head.substr(0, second);
    head.erase(0, second == std::string::npos ? head.size() : second + 1);
    const std::uint32_t date = BrowseLeadingNumber(std::string_view(stamp).substr(0, 8));
    const std::uint32_t time = BrowseLeadingNumber(stamp.size() >= 6 ? std::string_view(stamp).substr(stamp.size() - 6) : "");
    BrowsePutU32(item.record, rf::kDate, date);
    BrowsePutU32(item.record, rf::kTime, time);
    const std::string gbk = platform::Utf8ToGbk(title);
    const std::size_t keep = platform::GbkPrefixLength(gbk, rf::kTitleBytes);
    std::memcpy(item.record.data() + rf::kTitle, gbk.data(), keep);
    item.body = std::move(head);
    item.row = FormatInfoTextItemRow(date, time, platform::GbkToUtf8(std::string_view(gbk).substr(0, keep)));
    item.record[rf::kState] = static_cast<std::byte>(items.size() & 0xFF);
    items.push_back(std::move(item));
  }
  return items;
}

void SortInfoKeys(std::vector<InfoSortKey>& keys, bool descending) {
  std::stable_sort(keys.begin(), keys.end(), [descending](const InfoSortKey& a, const InfoSortKey& b) {
    const int order = a.key.compare(b.key);
    return descending ? order > 0 : order < 0;
  });
}

// The list title of FormatInfoListTitle in its GBK form, made from the record's own bytes (the sort key of
// every title: no conversion there and back).
std::string InfoListTitleGbk(std::span<const std::byte> record) {
  static const std::string year = platform::Utf8ToGbk("年");
  static const std::string month = platform::Utf8ToGbk("月");
  static const std::string day = platform::Utf8ToGbk("日");
  const std::uint32_t date = InfoDate(record);
  const std::uint32_t time = InfoTime(record);
  std::string text;
  text.reserve(96);
  char digits[16];
  if (date != 0) {
    std::snprintf(digits, sizeof digits, "%04u", date / 10000);
    text += digits;
    text += year;
    std::snprintf(digits, sizeof digits, "%02u", date / 100 % 100);
    text += digits;
    text += month;
    std::snprintf(digits, sizeof digits, "%02u", date % 100);
    text += digits;
    text += day;
  }
  text += BrowseTimeText(time != 0 ? time : 1);
  text += "  ";
  const std::string_view title = BrowseFieldBytes(record, rf::kTitle, rf::kTitleBytes);
  text += title.substr(0, platform::GbkPrefixLength(title, title.size()));
  return text;
}

std::string InfoSortText(std::span<const std::byte> record, int column, const InfoStarTextMap& stars) {
  std::string text;
  switch (column) {
    case 1: text = std::string(BrowseFieldBytes(record, rf::kAuthor, rf::kAuthorBytes)); break;
    case 2: text = std::string(BrowseFieldBytes(record, rf::kSource, rf::kSourceBytes)); break;
    case 3:
      text = platform::Utf8ToGbk(FormatStarText(static_cast<std::uint32_t>(InfoWord(record, rf::kFlags)), stars,
                                                InfoUserGrade().starWord));
      break;
    default: text = InfoListTitleGbk(record); break;
  }
  return text.substr(0, platform::GbkPrefixLength(text, kSortKeyBytes));
}

int InfoServerRowImage(std::uint32_t date, std::uint32_t today, bool read) {
  return (read ? 1 : 0) + (date < today ? 4 : 2);
}

std::string InfoReadMarkPath(int service, const std::string& folder) {
  const std::string user = folder.empty() ? InfoUserGrade().userNumber : folder;
  // The folder comes from the information server: it must stay one plain name below Temp/.
  const std::string name = user.empty() ? std::string("0") : user;
  if (!foundation::IsPlainPathName(name)) return {};
  const std::string dir = foundation::GetAppDirectory() + "Temp/" + name + "/" + std::to_string(service) + "/";
  QDir().mkpath(QString::fromStdString(dir));
  return dir + std::to_string(service) + ".dat";
}

int LoadInfoReadMarks(std::set<std::string>& marks, int service, const std::string& folder) {
  marks.clear();
  const std::string path = InfoReadMarkPath(service, folder);
  std::string bytes;
  if (path.empty() || platform::ReadWholeFile(path, bytes, kReadMarkFileLimit) != platform::FileReadResult::kOk ||
      bytes.empty()) {
    return -1;
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    const std::size_t stop = end == std::string::npos ? bytes.size() : end;
    marks.insert(platform::GbkToUtf8(std::string_view(bytes).substr(start, stop - start)));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return static_cast<int>(marks.size());
}

int MarkInfoItemRead(const std::string& key, int service, const std::string& folder) {
  if (key.empty()) return 0;
  std::set<std::string> marks;
  LoadInfoReadMarks(marks, service, folder);
  if (marks.count(key) != 0) return 1;
  const std::string path = InfoReadMarkPath(service, folder);
  if (path.empty()) return 0;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(path, bytes, kReadMarkFileLimit);
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return 0;
  if (read == platform::FileReadResult::kMissing) bytes.clear();
  if (!bytes.empty() && (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)) bytes += "\r\n";
  bytes += platform::Utf8ToGbk(key) + "\r\n";
  return platform::WriteFileAtomically(path, bytes) ? 1 : 0;
}

}  // namespace info
