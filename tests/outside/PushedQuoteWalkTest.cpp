#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/ByteReader.h"
#include "platform/ByteWriter.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace quoteserver {
namespace {

// The store row a walk starts from: the day's open, high, low, latest price, volume (shares) and
// amount (yuan) as the snapshot holds them, with the previous close at 24.
struct WalkStartRow {
  foundation::StockCode code;
  std::int32_t previousClose, open, high, low, latest;
  std::uint32_t volume;
  float amount;
};

// The real-time rows (0x0201) of the requested codes, each from its row of the table.
std::string WalkRowsAnswer(std::span<const std::byte> request, const std::vector<WalkStartRow>& table) {
  platform::ByteReader reader(request);
  std::int16_t count = 0;
  reader.Seek(16);
  reader.ReadI16LE(count);
  reader.Seek(20);
  platform::ByteWriter writer;
  writer.WriteBytes(request.first(16));
  writer.Seek(0);
  writer.WriteU16LE(0x0201);
  writer.Seek(16);
  writer.WriteI32LE(count);
  for (int n = 0; n < count; ++n) {
    foundation::StockCode code;
    foundation::ReadStockCode(reader, code);
    const auto row = std::find_if(table.begin(), table.end(), [&](const WalkStartRow& r) { return r.code == code; });
    const std::size_t start = writer.Size();
    foundation::WriteStockCode(writer, code);
    writer.WriteZeros(16);
    writer.WriteI32LE(row->previousClose);
    writer.WriteZeros(4);
    writer.WriteI32LE(row->open);
    writer.WriteI32LE(row->high);
    writer.WriteI32LE(row->low);
    writer.WriteI32LE(row->latest);
    writer.WriteU32LE(row->volume);
    writer.WriteF32LE(row->amount);
    writer.WriteZeros(RealTimeRowBytes(code.marketType) - (writer.Size() - start));
  }
  return writer.ToString();
}

struct WalkedRow {
  std::int32_t open = 0, high = 0, low = 0, price = 0;
  std::uint32_t volume = 0;
  float amount = 0;
};

WalkedRow ReadWalkedRow(const std::string& list, std::size_t row) {
  platform::ByteReader reader(list);
  WalkedRow out;
  reader.Seek(20 + row * RealTimeRowBytes(0x1101) + 32);
  reader.ReadI32LE(out.open);
  reader.ReadI32LE(out.high);
  reader.ReadI32LE(out.low);
  reader.ReadI32LE(out.price);
  reader.ReadU32LE(out.volume);
  reader.ReadF32LE(out.amount);
  return out;
}

// Pushed rows stay a day's quote: the price on the security's tick and within the day's high and
// low, which only widen, and an amount that grows with the volume at the price traded.
TEST(PushedQuoteWalkTest, PushedRowsKeepTheirDayRangeTickAndAmount) {
  const std::vector<WalkStartRow> table = {
      // A share: a cent tick, a narrow day range the walk leaves on both sides.
      {foundation::StockCode(0x1101, "600002"), 17030, 17080, 17340, 16820, 16900, 10376200, 177'947'000.0F},
      // B share: a thousandth tick.
      {foundation::StockCode(0x1102, "900901"), 27339, 27400, 27500, 27300, 27350, 500000, 13'675'000.0F},
      // No snapshot yet: open, high and low come from the walk itself.
      {foundation::StockCode(0x1101, "600003"), 27490, 0, 0, 0, 0, 0, 0.0F},
  };
  QuoteAnswers answers;
  answers.SetAnswerer([&table](std::span<const std::byte> request) -> std::vector<std::string> {
    return {WalkRowsAnswer(request, table)};
  });
  answers.SetCodeListRowsFromAnswerer(true);
  std::vector<foundation::StockCode> watch;
  for (const WalkStartRow& row : table) watch.push_back(row.code);

  std::vector<WalkedRow> last(table.size());
  for (std::size_t n = 0; n < table.size(); ++n) {
    last[n] = {table[n].open, table[n].high, table[n].low, table[n].latest, table[n].volume, table[n].amount};
  }
  bool leftTheStoredRange = false;
  for (std::int32_t sequence = 1; sequence <= 90; ++sequence) {
    const std::string list = answers.DataList(watch, sequence);
    ASSERT_EQ(list.size(), 20 + 3 * RealTimeRowBytes(0x1101));
    for (std::size_t n = 0; n < table.size(); ++n) {
      SCOPED_TRACE(table[n].code.GetCodeText() + " at " + std::to_string(sequence));
      const WalkedRow row = ReadWalkedRow(list, n);
      const std::int32_t tick = n == 1 ? 1 : 10;
      EXPECT_EQ(row.price % tick, 0);
      EXPECT_NEAR(row.price, table[n].previousClose, table[n].previousClose / 50 + tick);
      EXPECT_GT(row.open, 0);
      EXPECT_LE(row.low, row.price);
      EXPECT_GE(row.high, row.price);
      EXPECT_LE(row.low, row.open);
      EXPECT_GE(row.high, row.open);
      // The range never narrows from one push to the next, nor below the stored one.
      if (last[n].high > 0) {
        EXPECT_GE(row.high, last[n].high);
        EXPECT_LE(row.low, last[n].low);
      }
      if (table[n].high > 0 && (row.high > table[n].high || row.low < table[n].low)) leftTheStoredRange = true;
      EXPECT_GE(row.volume, last[n].volume);
      // The amount grows by what the new volume cost at prices of the day's range.
      const double added = static_cast<double>(row.volume - table[n].volume);
      EXPECT_GE(row.amount - table[n].amount, added * row.low / 1000.0 * 0.999 - 1);
      EXPECT_LE(row.amount - table[n].amount, added * row.high / 1000.0 * 1.001 + 1);
      if (sequence > 1 && row.volume > last[n].volume) EXPECT_GT(row.amount, last[n].amount);
      last[n] = row;
    }
  }
  EXPECT_TRUE(leftTheStoredRange);
}

}  // namespace
}  // namespace quoteserver
