#pragma once
// Server items for the information browser's tests.

#include <QtCore/QDate>

#include <cstdint>
#include <cstring>
#include <string>

#include "info/browse/InfoBrowseRecords.h"
#include "platform/Gbk.h"

namespace info::browse_test {

struct ItemSpec {
  std::uint32_t date = 20240102;
  std::uint32_t time = 93000;
  std::string title = "Title";
  std::string author;
  std::string source;
  std::int32_t service = 7;
  std::uint32_t flags = 0;
  std::int32_t requiredGrade = -1;
  std::int32_t gradeKind = 0;
  std::uint8_t state = 0;
};

inline void PutWord(InfoIndexRecord& record, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

inline void PutText(InfoIndexRecord& record, std::size_t offset, std::size_t width, const std::string& utf8) {
  const std::string gbk = platform::Utf8ToGbk(utf8);
  std::memcpy(record.data() + offset, gbk.data(), std::min(width, gbk.size()));
}

inline InfoIndexRecord ServerItem(const ItemSpec& spec) {
  InfoIndexRecord record{};
  record[0] = std::byte{127};
  PutWord(record, 3, spec.date);
  PutWord(record, 7, spec.time);
  PutText(record, 11, 64, spec.title);
  PutText(record, 163, 8, spec.author);
  PutText(record, 171, 12, spec.source);
  PutWord(record, 199, static_cast<std::uint32_t>(spec.service));
  PutWord(record, 203, static_cast<std::uint32_t>(spec.gradeKind));
  PutWord(record, 207, spec.flags);
  PutWord(record, 231, static_cast<std::uint32_t>(spec.requiredGrade));
  record[255] = static_cast<std::byte>(spec.state);
  return record;
}

inline std::uint32_t DateNumber(const QDate& date) {
  return static_cast<std::uint32_t>(date.year() * 10000 + date.month() * 100 + date.day());
}

}  // namespace info::browse_test
