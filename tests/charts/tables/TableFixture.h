#pragma once
// The fixture of the text-table tests: a one-year sample program folder served by the test quote
// server's answers (the local store behind them), a main host, and builders of answer packets
// and answer events with the current request tag.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/tables/CDrawRTable.h"
#include "childframe/RequestTag.h"
#include "foundation/PacketTypes.h"
#include "marketdata/FinanceData.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "platform/ByteWriter.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"

namespace tabletest {

inline const foundation::StockCode kShare{0x1101, "600000"};
inline const foundation::StockCode kIndex{0x1100, "000001"};

inline std::span<const std::byte> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// A complete answer event over the bytes (all of them received).
inline CommEvent Event(const std::string& bytes) {
  CommEvent e;
  e.code = comm_event::kAnswer;
  e.state = comm_event::kAnswerComplete;
  e.totalLength = static_cast<std::int32_t>(bytes.size());
  e.receivedLength = e.totalLength;
  e.answer = reinterpret_cast<const std::byte*>(bytes.data());
  return e;
}

// An answer head with the current tag, the key and the code, then the body.
inline std::string Answer(std::uint16_t type, std::uint32_t key, const foundation::StockCode& code,
                          const std::string& body) {
  platform::ByteWriter writer;
  foundation::RequestHeader head;
  head.type = type;
  head.tag = childframe::AdvanceRequestTag(0);
  head.key = key;
  head.code = code;
  head.Write(writer);
  const std::vector<std::byte> bytes = writer.TakeBytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) + body;
}

inline void PutI32(std::string& bytes, std::size_t offset, std::int32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  std::memcpy(bytes.data() + offset, &value, 4);
}
inline void PutI16(std::string& bytes, std::size_t offset, std::int16_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2);
  std::memcpy(bytes.data() + offset, &value, 2);
}
inline void PutF32(std::string& bytes, std::size_t offset, float value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4);
  std::memcpy(bytes.data() + offset, &value, 4);
}

// One 24-byte trade.
inline std::string Trade(std::int16_t time, std::uint8_t mark, std::int32_t price, std::uint32_t volume,
                         std::int32_t bid, std::int32_t ask, std::uint32_t count) {
  std::string t(24, '\0');
  PutI16(t, 0, time);
  t[2] = static_cast<char>(mark);
  PutI32(t, 4, price);
  PutI32(t, 8, static_cast<std::int32_t>(volume));
  PutI32(t, 12, bid);
  PutI32(t, 16, ask);
  PutI32(t, 20, static_cast<std::int32_t>(count));
  return t;
}

inline std::string AsString(const childframe::RequestBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), buffer.size());
}

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::GetSysConfig()->LoadDefaults();
    sampledata::SampleOptions options;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleData(options, nullptr, &error)) << error;
    marketdata::DestroyAllTables();
    ASSERT_TRUE(quoteserver::ServeProgramFolder(m_server, testsupport::ProgramFolder(), &error)) << error;
    m_host = std::make_unique<settings::CMainHost>();
  }
  void TearDown() override {
    m_host.reset();
    marketdata::ReleaseMarketStores();
    marketdata::ReleaseCurrentFinance(true);
    marketdata::DestroyAllTables();
  }

  static foundation::CStockRecord Record(const foundation::StockCode& code) {
    const foundation::CStockRecord* found = marketdata::FindStockOrDefault(&code);
    foundation::CStockRecord record;
    if (found != nullptr) record.CopyFrom(found);
    return record;
  }

  // The test quote server's answers to a request.
  std::vector<std::string> Ask(const std::string& request) {
    std::vector<foundation::StockCode> watch;
    return m_server.Answer(Bytes(request), watch);
  }

  // A 20-byte request head and body, as a table's key would carry it.
  static std::string Request(std::uint16_t type, std::uint32_t key, const foundation::StockCode& code,
                             std::int16_t count, const std::string& body) {
    platform::ByteWriter writer;
    foundation::RequestHeader head;
    head.type = type;
    head.tag = childframe::AdvanceRequestTag(0);
    head.kindByte = 4;
    head.key = key;
    head.code = code;
    head.count = count;
    head.Write(writer);
    const std::vector<std::byte> bytes = writer.TakeBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()) + body;
  }
  static std::string CodeBody(const foundation::StockCode& code) {
    const auto bytes = code.ToBytes();
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // Offers every answer of the server to the request to the table.
  void Serve(charts::CDrawRTable& table, const std::string& request) {
    for (const std::string& answer : Ask(request)) {
      const CommEvent event = Event(answer);
      table.OnCommData(&event, nullptr);
    }
  }
  std::string RealTimeRequest(charts::CDrawRTable& table) {
    childframe::StockItemList items;
    return AsString(table.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items));
  }

  static std::string Cell(const charts::CDrawRTable& table, int column, int row) {
    std::string text;
    table.GetCellTextAt(column, row, text);
    return text;
  }

  // Paints the table on an image of its own size (plus a margin), black unless given, and saves
  // it under table-pictures/ in the working folder.
  static QImage Paint(charts::CDrawRTable& table, const char* name, const QColor& background = Qt::black) {
    const QRect rect = table.GetObjectRect();
    QImage image(rect.right() + 8, rect.bottom() + 8, QImage::Format_RGB32);
    image.fill(background);
    {
      QPainter painter(&image);
      charts::CChartDC dc(painter);
      table.OnDraw(dc, QRect());
    }
    const QString folder = QDir::currentPath() + QStringLiteral("/table-pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name)));
    return image;
  }

  quoteserver::QuoteAnswers m_server;
  std::unique_ptr<settings::CMainHost> m_host;
};

}  // namespace tabletest
