#pragma once
// Test helpers of the intraday cut: an answer event and a view over a market with an index and
// a stock.

#include <gtest/gtest.h>

#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "childframe/RequestBatch.h"
#include "foundation/PacketTypes.h"
#include "marketdata/StockLookup.h"
#include "platform/PopupMenu.h"
#include "settings/CMainHost.h"
#include "settings/CSysConfig.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/MinuteRows.h"
#include "tests/marketdata/MarketDataFixture.h"
#include "views/CZQBaseView.h"

inline CommEvent IntradayAnswer(const std::vector<std::byte>& answer) { return minuterows::CompleteEvent(answer); }

inline std::vector<std::uint16_t> Types(const childframe::RequestList& requests) {
  std::vector<std::uint16_t> types;
  for (const childframe::RequestBuffer& request : requests) types.push_back(foundation::PacketTypeOf(request));
  return types;
}

// An instrument of the stock's market to lay over the trend (previous close 20.00).
inline foundation::CStockRecord OverlayStock(const char* code, const char* name) {
  foundation::CStockRecord record;
  record.SetCode(foundation::StockCode{0x1101, code});
  record.SetName(name);
  record.SetPreviousClose(20000);
  return record;
}

class IntradayCutTest : public MarketDataTest {
 protected:
  void SetUp() override {
    MarketDataTest::SetUp();
    settings::GetSysConfig()->LoadDefaults();
    ASSERT_EQ(Build(Shanghai({Instrument(0x1100, "1A0001", "上证指数", 3000000),
                              Instrument(0x1101, "600000", "浦发银行", 10000)})),
              1);
    index = *marketdata::FindStockOrDefault(&kIndex);
    stock = *marketdata::FindStockOrDefault(&kStock);
    view.resize(640, 480);
    view.show();
  }

  // A full-page cut on the view in the rectangle with the day's first `count` points (prices
  // around 9.90 .. 10.19).
  void FillDay(charts::CCutStockTrend& cut, int count, const QRect& rect, views::CZQBaseView* on = nullptr) {
    views::CZQBaseView& target = on != nullptr ? *on : view;
    cut.AttachToView(&target, true);
    target.SetMainObject(&cut);
    cut.SetRectInView(rect, &target);
    std::vector<intraday_answers::Point> points;
    for (int minute = 0; minute < count; ++minute) {
      points.push_back({10000 + (minute % 30) * 10 - 100, 1000u * static_cast<std::uint32_t>(minute + 1)});
    }
    const auto today = intraday_answers::TodayAnswer(0x0E06, cut.RequestKey(), stock.Code(), points, 10000);
    const CommEvent event = IntradayAnswer(today);
    cut.OnCommData(&event, &target);
  }

  // What a page test leaves behind: the menu answerer, the view's objects and the cross cursor.
  void ClearPage() {
    platform::SetPopupMenuAnswerer({});
    view.SetMainObject(nullptr);
    view.RemoveAllObjects();
    settings::GetSysConfig()->ClearFlags(charts::kCrossCursorOn, 0);
  }

  const foundation::StockCode kIndex{0x1100, "1A0001"};
  const foundation::StockCode kStock{0x1101, "600000"};
  settings::CMainHost host;
  views::CZQBaseView view;
  foundation::CStockRecord index;
  foundation::CStockRecord stock;
};

