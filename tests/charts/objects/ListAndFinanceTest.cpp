// The list object (layout, cursor keys with their wrap rules, multiple selection, Alt+C, the
// view's scroll extent) and the finance figure (unit choice, labels, tips and a picture with
// positive, negative and zero values).

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <cstring>
#include <vector>

#include "charts/draw/CChartDC.h"
#include "charts/objects/CDrawList.h"
#include "charts/objects/CZQGraphicFinanceFigure.h"
#include "childframe/KeyboardWizard.h"
#include "platform/VirtualKeys.h"
#include "settings/CSysConfig.h"
#include "views/CZQView.h"

namespace {

using charts::CDrawList;
namespace ls = charts::list_style;

class ExtentView : public views::CZQView {
 public:
  void RedrawRect(const QRect& rect) override { redrawn.push_back(rect); }
  void SetScrollExtent(int width, int height, int mode) override { extent = {width, height, mode}; }
  std::vector<QRect> redrawn;
  std::array<int, 3> extent{};
};

std::vector<std::string> Items(int n) {
  std::vector<std::string> items;
  for (int i = 0; i < n; ++i) items.push_back("项目" + std::to_string(i));
  return items;
}

TEST(DrawList, NavigationOfSevenItemsInThreeColumns) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  CDrawList list(QRect(0, 0, 300, 120), 3, 0, &config.Font(2002), &config.Color(2), 0);
  ASSERT_EQ(list.SetItems(Items(7), nullptr), 7);
  EXPECT_EQ(list.Columns(), 3);
  EXPECT_EQ(list.Rows(), 3);
  EXPECT_EQ(list.CellFromIndex(7), QPoint(1, 2)) << "the cell after the last item";
  EXPECT_EQ(list.CellFromIndex(8), QPoint(-1, -1));

  using platform::vk::kDown;
  using platform::vk::kLeft;
  using platform::vk::kRight;
  using platform::vk::kUp;
  struct Case {
    QPoint from;
    int key;
    QPoint to;
  } cases[] = {
      {{0, 2}, kRight, {0, 2}},  // past the last item: back to column 0 of the row
      {{1, 1}, kDown, {1, 0}},   // (1, 2) is empty
      {{0, 1}, kDown, {0, 2}},
      {{0, 2}, kDown, {0, 0}},
      {{0, 0}, kLeft, {2, 0}},
      {{0, 2}, kLeft, {0, 2}},   // column 2 of the last row is empty: the last item's column
      {{2, 0}, kUp, {2, 1}},     // (2, 2) is empty: the row before it
      {{0, 0}, kUp, {0, 2}},
      {{2, 1}, kRight, {0, 1}},
  };
  for (const Case& row : cases) {
    list.Select(list.IndexFromCell(row.from.x(), row.from.y()), nullptr);
    ASSERT_EQ(list.CursorCell(), row.from);
    EXPECT_EQ(list.OnCursorKey(row.key, 1, 0, nullptr), 1);
    EXPECT_EQ(list.CursorCell(), row.to) << row.from.x() << "," << row.from.y() << " key " << row.key;
  }
  EXPECT_EQ(list.GetCurrentIndex(), list.IndexFromCell(0, 1));
  // Enter and Alt+C belong to the multiple style only.
  EXPECT_EQ(list.OnCursorKey(platform::vk::kReturn, 1, 0, nullptr), 0);
  EXPECT_EQ(list.OnCursorKey('C', 1, childframe::kKeyModifierAlt, nullptr), 0);
  EXPECT_EQ(list.OnCursorKey('X', 1, 0, nullptr), 0);

  // Column-major: items run down the columns.
  CDrawList columns(QRect(0, 0, 300, 120), 3, 0, &config.Font(2002), &config.Color(2), ls::kColumnMajor);
  columns.SetItems(Items(7), nullptr);
  EXPECT_EQ(columns.CellFromIndex(4), QPoint(1, 1));
  EXPECT_EQ(columns.IndexFromCell(2, 0), 6);

  // Both counts free: one column, one row per item.
  CDrawList unbounded(QRect(0, 0, 300, 120), 0, 0, &config.Font(2002), &config.Color(2), 0);
  unbounded.SetItems(Items(5), nullptr);
  EXPECT_EQ(unbounded.Columns(), 1);
  EXPECT_EQ(unbounded.Rows(), 5);
  EXPECT_EQ(CDrawList().OnCursorKey(kDown, 1, 0, nullptr), 0) << "an empty list";
}

TEST(DrawList, MultipleSelectionAltCCheckerboardAndTheViewsExtent) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  ExtentView view;
  view.SetViewRect(QRect(0, 0, 150, 80));
  CDrawList list(QRect(0, 0, 600, 400), 3, 0, &config.Font(2002), &config.Color(2), ls::kMultiple | ls::kCheckerboard);
  list.SetItems(Items(7), &view);
  // The view is smaller than the list: resized to the view less a scroll bar, told not to scroll.
  EXPECT_EQ(view.extent[2], 2);
  EXPECT_EQ(view.extent[0], list.GetObjectRect().width());

  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.OnCursorKey(platform::vk::kReturn, 1, 0, &view), 1);
  EXPECT_EQ(list.Select(4, &view), 4);
  EXPECT_EQ(list.Select(7, &view), -1);
  EXPECT_EQ(list.IsSelected(0), 0);
  EXPECT_EQ(list.IsSelected(4), 1);
  list.Select(0, &view);
  EXPECT_EQ(list.IsSelected(0), -1) << "a second Select toggles it off";
  view.redrawn.clear();
  EXPECT_EQ(list.OnCursorKey('c', 1, childframe::kKeyModifierAlt, &view), 1);
  EXPECT_TRUE(list.SelectedItems().empty());
  ASSERT_FALSE(view.redrawn.empty());
  EXPECT_EQ(view.redrawn.back(), view.ViewRect());

  const settings::CColorItem* alternate = &config.Color(3);
  const settings::CColorItem* normal = &config.Color(2);
  struct Case {
    int index;
    const settings::CColorItem* colour;
  } cases[] = {{0, alternate}, {4, alternate}, {2, alternate}, {1, normal}, {3, normal}};
  for (const Case& row : cases) EXPECT_EQ(list.TextColourOf(row.index), row.colour) << row.index;

  // A click on an item's text moves the cursor there (its index + 1); elsewhere nothing.
  const QRect text = list.TextRect(5);
  EXPECT_EQ(list.HitTest(text.center(), &view, false, 0), 6);
  EXPECT_EQ(list.HitTest(QPoint(-50, -50), &view, false, 0), 0);
}

// One 160-byte finance record with the date and the value of item 22.
std::vector<std::byte> FinanceRecord(std::int32_t date, float value) {
  std::vector<std::byte> record(charts::CZQGraphicFinanceFigure::kRecordBytes);
  std::memcpy(record.data(), &date, 4);
  std::memcpy(record.data() + 4 * 22, &value, 4);
  return record;
}

charts::FinanceUnitRecord Thousands() { return {1000, "千元"}; }

TEST(FinanceFigure, UnitChoiceAndLabels) {
  struct Case {
    std::vector<float> values;
    std::string unit;
    std::string first;
  } cases[] = {
      {{150000, 300000}, "亿元", "1.50"},
      {{800, 250000}, "千元", "800.00"},
      {{5000, -2000}, "百万元", "5.00"},
      {{0, 0}, "千元", "__"},
      {{50, 0}, "千元", "50.00"},
  };
  for (const Case& row : cases) {
    charts::CZQGraphicFinanceFigure figure;
    figure.SetColumn(21);
    const charts::FinanceUnitRecord unit = Thousands();
    figure.SetUnit(&unit);
    std::vector<std::vector<std::byte>> records;
    for (float v : row.values) records.push_back(FinanceRecord(20240630, v));
    figure.SetData({records.begin(), records.end()});
    figure.SetTitle("主营收入");
    EXPECT_EQ(figure.Title(), "主营收入(" + row.unit + ")") << row.values[0];
    std::string date;
    std::string value;
    ASSERT_TRUE(figure.GetItemTexts(0, date, value));
    EXPECT_EQ(value, row.first) << row.values[0];
  }
  EXPECT_EQ(charts::FormatScaledValue(-2000, 1000), "-2.00");
  EXPECT_EQ(charts::FormatScaledValue(500, 1000), "0.50000");
  EXPECT_EQ(charts::FormatScaledValue(0, 1000), "__");

  // Ten thousands of shares, June and December dates, short records end the data.
  charts::CZQGraphicFinanceFigure shares;
  shares.SetColumn(21);
  const charts::FinanceUnitRecord unit{10000, "万股"};
  shares.SetUnit(&unit);
  std::vector<std::byte> shortRecord(100);
  const std::vector<std::byte> june = FinanceRecord(20230630, 250);
  const std::vector<std::byte> december = FinanceRecord(20231231, 300);
  shares.SetData({june, december, shortRecord, june});
  ASSERT_EQ(shares.Items().size(), 2u);
  shares.SetTitle("总股本");
  EXPECT_EQ(shares.Title(), "总股本(百万股)");
  std::string date;
  std::string value;
  shares.GetItemTexts(0, date, value);
  EXPECT_EQ(date, "20230630");
  EXPECT_EQ(value, "2.50");
  shares.GetItemTexts(1, date, value);
  EXPECT_EQ(date, "2023");
  // A column outside the record's values reads 0.
  charts::CZQGraphicFinanceFigure outside;
  outside.SetColumn(60);
  outside.SetData({june});
  EXPECT_EQ(outside.Items().front().value, 0.0);
}

TEST(FinanceFigure, PictureAndTips) {
  settings::CSysConfig config;
  config.LoadDefaults();
  settings::ScopedSysConfig scope(&config);
  foundation::CStockRecord stock;
  stock.SetCode(foundation::StockCode{0x1101, "600000"});
  charts::CZQGraphicFinanceFigure figure;
  const QRect rect(10, 10, 480, 260);
  figure.SetRectInView(rect, nullptr);
  figure.SetFinanceStock(&stock);
  figure.SetColumn(21);
  const charts::FinanceUnitRecord unit = Thousands();
  figure.SetUnit(&unit);
  const std::vector<std::vector<std::byte>> records = {FinanceRecord(20220630, 120000), FinanceRecord(20221231, -60000),
                                                       FinanceRecord(20230630, 0), FinanceRecord(20231231, 240000)};
  figure.SetData({records.begin(), records.end()});
  figure.SetTitle("主营收入");
  figure.SetBarColors(-1, 0xD46E3A, settings::kNoColor, settings::kNoColor);
  EXPECT_EQ(figure.Items()[1].front, 0xD46E3Au);

  QImage image(rect.right() + 12, rect.bottom() + 12, QImage::Format_RGB32);
  image.fill(Qt::darkGray);
  {
    QPainter painter(&image);
    charts::CChartDC dc(painter);
    figure.OnDraw(dc, rect);
  }
  QDir().mkpath(QStringLiteral("object-pictures"));
  ASSERT_TRUE(image.save(QStringLiteral("object-pictures/finance-figure.png")));
  EXPECT_GT(figure.TitleBandHeight(), 8);

  // The largest magnitude fills its bar area; the zero column draws nothing above the bottom.
  const QRect largest = figure.GetItemRect(3);
  const QRect zero = figure.GetItemRect(2);
  const auto coloured = [&](const QRect& cell) {
    int n = 0;
    for (int y = cell.top() + cell.height() / 3; y < cell.bottom() - 50; ++y) {
      for (int x = cell.left() + 4; x < cell.right() - 4; ++x) n += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
    }
    return n;
  };
  EXPECT_GT(coloured(largest), 100);
  EXPECT_EQ(coloured(zero), 0);

  std::string tip;
  EXPECT_EQ(figure.GetTipText(tip, QPoint(0, 0)), 0);
  EXPECT_TRUE(tip.empty());
  EXPECT_EQ(figure.GetTipText(tip, QPoint(rect.left() + 5, rect.top() + 3)), 1);
  EXPECT_EQ(tip, figure.Title());
  EXPECT_EQ(figure.GetTipText(tip, largest.center()), 1);
  EXPECT_EQ(tip, "主营收入  日期：20231231  数据：240000.000000 (千元)");
  EXPECT_EQ(figure.HitTestCell(QPoint(rect.right() + 5, rect.top())), -2);
}

}  // namespace
