// The grid of 49 numbers: its saved text, the list of its ticked numbers and its check
// against the history.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "base/game.h"
#include "base/number_set.h"
#include "base/result.h"
#include "core/history/history.h"

// The saved grid (profile GAME/LISTNUM): the ticked numbers in ascending order, in decimal,
// joined by ";", e.g. "3;12;25;31;33;49". An empty grid gives the empty text.
std::string FormatGridText(NumberSet grid);

// Empties grid, then puts in every number the text names; gives how many there are. Items are
// split at ";"; an item of decimal digits between optional blanks, of value 1 to 49, names
// that number; any other item is skipped, so a partly damaged text restores the numbers it
// still names, each once.
int ParseGridText(std::string_view text, NumberSet& grid);

// The records of the grid's numbers, ascending, found with FindNumber.
CNumberRefList BuildGridList(const CHistory& history, NumberSet grid);

// For 3, 4, 5 and 6 matching main numbers: how many draws and the date of the newest of them.
struct GridMatchResult {
    struct Rank {
        std::int32_t count = 0;
        const std::time_t* lastDate = nullptr;  // none while count is 0
    };
    std::array<Rank, 4> ranks;  // ranks[m - 3] for m matches

    Rank& At(int matches) { return ranks.at(static_cast<std::size_t>(matches - 3)); }
    const Rank& At(int matches) const { return ranks.at(static_cast<std::size_t>(matches - 3)); }
};

// Compares grid with the limit newest draws (all when limit >= drawList's size, none when
// limit < 1); each draw counts once, in the rank of its number of main numbers in the grid.
GridMatchResult CheckGrid(const CHistory& history, const CNumberRefList& grid, int limit);

// Whether n is a valid "last n draws" limit, 1..drawCount; otherwise gives those bounds.
Result<void, OutOfRange> CheckLastDrawsLimit(const CHistory& history, long n);
