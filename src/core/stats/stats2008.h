// The figures of the game since 2008: the draws of a period, each number's and chance number's
// count and last date, and a grid checked against the draws and the second draws.
#pragma once

#include <array>
#include <ctime>
#include <span>
#include <vector>

#include "base/number_set.h"
#include "base/result.h"
#include "core/history/history2008.h"
#include "core/stats/statistics.h"

// The draws of a period in file order, as runs of the history's own list (one run for a file in
// date order), so that no list of a million pointers is made.
class Period2008 {
public:
    std::vector<std::span<const Draw2008>> runs;

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& run : runs) n += run.size();
        return n;
    }
    template <class F>
    void ForEach(F f) const {
        for (const auto& run : runs)
            for (const Draw2008& d : run) f(d);
    }
};

// The draws of a period with the 6/49 game's rules over this game's years: the last n draws
// (1..draws), the last n years (1..this year - 2008; the first year never included), one year
// of 2008..this year, or every draw.
PeriodResult SelectPeriod2008(const History2008& history, PeriodMode mode, int n, Period2008& draws);

// A number's count and the date of its newest draw (nullptr when it never came out).
struct Count2008 {
    int count = 0;
    const std::time_t* lastDate = nullptr;
};
// Index n for number n, 1..49 (0 unused).
std::array<Count2008, game2008::kHighestNumber + 1> CountNumbers2008(const Period2008& draws);
// Index c for chance number c, 1..10.
std::array<Count2008, game2008::kHighestChance + 1> CountChances2008(const Period2008& draws);

// The draws in which the grid held m of the five numbers and (chance 1) or not (0) the chance
// number, for m = 5..0: 12 rows, 5 + chance first.
struct Check2008Row {
    int matches = 0;
    int chance = 0;
    int draws = 0;
    const std::time_t* lastDate = nullptr;
};
std::array<Check2008Row, 12> CheckGrid2008(const Period2008& draws, NumberSet grid, NumberSet chances);
// The grid against the second draws: m = 5..2 of their five numbers.
std::array<Check2008Row, 4> CheckSecondDraws2008(const Period2008& draws, NumberSet grid);

// How many of the draw's five numbers the grid holds.
int Matches2008(const Draw2008& draw, NumberSet grid);
