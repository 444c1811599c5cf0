#include "marketdata/DayRecord.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace marketdata {

bool DayRecord::Read(platform::ByteReader& reader) {
  if (reader.Remaining() < kSize || reader.Failed()) return false;
  DayRecord r;
  reader.ReadU32LE(r.date);
  reader.ReadI32LE(r.open);
  reader.ReadI32LE(r.high);
  reader.ReadI32LE(r.low);
  reader.ReadI32LE(r.close);
  reader.ReadI32LE(r.amount);
  reader.ReadU32LE(r.volume);
  reader.ReadU32LE(r.reference);
  reader.ReadU32LE(r.flags);
  reader.ReadU32LE(r.attachment);
  if (!reader.Ok()) return false;
  *this = r;
  return true;
}

bool DayRecord::Write(platform::ByteWriter& writer) const {
  writer.WriteU32LE(date);
  writer.WriteI32LE(open);
  writer.WriteI32LE(high);
  writer.WriteI32LE(low);
  writer.WriteI32LE(close);
  writer.WriteI32LE(amount);
  writer.WriteU32LE(volume);
  writer.WriteU32LE(reference);
  writer.WriteU32LE(flags);
  writer.WriteU32LE(attachment);
  return writer.Ok();
}

std::optional<std::uint32_t> MakeMinuteDateKey(int year, int month, int day, int hour, int minute) {
  if (year < 1990 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59) {
    return std::nullopt;
  }
  const std::uint64_t key = static_cast<std::uint64_t>(year - 1990) * 100000000ull +
                            static_cast<std::uint64_t>(month) * 1000000ull +
                            static_cast<std::uint64_t>(day) * 10000ull +
                            static_cast<std::uint64_t>(hour) * 100ull +
                            static_cast<std::uint64_t>(minute);
  if (key > 0xFFFFFFFFull || key <= 99999999ull) return std::nullopt;
  return static_cast<std::uint32_t>(key);
}

std::uint32_t DayOfDateKey(std::uint32_t date) {
  if (!IsMinuteDate(date)) return date;
  const std::uint32_t t = date / 10000;
  return (t / 10000 + 1990) * 10000 + t % 10000;
}

namespace {

// Copies whole records out of the bytes. On a little-endian host the file's bytes are the
// records' own representation and are copied at once; elsewhere field by field.
void CopyRecords(std::span<const std::byte> bytes, DayRecord* out, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, bytes.data(), count * DayRecord::kSize);
  } else {
    platform::ByteReader reader(bytes);
    for (std::size_t i = 0; i < count; ++i) out[i].Read(reader);
  }
}

}  // namespace

bool ParseBarRecords(std::span<const std::byte> bytes, std::vector<DayRecord>& out) {
  if (bytes.empty() || bytes.size() % DayRecord::kSize != 0) return false;
  const std::size_t count = bytes.size() / DayRecord::kSize;
  out.resize(count);
  CopyRecords(bytes, out.data(), count);
  return true;
}

std::string SerializeBarRecords(std::span<const DayRecord> bars) {
  platform::ByteWriter writer;
  for (const DayRecord& bar : bars) bar.Write(writer);
  return writer.ToString();
}

std::size_t ReadBarFile(const std::string& path, std::vector<DayRecord>& out, std::size_t maxBytes) {
  // out is not emptied first: records it already holds are overwritten, not zero-filled again, so
  // a caller that reads file after file into one vector reads into memory that is already there.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.clear();
    return 0;
  }
  struct stat info {};
  std::size_t count = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) % DayRecord::kSize == 0 &&
      static_cast<std::uint64_t>(info.st_size) <= maxBytes) {
    const auto length = static_cast<std::size_t>(info.st_size);
    count = length / DayRecord::kSize;
    std::vector<std::byte> little;
    std::byte* target = nullptr;
    if constexpr (std::endian::native == std::endian::little) {
      // The records are trivially copyable and have no padding: the file's bytes land directly
      // in their storage.
      out.resize(count);
      target = reinterpret_cast<std::byte*>(out.data());
    } else {
      little.resize(length);
      target = little.data();
    }
    std::size_t done = 0;
    while (done < length) {
      const ssize_t got = ::read(fd, target + done, length - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      done += static_cast<std::size_t>(got);
    }
    if (done != length) {
      out.clear();
      count = 0;
    } else if constexpr (std::endian::native != std::endian::little) {
      ParseBarRecords(little, out);
    }
  }
  ::close(fd);
  if (count == 0) out.clear();
  return count;
}

bool WriteBarFile(const std::string& path, std::span<const DayRecord> bars) {
  return platform::WriteFileAtomically(path, SerializeBarRecords(bars));
}

}  // namespace marketdata
