#include "html/HtmlPageCommands.h"

#include <algorithm>
#include <cstring>

#include "foundation/CNameValueList.h"
#include "foundation/IniStore.h"
#include "foundation/TextSplit.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace html {
namespace {

const foundation::NameValueNode* FindPageCommandItem(const foundation::CNameValueList& items, std::string_view name) {
  for (const foundation::NameValueNode& node : items.Nodes()) {
    if (node.name == name) return &node;
  }
  return nullptr;
}

// The decimal value of an item: `missing` without the item, `bare` for an item without "=".
std::uint8_t PageCommandNumber(const foundation::CNameValueList& items, std::string_view name, std::uint8_t bare) {
  const foundation::NameValueNode* node = FindPageCommandItem(items, name);
  if (node == nullptr) return 0;
  if (!node->value) return bare;
  long value = 0;
  for (char c : *node->value) {
    if (c < '0' || c > '9') break;
    value = std::min<long>(value * 10 + (c - '0'), 0xFFFF);
  }
  return static_cast<std::uint8_t>(value & 0xFF);
}

void PutPageCommandText(std::vector<std::byte>& record, std::size_t offset, std::size_t width,
                        const foundation::CNameValueList& items, std::string_view name) {
  const foundation::NameValueNode* node = FindPageCommandItem(items, name);
  if (node == nullptr || !node->value) return;
  const std::size_t n = std::min(width, node->value->size());
  std::memcpy(record.data() + offset, node->value->data(), n);
}

}  // namespace

std::uint8_t& PageCommandCounter() {
  static std::uint8_t counter = 0;
  return counter;
}

std::vector<std::byte> BuildAddUserRecord(std::string_view query) {
  foundation::CNameValueList items;
  foundation::ParseNameValueList(items, query, '&');
  std::vector<std::byte> record(kAddUserRecordBytes, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(record)};
  writer.WriteU16LE(kAddUserType);
  writer.WriteU8(++PageCommandCounter());
  writer.Seek(16);
  writer.WriteU16LE(1);
  writer.WriteU8(PageCommandNumber(items, "OrvAddUsrCommand", 255));
  PutPageCommandText(record, 23, 16, items, "user");
  PutPageCommandText(record, 39, 16, items, "password");
  record[56] = static_cast<std::byte>(PageCommandNumber(items, "limit", 1));
  record[57] = static_cast<std::byte>(PageCommandNumber(items, "overtime", 5));
  PutPageCommandText(record, 62, 128, items, "comment");
  return record;
}

std::string DecodeCommandText(std::string_view text) {
  constexpr std::size_t prefix = sizeof(kExpressPrefix) - 1;
  if (text.size() >= prefix) {
    bool same = true;
    for (std::size_t i = 0; i < prefix && same; ++i) {
      same = std::tolower(static_cast<unsigned char>(text[i])) == std::tolower(static_cast<unsigned char>(kExpressPrefix[i]));
    }
    if (same) text.remove_prefix(prefix);
  }
  const std::vector<std::byte> bytes = foundation::DecodeLetterPairs(text);
  std::string decoded;
  for (std::byte b : bytes) {
    if (b == std::byte{0}) break;
    decoded += static_cast<char>(b);
  }
  return decoded;
}

std::vector<std::byte> BuildExpressCommandRecord(std::string_view text) {
  if (text.empty()) return {};
  std::vector<std::string> parts;
  foundation::SplitString(text, "&", parts);
  std::vector<std::byte> record(parts.size() * kExpressSlotBytes + kExpressHeadBytes, std::byte{0});
  platform::ByteWriter writer{std::span<std::byte>(record)};
  writer.WriteU16LE(kExpressCommandType);
  writer.WriteU8(PageCommandCounter()++);
  writer.Seek(16);
  writer.WriteU32LE(static_cast<std::uint32_t>(parts.size()));
  std::size_t slot = 0;
  for (const std::string& part : parts) {
    const std::string decoded = DecodeCommandText(std::string_view(part).substr(0, part.find('=')));
    if (decoded.empty()) continue;
    std::memcpy(record.data() + 20 + slot * kExpressSlotBytes, decoded.data(), std::min(decoded.size(), kExpressSlotBytes));
    ++slot;
  }
  return record;
}

bool ReadPageCommandResult(std::span<const std::byte> result, int& kind, std::vector<PageCommandFile>& files) {
  files.clear();
  platform::ByteReader reader(result);
  std::uint16_t type = 0;
  std::uint32_t count = 0;
  if (!reader.ReadU16LE(type)) return false;
  reader.Seek(16);
  if (!reader.ReadU32LE(count)) return false;
  kind = type & 0x0F;
  std::size_t at = 20;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at > result.size() || result.size() - at < kResultNameBytes + 4) break;
    const char* name = reinterpret_cast<const char*>(result.data() + at);
    const std::string_view field(name, kResultNameBytes);
    platform::ByteReader lengthReader(result.subspan(at + kResultNameBytes, 4));
    std::uint32_t length = 0;
    lengthReader.ReadU32LE(length);
    const std::size_t dataAt = at + kResultNameBytes + 4;
    if (length > result.size() - dataAt) break;
    files.push_back({std::string(field.substr(0, field.find('\0'))), result.subspan(dataAt, length)});
    at = dataAt + length + 1;
  }
  return true;
}

std::string MakeSafeFileName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string safe;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    safe += (u < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) ? '_' : c;
  }
  if (safe.find_first_not_of('.') == std::string::npos) safe = "_";
  return safe;
}

std::vector<std::string> WritePageCommandResult(std::span<const std::byte> result, const std::string& folder,
                                                int* kindOut) {
  std::vector<std::string> written;
  int kind = 0;
  std::vector<PageCommandFile> files;
  if (!ReadPageCommandResult(result, kind, files)) return written;
  if (kindOut != nullptr) *kindOut = kind;
  if (kind != 8 && kind != 9) return written;
  for (const PageCommandFile& file : files) {
    const std::string path = folder + MakeSafeFileName(file.name);
    const std::string_view bytes(reinterpret_cast<const char*>(file.data.data()), file.data.size());
    if (platform::WriteFileAtomically(path, bytes)) written.push_back(path);
  }
  return written;
}

}  // namespace html
