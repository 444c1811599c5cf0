#include "marketdata/CDfxFileReader.h"

#include "platform/ByteReader.h"

namespace marketdata {

bool CDfxFileReader::AcceptFile() {
  std::int32_t signature = 0;
  if (FileLength() < kDfxHeadBytes || !ReadWordAt(0, signature) ||
      static_cast<std::uint32_t>(signature) != kDfxSignature) {
    return false;
  }
  m_headSize = kDfxBlockHeadBytes;
  m_recordSize = kDfxRecordBytes;
  return true;
}

std::int64_t CDfxFileReader::NextBlock(std::int64_t& position) {
  std::byte head[kDfxBlockHeadBytes];
  if (!ReadAt(position, head)) return -1;
  platform::ByteReader reader(std::span<const std::byte>(head, sizeof head));
  std::int32_t marker = 0;
  std::int32_t length = 0;
  reader.ReadI32LE(marker);
  reader.Seek(24);
  reader.ReadI32LE(length);
  // The whole 32-bit byte count: blocks of many dates are longer than 16 bits can say.
  if (!reader.Ok() || marker != kBlockMarker || length < 0 ||
      length > FileLength() - position - kDfxBlockHeadBytes) {
    return -1;
  }
  position += kDfxBlockHeadBytes + length;
  return length;
}

bool CDfxFileReader::ReadBlockCode(std::int64_t offset, foundation::StockCode& out) {
  std::byte head[kDfxBlockHeadBytes];
  if (!ReadAt(offset, head)) return false;
  platform::ByteReader reader(std::span<const std::byte>(head, sizeof head));
  reader.Skip(4);
  return foundation::ReadStockCode(reader, out);
}

bool CDfxFileReader::IsEndOfData(std::int64_t position) {
  // Only the trailer ends the data: a file cut between two blocks is incomplete too.
  std::int32_t marker = 0;
  std::int32_t zero = 1;
  return position + 8 == FileLength() && ReadWordAt(position, marker) && marker == kBlockMarker &&
         ReadWordAt(position + 4, zero) && zero == 0;
}

bool CDfxFileReader::ReadBars(const foundation::StockCode& code, int, std::vector<DayRecord>& out) {
  out.clear();
  std::vector<std::byte> block;
  if (!GetBlock(code, block)) return false;
  const std::size_t count = block.size() / kDfxRecordBytes;
  platform::ByteReader reader{std::span<const std::byte>(block)};
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    reader.Seek(i * kDfxRecordBytes);
    DayRecord bar;
    reader.ReadU32LE(bar.date);
    reader.ReadI32LE(bar.open);
    reader.ReadI32LE(bar.high);
    reader.ReadI32LE(bar.low);
    reader.ReadI32LE(bar.close);
    reader.ReadI32LE(bar.amount);
    reader.ReadU32LE(bar.volume);
    if (!reader.Ok()) break;
    bar.reference = kDfxReferencePrice;
    out.push_back(bar);
  }
  return !out.empty();
}

bool CDfxFileReader::GetTransferRecords(const foundation::StockCode& code, std::vector<std::byte>& out) {
  return GetBlock(code, out);
}

}  // namespace marketdata
