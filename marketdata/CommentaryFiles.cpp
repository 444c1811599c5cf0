// The lists of real-time commentary ("实时解盘") items, one per column, and the look-up of
// commentary columns in "serversetting.ini". Declared in ReceivedFiles.h.
#include <QFileInfo>
#include <cstdio>

#include "foundation/AsciiText.h"
#include "foundation/DirectoryOps.h"
#include "foundation/IniFile.h"
#include "foundation/InfoFiles.h"
#include "foundation/InfoSites.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TextSplit.h"
#include "marketdata/ReceivedFiles.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace marketdata {

namespace {

constexpr char kCommentaryFolder[] = "实时解盘";
constexpr int kServerTypes[] = {263, 264, 265, 258, 267, 266};
constexpr std::size_t kMaxListBytes = std::size_t{16} << 20;

struct CommentaryItem {
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::span<const std::byte> title;  // 64 GBK bytes
  std::uint16_t kind = 0;
  std::span<const std::byte> text;
};

std::string FirstField(const std::string& value) {
  std::vector<std::string> parts;
  foundation::SplitString(value, ";", parts);
  return parts.empty() ? std::string() : std::string(foundation::TrimWhiteSpace(parts.front()));
}

// The GBK bytes of a field up to its first zero byte.
std::string FieldBytes(std::span<const std::byte> field) {
  std::string bytes(reinterpret_cast<const char*>(field.data()), field.size());
  return bytes.substr(0, bytes.find('\0'));
}

void StoreCommentaryItem(const CommentaryItem& item, std::string column, int serverType) {
  if (column.empty()) column = "none";
  // The column name comes from a settings file that the servers send: it must name one folder.
  if (!foundation::IsPlainPathName(column)) return;
  const std::string base = foundation::GetInfoFavoritesPath(kCommentaryFolder);
  if (base.empty()) return;
  const std::string folder = base + column + "/";
  foundation::CreateDirectoryPath(folder);

  const std::string title = FieldBytes(item.title);
  const std::string text(reinterpret_cast<const char*>(item.text.data()), item.text.size());
  std::string caption = title.empty() ? text.substr(0, platform::GbkPrefixLength(text, 64)) : title;
  caption = caption.substr(0, platform::GbkPrefixLength(caption, 64));

  foundation::InfoRecord record{};
  platform::ByteWriter writer{std::span<std::byte>(record)};
  writer.Seek(1);
  writer.WriteU8(static_cast<std::uint8_t>(item.kind & 0xFF));
  writer.Seek(3);
  writer.WriteI32LE(item.first);
  writer.WriteI32LE(item.second);
  writer.WriteBytes(caption);
  writer.Seek(75);
  if (item.kind == 1) {
    writer.WriteBytes(std::string_view(text).substr(0, platform::GbkPrefixLength(text, 80)));
  } else {
    char name[32];
    std::snprintf(name, sizeof name, "%d%d.cnt", item.first, item.second);
    writer.WriteBytes(std::string_view(name).substr(0, 79));
    if (!platform::WriteFileAtomically(folder + name, item.text)) return;
  }
  writer.Seek(254);
  writer.WriteU16LE(static_cast<std::uint16_t>(serverType));

  const std::string list = base + column + ".fav";
  if (foundation::IsEntryInList520(record, list)) return;
  std::string bytes;
  const platform::FileReadResult read = platform::ReadWholeFile(list, bytes, kMaxListBytes);
  if (read != platform::FileReadResult::kOk && read != platform::FileReadResult::kMissing) return;
  if (bytes.size() >= 7) {
    platform::ByteReader reader(std::string_view(bytes).substr(3, 4));
    std::int32_t listDay = 0;
    reader.ReadI32LE(listDay);
    if (listDay != item.first) bytes.clear();  // a list holds the items of one day
  }
  platform::ByteWriter entry;
  entry.WriteBytes(std::span<const std::byte>(record));
  entry.WriteZeros(8);
  entry.WriteGbkText(foundation::JoinInfoPathFields(foundation::kInfoKeyF10, kCommentaryFolder, column, ""),
                     256, platform::ByteWriter::TextField::kTerminated);
  bytes += entry.ToString();
  platform::WriteFileAtomically(list, bytes);
}

}  // namespace

std::string GetServerSettingPath(int columnId, std::vector<std::string>* list, int* serverType) {
  const std::string file = foundation::GetPathByKind(foundation::path_kind::kSetting) + "serversetting.ini";
  if (serverType) *serverType = -1;
  if (list) {
    for (int type : kServerTypes) {
      std::vector<std::string> values;
      foundation::ReadIniSectionValues(std::string(kCommentaryFolder) + "-" + std::to_string(type), values, file);
      for (const std::string& value : values) list->push_back(FirstField(value));
    }
  }
  for (int type : kServerTypes) {
    const std::string value = foundation::ReadIniStringValue(
        std::string(kCommentaryFolder) + "-" + std::to_string(type), std::to_string(columnId), "", file);
    if (!value.empty()) {
      if (serverType) *serverType = type;
      return FirstField(value);
    }
  }
  return {};
}

void StoreCommentaryItems(std::span<const std::byte> answer) {
  platform::ByteReader reader(answer);
  std::uint16_t column = 0;
  std::int16_t count = 0;
  reader.Seek(16);
  reader.ReadU16LE(column);
  reader.ReadI16LE(count);
  if (!reader.Ok() || count <= 0) return;
  int serverType = -1;
  const std::string columnName = GetServerSettingPath(column, nullptr, &serverType);
  for (int i = 0; i < count; ++i) {
    CommentaryItem item;
    std::uint16_t length = 0;
    reader.ReadI32LE(item.first);
    reader.ReadI32LE(item.second);
    reader.ReadBytes(64, item.title);
    reader.ReadU16LE(item.kind);
    reader.ReadU16LE(length);
    if (!reader.Ok() || !reader.ReadBytes(length, item.text)) return;  // an item cut short ends the answer
    StoreCommentaryItem(item, columnName, serverType);
    if (length == 0) reader.Skip(1);
  }
}

}  // namespace marketdata
