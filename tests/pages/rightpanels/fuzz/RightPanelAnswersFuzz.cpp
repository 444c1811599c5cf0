// The answers and real-time records the right-hand panels read come from the servers: the trade
// answers 0x0602, 0x0607 and 0x0608, the limit prices 0x0207, the day's statistics 0x0606 and the
// records of a data list 0x0A01, each cut at every length (and with any record count, 2^31
// included), must be read within the bytes received. Byte 0 chooses the reader and the market of
// the instrument; the rest is the answer or record.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pages/rightpanels/RightPanelTexts.h"

namespace {

using namespace pages::rightpanels;

constexpr foundation::MarketType kMarkets[] = {0x1101, 0x2101, 0x2103, 0x4101, 0x5101, 0x8100};

void Read(std::uint8_t choice, std::span<const std::byte> bytes) {
  TickContext context;
  context.type = kMarkets[(choice >> 3) % std::size(kMarkets)];
  context.priceUnit = (choice & 0x40) != 0 ? 1000 : 100;
  context.decimals = (choice & 0x40) != 0 ? 3 : 2;
  context.previousClose = 1000;
  context.lot = (choice & 0x80) != 0 ? 0 : 100;
  std::int32_t interest = 0;
  switch (choice & 0x7) {
    case 0:
    case 1:
    case 2: {
      const std::uint16_t type = (choice & 0x7) == 0   ? kStockTicksRequest
                                 : (choice & 0x7) == 1 ? kHKTicksRequest
                                                       : kFuturesTicksRequest;
      const std::vector<Bytes> records = TickRecords(bytes, type);
      for (const Bytes record : records) {
        if (record.data() < bytes.data() || record.data() + record.size() > bytes.data() + bytes.size()) __builtin_trap();
      }
      TickRowsOfAnswer(type, records, context, interest);
      return;
    }
    case 3: {
      std::int32_t upper = 0;
      std::int32_t lower = 0;
      ReadLimitPrices(bytes, upper, lower);
      return;
    }
    case 4: {
      DayStatistics stats;
      if (ReadDayStatistics(bytes, stats)) {
        ValueContext value;
        value.capital = static_cast<double>(choice);
        value.earnings = 0.5;
        ValueRows(stats, value);
      }
      return;
    }
    default: {
      TickRow row;
      TickRowOfPush(bytes, context, interest, row);
      return;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  // Each prefix of the answer is read from a buffer of its own length.
  const std::size_t length = std::min<std::size_t>(size - 1, 1024);
  for (std::size_t n = 0; n <= length; ++n) {
    std::vector<std::byte> copy(n);
    std::copy_n(reinterpret_cast<const std::byte*>(data + 1), n, copy.data());
    Read(choice, copy);
  }
  return 0;
}
