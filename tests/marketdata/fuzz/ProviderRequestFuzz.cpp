// Request packets and answers are untrusted: the local provider must answer or refuse any bytes
// handed to it, and the saver must store or skip any answer, without reading or writing outside
// them. The program folder holds a small sample store, so requests reach real files and stores.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "marketdata/CLocalDataProvider.h"
#include "marketdata/MarketStores.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "tests/support/FuzzSupport.h"

using namespace marketdata;

namespace {

bool Prepare() {
  testsupport::FuzzProgramFolder("provider_request_fuzz");
  if (!testsupport::WriteSmallSample(false)) return false;
  LoadPinyinAbbreviations();
  LoadStockFiles("");
  OpenAllMarketStores();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = Prepare();
  (void)ready;
  static CLocalDataProvider provider;
  // Answers are built and handed over; the fuzz target only needs them not to fault.
  provider.SetAnswerSink([](const CommEvent&) {});
  if (size == 0) return 0;
  const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data + 1), size - 1);
  // The first byte chooses the entry: requests with and without answer-all, or an answer to save.
  switch (data[0] % 3) {
    case 0: provider.HandleRequest(bytes, 1); break;
    case 1: provider.HandleRequest(bytes, 0); break;
    default: CLocalDataProvider::SaveAnswer(bytes, 0); break;
  }
  return 0;
}
