// The big-order answers (0x0901: a 32-bit count at 144, 24-byte records from 148) and the server's
// pushed trade stream (0x0A01 with the key 0x0A01: a 16-bit count at 16, 20-byte records from 18)
// come from the servers; cut at every length and with any count (2^31 included) they must be read
// within the bytes received. Byte 0 chooses the reader; the rest is the packet.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pages/rightpanels/BigOrderData.h"

namespace {

using namespace pages::rightpanels;

void Read(std::uint8_t choice, std::span<const std::byte> bytes) {
  const std::vector<MassTrade> trades = (choice & 1) == 0 ? ReadMassAnswer(bytes) : ReadTradeStream(bytes);
  const std::size_t start = (choice & 1) == 0 ? kMassAnswerRecordsAt : kTradeStreamRecordsAt;
  const std::size_t record = (choice & 1) == 0 ? kMassAnswerRecordBytes : kTradeStreamRecordBytes;
  if (!trades.empty() && start + trades.size() * record > bytes.size()) __builtin_trap();
  for (const MassTrade& trade : trades) {
    MassTradeCountText(trade.trades);
    MassVolumeText(trade.volume, '+');
    InMassBand(trade.volume / 100, MassLevels{});
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0];
  const std::size_t length = std::min<std::size_t>(size - 1, 1024);
  for (std::size_t n = 0; n <= length; ++n) {
    std::vector<std::byte> copy(n);
    std::copy_n(reinterpret_cast<const std::byte*>(data + 1), n, copy.data());
    Read(choice, copy);
  }
  return 0;
}
