#include "tools/quoteserver/DataMaintainAnswers.h"

#include <QtCore/QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/MarketType.h"
#include "marketdata/LocalDataPaths.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"

namespace quoteserver {
namespace {

constexpr std::size_t kRequestCodesAt = 46;
constexpr std::size_t kBarBytes = 40;
constexpr std::uint32_t kWholeRange = 0xFFFFFFFFu;
constexpr std::uint16_t kListOperation = 0x80;
constexpr std::uint16_t kDownloadOperation = 1;
constexpr std::uint16_t kTodayOperation = 4;
constexpr std::uint16_t kDeleteOperation = 16;
constexpr std::size_t kFileNameBytes = 256;
constexpr std::int16_t kFinishedSubCode = 0x1000;

// An answer head: the type, the multiplier at 4, the code at 8, the sub-code at 16.
platform::ByteWriter Head(std::uint16_t multiplier, const foundation::StockCode& code, std::int16_t subCode) {
  platform::ByteWriter writer;
  writer.WriteU16LE(kDataMaintainType);
  writer.WriteU16LE(0);
  writer.WriteU16LE(multiplier);
  writer.WriteU16LE(0);
  foundation::WriteStockCode(writer, code);
  writer.WriteI16LE(subCode);
  return writer;
}

std::uint16_t StoreKind(std::uint32_t kind) {
  switch (kind) {
    case 192: return marketdata::kKindMinuteBars;
    case 48: return marketdata::kKindFiveMinuteBars;
    case 16: return marketdata::kKindDayBars;
    default: return 0;
  }
}

// The bars of the store's file within the range, whole records only.
std::string StoredBars(const foundation::StockCode& code, std::uint32_t kind, std::uint16_t multiplier,
                       std::uint32_t start, std::uint32_t end) {
  const std::uint16_t storeKind = StoreKind(kind);
  if (storeKind == 0) return {};
  const std::int16_t units = static_cast<std::int16_t>(multiplier);
  QFile file(QString::fromStdString(marketdata::GetDataFilePath(&code, storeKind, 0, {}, multiplier != 0 ? &units : nullptr)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::string bars;
  for (qsizetype at = 0; at + static_cast<qsizetype>(kBarBytes) <= bytes.size(); at += kBarBytes) {
    std::uint32_t date = 0;
    std::memcpy(&date, bytes.constData() + at, sizeof date);
    if (start != kWholeRange && (date < start || date > end)) continue;
    bars.append(bytes.constData() + at, kBarBytes);
  }
  return bars;
}

// A market's current-day files as a server keeps them: each record kind sized by its instruments.
std::vector<std::pair<std::string, std::string>> TodayFiles(const MaintainedMarket& market) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%hx", static_cast<unsigned short>(market.type));
  const std::string prefix = foundation::GetMarketGroupName(market.type) + "-";
  const std::size_t n = std::max<std::size_t>(market.instruments.size(), 1);
  const std::pair<const char*, std::size_t> kinds[] = {{"real", 112 * n}, {"bourseinfo", 16},   {"trend", 20 * n},
                                                       {"stockinfo", 1424 * n}, {"initinfo", 32 * n}, {"other", 24 * n},
                                                       {"cdp", 8 * n}};
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& [kind, size] : kinds) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + market.type) & 0xFF);
    files.emplace_back(prefix + kind + "." + hex, std::move(bytes));
  }
  return files;
}

}  // namespace

std::vector<std::string> AnswerDataMaintain(std::span<const std::byte> request,
                                            const std::vector<MaintainedMarket>& markets) {
  platform::ByteReader reader(request);
  std::uint16_t operation = 0;
  std::uint32_t kind = 0, start = 0, end = 0, count = 0;
  std::uint16_t multiplier = 0;
  reader.Seek(20);
  reader.ReadU16LE(operation);
  reader.ReadU32LE(kind);
  reader.ReadU32LE(start);
  reader.ReadU32LE(end);
  reader.Seek(40);
  reader.ReadU16LE(multiplier);
  reader.ReadU32LE(count);
  if (!reader.Ok() || count > kMaxMaintainCodes || count > (request.size() - kRequestCodesAt) / 8) return {};

  std::vector<std::string> answers;
  if (operation == kListOperation) {
    platform::ByteWriter list = Head(0, {}, kListOperation);
    list.WriteZeros(4);
    list.WriteU32LE(static_cast<std::uint32_t>(markets.size()));
    for (const MaintainedMarket& market : markets) {
      list.WriteU16LE(market.type);
      list.WriteGbkText(market.name, 64);
    }
    answers.push_back(list.ToString());
    return answers;
  }
  if (operation == kTodayOperation) {
    // The current-day files of every market asked for, each as a whole file answer.
    for (std::uint32_t i = 0; i < count; ++i) {
      foundation::StockCode code;
      foundation::ReadStockCode(reader, code);
      for (const MaintainedMarket& market : markets) {
        if (market.type != code.marketType || code.code[0] != '\0') continue;
        for (const auto& [name, bytes] : TodayFiles(market)) {
          platform::ByteWriter answer = Head(0, {}, kTodayOperation);
          answer.WriteZeros(4);
          answer.WriteU32LE(static_cast<std::uint32_t>(bytes.size()));
          answer.WriteGbkText(name, kFileNameBytes);
          answer.WriteBytes(bytes);
          answers.push_back(answer.ToString());
        }
      }
    }
  }
  if (operation == kDownloadOperation || operation == kDeleteOperation) {
    std::vector<foundation::StockCode> codes;
    for (std::uint32_t i = 0; i < count; ++i) {
      foundation::StockCode code;
      foundation::ReadStockCode(reader, code);
      if (code.code[0] != '\0') {
        codes.push_back(code);
        continue;
      }
      // A whole market: every instrument the server lists in it.
      for (const MaintainedMarket& market : markets) {
        if (market.type == code.marketType) codes.insert(codes.end(), market.instruments.begin(), market.instruments.end());
      }
    }
    for (const foundation::StockCode& code : codes) {
      if (operation == kDeleteOperation) {
        // Acknowledged per instrument; the test server's store stays as it is.
        platform::ByteWriter deleted = Head(0, code, kDeleteOperation);
        deleted.WriteZeros(2);
        answers.push_back(deleted.ToString());
        continue;
      }
      const std::string bars = StoredBars(code, kind, multiplier, start, end);
      if (bars.empty()) continue;
      platform::ByteWriter answer = Head(multiplier, code, 1);
      answer.WriteU16LE(static_cast<std::uint16_t>(kind));
      answer.WriteU16LE(0);
      answer.WriteU32LE(static_cast<std::uint32_t>(bars.size()));
      answer.WriteBytes(bars);
      answers.push_back(answer.ToString());
    }
  }
  // The closing answer is a whole 20-byte head.
  platform::ByteWriter finished = Head(0, {}, kFinishedSubCode);
  finished.WriteZeros(2);
  answers.push_back(finished.ToString());
  return answers;
}

std::vector<std::string> AnswerPushedData(std::span<const std::byte> request) {
  constexpr std::size_t kWrappedAt = 20;
  constexpr std::size_t kFrameBytes = 28;
  platform::ByteReader reader(request);
  std::uint16_t type = 0;
  if (request.size() < kFrameBytes + 18 || !reader.ReadU16LE(type) || type != kPushedDataType) return {};
  const std::span<const std::byte> wrapped = request.subspan(kWrappedAt, request.size() - kFrameBytes);
  platform::ByteReader inner(wrapped);
  std::uint16_t innerType = 0;
  std::int16_t subCode = 0;
  inner.ReadU16LE(innerType);
  inner.Seek(16);
  inner.ReadI16LE(subCode);
  if (!inner.Ok() || innerType != kDataMaintainType) return {};
  const foundation::StockCode code = foundation::StockCode::FromBytes(wrapped.subspan(8).first<8>());
  switch (subCode) {
    case 1:
    case 8: {
      platform::ByteWriter progress = Head(0, code, 1);
      progress.WriteZeros(10);
      return {progress.ToString()};
    }
    case kListOperation: {
      platform::ByteWriter progress = Head(0, {}, 4);
      progress.WriteZeros(8);
      std::string text = "\xCA\xD0\xB3\xA1\xC1\xD0\xB1\xED";  // "市场列表" in GBK
      text.resize(256, '\0');
      progress.WriteBytes(std::string_view(text));
      return {progress.ToString()};
    }
    case kFinishedSubCode: {
      platform::ByteWriter finished = Head(0, {}, kFinishedSubCode);
      finished.WriteZeros(10);
      constexpr std::int32_t kTextWidth = 32;
      constexpr std::int32_t kSkipWidth = 4;
      platform::ByteWriter table;
      table.WriteU16LE(0x0C03);
      table.WriteU16LE(0);
      table.WriteI32LE(2);
      table.WriteI32LE(0);
      table.WriteI32LE(kTextWidth);
      table.WriteI32LE(kSkipWidth);
      table.WriteZeros(8);
      const std::pair<std::int32_t, std::string> rows[] = {{1, " quoteserver "}, {2, "datamaint"}};
      for (const auto& [number, name] : rows) {
        std::string field = name;
        field.resize(kTextWidth, '\0');
        table.WriteI32LE(number);
        table.WriteBytes(std::string_view(field));
        table.WriteZeros(kSkipWidth);
      }
      const std::string notice = "\xB2\xB9\xCA\xFD\xBE\xDD\xCD\xEA\xB3\xC9";  // "补数据完成" in GBK
      platform::ByteWriter text;
      text.WriteU16LE(0x0104);
      text.WriteZeros(14);
      text.WriteI32LE(static_cast<std::int32_t>(notice.size()));
      text.WriteBytes(std::string_view(notice));
      return {finished.ToString(), table.ToString(), text.ToString()};
    }
    default: return {};
  }
}

}  // namespace quoteserver
