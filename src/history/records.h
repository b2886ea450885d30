// The draw history in memory: one record per draw, per lottery number and per year.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "history/ref_list.h"

class CDraw;
class CDrawYear;

class CNumberStat {
public:
    explicit CNumberStat(std::int16_t number);
    virtual ~CNumberStat() = default;

    void RefreshCount();
    void RefreshLastDate();
    void ClearPeriod();

    CRefList<CDraw> draws;
    const std::time_t* lastDate = nullptr;  // the date of a draw, or none
    std::int16_t number;
    std::int32_t count = 0;
    std::int32_t periodCount = 0;
    const std::time_t* periodLastDate = nullptr;
};

using CNumberRefList = CRefList<CNumberStat>;

class CDraw {
public:
    CDraw(std::string_view dateText, CDrawYear* yearRecord);
    // A draw on a day already converted: its date and text are given.
    CDraw(std::time_t date, std::string dateText, CDrawYear* yearRecord)
        : date(date), yearRecord(yearRecord), dateText(std::move(dateText)) {}
    virtual ~CDraw() = default;

    // How many numbers of grid are among the six main numbers; from 3 matches on, the
    // draw's date is written to matchDate.
    std::int32_t CountMatches(const CNumberRefList& grid, const std::time_t*& matchDate) const;

    CFixedRefList<CNumberStat, 7> numbers;  // six main numbers, then the complementary
    std::time_t date;
    CDrawYear* yearRecord;
    std::string complementaryText;
    std::string numbersText;
    std::string dateText;
};

class CDrawYear {
public:
    explicit CDrawYear(std::int16_t year) : year(year) {}
    virtual ~CDrawYear() = default;

    CRefList<CDraw> draws;
    std::int16_t year;
};

// A missing date compares as the instant 0, earlier than any draw.
inline std::time_t DateValue(const std::time_t* date) { return date ? *date : 0; }

// Leading blanks, an optional sign, then digits up to the first other character; no digit
// gives 0. Saturates instead of overflowing.
int IntegerValue(std::string_view text);

// 01:00 local time on the given day, daylight saving decided by the platform.
std::time_t MakeDrawDate(int year, int month, int day);

// "%d/%m/%Y" in local time; empty when the date cannot be converted.
std::string FormatDate(std::time_t date);
