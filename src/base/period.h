// A period of the history as one value: which kind, and its n (draws, years or the year).
#pragma once

enum class PeriodMode { Whole = 0, LastDraws = 1, LastYears = 2, OneYear = 3 };

struct Period {
    PeriodMode mode = PeriodMode::Whole;
    int n = 0;  // the last n draws, the last n years, or the year itself; unused for Whole

    friend bool operator==(const Period&, const Period&) = default;
};
