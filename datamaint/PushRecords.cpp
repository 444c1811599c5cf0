#include "datamaint/PushRecords.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "datamaint/DataDownloadRecords.h"
#include "foundation/CommManager.h"
#include "foundation/StockCode.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"

namespace datamaint {
namespace {

constexpr std::size_t kProcessRowsOffset = 28;
constexpr std::size_t kRepairTextOffset = 26;
constexpr std::size_t kRepairTextBytes = 256;
constexpr std::size_t kLoginVariableOffset = 24;
constexpr int kDefaultMaxConnections = 6000;

void PutPushWord16(std::vector<std::byte>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::byte>(value & 0xFF);
  bytes[at + 1] = static_cast<std::byte>(value >> 8);
}

void PutPushWord32(std::vector<std::byte>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

bool IsPushBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string TrimPushText(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsPushBlank(text[first])) ++first;
  while (last > first && IsPushBlank(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

}  // namespace

foundation::CommSiteOverride ToSiteOverride(const ServerSiteRecord& site) {
  foundation::CommSiteOverride out;
  out.text1 = site.siteName;
  out.text2 = site.siteText;
  out.port = site.port;
  out.address = site.address;
  out.value = site.option;
  return out;
}

std::vector<std::byte> BuildPushPacket(std::int32_t password, std::uint16_t operation,
                                       std::span<const std::byte> answer) {
  std::vector<std::byte> packet(answer.size() + kPushExtraBytes);
  PutPushWord16(packet, 0, kPushDataType);
  PutPushWord32(packet, kPushPasswordOffset, static_cast<std::uint32_t>(password));
  PutPushWord16(packet, kPushOperationOffset, operation);
  std::copy(answer.begin(), answer.end(), packet.begin() + kPushAnswerOffset);
  return packet;
}

std::int32_t LeadingNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsPushBlank(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const std::int64_t next = value * 10 + (text[at] - '0');
    if (next > std::numeric_limits<std::int32_t>::max()) break;
    value = next;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

PushPasswordText ParsePasswordText(std::string_view text) {
  PushPasswordText out;
  out.password = LeadingNumber(text);
  if (const std::size_t semicolon = text.find(';'); semicolon != std::string_view::npos) {
    out.option = LeadingNumber(text.substr(semicolon + 1, text.find(';', semicolon + 1) - semicolon - 1));
  }
  return out;
}

std::string MaskedPassword(std::int32_t password) { return password == 0 ? "0" : "******"; }

std::optional<ServerStatus> ReadLoginStatus(std::span<const std::byte> login) {
  platform::ByteReader reader(login);
  std::uint16_t flags = 0;
  std::int16_t result = 0;
  std::int32_t length = 0;
  reader.Seek(10);
  reader.ReadU16LE(flags);
  reader.Seek(16);
  reader.ReadI16LE(result);
  reader.Seek(20);
  reader.ReadI32LE(length);
  if (!reader.Ok() || result != 0 || length < 0) return std::nullopt;
  std::size_t at = kLoginVariableOffset;
  if (static_cast<std::size_t>(length) > login.size() - at) return std::nullopt;
  at += static_cast<std::size_t>(length);
  if (flags & kLoginSkipFlag) at += kLoginSkipBytes;
  if (!(flags & kLoginStatusFlag) || at > login.size()) return std::nullopt;
  reader.Seek(at);
  ServerStatus status{};
  for (std::int32_t& word : status) reader.ReadI32LE(word);
  if (!reader.Ok()) return std::nullopt;
  return status;
}

int GetLoadScore(const ServerStatus& status) {
  std::int64_t maximum = status[1] > 0 ? status[1] : kDefaultMaxConnections;
  if (status[0] > maximum) maximum = status[0];
  const std::int64_t percent = static_cast<std::int64_t>(status[0]) * 100 / maximum;
  return percent >= 50 ? static_cast<int>(percent * 2000 / 100) : 0;
}

std::string StatusText(const ServerStatus& status) {
  char text[160];
  std::snprintf(text, sizeof text, "Cur:%d Max:%d Delay:%d Err:%d CPU:%d MEM:%d", status[0], status[1], status[2],
                status[3], status[4], 0);
  return text;
}

std::vector<ProcessRow> ParseProcessTable(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::int32_t count = 0, width = 0, skip = 0;
  reader.Seek(4);
  reader.ReadI32LE(count);
  reader.Seek(12);
  reader.ReadI32LE(width);
  reader.ReadI32LE(skip);
  std::vector<ProcessRow> rows;
  if (!reader.Ok() || count <= 0 || width < 0 || skip < 0 || answer.size() < kProcessRowsOffset) return rows;
  const std::size_t rowBytes = 4 + static_cast<std::size_t>(width) + static_cast<std::size_t>(skip);
  const std::size_t fit = (answer.size() - kProcessRowsOffset) / rowBytes;
  const std::size_t n = std::min(static_cast<std::size_t>(count), fit);
  rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kProcessRowsOffset + i * rowBytes;
    reader.Seek(at);
    ProcessRow row;
    reader.ReadI32LE(row.number);
    std::string_view text(reinterpret_cast<const char*>(answer.data() + at + 4), static_cast<std::size_t>(width));
    text = text.substr(0, text.find('\0'));
    row.text = TrimPushText(text);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string ProcessTableText(const std::vector<ProcessRow>& rows) {
  std::string text;
  for (const ProcessRow& row : rows) {
    text += std::to_string(row.number);
    text += '\t';
    text += row.text;
    text += "\r\n";
  }
  return text;
}

std::string ProcessTableFileName(const std::string& folder, int row, const std::string& address) {
  const std::string host = TrimPushText(address);
  return folder + std::to_string(row) + "." + (foundation::IsValidHostAddress(host) ? host : std::string()) +
         ".srvProcessinfo";
}

std::string ReadTargetNotice(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::int32_t length = 0;
  reader.Seek(16);
  if (!reader.ReadI32LE(length) || length <= 0) return {};
  return ParseServerNotice(answer);
}

std::optional<std::string> ReadRepairProgress(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::int16_t subCode = 0;
  reader.Seek(16);
  if (!reader.ReadI16LE(subCode)) return std::nullopt;
  switch (subCode) {
    case kAnswerFinished: return std::string("顺利完成");
    case kAnswerBars:
    case kAnswerMergeBars:
      return foundation::StockCode::FromBytes(answer.subspan(8).first<foundation::StockCode::kSize>()).GetCodeText();
    case kAnswerServerFile: {
      if (answer.size() <= kRepairTextOffset) return std::string();
      const std::span<const std::byte> field =
          answer.subspan(kRepairTextOffset, std::min(kRepairTextBytes, answer.size() - kRepairTextOffset));
      return platform::GbkFieldToUtf8(field);
    }
    default: return std::nullopt;
  }
}

std::string RepairStatusText(const std::string& text) { return "正在补数据: " + text + "!"; }

}  // namespace datamaint
