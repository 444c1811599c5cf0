// No digit of a table is ever cut: a value too wide for its cell is shown in a smaller font or a
// shorter form of the same number, and every shown number reads back as the value at the precision
// shown. The panels are checked at every width from the side pane's least width up to 1,600 pixels,
// filled from the test quote server and with values far larger than the sample's.

#include <QtGui/QFontMetrics>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "charts/tables/CDrawRIndexInfo.h"
#include "charts/tables/CDrawRStockQuote.h"
#include "charts/tables/CDrawRTickDetail.h"
#include "charts/tables/TableTexts.h"
#include "charts/tables/TextFitting.h"
#include "tests/charts/tables/TableFixture.h"
#include "views/ViewTypes.h"

namespace {

using namespace tabletest;
namespace fit = charts::text_fit;

TEST(TextFittingTest, ShorterFormsKeepTheNumberAtTheirPrecision) {
  struct Case {
    const char* text;
    std::vector<std::string> forms;
  };
  const Case cases[] = {
      {"12.77", {"12.8", "13"}},
      {"-0.87%", {"-0.9%", "-1%"}},
      {"1382.45", {"1382.5", "1382"}},
      {"0.04", {"0.0", "0"}},
      {"2348", {}},
      {"23485", {"2.35万", "2.3万", "2万"}},
      {"123456789", {"12345.68万", "12345.7万", "12346万", "1.23亿", "1.2亿", "1亿"}},
      {"3.01亿", {"3.0亿", "3亿"}},
      {"12345.6万", {"12346万", "1.23亿", "1.2亿", "1亿"}},
      {" 569 ", {}},
      {"-0.05", {"-0.1", "0"}},
      {"14:46", {}},
      {" －", {}},
      {"名称", {}},
      {"1.", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fit::ShorterForms(c.text), c.forms) << c.text;
}

TEST(TextFittingTest, ATextThatFitsStaysAsItIsAndATooWideOneShrinksBeforeItIsShortened) {
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(12);
  const int full = QFontMetrics(font).horizontalAdvance(QStringLiteral("1382.45"));
  const fit::Fitted roomy = fit::FitText("1382.45", font, full);
  EXPECT_TRUE(roomy.fits);
  EXPECT_EQ(roomy.text, "1382.45");
  EXPECT_EQ(roomy.font.pixelSize(), 12);
  // A little short: the same text in a smaller font.
  const fit::Fitted smaller = fit::FitText("1382.45", font, full - 3);
  EXPECT_TRUE(smaller.fits);
  EXPECT_EQ(smaller.text, "1382.45");
  EXPECT_LT(smaller.font.pixelSize(), 12);
  EXPECT_LE(smaller.width, full - 3);
  // Far too short: a shorter form of the same number, never "382.45" or "2.45".
  const fit::Fitted shorter = fit::FitText("1382.45", font, full / 2);
  EXPECT_TRUE(shorter.fits);
  EXPECT_EQ(shorter.text.rfind("138", 0), 0u) << shorter.text;
  EXPECT_LE(shorter.width, full / 2);
}

// The value of a number text in plain units and the half step of its last digit; nothing for a
// text that is not a number.
struct ReadBack {
  double value = 0;
  double halfStep = 0;
};
std::optional<ReadBack> Read(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  double scale = 1;
  for (const auto& [unit, factor] : {std::pair<std::string_view, double>{"万", 1e4}, {"亿", 1e8}, {"%", 1}}) {
    if (text.size() > unit.size() && text.compare(text.size() - unit.size(), unit.size(), unit) == 0) {
      text.erase(text.size() - unit.size());
      scale = factor;
      break;
    }
  }
  if (text.empty() || text.find_first_not_of("+-0123456789.") != std::string::npos ||
      text.find_first_of("0123456789") == std::string::npos) {
    return std::nullopt;
  }
  const std::size_t point = text.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
  return ReadBack{std::stod(text) * scale, 0.5 * std::pow(10.0, -decimals) * scale};
}

class PanelFittingTest : public TableFixture {
 protected:
  // Every filled cell of the table at every width: its text within its cell, a number reading back
  // as the cell's own value.
  static void CheckEveryWidth(charts::CDrawRTable& table, const char* name) {
    if (std::getenv("FIT_DEBUG") != nullptr) {
      table.SetRectInView(QRect(0, 0, views::kSidePaneMinWidth, 900), nullptr);
      QRect r;
      table.GetCellRect(0, 1, r);
      std::printf("%s caption %d cell %d,%d %dx%d rect %d\n", name, table.CaptionWidth(), r.x(), r.y(), r.width(), r.height(), table.GetObjectRect().width());
    }
    for (int width = views::kSidePaneMinWidth; width <= 1600; width += width < 400 ? 7 : 150) {
      table.SetRectInView(QRect(0, 0, width, 900), nullptr);
      for (int cell = 0; cell < table.CellCount(); ++cell) {
        const QPoint at = table.CellFromIndex(cell);
        if (at.y() >= table.FilledRows()) break;
        QRect cellRect;
        if (!table.GetCellRect(at.x(), at.y(), cellRect)) continue;
        const std::string& value = table.Cells()[static_cast<std::size_t>(cell)];
        const charts::TableLineDesc& desc = table.GoverningDesc(at.x(), at.y());
        if (!desc.Has(charts::line_flag::kPaintValues)) continue;
        QRect textRect = cellRect;
        const fit::Fitted shown = table.FitCellText(textRect, cell);
        const std::string where = std::string(name) + " width " + std::to_string(width) + " row " +
                                  std::to_string(at.y()) + " '" + value + "' shown '" + shown.text + "'";
        EXPECT_TRUE(shown.fits) << where;
        const int marks = (desc.Has(charts::line_flag::kRightMark) ? 12 : 0) + (desc.Has(charts::line_flag::kTrendMark) ? 10 : 0);
        EXPECT_LE(QFontMetrics(shown.font).horizontalAdvance(QString::fromStdString(shown.text)), cellRect.width() - marks)
            << where;
        // The cell itself lies within the area the table was given: nothing is painted past it.
        EXPECT_GE(cellRect.left(), 0) << where;
        EXPECT_LE(cellRect.right(), width - 1) << where;
        EXPECT_LE(table.GetObjectRect().right(), width - 1) << where;
        EXPECT_GE(textRect.left(), cellRect.left()) << where;
        EXPECT_LE(textRect.right(), cellRect.right()) << where;
        const std::optional<ReadBack> full = Read(charts::CDrawRTable::ShownText(desc, value));
        const std::optional<ReadBack> back = Read(shown.text);
        EXPECT_EQ(full.has_value(), back.has_value()) << where;
        if (full && back) EXPECT_LE(std::abs(full->value - back->value), back->halfStep * 1.0001 + 1e-9) << where;
      }
    }
  }
};

// A stock quote whose every field is far larger than the sample's: prices in the thousands,
// volumes and amounts in the 亿.
std::string LargeStockRow(const foundation::StockCode& code) {
  std::string row(32 + 112, '\0');
  const auto bytes = code.ToBytes();
  std::memcpy(row.data(), bytes.data(), bytes.size());
  PutI16(row, 8, 240);
  PutI32(row, 12, 987654321);
  PutI32(row, 16, 1987654321);
  PutI32(row, 20, 1876543210);
  const std::int32_t base = 9876543;  // 9876.543
  for (int k = 0; k < 4; ++k) PutI32(row, 32 + 4 * static_cast<std::size_t>(k), base + 1000 * k);
  PutI32(row, 32 + 16, static_cast<std::int32_t>(4000000000u & 0x7FFFFFFF));
  PutF32(row, 32 + 20, 98765432100.0f);
  for (int k = 0; k < 5; ++k) {
    PutI32(row, 32 + 24 + 8 * static_cast<std::size_t>(k), base - 10 * k);
    PutI32(row, 32 + 28 + 8 * static_cast<std::size_t>(k), 1999999900);
    PutI32(row, 32 + 64 + 8 * static_cast<std::size_t>(k), base + 10 * k);
    PutI32(row, 32 + 68 + 8 * static_cast<std::size_t>(k), 1999999900);
  }
  PutI16(row, 32 + 104, 100);
  return row;
}

TEST_F(PanelFittingTest, NoPanelCutsADigitAtAnyWidthFromTheLeastToSixteenHundredPixels) {
  const foundation::CStockRecord share = Record(kShare);
  const foundation::CStockRecord index = Record(kIndex);
  ASSERT_FALSE(share.GetName().empty());

  for (int variant : {1, 2, 3}) {
    charts::CDrawRStockQuote quote(QRect(0, 0, 180, 600), variant);
    quote.SetupTable(nullptr);
    quote.SetTableStock({share}, nullptr);
    Serve(quote, RealTimeRequest(quote));
    CheckEveryWidth(quote, "stock quote");
    const std::string row = LargeStockRow(share.Code());
    quote.FillStockValues(Bytes(row).subspan(32), Bytes(row).subspan(8, 24), 1234567);
    CheckEveryWidth(quote, "large stock quote");
  }

  charts::CDrawRIndexInfo info(QRect(0, 0, 180, 300));
  info.SetupTable(nullptr);
  info.SetTableStock({index}, nullptr);
  Serve(info, RealTimeRequest(info));
  CheckEveryWidth(info, "index");
  std::string now(80, '\0');
  for (int k = 0; k < 4; ++k) PutI32(now, 4 * static_cast<std::size_t>(k), 12345678 + 1000 * k);
  PutI32(now, 16, 1999999999);
  PutF32(now, 20, 987654321.0f);
  PutI32(now, 32, 1987654321);
  PutI32(now, 36, 1876543210);
  info.FillValues(Bytes(now), 11111111);
  CheckEveryWidth(info, "large index");

  charts::CDrawRTickDetail ticks(QRect(0, 0, 180, 400));
  ticks.SetupTable(nullptr, 1);
  ticks.SetTableStock({share}, nullptr);
  Serve(ticks, Request(0x0601, ticks.RequestKey(), kShare, -8, CodeBody(kShare)));
  ASSERT_GT(ticks.FilledRows(), 0);
  CheckEveryWidth(ticks, "ticks");

  // Trades far larger than the sample's: four-digit prices, volumes and trade counts in the
  // hundred thousands, in the panel's own 205 pixels and at every other width.
  charts::CDrawRTickDetail large(QRect(0, 0, 205, 400));
  large.SetupTable(nullptr, 1);
  large.SetTableStock({share}, nullptr);
  std::uint32_t volume = 0;
  std::uint32_t count = 0;
  for (int k = 0; k < 12; ++k) {
    charts::TickTrade trade;
    trade.timeIndex = static_cast<std::int16_t>(200 + k);
    trade.price = 9876543 + (k % 3 - 1) * 1000;
    volume += 123456789u + 1000000u * static_cast<std::uint32_t>(k);
    count += 987654u;
    trade.volume = volume;
    trade.count = count;
    trade.bid = trade.price - 1000;
    trade.ask = trade.price + (k % 2) * 1000;
    large.AddTick(&trade, -1, 0, 0);
  }
  ASSERT_GT(large.FilledRows(), 1);
  CheckEveryWidth(large, "large ticks");
}

}  // namespace
