#pragma once
// DayRecord: the 40-byte bar of every bar file of the local store and of K-line data in memory,
// and the reading and writing of bar files (a plain sequence of records, oldest first, no head).
// A bar file whose length is not a positive multiple of 40 bytes holds no data.
//
// The date word holds a day as YYYYMMDD, or a minute as (year - 1990) * 10^8 + MMDDhhmm. Minute
// keys of 2033 and later do not fit its 32 bits: MakeMinuteDateKey refuses them instead of
// letting them wrap into a wrong date.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

namespace marketdata {

// Flags of a bar: ex-rights information belongs to it; a note chain is attached in memory.
inline constexpr std::uint32_t kBarFlagExRights = 0x80;
inline constexpr std::uint32_t kBarFlagNoteAttached = 0x2000;

struct DayRecord {
  static constexpr std::size_t kSize = 40;

  std::uint32_t date = 0;       // YYYYMMDD or a minute key
  std::int32_t open = 0;        // prices in the instrument's price unit
  std::int32_t high = 0;
  std::int32_t low = 0;
  std::int32_t close = 0;
  std::int32_t amount = 0;      // traded value in units of 1000
  std::uint32_t volume = 0;
  std::uint32_t reference = 0;  // a further price in the price unit
  std::uint32_t flags = 0;
  std::uint32_t attachment = 0; // companion of kBarFlagExRights; a note token in memory

  // Reads the 40 bytes; on a short input false, record unchanged.
  bool Read(platform::ByteReader& reader);
  bool Write(platform::ByteWriter& writer) const;

  bool operator==(const DayRecord&) const = default;
};
static_assert(sizeof(DayRecord) == DayRecord::kSize);

// True for a minute key (a value above 99999999), false for a day date.
constexpr bool IsMinuteDate(std::uint32_t date) { return date > 99999999u; }

// The minute key of a local date and time, or nothing when a field is out of range or the key
// does not fit 32 bits (years before 1990 and from 2033 on).
std::optional<std::uint32_t> MakeMinuteDateKey(int year, int month, int day, int hour, int minute);

// The day (YYYYMMDD) of a minute key; a day date is given back as it is.
std::uint32_t DayOfDateKey(std::uint32_t date);

// The records of a bar file's bytes: false (out untouched) unless the length is a positive
// multiple of 40.
bool ParseBarRecords(std::span<const std::byte> bytes, std::vector<DayRecord>& out);

// The bytes of a bar file.
std::string SerializeBarRecords(std::span<const DayRecord> bars);

// Reads a whole bar file into out: the number of bars, or 0 with out emptied for a missing file,
// one of another length than a positive multiple of 40, or one larger than maxBytes.
std::size_t ReadBarFile(const std::string& path, std::vector<DayRecord>& out,
                        std::size_t maxBytes = std::size_t{256} << 20);

// Writes a bar file whole (temporary file and rename), creating its folder. False on failure,
// with the old file left as it was.
bool WriteBarFile(const std::string& path, std::span<const DayRecord> bars);

}  // namespace marketdata
