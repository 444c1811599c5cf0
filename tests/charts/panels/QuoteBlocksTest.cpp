// Where the quote tables find the trade block and now-data of their instrument in each answer,
// on live and history pages, and that a short answer gives nothing.

#include <gtest/gtest.h>

#include <vector>

#include "charts/panels/PanelQuoteAnswers.h"
#include "charts/tables/TableHistory.h"
#include "platform/ByteWriter.h"

namespace {

TEST(QuoteBlocksTest, EachAnswerTypeHasItsBlocksOnItsKindOfPage) {
  const foundation::StockCode code(0x1101, "600000");
  const struct {
    std::uint16_t type;
    bool history;
    bool taken;
    std::size_t tradeAt;
    std::size_t nowAt;
  } cases[] = {{0x0201, false, true, 28, 52},  {0x0201, true, false, 0, 0},   {0x0301, false, true, 20, 44},
               {0x0E06, false, true, 20, 44},  {0x0305, false, true, 16, 40}, {0x0305, true, false, 0, 0},
               {0x0304, true, true, 0, 24},    {0x0309, false, false, 0, 0},  {0x0A01, false, false, 0, 0}};
  for (const auto& c : cases) {
    std::vector<std::byte> answer(200);
    platform::ByteWriter writer(answer);
    writer.WriteU16LE(c.type);
    writer.Seek(16);
    writer.WriteI32LE(1);
    writer.WriteI32LE(12345);  // a history answer's previous close
    writer.Seek(136);
    writer.WriteI32LE(95);  // its minute number
    const charts::QuoteBlocks blocks = charts::FindQuoteBlocks(answer, 60, c.history, nullptr, code);
    EXPECT_EQ(blocks.taken, c.taken) << std::hex << c.type << " " << c.history;
    if (!c.taken) continue;
    EXPECT_EQ(blocks.now.data(), answer.data() + c.nowAt) << std::hex << c.type;
    EXPECT_EQ(blocks.now.size(), 60u);
    if (c.history) {
      EXPECT_EQ(blocks.reference, 12345);
      EXPECT_EQ(std::to_integer<int>(blocks.trade[0]), 95) << "the made trade block holds the minute";
      EXPECT_EQ(charts::HistoryPreviousClose(nullptr, code), 12345);
    } else {
      EXPECT_EQ(blocks.trade.data(), answer.data() + c.tradeAt) << std::hex << c.type;
    }
    // Every shorter answer than the now-data needs gives nothing.
    const std::vector<std::byte> shorter(answer.begin(), answer.begin() + static_cast<std::ptrdiff_t>(c.nowAt + 59));
    EXPECT_FALSE(charts::FindQuoteBlocks(shorter, 60, c.history, nullptr, code).taken) << std::hex << c.type;
  }
  charts::ForgetHistoryPreviousClose(nullptr);
}

}  // namespace
