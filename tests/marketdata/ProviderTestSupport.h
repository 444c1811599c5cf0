#pragma once
// Helpers of the local provider tests: a program folder with the sample data loaded (code tables,
// snapshot stores, finance), a provider whose answers are recorded, and request builders.

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/PacketTypes.h"
#include "marketdata/CLocalDataProvider.h"
#include "marketdata/CMarketTable.h"
#include "marketdata/StockFiles.h"
#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/sampledata/SampleData.h"

#include "tests/marketdata/StoreTestSupport.h"

class ProviderTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    ASSERT_TRUE(WriteKeptSampleData("provider", options));
    DestroyAllTables();
    ResetStore();
    LoadPinyinAbbreviations();
    LoadStockFiles("");
    // Shanghai, Shenzhen, Hong Kong with its stock and index options, futures and forex.
    ASSERT_EQ(OpenAllMarketStores(), 9);
    LoadCurrentFinance("");
    m_provider.SetAnswerSink([this](const CommEvent& event) {
      m_events.push_back({event.handle, event.state, event.totalLength, event.receivedLength});
      if (event.state == comm_event::kAnswerComplete && event.answer != nullptr) {
        m_answers.emplace_back(event.answer, event.answer + event.receivedLength);
      }
    });
  }

  struct EventSeen {
    std::int32_t handle, state, total, received;
  };

  // A request: head with type, code and count, then the body.
  static std::vector<std::byte> Request(std::uint16_t type, const StockCode& code, std::int16_t count,
                                        const std::vector<std::byte>& body, std::uint32_t key = 0x01020304) {
    platform::ByteWriter writer;
    foundation::RequestHeader head;
    head.type = type;
    head.tag = 9;
    head.kindByte = 4;
    head.key = key;
    head.code = code;
    head.count = count;
    head.Write(writer);
    if (!body.empty()) writer.WriteBytes(body);
    return writer.TakeBytes();
  }

  // A request whose body starts with the code and is `bodyBytes` long (count negative).
  static std::vector<std::byte> CodeRequest(std::uint16_t type, const StockCode& code, std::size_t bodyBytes = 8) {
    std::vector<std::byte> body(bodyBytes);
    platform::ByteWriter writer(body);
    foundation::WriteStockCode(writer, code);
    return Request(type, code, static_cast<std::int16_t>(-static_cast<int>(bodyBytes)), body);
  }

  static std::vector<std::byte> BarRequest(std::uint16_t type, const StockCode& code, std::uint16_t kind,
                                           std::uint16_t skip, std::uint16_t wanted, std::int16_t units = 1) {
    foundation::BarRequestBody body;
    body.units = units;
    body.skip = skip;
    body.wanted = wanted;
    body.kind = static_cast<std::int16_t>(kind);
    body.code = code;
    platform::ByteWriter writer;
    body.Write(writer);
    std::vector<std::byte> bytes = writer.TakeBytes();
    return Request(type, code, 3, bytes);
  }

  static bool Same(std::span<const std::byte> a, std::span<const std::byte> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
  }
  // The answer echoes the request's bytes 2 to 15 (type aside).
  static bool EchoesHead(std::span<const std::byte> answer, std::span<const std::byte> request) {
    return answer.size() >= 16 && request.size() >= 16 && Same(answer.subspan(2, 14), request.subspan(2, 14));
  }

  static std::array<std::byte, kSnapshotRecordBytes> Snapshot(const StockCode& code) {
    std::array<std::byte, kSnapshotRecordBytes> record{};
    EXPECT_TRUE(ReadStockSnapshot(code, record));
    return record;
  }

  void Clear() {
    m_events.clear();
    m_answers.clear();
  }

  inline static const StockCode kShanghaiShare{0x1101, "600000"};
  inline static const StockCode kShenzhenShare{0x1201, "000001"};
  inline static const StockCode kShanghaiIndex{0x1100, "000001"};

  CLocalDataProvider m_provider;
  std::vector<EventSeen> m_events;
  std::vector<std::vector<std::byte>> m_answers;
};
