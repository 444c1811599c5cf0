// The detail tables read answers of the quote servers: the tick list 0x0601, the per-stock lists
// 0x0A06 and 0x0B09 and the live quotes 0x0A01, whole, cut at every length and mutated (counts of
// 2^31, entries that run past the end), must be read within the bytes received. The first input
// byte chooses the answer type and the table (the tick detail or the price table); the rest is the
// answer, whose type, tag, key and instrument the target sets so that the table takes it. The seeds
// are the test quote server's answers to the tables' own requests.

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
#include "grids/reports/CGridSpread.h"
#include "grids/reports/CGridTrendDetail.h"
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

constexpr std::uint16_t kTypes[] = {0x0601, 0x0A06, 0x0B09, 0x0A01};
constexpr std::uint8_t kTypeCount = static_cast<std::uint8_t>(std::size(kTypes));

struct Setup {
  Setup() {
    testsupport::FuzzProgramFolder("detail_answers_fuzz");
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    config.LoadDefaults();
    testsupport::WriteSmallSample(false);
    std::string error;
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(server, testsupport::FuzzProgramFolder("detail_answers_fuzz"), &error);
    grids::InitColumnPropertyTable();
    std::vector<foundation::CStockRecord*> found;
    marketdata::GetStocksOfType(0x1101, found);
    if (!found.empty()) code = found.front()->Code();
    parent.resize(800, 400);
    settings::CodeRecord record;
    record.kind = 97;
    record.code = code;
    ticks = new grids::CGridTrendDetail();
    ticks->SetAutoDelete(false);
    ticks->CreateTable(QRect(0, 0, 800, 400), &parent, 0);
    spread = new grids::CGridSpread();
    spread->SetAutoDelete(false);
    spread->CreateSpread(QRect(0, 0, 800, 400), &parent, 0);
    for (grids::CGridTableDetailBase* table : {static_cast<grids::CGridTableDetailBase*>(ticks),
                                               static_cast<grids::CGridTableDetailBase*>(spread)}) {
      table->SetCurrentMarket(record);
      grids::CTableInitParam param;
      table->InitTable(&param);
    }
    parent.show();
  }
  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("detail_answers_fuzz");
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};
  quoteserver::QuoteAnswers server;
  foundation::StockCode code;
  QWidget parent;
  grids::CGridTrendDetail* ticks = nullptr;
  grids::CGridSpread* spread = nullptr;
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void Offer(Setup& setup, std::uint8_t selector, const std::byte* data, std::size_t size) {
  const std::uint16_t type = kTypes[selector % kTypeCount];
  grids::CGridTableDetailBase* table = (selector / kTypeCount) % 2 == 0
                                           ? static_cast<grids::CGridTableDetailBase*>(setup.ticks)
                                           : static_cast<grids::CGridTableDetailBase*>(setup.spread);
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
    const auto code = setup.code.ToBytes();
    std::memcpy(answer.get() + 8, code.data(), code.size());
  }
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(size);
  event.receivedLength = event.totalLength;
  event.answer = answer.get();
  table->OnCommData(event);
}

void WriteSeed(const QString& corpus, int number, std::uint8_t selector, const std::string& answer) {
  std::string bytes(1, static_cast<char>(selector));
  bytes += answer;
  testsupport::WriteFuzzFile(corpus.toStdString() + "/seed-" + std::to_string(number),
                             std::span<const std::byte>(reinterpret_cast<const std::byte*>(bytes.data()), bytes.size()));
}

}  // namespace

// The font system's own caches are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\nleak:libdbus\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const QString corpus = testsupport::FirstCorpusFolder(*argc, *argv);
  if (corpus.isEmpty()) return 0;
  Setup& setup = TheSetup();
  std::vector<foundation::StockCode> watch;
  int number = 0;
  childframe::StockItemList items;
  childframe::RequestList more;
  const auto request = setup.ticks->MakeDataRequest(childframe::AdvanceRequestTag(0), 0, &items, &more);
  for (const std::string& a : setup.server.Answer(request, watch)) {
    WriteSeed(corpus, number++, 0, a);
    WriteSeed(corpus, number++, kTypeCount, a);
  }
  const std::vector<std::string> pushes = setup.server.Pushes({setup.code}, 3);
  for (const std::string& push : pushes) WriteSeed(corpus, number++, 3, push);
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
