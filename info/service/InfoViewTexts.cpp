#include "info/service/InfoViewTexts.h"

#include <QtCore/QString>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "foundation/InfoSites.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "platform/Profile.h"

namespace info {
namespace {

constexpr std::size_t kInfoAnswerLengthAt = 416;
constexpr std::size_t kInfoAnswerTextAt = 420;
constexpr std::size_t kSavedCodeAt = 256;
constexpr std::size_t kSavedEntryAt = 264;

std::string_view TrimmedView(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

bool SameNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

std::string EscapeTitleText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::uint64_t TitleOrderKey(const foundation::InfoRecord& record) {
  return static_cast<std::uint64_t>(foundation::InfoRecordDate(record)) * 1000000u +
         foundation::InfoRecordStamp(record);
}

}  // namespace

bool IsBig5Title(const foundation::InfoRecord& record) { return record[kTitleBig5FlagAt] != std::byte{0}; }

std::string KeyFormatOfKind(int kind) {
  switch (kind) {
    case info_kind::kIntraday: return foundation::kInfoKeyIntraday;
    case info_kind::kFeatured: return foundation::kInfoKeyFeatured;
    case info_kind::kAfterClose: return foundation::kInfoKeyAfterClose;
    case info_kind::kReports: return foundation::kInfoKeyReports;
    default: return foundation::kInfoKeyF10;
  }
}

int KindOfKeyFormat(std::string_view keyFormat) {
  for (int kind : {info_kind::kIntraday, info_kind::kFeatured, info_kind::kAfterClose, info_kind::kReports}) {
    if (SameNoCase(keyFormat, KeyFormatOfKind(kind))) return kind;
  }
  return info_kind::kF10;
}

std::string KeyFormatAfterKindChange(int kind) {
  return kind == info_kind::kAfterClose || kind == 36 ? foundation::kInfoKeyAfterClose : foundation::kInfoKeyIntraday;
}

std::string ExpandAddressTemplate(std::string_view value, std::string_view code) {
  const std::string_view trimmed = TrimmedView(value);
  if (trimmed.find("http:") == std::string_view::npos || trimmed.find("%s") == std::string_view::npos) return {};
  std::string address(trimmed);
  for (std::size_t at = address.find("%s"); at != std::string::npos; at = address.find("%s", at + code.size())) {
    address.replace(at, 2, code);
  }
  return std::string(TrimmedView(address));
}

UserInfoItem ParseUserInfoItem(std::string_view value) {
  UserInfoItem item;
  const std::size_t comma = value.find(',');
  if (comma == std::string_view::npos) {
    item.text = std::string(value);
    return item;
  }
  const std::string_view first = value.substr(0, comma);
  std::string_view second = value.substr(comma + 1);
  second = second.substr(0, second.find(','));
  item.address = first == "1";
  item.text = std::string(second);
  return item;
}

std::string ReadUserInfoItem(const std::string& path, int index) {
  if (index < 0) return {};
  int seen = 0;
  for (const std::string& section : platform::ReadProfileSectionNames(path)) {
    for (const auto& [key, value] : platform::ReadProfileSection(path, section)) {
      if (seen++ == index) return value;
    }
  }
  return {};
}

bool IsHtmlInfoText(std::string_view text) {
  return text.size() >= 4 && text[0] == '<' && (text[1] == 'P' || text[1] == 'p');
}

bool IsAddressInfoText(std::string_view text) {
  return text.size() >= 5 && (StartsWithNoCase(text, "http") || StartsWithNoCase(text, "www"));
}

bool IsSingleLineAddress(std::string_view text) {
  if (!IsAddressInfoText(text) || text.size() >= 256) return false;
  // Split at "\r\n": a break at the very end leaves no second part.
  const std::size_t brk = text.find("\r\n");
  return brk == std::string_view::npos || brk + 2 >= text.size();
}

std::string BuildInfoPageHead(const InfoPageStyle& style, const std::string* title, InfoCharset charset) {
  char line[160];
  // The colours in the "#RRGGBB" form every engine reads: "RGB(r,g,b)" in an attribute reads as
  // some other colour (a dark red page with dark text).
  std::snprintf(line, sizeof line, "<BODY text=#%02X%02X%02X bgColor=#%02X%02X%02X ></body>", style.text.red(),
                style.text.green(), style.text.blue(), style.back.red(), style.back.green(), style.back.blue());
  std::string head = line;
  if (title != nullptr) head.insert(0, "<title>" + EscapeTitleText(*title) + "</title>");
  head.insert(0, "</HEAD>");
  if (!style.fontFace.empty()) {
    head.insert(0, "<BASEFONT face=" + EscapeTitleText(style.fontFace) + " size=" +
                       std::to_string(std::abs(style.fontHeight) - 12) + " >");
  }
  if (charset != InfoCharset::kNone) {
    head.insert(0, charset == InfoCharset::kBig5 ? "<meta http-equiv=Content-Type content=text/html;charset=BIG5>"
                                                 : "<meta http-equiv=Content-Type content=text/html;charset=gb2312>");
    head.insert(0, "<HEAD>");
  }
  return head;
}

std::string FormatInfoTitleRow(std::uint32_t date, std::uint32_t time, std::string_view title) {
  char dateText[40] = "";
  char timeText[24] = "";
  if (date != 0) {
    std::snprintf(dateText, sizeof dateText, "%04u年%02u月%02u日", date / 10000, date / 100 % 100, date % 100);
  }
  if (time != 0) std::snprintf(timeText, sizeof timeText, "%02u:%02u:%02u", time / 10000, time / 100 % 100, time % 100);
  if (dateText[0] == '\0' && timeText[0] == '\0') return std::string(title);
  return std::string(dateText) + timeText + "   " + std::string(title);
}

void SortTitlesNewestFirst(std::vector<foundation::InfoRecord>& records) {
  std::stable_sort(records.begin(), records.end(), [](const foundation::InfoRecord& a, const foundation::InfoRecord& b) {
    return TitleOrderKey(a) > TitleOrderKey(b);
  });
}

void SortGroupsNewestFirst(std::vector<foundation::InfoRecordGroup>& groups) {
  std::stable_sort(groups.begin(), groups.end(),
                   [](const foundation::InfoRecordGroup& a, const foundation::InfoRecordGroup& b) { return a.date > b.date; });
}

std::vector<SavedInfoTitle> ReadSavedInfoTitles(std::span<const std::byte> buffer) {
  std::vector<SavedInfoTitle> saved;
  for (std::size_t at = 0; at + foundation::kSavedInfoRecordBytes <= buffer.size(); at += foundation::kSavedInfoRecordBytes) {
    const std::span<const std::byte> one = buffer.subspan(at, foundation::kSavedInfoRecordBytes);
    SavedInfoTitle title;
    std::copy_n(one.begin(), foundation::kInfoRecordBytes, title.record.begin());
    title.code = foundation::StockCode::FromBytes(one.subspan<kSavedCodeAt, foundation::StockCode::kSize>());
    title.pathEntry = platform::GbkFieldToUtf8(one.subspan(kSavedEntryAt));
    saved.push_back(std::move(title));
  }
  return saved;
}

bool ReadInfoAnswerText(std::span<const std::byte> answer, std::string& bytes) {
  platform::ByteReader reader(answer);
  std::int32_t length = -1;
  if (answer.size() < kInfoAnswerTextAt || !reader.Seek(kInfoAnswerLengthAt) || !reader.ReadI32LE(length) ||
      length < 0) {
    return false;
  }
  const std::size_t available = answer.size() - kInfoAnswerTextAt;
  const std::size_t take = std::min(available, static_cast<std::size_t>(length));
  bytes.assign(reinterpret_cast<const char*>(answer.data() + kInfoAnswerTextAt), take);
  // A text ends at its first zero byte (the answers carry one after the data).
  if (const std::size_t zero = bytes.find('\0'); zero != std::string::npos) bytes.resize(zero);
  return true;
}

}  // namespace info
