#include "base/dates.h"

namespace {

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Whether t is 01:00:00 local time on the given day.
bool IsOneOClockOn(std::time_t t, int year, int month, int day) {
    std::tm local{};
    return localtime_r(&t, &local) && local.tm_year == year - 1900 && local.tm_mon == month - 1 &&
           local.tm_mday == day && local.tm_hour == 1 && local.tm_min == 0 && local.tm_sec == 0;
}

}  // namespace

std::time_t MakeDrawDate(int year, int month, int day, bool& exact) {
    // mktime costs about a microsecond; the offset from UTC changes only twice a year, so the
    // offset of the previous day is tried first and the guess checked against the local time.
    thread_local long long lastOffset = 0;
    thread_local bool haveOffset = false;
    const bool plainDay = year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
    const long long utc =
        plainDay
            ? DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + 3600
            : 0;
    if (plainDay && haveOffset) {
        const auto guess = static_cast<std::time_t>(utc - lastOffset);
        if ((exact = IsOneOClockOn(guess, year, month, day))) return guess;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 1;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    exact = plainDay && t != static_cast<std::time_t>(-1) && IsOneOClockOn(t, year, month, day);
    if (exact) {
        lastOffset = utc - t;
        haveOffset = true;
    }
    return t;
}

std::time_t MakeDrawDate(int year, int month, int day) {
    bool exact = false;
    return MakeDrawDate(year, month, day, exact);
}

std::string FormatDate(std::time_t date) {
    std::tm tm{};
    if (date == static_cast<std::time_t>(-1) || !localtime_r(&date, &tm)) return {};
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%d/%m/%Y", &tm);
    return std::string(buffer, n);
}

int LocalYear(std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    return local.tm_year + 1900;
}
