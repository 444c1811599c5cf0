// The floating small quote box: its items for each kind of chart, the values it takes in either
// layout, the relay text and the switch in its corner that hides the table but not itself.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <string>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/tables/CDrawRSmallQuote.h"
#include "childframe/RequestSender.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Window.h"
#include "settings/CSysConfig.h"

namespace {

using charts::CDrawRSmallQuote;
namespace sq = charts::small_quote;
using Captions = std::vector<std::string>;

// The box drawn on a black picture.
QImage Drawn(CDrawRSmallQuote& box, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  charts::CChartDC dc(painter);
  box.OnDraw(dc, QRect(QPoint(), size));
  return image;
}

int LitPixels(const QImage& image, const QRect& area) {
  int lit = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) lit += (image.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  }
  return lit;
}

TEST(SmallQuoteTest, EachKindHasItsItems) {
  settings::GetSysConfig()->LoadDefaults();
  struct Case {
    const char* name;
    std::uint32_t kind;
    Captions captions;
    const char* arrowItem;  // the item whose value row has the arrow, or none
  } const cases[] = {
      {"K-line of a share", sq::kBars,
       {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "振幅"}, nullptr},
      {"intraday futures", sq::kMinutes | sq::kOpenInterest,
       {"日期", "时间", "最新", "涨跌", "均价", "手数", "总持"}, "涨跌"},
      {"index intraday", sq::kNoDate, {"时间", "指数", "涨跌", "成交"}, "涨跌"},
      {"foreign exchange intraday", sq::kNoVolume, {"日期", "时间", "最新", "涨跌    ", "跳动量"}, "涨跌    "},
      {"foreign exchange K-line", sq::kBars | sq::kNoVolume,
       {"日期", "开盘", "最高", "最低", "收盘", "涨跌", "振幅"}, "最高"},
      {"K-line of a fund with its net value", sq::kNetValue,
       {"日期", "开盘", "最高", "最低", "收盘", "成交", "金额", "涨跌", "换手", "净值", "振幅"}, "最高"},
      {"market values", sq::kMarketValue | sq::kMinutes, {"日期", "时间", "市值", "净值", "成本", "利率"}, "净值"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDrawRSmallQuote box(QRect(0, 0, 80, 400));
    EXPECT_EQ(box.BuildLayout(nullptr, c.kind), 1);
    EXPECT_EQ(box.Kind(), c.kind);
    EXPECT_EQ(box.Captions(), c.captions);
    ASSERT_EQ(box.Rows().size(), 2 * c.captions.size());
    for (std::size_t i = 0; i < c.captions.size(); ++i) {
      EXPECT_EQ(box.Rows()[2 * i].caption, c.captions[i]);
      const bool arrow = c.arrowItem != nullptr && c.captions[i] == c.arrowItem;
      EXPECT_EQ(box.Rows()[2 * i + 1].Has(charts::line_flag::kTrendMark), arrow) << c.captions[i];
    }
  }
  // The one-line strip: short captions, one column each.
  CDrawRSmallQuote strip(QRect(0, 0, 600, 20));
  strip.BuildLayout(nullptr, sq::kOneLine | sq::kBars);
  EXPECT_EQ(strip.Captions(), (Captions{"时", "开", "高", "低", "收", "成", "涨", "金", "换", "振"}));
  EXPECT_EQ(strip.ColumnCount(), 10);
  strip.BuildLayout(nullptr, sq::kOneLine | sq::kMinutes);
  EXPECT_EQ(strip.Captions(), (Captions{"时", "新", "涨跌", "均", "手"}));
}

TEST(SmallQuoteTest, ValuesGoUnderTheirCaptionsAndToTheRelayText) {
  settings::GetSysConfig()->LoadDefaults();
  views::CZQView view;
  const std::vector<std::string> values = {"=12/15", "=10:31", "+10.52", "", "+10.48", "=3512", "=spare"};

  CDrawRSmallQuote box(QRect(0, 0, 80, 400));
  box.BuildLayout(nullptr, sq::kMinutes);
  box.FillValues(values, nullptr, nullptr);  // without a view nothing is filled
  std::string text;
  EXPECT_TRUE(box.GetCellTextAt(0, 1, text));
  EXPECT_EQ(text, "");
  box.FillValues(values, &view, nullptr);
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(box.GetCellTextAt(0, 2 * i + 1, text));
    EXPECT_EQ(text, values[static_cast<std::size_t>(i)]) << i;
  }
  // Values with a caption and not empty; the one past the captions is left out.
  EXPECT_EQ(box.RelayText(values), "|日期==12/15|时间==10:31|最新=+10.52|均价=+10.48|手数==3512");

  CDrawRSmallQuote strip(QRect(0, 0, 600, 40));
  strip.BuildLayout(nullptr, sq::kOneLine | sq::kMinutes);
  strip.FillValues({"=10:31", "+10.52", "", "+10.48"}, &view, nullptr);
  // An empty value leaves its column with the caption alone; a column without a value is blank.
  const Captions cells = {"=时 10:31", "+新 10.52", " 涨跌", "+均 10.48", " "};
  for (int column = 0; column < 5; ++column) {
    ASSERT_TRUE(strip.GetCellTextAt(column, 0, text));
    EXPECT_EQ(text, cells[static_cast<std::size_t>(column)]) << column;
  }
  // The strip takes one and a half text lines from the left edge, keeping its right edge.
  EXPECT_EQ(strip.GetObjectRect().left(), 2);
  EXPECT_EQ(strip.GetObjectRect().right(), 599);
  EXPECT_LT(strip.GetObjectRect().height(), 40);
}

// A window that keeps the texts it is sent with "Compile Data".
class CRelayWindow : public platform::Window {
 public:
  std::vector<std::string> texts;

 protected:
  platform::LResult OnMessage(platform::MessageId message, platform::WParam wParam, platform::LParam lParam) override {
    if (message != platform::RegisterMessage("Compile Data")) return platform::Window::OnMessage(message, wParam, lParam);
    texts.emplace_back(reinterpret_cast<const char*>(lParam), static_cast<std::size_t>(wParam));
    return 1;
  }
};

// A view that counts the redraws the box asks for.
class CCountingView : public views::CZQView {
 public:
  void InvalidateObject(views::CViewObject*) override { ++redraws; }
  int redraws = 0;
};

TEST(SmallQuoteTest, InRelayModeTheValuesGoToTheRelayWindow) {
  settings::GetSysConfig()->LoadDefaults();
  CRelayWindow relay;
  CCountingView view;
  CDrawRSmallQuote box(QRect(0, 0, 80, 300));
  box.BuildLayout(nullptr, sq::kNoDate);
  box.FillValues({" 10:31", "+3012.55", "", "+12345"}, &view, nullptr);
  EXPECT_EQ(view.redraws, 1);
  EXPECT_TRUE(relay.texts.empty());

  childframe::SetRelayWindow(relay.Handle());
  box.FillValues({" 10:32", "+3013.10", "", "+12400"}, &view, nullptr);
  std::string cell;
  ASSERT_TRUE(box.GetCellTextAt(0, 3, cell));
  EXPECT_EQ(cell, "+3013.10") << "the cells still take the values";
  // An all-empty set sends nothing.
  box.FillValues({"", "", "", ""}, &view, nullptr);
  childframe::SetRelayWindow(0);
  EXPECT_EQ(view.redraws, 1) << "in relay mode the box is not drawn";
  ASSERT_EQ(relay.texts.size(), 1U);
  EXPECT_EQ(relay.texts[0], "|时间= 10:32|指数=+3013.10|成交=+12400");
}

TEST(SmallQuoteTest, TheCornerSwitchHidesTheTableButNotItself) {
  settings::GetSysConfig()->LoadDefaults();
  CDrawRSmallQuote::SetShown(true);
  CDrawRSmallQuote box(QRect(0, 0, 90, 300));
  box.BuildLayout(nullptr, sq::kBars);
  box.SetVisibleByte(1);
  box.SetCellText(0, 1, "=2026/12/15");
  const QRect table(0, 20, 90, 280);
  const QRect corner = box.ToggleRect();
  EXPECT_EQ(corner, QRect(74, 0, 16, 16));
  const QImage shown = Drawn(box, QSize(90, 300));
  EXPECT_GT(LitPixels(shown, table), 0);
  EXPECT_GT(LitPixels(shown, corner), 0);

  EXPECT_EQ(box.OnLButtonDown(0, 40, 40, nullptr), 0);
  EXPECT_TRUE(CDrawRSmallQuote::IsShown());
  EXPECT_EQ(box.OnLButtonDown(0, 80, 5, nullptr), 1);
  EXPECT_FALSE(CDrawRSmallQuote::IsShown());
  EXPECT_EQ(platform::ReadProfileInt(settings::GetProfileFilePath(), "system", charts::kSmallQuoteShowKey, 1), 0);
  const QImage hidden = Drawn(box, QSize(90, 300));
  EXPECT_EQ(LitPixels(hidden, table), 0);
  EXPECT_GT(LitPixels(hidden, corner), 0);
  EXPECT_NE(hidden.copy(corner), shown.copy(corner));

  EXPECT_EQ(box.OnLButtonDown(0, 80, 5, nullptr), 1);
  EXPECT_TRUE(CDrawRSmallQuote::IsShown());
  EXPECT_EQ(platform::ReadProfileInt(settings::GetProfileFilePath(), "system", charts::kSmallQuoteShowKey, 0), 1);
}

// The fault: the box stood over the chart's left price labels without covering them, so labels
// and values were drawn over each other. It fills its own background now, after the labels.
TEST(SmallQuoteTest, TheBoxCoversWhatIsDrawnUnderIt) {
  settings::GetSysConfig()->LoadDefaults();
  CDrawRSmallQuote::SetShown(true);
  CDrawRSmallQuote box(QRect(0, 0, 90, 300));
  box.BuildLayout(nullptr, sq::kMinutes);
  box.SetVisibleByte(1);
  QImage image(QSize(90, 300), QImage::Format_RGB32);
  image.fill(Qt::white);
  const QRect inside = box.GetObjectRect().adjusted(2, 20, -2, -2);
  const auto white = [&] {
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) count += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    }
    return count;
  };
  QPainter painter(&image);
  // The view's first pass, where the panes draw, leaves the box out; its second pass, after the
  // panes' labels, draws it: inside its frame no white of the picture under it is left.
  box.Draw(painter, image.rect());
  EXPECT_EQ(white(), inside.width() * inside.height());
  box.DrawSecondPass(painter, image.rect());
  EXPECT_EQ(white(), 0);
}

}  // namespace
