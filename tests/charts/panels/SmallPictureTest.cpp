// The small-picture cut: the figure or placeholder of each picture id, the layout of its figure,
// the figure owned by the parent and deleted once whichever of the two goes first, the host's
// names of the figures, and the cost figure's distribution of a bar series.

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <memory>

#include "charts/draw/CChartDC.h"
#include "charts/panels/CCutSmallPicture.h"
#include "charts/panels/CDrawSmallCost.h"
#include "settings/CMainHost.h"

namespace {

using charts::CCutSmallPicture;

TEST(SmallPictureTest, EachPictureIdMakesItsFigureOrPlaceholderAndLaysItOut) {
  const struct {
    int picture;
    int mode;
    bool figure;
    int notify;
    int figureBottom;  // for a cut at (0, 0) 180 × 100
  } cases[] = {{40008, 1, true, 0, 99}, {40051, 2, true, 0, 66}, {40056, 4, false, 1, -1},
               {40055, 8, false, 1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(charts::SmallPictureModeOf(c.picture), c.mode);
    charts::CCutBase parent;
    CCutSmallPicture picture(QRect(), nullptr, nullptr, c.mode);
    EXPECT_EQ(picture.AddFigureTo(c.picture, parent) != nullptr, c.figure) << c.picture;
    EXPECT_EQ(parent.Panes().size(), c.figure ? 1u : 0u) << "the parent owns the figure: " << c.picture;
    EXPECT_EQ(picture.Placeholder() != nullptr, !c.figure) << c.picture;
    EXPECT_EQ(picture.OnPanelNotify(0, 0), c.notify) << c.picture;
    picture.SetRectInView(QRect(0, 0, 180, 100), nullptr);
    if (c.figure) {
      EXPECT_EQ(picture.Figure()->GetObjectRect().top(), 0) << c.picture;
      EXPECT_EQ(picture.Figure()->GetObjectRect().bottom(), c.figureBottom) << c.picture;
    }
    EXPECT_EQ(picture.GetFigure(0), &picture);
    EXPECT_EQ(picture.GetFigure(1), picture.Figure());
  }
  EXPECT_EQ(charts::SmallPictureModeOf(40000), 0);
  CCutSmallPicture wrong(QRect(), nullptr, nullptr, 1);
  EXPECT_EQ(wrong.CreateFigure(40051), nullptr) << "a picture id of another mode makes nothing";
}

TEST(SmallPictureTest, FigureIsDeletedOnceWhicheverGoesFirstAndTheHostForgetsIt) {
  settings::CMainHost host;
  for (const bool parentFirst : {false, true}) {
    auto parent = std::make_unique<charts::CCutBase>();
    auto picture = std::make_unique<CCutSmallPicture>(QRect(), nullptr, nullptr, charts::kSmallPictureCost);
    charts::CZQDrawObj* figure = picture->AddFigureTo(charts::kCostPicture, *parent);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(charts::HostSmallFigure(&host, charts::HostFigure::kCostDistribution), nullptr) << "not until asked";
    picture->GetFigure(1);
    EXPECT_EQ(charts::HostSmallFigure(&host, charts::HostFigure::kCostDistribution), figure);
    // Run under the address sanitizer: a second delete or a late use of the figure fails here.
    if (parentFirst) parent.reset();
    picture.reset();
    parent.reset();
    EXPECT_EQ(charts::HostSmallFigure(&host, charts::HostFigure::kCostDistribution), nullptr) << parentFirst;
  }
  // Without a host nothing is named.
  EXPECT_EQ(charts::HostSmallFigure(nullptr, charts::HostFigure::kSecondSmall), nullptr);
}

// A rising series: the distribution has rows, the range spans the bars, and the picture shows it.
TEST(SmallPictureTest, CostFigureComputesAndDrawsTheDistributionOfItsBars) {
  charts::ApplyPainterColorScheme();
  charts::CDrawSmallCost figure;
  figure.SetRectInView(QRect(0, 0, 180, 300), nullptr);
  EXPECT_FALSE(figure.HasDistribution()) << "no bars yet";
  std::vector<marketdata::DayRecord> bars(400);
  for (std::size_t n = 0; n < bars.size(); ++n) {
    auto& bar = bars[n];
    bar.date = 20240101 + static_cast<std::uint32_t>(n);
    bar.open = 1000 + static_cast<std::int32_t>(n);
    bar.close = bar.open + 5;
    bar.high = bar.close + 10;
    bar.low = bar.open - 10;
    bar.volume = 100000 + static_cast<std::uint32_t>(n % 7) * 1000;
    bar.amount = 1000;
  }
  bars[3].high = 0;  // a bar without a range takes no part
  figure.SetBars(bars);
  EXPECT_EQ(figure.BarCount(), static_cast<std::size_t>(charts::kSmallCostBars)) << "the last days only";
  ASSERT_TRUE(figure.HasDistribution());
  EXPECT_EQ(figure.RangeHigh(), 1000 + 399 + 15);
  EXPECT_EQ(figure.RangeLow(), 1000 + 150 - 10);

  QImage image(182, 302, QImage::Format_RGB32);
  image.fill(Qt::black);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    figure.OnDraw(dc, QRect());
  }
  image.save(QStringLiteral("small-cost-picture.png"));
  const QRect plot = figure.PlotRect();
  int lit = 0;
  for (int y = plot.top() + 2; y < plot.bottom() - 2; ++y) {
    for (int x = plot.left() + 2; x < plot.right() - 2; ++x) lit += image.pixel(x, y) != QColor(Qt::black).rgb();
  }
  EXPECT_GT(lit, plot.width() * 4);

  figure.SetBars({});
  EXPECT_FALSE(figure.HasDistribution());
}

}  // namespace
