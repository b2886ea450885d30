// Dates of draws: 01:00 local time on their day, shown as "%d/%m/%Y".
#pragma once

#include <ctime>
#include <string>

constexpr bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}
// month 1..12.
constexpr int DaysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}
// Whether the day exists in the calendar (no 31/02).
constexpr bool IsCalendarDay(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// 01:00 local time on the given day, daylight saving decided by the platform.
std::time_t MakeDrawDate(int year, int month, int day);
// The same; exact tells whether the result is 01:00 on the very day asked for (false for a
// day that does not exist, such as 31/02, which mktime moves on).
std::time_t MakeDrawDate(int year, int month, int day, bool& exact);

// "%d/%m/%Y" in local time; empty when the date cannot be converted.
std::string FormatDate(std::time_t date);

// The calendar year of a moment, in local time.
int LocalYear(std::time_t moment);
