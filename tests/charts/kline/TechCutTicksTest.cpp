// The K-line page cut's pushed ticks, data-source feeds, memo and outside marks and information
// answers: each is read within its bytes and lands where the formulas and tips find it.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "charts/kline/CCutTechAnalysis.h"
#include "charts/kline/LinkedBar.h"
#include "childframe/RequestTag.h"
#include "foundation/CStockRecord.h"
#include "foundation/PackedDate.h"
#include "platform/ByteWriter.h"
#include "platform/Gbk.h"
#include "tests/support/TestFolder.h"
#include "views/CZQBaseView.h"

namespace charts {
namespace {

const foundation::StockCode kTickShare(0x1101, "600000");

std::vector<std::byte> TickBarsAnswer(const CCutTechAnalysis& cut, std::int8_t tag, const std::vector<std::uint32_t>& dates) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0E07);
  writer.WriteI8(tag);
  writer.WriteU8(0);
  writer.WriteU32LE(cut.RequestKey());
  foundation::WriteStockCode(writer, kTickShare);
  writer.WriteI32LE(static_cast<std::int32_t>(dates.size()));
  writer.WriteI32LE(0);
  writer.WriteI32LE(static_cast<std::int32_t>(dates.size()));
  writer.WriteZeros(4);
  for (std::uint32_t date : dates) {
    writer.WriteU32LE(date);
    for (std::int32_t price : {1500, 1510, 1490, 1500}) writer.WriteI32LE(price);
    writer.WriteI32LE(1000);
    writer.WriteU32LE(500);
    writer.WriteU32LE(0);
  }
  return writer.TakeBytes();
}

// A 0x0A11 answer of the page's instrument: one 124-byte record per time, its value word marked.
std::vector<std::byte> TickAnswer(const std::vector<foundation::CalendarTime>& times, std::int32_t mark) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0A11);
  writer.WriteZeros(6);
  foundation::WriteStockCode(writer, kTickShare);
  writer.WriteI32LE(static_cast<std::int32_t>(times.size()));
  for (foundation::CalendarTime time : times) {
    writer.WriteU32LE(0);
    writer.WriteI32LE(static_cast<std::int32_t>(time));
    writer.WriteI32LE(mark);
    writer.WriteZeros(112);
  }
  return writer.TakeBytes();
}

std::vector<std::byte> FeedAnswer(const CCutTechAnalysis& cut, std::int16_t kind, std::int32_t length,
                                  std::size_t carried) {
  platform::ByteWriter writer;
  writer.WriteU16LE(0x0B0B);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  writer.WriteU8(0);
  writer.WriteU32LE(cut.RequestKey());
  foundation::WriteStockCode(writer, kTickShare);
  writer.WriteI16LE(kind);
  writer.WriteZeros(2);
  writer.WriteI32LE(1234);
  writer.WriteZeros(8);
  writer.WriteI32LE(length);
  for (std::size_t i = 0; i < carried; ++i) writer.WriteU8(static_cast<std::uint8_t>(i));
  return writer.TakeBytes();
}

struct TickCut {
  explicit TickCut(int period) {
    stock.SetCode(kTickShare);
    cut = std::make_unique<CCutTechAnalysis>(QRect(0, 0, 600, 400), nullptr, &stock, 3, kPeriodDay, 0, 0, nullptr);
    if (period != kPeriodDay) cut->SetPeriod(period, nullptr, nullptr, true);
    tag = childframe::AdvanceRequestTag(1);
  }
  void Bars(const std::vector<std::uint32_t>& dates) { cut->TakeAnswer(TickBarsAnswer(*cut, tag, dates), nullptr); }
  std::int32_t LastTickMark() {
    std::array<std::byte, formula::kTickRecordBytes> last{};
    if (!cut->DataSource().GetLastTick(last)) return -1;
    std::int32_t mark = 0;
    std::memcpy(&mark, last.data() + 4, sizeof mark);
    return mark;
  }
  std::uint32_t LastTickDate() {
    std::array<std::byte, formula::kTickRecordBytes> last{};
    if (!cut->DataSource().GetLastTick(last)) return 0;
    std::uint32_t date = 0;
    std::memcpy(&date, last.data(), sizeof date);
    return date;
  }
  foundation::CStockRecord stock;
  std::unique_ptr<CCutTechAnalysis> cut;
  std::int8_t tag = 0;
};

foundation::CalendarTime At(int y, int mo, int d, int h = 10) { return foundation::MakeLocalTime(y, mo, d, h, 0, 0); }

TEST(TechCutTicks, TicksKeepOneEntryPerBarOfThePeriod) {
  struct Step {
    foundation::CalendarTime time;
    int entries;             // tick list entries after the step
    std::uint32_t bar = 0;   // a bar that arrives before the tick
  };
  struct Case {
    const char* what;
    int period;
    std::vector<std::uint32_t> bars;
    std::vector<Step> steps;
  };
  const std::uint32_t minute = 3406051000u;  // 2024-06-05 10:00
  const std::vector<Case> cases = {
      {"day: the same day replaces, the next day adds",
       kPeriodDay,
       {20240603, 20240604, 20240605},
       {{At(2024, 6, 5), 1}, {At(2024, 6, 5, 11), 1}, {At(2024, 6, 6), 2, 20240606}, {At(2024, 6, 6, 14), 2}}},
      {"month: the same month of another year is another bar",
       kPeriodMonth,
       {20230531, 20230630},
       {{At(2023, 6, 10), 1}, {At(2023, 6, 20), 1}, {At(2024, 6, 20), 2}}},
      {"week: a later weekday of the same week replaces, an earlier one adds",
       kPeriodWeek,
       {20240531, 20240605},
       {{At(2024, 6, 5), 1}, {At(2024, 6, 7), 1}, {At(2024, 6, 10), 2}}},
      {"five minutes: one entry per bar until the list covers the bars",
       kPeriod5Min,
       {minute, minute + 5, minute + 10},
       {{At(2024, 6, 5, 10), 1}, {At(2024, 6, 5, 10), 2}, {At(2024, 6, 5, 10), 3}, {At(2024, 6, 5, 11), 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TickCut f(c.period);
    f.Bars(c.bars);
    ASSERT_EQ(f.cut->MainData()->Count(), static_cast<int>(c.bars.size()));
    int mark = 0;
    for (const Step& step : c.steps) {
      if (step.bar != 0) f.Bars({step.bar});
      f.cut->TakeAnswer(TickAnswer({step.time}, ++mark), nullptr);
      EXPECT_EQ(f.cut->DataSource().GetTickCount(), step.entries);
      EXPECT_EQ(f.LastTickMark(), mark);
      // An entry's time word is the last bar's date, which the order functions match bars by.
      EXPECT_EQ(f.LastTickDate(), f.cut->MainData()->Bars().back().date);
      EXPECT_EQ(f.cut->TickStateOf(f.cut->MainData()).updatedBars, step.entries);
    }
  }
}

TEST(TechCutTicks, TicksAreTakenWithinTheirBytesAndInTimeOrder) {
  TickCut f(kPeriodDay);
  // Before any bar the page has no update time: ticks wait.
  f.cut->TakeAnswer(TickAnswer({At(2024, 6, 5)}, 1), nullptr);
  EXPECT_EQ(f.cut->DataSource().GetTickCount(), 0);
  f.Bars({20240604, 20240605});
  const std::vector<std::byte> answer = TickAnswer({At(2024, 6, 5, 10), At(2024, 6, 5, 11)}, 7);
  for (std::size_t n = 0; n < answer.size(); ++n) f.cut->TakeAnswer(std::span(answer).first(n), nullptr);
  EXPECT_EQ(f.cut->DataSource().GetTickCount(), 0) << "a cut answer is not taken";
  f.cut->TakeAnswer(answer, nullptr);
  EXPECT_EQ(f.cut->DataSource().GetTickCount(), 1);
  EXPECT_EQ(f.cut->TickStateOf(f.cut->MainData()).lastTick, At(2024, 6, 5, 11));
  // An older tick is passed over.
  f.cut->TakeAnswer(TickAnswer({At(2024, 6, 5, 9)}, 9), nullptr);
  EXPECT_EQ(f.LastTickMark(), 7);
  // A new instrument starts an empty list.
  foundation::CStockRecord other;
  other.SetCode(foundation::StockCode(0x1101, "600004"));
  f.cut->ChangeStock(&other);
  EXPECT_TRUE(f.cut->DataSource().HasTickList());
  EXPECT_EQ(f.cut->DataSource().GetTickCount(), 0);
}

TEST(TechCutTicks, FeedsAreTakenOnlyWithinTheirLength) {
  TickCut f(kPeriodDay);
  f.Bars({20240604, 20240605});
  struct Case {
    const char* what;
    std::int16_t kind;
    std::int32_t length;
    std::size_t carried;
    std::size_t kept;
  };
  const std::vector<Case> cases = {
      {"a block of kind h", 'h', 16, 16, 16},
      {"a length past the answer", 'g', 17, 16, 0},
      {"a negative length", 'i', -4, 16, 0},
      {"another kind", 'd', 16, 16, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.cut->DataSource().SetSeriesRecord(static_cast<std::uint16_t>(c.kind), nullptr, 0);
    f.cut->DataSource().OpenTickList();
    const std::vector<std::byte> answer = FeedAnswer(*f.cut, c.kind, c.length, c.carried);
    for (std::size_t n = 0; n < answer.size(); ++n) f.cut->TakeAnswer(std::span(answer).first(n), nullptr);
    EXPECT_TRUE(f.cut->DataSource().FindSeriesRecord(static_cast<std::uint16_t>(c.kind)).empty());
    f.cut->TakeAnswer(answer, nullptr);
    EXPECT_EQ(f.cut->DataSource().FindSeriesRecord(static_cast<std::uint16_t>(c.kind)).size(), c.kept);
    if (c.kept > 0) {
      EXPECT_EQ(f.cut->TickStateOf(f.cut->MainData()).lastTick, 1234);
      EXPECT_EQ(f.cut->TickStateOf(f.cut->MainData()).updatedBars, 2);
    }
  }
}

// A fund-flow feed hands the last bar, and a new cursor bar that bar, with the chart's block 103 to
// the units linked to the page.
TEST(TechCutTicks, FundFlowFeedAndCursorHandTheirBarToTheLinkedUnits) {
  TickCut f(kPeriodDay);
  f.Bars({20240604, 20240605});
  std::vector<std::pair<std::uint32_t, std::size_t>> told;
  InstallLinkedBarHook([&told](views::CZQView*, const LinkedBarRecord& record) {
    told.emplace_back(record.bar->date, record.findSeries(103).size());
  });
  views::CZQBaseView view;
  f.cut->TakeAnswer(FeedAnswer(*f.cut, 'g', 240, 240), &view);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(20240605u, std::size_t{240}));
  f.cut->SetCursorBar(0, -1, &view);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1].first, 20240604u);
  // The same bar again tells nothing new; no view, nothing at all.
  f.cut->SetCursorBar(0, -1, &view);
  NotifyLinkedBar(*f.cut, 1, nullptr);
  EXPECT_EQ(told.size(), 2u);
  InstallLinkedBarHook({});
}

std::string MemoRecord(std::uint32_t date, const char* title) {
  std::string record(335, '\0');
  const std::string gbk = platform::Utf8ToGbk(title);
  std::memcpy(record.data() + 5, gbk.data(), std::min<std::size_t>(gbk.size(), 64));
  std::memcpy(record.data() + 195, &date, sizeof date);
  return record;
}

TEST(TechCutMarks, ARunningBackTestMarksItsOwnTradesInPlaceOfTheOutsideLists) {
  std::string askedPeriod;
  int outsideAsked = 0;
  InstallOutsideMarkers([&outsideAsked](const foundation::StockCode&, const PeriodBlock&, std::uint32_t, int,
                                        int) -> std::vector<OutsideMarker> {
    ++outsideAsked;
    return {{20240605, "外部"}};
  });
  InstallBackTestMarks([&askedPeriod](const foundation::StockCode& code,
                                      const std::string& periodName) -> std::optional<BackTestMarks> {
    if (!(code == kTickShare)) return std::nullopt;
    askedPeriod = periodName;
    BackTestMarks marks;
    marks.lists[0] = {{20240603, "开仓 价位:10.00"}};
    marks.lists[2] = {{20240605, "平仓 价位:11.00"}};
    marks.results = {{20240605, 1.0f, 100.0f, 2.0f, 10098.0f, 1.0f}};
    return marks;
  });
  TickCut f(kPeriodDay);
  f.Bars({20240603, 20240604, 20240605});
  InstallBackTestMarks({});
  InstallOutsideMarkers({});
  EXPECT_EQ(askedPeriod, f.cut->PeriodName());
  EXPECT_EQ(outsideAsked, 0);
  const auto bars = f.cut->MainData()->Bars();
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].flags & 0x4000u, 0x4000u);
  EXPECT_EQ(bars[1].flags, 0u);
  EXPECT_EQ(bars[2].flags & 0x10000u, 0x10000u);
  ASSERT_NE(f.cut->OutsideMarkerOfBar(bars[2]), nullptr);
  EXPECT_EQ(f.cut->OutsideMarkerOfBar(bars[2])->text, "平仓 价位:11.00");
}

TEST(TechCutMarks, MemoAndOutsideMarksCarryTokensOfTheirLists) {
  testsupport::WriteFile("Memo/600000/600000.idx",
                         MemoRecord(20240604, "年报预告") + MemoRecord(20230101, "旧事") + std::string(100, '\x7f'));
  InstallOutsideMarkers([](const foundation::StockCode& code, const PeriodBlock&, std::uint32_t kind, int variant,
                           int source) -> std::vector<OutsideMarker> {
    if (!(code == kTickShare)) return {};
    // The first kind's short list comes only from the second source.
    if (kind == 0x10000 && variant == 32) {
      if (source == 1) return {};
      return {{20240601, "之前"}, {20240604, "甲"}};
    }
    if (kind == 0x20000 && variant == 64 && source == 1) return {{20240605, "乙"}};
    return {};
  });
  TickCut f(kPeriodDay);
  f.Bars({20240603, 20240604, 20240605});
  InstallOutsideMarkers({});
  const auto bars = f.cut->MainData()->Bars();
  ASSERT_EQ(bars.size(), 3u);
  // An item before the first bar marks nothing; the first bar takes only its own date.
  EXPECT_EQ(bars[0].flags, 0u);
  EXPECT_EQ(bars[1].flags, kMarkerMemo | 0x4000u | marketdata::kBarFlagNoteAttached);
  EXPECT_EQ(bars[2].flags, 0x20000u | marketdata::kBarFlagNoteAttached);
  ASSERT_NE(f.cut->OutsideMarkerOfBar(bars[1]), nullptr);
  EXPECT_EQ(f.cut->OutsideMarkerOfBar(bars[1])->text, "甲");
  EXPECT_EQ(f.cut->OutsideMarkerOfBar(bars[2])->text, "乙");
  EXPECT_EQ(f.cut->OutsideMarkerOfBar(bars[0]), nullptr);
  // The marker word is a small token, never an address.
  for (const marketdata::DayRecord& bar : bars) EXPECT_LT(bar.attachment, 0x10000000u);
  EXPECT_EQ(f.cut->MemoTitles(20240604), std::vector<std::string>{"年报预告"});
  ASSERT_TRUE(f.cut->GetMainPane()->MarkerSource().memos);
  EXPECT_EQ(f.cut->GetMainPane()->MarkerSource().memos(20240604), std::vector<std::string>{"年报预告"});
}

TEST(TechCutMarks, InformationAnswersMarkBarsOnceTheLibraryDecodesThem) {
  TickCut f(kPeriodDay);
  f.Bars({20240603, 20240604});
  views::CZQBaseView view;
  std::vector<std::byte> answer(24);
  platform::ByteWriter writer(answer);
  writer.WriteU16LE(0x0112);
  writer.WriteI8(childframe::AdvanceRequestTag(0));
  // No information library: nothing is taken.
  EXPECT_FALSE(f.cut->TakeInfoAnswer(answer, &view));
  InstallInfoAnswerDecoder([](std::span<const std::byte>, std::vector<foundation::InfoRecordGroup>& out) {
    foundation::InfoRecordGroup group;
    group.date = 20240604;
    group.items.emplace_back();
    out.push_back(group);
    return true;
  });
  std::vector<std::byte> otherType = answer;
  otherType[0] = std::byte{0x13};
  std::vector<std::byte> otherTag = answer;
  otherTag[2] = std::byte{static_cast<std::uint8_t>(childframe::AdvanceRequestTag(0) + 1)};
  EXPECT_FALSE(f.cut->TakeInfoAnswer(otherType, &view));
  EXPECT_FALSE(f.cut->TakeInfoAnswer(otherTag, &view));
  EXPECT_FALSE(f.cut->TakeInfoAnswer(std::span(answer).first(10), &view));
  EXPECT_TRUE(f.cut->TakeInfoAnswer(answer, &view));
  InstallInfoAnswerDecoder({});
  EXPECT_EQ(f.cut->MainData()->Bars()[1].flags & kMarkerInformation, kMarkerInformation);
  EXPECT_EQ(f.cut->MainData()->Bars()[0].flags & kMarkerInformation, 0u);
  view.ReleaseContents();
}

}  // namespace
}  // namespace charts
