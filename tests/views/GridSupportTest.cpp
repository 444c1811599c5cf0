#include "views/GridSupport.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <vector>

#include "platform/Profile.h"
#include "settings/CSysConfig.h"
#include "tests/support/TestFolder.h"

namespace {

// A cell that counts how many of its kind are alive.
struct CCountedCell {
  CCountedCell() { ++alive; }
  ~CCountedCell() { --alive; }
  static inline int alive = 0;
};
using CountedRow = views::CGridRow<CCountedCell>;

TEST(GridSupport, ScratchValueLendsOneAddress) {
  std::int32_t* first = views::StoreScratchValue(121);
  EXPECT_EQ(*first, 121);
  std::int32_t* second = views::StoreScratchValue(123);
  EXPECT_EQ(second, first);
  EXPECT_EQ(*first, 123);
}

TEST(GridSupport, BigFontOptionIsReadOnceAndStoredByLaterCalls) {
  const std::string before = settings::GetProfileFilePath();
  const std::string profile = testsupport::ProgramFolder() + "Setting/FennoStar.ini";
  settings::SetProfileFilePath(profile);
  struct Case {
    const char* name;
    const char* stored;  // null: no entry
    std::int32_t firstAnswer;
  } cases[] = {{"no entry", nullptr, 0}, {"-1 counts as off", "-1", 0}, {"on", "1048576", views::kQuoteTableBigFont}};
  for (const Case& row : cases) {
    platform::DeleteProfileKey(profile, "报价表大字体", "报价表大字体");
    if (row.stored != nullptr) platform::WriteProfileString(profile, "报价表大字体", "报价表大字体", row.stored);
    views::ResetQuoteTableBigFontCache();
    // The first call only reads, whatever style word it is given.
    EXPECT_EQ(views::QuoteTableBigFont(0x7FFFFFFF), row.firstAnswer) << row.name;
    EXPECT_EQ(platform::ReadProfileString(profile, "报价表大字体", "报价表大字体", "none"),
              row.stored != nullptr ? row.stored : "none")
        << row.name;
  }
  // Later calls with a style word store the whole word.
  EXPECT_EQ(views::QuoteTableBigFont(0x100003), views::kQuoteTableBigFont);
  EXPECT_EQ(platform::ReadProfileInt(profile, "报价表大字体", "报价表大字体", 0), 0x100003);
  EXPECT_EQ(views::QuoteTableBigFont(0), views::kQuoteTableBigFont);  // 0 only asks
  EXPECT_EQ(views::QuoteTableBigFont(0x3), 0);
  views::ResetQuoteTableBigFontCache();
  EXPECT_EQ(views::QuoteTableBigFont(0), 0);  // read back from the profile
  views::ResetQuoteTableBigFontCache();
  settings::SetProfileFilePath(before);
}

TEST(GridSupport, DigitMetricsTakeTheWidthOfZero) {
  views::DigitTextMetrics metrics;
  metrics.height = 9;
  EXPECT_EQ(views::GetDigitTextMetrics(nullptr, metrics), 0);
  EXPECT_EQ(metrics.height, 0);
  EXPECT_EQ(metrics.averageCharWidth, 0);

  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(20);
  painter.setFont(font);
  ASSERT_EQ(views::GetDigitTextMetrics(&painter, metrics), 1);
  const QFontMetrics expected(font, &image);
  EXPECT_EQ(metrics.averageCharWidth, expected.horizontalAdvance(QLatin1Char('0')));
  EXPECT_NE(metrics.averageCharWidth, expected.averageCharWidth());  // a proportional font
  EXPECT_EQ(metrics.height, expected.height());
  EXPECT_EQ(metrics.ascent, expected.ascent());
}

TEST(GridSupport, RowsOwnTheirCells) {
  {
    CountedRow empty(0);
    EXPECT_EQ(empty.GetSize(), 0);
    CountedRow row(4);
    EXPECT_EQ(row.GetSize(), 4);
    EXPECT_EQ(CCountedCell::alive, 4);
    row.SetAt(6, std::make_unique<CCountedCell>());
    EXPECT_EQ(row.GetSize(), 7);
    EXPECT_EQ(row.GetAt(5), nullptr);  // a null cell between
    EXPECT_EQ(row.GetAt(9), nullptr);
  }
  EXPECT_EQ(CCountedCell::alive, 0);
}

TEST(GridSupport, PendingRowsGoAtTheNextScheduleOrDeletionAndOnlyTheirRange) {
  // A grid of 10 rows shrinks to 5, and before its timer fires to 3.
  std::vector<CountedRow*> grid;
  for (int i = 0; i < 10; ++i) grid.push_back(new CountedRow(2));
  ASSERT_EQ(CCountedCell::alive, 20);
  {
    views::CPendingRowDeletion<CountedRow> pending;
    pending.Schedule(grid, 5, 10);
    grid.resize(5);
    EXPECT_TRUE(pending.IsPending());
    EXPECT_EQ(CCountedCell::alive, 20);
    pending.Schedule(grid, 3, 5);  // rows 5-9 go now
    grid.resize(3);
    EXPECT_EQ(CCountedCell::alive, 10);
    pending.DeleteRows();  // the timer: rows 3 and 4
    EXPECT_EQ(CCountedCell::alive, 6);
    EXPECT_FALSE(pending.IsPending());
    EXPECT_EQ(pending.First(), 0);
    EXPECT_EQ(pending.End(), 0);
    pending.Schedule(grid, 2, 2);  // first equals end: nothing
    pending.DeleteRows();
    EXPECT_EQ(CCountedCell::alive, 6);
    pending.Schedule(grid, 1, 9);  // beyond the copy: only rows 1 and 2 exist
    grid.resize(1);
  }
  EXPECT_EQ(CCountedCell::alive, 2);  // the holder deleted what was pending
  for (CountedRow* row : grid) delete row;
  EXPECT_EQ(CCountedCell::alive, 0);
}

}  // namespace
