#include "publish/InfoPublishRecords.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "childframe/CZQChildFrame.h"
#include "foundation/AsciiText.h"
#include "foundation/IniFile.h"
#include "foundation/InfoPackets.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"

namespace info {
namespace {

constexpr std::size_t kPublishFlagsAt = 199;
constexpr std::size_t kPublishCountModeAt = 247;
constexpr std::size_t kPublishNameBytes = 80;
constexpr std::size_t kPublishTitleAt = 11;
constexpr std::size_t kPublishTitleBytes = 64;
constexpr std::size_t kPublishPathAt = 75;
constexpr char kPublishNoteMarker[] = "KAMDO\x01\x02ZQ";
constexpr std::size_t kPublishMarkerBytes = 9;
constexpr std::size_t kPublishWhoBytes = 20;
constexpr std::size_t kPublishNoteTextBytes = 40;
constexpr std::size_t kPublishSortBytes = 63;

std::int32_t PublishI32At(std::span<const std::byte> bytes, std::size_t offset) {
  if (offset + 4 > bytes.size()) return 0;
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[offset + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(value);
}

void PublishPutI32(std::span<std::byte> bytes, std::size_t offset, std::int32_t value) {
  if (offset + 4 > bytes.size()) return;
  const auto word = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>((word >> (8 * i)) & 0xFF);
}

// The GBK form of a text cut at `width` bytes without splitting a character.
std::string PublishGbkCut(std::string_view utf8, std::size_t width) {
  const std::string gbk = platform::Utf8ToGbk(utf8);
  return gbk.substr(0, platform::GbkPrefixLength(gbk, width));
}

std::string PublishLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string PublishWithoutSpaces(std::span<const std::byte> bytes) {
  std::string text;
  for (std::byte b : bytes) {
    const char c = static_cast<char>(b);
    if (c != ' ' && c != '\0') text += c;
  }
  return platform::GbkToUtf8(text);
}

}  // namespace

// ---- Flag words ----

InfoItemFlags InfoItemFlags::Of(std::span<const std::byte> record) {
  InfoItemFlags flags;
  for (std::size_t i = 0; i < flags.words.size(); ++i) flags.words[i] = PublishI32At(record, kPublishFlagsAt + 4 * i);
  return flags;
}

void InfoItemFlags::WriteTo(std::span<std::byte> record) const {
  for (std::size_t i = 0; i < words.size(); ++i) PublishPutI32(record, kPublishFlagsAt + 4 * i, words[i]);
}

std::int32_t GetInfoFlagsWord(const InfoItemFlags& flags) { return flags.words[9]; }
void SetInfoFlagsWord(InfoItemFlags& flags, std::int32_t value) { flags.words[9] = value; }

// ---- Return notes ----

void ReturnNoteRecord::Reset() {
  m_bytes.fill(static_cast<std::byte>(' '));
  std::memcpy(m_bytes.data(), kPublishNoteMarker, kPublishMarkerBytes);
  m_bytes[9] = std::byte{0xFF};
}

void ReturnNoteRecord::Set(std::uint8_t kind, std::string_view who, std::string_view note) {
  Reset();
  m_bytes[9] = static_cast<std::byte>(kind);
  const std::string gbkWho = PublishGbkCut(who, kPublishWhoBytes);
  const std::string gbkNote = PublishGbkCut(note, kPublishNoteTextBytes);
  std::memcpy(m_bytes.data() + 10, gbkWho.data(), gbkWho.size());
  std::memcpy(m_bytes.data() + 30, gbkNote.data(), gbkNote.size());
}

std::string ReturnNoteRecord::ToText() const {
  return std::string(reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size());
}

std::string ReturnNoteRecord::Who() const {
  return PublishWithoutSpaces(std::span<const std::byte>(m_bytes).subspan(10, kPublishWhoBytes));
}

std::string ReturnNoteRecord::Note() const {
  return PublishWithoutSpaces(std::span<const std::byte>(m_bytes).subspan(30, kPublishNoteTextBytes));
}

bool ReturnNoteRecord::HasMarker(std::span<const std::byte> bytes) {
  return bytes.size() >= kPublishMarkerBytes && std::memcmp(bytes.data(), kPublishNoteMarker, kPublishMarkerBytes) == 0;
}

// ---- Bodies and records ----

std::string AttachmentNameLine(std::string_view name) {
  std::string line = PublishGbkCut(name, kPublishNameBytes);
  line.resize(kPublishNameBytes, '\0');
  return line + "\r\n";
}

std::string BuildContentBody(std::string_view gbkText, const std::vector<std::string>& names) {
  std::string body(gbkText);
  body += "\r\n";
  for (const std::string& name : names) body += AttachmentNameLine(name);
  return body;
}

std::vector<std::byte> BuildInfoPublishRecord(std::uint32_t date, std::uint32_t time, std::string_view title,
                                              const InfoItemFlags& flags, std::string_view gbkText,
                                              const std::vector<PublishAttachment>& attachments) {
  std::vector<std::string> names;
  std::size_t dataBytes = 0;
  for (const PublishAttachment& attachment : attachments) {
    names.push_back(attachment.name);
    dataBytes += attachment.data.size();
  }
  const std::string body = BuildContentBody(gbkText, names);
  std::vector<std::byte> record(kPublishHeadBytes + body.size() + dataBytes + 1, std::byte{0});
  const std::span<std::byte> head = std::span<std::byte>(record).subspan(4, kInfoIndexRecordBytes);
  PublishPutI32(head, 3, static_cast<std::int32_t>(date));
  PublishPutI32(head, 7, static_cast<std::int32_t>(time));
  const std::string gbkTitle = PublishGbkCut(title, kPublishTitleBytes);
  std::memcpy(head.data() + kPublishTitleAt, gbkTitle.data(), gbkTitle.size());
  flags.WriteTo(head);
  PublishPutI32(record, 260, static_cast<std::int32_t>(body.size()));
  for (std::size_t i = 0; i < attachments.size() && i < 5; ++i) {
    PublishPutI32(record, 264 + 4 * i, static_cast<std::int32_t>(attachments[i].data.size()));
  }
  std::memcpy(record.data() + kPublishHeadBytes, body.data(), body.size());
  std::size_t at = kPublishHeadBytes + body.size();
  for (const PublishAttachment& attachment : attachments) {
    if (!attachment.data.empty()) std::memcpy(record.data() + at, attachment.data.data(), attachment.data.size());
    at += attachment.data.size();
  }
  return record;
}

std::vector<std::byte> BuildInfoVoidRecord(std::span<const std::byte> record, std::int32_t position,
                                           std::int32_t flagWord) {
  if (position < 0 || record.size() < kInfoIndexRecordBytes) return {};
  std::vector<std::byte> data(kVoidRecordBytes, std::byte{0});
  PublishPutI32(data, 0, flagWord);
  PublishPutI32(data, 4, position);
  std::memcpy(data.data() + 8, record.data(), kInfoIndexRecordBytes);
  const std::span<std::byte> copy = std::span<std::byte>(data).subspan(8, kInfoIndexRecordBytes);
  InfoItemFlags flags = InfoItemFlags::Of(copy);
  flags.words[1] |= kInfoVoid;
  flags.WriteTo(copy);
  return data;
}

std::vector<std::byte> BuildInfoPacket(std::uint16_t type, std::span<const std::byte> data) {
  if (data.empty()) return {};
  const std::size_t padded = (data.size() + 7) / 8 * 8;
  std::vector<std::byte> packet(kInfoPacketHeadBytes + padded, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(packet)};
  writer.WriteU16LE(type);
  writer.Seek(4);
  writer.WriteU32LE(static_cast<std::uint32_t>(data.size()));
  writer.Seek(16);
  writer.WriteU16LE(0xFFFF);
  std::memcpy(packet.data() + kInfoPacketHeadBytes, data.data(), data.size());
  return packet;
}

bool PostInfoPacket(std::uint16_t type, std::span<const std::byte> data) {
  childframe::CZQChildFrame* frame = childframe::GetActiveChildFrame();
  if (frame == nullptr || data.empty()) return false;
  const std::vector<std::byte> packet = BuildInfoPacket(type, data);
  return frame->SendRequest(packet, 0, 1) > 0;
}

bool SendVoidRecord(std::span<const std::byte> record, std::int32_t position, std::int32_t flagWord) {
  const std::vector<std::byte> data = BuildInfoVoidRecord(record, position, flagWord);
  return !data.empty() && PostInfoPacket(kInfoVoidType, data);
}

// ---- Answers ----

std::span<const std::byte> InfoAnswerData(std::span<const std::byte> answer) {
  if (answer.size() < kInfoAnswerHeadBytes) return {};
  const auto length = static_cast<std::uint32_t>(PublishI32At(answer, kInfoAnswerLengthAt));
  const std::size_t have = answer.size() - kInfoAnswerHeadBytes;
  return answer.subspan(kInfoAnswerHeadBytes, std::min<std::size_t>(length, have));
}

std::vector<InfoListedRecord> ReadInfoListRecords(std::span<const std::byte> data) {
  std::vector<InfoListedRecord> records;
  if (data.size() < kInfoListPrefixBytes || (data.size() - kInfoListPrefixBytes) % kInfoIndexRecordBytes != 0) {
    return records;
  }
  const std::size_t count = (data.size() - kInfoListPrefixBytes) / kInfoIndexRecordBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::byte> bytes = data.subspan(kInfoListPrefixBytes + i * kInfoIndexRecordBytes, kInfoIndexRecordBytes);
    if (!IsInfoServerItem(bytes)) continue;
    InfoListedRecord listed;
    std::copy(bytes.begin(), bytes.end(), listed.record.begin());
    listed.position = static_cast<std::int32_t>(i);
    records.push_back(listed);
  }
  return records;
}

std::vector<std::byte> BuildInfoCombinedPacket(const std::vector<std::vector<std::byte>>& requests) {
  if (requests.empty() || requests.size() > 0xFFFF) return {};
  std::size_t total = 18 + 2 * requests.size();
  for (const auto& request : requests) {
    if (request.empty() || request.size() > 0xFFFF) return {};
    total += request.size();
  }
  std::vector<std::byte> packet(total, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(packet)};
  writer.WriteU16LE(kInfoCombinedType);
  writer.Seek(16);
  writer.WriteU16LE(static_cast<std::uint16_t>(requests.size()));
  for (const auto& request : requests) writer.WriteU16LE(static_cast<std::uint16_t>(request.size()));
  for (const auto& request : requests) writer.WriteBytes(request);
  return packet;
}

std::optional<InfoActionAnswer> ParseInfoActionAnswer(std::string_view text) {
  std::vector<std::string> lines;
  foundation::SplitString(text, "\r\n", lines);
  if (lines.size() < 3) return std::nullopt;
  const std::string first = PublishLower(lines[0]);
  InfoActionAnswer answer;
  if (first == "action=getdepartment") {
    answer.action = "getdepartment";
  } else if (first == "action=getservicedetail") {
    answer.action = "getservicedetail";
  } else {
    return std::nullopt;
  }
  bool used = false;
  for (const std::string& line : lines) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (PublishLower(foundation::TrimWhiteSpace(std::string_view(line).substr(0, equals))) != "errorno") continue;
    const std::string number(foundation::TrimWhiteSpace(std::string_view(line).substr(equals + 1)));
    used = !number.empty() && std::atol(number.c_str()) >= 1;
    break;
  }
  if (!used) return std::nullopt;
  if (lines.size() > 3) {
    std::string actionLine;
    ParseActionText(lines[3], actionLine, answer.names, answer.values);
  }
  return answer;
}

bool ReadInfoActionPacket(std::span<const std::byte> packet, std::uint32_t& token, std::string& text) {
  platform::ByteReader reader(packet);
  std::uint16_t type = 0;
  std::uint32_t length = 0;
  if (!reader.ReadU16LE(type) || type != kInfoActionType) return false;
  reader.Seek(4);
  if (!reader.ReadU32LE(token)) return false;
  reader.Seek(16);
  if (!reader.ReadU32LE(length) || packet.size() < 20) return false;
  const std::size_t have = std::min<std::size_t>(length, packet.size() - 20);
  text.assign(reinterpret_cast<const char*>(packet.data() + 20), have);
  return true;
}

std::vector<std::byte> BuildInfoActionRequest(std::string_view action, std::uint32_t token) {
  return foundation::BuildForwardTextPacket("Action=" + std::string(action), token);
}

// ---- ServiceTree.ini ----

std::string ServiceTreeValue(std::uint32_t column) {
  char value[64];
  std::snprintf(value, sizeof value, "%u\\%u;%u\\%%s", column, column, column);
  return value;
}

void WriteServiceTreeFile(const ZiXunListMap& columns) {
  if (columns.empty()) return;
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + kServiceTreeFile;
  foundation::WriteIniString(kServiceTreeSection, std::nullopt, std::nullopt, file);
  std::vector<std::pair<std::int32_t, std::uint32_t>> ordered;
  for (const auto& [column, entry] : columns) ordered.emplace_back(entry.position, column);
  std::sort(ordered.begin(), ordered.end());
  for (const auto& [position, column] : ordered) {
    foundation::WriteIniString(kServiceTreeSection, std::to_string(column), ServiceTreeValue(column), file);
  }
}

// ---- Review list ----

std::string FormatAuditState(std::int32_t state) { return (state & kInfoAudited) != 0 ? "已审核" : "未审核"; }
std::string FormatReturnState(std::int32_t state) { return (state & kInfoReturned) != 0 ? "已退回" : ""; }
std::string FormatVoidState(std::int32_t state) { return (state & kInfoVoid) != 0 ? "已作废" : ""; }

std::string FormatMapText(std::uint32_t key, const ZiXunListMap& map) {
  const auto found = map.find(key);
  return found != map.end() ? found->second.name : std::string();
}

void FillStarTextMap(ZiXunListMap& map) {
  map.clear();
  InfoStarTextMap stars;
  FillInfoStarTexts(stars);
  for (const auto& [bit, star] : stars) map[bit] = ZiXunListEntry{star.position, star.text, 0, {}};
}

std::string InfoListSortText(const InfoListEntry& entry, int column, const ZiXunListMap& departments) {
  const InfoItemFlags flags = InfoItemFlags::Of(entry.record);
  std::string text;
  switch (column) {
    case 1: text = FormatAuditState(flags.words[1]); break;
    case 2: text = FormatReturnState(flags.words[1]); break;
    case 3: text = FormatVoidState(flags.words[1]); break;
    case 4: text = FormatMapText(static_cast<std::uint32_t>(flags.words[8]), departments); break;
    default: text = FormatInfoListTitle(entry.record); break;
  }
  std::string gbk = platform::Utf8ToGbk(text);
  gbk.resize(std::min(gbk.size(), kPublishSortBytes));
  return gbk;
}

void SortInfoListEntries(std::vector<InfoListEntry>& entries, int column, bool descending,
                         const ZiXunListMap& departments) {
  if (column < 0 || entries.empty()) return;
  std::vector<std::pair<std::string, InfoListEntry>> keyed;
  keyed.reserve(entries.size());
  for (InfoListEntry& entry : entries) keyed.emplace_back(InfoListSortText(entry, column, departments), entry);
  std::stable_sort(keyed.begin(), keyed.end(), [descending](const auto& a, const auto& b) {
    return descending ? a.first > b.first : a.first < b.first;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].second;
}

int CountReturnedItems(const std::vector<InfoListEntry>& entries) {
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const InfoListEntry& entry) {
    return InfoItemFlags::Of(entry.record).words[1] == kInfoReturned;
  }));
}

std::uint32_t InfoRowColour(std::int32_t state) {
  if (state == 0) return 0x3F7FFF;
  if ((state & kInfoVoid) != 0) return 0xC8C800;
  if ((state & kInfoAudited) != 0) return 0x00FF64;
  if ((state & kInfoReturned) != 0) return 0xFF0000;
  return 0x007FFF;
}

// ---- Recent titles ----

std::vector<std::string> ParseSavedTitles(std::string_view value) {
  std::vector<std::string> parts;
  foundation::SplitString(value, kSavedTitleSeparator, parts);
  std::vector<std::string> titles;
  for (std::string part : parts) {
    if (titles.size() >= kMaxRecentTitles) break;
    if (!part.empty() && part.back() == '"') part.pop_back();
    if (!part.empty() && part.front() == '"') part.erase(0, 1);
    const std::string trimmed(foundation::TrimWhiteSpace(part));
    if (!trimmed.empty()) titles.push_back(trimmed);
  }
  return titles;
}

void AddRecentTitle(std::vector<std::string>& titles, std::string_view title) {
  const std::string trimmed(foundation::TrimWhiteSpace(title));
  if (trimmed.empty()) return;
  titles.erase(std::remove(titles.begin(), titles.end(), trimmed), titles.end());
  titles.insert(titles.begin(), trimmed);
  if (titles.size() > kMaxRecentTitles) titles.resize(kMaxRecentTitles);
}

std::string FormatSavedTitles(const std::vector<std::string>& titles) {
  std::string value = kSavedTitleSeparator;
  for (const std::string& title : titles) value += "\"" + title + "\"" + kSavedTitleSeparator;
  return value;
}

// ---- Attachments ----

AttachmentCheck CheckNewAttachment(const std::vector<std::string>& names, std::uint64_t total, std::string_view name,
                                   std::uint64_t size) {
  if (names.size() >= static_cast<std::size_t>(kMaxAttachments)) return AttachmentCheck::kTooMany;
  const std::size_t dot = name.rfind('.');
  const std::string suffix = dot == std::string_view::npos ? std::string() : PublishLower(name.substr(dot + 1));
  if (suffix == "exe" || suffix == "com" || suffix == "bat") return AttachmentCheck::kRefusedKind;
  if (size == 0) return AttachmentCheck::kEmpty;
  const std::string lower = PublishLower(name);
  for (const std::string& existing : names) {
    if (PublishLower(existing) == lower) return AttachmentCheck::kDuplicate;
  }
  if (total + size > kAttachmentSpace) return AttachmentCheck::kNoSpace;
  return AttachmentCheck::kAccepted;
}

std::string AttachmentRowText(std::string_view name, std::uint64_t size) {
  char kb[48];
  std::snprintf(kb, sizeof kb, "    [%.3f KB]", static_cast<double>(size) / 1024.0);
  return std::string(name) + kb;
}

std::string StripColumnPrefix(const std::string& title) {
  const std::size_t close = title.find(']');
  if (close == std::string::npos || close == 0) return title;
  return close + 2 <= title.size() ? title.substr(close + 2) : std::string();
}

void StampDateTime(std::int64_t seconds, std::uint32_t& date, std::uint32_t& time) {
  const std::time_t stamp = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&stamp, &local);
  date = static_cast<std::uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
  time = static_cast<std::uint32_t>(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
}

}  // namespace info
