// Code tables of 20,000 instruments: loading them from their code files, and looking instruments
// up by code and by pinyin abbreviation. Each figure is per operation (one load, one look-up).
// Goals: a load under 50 ms, a look-up by code under 100 ns.

#include <benchmark/benchmark.h>

#include <QtCore/QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "marketdata/CodeTablePacket.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "marketdata/StockFiles.h"
#include "marketdata/StockLookup.h"
#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

using namespace foundation;
using namespace marketdata;

namespace {

constexpr int kInstrumentsPerMarket = 10000;

// Characters of the generated names and their initials.
const char* const kCharacters[] = {"中", "国", "平", "安", "银", "行", "长", "江", "电", "力",
                                   "科", "技", "发", "展", "东", "方", "华", "能", "新", "材"};
const char kLetters[] = {'Z', 'G', 'P', 'A', 'Y', 'H', 'C', 'J', 'D', 'L',
                         'K', 'J', 'F', 'Z', 'D', 'F', 'H', 'N', 'X', 'C'};

std::string NameOf(int i) {
  std::string name;
  for (int k = 0; k < 4; ++k) {
    name += kCharacters[i % 20];
    i /= 20;
  }
  return name;
}

// A program folder holding the pinyin table and the code files of two markets.
class Fixture {
 public:
  Fixture() {
    platform::SetProgramFolder(m_dir.path().toStdString());
    const std::string pinyin = platform::ProgramFolder() + "Setting/pyjc.dat";
    for (int c = 0; c < 20; ++c) {
      const std::string letter(1, kLetters[c]);
      const std::string known = platform::ReadProfileString(pinyin, letter, letter, "");
      platform::WriteProfileString(pinyin, letter, letter, known.empty() ? kCharacters[c] : known + "," + kCharacters[c]);
    }
    LoadPinyinAbbreviations();
    for (MarketType market : {MarketType{0x1100}, MarketType{0x1200}}) {
      CodeTableMarket table;
      table.name = "市场";
      table.marketType = market;
      table.date = 20240105;
      table.entries = {MakeTypeEntry("Ａ股", static_cast<MarketType>(market | 1))};
      for (int i = 0; i < kInstrumentsPerMarket; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", (market == 0x1100 ? 600000 : 0) + i);
        CodeTableInstrument instrument;
        instrument.code = StockCode(static_cast<MarketType>(market | 1), code);
        instrument.name = NameOf(i + (market == 0x1100 ? 0 : kInstrumentsPerMarket));
        table.instruments.push_back(instrument);
        m_codes.push_back(instrument.code);
      }
      table.FillEntryRanges();
      const std::string record = WriteMarketRecord(table);
      CMarketTable* built = nullptr;
      BuildMarketTables({reinterpret_cast<const std::byte*>(record.data()), record.size()}, &built);
      SaveStockFile(*built);
      m_abbreviations.push_back(AbbreviationText(BuildPinyinAbbreviation(table.instruments[17].name, 16)).substr(0, 4));
    }
  }

  const std::vector<StockCode>& Codes() const { return m_codes; }
  const std::vector<std::string>& Abbreviations() const { return m_abbreviations; }

 private:
  QTemporaryDir m_dir;
  std::vector<StockCode> m_codes;
  std::vector<std::string> m_abbreviations;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_LoadCodeTables(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    DestroyAllTables();
    LoadStockFiles("");
    benchmark::DoNotOptimize(GetMarketTableMap().Size());
  }
  state.counters["instruments"] = GetAllStocks(nullptr, 0);
}
BENCHMARK(BM_LoadCodeTables)->Unit(benchmark::kMillisecond);

void BM_FindStockByCode(benchmark::State& state) {
  const auto& codes = Shared().Codes();
  DestroyAllTables();
  LoadStockFiles("");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindStock(&codes[i], false));
    i = (i + 7919) % codes.size();
  }
}
BENCHMARK(BM_FindStockByCode);

void BM_FindStockByAbbreviation(benchmark::State& state) {
  const auto& abbreviations = Shared().Abbreviations();
  DestroyAllTables();
  LoadStockFiles("");
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindStockByText(abbreviations[i], 0, kFindByAbbreviation, false));
    i = (i + 1) % abbreviations.size();
  }
}
BENCHMARK(BM_FindStockByAbbreviation);

}  // namespace

BENCHMARK_MAIN();
