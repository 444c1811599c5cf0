#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "formula/bridges/CalcRequest.h"
#include "formula/bridges/ConditionList.h"
#include "platform/Archive.h"

namespace formulatest {
namespace {

using namespace formula;

std::unique_ptr<CFormulaCondition> MakeCondition(const std::string& name, std::int16_t period, PeriodDetail detail) {
  auto condition = std::make_unique<CFormulaCondition>();
  condition->SetFormulaName(name);
  condition->SetKind(kConditionKindLine);
  condition->SetPeriod(period, &detail);
  condition->SetLineName("L");
  condition->SetComparison({0, "1", ""});
  return condition;
}

// Two groups of two conditions: A (day), B (multi 3 s); C (week), D (multi 12 five-minute steps).
std::unique_ptr<ConditionList> MakeList() {
  auto list = std::make_unique<ConditionList>();
  list->SetName("我的条件");
  auto first = std::make_unique<ConditionGroup>();
  first->SetName("G1");
  for (std::size_t i = 0; i < 3; ++i) first->SetShortOption(i, static_cast<std::int16_t>(10 + i));
  first->SetLongOption(77);
  first->SetByteOption(5);
  first->AddCondition(MakeCondition("A", 6, {0, 0}));
  first->AddCondition(MakeCondition("B", 9, {3, kPeriodUnitSeconds}));
  auto second = std::make_unique<ConditionGroup>();
  second->SetName("G2");
  second->AddCondition(MakeCondition("C", 7, {0, 0}));
  second->AddCondition(MakeCondition("D", 9, {12, kPeriodUnitFiveMinutes}));
  list->AddGroup(std::move(first));
  list->AddGroup(std::move(second));
  return list;
}

std::string StoredBytes(ConditionList& list) {
  platform::Archive out;
  EXPECT_TRUE(list.Serialize(out));
  return std::string(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
}

TEST(ConditionListTest, GroupCopyTakesNameTwoShortOptionsAndByteOption) {
  auto list = MakeList();
  ConditionGroup copy;
  copy.SetShortOption(2, -1);
  copy.SetLongOption(-2);
  copy.AddCondition(MakeCondition("OLD", 6, {}));
  copy.CopyFrom(list->GetGroups()[0].get());
  EXPECT_EQ(copy.GetName(), "G1");
  EXPECT_EQ(copy.GetShortOption(0), 10);
  EXPECT_EQ(copy.GetShortOption(1), 11);
  EXPECT_EQ(copy.GetShortOption(2), -1);
  EXPECT_EQ(copy.GetLongOption(), -2);
  EXPECT_EQ(copy.GetByteOption(), 5);
  ASSERT_EQ(copy.GetConditions().size(), 2u);
  EXPECT_EQ(*copy.GetConditions()[1], *list->GetGroups()[0]->GetConditions()[1]);
  EXPECT_NE(copy.GetConditions()[1].get(), list->GetGroups()[0]->GetConditions()[1].get());
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.GetConditions().size(), 2u);

  ConditionList listCopy;
  listCopy.CopyFrom(list.get());
  EXPECT_EQ(StoredBytes(listCopy).substr(0, 9), StoredBytes(*list).substr(0, 9));
  EXPECT_EQ(listCopy.GetGroups().size(), 2u);
}

TEST(ConditionListTest, ArchiveRoundTripAndDamagedLists) {
  auto list = MakeList();
  const std::string bytes = StoredBytes(*list);
  ConditionList loaded;
  platform::Archive in(bytes);
  ASSERT_TRUE(loaded.Serialize(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(StoredBytes(loaded), bytes);
  ASSERT_EQ(loaded.GetGroups().size(), 2u);
  EXPECT_EQ(loaded.GetGroups()[0]->GetShortOption(2), 12);
  EXPECT_EQ(loaded.GetGroups()[0]->GetLongOption(), 77);

  // Cut anywhere: refused, and the list keeps what it had.
  for (std::size_t size = 0; size < bytes.size(); size += 3) {
    SCOPED_TRACE(size);
    ConditionList partial;
    partial.SetName("KEEP");
    platform::Archive cut(bytes.substr(0, size));
    EXPECT_FALSE(partial.Serialize(cut));
    EXPECT_EQ(partial.GetName(), "KEEP");
    EXPECT_TRUE(partial.GetGroups().empty());
  }

  // Counts that the bytes cannot hold are refused before anything is allocated for them.
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {
      {"negative group count", std::string("\x01N\xFF\xFF\xFF\xFF", 6)},
      {"huge group count", std::string("\x01N\xFF\xFF\xFF\x7F", 6)},
      {"one group, no bytes", std::string("\x01N\x01\x00\x00\x00", 6)},
      {"huge condition count",
       std::string("\x01N\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40", 22)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ConditionList damaged;
    platform::Archive archive(c.bytes);
    EXPECT_FALSE(damaged.Serialize(archive));
    EXPECT_TRUE(damaged.GetGroups().empty());
  }
}

TEST(ConditionListTest, LastPeriodDetails) {
  auto list = MakeList();
  PeriodDetail detail{-5, -5};
  EXPECT_EQ(list->GetLastPeriodDetail(&detail), 1);
  EXPECT_EQ(detail, (PeriodDetail{12, kPeriodUnitFiveMinutes}));
  // A trailing group without conditions is passed over.
  list->AddGroup(std::make_unique<ConditionGroup>());
  detail = {-5, -5};
  EXPECT_EQ(list->GetLastPeriodDetail(&detail), 1);
  EXPECT_EQ(detail.count, 12);
  ConditionList empty;
  empty.AddGroup(std::make_unique<ConditionGroup>());
  detail = {-5, -5};
  EXPECT_EQ(empty.GetLastPeriodDetail(&detail), 0);
  EXPECT_EQ(detail, (PeriodDetail{-5, -5}));

  CalcRequest request;
  request.SetKind(kRequestConditionList);
  request.SetList(MakeList());
  std::vector<PeriodDetail> details;
  std::vector<std::int16_t> periods;
  EXPECT_EQ(request.CollectPeriodDetails(&details, &periods), 4);
  EXPECT_EQ(periods, (std::vector<std::int16_t>{6, 9, 7, 9}));
  EXPECT_EQ(details[0], (PeriodDetail{1, kPeriodUnitDays}));
  EXPECT_EQ(details[2], (PeriodDetail{7, kPeriodUnitDays}));
  std::int16_t period = -1;
  detail = {};
  EXPECT_EQ(request.GetLastPeriod(&detail, &period), 1);
  EXPECT_EQ(period, 9);
  EXPECT_EQ(detail, (PeriodDetail{12, kPeriodUnitFiveMinutes}));

  // One condition whose period has no detail collects nothing; in a list it is skipped.
  request.SetKind(kRequestOneCondition);
  request.SetCondition(MakeCondition("X", 64, {}));
  period = -1;
  EXPECT_EQ(request.GetLastPeriod(&detail, &period), 0);
  EXPECT_EQ(period, -1);
  request.SetCondition(MakeCondition("Y", 10, {}));
  EXPECT_EQ(request.GetLastPeriod(&detail, &period), 1);
  EXPECT_EQ(period, 10);
  EXPECT_EQ(detail, (PeriodDetail{36, kPeriodUnitFiveMinutes}));
  request.GetList()->GetGroups()[0]->AddCondition(MakeCondition("Z", 64, {}));
  request.SetKind(kRequestConditionList);
  details.clear();
  EXPECT_EQ(request.CollectPeriodDetails(&details, nullptr), 4);
}

TEST(ConditionListTest, InstrumentRangeAndClearing) {
  CalcRequest request;
  InstrumentRange& range = request.GetRange();
  EXPECT_EQ(range.Values()[0], 1);
  EXPECT_EQ(range.Values()[1], 1);
  EXPECT_EQ(range.Block()[0], std::byte{65});

  foundation::CStockRecord first;
  first.SetCode(foundation::StockCode(1, "600000"));
  first.SetName("浦发银行");
  foundation::CStockRecord second;
  second.SetCode(foundation::StockCode(2, "000001"));
  std::set<std::string> seen;
  EXPECT_EQ(range.AddInstrument(nullptr, &seen), 0);
  EXPECT_EQ(range.AddInstrument(&first, &seen), 1);
  EXPECT_EQ(range.AddInstrument(&first, &seen), 1);
  EXPECT_EQ(range.AddInstrument(&second, &seen), 2);

  platform::Archive out;
  ASSERT_TRUE(range.Serialize(out));
  const std::string bytes(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
  EXPECT_EQ(bytes.size(), 4u + 256 + 24 + 4096 + 4 + 2 * (2 + 6 + 16));
  InstrumentRange loaded;
  platform::Archive in(bytes);
  ASSERT_TRUE(loaded.Serialize(in));
  ASSERT_EQ(loaded.GetInstruments().size(), 2u);
  EXPECT_EQ(loaded.GetInstruments()[0].GetCodeText(), "600000");
  EXPECT_EQ(loaded.GetInstruments()[0].Name(), "浦发银行");
  // A count larger than the entries present is refused.
  std::string lying = bytes;
  lying[4 + 256 + 24 + 4096] = 3;
  InstrumentRange refused;
  platform::Archive lyingIn(lying);
  EXPECT_FALSE(refused.Serialize(lyingIn));
  EXPECT_TRUE(refused.GetInstruments().empty());

  // Fault pinned: clearing a request overwrote its owned name, condition and list without freeing them.
  request.SetName(std::make_unique<std::string>("T"));
  request.SetCondition(MakeCondition("A", 6, {}));
  request.SetList(MakeList());
  request.SetKind(kRequestConditionList);
  request.Clear();
  EXPECT_EQ(request.GetName(), nullptr);
  EXPECT_EQ(request.GetCondition(), nullptr);
  EXPECT_EQ(request.GetList(), nullptr);
  EXPECT_EQ(request.GetKind(), 0);
  EXPECT_TRUE(range.GetInstruments().empty());
  EXPECT_EQ(range.Values()[0], 1);
  EXPECT_EQ(range.Block()[0], std::byte{65});
}

}  // namespace
}  // namespace formulatest
