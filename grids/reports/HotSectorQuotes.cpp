#include "grids/reports/HotSectorQuotes.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "foundation/ProgramPaths.h"
#include "platform/AtomicFile.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"

namespace grids {
namespace {

constexpr std::size_t kRequestFixedBytes = 36;
constexpr std::size_t kCodeBytes = foundation::StockCode::kSize;

template <typename T>
void Put(std::vector<std::byte>& packet, std::size_t at, T value) {
  std::memcpy(packet.data() + at, &value, sizeof value);
}

}  // namespace

int SectorQuoteSet::FindSectorIndex(const std::string& name) const {
  for (std::size_t i = 0; i < m_sectors.size(); ++i) {
    if (m_sectors[i] != nullptr && m_sectors[i]->name == name) return static_cast<int>(i);
  }
  return -1;
}

SectorQuoteSet& GetSectorQuoteSet() {
  static SectorQuoteSet set;
  return set;
}

std::vector<std::byte> BuildNowDataRequest(std::span<const foundation::StockCode> list, std::uint8_t tag,
                                           std::uint32_t key) {
  // The unit count n + 2 travels in 16 bits.
  if (list.empty() || list.size() > std::numeric_limits<std::uint16_t>::max() - 2U) return {};
  const std::size_t n = list.size();
  std::vector<std::byte> packet(kCodeBytes * n + kRequestFixedBytes);
  Put(packet, 0, kNowDataPacket);
  packet[2] = static_cast<std::byte>(tag);
  Put(packet, 4, key);
  const auto first = list.front().ToBytes();
  std::memcpy(packet.data() + 8, first.data(), kCodeBytes);
  Put(packet, 16, static_cast<std::uint16_t>(n + 2));
  Put(packet, 20, kNowDataFieldSet);
  Put(packet, 28, kNowDataOptions);
  Put(packet, 30, static_cast<std::uint16_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const auto bytes = list[i].ToBytes();
    std::memcpy(packet.data() + 32 + i * kCodeBytes, bytes.data(), kCodeBytes);
  }
  return packet;
}

std::size_t NowDataRecordCount(std::span<const std::byte> answer) {
  if (answer.size() < kNowDataRecordsAt) return 0;
  platform::ByteReader reader(answer.subspan(24, 4));
  std::uint32_t length = 0;
  reader.ReadU32LE(length);
  const std::size_t said = length / kNowDataRecordBytes;
  const std::size_t held = (answer.size() - kNowDataRecordsAt) / kNowDataRecordBytes;
  return said < held ? said : held;
}

std::string FormatQuoteLine(const QuoteSnapshot& quote) {
  char line[160];
  std::snprintf(line, sizeof line, "代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f \t总手: %d\r\n",
                quote.code.GetCodeText().c_str(), quote.latest, quote.open, static_cast<double>(quote.amount),
                quote.hands);
  return line;
}

int CopyNowData(std::span<const std::byte> answer, SectorQuoteSet& set, const std::string& textPath,
                bool* textWritten) {
  set.Quotes().clear();
  const std::size_t count = NowDataRecordCount(answer);
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    platform::ByteReader reader(answer.subspan(kNowDataRecordsAt + i * kNowDataRecordBytes, kNowDataRecordBytes));
    std::span<const std::byte> code;
    QuoteSnapshot quote;
    reader.ReadBytes(kCodeBytes, code);
    quote.code = foundation::StockCode::FromBytes(code.first<kCodeBytes>());
    reader.ReadI32LE(quote.open);
    reader.ReadI32LE(quote.latest);
    reader.ReadI32LE(quote.hands);
    reader.ReadF32LE(quote.amount);
    text += FormatQuoteLine(quote);
    set.Quotes()[quote.code.GetCodeText()] = quote;
  }
  // The dump is for the user only: when it cannot be written the quotes still count.
  const bool written = !textPath.empty() && platform::WriteFileAtomically(textPath, platform::Utf8ToGbk(text));
  if (textWritten != nullptr) *textWritten = written;
  return 1;
}

std::string GetTextQuotesPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kTextQuotesFileName;
}

}  // namespace grids
