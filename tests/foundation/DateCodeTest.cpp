#include "foundation/DateCode.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QFile>

#include "tests/support/TestFolder.h"

namespace foundation {

namespace {

TEST(DateCodeTest, LeapYears) {
  const struct {
    int year;
    bool leap;
  } cases[] = {
      {2000, true}, {2004, true}, {1900, false}, {2001, false}, {2100, false}, {2400, true},
      {20040101, true},   // a packed date: its year counts
      {20010229, false},
      {9999, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(IsLeapYear(c.year), c.leap);
  }
}

TEST(DateCodeTest, DaysInMonthCountsMonthsFromZero) {
  const int common[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 0; m < 12; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(DaysInMonth(2001, m), common[m]);
    EXPECT_EQ(DaysInMonth(2004, m), m == 1 ? 29 : common[m]);
  }
  EXPECT_EQ(DaysInMonth(2001, 12), 30);
  EXPECT_EQ(DaysInMonth(2001, 99), 30);
  EXPECT_EQ(DaysInMonth(2001, -1), 31);
}

TEST(DateCodeTest, ValidDateCodes) {
  const int today = GetTodayNumber();
  const int tomorrow = CTimeToDate(DateCodeToTime(today) + 36 * 3600);
  const struct {
    int date;
    bool valid;
  } cases[] = {
      {20040229, true},
      {20010229, false},
      {19700615, false},   // year 1970
      {19710101, true},
      {20380230, false},   // day
      {20121301, false},   // month 13
      {20120001, false},
      {20120600, false},
      {20120631, false},
      {20120630, true},
      {today, true},
      {tomorrow, false},   // after today
      {99991231, false},   // after today
      {0, false},
      {-20120615, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(IsValidDateCode(c.date), c.valid);
    if (c.valid) {
      const CalendarTime time = DateCodeToTime(c.date);
      EXPECT_NE(time, 0);
      EXPECT_EQ(CTimeToDate(time), c.date);
      EXPECT_EQ(time, MakeLocalTime(c.date / 10000, c.date / 100 % 100, c.date % 100, 0, 0, 0));
    } else {
      EXPECT_EQ(DateCodeToTime(c.date), 0);
    }
  }
}

TEST(DateCodeTest, YearsFrom1971On) {
  // Fixed fault: years after 2038 were refused, so every current date would fail from 2039.
  EXPECT_FALSE(IsValidYear(1970));
  EXPECT_TRUE(IsValidYear(1971));
  EXPECT_TRUE(IsValidYear(2038));
  EXPECT_TRUE(IsValidYear(2039));
  EXPECT_TRUE(IsValidYear(9999));
  EXPECT_FALSE(IsValidYear(10000));
}

TEST(DateCodeTest, FileDateIsTheLocalDateOfTheLastChange) {
  const std::string path = testsupport::WriteFile("dated.txt", "x");
  QFile file(QString::fromStdString(path));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // 23:30 on 15 June 2012 in Shanghai is still 15 June locally, 15:30 UTC.
  ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2012, 6, 15), QTime(23, 30)),
                               QFileDevice::FileModificationTime));
  file.close();
  EXPECT_EQ(GetFileDateCode(path), 20120615);
  EXPECT_EQ(GetFileDateCode(testsupport::ProgramFolder() + "missing.txt"), 0);
  EXPECT_EQ(GetFileDateCode(""), 0);
}

}  // namespace

}  // namespace foundation
