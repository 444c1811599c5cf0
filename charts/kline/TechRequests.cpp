#include "charts/kline/TechRequests.h"

#include <algorithm>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace charts {
namespace {

constexpr std::size_t kHeadBytes = foundation::RequestHeader::kSize;
constexpr std::size_t kListQuoteBytes = 20;
// Connection kind 1 in bits 2-7 of the kind byte.
constexpr std::uint8_t kKindOneByte = 4;

void WriteHead(platform::ByteWriter& writer, std::uint16_t type, std::int8_t tag, std::uint8_t kindByte,
               std::uint32_t key, const foundation::StockCode& code, std::uint16_t count, std::uint16_t word18) {
  writer.WriteU16LE(type);
  writer.WriteI8(tag);
  writer.WriteU8(kindByte);
  writer.WriteU32LE(key);
  foundation::WriteStockCode(writer, code);
  writer.WriteU16LE(count);
  writer.WriteU16LE(word18);
}

// The records of `count` × `size` bytes from `offset`, or nothing when the count is negative or the
// records run past the answer.
std::optional<std::span<const std::byte>> RecordBytes(std::span<const std::byte> answer, std::size_t countOffset,
                                                      std::size_t offset, std::size_t size) {
  const std::optional<std::int32_t> count = ReadAnswerI32(answer, countOffset);
  if (!count || *count < 0 || answer.size() < offset) return std::nullopt;
  const std::size_t n = static_cast<std::size_t>(*count);
  if (n > (answer.size() - offset) / size) return std::nullopt;
  return answer.subspan(offset, n * size);
}

}  // namespace

void PrepareMainBlock(PeriodBlock& block, const foundation::StockCode& code, std::optional<int> missingBars) {
  if (block.carriedOption < 1) {
    block.carriedOption = 0;
    if (missingBars) block.wanted = static_cast<std::uint16_t>(std::clamp(*missingBars, 0, 0xFFFF));
  }
  int count = block.wanted;
  if (block.carriedOption == 0 && count < 300) count = 300;
  if (count < 30) count = 80;
  if (count >= 0x8000) count = 32000;
  block.wanted = static_cast<std::uint16_t>(count);
  block.code = code;
}

childframe::RequestBuffer BuildKLineRequest(std::int8_t tag, std::uint32_t key, const foundation::StockCode& code,
                                            const PeriodBlock& block, std::uint16_t flags) {
  platform::ByteWriter writer;
  WriteHead(writer, kKLineRequestType, tag, 0, key, code, 3, flags);
  PeriodBlock body = block;
  body.code = code;
  body.carriedTail = 0;
  body.Write(writer);
  if (!writer.Ok() || writer.Size() != kKLineRequestBytes) return {};
  return writer.TakeBytes();
}

childframe::RequestBuffer BuildOwnCodeListRequest(std::int8_t tag, const foundation::StockCode* code) {
  platform::ByteWriter writer;
  WriteHead(writer, kCodeListRequestType, tag, kKindOneByte, 0, {}, code != nullptr ? 1 : 0, 0);
  if (code != nullptr) foundation::WriteStockCode(writer, *code);
  return writer.Ok() ? writer.TakeBytes() : childframe::RequestBuffer{};
}

std::vector<foundation::StockCode> DistinctByCodeText(std::span<const foundation::StockCode> codes) {
  std::vector<foundation::StockCode> out;
  for (const foundation::StockCode& code : codes) {
    const bool seen = std::any_of(out.begin(), out.end(), [&](const foundation::StockCode& kept) {
      return kept.GetCodeText() == code.GetCodeText();
    });
    if (!seen) out.push_back(code);
  }
  return out;
}

childframe::RequestBuffer BuildReferencedListRequest(std::int8_t tag, std::span<const foundation::StockCode> codes) {
  const std::vector<foundation::StockCode> distinct = DistinctByCodeText(codes);
  const std::size_t n = std::min(distinct.size(), childframe::kMaxCodeListItems);
  platform::ByteWriter writer;
  writer.WriteU16LE(kCodeListRequestType);
  writer.WriteI8(tag);
  writer.WriteU8(kKindOneByte);
  writer.WriteU32LE(3);
  writer.WriteU32LE(0x3F);
  writer.WriteU32LE(1);
  writer.WriteU16LE(static_cast<std::uint16_t>(n));
  writer.WriteU16LE(3);
  for (std::size_t i = 0; i < n; ++i) foundation::WriteStockCode(writer, distinct[i]);
  return writer.Ok() ? writer.TakeBytes() : childframe::RequestBuffer{};
}

childframe::RequestBuffer BuildReferenceDataRequest(std::int8_t tag, const foundation::StockCode& page,
                                                    std::span<const ReferencedEntry> entries) {
  const std::size_t n = std::min<std::size_t>(entries.size(), 0xFFFF);
  platform::ByteWriter writer;
  WriteHead(writer, kReferenceDataType, tag, 0, 3, page, 0, 3);
  writer.WriteU16LE(3650);
  writer.WriteU16LE(static_cast<std::uint16_t>(n));
  writer.WriteI32LE(static_cast<std::int32_t>(n));
  for (std::size_t i = 0; i < n; ++i) writer.WriteU32LE(entries[i].parameter);
  for (std::size_t i = 0; i < n; ++i) foundation::WriteStockCode(writer, entries[i].code);
  writer.WriteZeros(8);
  if (!writer.Ok() || writer.Size() != 36 + 12 * n) return {};
  return writer.TakeBytes();
}

bool IsKLineAnswerType(std::uint16_t type) {
  return type == 0x0400 || type == 0x0402 || type == 0x0409 || type == 0x040D || type == kKLineRequestType;
}

std::optional<std::int32_t> ReadAnswerI32(std::span<const std::byte> answer, std::size_t offset) {
  if (answer.size() < offset + 4) return std::nullopt;
  platform::ByteReader reader(answer.subspan(offset, 4));
  std::int32_t value = 0;
  reader.ReadI32LE(value);
  return value;
}

std::optional<KLineAnswer> ReadKLineAnswer(std::span<const std::byte> answer, std::uint32_t originFlag) {
  foundation::RequestHeader head;
  if (!head.Read(answer) || !IsKLineAnswerType(head.type)) return std::nullopt;
  KLineAnswer out;
  out.type = head.type;
  out.key = head.key;
  out.code = head.code;
  std::size_t first = kHeadBytes;
  if (head.type == 0x0409) {
    out.start = ReadAnswerI32(answer, 20);
    first = 24;
  } else if (head.type == 0x040D || head.type == kKLineRequestType) {
    out.time = ReadAnswerI32(answer, 20).value_or(0);
    out.start = ReadAnswerI32(answer, 24);
    first = 32;
  }
  const auto records = RecordBytes(answer, 16, first, kAnswerBarBytes);
  if (!records) return std::nullopt;
  const std::size_t n = records->size() / kAnswerBarBytes;
  out.bars.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A record is the first 32 bytes of a bar; the flag and attachment words are ours.
    std::array<std::byte, marketdata::DayRecord::kSize> full{};
    std::copy_n(records->begin() + static_cast<std::ptrdiff_t>(i * kAnswerBarBytes), kAnswerBarBytes, full.begin());
    platform::ByteReader reader(full);
    out.bars[i].Read(reader);
    out.bars[i].flags = originFlag;
  }
  return out;
}

std::optional<std::vector<ListQuoteRecord>> ReadListQuotes(std::span<const std::byte> answer) {
  const auto records = RecordBytes(answer, 16, kHeadBytes, kListQuoteBytes);
  if (!records) return std::nullopt;
  std::vector<ListQuoteRecord> out(records->size() / kListQuoteBytes);
  platform::ByteReader reader(*records);
  for (ListQuoteRecord& record : out) {
    reader.ReadU16LE(record.first);
    reader.ReadU16LE(record.second);
    reader.ReadI32LE(record.time);
    for (std::int32_t& value : record.values) reader.ReadI32LE(value);
  }
  return out;
}

std::optional<std::span<const std::byte>> TickRecordBytes(std::span<const std::byte> answer) {
  return RecordBytes(answer, 16, kHeadBytes, kTickAnswerRecordBytes);
}

std::optional<std::vector<std::int32_t>> ReadTickTimes(std::span<const std::byte> answer) {
  const auto records = TickRecordBytes(answer);
  if (!records) return std::nullopt;
  std::vector<std::int32_t> out(records->size() / kTickAnswerRecordBytes);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = *ReadAnswerI32(*records, i * kTickAnswerRecordBytes + 4);
  return out;
}

}  // namespace charts
