// The Hong Kong panels of the right-hand panel: the five-level book, the bid/ask queue, the broker
// queues and related securities, the text quote and static page, the statistics and average-price
// tables, each filled from hand-made records and from the test quote server's sample market.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "charts/panels/CDrawRHKBroker.h"
#include "charts/panels/CDrawRHKBuySell.h"
#include "charts/panels/CDrawRHKQuote.h"
#include "charts/panels/CDrawRHKRelated.h"
#include "charts/panels/CDrawRHKStatistics.h"
#include "charts/panels/CDrawRStockBSFive.h"
#include "charts/panels/HKPanelShared.h"
#include "charts/rightpanel/CCutRBottom.h"
#include "charts/tables/TableTexts.h"
#include "childframe/RequestTag.h"
#include "marketdata/BrokerTable.h"
#include "marketdata/HKStaticData.h"
#include "marketdata/TradingSessions.h"
#include "platform/ByteWriter.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/VirtualKeys.h"
#include "settings/CMainHost.h"
#include "settings/CurrentStock.h"
#include "settings/TipsAndLog.h"
#include "tests/charts/tables/TableFixture.h"
#include "tools/sampledata/HongKongFiles.h"

namespace {

using namespace tabletest;
using charts::table_text::Empty;

const foundation::StockCode kHongKong{0x2101, "00011"};
const foundation::StockCode kWarrantHolder{0x2101, "00087"};

// A 108-byte Hong Kong now-data record.
struct Now {
  std::int32_t open = 1480, high = 1530, low = 1470, last = 1520;
  std::uint32_t volume = 0;
  float amount = 0;
  std::int32_t bid = 0, ask = 0, yield = 0;
  std::int32_t bids[5] = {}, asks[5] = {};
  std::int16_t askCounts[5] = {}, bidCounts[5] = {};
  std::int32_t iep = 0, iev = 0, unit = 500;

  std::vector<std::byte> Bytes() const {
    std::vector<std::byte> bytes(108);
    platform::ByteWriter w(bytes);
    for (std::int32_t v : {open, high, low, last}) w.WriteI32LE(v);
    w.WriteU32LE(volume);
    w.WriteF32LE(amount);
    for (std::int32_t v : {bid, ask, yield}) w.WriteI32LE(v);
    for (std::int32_t v : bids) w.WriteI32LE(v);
    for (std::int32_t v : asks) w.WriteI32LE(v);
    for (std::int16_t v : askCounts) w.WriteI16LE(v);
    for (std::int16_t v : bidCounts) w.WriteI16LE(v);
    for (std::int32_t v : {iep, iev, unit}) w.WriteI32LE(v);
    return bytes;
  }
};

std::vector<std::byte> Trade(std::uint16_t minutes = 60) {
  std::vector<std::byte> bytes(24);
  platform::ByteWriter w(bytes);
  w.WriteU16LE(minutes);
  return bytes;
}

class HongKongPanelsTest : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    std::string error;
    ASSERT_TRUE(sampledata::WriteHongKongFiles(true, &error)) << error;
    marketdata::ReleaseHKStaticData(true);
    marketdata::ReleaseBrokerTable(true);
    charts::SetHKDelaySetting(0);
  }
  void TearDown() override {
    settings::GetSysConfig()->PageStyle().styleId = 0;
    marketdata::ReleaseHKStaticData(true);
    marketdata::ReleaseBrokerTable(true);
    TableFixture::TearDown();
  }

  template <typename Table>
  void Prepare(Table& table, const foundation::StockCode& code) {
    table.SetView(&m_view);
    table.SetTableStock({Record(code)}, &m_view);
    table.SetRectInView(QRect(0, 0, 260, 420), &m_view);
  }

  static std::string Cell(const charts::CDrawRTable& table, int cell) {
    std::string text = "(unset)";
    table.GetCellText(cell, text);
    return text;
  }

  views::CZQView m_view;
};

TEST_F(HongKongPanelsTest, FiveLevelBookLaddersItsPricesAndShowsSharesWithOrders) {
  charts::CDrawRStockBSFive book{QRect()};
  book.SetView(&m_view);
  book.BuildLayout(&m_view);
  Prepare(book, kHongKong);
  EXPECT_EQ(book.GetStyle() & 0xFFFF, charts::CDrawRStockBSFive::kStyle);
  EXPECT_FALSE(book.HasStyle(charts::kStyleHiddenByShow)) << "the book starts visible";
  marketdata::UpdateHKStaticRecord(&kHongKong, 500);

  Now now;
  now.ask = 1000;  // step 0.010
  now.bid = 400;   // step 0.005
  now.asks[0] = 120;
  now.askCounts[0] = 15;
  now.bids[0] = 120;
  now.volume = 10000;
  book.HandleMainStockBase(now.Bytes(), Trade(), 0);
  const char* asks[] = {"1.040", "1.030", "1.020", "1.010", "1.000"};
  for (int k = 0; k < 5; ++k) EXPECT_NE(Cell(book, 1 + k).find(asks[k]), std::string::npos) << Cell(book, 1 + k);
  const char* bids[] = {"0.400", "0.395", "0.390", "0.385", "0.380"};
  for (int k = 0; k < 5; ++k) EXPECT_NE(Cell(book, 6 + k).find(bids[k]), std::string::npos) << Cell(book, 6 + k);
  EXPECT_EQ(Cell(book, 0), Empty()) << "equal totals: no 委比";
  EXPECT_EQ(Cell(book, 17), Empty()) << "equal totals: no 委差";
  EXPECT_EQ(charts::CDrawRTable::ShownText(book.Rows()[22], Cell(book, 22)), "120( 15)");
  EXPECT_NE(Cell(book, 14).find("10000"), std::string::npos) << Cell(book, 14);
  EXPECT_EQ(Cell(book, 14).find("万"), std::string::npos);
  EXPECT_EQ(marketdata::GetHKStockUnit(&kHongKong), 500) << "the book leaves the trading unit alone";

  now.volume = 10001;
  now.bids[0] = 360;
  now.ask = 0;
  book.HandleMainStockBase(now.Bytes(), Trade(), 0);
  EXPECT_NE(Cell(book, 14).find("1.00万"), std::string::npos) << Cell(book, 14);
  EXPECT_NE(Cell(book, 0).find("50.00"), std::string::npos) << "(360-120)/(360+120): " << Cell(book, 0);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Cell(book, k), Empty()) << "no best ask: no ask ladder";
  now.volume = 100000001;
  book.HandleMainStockBase(now.Bytes(), Trade(), 0);
  EXPECT_NE(Cell(book, 14).find("1.00亿"), std::string::npos) << Cell(book, 14);
}

// Fault pinned: the book's 量比 was a hundred times the quote list's for the same figures (59.75
// beside 0.60): the five-day average counts hundreds of shares there too.
TEST_F(HongKongPanelsTest, FiveLevelBookVolumeRatioAgreesWithTheQuoteList) {
  charts::CDrawRStockBSFive book{QRect()};
  book.SetView(&m_view);
  book.BuildLayout(&m_view);
  foundation::CStockRecord record = Record(kHongKong);
  record.SetBaseVolume(20000);
  book.SetTableStock({record}, &m_view);
  book.SetRectInView(QRect(0, 0, 260, 420), &m_view);
  const int minutes = std::max(0, marketdata::GetTrendPointCount(kHongKong.marketType) - 1);
  ASSERT_GT(minutes, 0);
  Now now;
  now.volume = 1200000;
  // At the day's last minute the ratio is the day's shares over the average's: 1,200,000 shares
  // against 20,000 hundreds is 0.60.
  book.HandleMainStockBase(now.Bytes(), Trade(static_cast<std::uint16_t>(minutes - 1)), 0);
  EXPECT_EQ(Cell(book, 32).substr(1), "0.60") << Cell(book, 32);
}

TEST_F(HongKongPanelsTest, BidAskQueueFormatsLevelsAndSplitsItsBar) {
  const struct {
    std::int32_t volume, count;
    const char* text;
  } cells[] = {{500, 12, " 500 (012)"},       {1500, 2500, " 1500 (2500)"},     {1000, 1, " 1000 (001)"},
               {1000000, 3, " 100.00万 (003)"}, {999, 999, " 999 (999)"},      {500, 0, ""},
               {0, 5, ""},                    {20000, 1500000, " 2.00万 (150万)"}, {10000, 10000, " 10000 (10000)"},
               {300000000, 12000, " 3.00亿 (1万)"}};
  for (const auto& c : cells) EXPECT_EQ(charts::CDrawRHKBuySell::FormatLevelCell(c.volume, c.count), c.text);
  std::string volume, count;
  charts::CDrawRHKBuySell::FormatLevelTexts(1500, 1500, volume, count);
  EXPECT_EQ(volume, " 1500");
  EXPECT_EQ(count, "1500 ");
  charts::CDrawRHKBuySell::FormatLevelTexts(15000, 150000000, volume, count);
  EXPECT_EQ(volume, " 1.50万");
  EXPECT_EQ(count, "1.50亿 ");

  charts::CDrawRHKBuySell queue{QRect()};
  queue.SetView(&m_view);
  queue.BuildLayout(&m_view);
  Prepare(queue, kHongKong);
  EXPECT_DOUBLE_EQ(queue.BidRatio(), 0.5) << "both sides empty";
  Now now;
  now.bid = 1500;  // the previous close: flat
  now.ask = 1510;
  now.bids[0] = 300;
  now.asks[0] = 100;
  now.bidCounts[0] = 4;
  queue.FillQueue(now.Bytes(), 0);
  EXPECT_DOUBLE_EQ(queue.BidRatio(), 0.75);
  EXPECT_EQ(queue.BidText().front(), ' ') << "equal to the previous close keeps its blank";
  EXPECT_EQ(queue.AskText().front(), '+');
  EXPECT_EQ(Cell(queue, 1), "买入价");
  EXPECT_EQ(Cell(queue, 4), " 300 (004)");

  // While the connection is delayed the queue keeps what it had.
  charts::SetHKDelaySetting(1);
  now.bids[0] = 100;
  queue.FillQueue(now.Bytes(), 0);
  EXPECT_DOUBLE_EQ(queue.BidRatio(), 0.75);
  charts::SetHKDelaySetting(0);

  // A real-time answer whose row is not a Hong Kong one changes nothing.
  std::string row(8 + 24 + 108, '\0');
  row[0] = 0x01;
  row[1] = 0x11;
  std::string answer = Answer(0x0201, queue.RequestKey(), kHongKong, row);
  PutI32(answer, 16, 1);
  const CommEvent event = Event(answer);
  queue.OnCommData(&event, nullptr);
  EXPECT_DOUBLE_EQ(queue.BidRatio(), 0.75);
}

// A 0x0A05 answer of records (code, prices, n, entries).
std::string BrokerAnswer(std::uint32_t key, const std::vector<std::pair<foundation::StockCode, std::vector<std::tuple<const char*, int, int>>>>& records,
                         std::int32_t statedOverride = -1) {
  platform::ByteWriter body;
  for (const auto& [code, entries] : records) {
    foundation::WriteStockCode(body, code);
    body.WriteI32LE(1495);
    body.WriteI32LE(1505);
    body.WriteI32LE(statedOverride >= 0 ? statedOverride : static_cast<std::int32_t>(entries.size()));
    for (const auto& [number, side, level] : entries) {
      char seat[4] = {};
      std::memcpy(seat, number, std::strlen(number));
      body.WriteBytes(std::string_view(seat, 4));
      body.WriteI16LE(static_cast<std::int16_t>(side));
      body.WriteI16LE(static_cast<std::int16_t>(level));
    }
  }
  std::string answer = Answer(0x0A05, key, kHongKong, body.ToString());
  PutI32(answer, 16, static_cast<std::int32_t>(records.size()));
  return answer;
}

TEST_F(HongKongPanelsTest, BrokerQueueGroupsItsBrokersUnderLevelLines) {
  charts::CDrawRHKBroker sell{QRect(), 0};
  sell.SetView(&m_view);
  sell.BuildLayout(&m_view, 0);
  Prepare(sell, kHongKong);
  ASSERT_EQ(charts::CDrawRHKBroker::ListRowCount(), 7);
  // The instrument's record after another instrument's: it is still found.
  const std::string answer =
      BrokerAnswer(sell.RequestKey(), {{foundation::StockCode(0x2101, "00023"), {{"9999", 0, 0}}},
                                       {kHongKong, {{"1001", 0, 0}, {"2011", 0, 0}, {"3101", 0, 1}, {"4201", 0, 1},
                                                    {"5301", 0, 1}, {"6401", 1, 0}}}});
  const CommEvent event = Event(answer);
  sell.OnCommData(&event, nullptr);
  const std::vector<std::string> expected = {"`  +0s", "` 1001", "` 2011", "^  +1s", "^ 3101", "^ 4201", "^ 5301"};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    // Down the first list column: body cell 4 × row.
    EXPECT_EQ(Cell(sell, 4 + 4 * static_cast<int>(k)), expected[k]) << k;
  }
  EXPECT_EQ(sell.PageCount(), 1);

  // The buy side with names: the level line carries " -" and "s"; a known seat shows its name.
  charts::CDrawRHKBroker buy{QRect(), 1};
  buy.SetView(&m_view);
  buy.BuildLayout(&m_view, 1);
  Prepare(buy, kHongKong);
  buy.CopyFrom(sell);
  EXPECT_EQ(Cell(buy, 2), "`  -0s") << "two blanks, the sign, the level and s";
  EXPECT_EQ(Cell(buy, 4), "` 湾仔财务");

  // 29 brokers in mode 0: 28 entries a page (four columns of seven), the 29th on page 2.
  std::vector<std::tuple<const char*, int, int>> many;
  static const std::vector<std::string> seats = [] {
    std::vector<std::string> s;
    for (int k = 0; k < 28; ++k) s.push_back(std::to_string(7000 + k));
    return s;
  }();
  for (const std::string& seat : seats) many.emplace_back(seat.c_str(), 0, 0);
  const std::string long_answer = BrokerAnswer(sell.RequestKey(), {{kHongKong, many}});
  const CommEvent longEvent = Event(long_answer);
  sell.OnCommData(&longEvent, nullptr);
  EXPECT_EQ(sell.EntriesPerPage(), 28);
  ASSERT_EQ(sell.PageCount(), 2) << "the level line counts: 29 entries";
  EXPECT_EQ(sell.ListStrings()[28], "` 7027") << "the 29th entry begins page 2";
  EXPECT_FALSE(sell.CanGoBack());
  EXPECT_TRUE(sell.CanGoForward());
  sell.NextPage();
  EXPECT_EQ(Cell(sell, 4), "` 7027");
  // A press on the title's left arrow turns back.
  sell.SetVisible(true, &m_view);
  EXPECT_EQ(sell.OnPageClick(0, QPoint(5, 5)), 1);
  EXPECT_EQ(sell.CurrentPage(), 0);

  // A stated count of 0 or above 80 leaves no queue.
  for (std::int32_t stated : {0, 81}) {
    std::vector<std::tuple<const char*, int, int>> entries(stated == 0 ? 1 : 81, {"1001", 0, 0});
    const std::string bad = BrokerAnswer(sell.RequestKey(), {{kHongKong, entries}}, stated);
    const CommEvent badEvent = Event(bad);
    sell.OnCommData(&badEvent, nullptr);
    EXPECT_TRUE(sell.QueueRecord().empty()) << stated;
    EXPECT_EQ(Cell(sell, 4), "") << stated;
  }
}

TEST_F(HongKongPanelsTest, ADoubleClickOnABrokerEntryNamesItsSeatToTheFrame) {
  struct Main : platform::Window {
    std::vector<std::string> seats;
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message == platform::RegisterMessage("Compile Drag Data") && wParam == 4111 && lParam != 0) {
        seats.emplace_back(reinterpret_cast<const char*>(lParam), 4);
        return 1;
      }
      return platform::Window::OnMessage(message, wParam, lParam);
    }
  } main;
  settings::SetMainWindowHandle(main.Handle());
  charts::CDrawRHKBroker sell{QRect(), 0};
  sell.SetView(&m_view);
  sell.BuildLayout(&m_view, 0);
  Prepare(sell, kHongKong);
  const std::string answer =
      BrokerAnswer(sell.RequestKey(), {{kHongKong, {{"1001", 0, 0}, {"6401", 0, 0}, {"3101", 0, 1}}}});
  const CommEvent event = Event(answer);
  sell.OnCommData(&event, nullptr);
  charts::CDrawRHKBroker names{QRect(), 0};
  names.SetView(&m_view);
  names.BuildLayout(&m_view, 1);
  Prepare(names, kHongKong);
  names.CopyFrom(sell);
  ASSERT_EQ(Cell(names, 6), "` 湾仔财务") << "two columns: the third entry is body cell 6";
  const auto click = [](charts::CDrawRHKBroker& table, int cell) {
    QRect rect;
    if (!table.GetCellRectByIndex(cell, rect)) return -1;
    return table.OnLButtonDblClk(0, rect.center().x(), rect.center().y(), nullptr);
  };
  // Seat numbers and broker names alike send the entry's seat; level lines, empty cells and the
  // title row send nothing.
  EXPECT_EQ(click(sell, 4), 0) << "the level line";
  EXPECT_EQ(click(sell, 8), 1);
  EXPECT_EQ(click(names, 4), 1);
  EXPECT_EQ(click(names, 6), 1);
  EXPECT_EQ(click(sell, 16), 0) << "the level line of level 1";
  EXPECT_EQ(click(sell, 5), 0) << "an empty cell";
  EXPECT_EQ(click(sell, 0), 0) << "the title row";
  EXPECT_EQ(main.seats, (std::vector<std::string>{"1001", "1001", "6401"}));
  settings::SetMainWindowHandle(0);
}

TEST_F(HongKongPanelsTest, APressOnAnEntryNamesTheBrokerOrShowsTheRelatedInstrument) {
  struct Main : platform::Window {
    std::vector<foundation::StockCode> shown;
    platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
      if (message == platform::RegisterMessage("Compile Drag Data") && wParam == 0x1000 && lParam != 0) {
        shown.push_back(reinterpret_cast<const settings::CodeRecord*>(lParam)->code);
        return 1;
      }
      return platform::Window::OnMessage(message, wParam, lParam);
    }
  } main;
  settings::SetMainWindowHandle(main.Handle());
  std::vector<std::pair<std::string, std::string>> tips;
  settings::InstallDialogTipShower([&tips](int, int, std::string_view title, std::string_view text, int, std::uint32_t owner) {
    tips.emplace_back(owner == 0 ? "(hidden)" : std::string(title), std::string(text));
  });
  const auto press = [](charts::CDrawRTable& table, int cell) {
    QRect rect;
    if (!table.GetCellRectByIndex(cell, rect)) return -1;
    return table.OnLButtonDown(0, rect.center().x(), rect.center().y(), nullptr);
  };

  // The broker queue in names: a press on a broker shows its names and seats; level lines, empty
  // cells and seats no broker holds show nothing or "无".
  charts::CDrawRHKBroker names{QRect(), 0};
  names.SetView(&m_view);
  names.BuildLayout(&m_view, 1);
  Prepare(names, kHongKong);
  names.SetVisible(true, &m_view);
  const std::string answer =
      BrokerAnswer(names.RequestKey(), {{kHongKong, {{"1001", 0, 0}, {"9998", 0, 0}}}});
  const CommEvent event = Event(answer);
  names.OnCommData(&event, nullptr);
  EXPECT_EQ(press(names, 2), 0) << "the level line";
  EXPECT_EQ(press(names, 5), 0) << "an empty cell";
  EXPECT_EQ(press(names, 4), 1);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].first, "经纪信息");
  const marketdata::BrokerRecord* broker = marketdata::FindBroker("1001");
  ASSERT_NE(broker, nullptr);
  std::string seats;
  for (const std::string& seat : broker->seats) seats += seat + " ";
  EXPECT_EQ(tips[0].second, "经纪名：" + broker->chineseName + "\r\nName:" + broker->englishName + "\r\n代码：" + seats);
  EXPECT_NE(seats.find("1001 "), std::string::npos);
  EXPECT_EQ(charts::CDrawRHKBroker::BrokerTipText("9998"), "经纪名：无\r\nName:无\r\n代码：");
  EXPECT_EQ(names.OnLButtonUp(0, 0, 0, nullptr), 1);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[1].first, "(hidden)") << "the release hides the tip";

  // The related securities: a press on a code shows that instrument; group lines and empty places
  // do nothing.
  charts::CDrawRHKRelated related{QRect()};
  related.SetView(&m_view);
  related.BuildLayout(&m_view, 3);
  Prepare(related, kHongKong);
  related.SetVisible(true, &m_view);
  ASSERT_EQ(Cell(related, 8), "~ 00023");
  EXPECT_EQ(press(related, 4), 0) << "the group line 股票";
  EXPECT_EQ(press(related, 8), 1);
  EXPECT_EQ(press(related, 12), 1) << "00087";
  ASSERT_EQ(Cell(related, 9), "` 12011");
  EXPECT_EQ(press(related, 9), 0) << "a warrant that no market table lists";
  ASSERT_EQ(Cell(related, 11), "");
  EXPECT_EQ(press(related, 11), 0) << "an empty place";
  EXPECT_EQ(main.shown, (std::vector<foundation::StockCode>{foundation::StockCode(0x2101, "00023"), kWarrantHolder}));
  settings::InstallDialogTipShower({});
  settings::SetMainWindowHandle(0);
}

TEST_F(HongKongPanelsTest, RelatedSecuritiesListTheStaticRecord) {
  charts::CDrawRHKRelated related{QRect()};
  related.SetView(&m_view);
  related.BuildLayout(&m_view, 3);
  Prepare(related, kHongKong);
  EXPECT_NE(related.GroupName().find("港岛置业"), std::string::npos);
  // Shares 00023 and 00087, calls 12011 and 12012, put 15011: 8 entries in columns of 3.
  const std::vector<std::string> list = {"~ 股票", "~ 00023", "~ 00087", "` 认购证", "` 12011", "` 12012", "^ 认沽证", "^ 15011"};
  for (std::size_t p = 0; p < list.size(); ++p) {
    const int column = static_cast<int>(p) / 3, row = static_cast<int>(p) % 3;
    EXPECT_EQ(Cell(related, 4 + row * 4 + column), list[p]) << p;
  }
  // Only put warrants: "认沽证" first.
  Prepare(related, foundation::StockCode(0x2101, "00023"));
  EXPECT_EQ(Cell(related, 4), "^ 认沽证");
  EXPECT_EQ(Cell(related, 8), "^ 15023");
  Prepare(related, kShare);
  EXPECT_EQ(related.GroupName(), "") << "no static record";
  EXPECT_EQ(Cell(related, 4), "");
}

TEST_F(HongKongPanelsTest, TextQuoteAndStaticPage) {
  charts::CDrawRHKQuote quote{QRect(), 1};
  quote.SetView(&m_view);
  quote.BuildLayout(&m_view);
  Prepare(quote, kHongKong);
  EXPECT_EQ(Cell(quote, 10), " 500") << "the trading unit at once";
  Now now;
  now.last = 0;
  now.volume = 1000000;
  now.amount = 1000.0f;
  now.unit = 0;
  quote.FillQuote(now.Bytes(), Trade(), 0);
  EXPECT_EQ(Cell(quote, 5), Empty()) << "no nominal price: no change";
  EXPECT_EQ(Cell(quote, 6), Empty());
  EXPECT_EQ(Cell(quote, 3).front(), ' ') << "the previous close in the flat colour";
  EXPECT_NE(Cell(quote, 7).find("100.00万"), std::string::npos) << Cell(quote, 7);
  EXPECT_NE(Cell(quote, 8).find("1000"), std::string::npos) << Cell(quote, 8);
  EXPECT_EQ(Cell(quote, 8).find("万"), std::string::npos) << "1,000 is a whole number";
  EXPECT_EQ(Cell(quote, 10), " 0");
  EXPECT_EQ(marketdata::GetHKStockUnit(&kHongKong), 1) << "a unit of 0 is recorded as 1";
  // The weighted average below the previous close is coloured as a fall.
  now.last = 1520;
  now.volume = 1000;
  now.amount = 1400.0f;  // 1.400 a share against 1.500
  quote.FillQuote(now.Bytes(), Trade(), 0);
  EXPECT_EQ(Cell(quote, 15).front(), '-') << Cell(quote, 15);
  EXPECT_NE(Cell(quote, 15).find("1.400"), std::string::npos) << Cell(quote, 15);
  // The spreads are positive amounts, never coloured as a fall against the previous close.
  std::vector<std::byte> spreads = Trade();
  {
    platform::ByteWriter w(spreads);
    w.Seek(8);
    w.WriteI32LE(10);
    w.WriteI32LE(5);
  }
  quote.FillQuote(now.Bytes(), spreads, 0);
  EXPECT_EQ(Cell(quote, 16).front(), '+') << Cell(quote, 16);
  EXPECT_NE(Cell(quote, 16).find("0.005"), std::string::npos) << Cell(quote, 16);
  EXPECT_NE(Cell(quote, 17).find("0.010"), std::string::npos) << Cell(quote, 17);

  // The warrant variant: the strike price of the static record, empty without one.
  charts::CDrawRHKQuote warrant{QRect(), 0};
  warrant.SetView(&m_view);
  warrant.BuildLayout(&m_view);
  Prepare(warrant, kWarrantHolder);
  warrant.FillQuote(now.Bytes(), Trade(), 0);
  EXPECT_NE(Cell(warrant, 14).find("52.5"), std::string::npos) << Cell(warrant, 14);
  Prepare(warrant, kShare);
  warrant.FillQuote(now.Bytes(), Trade(), 0);
  EXPECT_EQ(Cell(warrant, 14), Empty());

  // The static page takes the trade count of the statistics answer for its per-trade rows.
  charts::CDrawRHKStatic page{QRect(), 1};
  page.SetView(&m_view);
  page.BuildLayout(&m_view);
  Prepare(page, kHongKong);
  now.volume = 1200;
  page.FillQuote(now.Bytes());
  EXPECT_NE(Cell(page, 4).find("1200"), std::string::npos) << "one trade until the answer";
  childframe::StockItemList items;
  const childframe::RequestBuffer request = page.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items);
  ASSERT_EQ(request.size(), 28u);
  for (const std::string& answer : Ask(AsString(request))) {
    const CommEvent event = Event(answer);
    page.OnCommData(&event, nullptr);
  }
  EXPECT_NE(Cell(page, 4).find("648"), std::string::npos) << "1,200,000 shares in 1850 trades: " << Cell(page, 4);
  EXPECT_NE(Cell(page, 1).find("28.760"), std::string::npos) << Cell(page, 1);
}

TEST_F(HongKongPanelsTest, StatisticsTableFillsAndScrolls) {
  settings::GetSysConfig()->PageStyle().styleId = 0x80;
  charts::CDrawRHKStatistics table{QRect()};
  table.SetView(&m_view);
  table.BuildLayout(&m_view, 1);
  Prepare(table, kHongKong);
  ASSERT_EQ(table.GroupCount(), 2);
  ASSERT_EQ(table.RowsPerGroup(), 11);
  Now now;
  now.volume = 6000;
  now.amount = 9000.0f;
  table.FillQuote(now.Bytes(), Trade(0));
  const std::string one = charts::table_text::SignedDouble(1, 0, 1, 0);
  EXPECT_EQ(table.Value(9), one) << "交易宗数 before the first answer";
  EXPECT_NE(table.Value(10).find("6000"), std::string::npos) << "minute 0 divides by 1: " << table.Value(10);
  EXPECT_NE(table.Value(12).find("6000"), std::string::npos);
  childframe::StockItemList items;
  const childframe::RequestBuffer request = table.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items);
  for (const std::string& answer : Ask(AsString(request))) {
    const CommEvent event = Event(answer);
    table.OnCommData(&event, nullptr);
  }
  EXPECT_NE(table.Value(9).find("1850"), std::string::npos) << table.Value(9);
  EXPECT_EQ(table.Value(1), " HKD()");
  EXPECT_EQ(table.Value(3), "");
  // A later real-time answer keeps the trade count and the per-trade figures.
  table.FillQuote(now.Bytes(), Trade(0));
  EXPECT_NE(table.Value(9).find("1850"), std::string::npos) << table.Value(9);
  EXPECT_NE(table.Value(12).find("3"), std::string::npos) << "6000 shares in 1850 trades: " << table.Value(12);

  const struct {
    int first, key, expected;
  } keys[] = {{15, platform::vk::kRight, 4},  {10, platform::vk::kRight, 10}, {20, platform::vk::kDown, 20},
              {0, platform::vk::kUp, 0},      {4, platform::vk::kLeft, 4},    {15, platform::vk::kLeft, 4},
              {3, platform::vk::kDown, 4}};
  for (const auto& k : keys) {
    while (table.FirstCell() < k.first) table.OnCursorKey(platform::vk::kDown, 1, 0, &m_view);
    while (table.FirstCell() > k.first) table.OnCursorKey(platform::vk::kUp, 1, 0, &m_view);
    table.OnCursorKey(k.key, 1, 0, &m_view);
    EXPECT_EQ(table.FirstCell(), k.expected) << k.first << " key " << k.key;
  }
  while (table.FirstCell() > 0) table.OnCursorKey(platform::vk::kUp, 1, 0, &m_view);
  const QPoint inside = table.GetObjectRect().center();
  ASSERT_FALSE(table.GetObjectRect().isEmpty());
  EXPECT_EQ(table.OnMouseWheel(0, -120, inside.x(), inside.y(), &m_view), 1);
  EXPECT_EQ(table.FirstCell(), 1) << "a notch backwards scrolls one cell down";
  table.OnMouseWheel(0, 100, inside.x(), inside.y(), &m_view);
  EXPECT_EQ(table.FirstCell(), 1) << "less than a notch scrolls nothing";
  EXPECT_EQ(table.OnMouseWheel(0, -120, 2000, 2000, &m_view), 0) << "outside the table";
  std::string shown;
  table.GetCellText(0, shown);
  EXPECT_EQ(shown, " HKD()") << "cell 1 is drawn first";

  // On a history page every answer is ignored.
  charts::CDrawRHKStatistics past{QRect()};
  past.SetView(&m_view);
  past.BuildLayout(&m_view, 1);
  Prepare(past, kHongKong);
  past.AddStyle(charts::table_style::kHistoryDay);
  for (const std::string& answer : Ask(AsString(past.BuildRequest(nullptr, childframe::AdvanceRequestTag(0), 0, items)))) {
    const CommEvent event = Event(answer);
    past.OnCommData(&event, nullptr);
  }
  EXPECT_EQ(past.Value(9), "") << "the statistics answer is ignored on a history page";
}

TEST_F(HongKongPanelsTest, HongKongPageShowsTheBookAndEveryModeTable) {
  foundation::CStockRecord record = Record(kHongKong);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetMode(40012);
  cut.SetRectInView(QRect(0, 0, 260, 800), &m_view);
  ASSERT_NE(dynamic_cast<charts::CDrawRStockBSFive*>(cut.TopPanel()), nullptr);
  for (int mode = 40012; mode <= 40024; ++mode) {
    cut.SetMode(mode);
    charts::CDrawRTable* table = cut.HKModeTable(mode);
    ASSERT_NE(table, nullptr) << mode;
    EXPECT_TRUE(table->IsVisible()) << mode;
    EXPECT_NE(table->GetStockRecord(), nullptr) << mode;
  }
  // The sell queue from the server, then switched to names with its queue kept.
  cut.SetMode(40015);
  childframe::RequestList requests;
  const std::int8_t tag = childframe::AdvanceRequestTag(1);
  childframe::RequestBuffer main = cut.BuildModeRequest(tag, 40000, &requests);
  ASSERT_EQ(foundation::PacketTypeOf(main), 0x0A05);
  for (const std::string& answer : Ask(AsString(main))) {
    const CommEvent event = Event(answer);
    cut.OnCommData(&event, nullptr);
  }
  auto* codes = static_cast<charts::CDrawRHKBroker*>(cut.HKModeTable(40015));
  EXPECT_EQ(Cell(*codes, 4), "`  +0s");
  cut.OnBrokerCommand(29988);
  EXPECT_EQ(cut.Mode(), 40017);
  auto* names = static_cast<charts::CDrawRHKBroker*>(cut.HKModeTable(40017));
  EXPECT_EQ(Cell(*names, 2), "`  +0s");
  EXPECT_EQ(Cell(*names, 4), "` 港岛证券");
}

// New code tables (a server's after the local store's) name a later day: every table of the panel
// holds a copy of the instrument's record and shows the new previous close from its next answer,
// the tables made before the notice and those made after it alike.
TEST_F(HongKongPanelsTest, NewCodeTablesGiveEveryTableOfThePanelTheirPreviousClose) {
  foundation::CStockRecord record = Record(kHongKong);
  ASSERT_EQ(record.PreviousClose(), 1500);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetMode(40012);
  cut.SetRectInView(QRect(0, 0, 260, 800), &m_view);
  const auto serveMode = [&] {
    childframe::RequestList requests;
    childframe::RequestBuffer main = cut.BuildModeRequest(childframe::AdvanceRequestTag(1), 40000, &requests);
    if (!main.empty()) requests.push_back(std::move(main));
    for (const auto& request : requests) {
      for (const std::string& answer : Ask(AsString(request))) {
        const CommEvent event = Event(answer);
        cut.OnCommData(&event, nullptr);
      }
    }
  };
  serveMode();
  auto* quote = static_cast<charts::CDrawRHKQuote*>(cut.HKModeTable(40012));
  ASSERT_NE(quote, nullptr);
  EXPECT_NE(Cell(*quote, 3).find("1.500"), std::string::npos) << Cell(*quote, 3);

  foundation::CStockRecord* listed = marketdata::FindStock(&kHongKong, false);
  ASSERT_NE(listed, nullptr);
  listed->SetPreviousClose(1520);
  cut.OnCodeTablesBuilt();
  EXPECT_EQ(cut.GetStockRecord()->PreviousClose(), 1520);
  for (charts::CZQDrawObj* object : cut.Owned()) {
    auto* table = dynamic_cast<charts::CDrawRTable*>(object);
    if (table == nullptr || table->GetStockRecord() == nullptr) continue;
    EXPECT_EQ(table->GetStockRecord()->PreviousClose(), 1520) << table->Name();
    for (const foundation::CStockRecord& copy : table->Records()) EXPECT_EQ(copy.PreviousClose(), 1520) << table->Name();
  }
  serveMode();
  EXPECT_NE(Cell(*quote, 3).find("1.520"), std::string::npos) << Cell(*quote, 3);
  // The warrant quote, made after the notice.
  cut.SetMode(40021);
  serveMode();
  auto* warrant = static_cast<charts::CDrawRHKQuote*>(cut.HKModeTable(40021));
  ASSERT_NE(warrant, nullptr);
  EXPECT_NE(Cell(*warrant, 3).find("1.520"), std::string::npos) << Cell(*warrant, 3);
  // Tables of the same day change nothing.
  EXPECT_FALSE(quote->TakeListedPreviousCloses());
}

// Every answer the Hong Kong panels take, cut at every length, is read within the bytes received.
TEST_F(HongKongPanelsTest, EveryPrefixOfTheServersAnswersIsReadWithinItsBytes) {
  foundation::CStockRecord record = Record(kHongKong);
  charts::CCutRBottom cut(QRect(), &record, &m_view);
  cut.SetRectInView(QRect(0, 0, 260, 800), &m_view);
  for (int mode : {40013, 40015, 40016, 40019, 40020, 40023, 40024, 40012}) {
    cut.SetMode(mode);
    childframe::RequestList requests;
    const std::int8_t tag = childframe::AdvanceRequestTag(0);
    childframe::RequestBuffer main = cut.BuildModeRequest(tag, 40000, &requests);
    if (!main.empty()) requests.push_back(std::move(main));
    ASSERT_FALSE(requests.empty()) << mode;
    for (const auto& request : requests) {
      for (const std::string& answer : Ask(AsString(request))) {
        for (std::size_t n = 0; n <= answer.size(); ++n) {
          const std::string prefix = answer.substr(0, n);
          const CommEvent event = Event(prefix);
          cut.OnCommData(&event, nullptr);
        }
      }
    }
  }
}

}  // namespace
