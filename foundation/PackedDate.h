#pragma once
// Packed dates and times of data records and their calendar times.
//
// Packed forms (decimal compositions):
//   day             yyyymmdd                     20120615
//   minute          (year - 1990) * 10^8 + MMDDhhmm   2206151030 for 2012-06-15 10:30
//   month-day-time  MMDDhhmmss of the current year
//   time of day     hhmmss
// Minute keys of 2033 and later no longer fit 32 bits, so packed values travel as 64-bit numbers.
// Calendar times are 64-bit seconds since 1970-01-01 00:00 UTC, composed in the local time zone;
// 0 is the null time that callers treat as no date.

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

using CalendarTime = std::int64_t;

// Period kinds that change how PackedDateToTime reads a value.
inline constexpr int kPeriodPlainDay = -1;  // plain day dates (with form type -1)
inline constexpr int kPeriodMultiple = 9;   // user-defined periods; form type 1 minutes, 2 month-day-time

// The calendar time of a packed value read by period kind and form type; 0 for no date, an
// out-of-range value or one the calendar time cannot hold (a year before 1970).
CalendarTime PackedDateToTime(std::uint64_t value, int period, int type);

// The local time of the given fields, normalised as the calendar does (31 February rolls into
// March); 0 for a year before 1970 or after 9999 or a time before 1970-01-01 00:00 UTC.
CalendarTime MakeLocalTime(int year, int month, int day, int hour, int minute, int second);

// Today's date as yyyymmdd and the time of day as hhmmss, on the local clock.
int GetTodayNumber();
int GetNowNumber();

// The local date of a calendar time as yyyymmdd (the time of day never changes it); 0 for a time
// the local calendar cannot hold.
int CTimeToDate(CalendarTime time);

// Today's local time at the hour and minute of a text "h:m" (cut at ":"; each part read as a
// decimal number the way the C library reads one, second 0, daylight saving as the zone decides);
// 0 for a text of fewer than two parts, such as "930" or no text. Hours and minutes beyond their
// range carry over as the calendar does.
CalendarTime ParseTimeOfDay(std::string_view text);

// The weekday before date (yyyymmdd): Friday for a Saturday, Sunday or Monday, else the day
// before. -1 for an invalid date or one before 1970. Month 0 reads as December of the year before.
int GetPreviousWeekday(int date);

// "2012年06月15日" when date > 19710101, followed directly by "09:30:00" when time >= 0.
std::string FormatDateTimeText(int date, int time);

}  // namespace foundation
