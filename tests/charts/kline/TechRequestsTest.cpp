// The request packets of the technical-analysis cut against their recorded bytes, and the reading
// of its answers within the bytes received.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "charts/kline/TechRequests.h"
#include "platform/ByteWriter.h"
#include "tests/support/TestFolder.h"

namespace charts {
namespace {

using foundation::StockCode;

std::string Golden(const char* name) {
  return testsupport::ReadFile(testsupport::SourceDir() + "/tests/charts/kline/requests/" + name);
}

std::string Text(const childframe::RequestBuffer& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST(TechRequests, PacketsMatchTheirRecordedBytes) {
  const StockCode share(0x1101, "600000");
  PeriodBlock block;
  block.units = 1;
  block.kind = kBaseDay;
  block.wanted = 10;
  PrepareMainBlock(block, share, std::nullopt);
  const StockCode futures(0x4101, "IF2412");
  const std::vector<StockCode> referred = {StockCode(0x1100, "000001"), StockCode(0x1201, "000002"),
                                           StockCode(0x1200, "000001")};
  const std::vector<ReferencedEntry> entries = {{referred[0], 7}, {referred[1], 9}};
  struct Case {
    const char* file;
    childframe::RequestBuffer bytes;
  };
  const Case cases[] = {
      {"kline-day.bin", BuildKLineRequest(5, 0x11223344, share, block, kKLineFlagBase | kKLineFlagForward)},
      {"own-code-futures.bin", BuildOwnCodeListRequest(5, &futures)},
      {"own-code-stock.bin", BuildOwnCodeListRequest(5, nullptr)},
      {"referenced-list.bin", BuildReferencedListRequest(5, referred)},
      {"reference-data.bin", BuildReferenceDataRequest(5, share, entries)},
  };
  for (const Case& c : cases) {
    const std::string golden = Golden(c.file);
    ASSERT_FALSE(golden.empty()) << c.file;
    EXPECT_EQ(Text(c.bytes), golden) << c.file;
  }
}

TEST(TechRequests, MainBlockCounts) {
  struct Case {
    std::int32_t start;
    std::uint16_t wanted;
    std::optional<int> missing;
    std::int32_t startAfter;
    std::uint16_t wantedAfter;
  };
  const Case cases[] = {
      {0, 50, std::nullopt, 0, 300},   // a first request asks for at least 300 bars
      {-1, 50, 900, 0, 900},           // the main pane's missing bars
      {-1, 50, 40000, 0, 32000},
      {120, 10, 900, 120, 80},         // later pages: never below 80 when under 30
      {120, 200, std::nullopt, 120, 200},
  };
  for (const Case& c : cases) {
    PeriodBlock block;
    block.carriedOption = c.start;
    block.wanted = c.wanted;
    PrepareMainBlock(block, StockCode(0x1101, "600000"), c.missing);
    EXPECT_EQ(block.carriedOption, c.startAfter) << c.start << "/" << c.wanted;
    EXPECT_EQ(block.wanted, c.wantedAfter) << c.start << "/" << c.wanted;
    EXPECT_EQ(block.code, StockCode(0x1101, "600000"));
  }
}

std::vector<std::byte> BarAnswer(std::uint16_t type, std::int32_t count, int records) {
  platform::ByteWriter writer;
  writer.WriteU16LE(type);
  writer.WriteU16LE(7);
  writer.WriteU32LE(99);
  foundation::WriteStockCode(writer, StockCode(0x1101, "600000"));
  writer.WriteI32LE(count);
  if (type == 0x0E07 || type == 0x040D) {
    writer.WriteI32LE(1718000000);
    writer.WriteI32LE(250);
    writer.WriteZeros(4);
  } else if (type == 0x0409) {
    writer.WriteI32LE(250);
  }
  for (int i = 0; i < records; ++i) {
    writer.WriteU32LE(20240601 + static_cast<std::uint32_t>(i));
    for (int field = 0; field < 7; ++field) writer.WriteI32LE(100 + field);
  }
  return writer.TakeBytes();
}

TEST(TechRequests, BarAnswersAreReadWholeOrNotAtAll) {
  for (const std::uint16_t type : {std::uint16_t{0x0402}, std::uint16_t{0x0409}, std::uint16_t{0x0E07}}) {
    const std::vector<std::byte> answer = BarAnswer(type, 3, 3);
    const auto read = ReadKLineAnswer(answer, 0x0800u);
    ASSERT_TRUE(read) << type;
    ASSERT_EQ(read->bars.size(), 3u);
    EXPECT_EQ(read->bars[2].date, 20240603u);
    EXPECT_EQ(read->bars[2].close, 103);
    EXPECT_EQ(read->bars[2].flags, 0x0800u);
    EXPECT_EQ(read->bars[2].attachment, 0u);
    EXPECT_EQ(read->start.has_value(), type != 0x0402);
    if (type == 0x0E07) EXPECT_EQ(read->time, 1718000000);
    // Every cut prefix is refused whole, and so is a count beyond the records or below zero.
    for (std::size_t cut = 0; cut < answer.size(); ++cut) {
      EXPECT_FALSE(ReadKLineAnswer(std::span(answer).first(cut), 0)) << type << " cut at " << cut;
    }
    EXPECT_FALSE(ReadKLineAnswer(BarAnswer(type, 4, 3), 0)) << type;
    EXPECT_FALSE(ReadKLineAnswer(BarAnswer(type, -1, 3), 0)) << type;
  }
  EXPECT_FALSE(ReadKLineAnswer(BarAnswer(0x0A01, 0, 0), 0));
}

TEST(TechRequests, LiveListsAreReadWithinTheirBytes) {
  platform::ByteWriter quotes;
  quotes.WriteU16LE(0x0A10);
  quotes.WriteZeros(14);
  quotes.WriteI32LE(2);
  for (int i = 0; i < 2; ++i) {
    quotes.WriteU16LE(static_cast<std::uint16_t>(10 + i));
    quotes.WriteU16LE(3);
    quotes.WriteI32LE(1718000000 + i);
    quotes.WriteI32LE(1);
    quotes.WriteI32LE(2);
    quotes.WriteI32LE(3);
  }
  const std::vector<std::byte> bytes = quotes.TakeBytes();
  const auto read = ReadListQuotes(bytes);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[1].first, 11);
  EXPECT_EQ((*read)[1].time, 1718000001);
  EXPECT_EQ((*read)[1].values[2], 3);
  EXPECT_FALSE(ReadListQuotes(std::span(bytes).first(bytes.size() - 1)));

  std::vector<std::byte> ticks(20 + 124, std::byte{0});
  ticks[16] = std::byte{1};
  ticks[24] = std::byte{0x2A};
  ASSERT_TRUE(ReadTickTimes(ticks));
  EXPECT_EQ(ReadTickTimes(ticks)->front(), 0x2A);
  EXPECT_FALSE(ReadTickTimes(std::span(ticks).first(100)));
}

}  // namespace
}  // namespace charts
