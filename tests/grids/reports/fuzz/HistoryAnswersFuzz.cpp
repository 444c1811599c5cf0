// The readers of the bar detail, the index minute detail and the bid/ask detail take answers of the
// quote servers: the bar answers 0x0400 and 0x0402, the index minutes 0x0605, the bid/ask snapshots
// 0x0602 and the live quotes 0x0A01, cut and mutated (counts of 2^31), and must read within the
// bytes received. The first input byte chooses the answer type; the rest is the answer, whose type
// the target sets. The readers are the tables' own (ReadBarAnswer and the bar merge and averages,
// ReadIndexMinuteAnswer and its rows, ReadBidAskAnswer and the volumes, the quote fields), called
// without a window so that each run costs microseconds.

#include <QtWidgets/QApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "grids/reports/DetailHistory.h"
#include "grids/reports/DetailTexts.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "settings/CSysConfig.h"
#include "tests/support/FuzzSupport.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

constexpr std::uint16_t kTypes[] = {0x0400, 0x0402, 0x0605, 0x0602, 0x0A01};
constexpr std::uint8_t kTypeCount = static_cast<std::uint8_t>(std::size(kTypes));
constexpr std::size_t kQuoteRecordsAt = 20;

struct Setup {
  Setup() {
    testsupport::FuzzProgramFolder("history_answers_fuzz");
    config.LoadDefaults();
    testsupport::WriteSmallSample(false);
    std::string error;
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(server, testsupport::FuzzProgramFolder("history_answers_fuzz"), &error);
    std::vector<foundation::CStockRecord*> found;
    marketdata::GetStocksOfType(0x1101, found);
    if (!found.empty()) code = found.front()->Code();
    found.clear();
    marketdata::GetStocksOfType(0x1100, found);
    if (!found.empty()) index = found.front()->Code();
  }
  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("history_answers_fuzz");
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  quoteserver::QuoteAnswers server;
  foundation::StockCode code;
  foundation::StockCode index;
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void Read(Setup& setup, std::uint8_t selector, std::span<const std::byte> answer) {
  switch (kTypes[selector % kTypeCount]) {
    case 0x0400:
    case 0x0402: {
      const std::vector<marketdata::DayRecord> bars = grids::detail::ReadBarAnswer(answer);
      std::vector<marketdata::DayRecord> received;
      grids::detail::MergeBars(received, bars);
      grids::detail::MergeBars(received, bars);
      std::vector<grids::detail::DetailBar> shown;
      for (const marketdata::DayRecord& bar : received) shown.push_back({bar, 0, 0});
      grids::detail::ComputeAverages(shown);
      return;
    }
    case 0x0605: {
      const std::vector<grids::detail::IndexMinuteRecord> minutes = grids::detail::ReadIndexMinuteAnswer(answer);
      (void)grids::detail::BuildIndexRows(minutes, (selector & 0x80) != 0);
      return;
    }
    case 0x0602: {
      std::int32_t date = 0;
      const std::vector<grids::detail::BidAskSnapshot> snapshots = grids::detail::ReadBidAskAnswer(answer, date);
      (void)grids::detail::ShiftDay(date, -1);
      for (std::size_t i = 0; i < snapshots.size(); ++i) {
        (void)grids::detail::SnapshotVolume(snapshots[i], i > 0 ? &snapshots[i - 1] : nullptr);
      }
      return;
    }
    default: {
      if (answer.size() <= kQuoteRecordsAt) return;
      const std::span<const std::byte> records = answer.subspan(kQuoteRecordsAt);
      const std::size_t step = 1 + (selector / kTypeCount) % 200;
      const foundation::MarketType type = (selector & 0x80) != 0 ? setup.index.marketType : setup.code.marketType;
      for (std::size_t at = 0; at < records.size(); at += step) (void)grids::detail_texts::ReadQuote(records.subspan(at), type);
      return;
    }
  }
}

void WriteSeed(const QString& corpus, int number, std::uint8_t selector, const std::vector<std::byte>& answer) {
  std::vector<std::byte> bytes(1, static_cast<std::byte>(selector));
  bytes.insert(bytes.end(), answer.begin(), answer.end());
  testsupport::WriteFuzzFile(corpus.toStdString() + "/seed-" + std::to_string(number), bytes);
}

// An answer of `count` records of `size` bytes after a head of `head` bytes, the count at `at`.
std::vector<std::byte> Records(std::size_t head, std::size_t at, std::size_t count, std::size_t size) {
  std::vector<std::byte> bytes(head + count * size);
  const auto n = static_cast<std::int32_t>(count);
  std::memcpy(bytes.data() + at, &n, 4);
  for (std::size_t i = head; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>((i * 37 + 11) & 0xFF);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const QString corpus = testsupport::FirstCorpusFolder(*argc, *argv);
  if (corpus.isEmpty()) return 0;
  Setup& setup = TheSetup();
  int number = 0;
  WriteSeed(corpus, number++, 0, Records(20, 16, 6, 32));
  WriteSeed(corpus, number++, 1, Records(20, 16, 6, 32));
  std::vector<std::byte> minutes = Records(20, 16, 12, 16);
  minutes[18] = minutes[19] = std::byte{0};
  WriteSeed(corpus, number++, 2, minutes);
  WriteSeed(corpus, number++, 3, Records(28, 24, 3, 96));
  for (const std::string& push : setup.server.Pushes({setup.code, setup.index}, 3)) {
    const auto* begin = reinterpret_cast<const std::byte*>(push.data());
    WriteSeed(corpus, number++, 4, std::vector<std::byte>(begin, begin + push.size()));
    WriteSeed(corpus, number++, 4 + kTypeCount, std::vector<std::byte>(begin, begin + push.size()));
  }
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
