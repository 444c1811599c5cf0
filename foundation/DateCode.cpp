#include "foundation/DateCode.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

namespace foundation {

bool IsValidYear(int year) { return year >= 1971 && year <= 9999; }

bool IsLeapYear(int year) {
  if (year > 9999) year /= 10000;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int monthIndex) {
  switch (monthIndex) {
    case 1:
      return IsLeapYear(year) ? 29 : 28;
    case 3:
    case 5:
    case 8:
    case 10:
      return 30;
    default:
      return monthIndex > 11 ? 30 : 31;
  }
}

bool IsValidDateCode(int date) {
  const int year = date / 10000;
  const int month = date / 100 % 100;
  const int day = date % 100;
  if (!IsValidYear(year) || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month - 1)) return false;
  // Midnight of the date is not later than now exactly when the date is not after today.
  return date <= GetTodayNumber();
}

CalendarTime DateCodeToTime(int date) {
  if (!IsValidDateCode(date)) return 0;
  return MakeLocalTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0);
}

int GetFileDateCode(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (path.empty() || !info.exists()) return 0;
  const QDateTime modified = info.lastModified();
  if (!modified.isValid()) return 0;
  return CTimeToDate(modified.toSecsSinceEpoch());
}

}  // namespace foundation
