// The readers of the detail tables take answers of the quote servers: the tick list 0x0601, the
// per-stock lists 0x0A06 and 0x0B09 and the live quotes 0x0A01, whole, cut and mutated (counts of
// 2^31, entries that run past the end), and must read within the bytes received. The first input
// byte chooses the answer type; the rest is the answer, whose type the target sets. The readers
// are the tables' own (ReadTickAnswer, ReadPerStockTicks, the tick list's rules, the price levels
// and the quote fields), called without a window so that each run costs microseconds. The seeds are
// the test quote server's answers to the tick table's own request.

#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "grids/reports/DetailRecords.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "settings/CSysConfig.h"
#include "tests/support/FuzzSupport.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

constexpr std::uint16_t kTypes[] = {0x0601, 0x0A06, 0x0B09, 0x0A01};
constexpr std::uint8_t kTypeCount = static_cast<std::uint8_t>(std::size(kTypes));
// A live-quote answer: its 16-byte head, the count at 16, records from 20.
constexpr std::size_t kQuoteRecordsAt = 20;

struct Setup {
  Setup() {
    testsupport::FuzzProgramFolder("detail_answers_fuzz");
    config.LoadDefaults();
    testsupport::WriteSmallSample(false);
    std::string error;
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(server, testsupport::FuzzProgramFolder("detail_answers_fuzz"), &error);
    std::vector<foundation::CStockRecord*> found;
    marketdata::GetStocksOfType(0x1101, found);
    if (!found.empty()) code = found.front()->Code();
  }
  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("detail_answers_fuzz");
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  quoteserver::QuoteAnswers server;
  foundation::StockCode code;
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void Read(Setup& setup, std::uint8_t selector, std::span<const std::byte> answer) {
  const std::uint16_t type = kTypes[selector % kTypeCount];
  std::vector<grids::detail::TickRecord> ticks;
  switch (type) {
    case 0x0601: ticks = grids::detail::ReadTickAnswer(answer); break;
    case 0x0A06:
    case 0x0B09: ticks = grids::detail::ReadPerStockTicks(answer, setup.code); break;
    default: {
      // Each quote record as the tables read it, within the bytes after the head.
      if (answer.size() <= kQuoteRecordsAt) return;
      const std::span<const std::byte> records = answer.subspan(kQuoteRecordsAt);
      const std::size_t step = 1 + (selector / kTypeCount) % 200;
      grids::detail::PriceLevels levels;
      for (std::size_t at = 0; at < records.size(); at += step) {
        const grids::detail_texts::QuoteFields quote = grids::detail_texts::ReadQuote(records.subspan(at), setup.code.marketType);
        if (quote.valid) levels.AddQuote(quote.price, quote.volume, quote.bid, quote.ask, false);
      }
      (void)levels.Scale();
      return;
    }
  }
  // What the tick detail and the price table make of the trades.
  grids::detail::TickListRules rules;
  rules.type = setup.code.marketType;
  rules.currentMinute = static_cast<int>(selector) * 3;
  std::uint32_t lastTotal = 0;
  const std::vector<grids::detail::TickRecord> list = grids::detail::BuildTickList(ticks, rules, lastTotal);
  grids::detail::PriceLevels levels;
  levels.AddTicks(ticks, rules.currentMinute, (selector & 0x80) != 0);
  (void)levels.Scale();
  (void)list;
}

void WriteSeed(const std::string& corpus, int number, std::uint8_t selector, const std::string& answer) {
  std::string bytes(1, static_cast<char>(selector));
  bytes += answer;
  testsupport::WriteFuzzFile(corpus + "/seed-" + std::to_string(number),
                             std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const QString corpus = testsupport::FirstCorpusFolder(*argc, *argv);
  if (corpus.isEmpty()) return 0;
  Setup& setup = TheSetup();
  std::vector<foundation::StockCode> watch;
  int number = 0;
  const std::vector<std::byte> request =
      grids::detail::BuildTickRequest(0x0601, childframe::AdvanceRequestTag(0), 0, setup.code);
  for (const std::string& a : setup.server.Answer(request, watch)) WriteSeed(corpus.toStdString(), number++, 0, a);
  for (const std::string& push : setup.server.Pushes({setup.code}, 3)) WriteSeed(corpus.toStdString(), number++, 3, push);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  if (size == 0) return 0;
  // The answer in a buffer of exactly its length, so that a read beyond it is caught; its type is
  // the one chosen.
  const std::uint8_t selector = data[0];
  std::unique_ptr<std::byte[]> answer(new std::byte[size - 1 == 0 ? 1 : size - 1]);
  if (size > 1) std::memcpy(answer.get(), data + 1, size - 1);
  const std::uint16_t type = kTypes[selector % kTypeCount];
  if (size - 1 >= 2) std::memcpy(answer.get(), &type, 2);
  Read(setup, selector, std::span<const std::byte>(answer.get(), size - 1));
  return 0;
}
