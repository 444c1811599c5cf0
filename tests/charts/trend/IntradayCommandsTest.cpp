// The intraday page as a user sees it (value and percentage scales, the cursor's price label,
// the points over the plot, the title strip) and its menus, commands and day keys.

#include <gtest/gtest.h>

#include <QtWidgets/QMenu>
#include <vector>

#include "charts/trend/CCutStockTrend.h"
#include "platform/Archive.h"
#include "platform/Gbk.h"
#include "platform/MessageBox.h"
#include "platform/PopupMenu.h"
#include "tests/charts/trend/IntradayAnswers.h"
#include "tests/charts/trend/IntradayCutFixture.h"
#include "tests/controls/Pictures.h"
#include "tests/support/TestFolder.h"

namespace {

using charts::CCutStockTrend;
using intraday_answers::Point;

class IntradayPageTest : public IntradayCutTest {
 protected:
  void Fill(CCutStockTrend& cut, int count) { FillDay(cut, count, QRect(0, 0, 640, 480)); }
  QImage Picture() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }
  void TearDown() override {
    ClearPage();
    IntradayCutTest::TearDown();
  }
};

TEST_F(IntradayPageTest, ThePriceScaleCursorLabelAndPointsFollowThePlot) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 241);
  const QImage picture = Picture();
  testpictures::Keep(picture, "intraday-page");
  charts::CDrawTStockTrend* trend = cut.TrendPane();
  // The value axis is the drawing range around the previous close, in the price unit: it spans the
  // day's largest distance from the previous close (190), no more than a pixel's rounding beyond.
  EXPECT_GE(trend->AxisTop(), 10190.0);
  EXPECT_LT(trend->AxisTop(), 10200.0);
  EXPECT_LE(trend->AxisBottom(), 9810.0);
  EXPECT_NEAR(trend->AxisTop() - 10000.0, 10000.0 - trend->AxisBottom(), 1.0);
  EXPECT_EQ(trend->ScaleBase(), 10000.0);
  // Once painted, the points start at the plot's left edge in both panes.
  for (const charts::CDrawTechKLine* pane : {static_cast<const charts::CDrawTechKLine*>(trend),
                                             static_cast<const charts::CDrawTechKLine*>(cut.VolumePane())}) {
    EXPECT_EQ(static_cast<int>(pane->GetPointX(0)), pane->GetPainterRect().x());
    EXPECT_LT(pane->GetPointX(240), pane->GetPainterRect().x() + pane->GetPainterRect().width());
  }
  // The cursor's value label reads the point's price in currency units.
  ASSERT_EQ(cut.Series().Points()[25].price, 10150);
  cut.SetCursorPoint(25, -1, &view);
  EXPECT_EQ(cut.ValueLabelText(), "10.15");
  ASSERT_EQ(cut.Series().Points()[5].price, 9950);
  cut.SetCursorPoint(5, -1, &view);
  EXPECT_EQ(cut.ValueLabelText(), "9.95");
  // The title strip ends right of the plot's left edge.
  Picture();
  EXPECT_GT(cut.TitleRight(), trend->GetPainterRect().x() + 100);
}

TEST_F(IntradayPageTest, CommandsAndDayKeysChangeTheMode) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  struct Step {
    const char* what;
    bool isKey;
    int code;
    int argument;
    int result;
    int dayCount;
    bool multiDay;
    bool tick;
  };
  const Step script[] = {
      {"Down", true, charts::kTrendKeyDown, 0, 0, 1, true, false},
      {"Down", true, charts::kTrendKeyDown, 0, 0, 2, true, false},
      {"Up", true, charts::kTrendKeyUp, 0, 0, 1, true, false},
      {"Up back to today", true, charts::kTrendKeyUp, 0, 0, 0, false, false},
      {"five days", false, 29940, 0, 1, 4, true, false},
      {"today", false, charts::kCmdOneDay, 0, 1, 0, false, false},
      {"Tab to ticks", true, 9, 0, 1, 0, false, true},
      {"Alt day accelerator", true, 18, 29938, 0, 2, true, false},
      {"Alt with another command", true, 18, 28000, 0, 2, true, false},
      {"Tab from days", true, 9, 0, 1, 0, false, true},
      {"Tab back", true, 9, 0, 1, 0, false, false},
  };
  for (const Step& s : script) {
    const int result = s.isKey ? cut.OnKeyDown(s.code, s.argument, &view)
                               : cut.OnCommand(static_cast<std::uint32_t>(s.code), 0);
    EXPECT_EQ(result, s.result) << s.what;
    EXPECT_EQ(cut.DayCount(), s.dayCount) << s.what;
    EXPECT_EQ(cut.HasStyle(charts::kTrendStyleMultiDay), s.multiDay) << s.what;
    EXPECT_EQ(cut.HasStyle(charts::kTrendStyleTick), s.tick) << s.what;
  }
  // Down stops at nine earlier days.
  cut.OnCommand(charts::kCmdDaysBase + 9, 0);
  EXPECT_EQ(cut.OnKeyDown(charts::kTrendKeyDown, 0, &view), 0);
  EXPECT_EQ(cut.DayCount(), 9);

  // The fixed 10 % scale toggles, and the query only answers.
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 0);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, 0), 1);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 1);
  cut.OnCommand(charts::kCmdTenPercentScale, 0);
  EXPECT_EQ(cut.OnCommand(charts::kCmdTenPercentScale, charts::kCmdTenPercentScale), 0);
  // The lower-kind commands choose the pane below.
  EXPECT_EQ(cut.OnCommand(charts::kCmdLowerVolumeRatio, 0), 1);
  EXPECT_EQ(cut.LowerKind(), charts::kLowerVolumeRatio);
  EXPECT_EQ(cut.OnCommand(12345, 0), 0);
}

TEST_F(IntradayPageTest, MenusOfferTheIntervalStatisticsAndTheLineSet) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  std::vector<std::uint32_t> offered;
  std::uint32_t answer = 0;
  platform::SetPopupMenuAnswerer([&](const QMenu& menu, QPoint) -> std::uint32_t {
    offered.clear();
    for (const QAction* action : menu.actions()) {
      if (!action->isSeparator()) offered.push_back(platform::CommandIdOf(action));
    }
    return answer;
  });
  EXPECT_EQ(cut.OnContextMenu(charts::kContextInterval, 100, 100, &view), 1);
  EXPECT_EQ(offered, std::vector<std::uint32_t>{charts::kCmdRangeStatistics});
  EXPECT_EQ(cut.OnContextMenu(0, 100, 100, &view), 0);
  EXPECT_EQ(cut.GetContextMenuId(), charts::kMenuStockPage);

  // With the second trend pane the menu is the line set's: a chosen line comes and goes.
  cut.SetLowerKind(charts::kLowerSecondTrend, false);
  answer = charts::kCmdLineSetFirst + 5;
  EXPECT_EQ(cut.GetContextMenuId(), charts::kMenuAlreadyRun);
  EXPECT_EQ(offered.size(), static_cast<std::size_t>(charts::kEtfLineStyleCount + 1));
  EXPECT_TRUE(cut.Series().LineSet(1).HasLine(5));
  EXPECT_EQ(cut.Series().LineSet(1).Line(5)->values.size(), static_cast<std::size_t>(cut.Series().Capacity()));
  cut.GetContextMenuId();
  EXPECT_FALSE(cut.Series().LineSet(1).HasLine(5));
  answer = 0;
  EXPECT_EQ(cut.RunLineSetMenu(QPoint()), 0u);
}

}  // namespace

namespace {

TEST_F(IntradayPageTest, APageKeepsItsLineSetAndPaneIndicators) {
  // The style word comes back from the page too: only a full one-day trend restores indicators.
  struct Case {
    const char* name;
    std::uint32_t style;
    bool restored;
  };
  const Case cases[] = {
      {"one day", 0, true},
      {"ticks", charts::kTrendStyleTick, false},
      {"multi-day", charts::kTrendStyleMultiDay, false},
  };
  for (const Case& c : cases) {
    CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
    cut.AddStyle(c.style);
    cut.SetPaneFormula(0, "MACD");
    cut.SetPaneFormula(3, "VOL-TDX", 4);
    platform::Archive out;
    ASSERT_TRUE(cut.Serialize(out)) << c.name;
    const auto written = out.Bytes();
    CCutStockTrend loaded(QRect(0, 0, 640, 480), &view, &stock, 0);
    platform::Archive in(std::vector<std::byte>(written.begin(), written.end()));
    in.SetLoadVersion(3);
    ASSERT_TRUE(loaded.Serialize(in)) << c.name;
    EXPECT_EQ(loaded.LineSetIds(), cut.LineSetIds()) << c.name;
    EXPECT_EQ(loaded.PaneFormulas()[0], c.restored ? "MACD" : "") << c.name;
    EXPECT_EQ(loaded.PaneFormulas()[3], c.restored ? "VOL-TDX" : "") << c.name;
    EXPECT_EQ(loaded.PaneFormulas()[1], "") << c.name;
    // The formula's kind comes back with its name: the page finds the formula by both.
    EXPECT_EQ(loaded.PaneFormulaKinds()[3], c.restored ? 4 : 0) << c.name;
  }

  CCutStockTrend saved(QRect(0, 0, 640, 480), &view, &stock, 0);
  saved.ResetForStock(&stock);
  platform::Archive out;
  ASSERT_TRUE(saved.Serialize(out));
  const auto bytes = out.Bytes();
  ASSERT_FALSE(saved.LineSetIds().empty());
  // A page of an older version has no pane part.
  {
    CCutStockTrend loaded(QRect(0, 0, 640, 480), &view, &stock, 0);
    platform::Archive in(std::vector<std::byte>(bytes.begin(), bytes.end() - 4 * (charts::kSavedPaneCount + 1)));
    in.SetLoadVersion(2);
    EXPECT_TRUE(loaded.Serialize(in));
    EXPECT_EQ(loaded.LineSetIds(), saved.LineSetIds());
  }

  // Counts beyond what the cut holds refuse the page; ids outside the styles are skipped.
  // The cut's own part starts after the base's.
  platform::Archive base;
  ASSERT_TRUE(saved.charts::CCutBase::Serialize(base));
  const std::size_t after = base.Bytes().size();
  auto patched = [&](std::int32_t lineCount, const std::vector<std::uint16_t>& ids, std::int32_t paneCount) {
    std::vector<std::byte> copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(after));
    platform::Archive tail;
    tail.WriteLong(lineCount);
    for (std::uint16_t id : ids) tail.WriteWord(id);
    tail.WriteLong(paneCount);
    for (int n = 0; n < paneCount; ++n) tail.WriteLong(0);
    const auto more = tail.Bytes();
    copy.insert(copy.end(), more.begin(), more.end());
    return copy;
  };
  struct Damage {
    const char* name;
    std::int32_t lineCount;
    std::vector<std::uint16_t> ids;
    std::int32_t paneCount;
    bool accepted;
    std::vector<std::int16_t> kept;
  };
  const Damage damages[] = {
      {"a foreign id skipped", 2, {3, 400}, 5, true, {3}},
      {"too many lines", 30, {}, 5, false, {}},
      {"a negative count", -1, {}, 5, false, {}},
      {"too many panes", 1, {3}, 6, false, {}},
  };
  for (const Damage& d : damages) {
    CCutStockTrend loaded(QRect(0, 0, 640, 480), &view, &stock, 0);
    platform::Archive in(patched(d.lineCount, d.ids, d.paneCount));
    in.SetLoadVersion(3);
    EXPECT_EQ(loaded.Serialize(in), d.accepted) << d.name;
    if (d.accepted) {
      for (std::int16_t id : d.kept) EXPECT_TRUE(loaded.Series().LineSet(1).HasLine(id)) << d.name;
      EXPECT_FALSE(loaded.Series().LineSet(1).HasLine(400)) << d.name;
    }
  }
}

TEST_F(IntradayPageTest, TheTextExportKeepsTheSignOfEveryChange) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 3);
  ASSERT_EQ(cut.Series().Count(), 3);
  const std::string text = cut.ExportText(1);
  const std::string expected =
      "股票名称:\t浦发银行\t股票代码:\t600000\r\n\r\n"
      "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  // A fall below the previous close of 10.00 reads as a fall.
  EXPECT_NE(text.find("\t9.91\t-0.09\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\t9.92\t-0.08\t"), std::string::npos) << text;
  EXPECT_EQ(cut.ExportText(0).substr(0, 28), std::string("股票名称:浦发银行\t股票代码:600000").substr(0, 28));

  const std::string path = testsupport::ProgramFolder() + "trend.txt";
  EXPECT_EQ(cut.SaveDataAsText(path, 1), 1);
  EXPECT_EQ(platform::GbkToUtf8(testsupport::ReadFile(path)), text);
  // A file that cannot be written reports the failure and leaves nothing behind.
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(cut.SaveDataAsText("/proc/no-such-folder/trend.txt", 1), -1);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"保存失败"});
}

}  // namespace

namespace {

TEST_F(IntradayPageTest, AtMostThreeOverlaysAreNumberedInOrder) {
  CCutStockTrend cut(QRect(0, 0, 640, 480), &view, &stock, 0);
  Fill(cut, 60);
  const foundation::CStockRecord a = OverlayStock("600001", "甲"), b = OverlayStock("600002", "乙"),
                                 c = OverlayStock("600003", "丙"), d = OverlayStock("600004", "丁");
  platform::MessageBoxRecorder boxes(platform::MessageBoxAnswer::Ok);
  EXPECT_EQ(cut.AddOverlay(&stock, &view), nullptr) << "the cut's own instrument";
  for (const foundation::CStockRecord* record : {&a, &b, &c}) EXPECT_NE(cut.AddOverlay(record, &view), nullptr);
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(cut.AddOverlay(&b, &view), cut.FindOverlay(&b)) << "an overlay already there";
  EXPECT_EQ(cut.AddOverlay(&d, &view), nullptr) << "a fourth";
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"超出最大叠加支数，不能再叠加！"});
  ASSERT_EQ(cut.Overlays().size(), 3u);

  // Removing the second renumbers the third, which takes the second colour.
  settings::CSysConfig* config = settings::GetSysConfig();
  cut.RemoveOverlays(&cut.FindOverlay(&b)->GetStockRecord()[0], false);
  const std::vector<charts::CDrawTOverlayTrend*> left = cut.Overlays();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0]->OverlayIndex(), 0);
  EXPECT_EQ(left[1]->OverlayIndex(), 1);
  EXPECT_EQ(left[1]->GetStockRecord()->GetCodeText(), "600003");
  EXPECT_EQ(left[1]->LineColour(), config->Color(8).GetColor());

  // Each overlay asks its minutes with the cut's request and takes only as many as its answer holds.
  childframe::RequestList requests;
  childframe::StockItemList items;
  cut.BuildRequests(nullptr, 1, 0, &requests, &items);
  int minuteRequests = 0;
  for (const auto& request : requests) minuteRequests += foundation::PacketTypeOf(request) == charts::kTrendMinutes;
  EXPECT_EQ(minuteRequests, 2);
  charts::CDrawTOverlayTrend* third = cut.FindOverlay(&c);
  std::vector<Point> points;
  for (int n = 0; n < 10; ++n) points.push_back({20000 + n, 100u * static_cast<std::uint32_t>(n + 1)});
  auto answer = intraday_answers::TodayAnswer(charts::kTrendMinutes, third->RequestKey(), c.Code(), points, 20000);
  answer.resize(answer.size() - 8 * 4);  // the last four points cut off
  const CommEvent event = IntradayAnswer(answer);
  cut.OnCommData(&event, &view);
  EXPECT_EQ(third->DataCount(), 6);
  EXPECT_EQ(third->Records()[5].price, 20005);
  EXPECT_EQ(third->Volumes()[5], 100);
  EXPECT_EQ(cut.Series().Count(), 60) << "the cut's own series is untouched";

  // Delete removes them all.
  EXPECT_EQ(cut.OnCursorKey(46, 1, 0, &view), 1);
  EXPECT_FALSE(cut.HasOverlays());
  const QImage picture = Picture();
  EXPECT_FALSE(picture.isNull());
}

}  // namespace
