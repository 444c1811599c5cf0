#include "grids/reports/HotSectorQuotes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/ProgramPaths.h"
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

namespace {

struct QuoteLabels {
  std::string code, latest, open, amount, hands;
};

// The line with the given labels (UTF-8 or GBK; the code text is ASCII either way) appended to
// out, as "代码:%s \t最新价: %d \t开盘价: %d \t金额: %.3f \t总手: %d\r\n" formats it.
void AppendQuoteLine(std::string& out, const QuoteLabels& labels, const QuoteSnapshot& quote) {
  char number[64];
  const auto append = [&](std::to_chars_result result) { out.append(number, result.ptr); };
  out += labels.code;
  for (std::size_t i = 0; i < foundation::StockCode::kCodeLength && quote.code.code[i] != '\0'; ++i) {
    out += quote.code.code[i];
  }
  out += labels.latest;
  append(std::to_chars(number, number + sizeof number, quote.latest));
  out += labels.open;
  append(std::to_chars(number, number + sizeof number, quote.open));
  out += labels.amount;
  const double amount = static_cast<double>(quote.amount);
  if (std::isfinite(amount)) {
    append(std::to_chars(number, number + sizeof number, amount, std::chars_format::fixed, 3));
  } else {
    // As printf writes them.
    out += std::isnan(amount) ? (std::signbit(amount) ? "-nan" : "nan") : (amount < 0 ? "-inf" : "inf");
  }
  out += labels.hands;
  append(std::to_chars(number, number + sizeof number, quote.hands));
  out += "\r\n";
}

// The labels in UTF-8, and in GBK made once.
const QuoteLabels& Utf8Labels() {
  static const QuoteLabels labels{"代码:", " \t最新价: ", " \t开盘价: ", " \t金额: ", " \t总手: "};
  return labels;
}
const QuoteLabels& GbkLabels() {
  static const QuoteLabels labels = [] {
    const QuoteLabels& utf8 = Utf8Labels();
    return QuoteLabels{platform::Utf8ToGbk(utf8.code), platform::Utf8ToGbk(utf8.latest), platform::Utf8ToGbk(utf8.open),
                       platform::Utf8ToGbk(utf8.amount), platform::Utf8ToGbk(utf8.hands)};
  }();
  return labels;
}

bool WriteDump(const std::string& path, const std::string& text) {
  QFile file(QString::fromStdString(path));
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  return written == static_cast<qint64>(text.size()) && file.error() == QFileDevice::NoError;
}

}  // namespace

std::string FormatQuoteLine(const QuoteSnapshot& quote) {
  std::string line;
  AppendQuoteLine(line, Utf8Labels(), quote);
  return line;
}

int CopyNowData(std::span<const std::byte> answer, SectorQuoteSet& set, const std::string& textPath,
                bool* textWritten) {
  set.Quotes().clear();
  const std::size_t count = NowDataRecordCount(answer);
  const QuoteLabels& labels = GbkLabels();
  std::string text;
  text.reserve(count * 96);
  set.Quotes().reserve(count);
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
    AppendQuoteLine(text, labels, quote);
    set.Quotes().insert_or_assign(quote.code.GetCodeText(), quote);
  }
  // The dump is for the user only and read by nothing here: it is created anew and written in one
  // piece without waiting for the disk, and when it cannot be written the quotes still count.
  const bool written = !textPath.empty() && WriteDump(textPath, text);
  if (textWritten != nullptr) *textWritten = written;
  return 1;
}

std::string GetTextQuotesPath() {
  return foundation::GetPathByKind(foundation::path_kind::kSetting) + kTextQuotesFileName;
}

}  // namespace grids
