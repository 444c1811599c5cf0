#include "charts/model/AnswerHelpers.h"

#include "foundation/PacketTypes.h"
#include "childframe/RequestTag.h"
#include "platform/ByteReader.h"
#include "platform/CheckedSize.h"

namespace charts {

using foundation::PacketType;
using foundation::ToWord;
namespace {

constexpr std::size_t kRecordsOffset = 20;
constexpr std::size_t kCountOffset = 16;

// The record count at byte 16 and a reader at byte 20; false when the answer is too short.
bool OpenRecords(AnswerBytes answer, std::uint32_t& count, platform::ByteReader& records) {
  platform::ByteReader reader(answer);
  if (!reader.Seek(kCountOffset) || !reader.ReadU32LE(count) || !reader.Seek(kRecordsOffset)) {
    return false;
  }
  records = platform::ByteReader(answer.subspan(kRecordsOffset));
  return true;
}

bool CodeAt(AnswerBytes record, const foundation::StockCode& code) {
  if (record.size() < foundation::StockCode::kSize) return false;
  return foundation::StockCode::FromBytes(record.first<foundation::StockCode::kSize>()) == code;
}

// Walks records whose size the function tells from the bytes at their start (0: does not fit).
template <class SizeOf>
std::int64_t FindFixed(AnswerBytes answer, const foundation::StockCode& code, SizeOf sizeOf) {
  std::uint32_t count = 0;
  platform::ByteReader records;
  if (!OpenRecords(answer, count, records)) return -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t offset = records.Position();
    const std::size_t size = sizeOf(records.Rest());
    AnswerBytes record;
    if (size == 0 || !records.ReadBytes(size, record)) return -1;
    if (CodeAt(record, code)) return static_cast<std::int64_t>(offset);
  }
  return -1;
}

}  // namespace

bool IsAnswerType(AnswerBytes answer, std::uint16_t type) {
  if (answer.size() < 2) return false;
  const std::uint16_t own = foundation::PacketTypeOf(answer);
  return type == 0 ? own == ToWord(PacketType::CodeList) : own == type;
}

bool IsPerStockAnswer(AnswerBytes answer) {
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  return answer.size() >= 2 && (type == 0x0A06 || type == 0x0B09);
}

bool IsUntaggedAnswer(AnswerBytes answer) {
  const std::uint16_t type = foundation::PacketTypeOf(answer);
  return answer.size() >= 2 && type >= 0x0A00 && type <= 0x0AFF;
}

bool IsCurrentAnswer(AnswerBytes answer) {
  if (answer.size() < 2) return false;
  if (IsUntaggedAnswer(answer)) return true;
  // An answer too short to hold a tag answers no request of ours.
  if (answer.size() <= foundation::RequestHeader::kTagOffset) return false;
  return foundation::PacketTagOf(answer) == childframe::AdvanceRequestTag(0);
}

std::int64_t FindInAnswer(AnswerBytes answer, const foundation::StockCode& code) {
  return FindFixed(answer, code, [](AnswerBytes rest) -> std::size_t {
    platform::ByteReader reader(rest);
    std::uint32_t entries = 0;
    if (!reader.Seek(16) || !reader.ReadU32LE(entries)) return 0;
    std::size_t bytes = 0;
    if (!platform::CheckedRecordBytes(entries, 8, rest.size(), bytes) || 20 + bytes > rest.size()) {
      return 0;
    }
    return 20 + bytes;
  });
}

std::int64_t FindInLongAnswer(AnswerBytes answer, const foundation::StockCode& code) {
  return FindFixed(answer, code, [](AnswerBytes rest) -> std::size_t {
    platform::ByteReader reader(rest);
    std::uint32_t entries = 0;
    if (!reader.Seek(8) || !reader.ReadU32LE(entries)) return 0;
    std::size_t bytes = 0;
    const std::uint32_t more = entries > 0 ? entries - 1 : 0;
    if (!platform::CheckedRecordBytes(more, 24, rest.size(), bytes) || 36 + bytes > rest.size()) {
      return 0;
    }
    return 36 + bytes;
  });
}

std::int64_t CollectInAnswer(AnswerBytes answer, const foundation::StockCode& code,
                             const RecordSizer& sizer, AnswerBytes* found,
                             std::vector<AnswerBytes>* matches) {
  std::uint32_t count = 0;
  platform::ByteReader records;
  if (!sizer || !OpenRecords(answer, count, records)) return -1;
  std::int64_t first = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t size = sizer(records.Rest());
    AnswerBytes record;
    if (size == 0 || !records.ReadBytes(size, record)) break;
    if (!CodeAt(record, code)) continue;
    if (matches != nullptr) {
      matches->push_back(record);
      continue;
    }
    if (found != nullptr) *found = record;
    first = i;
    break;
  }
  if (matches != nullptr) return matches->empty() ? -1 : static_cast<std::int64_t>(matches->size());
  return first;
}

std::int64_t FindRecordByCode(AnswerBytes answer, const foundation::StockCode& code,
                              const RecordSizer& sizer, AnswerBytes* found) {
  return CollectInAnswer(answer, code, sizer, found, nullptr);
}

}  // namespace charts
