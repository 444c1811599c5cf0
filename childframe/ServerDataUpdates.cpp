#include "childframe/ServerDataUpdates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "childframe/FrameAnswerWindows.h"
#include "childframe/ServerFiles.h"
#include "foundation/AsciiText.h"
#include "foundation/CStockRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteReader.h"

namespace childframe {
namespace {

constexpr std::size_t kCountOffset = 16;
constexpr std::size_t kRecordsOffset = 20;
constexpr std::size_t kFinanceRecordBytes = 168;
constexpr std::size_t kExRightsHeadBytes = 16;
constexpr std::size_t kExRightsEventBytes = 20;
constexpr std::size_t kIndexRecordBytes = 32;
constexpr std::size_t kIndexQuoteBytes = 24;
constexpr std::size_t kMovementBytes = 24;
constexpr std::int32_t kEndMark = -1;

// The records of a counted answer that are really there: the count at 16, cut to the bytes.
std::size_t RecordsPresent(std::span<const std::byte> answer, std::size_t first, std::size_t size) {
  platform::ByteReader reader(answer);
  std::int16_t count = 0;
  if (!reader.Seek(kCountOffset) || !reader.ReadI16LE(count) || count <= 0 || answer.size() < first) {
    return 0;
  }
  return std::min(static_cast<std::size_t>(count), (answer.size() - first) / size);
}

std::string TimeText(std::int32_t seconds) {
  int h = 0, m = 0, s = 0;
  if (seconds >= 0 && seconds < 86400) {
    h = seconds / 3600;
    m = seconds / 60 % 60;
    s = seconds % 60;
  } else {
    // A calendar time: its local time of day.
    const std::time_t time = seconds;
    std::tm local{};
    localtime_r(&time, &local);
    h = local.tm_hour;
    m = local.tm_min;
    s = local.tm_sec;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
  return text;
}

}  // namespace

int ApplyFinanceUpdate(std::span<const std::byte> answer) {
  const std::size_t count = RecordsPresent(answer, kRecordsOffset, kFinanceRecordBytes);
  const bool loaded = marketdata::IsCurrentFinanceLoaded();
  int applied = 0;
  for (std::size_t i = 0; i < count; ++i) {
    platform::ByteReader reader(answer.subspan(kRecordsOffset + i * kFinanceRecordBytes, kFinanceRecordBytes));
    foundation::StockCode code;
    std::uint32_t value = 0;
    foundation::ReadStockCode(reader, code);
    reader.ReadU32LE(value);
    marketdata::FinanceRecord update;
    for (int w = 1; w < 40; ++w) reader.ReadF32LE(update.words[static_cast<std::size_t>(w)]);
    if (!reader.Ok()) break;
    if (const marketdata::FinanceRecord* known = marketdata::FindFinanceRecord(&code)) {
      update.stamp = known->stamp;  // the update replaces the fields
    } else if (loaded) {
      update.stamp = static_cast<std::int32_t>(value);
    } else {
      continue;
    }
    marketdata::SetFinanceRecord(code, update);
    ++applied;
  }
  // The date goes to "LastUpdated" only once the set is written back.
  marketdata::SaveCurrentFinance();
  if (const std::uint32_t date = GetShanghaiTableDate()) WriteLastUpdated("curfinance.fin", date);
  return applied;
}

int ApplyExRightsUpdate(std::span<const std::byte> answer) {
  platform::ByteReader head(answer);
  std::int32_t total = 0;
  head.Seek(kCountOffset);
  head.ReadI32LE(total);
  int applied = 0;
  if (head.Ok() && total > 0 && answer.size() > kRecordsOffset) {
    const std::size_t length = std::min(static_cast<std::size_t>(total), answer.size() - kRecordsOffset);
    platform::ByteReader reader(answer.subspan(kRecordsOffset, length));
    while (reader.Remaining() >= 4) {
      const std::size_t at = reader.Position();
      std::int32_t word = 0;
      reader.ReadI32LE(word);
      if (word == kEndMark) break;
      reader.Seek(at);
      std::string text;
      if (!reader.ReadGbkText(kExRightsHeadBytes, text)) break;
      const std::string codeText(foundation::TrimWhiteSpace(text.substr(0, 6)));
      const foundation::StockCode code(0, codeText);
      marketdata::ExRightsItems* items = codeText.empty() ? nullptr : marketdata::FindExRightsRecords(&code);
      bool ended = false;
      while (reader.Remaining() >= 4) {
        const std::size_t eventAt = reader.Position();
        reader.ReadI32LE(word);
        if (word == kEndMark) {
          ended = true;
          break;
        }
        reader.Seek(eventAt);
        auto item = std::make_unique<marketdata::ExRightsItem>();
        if (!marketdata::ReadExRightsEvent(reader, *item)) break;
        if (items == nullptr) continue;
        // An event that the server sends again replaces the one of its date.
        bool replaced = false;
        for (auto& existing : *items) {
          if (existing->date == item->date) {
            *existing = *item;
            replaced = true;
          }
        }
        if (!replaced) items->push_back(std::move(item));
        ++applied;
      }
      if (!ended) break;  // a group cut short ends the stream
    }
  }
  // The date goes to "LastUpdated" only once the set is written back.
  marketdata::SaveExRights();
  if (const std::uint32_t date = GetShanghaiTableDate()) WriteLastUpdated("exright.dat", date);
  return applied;
}

bool FindIndexQuote(const foundation::StockCode& code, IndexQuote& quote,
                    std::span<const std::byte> answer) {
  const std::string wanted(foundation::TrimWhiteSpace(code.GetCodeText()));
  const std::size_t count = RecordsPresent(answer, kRecordsOffset, kIndexRecordBytes);
  for (std::size_t i = 0; i < count; ++i) {
    platform::ByteReader reader(answer.subspan(kRecordsOffset + i * kIndexRecordBytes, kIndexRecordBytes));
    foundation::StockCode recordCode;
    foundation::ReadStockCode(reader, recordCode);
    if (foundation::TrimWhiteSpace(recordCode.GetCodeText()) != wanted) continue;
    IndexQuote found;
    for (std::uint32_t& v : found.values) reader.ReadU32LE(v);
    for (std::uint16_t& v : found.shorts) reader.ReadU16LE(v);
    if (!reader.Ok()) return false;
    quote = found;
    return true;
  }
  return false;
}

bool ShowIndexQuotes(std::span<const std::byte> answer, const FrameAnswerWindows& windows) {
  if (!windows.HasMainStatusWindow()) return false;
  const std::size_t count = RecordsPresent(answer, kRecordsOffset, kIndexRecordBytes);
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::byte> record = answer.subspan(kRecordsOffset + i * kIndexRecordBytes, kIndexRecordBytes);
    platform::ByteReader reader(record);
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    windows.DrawIndex(code, record.subspan(8, kIndexQuoteBytes));
  }
  windows.UpdateIndexQuotes(answer);
  return true;
}

int ListAbnormalMovements(std::span<const std::byte> answer, const FrameAnswerWindows& windows) {
  const std::size_t count = RecordsPresent(answer, kRecordsOffset, kMovementBytes);
  int listed = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::span<const std::byte> record = answer.subspan(kRecordsOffset + i * kMovementBytes, kMovementBytes);
    platform::ByteReader reader(record);
    foundation::StockCode code;
    std::uint32_t flags = 0;
    std::int32_t seconds = 0, value = 0;
    foundation::ReadStockCode(reader, code);
    reader.ReadU32LE(flags);
    reader.ReadI32LE(seconds);
    reader.ReadI32LE(value);
    const foundation::CStockRecord* stock = marketdata::FindStock(&code, false);
    if (!reader.Ok() || stock == nullptr) continue;
    MovementItem item;
    item.stock.CopyFrom(stock);
    item.condition = windows.MovementText(record);
    item.time = TimeText(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value / 1000.0);
    item.price = text;
    item.rising = value > stock->PreviousClose() ? 1 : 0;
    windows.AddMovement(item);
    ++listed;
  }
  return listed;
}

}  // namespace childframe
