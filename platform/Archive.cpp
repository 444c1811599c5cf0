#include "platform/Archive.h"

#include <QtCore/QString>

#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"
#include "platform/Gbk.h"

namespace platform {
namespace {

constexpr std::uint8_t kLongByteLength = 0xFF;
constexpr std::uint16_t kWideStringTag = 0xFFFE;
constexpr std::uint16_t kLongWordLength = 0xFFFF;
constexpr std::uint32_t kLongDwordLength = 0xFFFFFFFF;
constexpr std::uint16_t kLongCount = 0xFFFF;

}  // namespace

Archive::Archive() : m_mode(Mode::kStoring) {}

Archive::Archive(std::vector<std::byte> bytes)
    : m_mode(Mode::kLoading), m_input(std::move(bytes)), m_reader(std::span<const std::byte>(m_input)) {}

Archive::Archive(std::string_view bytes)
    : Archive(std::vector<std::byte>(reinterpret_cast<const std::byte*>(bytes.data()),
                                     reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size())) {}

Archive::Archive(Error error) : m_mode(Mode::kLoading), m_error(error) {}

Archive Archive::LoadFile(const std::string& path) {
  std::string bytes;
  switch (ReadWholeFile(path, bytes)) {
    case FileReadResult::kOk:
      return Archive(std::string_view(bytes));
    case FileReadResult::kMissing:
      return Archive(Error::kFileMissing);
    case FileReadResult::kTooLarge:
      return Archive(Error::kFileTooLarge);
    case FileReadResult::kError:
      break;
  }
  return Archive(Error::kFileError);
}

bool Archive::SaveToFile(const std::string& path) {
  if (!IsStoring()) {
    m_error = m_error == Error::kNone ? Error::kWrongMode : m_error;
    return false;
  }
  if (!Ok()) return false;
  if (!WriteFileAtomically(path, m_writer.Bytes())) {
    m_error = Error::kFileError;
    return false;
  }
  return true;
}

std::size_t Archive::Position() const {
  return IsLoading() ? m_reader.Position() : m_writer.Position();
}

std::span<const std::byte> Archive::Bytes() const {
  return IsLoading() ? std::span<const std::byte>(m_input) : m_writer.Bytes();
}

bool Archive::CanRead() {
  if (m_error != Error::kNone) return false;
  if (!IsLoading()) {
    m_error = Error::kWrongMode;
    return false;
  }
  return true;
}

bool Archive::CanWrite() {
  if (m_error != Error::kNone) return false;
  if (!IsStoring()) {
    m_error = Error::kWrongMode;
    return false;
  }
  return true;
}

bool Archive::FailRead(std::size_t start, Error error) {
  m_reader.ClearError();
  m_reader.Seek(start);
  m_error = error;
  return false;
}

bool Archive::FailWrite() {
  m_error = Error::kMalformed;
  return false;
}

template <typename T>
bool Archive::ReadValue(bool (ByteReader::*read)(T&), T& out) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  if (!(m_reader.*read)(out)) return FailRead(start, Error::kEndOfData);
  return true;
}

template <typename T>
bool Archive::WriteValue(bool (ByteWriter::*write)(T), T value) {
  if (!CanWrite()) return false;
  return (m_writer.*write)(value) || FailWrite();
}

bool Archive::ReadByte(std::uint8_t& out) { return ReadValue(&ByteReader::ReadU8, out); }
bool Archive::ReadChar(std::int8_t& out) { return ReadValue(&ByteReader::ReadI8, out); }
bool Archive::ReadWord(std::uint16_t& out) { return ReadValue(&ByteReader::ReadU16LE, out); }
bool Archive::ReadShort(std::int16_t& out) { return ReadValue(&ByteReader::ReadI16LE, out); }
bool Archive::ReadLong(std::int32_t& out) { return ReadValue(&ByteReader::ReadI32LE, out); }
bool Archive::ReadDword(std::uint32_t& out) { return ReadValue(&ByteReader::ReadU32LE, out); }
bool Archive::ReadInt64(std::int64_t& out) { return ReadValue(&ByteReader::ReadI64LE, out); }
bool Archive::ReadUInt64(std::uint64_t& out) { return ReadValue(&ByteReader::ReadU64LE, out); }
bool Archive::ReadFloat(float& out) { return ReadValue(&ByteReader::ReadF32LE, out); }
bool Archive::ReadDouble(double& out) { return ReadValue(&ByteReader::ReadF64LE, out); }

bool Archive::WriteByte(std::uint8_t value) { return WriteValue(&ByteWriter::WriteU8, value); }
bool Archive::WriteChar(std::int8_t value) { return WriteValue(&ByteWriter::WriteI8, value); }
bool Archive::WriteWord(std::uint16_t value) { return WriteValue(&ByteWriter::WriteU16LE, value); }
bool Archive::WriteShort(std::int16_t value) { return WriteValue(&ByteWriter::WriteI16LE, value); }
bool Archive::WriteLong(std::int32_t value) { return WriteValue(&ByteWriter::WriteI32LE, value); }
bool Archive::WriteDword(std::uint32_t value) { return WriteValue(&ByteWriter::WriteU32LE, value); }
bool Archive::WriteInt64(std::int64_t value) { return WriteValue(&ByteWriter::WriteI64LE, value); }
bool Archive::WriteUInt64(std::uint64_t value) { return WriteValue(&ByteWriter::WriteU64LE, value); }
bool Archive::WriteFloat(float value) { return WriteValue(&ByteWriter::WriteF32LE, value); }
bool Archive::WriteDouble(double value) { return WriteValue(&ByteWriter::WriteF64LE, value); }

// Length prefix: BYTE < 0xFF; else 0xFF + WORD < 0xFFFE; else 0xFF 0xFFFF + DWORD < 0xFFFFFFFF;
// else 0xFF 0xFFFF 0xFFFFFFFF + 64-bit length. 0xFF 0xFFFE tags a wide string, whose length in
// UTF-16 units follows as a prefix of its own.
bool Archive::ReadStringLength(std::uint64_t& length, bool& wide) {
  wide = false;
  for (int prefix = 0; prefix < 2; ++prefix) {
    std::uint8_t b = 0;
    if (!m_reader.ReadU8(b)) return false;
    if (b < kLongByteLength) {
      length = b;
      return true;
    }
    std::uint16_t w = 0;
    if (!m_reader.ReadU16LE(w)) return false;
    if (w == kWideStringTag) {
      if (wide) return false;  // a second tag
      wide = true;
      continue;
    }
    if (w < kLongWordLength) {
      length = w;
      return true;
    }
    std::uint32_t d = 0;
    if (!m_reader.ReadU32LE(d)) return false;
    if (d < kLongDwordLength) {
      length = d;
      return true;
    }
    return m_reader.ReadU64LE(length);
  }
  return false;
}

bool Archive::ReadString(std::string& utf8) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  std::uint64_t length = 0;
  bool wide = false;
  if (!ReadStringLength(length, wide)) {
    // A second wide tag is malformed; anything else here is a cut prefix.
    return FailRead(start, m_reader.Ok() ? Error::kMalformed : Error::kEndOfData);
  }
  const std::uint64_t unit = wide ? 2 : 1;
  if (length > m_reader.Remaining() / unit) return FailRead(start, Error::kEndOfData);
  std::span<const std::byte> bytes;
  m_reader.ReadBytes(static_cast<std::size_t>(length * unit), bytes);
  if (wide) {
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>(std::to_integer<unsigned>(bytes[2 * i]) |
                                       (std::to_integer<unsigned>(bytes[2 * i + 1]) << 8));
    }
    utf8 = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())).toStdString();
  } else {
    utf8 = GbkToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return true;
}

bool Archive::ReadCount(std::uint32_t& out) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  std::uint16_t w = 0;
  if (!m_reader.ReadU16LE(w)) return FailRead(start, Error::kEndOfData);
  if (w != kLongCount) {
    out = w;
    return true;
  }
  std::uint32_t d = 0;
  if (!m_reader.ReadU32LE(d)) return FailRead(start, Error::kEndOfData);
  out = d;
  return true;
}

bool Archive::ReadBytes(std::size_t n, std::vector<std::byte>& out) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  if (!m_reader.ReadBytes(n, out)) return FailRead(start, Error::kEndOfData);
  return true;
}

bool Archive::ReadInto(std::span<std::byte> out) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  if (!m_reader.ReadInto(out)) return FailRead(start, Error::kEndOfData);
  return true;
}

bool Archive::ReadFixedText(std::size_t width, std::string& utf8) {
  if (!CanRead()) return false;
  const std::size_t start = m_reader.Position();
  if (!m_reader.ReadGbkText(width, utf8)) return FailRead(start, Error::kEndOfData);
  return true;
}

bool Archive::WriteString(std::string_view utf8) {
  if (!CanWrite()) return false;
  const std::string gbk = Utf8ToGbk(utf8);
  const std::uint64_t length = gbk.size();
  bool ok = true;
  if (length < kLongByteLength) {
    ok = m_writer.WriteU8(static_cast<std::uint8_t>(length));
  } else if (length < kWideStringTag) {
    ok = m_writer.WriteU8(kLongByteLength) && m_writer.WriteU16LE(static_cast<std::uint16_t>(length));
  } else if (length < kLongDwordLength) {
    ok = m_writer.WriteU8(kLongByteLength) && m_writer.WriteU16LE(kLongWordLength) &&
         m_writer.WriteU32LE(static_cast<std::uint32_t>(length));
  } else {
    ok = m_writer.WriteU8(kLongByteLength) && m_writer.WriteU16LE(kLongWordLength) &&
         m_writer.WriteU32LE(kLongDwordLength) && m_writer.WriteU64LE(length);
  }
  ok = ok && m_writer.WriteBytes(std::string_view(gbk));
  return ok || FailWrite();
}

bool Archive::WriteCount(std::uint32_t count) {
  if (!CanWrite()) return false;
  bool ok = true;
  if (count < kLongCount) {
    ok = m_writer.WriteU16LE(static_cast<std::uint16_t>(count));
  } else {
    ok = m_writer.WriteU16LE(kLongCount) && m_writer.WriteU32LE(count);
  }
  return ok || FailWrite();
}

bool Archive::WriteBytes(std::span<const std::byte> bytes) {
  if (!CanWrite()) return false;
  return m_writer.WriteBytes(bytes) || FailWrite();
}

bool Archive::WriteFixedText(std::string_view utf8, std::size_t width) {
  if (!CanWrite()) return false;
  return m_writer.WriteGbkText(utf8, width) || FailWrite();
}

}  // namespace platform
