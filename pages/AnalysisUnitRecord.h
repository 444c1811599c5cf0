#pragma once
// The definition of one analysis unit of a split layout page: a fixed record of 16379 bytes whose
// content area a chart unit fills with its chart fields and a report unit with its report-tab
// text (one tab line after another, each ended by "\r\n"), and twelve 16-bit unit tags. The record
// splits the tab text into lines, joins lines back into it without ever passing its field, and
// tests its tags against another record's.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pages {

inline constexpr std::size_t kUnitRecordBytes = 16379;
inline constexpr std::size_t kUnitTagOffset = 206;
inline constexpr int kUnitTagCount = 12;
inline constexpr std::size_t kUnitContentOffset = 759;
inline constexpr std::size_t kReportTabOffset = 953;
inline constexpr std::size_t kReportTabBytes = 14402;
inline constexpr std::size_t kUnitTailOffset = 15359;
inline constexpr std::int32_t kNewUnitTail = 255;

class AnalysisUnitRecord {
 public:
  // A new record: all zero but the word at 15359, which is 255.
  AnalysisUnitRecord();

  std::array<std::byte, kUnitRecordBytes>& Bytes() { return m_bytes; }
  const std::array<std::byte, kUnitRecordBytes>& Bytes() const { return m_bytes; }

  std::int16_t Tag(int position) const;
  void SetTag(int position, std::int16_t tag);

  // The lines of the report-tab text (GBK bytes as stored): the text up to its first zero byte cut
  // at every "\r\n", the rest after the last one included also when empty. The number of lines.
  int SplitReportTabText(std::vector<std::string>& lines) const;
  // Replaces the report-tab text by the lines, each followed by "\r\n". Lines that would pass the
  // field are left out whole (a line never stands cut); the number of lines written.
  int JoinReportTabText(const std::vector<std::string>& lines);
  // With another record: 1 at the first position where the other's tag is set and equals this
  // one's; without: 1 when any tag of this record is set. 0 otherwise.
  int MatchUnitTags(const AnalysisUnitRecord* other) const;

 private:
  std::array<std::byte, kUnitRecordBytes> m_bytes{};
};

}  // namespace pages
