#pragma once
// Test helpers of the intraday cuts: a pushed code-list answer with one index row at a minute, a
// complete answer event over answer bytes and an intraday information index answer.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "charts/model/CZQBase.h"
#include "childframe/RequestTag.h"
#include "foundation/InfoFiles.h"
#include "foundation/StockCode.h"
#include "platform/ByteWriter.h"

namespace minuterows {

// The row's fields besides its minute, price and cumulative volume.
struct RowExtras {
  std::int32_t adl = 0;
  std::int16_t leadingRatio = 0;
  std::int16_t rising = 0;
  std::int16_t falling = 0;
};

inline std::vector<std::byte> CodeListRow(const foundation::StockCode& code, int minute, std::int32_t price,
                                          std::uint32_t total, const RowExtras& extras = {}) {
  std::vector<std::byte> answer(20 + 112);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0A01);
  writer.Seek(16);
  writer.WriteI32LE(1);
  foundation::WriteStockCode(writer, code);
  writer.Seek(20 + 8);
  writer.WriteU16LE(static_cast<std::uint16_t>(minute));
  writer.Seek(20 + 32 + 12);
  writer.WriteI32LE(price);
  writer.WriteU32LE(total);
  writer.Seek(20 + 32 + 42);
  writer.WriteI16LE(extras.leadingRatio);
  writer.WriteI16LE(extras.rising);
  writer.WriteI16LE(extras.falling);
  writer.Seek(20 + 32 + 60);
  writer.WriteI32LE(extras.adl);
  return answer;
}

inline CommEvent CompleteEvent(const std::vector<std::byte>& answer) {
  CommEvent event;
  event.state = comm_event::kAnswerComplete;
  event.answer = answer.data();
  event.totalLength = static_cast<std::int32_t>(answer.size());
  return event;
}

// An intraday information index answer of the code with items at times of day (HHMMSS).
inline std::vector<std::byte> InfoAnswer(const foundation::StockCode& code,
                                  const std::vector<std::pair<std::uint32_t, std::string>>& items) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0502);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.Seek(8);
  foundation::WriteStockCode(writer, code);
  writer.Seek(32);
  writer.WriteGbkText("%s分时资讯路径;p;k", 128);
  writer.Seek(416);
  writer.WriteI32LE(static_cast<std::int32_t>(items.size() * foundation::kInfoRecordBytes));
  for (const auto& [time, title] : items) {
    foundation::InfoRecord record{};
    platform::ByteWriter item(record);
    item.Seek(3);
    item.WriteU32LE(20240105);
    item.WriteU32LE(time);
    item.WriteGbkText(title, 64);
    writer.WriteBytes(std::span<const std::byte>(record));
  }
  const std::string bytes = writer.ToString();
  std::vector<std::byte> out(bytes.size());
  std::memcpy(out.data(), bytes.data(), bytes.size());
  return out;
}

}  // namespace minuterows
