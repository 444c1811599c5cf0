#pragma once
// Calendar checks of packed day dates (yyyymmdd) and the date of a file.

#include <string>

#include "foundation/PackedDate.h"

namespace foundation {

// Years the checks accept: 1971 to 9999.
bool IsValidYear(int year);

// Gregorian leap year; a value above 9999 is read as a packed date and its year is used.
bool IsLeapYear(int year);

// Days of the month counted from 0 (February is 1); indexes above 11 give 30, below 0 give 31.
int DaysInMonth(int year, int monthIndex);

// A real calendar date of a valid year that is not later than today.
bool IsValidDateCode(int date);

// The local midnight of a valid date, else 0.
CalendarTime DateCodeToTime(int date);

// The local date (yyyymmdd) of the file's last modification; 0 when it cannot be examined.
int GetFileDateCode(const std::string& path);

}  // namespace foundation
