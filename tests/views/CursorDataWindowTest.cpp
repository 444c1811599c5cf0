// The view's data window: captions by kind word, values with their direction colours, shown in
// the corner of the main chart and hidden when the chart says its cursor point is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/CSysConfig.h"
#include "views/CZQBaseView.h"
#include "views/CursorDataWindow.h"

namespace {

std::string Joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t n = 0; n < parts.size(); ++n) text += (n == 0 ? "" : "|") + parts[n];
  return text;
}

TEST(CursorDataWindowTest, TheKindWordChoosesTheCaptionsAndTheSignsChooseTheColours) {
  struct Case {
    const char* what;
    int kind;
    std::vector<std::string> texts;
    const char* captions;
    const char* values;
    std::vector<int> directions;
  };
  const Case cases[] = {
      {"an index", views::kDataWindowIndex, {"+10:31", "+3012.50", "-12.30", " 15230"},
       "时间|价格|涨跌|成交量", "10:31|3012.50|-12.30|15230", {0, 1, -1, 0}},
      {"an index on an earlier day", views::kDataWindowIndex, {"+12141031", " 2990.00", " ", "+800"},
       "时间|价格|涨跌|成交量", "12141031|2990.00||800", {0, 0, 0, 0}},
      {"foreign exchange", views::kDataWindowForex, {"+1215", "+09:35", "-7.1020", "-0.0030", "+12"},
       "日期|时间|价格|涨跌|跳动量", "1215|09:35|7.1020|-0.0030|12", {0, 0, -1, -1, 0}},
      {"a stock", views::kDataWindowStock, {"+1215", "+14:59", "+10.12", "+0.12", "+10.05", "+300"},
       "日期|时间|价格|涨跌|均价|成交量", "1215|14:59|10.12|0.12|10.05|300", {0, 0, 1, 1, 1, 0}},
      {"a futures contract with its open interest",
       views::kDataWindowStock | views::kDataWindowOpenInterest,
       {"+1215", "+09:01", "-3500", "-20", "+3510", "+88", "+12000"},
       "日期|时间|价格|涨跌|均价|成交量|持仓", "1215|09:01|3500|-20|3510|88|12000", {0, 0, -1, -1, 1, 0, 0}},
      {"a kind without captions", 0x400, {"+5", "x"}, "|", "5|x", {0, 0}},
      {"more texts than captions", views::kDataWindowIndex, {"+1", "+2", "+3", "+4", "+5"},
       "时间|价格|涨跌|成交量|", "1|2|3|4|5", {0, 1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::vector<views::DataWindowLine> lines = views::DataWindowLines(c.texts, c.kind);
    std::vector<std::string> captions, values;
    std::vector<int> directions;
    for (const views::DataWindowLine& line : lines) {
      captions.push_back(line.caption);
      values.push_back(line.value);
      directions.push_back(line.direction);
    }
    EXPECT_EQ(Joined(captions), c.captions) << c.what;
    EXPECT_EQ(Joined(values), c.values) << c.what;
    EXPECT_EQ(directions, c.directions) << c.what;
  }
  EXPECT_TRUE(views::DataWindowCaptions(0).empty());
}

TEST(CursorDataWindowTest, TheViewShowsTheValuesInItsCornerAndHidesThemWithTheCursorPoint) {
  settings::GetSysConfig()->LoadDefaults();
  views::CZQBaseView view;
  view.resize(400, 300);
  view.show();
  // Without values nothing is made.
  view.ShowCursorValues({}, views::kDataWindowIndex);
  EXPECT_EQ(view.DataWindow(), nullptr);

  view.ShowCursorValues({"+10:31", "+3012.50", "-12.30", " 15230"}, views::kDataWindowIndex);
  ASSERT_NE(view.DataWindow(), nullptr);
  EXPECT_TRUE(view.DataWindow()->IsShown());
  EXPECT_EQ(view.DataWindow()->Kind(), views::kDataWindowIndex);
  ASSERT_EQ(view.DataWindow()->Lines().size(), 4u);
  EXPECT_EQ(view.DataWindow()->Lines()[1].value, "3012.50");
  // In the top right corner, inside the view.
  const QRect box = view.DataWindow()->Geometry();
  EXPECT_TRUE(view.rect().contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
  EXPECT_GT(box.center().x(), view.width() / 2);
  EXPECT_LT(box.center().y(), view.height() / 2);

  // Mode 1 leaves it; mode 0 (no cursor point) hides it; new values show it again.
  view.SetCursorMode(1);
  EXPECT_TRUE(view.DataWindow()->IsShown());
  view.SetCursorMode(0);
  EXPECT_FALSE(view.DataWindow()->IsShown());
  view.ShowCursorValues({"+1215", "+14:59", "+10.12", "+0.12", "+10.05", "+300"}, views::kDataWindowStock);
  EXPECT_TRUE(view.DataWindow()->IsShown());
  EXPECT_EQ(view.DataWindow()->Lines().size(), 6u);
  // Empty values hide it as well.
  view.ShowCursorValues({}, views::kDataWindowStock);
  EXPECT_FALSE(view.DataWindow()->IsShown());
}

}  // namespace
