#pragma once
// The archive byte format in which the system saves its objects: packed little-endian numbers,
// strings as GBK bytes behind a length prefix of 1, 3 or 7 bytes, and element counts of 2 or 6
// bytes. An archive either loads (reads) or stores (writes). While loading, the caller sets the
// version in force, which the objects being loaded read to know which fields follow.
//
// Loading never reads past the end: a short or malformed input fails the read, leaves the
// output and the position as they were, and sets a sticky error that the caller checks once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace platform {

class Archive {
 public:
  enum class Mode { kLoading, kStoring };
  enum class Error {
    kNone,
    kEndOfData,     // the input ends inside a value
    kMalformed,     // a length or count that cannot be right
    kWrongMode,     // a read on a storing archive or a write on a loading one
    kFileMissing,   // the file to load does not exist
    kFileTooLarge,  // the file to load exceeds the size bound
    kFileError,     // the file could not be read or written
  };

  // A storing archive that collects its bytes in memory.
  Archive();
  // A loading archive over a copy of the bytes.
  explicit Archive(std::vector<std::byte> bytes);
  explicit Archive(std::string_view bytes);
  Archive(const Archive&) = delete;
  Archive& operator=(const Archive&) = delete;

  // A loading archive over the whole content of a file; Error() tells why when it could not
  // be read (the archive then has no bytes).
  static Archive LoadFile(const std::string& path);
  // Writes the stored bytes whole to `path` (temporary file and rename). False on failure.
  bool SaveToFile(const std::string& path);

  Mode GetMode() const { return m_mode; }
  bool IsLoading() const { return m_mode == Mode::kLoading; }
  bool IsStoring() const { return m_mode == Mode::kStoring; }

  // The version in force while loading; 0 until the caller sets it.
  void SetLoadVersion(int version) { m_loadVersion = version; }
  int LoadVersion() const { return m_loadVersion; }

  // Loading. Names follow the platform's types: BYTE 8, WORD 16, SHORT 16, LONG 32 (also BOOL),
  // DWORD 32, 64-bit integers, float, double.
  bool ReadByte(std::uint8_t& out);
  bool ReadChar(std::int8_t& out);
  bool ReadWord(std::uint16_t& out);
  bool ReadShort(std::int16_t& out);
  bool ReadLong(std::int32_t& out);
  bool ReadDword(std::uint32_t& out);
  bool ReadInt64(std::int64_t& out);
  bool ReadUInt64(std::uint64_t& out);
  bool ReadFloat(float& out);
  bool ReadDouble(double& out);
  // A length-prefixed string, decoded from GBK (or from UTF-16 when the prefix carries the
  // wide-string tag) to UTF-8.
  bool ReadString(std::string& utf8);
  // An element count: WORD, or 0xFFFF followed by a DWORD.
  bool ReadCount(std::uint32_t& out);
  // Raw bytes, and fixed-width GBK text fields (see ByteReader::ReadGbkText).
  bool ReadBytes(std::size_t n, std::vector<std::byte>& out);
  bool ReadInto(std::span<std::byte> out);
  bool ReadFixedText(std::size_t width, std::string& utf8);

  // Storing.
  bool WriteByte(std::uint8_t value);
  bool WriteChar(std::int8_t value);
  bool WriteWord(std::uint16_t value);
  bool WriteShort(std::int16_t value);
  bool WriteLong(std::int32_t value);
  bool WriteDword(std::uint32_t value);
  bool WriteInt64(std::int64_t value);
  bool WriteUInt64(std::uint64_t value);
  bool WriteFloat(float value);
  bool WriteDouble(double value);
  // The UTF-8 text as GBK bytes behind the shortest length prefix that readers accept.
  bool WriteString(std::string_view utf8);
  bool WriteCount(std::uint32_t count);
  bool WriteBytes(std::span<const std::byte> bytes);
  bool WriteFixedText(std::string_view utf8, std::size_t width);

  // Loading: bytes read so far and bytes left. Storing: bytes written.
  std::size_t Position() const;
  std::size_t Remaining() const { return IsLoading() ? m_reader.Remaining() : 0; }
  // The stored bytes (storing) or the whole input (loading).
  std::span<const std::byte> Bytes() const;

  bool Ok() const { return m_error == Error::kNone; }
  Error GetError() const { return m_error; }

 private:
  explicit Archive(Error error);
  // Checks the mode and the sticky error before a read or write.
  bool CanRead();
  bool CanWrite();
  // Records a failed read: the position goes back to `start` and the error sticks.
  bool FailRead(std::size_t start, Error error);
  bool FailWrite();
  template <typename T>
  bool ReadValue(bool (ByteReader::*read)(T&), T& out);
  template <typename T>
  bool WriteValue(bool (ByteWriter::*write)(T), T value);
  bool ReadStringLength(std::uint64_t& length, bool& wide);

  Mode m_mode;
  std::vector<std::byte> m_input;
  ByteReader m_reader;
  ByteWriter m_writer;
  int m_loadVersion = 0;
  Error m_error = Error::kNone;
};

}  // namespace platform
