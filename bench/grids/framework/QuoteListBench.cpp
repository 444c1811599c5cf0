// A live quote list of the full sample set (5,000 instruments), offscreen at 1280x1024 with the
// "股票" column set: a refresh by a data list (0x0A01) of all 5,000 instruments with new prices,
// from the answer bytes to the repainted page (goal: 10 ms or less), and a sort by a column until
// its first page is filled: the name and a finance field on the client, 涨幅% through the local
// store's sorted page (0x0203) (goal: 5 ms or less each); storing the cells of every instrument in the
// cell cache and rebuilding a page from it (goal: 2 ms or less).

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/WidgetBenchMain.h"
#include "childframe/RequestTag.h"
#include "grids/controls/CColumnPropertyTable.h"
#include "grids/framework/CZQGridTable.h"
#include "marketdata/MarketStores.h"
#include "marketdata/MarketTables.h"
#include "marketdata/StockLookup.h"
#include "foundation/OutsideRecords.h"
#include "platform/ProgramFolder.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "settings/StringTable.h"
#include "tools/quoteserver/ProgramFolderData.h"
#include "tools/quoteserver/QuoteAnswers.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SettingsFiles.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

class QuoteList : public grids::CZQGridTable {
 public:
  void SetColumnSet(std::string_view name) override {
    AddColumnsOfSet(name.empty() ? std::string_view("股票") : name);
    CZQGridTable::SetColumnSet(name);
  }
};

CommEvent EventOf(const std::string& bytes) {
  CommEvent e;
  e.code = comm_event::kAnswer;
  e.state = comm_event::kAnswerComplete;
  e.totalLength = static_cast<std::int32_t>(bytes.size());
  e.receivedLength = e.totalLength;
  e.answer = reinterpret_cast<const std::byte*>(bytes.data());
  return e;
}

// The full sample in a program folder of its own, its code tables loaded, a paged quote list of
// every stock of the "股票" markets in a shown window.
class Environment {
 public:
  Environment() {
    platform::SetProgramFolder(m_folder.path().toStdString() + "/");
    settings::InstallStringTableLookup(&settings::LoadProgramString);
    m_config.LoadDefaults();
    sampledata::SampleOptions options;
    options.full = true;
    options.years = 1;
    options.minuteDays = 1;
    options.fiveMinuteDays = 1;
    std::string error;
    sampledata::WriteSampleData(options, nullptr, &error);
    sampledata::WriteSettingsFiles(false, &error);
    marketdata::DestroyAllTables();
    quoteserver::ServeProgramFolder(m_server, m_folder.path().toStdString() + "/", &error);
    m_host = std::make_unique<settings::CMainHost>();
    grids::InitColumnPropertyTable();
    std::vector<const foundation::CStockRecord*> list{nullptr};
    // Every instrument of every market table.
    for (const marketdata::CMarketTable* market : marketdata::GetMarketTableMap().Tables()) {
      std::vector<foundation::MarketType> types;
      marketdata::GetListedTypes(market, types);
      for (const foundation::MarketType type : types) {
        std::vector<foundation::CStockRecord*> stocks;
        marketdata::GetStocksOfType(type, stocks);
        for (foundation::CStockRecord* stock : stocks) {
          list.push_back(stock);
          m_codes.push_back(stock->Code());
        }
      }
    }
    m_parent.resize(kWidth, kHeight);
    m_table = new QuoteList();
    m_table->SetAutoDelete(false);
    m_table->SetVirtualMode(true);
    m_table->Create(QRect(0, 0, kWidth, kHeight), &m_parent, 0);
    m_parent.show();
    settings::CodeRecord record;
    record.flags = 0x300;
    record.SetName("全部");
    m_table->SetCurrentMarket(record);
    grids::CTableInitParam param;
    param.columnSetName = "股票";
    m_table->InitTable(&param);
    m_table->SetStockRowsFromList(list, static_cast<int>(list.size()));
    param.mask = grids::init_mask::kRows;
    m_table->InitTable(&param);
  }
  ~Environment() {
    m_table->DestroyWindow();
    delete m_table;
    m_host.reset();
    marketdata::ReleaseMarketStores();
    marketdata::DestroyAllTables();
    grids::DestroyColumnPropertyTable();
    settings::InstallStringTableLookup({});
  }

  QuoteList& Table() { return *m_table; }
  quoteserver::QuoteAnswers& Server() { return m_server; }
  const std::vector<foundation::StockCode>& Codes() const { return m_codes; }

 private:
  QTemporaryDir m_folder;
  settings::CSysConfig m_config;
  settings::ScopedSysConfig m_scoped{&m_config};
  quoteserver::QuoteAnswers m_server;
  std::unique_ptr<settings::CMainHost> m_host;
  std::vector<foundation::StockCode> m_codes;
  QWidget m_parent;
  QuoteList* m_table = nullptr;
};

// Made by the first run that needs it; let go after the runs, with its program folder.
std::unique_ptr<Environment>& SharedSlot() {
  static std::unique_ptr<Environment> environment;
  return environment;
}

Environment& Shared() {
  std::unique_ptr<Environment>& environment = SharedSlot();
  if (environment == nullptr) environment = std::make_unique<Environment>();
  return *environment;
}

void BM_DataListRefreshOfFiveThousand(benchmark::State& state) {
  Environment& env = Shared();
  // Two data lists with other prices, in turn.
  const std::string lists[2] = {env.Server().DataList(env.Codes(), 1), env.Server().DataList(env.Codes(), 2)};
  int turn = 0;
  for (auto _ : state) {
    env.Table().OnCommData(EventOf(lists[turn]));
    turn ^= 1;
    QImage image = env.Table().RenderToImage();
    benchmark::DoNotOptimize(image.bits());
  }
  state.counters["instruments"] = static_cast<double>(env.Codes().size());
}
BENCHMARK(BM_DataListRefreshOfFiveThousand)->Unit(benchmark::kMillisecond);

// Sorts by the field in turn of direction until the first page is filled: its rows hold the
// sorted instruments and their cells, ready to paint (a page's repaint is timed with the refresh).
void SortUntilFirstPage(benchmark::State& state, int fieldId) {
  Environment& env = Shared();
  grids::CZQGridTable& table = env.Table();
  bool ascending = true;
  for (auto _ : state) {
    table.SetSortColumn(table.GetColumnOfField(fieldId), ascending);
    ascending = !ascending;
    const childframe::RequestBuffer request = table.MakeDataRequest(childframe::AdvanceRequestTag(0), -1, nullptr, nullptr);
    std::vector<foundation::StockCode> watch;
    for (const std::string& answer : env.Server().Answer(std::span<const std::byte>(request), watch)) {
      table.OnCommData(EventOf(answer));
    }
    benchmark::DoNotOptimize(table.GetItemText(table.GetFixedRowCount(), 0));
  }
  table.SetSortColumn(-1, true);
}

void BM_SortByName(benchmark::State& state) { SortUntilFirstPage(state, 10047); }
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_SortByFinanceField(benchmark::State& state) { SortUntilFirstPage(state, 11195); }
BENCHMARK(BM_SortByFinanceField)->Unit(benchmark::kMillisecond);

void BM_SortByChangeOnTheStore(benchmark::State& state) { SortUntilFirstPage(state, 10057); }
BENCHMARK(BM_SortByChangeOnTheStore)->Unit(benchmark::kMillisecond);

// The cell cache of the list: the cells of every one of the 5,000 instruments stored after a data
// list (each under its own key, as the rows filled from the answer store them), then one page
// rebuilt from the cache (goal: 2 ms or less together, inside the list's 10 ms refresh).
void BM_CellCacheStoreAllAndRebuildPage(benchmark::State& state) {
  Environment& env = Shared();
  grids::CZQGridTable& table = env.Table();
  table.OnCommData(EventOf(env.Server().DataList(env.Codes(), 1)));
  const int first = table.GetFixedRowCount();
  const int rows = std::max(1, table.GetRowCount() - first);
  std::vector<const foundation::CStockRecord*> stocks;
  for (const foundation::StockCode& code : env.Codes()) stocks.push_back(marketdata::FindStock(&code, false));
  grids::PageEntry page;
  page.first = 0;
  page.last = static_cast<std::int16_t>(rows - 1);
  // range(0): 1 stores and rebuilds, 2 only stores, 3 only rebuilds (the parts of the whole).
  const int parts = static_cast<int>(state.range(0));
  for (auto _ : state) {
    if (parts != 3) {
      for (std::size_t i = 0; i < stocks.size(); ++i) {
        table.CacheRowCells(stocks[i], first + static_cast<int>(i % static_cast<std::size_t>(rows)));
      }
    }
    if (parts != 2) table.OnPageChanged(&page);
  }
  state.counters["instruments"] = static_cast<double>(table.CellCache().Size());
  state.counters["columns"] = static_cast<double>(table.GetColumnCount());
}
BENCHMARK(BM_CellCacheStoreAllAndRebuildPage)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::RunWidgetBenchmarks(argc, argv, [] { SharedSlot().reset(); });
}
