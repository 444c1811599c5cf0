#pragma once
// Bounds-checked reading of packed little-endian records from untrusted bytes (files, packets).
// A read that does not fit in the bytes left fails, changes neither its output nor the position,
// and sets a sticky error: every later read fails too, so a caller checks Ok() once per record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::byte> bytes) : m_bytes(bytes) {}
  explicit ByteReader(std::string_view bytes)
      : m_bytes(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()) {}
  ByteReader(const char* data, std::size_t size)
      : m_bytes(reinterpret_cast<const std::byte*>(data), size) {}
  ByteReader(const unsigned char* data, std::size_t size)
      : m_bytes(reinterpret_cast<const std::byte*>(data), size) {}

  bool ReadU8(std::uint8_t& out);
  bool ReadI8(std::int8_t& out);
  bool ReadU16LE(std::uint16_t& out);
  bool ReadI16LE(std::int16_t& out);
  bool ReadU32LE(std::uint32_t& out);
  bool ReadI32LE(std::int32_t& out);
  bool ReadU64LE(std::uint64_t& out);
  bool ReadI64LE(std::int64_t& out);
  bool ReadF32LE(float& out);
  bool ReadF64LE(double& out);

  // The next n bytes as a view into the underlying buffer (valid as long as the buffer is).
  bool ReadBytes(std::size_t n, std::span<const std::byte>& out);
  // The next n bytes copied out.
  bool ReadBytes(std::size_t n, std::vector<std::byte>& out);
  bool ReadBytes(std::size_t n, std::string& out);
  // Copies exactly out.size() bytes into out.
  bool ReadInto(std::span<std::byte> out);

  // A fixed-width text field of `width` GBK bytes, as UTF-8: the text ends at the first zero
  // byte or at the field's end; a double-byte character cut by the field's end is dropped.
  bool ReadGbkText(std::size_t width, std::string& out);

  // Moves the position forward by n bytes.
  bool Skip(std::size_t n);
  // Moves the position to an absolute offset from the start (the end itself is allowed).
  bool Seek(std::size_t offset);

  std::size_t Position() const { return m_position; }
  std::size_t Size() const { return m_bytes.size(); }
  std::size_t Remaining() const { return m_bytes.size() - m_position; }
  bool AtEnd() const { return m_position == m_bytes.size(); }
  // The bytes from the current position to the end.
  std::span<const std::byte> Rest() const { return m_bytes.subspan(m_position); }

  // False once any read, skip or seek has failed.
  bool Ok() const { return !m_failed; }
  bool Failed() const { return m_failed; }
  // Clears the sticky error (for a caller that resynchronises at a known offset).
  void ClearError() { m_failed = false; }

 private:
  // True, and the bytes at the position in `out`, when n more bytes can be read; otherwise
  // sets the sticky error.
  bool Take(std::size_t n, const std::byte*& out);

  std::span<const std::byte> m_bytes;
  std::size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace platform
