// The trading-account built-ins against a fake trading client: the requests they send, one per
// signal, also after the chart is reopened or the program restarted; the account figures; SYSSET.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formula/builtins/LibraryBodies.h"
#include "formula/builtins/trading/TradeLink.h"
#include "formula/compiler/BuiltinRegistry.h"
#include "platform/ByteReader.h"
#include "platform/Gbk.h"
#include "tests/formula/builtins/LibraryBodyFixture.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

struct SentRequest {
  std::int32_t kind = 0;
  std::uint16_t marketType = 0;
  std::string code;
  std::int32_t parameter = 0;
  std::string text;
  double price = 0.0;
  std::int32_t quantity = 0;
};

SentRequest Decode(const formula::TradeRequestBytes& bytes) {
  SentRequest request;
  platform::ByteReader reader(bytes);
  reader.ReadI32LE(request.kind);
  reader.Skip(20);
  reader.ReadU16LE(request.marketType);
  std::string code(reinterpret_cast<const char*>(bytes.data()) + 26, 6);
  request.code = code.substr(0, code.find('\0'));
  std::string text(reinterpret_cast<const char*>(bytes.data()) + 44, 8);
  request.text = platform::GbkToUtf8(text.substr(0, text.find('\0')));
  platform::ByteReader tail(std::span<const std::byte>(bytes).subspan(40));
  tail.ReadI32LE(request.parameter);
  tail.Skip(8);
  tail.ReadF64LE(request.price);
  tail.ReadI32LE(request.quantity);
  return request;
}

class FakeClient {
 public:
  std::optional<double> Ask(const formula::TradeRequestBytes& request) {
    requests.push_back(Decode(request));
    return answer;
  }
  std::vector<SentRequest> requests;
  std::optional<double> answer;
};

// The chart of instrument 600000 (market 0x1101) with one bar per date.
class TradingTest : public testing::Test {
 protected:
  void SetUp() override {
    formula::ReloadTradeSignals();
    client = std::make_shared<FakeClient>();
    formula::InstallTradeLink([fake = client](const formula::TradeRequestBytes& request) { return fake->Ask(request); });
  }
  void TearDown() override {
    formula::InstallTradeLink(nullptr);
    formula::ReloadTradeSignals();
  }
  // A fresh chart over the dates, calculating the body with the arguments.
  double Run(const char* name, const std::vector<double>& dates, const std::vector<Arg>& args) {
    SourceCall s;
    s.source.SetField(kFieldDateWord, dates);
    formula::StockCode stock;
    stock.marketType = 0x1101;
    stock.code = "600000";
    formula::PeriodRecord period;
    period.periodCode = 5;
    s.source.SetCurrentStock(stock, period);
    AddArgs(s.call, args);
    return s.call.Run(LibraryBody(name));
  }

  std::shared_ptr<FakeClient> client;
};

TEST_F(TradingTest, AnOrderGoesOutOncePerSignal) {
  client->answer = 7;
  const std::vector<double> dates = {20240102, 20240103};
  const std::vector<Arg> buy = {Ser({0, 1}), Num(100), Num(10.5)};
  EXPECT_EQ(Run("TBUYK", dates, buy), 7);
  ASSERT_EQ(client->requests.size(), 1u);
  const SentRequest& sent = client->requests[0];
  EXPECT_EQ(sent.kind, 2);
  EXPECT_EQ(sent.marketType, 0x1101);
  EXPECT_EQ(sent.code, "600000");
  EXPECT_EQ(sent.quantity, 100);
  EXPECT_EQ(sent.price, 10.5);
  EXPECT_EQ(sent.parameter, 1);

  // Calculated again on the same last bar: nothing new.
  EXPECT_EQ(Run("TBUYK", dates, buy), 0);
  EXPECT_EQ(client->requests.size(), 1u);
  // The chart reopened after a restart: the sent signals are read back from disk.
  formula::ReloadTradeSignals();
  EXPECT_EQ(Run("TBUYK", dates, buy), 0);
  EXPECT_EQ(client->requests.size(), 1u);
  // Another kind of order on the same bar, and the same order on the next bar, go out.
  EXPECT_EQ(Run("TSELLK", dates, buy), 7);
  EXPECT_EQ(Run("TBUYK", {20240102, 20240103, 20240104}, {Ser({0, 1, 1}), Num(100), Num(10.5)}), 7);
  ASSERT_EQ(client->requests.size(), 3u);
  EXPECT_EQ(client->requests[1].kind, 15);
  EXPECT_EQ(client->requests[2].kind, 2);
}

// The signal register forgot the date: a chart whose bars moved on (the same last bar index on a
// new day) sent nothing.
TEST_F(TradingTest, TheSameBarIndexOnANewDayIsANewSignal) {
  EXPECT_EQ(Run("TBUYP", {20240102, 20240103}, {Num(1), Num(100), Num(10)}), 0);
  EXPECT_EQ(Run("TBUYP", {20240103, 20240104}, {Num(1), Num(100), Num(10)}), 0);
  ASSERT_EQ(client->requests.size(), 2u);
  EXPECT_EQ(client->requests[0].kind, 3);
}

TEST_F(TradingTest, OrdersThatDoNotHoldSendNothing) {
  struct Case {
    const char* label;
    const char* name;
    std::vector<Arg> args;
    double expected;
    std::optional<SentRequest> sent;
  };
  const Case cases[] = {
      {"a quantity below 1", "TBUYK", {Num(1), Num(0.9), Num(10)}, 0, std::nullopt},
      {"a quantity of 2.9 goes out as 2", "TBUYK", {Num(1), Num(2.9), Num(10)}, 0,
       SentRequest{2, 0x1101, "600000", 1, "", 10, 2}},
      {"N in the fifth argument", "TSELLP", {Num(1), Num(5), Num(10), Num(0), Num(3.7)}, 0,
       SentRequest{16, 0x1101, "600000", 3, "", 10, 5}},
      {"no condition at the last bar", "TBUYK", {Ser({1, 0}), Num(1), Num(10)}, 0, std::nullopt},
      {"no price at the last bar", "TBUYK", {Num(1), Num(1), Ser({1, kNone})}, 0, std::nullopt},
      {"no quantity at the last bar", "TBUYK", {Num(1), Ser({1, kNone}), Num(1)}, 0, std::nullopt},
      {"a cancel of type 5", "TCANCEL", {Num(1), Num(5)}, 0, std::nullopt},
      {"a cancel of type -1", "TCANCEL", {Num(1), Num(-1)}, 0, std::nullopt},
      {"a cancel of type 4.5 goes out as 4", "TCANCEL", {Num(1), Num(4.5)}, 0,
       SentRequest{5, 0x1101, "600000", 4, "", 0, 0}},
      {"two of three arguments", "TBUYK", {Num(1), Num(1)}, formula::InvalidValue, std::nullopt},
      {"TCONFIRM sends nothing", "TCONFIRM", {Num(1)}, 0, std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    formula::ReloadTradeSignals();
    client->requests.clear();
    // Each row on a day of its own, so that no row's signal is taken for another's.
    const double day = 20240101 + static_cast<double>(&row - cases);
    EXPECT_EQ(Run(row.name, {day - 1, day}, row.args), row.expected);
    if (!row.sent) {
      EXPECT_TRUE(client->requests.empty());
      continue;
    }
    ASSERT_EQ(client->requests.size(), 1u);
    const SentRequest& sent = client->requests[0];
    EXPECT_EQ(sent.kind, row.sent->kind);
    EXPECT_EQ(sent.parameter, row.sent->parameter);
    EXPECT_EQ(sent.price, row.sent->price);
    EXPECT_EQ(sent.quantity, row.sent->quantity);
  }
}

TEST_F(TradingTest, AccountFiguresFillEveryBarWithTheAnswer) {
  client->answer = 12345.6;
  SourceCall s;
  s.source.SetField(kFieldDateWord, {20240102, 20240103, 20240104});
  ASSERT_EQ(s.call.Run(LibraryBody("TCASH")), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {12345.6, 12345.6, 12345.6}));
  ASSERT_EQ(client->requests.size(), 1u);
  EXPECT_EQ(client->requests[0].kind, 6);
  EXPECT_EQ(client->requests[0].parameter, 0);

  // Every evaluation asks again: account figures are no signals.
  s.call.Scalar(2.8);
  ASSERT_EQ(s.call.Run(LibraryBody("TBUYHOLD")), formula::SeriesResult);
  ASSERT_EQ(client->requests.size(), 2u);
  EXPECT_EQ(client->requests[1].kind, 1);
  EXPECT_EQ(client->requests[1].parameter, 2);

  client->answer.reset();
  s.call.target.Allocate(1, -1.0);
  EXPECT_EQ(s.call.Run(LibraryBody("TEQUITY")), 0);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {-1.0}));
  EXPECT_EQ(s.call.Run(LibraryBody("TCASH"), false), formula::InvalidValue);
  EXPECT_EQ(s.call.status, formula::kBodyStatusFailed);
}

TEST_F(TradingTest, DealQueriesSendTheFirstEightBytesOfTheId) {
  client->answer = 1;
  struct Case {
    const char* id;
    const char* sent;
  };
  const Case cases[] = {{"ABCDEFGHIJ", "ABCDEFGH"}, {"涨停涨停涨", "涨停涨停"}, {"AB涨停涨停", "AB涨停涨"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.id);
    client->requests.clear();
    SourceCall s;
    s.source.SetField(kFieldDateWord, {20240102});
    s.call.Scalar(1).Text(row.id).Scalar(0);
    ASSERT_EQ(s.call.Run(LibraryBody("TDPRICE")), formula::SeriesResult);
    ASSERT_EQ(client->requests.size(), 1u);
    EXPECT_EQ(client->requests[0].kind, 8);
    EXPECT_EQ(client->requests[0].text, row.sent);
  }
}

TEST(SyssetTest, MarkersTakeTheNearestEarlierValue) {
  const SeriesCase cases[] = {
      {"zeros", LibraryBody("SYSSET"), {Ser({0, 0, 3, 0, 5, 0}), Num(0)}, {3, 3, 3, 3, 5, 5}},
      {"no marker", LibraryBody("SYSSET"), {Ser({1, 2, 3}), Num(0)}, {1, 2, 3}},
      {"only markers", LibraryBody("SYSSET"), {Ser({7, 7}), Num(7)}, {7, 7}},
  };
  for (const SeriesCase& row : cases) EXPECT_TRUE(RunsTo(row)) << row.label;
}

}  // namespace
}  // namespace formulatest
