// The bar detail, the index minute detail and the bid/ask detail read answers of the quote
// servers: the bar answers 0x0400 and 0x0402, the index minutes 0x0605, the bid/ask snapshots
// 0x0602 and the live quotes 0x0A01, cut at every length and mutated (counts of 2^31), must be
// read within the bytes received. The first input byte chooses the answer type (and with it the
// table); the rest is the answer, whose type, tag, key and instrument the target sets so that the
// table takes it.

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "childframe/RequestTag.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/reports/CGridHisBuySellOrder.h"
#include "grids/reports/CGridMajorIndexDetail.h"
#include "grids/reports/CGridTechDetail.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tests/support/FuzzSupport.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

constexpr std::uint16_t kTypes[] = {0x0400, 0x0402, 0x0605, 0x0602, 0x0A01};
constexpr std::uint8_t kTypeCount = static_cast<std::uint8_t>(std::size(kTypes));

template <class Table>
Table* MakeTable(QWidget& parent, int kind, const foundation::StockCode& code) {
  auto* table = new Table();
  table->SetAutoDelete(false);
  table->CreateTable(QRect(0, 0, 800, 400), &parent, 0);
  settings::CodeRecord record;
  record.kind = kind;
  record.flags = 6;
  record.code = code;
  table->SetCurrentMarket(record);
  grids::CTableInitParam param;
  table->InitTable(&param);
  return table;
}

struct Setup {
  Setup() {
    testsupport::FuzzProgramFolder("history_answers_fuzz");
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    config.LoadDefaults();
    testsupport::WriteSmallSample(false);
    std::string error;
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(server, testsupport::FuzzProgramFolder("history_answers_fuzz"), &error);
    grids::InitColumnPropertyTable();
    std::vector<foundation::CStockRecord*> found;
    marketdata::GetStocksOfType(0x1101, found);
    if (!found.empty()) code = found.front()->Code();
    found.clear();
    marketdata::GetStocksOfType(0x1100, found);
    if (!found.empty()) index = found.front()->Code();
    parent.resize(800, 400);
    bars = MakeTable<grids::CGridTechDetail>(parent, 101, code);
    minutes = MakeTable<grids::CGridMajorIndexDetail>(parent, 103, index);
    book = MakeTable<grids::CGridHisBuySellOrder>(parent, 104, code);
    parent.show();
  }
  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("history_answers_fuzz");
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};
  quoteserver::QuoteAnswers server;
  foundation::StockCode code;
  foundation::StockCode index;
  QWidget parent;
  grids::CGridTechDetail* bars = nullptr;
  grids::CGridMajorIndexDetail* minutes = nullptr;
  grids::CGridHisBuySellOrder* book = nullptr;
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void Offer(Setup& setup, std::uint8_t selector, const std::byte* data, std::size_t size) {
  const std::uint16_t type = kTypes[selector % kTypeCount];
  grids::CGridTableDetailBase* table = nullptr;
  const foundation::StockCode* code = &setup.code;
  switch (type) {
    case 0x0605: table = setup.minutes; code = &setup.index; break;
    case 0x0602: table = setup.book; break;
    case 0x0A01:
      table = (selector / kTypeCount) % 2 == 0 ? static_cast<grids::CGridTableDetailBase*>(setup.book)
                                               : static_cast<grids::CGridTableDetailBase*>(setup.minutes);
      break;
    default: table = setup.bars; break;
  }
  // The answer in a buffer of exactly its length, so that a read beyond it is caught.
  std::unique_ptr<std::byte[]> answer(new std::byte[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(answer.get(), data, size);
  if (size >= 2) std::memcpy(answer.get(), &type, 2);
  if (size >= 3) answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  if (size >= 8) {
    const std::uint32_t key = table->RequestKey();
    std::memcpy(answer.get() + 4, &key, 4);
  }
  if (size >= 16 && type != 0x0A01) {
    const auto bytes = code->ToBytes();
    std::memcpy(answer.get() + 8, bytes.data(), bytes.size());
  }
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(size);
  event.receivedLength = event.totalLength;
  event.answer = answer.get();
  table->OnCommData(event);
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

// The font system's own caches are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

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
  const std::uint8_t selector = data[0];
  const auto* bytes = reinterpret_cast<const std::byte*>(data + 1);
  const std::size_t length = size - 1;
  const std::size_t step = length > 2048 ? length / 512 : 1;
  for (std::size_t cut = 0; cut <= length; cut += step) Offer(setup, selector, bytes, cut);
  Offer(setup, selector, bytes, length);
  return 0;
}
