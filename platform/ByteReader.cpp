#include "platform/ByteReader.h"

#include <bit>
#include <cstring>

#include "platform/Gbk.h"

namespace platform {
namespace {

template <typename T>
T LoadLE(const std::byte* p) {
  static_assert(std::is_unsigned_v<T>);
  T value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    value |= static_cast<T>(std::to_integer<unsigned>(p[i])) << (8 * i);
  }
  return value;
}

}  // namespace

bool ByteReader::Take(std::size_t n, const std::byte*& out) {
  if (m_failed || n > Remaining()) {
    m_failed = true;
    return false;
  }
  out = m_bytes.data() + m_position;
  m_position += n;
  return true;
}

bool ByteReader::ReadU8(std::uint8_t& out) {
  const std::byte* p = nullptr;
  if (!Take(1, p)) return false;
  out = std::to_integer<std::uint8_t>(p[0]);
  return true;
}

bool ByteReader::ReadI8(std::int8_t& out) {
  std::uint8_t v = 0;
  if (!ReadU8(v)) return false;
  out = static_cast<std::int8_t>(v);
  return true;
}

bool ByteReader::ReadU16LE(std::uint16_t& out) {
  const std::byte* p = nullptr;
  if (!Take(2, p)) return false;
  out = LoadLE<std::uint16_t>(p);
  return true;
}

bool ByteReader::ReadI16LE(std::int16_t& out) {
  std::uint16_t v = 0;
  if (!ReadU16LE(v)) return false;
  out = static_cast<std::int16_t>(v);
  return true;
}

bool ByteReader::ReadU32LE(std::uint32_t& out) {
  const std::byte* p = nullptr;
  if (!Take(4, p)) return false;
  out = LoadLE<std::uint32_t>(p);
  return true;
}

bool ByteReader::ReadI32LE(std::int32_t& out) {
  std::uint32_t v = 0;
  if (!ReadU32LE(v)) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

bool ByteReader::ReadU64LE(std::uint64_t& out) {
  const std::byte* p = nullptr;
  if (!Take(8, p)) return false;
  out = LoadLE<std::uint64_t>(p);
  return true;
}

bool ByteReader::ReadI64LE(std::int64_t& out) {
  std::uint64_t v = 0;
  if (!ReadU64LE(v)) return false;
  out = static_cast<std::int64_t>(v);
  return true;
}

bool ByteReader::ReadF32LE(float& out) {
  std::uint32_t v = 0;
  if (!ReadU32LE(v)) return false;
  out = std::bit_cast<float>(v);
  return true;
}

bool ByteReader::ReadF64LE(double& out) {
  std::uint64_t v = 0;
  if (!ReadU64LE(v)) return false;
  out = std::bit_cast<double>(v);
  return true;
}

bool ByteReader::ReadBytes(std::size_t n, std::span<const std::byte>& out) {
  const std::byte* p = nullptr;
  if (!Take(n, p)) return false;
  out = std::span<const std::byte>(p, n);
  return true;
}

bool ByteReader::ReadBytes(std::size_t n, std::vector<std::byte>& out) {
  const std::byte* p = nullptr;
  if (!Take(n, p)) return false;
  out.assign(p, p + n);
  return true;
}

bool ByteReader::ReadBytes(std::size_t n, std::string& out) {
  const std::byte* p = nullptr;
  if (!Take(n, p)) return false;
  out.assign(reinterpret_cast<const char*>(p), n);
  return true;
}

bool ByteReader::ReadInto(std::span<std::byte> out) {
  const std::byte* p = nullptr;
  if (!Take(out.size(), p)) return false;
  if (!out.empty()) std::memcpy(out.data(), p, out.size());
  return true;
}

bool ByteReader::ReadGbkText(std::size_t width, std::string& out) {
  const std::byte* p = nullptr;
  if (!Take(width, p)) return false;
  out = GbkFieldToUtf8(std::span<const std::byte>(p, width));
  return true;
}

bool ByteReader::Skip(std::size_t n) {
  const std::byte* p = nullptr;
  return Take(n, p);
}

bool ByteReader::Seek(std::size_t offset) {
  if (m_failed || offset > m_bytes.size()) {
    m_failed = true;
    return false;
  }
  m_position = offset;
  return true;
}

}  // namespace platform
