// Numbers over the last bars of the formula's source, and the sector statistics over a fixture
// sector, which must leave the source on the instrument it had.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "formula/compiler/BuiltinRegistry.h"
#include "formula/builtins/market/BlockCalcBody.h"
#include "formula/builtins/DrawingRegistration.h"
#include "formula/builtins/market/IntervalBodies.h"
#include "formula/builtins/market/SectorMembers.h"
#include "formula/compiler/RunRequest.h"
#include "formula/builtins/quotes/QuoteFieldBodies.h"
#include "tests/formula/builtins/BodyFixture.h"
#include "tests/formula/builtins/MarketHostFixture.h"
#include "tests/formula/builtins/SourceFixture.h"

namespace formulatest {
namespace {

using formula::InvalidValue;

// Ten bars: open 1..10, close 11..20, high 21..30, low 1..10, volume 100..1000, dates 20240101...
class IntervalTest : public testing::Test {
 protected:
  void SetUp() override {
    std::vector<double> open, close, high, low, volume, dates;
    for (int i = 0; i < 10; ++i) {
      open.push_back(1 + i);
      close.push_back(11 + i);
      high.push_back(21 + i);
      low.push_back(1 + i);
      volume.push_back(100 * (i + 1));
      dates.push_back(20240101 + i);
    }
    s.source.SetField(formula::kSeriesOpen, open);
    s.source.SetField(formula::kSeriesClose, close);
    s.source.SetField(formula::kSeriesHigh, high);
    s.source.SetField(formula::kSeriesLow, low);
    s.source.SetField(kFieldVolume, volume);
    s.source.SetField(kFieldAmount, volume);
    s.source.SetField(kFieldDateWord, dates);
  }
  // The body with N as the constant of argument node 0 (none for a negative N).
  double Run(const char* name, double n) {
    SourceCall& call = s;
    call.call.args.Clear();
    if (n >= 0) {
      formula::ExprNode* node = call.call.formula.Scalar(n);
      node->constant = n;
      call.call.Add(node);
    }
    return call.call.Run(DrawingBody(name));
  }

  SourceCall s;
};

TEST_F(IntervalTest, FiguresOfTheLastNBars) {
  struct Case {
    const char* name;
    double n;
    double expected;
  };
  const Case cases[] = {
      {"BETWEENOPEN", 3, 8},
      {"BETWEENOPEN", 10, 1},
      {"BETWEENOPEN", 20, InvalidValue},
      {"BETWEENOPEN", 0, InvalidValue},
      {"BETWEENCLOSE", 3, 20},
      {"BETWEENHIGH", 3, 30},
      {"BETWEENLOW", 3, 8},
      {"BETWEENHIGH", 0, InvalidValue},
      {"BETWEENVOL", 3, 2700},
      {"BETWEENVOL", 20, 5500},
      {"BETWEENVOL", -1, 5500},
      {"BETWEENAMOUNT", 2, 1900},
      {"BETWEENBEGINDATE", 3, 20240108},
      {"BETWEENENDDATE", 3, 20240110},
      {"BETWEENBEGINDATE", 0, InvalidValue},
      {"ZHANGDIEFUDU", 3, (20.0 - 8.0) * 100 / 8.0},
      {"ZHENGDANGFUDU", 3, (30.0 - 8.0) / 8.0 * 100},
      {"CENTERPRICE", 3, InvalidValue},
      {"HUANSHOULV", 3, InvalidValue},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.n));
    EXPECT_TRUE(SameNumber(Run(row.name, row.n), row.expected, 1e-12));
  }
}

TEST_F(IntervalTest, StatusOfTheDateFigures) {
  s.call.status = formula::kBodyStatusUnset;
  Run("BETWEENENDDATE", 3);
  EXPECT_EQ(s.call.status, formula::kIntervalDateStatus);
}

TEST_F(IntervalTest, TurnoverUsesTheCirculatingCapital) {
  s.source.capital[""] = 5400;
  EXPECT_DOUBLE_EQ(Run("HUANSHOULV", 3), 2700 * 100.0 / 5400);
  EXPECT_DOUBLE_EQ(Run("BETWEENSHICHANGBILI", 3), 2700 * 100.0 / 5400);
}

TEST(IntervalCloseTest, StrengthAndExtremesOverShortSeries) {
  struct Case {
    const char* label;
    const char* name;
    std::vector<double> close;
    double n;
    double expected;
  };
  const Case cases[] = {
      {"rises 3, falls -1", "QIANGDU", {10, 11, 10, 12}, 4, 50},
      {"default length 5 over four closes", "QIANGDU", {10, 11, 10, 12}, -1, 50},
      {"a missing close is skipped", "QIANGDU", {10, kNone, 12}, 3, 100},
      {"closes that never change", "QIANGDU", {10, 10, 10}, 3, InvalidValue},
      {"highs skip missing values", "BETWEENHIGH", {5, kNone, 3}, 3, 5},
      {"all highs missing", "BETWEENHIGH", {kNone, kNone}, 2, InvalidValue},
      {"volume ratios of the first five bars are all 0", "LIANGBIFUDU", {1, 2, 3, 4, 5}, 5, InvalidValue},
      {"volume ratio of the sixth bar", "LIANGBIFUDU", {100, 100, 100, 100, 100, 100, 300}, 1, 3},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    SourceCall s;
    s.source.SetField(formula::kSeriesClose, row.close);
    s.source.SetField(formula::kSeriesHigh, row.close);
    s.source.SetField(kFieldVolume, row.close);
    if (row.n >= 0) {
      formula::ExprNode* node = s.call.formula.Scalar(row.n);
      node->constant = row.n;
      s.call.Add(node);
    }
    EXPECT_TRUE(SameNumber(s.call.Run(DrawingBody(row.name)), row.expected, 1e-12));
  }
}

formula::SectorMember Member(const char* code, double last, std::optional<double> previous, double open,
                             std::uint32_t volume, std::int32_t handWord, float amount) {
  formula::SectorMember member;
  member.code.code = code;
  member.last = last;
  member.previousClose = previous;
  member.open = open;
  member.volume = volume;
  member.handWord = handWord;
  member.amount = amount;
  return member;
}

// A sector of three members: 600000 up 10 %, 600001 down 5 % (volume in hands), 600002 without a
// price. The source is on 000001 before each call.
class SectorTest : public testing::Test {
 protected:
  void SetUp() override {
    s.source.SetField(formula::kSeriesClose, {1, 2});
    formula::StockCode own;
    own.code = "000001";
    s.source.SetCurrentStock(own, {});
    s.source.visited.clear();
    s.source.capital = {{"600000", 1000}, {"600001", 3000}, {"000001", 77}};
    s.source.finance[{"600000", 11195}] = 0.5;
    members = {Member("600000", 11, 10, 10.5, 10000, 0, 1.0e5f), Member("600001", 9.5, 10, 9, 500, 1, 2.0e4f),
               Member("600002", 0, 10, 0, 700, 0, 3.0e4f)};
  }
  double Run(const char* name) {
    s.call.args.Clear();
    formula::ExprNode* node = s.call.formula.Scalar(0);
    auto* list = new formula::SectorMemberList();
    list->members = members;
    node->attachment = list;
    node->flags |= formula::kNodeOwnsAttachment;
    s.call.Add(node);
    s.call.status = formula::kBodyStatusUnset;
    return s.call.Run(DrawingBody(name));
  }

  SourceCall s;
  std::vector<formula::SectorMember> members;
};

TEST_F(SectorTest, StatisticsOverTheMembers) {
  struct Case {
    const char* name;
    double expected;
    std::int32_t status;
  };
  const Case cases[] = {
      {"BK_ZHANGDIEFUDU", 2.5, formula::kSectorStatus},
      {"BK_Q_ZHANGDIEFUDU", (10.0 * 1000 - 5.0 * 3000) / 4000, formula::kSectorStatus},
      {"BK_VOL", 100 + 500, formula::kSectorStatus},
      {"BK_AMOUNT", 1.2e5, formula::kSectorStatus},
      {"BK_DEAL", 10500.0 / 4000, formula::kSectorStatus},
      {"BK_HUANSHOULV", (10000.0 / 1000 + 500.0 / 3000) / 2, formula::kSectorStatus},
      {"BK_SHIYING", 22, formula::kSectorStatus},
      {"BK_LINGZHANG", 0, formula::kSectorStatus},
      {"BK_LINGDIE", 1, formula::kSectorStatus},
      {"BK_NUM", 3, formula::kSectorCountStatus},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(SameNumber(Run(row.name), row.expected, 1e-12));
    EXPECT_EQ(s.call.status, row.status);
    // The source is back on its own instrument, with that instrument's finance.
    EXPECT_EQ(s.source.GetStock().code, "000001");
    EXPECT_TRUE(s.source.fetchedFor.empty() || s.source.fetchedFor == "000001");
    EXPECT_DOUBLE_EQ(s.source.GetCapital(), s.source.fetchedFor.empty() ? formula::LowestValue : 77);
  }
}

// The leaders were always missing (status 0), and a base of 0 divided by zero.
TEST_F(SectorTest, LeadersStandAndABaseOfZeroDividesByOne) {
  members = {Member("600000", 11, 10, 10.5, 10000, 0, 1.0e5f)};
  EXPECT_EQ(Run("BK_LINGZHANG"), 0);
  EXPECT_LT(s.call.status, 0);
  EXPECT_EQ(Run("BK_LINGDIE"), -1);
  members = {Member("600000", 11, 10, 10.5, 10000, 0, 1.0e5f), Member("600003", 2, std::nullopt, 0, 0, 0, 0)};
  EXPECT_EQ(Run("BK_ZHANGDIEFUDU"), (10.0 + 200.0) / 2);
  EXPECT_EQ(Run("BK_LINGZHANG"), 1);
}

TEST_F(SectorTest, AMemberWithoutCapitalStopsTheWalkAndStillRestoresTheSource) {
  members.push_back(Member("600009", 5, 5, 5, 10, 0, 1));
  EXPECT_EQ(Run("BK_DEAL"), InvalidValue);
  EXPECT_EQ(Run("BK_HUANSHOULV"), InvalidValue);
  EXPECT_EQ(s.source.GetStock().code, "000001");
  // BK_Q_ZHANGDIEFUDU weighs it with 1.
  EXPECT_DOUBLE_EQ(Run("BK_Q_ZHANGDIEFUDU"), (10.0 * 1000 - 5.0 * 3000 + 0.0) / 4001);
}

TEST_F(SectorTest, WithoutMembersNothingStands) {
  members.clear();
  EXPECT_EQ(Run("BK_ZHANGDIEFUDU"), InvalidValue);
  EXPECT_EQ(Run("BK_NUM"), InvalidValue);
  s.call.args.Clear();
  EXPECT_EQ(s.call.Run(DrawingBody("BK_VOL")), InvalidValue);
  EXPECT_TRUE(s.source.visited.empty());
}

TEST_F(SectorTest, ANamedSectorIsReadThroughTheInstalledReader) {
  formula::InstallSectorMemberReader([this](const std::string& sector, std::vector<formula::SectorMember>& out) {
    if (sector != "银行") return false;
    out = members;
    return true;
  });
  s.call.Text("银行");
  EXPECT_EQ(s.call.Run(DrawingBody("BK_NUM")), 3);
  s.call.args.Clear();
  s.call.Text("保险");
  EXPECT_EQ(s.call.Run(DrawingBody("BK_NUM")), InvalidValue);
  formula::InstallSectorMemberReader({});
}


// History files of two members of the sector "银行": value 5 of 600000 is 1.5 on 20231231 and 2.5 on
// 20240331; of 600001 it is 4.5 on 20231231 only.
class BlockCalcTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteHistoryFinance("600000", {{20231231, 1.5f}, {20240331, 2.5f}});
    WriteHistoryFinance("600001", {{20231231, 4.5f}});
    formula::InstallSectorCodeReader([](const std::string& sector, std::vector<std::string>& codes) {
      if (sector != "银行") return false;
      codes = {"600000", "600001"};
      return true;
    });
  }
  void TearDown() override { formula::InstallSectorCodeReader({}); }

  // The dates attached to the values of a call's result.
  static std::vector<double> AttachedDates(const formula::SeriesBuffer& target) {
    std::vector<double> dates;
    for (std::int32_t i = 0; i < target.count; ++i) {
      const formula::DrawCommand* command = target.values[i].GetCommand();
      dates.push_back(command != nullptr ? command->number : InvalidValue);
    }
    return dates;
  }
};

TEST_F(BlockCalcTest, TheSectorAverageOfEachReportDate) {
  // 20231231: both members, (1.5 + 4.5) / 2; 20240331: 600000 alone.
  SourceCall s;
  s.source.SetField(formula::kSeriesClose, {1, 2});
  s.call.Text("5").Text("银行").Scalar(0).Scalar(0);
  ASSERT_EQ(s.call.Run(DrawingBody("BLOCKCALC")), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(s.call.Values(), {3.0, 2.5}));
  EXPECT_EQ(AttachedDates(s.call.target), (std::vector<double>{20231231, 20240331}));

  // One report date.
  SourceCall one;
  one.source.SetField(formula::kSeriesClose, {1, 2});
  one.call.Text("5").Text("银行").Scalar(20231231).Scalar(20231231);
  ASSERT_EQ(one.call.Run(DrawingBody("BLOCKCALC")), formula::SeriesResult);
  EXPECT_TRUE(SeriesNear(one.call.Values(), {3.0}));
}

TEST_F(BlockCalcTest, TheRunRequestGivesRangeAndSector) {
  formula::RunRequest request;
  request.startDate = 20240331;
  request.endDate = 20240331;
  request.code = formula::StockCode{0x1101, "600000"};
  request.sector = "银行";
  // BLOCKCALC without a sector name and PROFFINON both read the sector of the run.
  for (const char* name : {"BLOCKCALC", "PROFFINON"}) {
    SourceCall s;
    s.source.SetField(formula::kSeriesClose, {1, 2});
    s.call.target.request = &request;
    if (std::string(name) == "BLOCKCALC") {
      s.call.Text("5").Text("");
    } else {
      s.call.Text("5");
    }
    const formula::BuiltinBody body = std::string(name) == "BLOCKCALC"
                                          ? DrawingBody(name)
                                          : RegisteredBody(formula::RegisterMarketBodies, name);
    ASSERT_EQ(s.call.Run(body), formula::SeriesResult)
        << name;
    EXPECT_TRUE(SeriesNear(s.call.Values(), {2.5})) << name;
  }
}

TEST_F(BlockCalcTest, NoSectorNoData) {
  // Without a sector name the target stays; an unknown sector or field leaves it empty.
  SourceCall unnamed;
  unnamed.source.SetField(formula::kSeriesClose, {1, 2});
  unnamed.call.target.Allocate(1, -1.0);
  unnamed.call.Text("5").Scalar(1);
  EXPECT_EQ(unnamed.call.Run(DrawingBody("BLOCKCALC")), InvalidValue);
  EXPECT_TRUE(SeriesNear(unnamed.call.Values(), {-1.0}));
  for (const char* field : {"5", "1000"}) {
    SourceCall unknown;
    unknown.source.SetField(formula::kSeriesClose, {1, 2});
    unknown.call.Text(field).Text(std::string(field) == "5" ? "保险" : "银行");
    EXPECT_EQ(unknown.call.Run(DrawingBody("BLOCKCALC")), formula::SeriesResult) << field;
    EXPECT_EQ(unknown.call.target.count, 0) << field;
  }
  SourceCall empty;
  EXPECT_EQ(empty.call.Run(DrawingBody("BLOCKCALC")), InvalidValue);
  EXPECT_EQ(empty.call.status, formula::kBodyStatusFailed);
}

}  // namespace
}  // namespace formulatest
