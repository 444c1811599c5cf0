#include "platform/ByteWriter.h"

#include <bit>
#include <cstring>

#include "platform/Gbk.h"

namespace platform {
namespace {

// Growable buffers stop here: a write that would pass it is a programming or input fault.
constexpr std::size_t kMaxGrowableBytes = std::size_t{1} << 31;

template <typename T>
void StoreLE(T value, unsigned char* out) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

bool ByteWriter::Put(const void* data, std::size_t n) {
  if (m_failed) return false;
  std::size_t end = 0;
  if (__builtin_add_overflow(m_position, n, &end)) {
    m_failed = true;
    return false;
  }
  if (m_isFixed) {
    if (end > m_fixed.size()) {
      m_failed = true;
      return false;
    }
    if (n) std::memcpy(m_fixed.data() + m_position, data, n);
    m_fixedEnd = std::max(m_fixedEnd, end);
  } else {
    if (end > kMaxGrowableBytes) {
      m_failed = true;
      return false;
    }
    if (end > m_buffer.size()) m_buffer.resize(end, std::byte{0});
    if (n) std::memcpy(m_buffer.data() + m_position, data, n);
  }
  m_position = end;
  return true;
}

bool ByteWriter::WriteU8(std::uint8_t value) { return Put(&value, 1); }

bool ByteWriter::WriteU16LE(std::uint16_t value) {
  unsigned char b[2];
  StoreLE(value, b);
  return Put(b, sizeof b);
}

bool ByteWriter::WriteU32LE(std::uint32_t value) {
  unsigned char b[4];
  StoreLE(value, b);
  return Put(b, sizeof b);
}

bool ByteWriter::WriteU64LE(std::uint64_t value) {
  unsigned char b[8];
  StoreLE(value, b);
  return Put(b, sizeof b);
}

bool ByteWriter::WriteF32LE(float value) { return WriteU32LE(std::bit_cast<std::uint32_t>(value)); }

bool ByteWriter::WriteF64LE(double value) {
  return WriteU64LE(std::bit_cast<std::uint64_t>(value));
}

bool ByteWriter::WriteBytes(std::span<const std::byte> bytes) {
  return Put(bytes.data(), bytes.size());
}

bool ByteWriter::WriteBytes(std::string_view bytes) { return Put(bytes.data(), bytes.size()); }

bool ByteWriter::WriteZeros(std::size_t n) {
  if (m_failed) return false;
  std::size_t end = 0;
  if (__builtin_add_overflow(m_position, n, &end) ||
      end > (m_isFixed ? m_fixed.size() : kMaxGrowableBytes)) {
    m_failed = true;
    return false;
  }
  const std::vector<std::byte> zeros(n);
  return Put(zeros.data(), n);
}

bool ByteWriter::WriteGbkText(std::string_view utf8, std::size_t width, TextField ending) {
  if (m_failed) return false;
  std::size_t end = 0;
  if (__builtin_add_overflow(m_position, width, &end) ||
      end > (m_isFixed ? m_fixed.size() : kMaxGrowableBytes)) {
    m_failed = true;
    return false;
  }
  const std::size_t room = (ending == TextField::kTerminated && width > 0) ? width - 1 : width;
  std::string field = Utf8ToGbkField(utf8, room);
  field.resize(width, '\0');
  return Put(field.data(), field.size());
}

bool ByteWriter::Seek(std::size_t offset) {
  if (m_failed || (m_isFixed && offset > m_fixed.size()) || offset > kMaxGrowableBytes) {
    m_failed = true;
    return false;
  }
  m_position = offset;
  return true;
}

bool ByteWriter::PatchU32LE(std::size_t offset, std::uint32_t value) {
  if (m_failed) return false;
  const std::size_t saved = m_position;
  if (!Seek(offset) || !WriteU32LE(value)) return false;
  m_position = saved;
  return true;
}

std::span<const std::byte> ByteWriter::Bytes() const {
  if (m_isFixed) return std::span<const std::byte>(m_fixed.data(), m_fixedEnd);
  return m_buffer;
}

std::string ByteWriter::ToString() const {
  const auto bytes = Bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::vector<std::byte> ByteWriter::TakeBytes() {
  std::vector<std::byte> out = std::move(m_buffer);
  m_buffer.clear();
  m_position = 0;
  m_failed = false;
  return out;
}

}  // namespace platform
