#pragma once
// Writing of packed little-endian records. The writer either owns a growable buffer (appends, or
// overwrites at a position, growing with zero bytes as needed) or writes into a fixed buffer that
// it never passes: a write that does not fit fails, writes nothing and sets a sticky error.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ByteWriter {
 public:
  // How a fixed-width text field ends.
  enum class TextField {
    kMayFill,     // the text may take every byte of the field
    kTerminated,  // the text keeps at least one zero byte at the field's end
  };

  // A writer over its own growable buffer.
  ByteWriter() = default;
  // A writer over a fixed buffer, starting at its first byte; nothing is written past its end.
  explicit ByteWriter(std::span<std::byte> fixed) : m_fixed(fixed), m_isFixed(true) {}

  bool WriteU8(std::uint8_t value);
  bool WriteI8(std::int8_t value) { return WriteU8(static_cast<std::uint8_t>(value)); }
  bool WriteU16LE(std::uint16_t value);
  bool WriteI16LE(std::int16_t value) { return WriteU16LE(static_cast<std::uint16_t>(value)); }
  bool WriteU32LE(std::uint32_t value);
  bool WriteI32LE(std::int32_t value) { return WriteU32LE(static_cast<std::uint32_t>(value)); }
  bool WriteU64LE(std::uint64_t value);
  bool WriteI64LE(std::int64_t value) { return WriteU64LE(static_cast<std::uint64_t>(value)); }
  bool WriteF32LE(float value);
  bool WriteF64LE(double value);
  bool WriteBytes(std::span<const std::byte> bytes);
  bool WriteBytes(std::string_view bytes);
  // n zero bytes.
  bool WriteZeros(std::size_t n);

  // A fixed-width field of `width` bytes holding the UTF-8 text in GBK, cut so that no
  // double-byte character is split, and padded with zero bytes.
  bool WriteGbkText(std::string_view utf8, std::size_t width,
                    TextField ending = TextField::kMayFill);

  // Moves the write position. A growable buffer may be positioned past its end (the gap is
  // filled with zeros on the next write); a fixed buffer only up to its end.
  bool Seek(std::size_t offset);
  // Writes a 32-bit value at an offset without moving the position (for counts and lengths
  // known only after the record is written).
  bool PatchU32LE(std::size_t offset, std::uint32_t value);

  std::size_t Position() const { return m_position; }
  // Bytes written so far (growable: the buffer size; fixed: the furthest byte written).
  std::size_t Size() const { return m_isFixed ? m_fixedEnd : m_buffer.size(); }
  bool Ok() const { return !m_failed; }
  bool Failed() const { return m_failed; }

  // The bytes written (for a fixed buffer, its first Size() bytes).
  std::span<const std::byte> Bytes() const;
  std::string ToString() const;
  // Moves the growable buffer out; the writer starts over empty.
  std::vector<std::byte> TakeBytes();

 private:
  // Copies n bytes at the position and advances it, or fails without writing.
  bool Put(const void* data, std::size_t n);

  std::vector<std::byte> m_buffer;
  std::span<std::byte> m_fixed;
  bool m_isFixed = false;
  std::size_t m_fixedEnd = 0;
  std::size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace platform
