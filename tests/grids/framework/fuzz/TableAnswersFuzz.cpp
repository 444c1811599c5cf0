// The answers a quote list reads come from the servers: every answer type the table takes (the
// sorted page 0x0203, the list answers 0x0201 and 0x0E05, 0x0901, the data list 0x0A01 and the
// pushes 0x0509 of every sub-kind), whole, cut and mutated (the fuzzer's own cuts), must be read
// within the bytes received. The table is the reader; it is never shown, so nothing is painted. The first input byte chooses the type; the rest is the answer, whose type,
// tag and key the target sets so that the table takes it. The seeds are the test quote server's
// real answers for a table of the small sample.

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
#include "grids/framework/CZQGridTable.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/MessageBox.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tests/support/FuzzSupport.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"

namespace {

struct Kind {
  std::uint16_t type;
  std::int16_t subKind;  // pushes only
};
constexpr Kind kKinds[] = {{0x0203, 0}, {0x0201, 0}, {0x0E05, 0}, {0x0901, 0},  {0x0A01, 0},  {0x0509, 'd'},
                           {0x0509, 'e'}, {0x0509, 'j'}, {0x0509, 'k'}, {0x0509, 'l'}, {0x0509, 'f'}};
constexpr std::uint8_t kKindCount = static_cast<std::uint8_t>(std::size(kKinds));

class FuzzTable : public grids::CZQGridTable {
 public:
  void SetColumnSet(std::string_view name) override {
    for (const int f : {10047, 10058, 10049, 10128, 10130, 10138, 10204, 10216, 10228, 10236}) AddFieldColumn(f);
    CZQGridTable::SetColumnSet(name);
  }
  // The filler reads every now-data byte the answer gives it.
  int FillStockRow(const grids::RowFillArgs& args) override {
    const std::size_t n = args.nowDataSize;
    volatile std::byte sink{};
    const auto* now = static_cast<const std::byte*>(args.nowData);
    const auto* trade = static_cast<const std::byte*>(args.tradeData);
    for (std::size_t i = 0; i < 24; ++i) sink = trade[i];
    for (std::size_t i = 0; i < n; ++i) sink = now[i];
    (void)sink;
    return 1;
  }
  int SetCellString(int row, int col, std::string_view text, std::uint16_t, const grids::CellHighlightStyle*) override {
    SetCellText(row, col, text);
    return 1;
  }
};

struct Setup {
  Setup() {
    testsupport::FuzzProgramFolder("table_answers_fuzz");
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    config.LoadDefaults();
    testsupport::WriteSmallSample(false);
    std::string error;
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(server, testsupport::FuzzProgramFolder("table_answers_fuzz"), &error);
    host = std::make_unique<settings::CMainHost>();
    grids::InitColumnPropertyTable();
    std::vector<foundation::CStockRecord*> found;
    marketdata::GetStocksOfType(0x1101, found);
    stocks.push_back(nullptr);
    for (std::size_t i = 0; i < found.size() && i < 12; ++i) stocks.push_back(found[i]);
    parent.resize(800, 27 + 20 * 6);
    table = new FuzzTable();
    table->SetAutoDelete(false);
    table->SetVirtualMode(true);
    // Never shown: the table reads its answers; nothing is painted.
    table->Create(QRect(0, 0, 800, 27 + 20 * 6), &parent, 0);
    settings::CodeRecord record;
    record.flags = 0x100;
    record.code = foundation::StockCode(0x1101, "");
    table->SetCurrentMarket(record);
    grids::CTableInitParam param;
    table->InitTable(&param);
    Reset();
  }
  // Every input starts from the same rows.
  void Reset() {
    table->SetStockRowsFromList(stocks, static_cast<int>(stocks.size()));
    grids::CTableInitParam param;
    param.mask = grids::init_mask::kRows;
    table->InitTable(&param);
  }
  QApplication* application = testsupport::MakeFuzzApplication<QApplication>("table_answers_fuzz");
  settings::CSysConfig config;
  settings::ScopedSysConfig scoped{&config};
  platform::MessageBoxRecorder boxes{platform::MessageBoxAnswer::Ok};
  quoteserver::QuoteAnswers server;
  std::unique_ptr<settings::CMainHost> host;
  std::vector<const foundation::CStockRecord*> stocks;
  QWidget parent;
  FuzzTable* table = nullptr;
};

Setup& TheSetup() {
  static Setup* setup = new Setup;
  return *setup;
}

void Offer(Setup& setup, std::uint8_t selector, const std::byte* data, std::size_t size) {
  const Kind kind = kKinds[selector % kKindCount];
  // The answer in a buffer of exactly its length, so that a read beyond it is caught.
  std::unique_ptr<std::byte[]> answer(new std::byte[size == 0 ? 1 : size]);
  if (size > 0) std::memcpy(answer.get(), data, size);
  if (size >= 2) std::memcpy(answer.get(), &kind.type, 2);
  if (size >= 3) answer[2] = static_cast<std::byte>(childframe::AdvanceRequestTag(0));
  if (size >= 8) {
    const std::uint32_t key = setup.table->GetIdentity();
    std::memcpy(answer.get() + 4, &key, 4);
  }
  if (kind.type == 0x0509 && size >= 18) std::memcpy(answer.get() + 16, &kind.subKind, 2);
  CommEvent event;
  event.code = comm_event::kAnswer;
  event.state = comm_event::kAnswerComplete;
  event.totalLength = static_cast<std::int32_t>(size);
  event.receivedLength = event.totalLength;
  event.answer = answer.get();
  setup.table->OnCommData(event);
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
  std::vector<foundation::StockCode> codes;
  for (const foundation::CStockRecord* stock : setup.stocks) {
    if (stock != nullptr) codes.push_back(stock->Code());
  }
  std::vector<foundation::StockCode> watch;
  int number = 0;
  // The sorted page and the list answers the store gives for the table's own requests.
  setup.table->SetSortColumn(setup.table->GetColumnOfField(10049), false);
  const auto sorted = setup.table->MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr);
  for (const std::string& a : setup.server.Answer(sorted, watch)) WriteSeed(corpus, number++, 0, a);
  setup.table->SetSortColumn(-1, true);
  auto list = setup.table->MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr);
  for (const std::string& a : setup.server.Answer(list, watch)) WriteSeed(corpus, number++, 2, a);
  if (list.size() >= 2) list[0] = std::byte{0x01}, list[1] = std::byte{0x02};
  for (const std::string& a : setup.server.Answer(list, watch)) WriteSeed(corpus, number++, 1, a);
  const std::vector<std::string> pushes = setup.server.Pushes(codes, 3);
  if (!pushes.empty()) WriteSeed(corpus, number++, 4, pushes[0]);
  for (std::size_t i = 1; i < pushes.size(); ++i) WriteSeed(corpus, number++, static_cast<std::uint8_t>(4 + i), pushes[i]);
  std::string replace = setup.server.PushOf('f', codes, 1);
  WriteSeed(corpus, number++, 10, replace);
  std::string mss(160, '\0');
  const std::int32_t one = 1;
  std::memcpy(mss.data() + 144, &one, 4);
  WriteSeed(corpus, number++, 3, mss);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  if (size == 0) return 0;
  const std::uint8_t selector = data[0];
  const auto* bytes = reinterpret_cast<const std::byte*>(data + 1);
  const std::size_t length = size - 1;
  setup.Reset();
  // One answer a run: the fuzzer cuts the inputs itself, so a run costs one answer's reading.
  Offer(setup, selector, bytes, length);
  return 0;
}
