#pragma once
// Builders of the answers the news bar reads, and a host window that records what the bar asks.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "childframe/HostCommandState.h"
#include "foundation/CStockRecord.h"
#include "foundation/InfoFiles.h"
#include "frame/RegisteredMessages.h"
#include "info/newsbar/CDynNewsBar.h"
#include "platform/ByteWriter.h"
#include "platform/Window.h"
#include "settings/CurrentStock.h"

namespace newsbartest {

inline std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span<const char>(text)); }

// A 256-byte information item with a date, a time and a title.
inline foundation::InfoRecord InfoItem(std::uint32_t date, std::uint32_t time, const std::string& title) {
  platform::ByteWriter writer;
  writer.WriteZeros(3);
  writer.WriteU32LE(date);
  writer.WriteU32LE(time);
  writer.WriteGbkText(title, 64);
  writer.WriteZeros(foundation::kInfoRecordBytes - 75);
  foundation::InfoRecord record{};
  const std::string bytes = writer.ToString();
  std::memcpy(record.data(), bytes.data(), record.size());
  return record;
}

// A complete notice answer: type 0x0502, key 0x0502, a code, the intraday path entry, the items.
inline std::string NoticeAnswer(const std::vector<foundation::InfoRecord>& items, std::uint32_t key = 0x0502,
                                const std::string& entry = "%s分时资讯路径;p;k") {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0502);
  writer.WriteZeros(2);
  writer.WriteU32LE(key);
  writer.WriteBytes(std::string_view("\x01\x11" "600000", 8));
  writer.Seek(32);
  writer.WriteGbkText(entry, 128);
  writer.Seek(416);
  writer.WriteI32LE(static_cast<std::int32_t>(items.size() * foundation::kInfoRecordBytes));
  for (const foundation::InfoRecord& item : items) writer.WriteBytes(std::span<const std::byte>(item));
  return writer.ToString();
}

// One stock real-time record (head and a 112-byte body).
struct QuoteFields {
  foundation::StockCode code;
  std::int32_t lastVolume = 0, outer = 0, inner = 0;
  std::int32_t open = 0, high = 0, low = 0, price = 0;
  std::uint32_t totalVolume = 0;
  float amount = 0;
  std::int32_t bid[5][2] = {};
  std::int32_t ask[5][2] = {};
  std::int32_t lot = 0;
};

inline void WriteQuoteRecord(platform::ByteWriter& writer, const QuoteFields& q) {
  const auto code = q.code.ToBytes();
  writer.WriteBytes(std::span<const std::byte>(code));
  writer.WriteZeros(4);
  writer.WriteI32LE(q.lastVolume);
  writer.WriteI32LE(q.outer);
  writer.WriteI32LE(q.inner);
  writer.WriteZeros(8);
  writer.WriteI32LE(q.open);
  writer.WriteI32LE(q.high);
  writer.WriteI32LE(q.low);
  writer.WriteI32LE(q.price);
  writer.WriteU32LE(q.totalVolume);
  writer.WriteF32LE(q.amount);
  for (const auto& level : q.bid) {
    writer.WriteI32LE(level[0]);
    writer.WriteI32LE(level[1]);
  }
  for (const auto& level : q.ask) {
    writer.WriteI32LE(level[0]);
    writer.WriteI32LE(level[1]);
  }
  writer.WriteI32LE(q.lot);
  writer.WriteZeros(4);
}

inline std::string QuoteAnswer(std::uint16_t type, const std::vector<QuoteFields>& records, std::int32_t count = -1) {
  platform::ByteWriter writer;
  writer.WriteU16LE(type);
  writer.WriteZeros(14);
  writer.WriteI32LE(count >= 0 ? count : static_cast<std::int32_t>(records.size()));
  for (const QuoteFields& q : records) WriteQuoteRecord(writer, q);
  return writer.ToString();
}

inline foundation::StockCode StockA() { return foundation::StockCode(0x1101, "600000"); }
inline foundation::StockCode StockB() { return foundation::StockCode(0x1101, "600001"); }

// The host window of the bars: fills sectors with its own stocks, answers price units and
// decimals, and records the rest.
class RecordingHost : public platform::Window {
 public:
  RecordingHost() {
    for (const auto& [code, name, close] : {std::tuple{StockA(), "浦发银行", 1000}, std::tuple{StockB(), "白云机场", 2000}}) {
      auto stock = std::make_unique<foundation::CStockRecord>();
      stock->SetCode(code);
      stock->SetName(name);
      stock->SetPreviousClose(close);
      stocks.push_back(std::move(stock));
    }
  }
  std::vector<std::unique_ptr<foundation::CStockRecord>> stocks;
  std::vector<platform::WParam> compileData;
  std::vector<std::string> addresses;
  std::vector<foundation::StockCode> shown;
  std::string lastSector;
  int priceUnit = 100;
  int decimals = 2;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message == frame::CompileDataMessage()) {
      compileData.push_back(wParam);
      if (wParam == newsbar::host_request::kFillSector) {
        auto* query = reinterpret_cast<childframe::SectorMembersQuery*>(lParam);
        lastSector = query->name;
        for (auto& stock : stocks) query->members->push_back(stock.get());
        return static_cast<platform::LResult>(stocks.size());
      }
      if (wParam == newsbar::host_request::kPriceUnit) return priceUnit;
      if (wParam == newsbar::host_request::kPriceDecimals) return decimals;
      return 0;
    }
    if (message == frame::CompileDragDataMessage()) {
      if (wParam == 4107) addresses.push_back(reinterpret_cast<const settings::ViewRequestBlock*>(lParam)->text);
      if (wParam == 0x1000) shown.push_back(reinterpret_cast<const settings::CodeRecord*>(lParam)->code);
      return 1;
    }
    return platform::Window::OnMessage(message, wParam, lParam);
  }
};

}  // namespace newsbartest
