#include "frame/IndexBarSettings.h"

#include "foundation/AsciiText.h"
#include "foundation/ProgramPaths.h"
#include "marketdata/StockLookup.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "platform/FileBytes.h"

namespace frame {
namespace {

constexpr char kIndexBarFileName[] = "IndexBar.dat";
// Larger files are not index-bar settings.
constexpr std::size_t kMaxFileBytes = 1 << 16;

}  // namespace

void IndexBarSlot::Clear() {
  record = foundation::CStockRecord();
  live.fill(std::byte{0});
}

bool IndexBarSettings::IsGroupShown(int group) const {
  if (group == 2) return showGroup3 != 0;
  if (group == 3) return showGroup4 != 0;
  return group == 0 || group == 1;
}

std::string IndexBarSettings::ToBytes() const {
  platform::ByteWriter writer;
  const IndexBarFileHeader header;
  writer.WriteI32LE(header.kind);
  writer.WriteI32LE(header.version);
  writer.WriteI32LE(header.reserved1);
  writer.WriteI32LE(header.reserved2);
  for (const IndexBarSlot& slot : slots) {
    slot.record.WriteRaw(writer);
    writer.WriteBytes(slot.live);
  }
  writer.WriteI32LE(currentSlot);
  writer.WriteI32LE(intervalMs);
  writer.WriteU8(showGroup3);
  writer.WriteU8(showGroup4);
  const std::span<const std::byte> bytes = writer.Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool IndexBarSettings::FromBytes(std::string_view bytes) {
  if (bytes.size() < IndexBarFileHeader::kSize + kRecordSize) return false;
  platform::ByteReader reader(bytes);
  IndexBarFileHeader header;
  reader.ReadI32LE(header.kind);
  reader.ReadI32LE(header.version);
  reader.ReadI32LE(header.reserved1);
  reader.ReadI32LE(header.reserved2);
  IndexBarSettings read;
  for (IndexBarSlot& slot : read.slots) {
    std::span<const std::byte> live;
    if (!slot.record.ReadRaw(reader) || !reader.ReadBytes(slot.live.size(), live)) return false;
    std::copy(live.begin(), live.end(), slot.live.begin());
  }
  if (!reader.ReadI32LE(read.currentSlot) || !reader.ReadI32LE(read.intervalMs) || !reader.ReadU8(read.showGroup3) ||
      !reader.ReadU8(read.showGroup4)) {
    return false;
  }
  // Values no dialog writes are brought back into range.
  if (read.currentSlot < 0 || read.currentSlot >= kSlotCount) read.currentSlot = 0;
  if (read.intervalMs < 0) read.intervalMs = 0;
  *this = read;
  return true;
}

IndexBarSettings IndexBarSettings::Defaults() {
  IndexBarSettings settings;
  settings.Slot(0, 0).record.SetCode(foundation::StockCode(0x1100, "1A0001"));
  settings.Slot(0, 1).record.SetCode(foundation::StockCode(0x1200, "2A01"));
  return settings;
}

const foundation::CStockRecord* FindIndexBarStock(const foundation::StockCode& code) {
  if (const foundation::CStockRecord* found = marketdata::FindStock(&code, false)) return found;
  const int kind = marketdata::GetIndexKindOfCode(foundation::TrimWhiteSpace(code.GetCodeText()));
  return kind >= 0 ? marketdata::GetIndexStock(kind) : nullptr;
}

std::string IndexBarFilePath() { return foundation::GetPathByKind(foundation::path_kind::kSetting) + kIndexBarFileName; }

bool LoadIndexBarSettings(IndexBarSettings& settings, const std::string& path) {
  std::string bytes;
  if (platform::ReadWholeFile(path, bytes, kMaxFileBytes) != platform::FileReadResult::kOk) return false;
  return settings.FromBytes(bytes);
}

bool SaveIndexBarSettings(const IndexBarSettings& settings, const std::string& path) {
  return platform::WriteFileAtomically(path, settings.ToBytes());
}

IndexBarSettings& GetIndexBarSettings() {
  static IndexBarSettings settings = [] {
    IndexBarSettings loaded = IndexBarSettings::Defaults();
    LoadIndexBarSettings(loaded, IndexBarFilePath());
    return loaded;
  }();
  return settings;
}

}  // namespace frame
