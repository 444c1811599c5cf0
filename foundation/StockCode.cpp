#include "foundation/StockCode.h"

#include <cstring>

#include "foundation/CStockRecord.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace foundation {

StockCode::StockCode(MarketType type, std::string_view text) : marketType(type) {
  code.fill(' ');
  const std::size_t n = std::min(text.size(), kCodeLength);
  std::memcpy(code.data(), text.data(), n);
}

bool StockCode::IsNull() const {
  if (marketType != 0) return false;
  for (char c : code) {
    if (c != 0) return false;
  }
  return true;
}

std::string StockCode::GetCodeText() const {
  std::size_t n = 0;
  while (n < kCodeLength && code[n] != 0) ++n;
  return std::string(code.data(), n);
}

const char* StockCode::CodeToStaticText() const {
  thread_local char text[kCodeLength + 1];
  std::memcpy(text, code.data(), kCodeLength);
  text[kCodeLength] = 0;
  return text;
}

std::array<std::byte, StockCode::kSize> StockCode::ToBytes() const {
  std::array<std::byte, kSize> bytes;
  bytes[0] = static_cast<std::byte>(marketType & 0xFF);
  bytes[1] = static_cast<std::byte>(marketType >> 8);
  std::memcpy(bytes.data() + 2, code.data(), kCodeLength);
  return bytes;
}

StockCode StockCode::FromBytes(std::span<const std::byte, kSize> bytes) {
  StockCode result;
  result.marketType = static_cast<MarketType>(std::to_integer<unsigned>(bytes[0]) |
                                              (std::to_integer<unsigned>(bytes[1]) << 8));
  std::memcpy(result.code.data(), bytes.data() + 2, kCodeLength);
  return result;
}

std::strong_ordering operator<=>(const StockCode& a, const StockCode& b) {
  const auto x = a.ToBytes();
  const auto y = b.ToBytes();
  const int c = std::memcmp(x.data(), y.data(), StockCode::kSize);
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool ReadStockCode(platform::ByteReader& reader, StockCode& code) {
  std::array<std::byte, StockCode::kSize> bytes;
  if (!reader.ReadInto(bytes)) return false;
  code = StockCode::FromBytes(bytes);
  return true;
}

bool WriteStockCode(platform::ByteWriter& writer, const StockCode& code) {
  const auto bytes = code.ToBytes();
  return writer.WriteBytes(bytes);
}

bool IsSubType(const StockCode& code, int subType) {
  return GetMarketSubType(code.marketType) == subType;
}

bool IsSameStockCode(const StockCode* a, const StockCode* b) {
  if (a == nullptr || b == nullptr) return false;
  return *a == *b;
}

void CopyStockCode(StockCode& destination, const CStockRecord* record) {
  destination = record != nullptr ? record->Code() : StockCode();
}

int CompareWithRecordCode(const StockCode& code, const CStockRecord* record) {
  if (record == nullptr) return 0;
  const auto x = code.ToBytes();
  const auto y = record->Code().ToBytes();
  return std::memcmp(x.data(), y.data(), StockCode::kSize);
}

bool IsStockCodeSubType9(const StockCode* code) {
  return code != nullptr && IsStockSubType9(code->marketType);
}

}  // namespace foundation

std::size_t std::hash<foundation::StockCode>::operator()(const foundation::StockCode& code) const noexcept {
  // FNV-1a over the 8 packet bytes.
  std::uint64_t h = 1469598103934665603ull;
  for (std::byte b : code.ToBytes()) {
    h ^= std::to_integer<std::uint64_t>(b);
    h *= 1099511628211ull;
  }
  return static_cast<std::size_t>(h);
}
