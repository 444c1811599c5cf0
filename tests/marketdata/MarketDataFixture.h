#pragma once
// Shared set-up of the market-data tests: every test starts with no code tables, an empty pinyin
// table, no market restrictions and no worker thread, and leaves them so.

#include <gtest/gtest.h>

#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "foundation/MarketAccess.h"
#include "marketdata/CDataInitThread.h"
#include "marketdata/CodeTablePacket.h"
#include "marketdata/DataFolders.h"
#include "marketdata/MarketTableBuilder.h"
#include "marketdata/MarketTables.h"
#include "marketdata/PinyinInitials.h"
#include "platform/Profile.h"
#include "tests/support/TestFolder.h"

using namespace foundation;
using namespace marketdata;

class MarketDataTest : public testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  static void Reset() {
    CDataInitThread::Stop();
    CDataInitThread::InstallCodeTableHooks({});
    DestroyAllTables();
    ClearPinyinTable();
    foundation::ClearRestrictedMarkets();
    foundation::SetMarketFilterText("");
    platform::ClearProfileCache();
  }

  // Writes Setting/pyjc.dat from (letter, characters) pairs and loads it.
  static void LoadPinyin(std::initializer_list<std::pair<const char*, const char*>> letters) {
    const std::string path = testsupport::ProgramFolder() + "Setting/pyjc.dat";
    for (const auto& [letter, characters] : letters) {
      platform::WriteProfileString(path, letter, letter, characters);
    }
    LoadPinyinAbbreviations();
  }

  static CodeTableInstrument Instrument(MarketType type, const char* code, const char* name,
                                        std::int32_t previousClose = 0) {
    CodeTableInstrument instrument;
    instrument.code = StockCode(type, code);
    instrument.name = name;
    instrument.previousClose = previousClose;
    instrument.baseVolume = 7;
    return instrument;
  }

  // A Shanghai market: an index type (0x1100) and an A-share type (0x1101).
  static CodeTableMarket Shanghai(std::vector<CodeTableInstrument> instruments, std::int32_t date = 20240105) {
    CodeTableMarket market;
    market.name = "上海";
    market.marketType = 0x1100;
    market.date = date;
    market.crc = 1234;
    market.entries = {MakeTypeEntry("指数", 0x1100), MakeTypeEntry("Ａ股", 0x1101)};
    market.instruments = std::move(instruments);
    market.FillEntryRanges();
    return market;
  }

  static CodeTableMarket Shenzhen(std::vector<CodeTableInstrument> instruments, std::int32_t date = 20240105) {
    CodeTableMarket market;
    market.name = "深圳";
    market.marketType = 0x1200;
    market.date = date;
    market.crc = 5678;
    market.entries = {MakeTypeEntry("指数", 0x1200), MakeTypeEntry("Ａ股", 0x1201)};
    market.instruments = std::move(instruments);
    market.FillEntryRanges();
    return market;
  }

  static std::span<const std::byte> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
  }

  // Builds one market record straight into the tables; 1 on success.
  static int Build(const CodeTableMarket& market, CMarketTable** table = nullptr) {
    const std::string record = WriteMarketRecord(market);
    return BuildMarketTables(Bytes(record), table);
  }
};
