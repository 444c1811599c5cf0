#pragma once
// Helpers of the local-store tests: the market-data fixture with the store's process-wide state
// (finance, ex-rights, snapshot stores, data folders) reset before and after each test.

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "marketdata/DayRecord.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/FinanceData.h"
#include "marketdata/HisFinance.h"
#include "marketdata/LocalDataPaths.h"
#include "marketdata/MarketStores.h"
#include "tests/marketdata/MarketDataFixture.h"

class StoreTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    ResetStore();
  }
  void TearDown() override {
    ResetStore();
    MarketDataTest::TearDown();
  }

  static void ResetStore() {
    ReleaseMarketStores();
    ReleaseCurrentFinance(true);
    ReleaseExRights(true);
    ReleaseFinanceFieldMap();
    ResetLocalDataPaths();
  }

  static std::span<const std::byte> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
  }

  static DayRecord Bar(std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low,
                       std::int32_t close, std::uint32_t volume = 100, std::int32_t amount = 10) {
    DayRecord bar;
    bar.date = date;
    bar.open = open;
    bar.high = high;
    bar.low = low;
    bar.close = close;
    bar.volume = volume;
    bar.amount = amount;
    return bar;
  }
};
