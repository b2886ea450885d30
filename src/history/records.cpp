#include "history/records.h"

#include <climits>
#include <cstdio>

CNumberStat::CNumberStat(std::int16_t number) : number(number) {}

void CNumberStat::RefreshCount() { count = static_cast<std::int32_t>(draws.Count()); }

void CNumberStat::RefreshLastDate() {
    if (!draws.IsEmpty()) lastDate = &draws.Last()->date;
}

void CNumberStat::ClearPeriod() {
    periodCount = 0;
    periodLastDate = nullptr;
}

int IntegerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + 1;
            break;
        }
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    if (value < INT_MIN) value = INT_MIN;
    return static_cast<int>(value);
}

std::time_t MakeDrawDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 1;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string FormatDate(std::time_t date) {
    std::tm tm{};
    if (date == static_cast<std::time_t>(-1) || !localtime_r(&date, &tm)) return {};
    char buffer[32];
    std::size_t n = std::strftime(buffer, sizeof buffer, "%d/%m/%Y", &tm);
    return std::string(buffer, n);
}

CDraw::CDraw(std::string_view text, CDrawYear* year) : yearRecord(year) {
    int y = IntegerValue(text.substr(0, 4));
    int m = IntegerValue(text.substr(text.size() >= 4 ? 4 : text.size(), 2));
    int d = IntegerValue(text.size() >= 2 ? text.substr(text.size() - 2) : text);
    date = MakeDrawDate(y, m, d);
    dateText = FormatDate(date);
}

std::int32_t CDraw::CountMatches(const CNumberRefList& grid, const std::time_t*& matchDate) const {
    if (grid.IsEmpty() || numbers.IsEmpty()) return 0;
    std::int32_t m = 0;
    const std::size_t mains = numbers.Count() - 1;
    for (const CNumberStat* entry : grid)
        for (std::size_t i = 0; i < mains; ++i)
            if (numbers.At(i)->number == entry->number) ++m;
    if (m >= 3) matchDate = &date;
    return m;
}
