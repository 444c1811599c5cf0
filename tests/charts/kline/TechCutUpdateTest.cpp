// The K-line page after data it shows was edited elsewhere ("Compile Update Data" and the number
// below it): its series are prepared again, so memo and ex-rights marks and adjusted prices are
// worked out anew, every pane recalculates over all bars with its window kept, and the notice's
// value, which belongs to the sender, is never read as a formula.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/KLineFigureTypes.h"
#include "formula/compiler/CFormulaNameMap.h"
#include "formula/compiler/FormulaLine.h"
#include "formula/compiler/HostAllocator.h"
#include "formula/compiler/NameResolution.h"
#include "marketdata/ExRightsData.h"
#include "marketdata/TradingSessions.h"
#include "platform/Messages.h"
#include "tests/charts/kline/TechPageFixture.h"
#include "tests/childframe/StoreFormulaFixture.h"
#include "tests/support/TestFolder.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

const platform::MessageId kUpdateNotice = platform::RegisterMessage("Compile Update Data");

// Day bars on real calendar days (the 1st to the 28th of each month from January 2020), rising by 10.
std::vector<marketdata::DayRecord> CalendarBars(int count) {
  std::vector<marketdata::DayRecord> bars;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t date = 20200101u + static_cast<std::uint32_t>((i / 28) / 12 * 10000 + (i / 28) % 12 * 100 + i % 28);
    const std::int32_t price = 10000 + 10 * i;
    bars.push_back({date, price, price + 50, price - 50, price + 20, 100000, 1000, 0, 0, 0});
  }
  return bars;
}

std::string MemoIndexRecord(std::uint32_t date) {
  std::string record(335, '\0');
  record.replace(5, 4, "memo");
  std::memcpy(record.data() + 195, &date, sizeof date);
  return record;
}

class TechCutUpdate : public techpage::TechPageFixture {
 protected:
  void SetUp() override {
    TechPageFixture::SetUp();
    formula::SetPublishedMaps({&formulas_, nullptr, storeformula::FilledRegistry()});
    memoFile_ = testsupport::ProgramFolder() + "Memo/600000/600000.idx";
    std::filesystem::remove(memoFile_);
    marketdata::ReleaseExRights(true);
    marketdata::LoadExRights("");
    view_.resize(800, 600);
    QRect area;
    view_.GetDrawRect(area);
    cut_ = std::make_unique<CCutTechAnalysis>(area, &view_, &stock_, 3, kPeriodDay, 0, 0, nullptr);
    cut_->SetRectInView(area, nullptr);
    techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, kPaneVolume, "TR", "A:CLOSE;");
    // Bars as the server sends them: kept as read, then shown and calculated.
    cut_->MergeBars(cut_->MainData(), CalendarBars(300), &view_, false);
  }
  void TearDown() override {
    std::filesystem::remove(memoFile_);
    marketdata::ReleaseExRights(true);
    view_.ReleaseContents();
    cut_.reset();
    formula::SetPublishedMaps({});
    TechPageFixture::TearDown();
  }
  int Flagged(std::uint32_t flag) const {
    int n = 0;
    for (const marketdata::DayRecord& bar : cut_->MainData()->Bars()) n += (bar.flags & flag) != 0 ? 1 : 0;
    return n;
  }
  std::uint32_t DateOf(int bar) const { return cut_->MainData()->Bars()[static_cast<std::size_t>(bar)].date; }
  double LineValue(int bar) const {
    return cut_->FindPane(kPaneVolume)->MainChart()->GetLine(0)->GetValues()[static_cast<std::size_t>(bar)].GetValue();
  }

  formula::ScopedHostAllocator allocator_;
  formula::CFormulaNameMap formulas_;
  std::string memoFile_;
  views::CZQBaseView view_;
  std::unique_ptr<CCutTechAnalysis> cut_;
  std::vector<std::unique_ptr<formula::CExpression>> kept_;
};

TEST_F(TechCutUpdate, TheNoticeReadsMemoAndExRightsMarksAgain) {
  ASSERT_EQ(cut_->GetBarCount(), 300);
  ASSERT_EQ(Flagged(kMarkerMemo), 0);
  ASSERT_EQ(Flagged(marketdata::kBarFlagExRights), 0);
  // Written while the page is open: nothing shows until the notice comes.
  testsupport::WriteFile("Memo/600000/600000.idx", MemoIndexRecord(DateOf(100)));
  marketdata::ExRightsItems* items = marketdata::FindExRightsRecords(&stock_.Code());
  ASSERT_NE(items, nullptr);
  items->push_back(std::make_unique<marketdata::ExRightsItem>(
      marketdata::ExRightsItem::Make(static_cast<std::int32_t>(DateOf(200)), 0.0f, 0.0f, 0.0f, 1.0f)));
  int count = 1;
  struct Case {
    const char* what;
    platform::MessageId message;
    std::intptr_t value;
    int answer;
    int memos;
    int exRights;
  };
  const Case cases[] = {
      {"another message changes nothing", platform::RegisterMessage("Compile Drag Data"), 0, 0, 0, 0},
      {"the notice after a memo index changed (value 0)", kUpdateNotice, 0, 1, 1, 1},
      {"the notice with the edited record", kUpdateNotice, reinterpret_cast<std::intptr_t>(items->back().get()), 1, 1, 1},
      {"the number below it with a count, never read as a formula", kUpdateNotice - 1,
       reinterpret_cast<std::intptr_t>(&count), 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(cut_->OnRegisteredMessage(&view_, c.message, c.value), c.answer);
    EXPECT_EQ(Flagged(kMarkerMemo), c.memos);
    EXPECT_EQ(Flagged(marketdata::kBarFlagExRights), c.exRights);
    EXPECT_EQ(cut_->GetBarCount(), 300) << "the bars as read stay";
  }
  // The record goes again: the next notice takes its mark away.
  items->clear();
  EXPECT_EQ(cut_->OnRegisteredMessage(&view_, kUpdateNotice, 0), 1);
  EXPECT_EQ(Flagged(marketdata::kBarFlagExRights), 0);
}

TEST_F(TechCutUpdate, AdjustedPricesReachEveryBarOfTheIndicatorsWithTheWindowKept) {
  // Forward adjustment shown: prices before an ex-rights day are lowered by its dividend.
  config_->SetFlags(0x40000 | 0x80000, 0);
  CDrawTechKLine* main = cut_->GetMainPane();
  ASSERT_NE(main, nullptr);
  main->SetStartIndex(&view_, 20, true);
  const int start = main->GetStartIndex();
  const double before = LineValue(10);
  const std::int32_t closeBefore = cut_->MainData()->Bars()[10].close;
  marketdata::ExRightsItems* items = marketdata::FindExRightsRecords(&stock_.Code());
  ASSERT_NE(items, nullptr);
  items->push_back(std::make_unique<marketdata::ExRightsItem>(
      marketdata::ExRightsItem::Make(static_cast<std::int32_t>(DateOf(250)), 0.0f, 0.0f, 0.0f, 2.0f)));
  EXPECT_EQ(cut_->OnRegisteredMessage(&view_, kUpdateNotice, reinterpret_cast<std::intptr_t>(items->back().get())), 1);
  const std::int32_t closeAfter = cut_->MainData()->Bars()[10].close;
  EXPECT_LT(closeAfter, closeBefore) << "the bar long before the ex-rights day is adjusted";
  EXPECT_EQ(cut_->MainData()->Bars()[299].close, CalendarBars(300)[299].close) << "the bars after it are not";
  // Far outside the last bars a live update recalculates, the indicator follows the adjusted close.
  EXPECT_LT(LineValue(10), before);
  EXPECT_NEAR(LineValue(10) / before, static_cast<double>(closeAfter) / closeBefore, 1e-6);
  EXPECT_EQ(cut_->GetMainPane()->GetStartIndex(), start);
}

TEST_F(TechCutUpdate, APaneNeverReadsTheNoticesValueAsAFormula) {
  CDrawTechKLine* pane = cut_->FindPane(kPaneVolume);
  ASSERT_NE(pane, nullptr);
  formula::CExpression* shown = pane->MainChart()->GetExpression();
  // Bytes that are no formula: read as one they would fail under the address sanitizer.
  std::int32_t record[2] = {7, 8};
  pane->OnFormulaChanged(nullptr, static_cast<int>(kUpdateNotice), reinterpret_cast<formula::CExpression*>(record));
  pane->OnFormulaChanged(nullptr, static_cast<int>(kUpdateNotice) - 1, reinterpret_cast<formula::CExpression*>(record));
  EXPECT_EQ(pane->MainChart()->GetExpression(), shown);
  // A changed formula of the pane's name, under any other code, is taken.
  techpage::GiveFormulaToPane(*cut_, view_, cut_->DataSource(), kept_, kPaneFirstIndicator, "TR", "A:CLOSE*2;");
  formula::CExpression* changed = kept_.back().get();
  EXPECT_EQ(cut_->OnFormulaChanged(&view_, 0, reinterpret_cast<std::intptr_t>(changed)), 1);
  EXPECT_EQ(pane->MainChart()->GetExpression(), changed);
  EXPECT_DOUBLE_EQ(pane->MainChart()->GetLine(0)->GetValues()[5].GetValue(),
                   2.0 * cut_->MainData()->Bars()[5].close / marketdata::GetPriceUnitOfCode(&stock_.Code()));
}

}  // namespace
}  // namespace charts
