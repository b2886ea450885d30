// The grid of a game's numbers: its saved text, the list of its ticked numbers and its check
// against the history.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/game.h"
#include "base/number_set.h"
#include "base/result.h"
#include "core/history/history.h"

// The saved grid (profile GAME/LISTNUM): the ticked numbers in ascending order, in decimal,
// joined by ";", e.g. "3;12;25;31;33;49". An empty grid gives the empty text.
std::string FormatGridText(NumberSet grid);

// Empties grid, then puts in every number the text names; gives how many there are. Items are
// split at ";"; an item of decimal digits between optional blanks whose value is a number of
// the game names that number; any other item is skipped, so a partly damaged text restores the
// numbers it still names, each once.
int ParseGridText(const Game& game, std::string_view text, NumberSet& grid);

// The records of the grid's numbers, ascending, found with FindNumber.
CNumberRefList BuildGridList(const CHistory& history, NumberSet grid);

// For each count of matching main numbers the game's check shows (3 to 6 for the 6/49 game):
// how many draws and the date of the newest of them.
struct GridMatchResult {
    struct Rank {
        std::int32_t count = 0;
        const std::time_t* lastDate = nullptr;  // none while count is 0
    };
    GridMatchResult() = default;
    explicit GridMatchResult(NumberRange matches)
        : matches(matches), ranks(static_cast<std::size_t>(matches.Count())) {}

    NumberRange matches;      // the rows
    std::vector<Rank> ranks;  // ranks[m - matches.lowest] for m matches

    Rank& At(int m) { return ranks.at(static_cast<std::size_t>(m - matches.lowest)); }
    const Rank& At(int m) const { return ranks.at(static_cast<std::size_t>(m - matches.lowest)); }
};

// Compares grid with the limit newest draws (all when limit >= drawList's size, none when
// limit < 1); each draw counts once, in the rank of its number of main numbers in the grid, the
// rows being those of the history's game.
GridMatchResult CheckGrid(const CHistory& history, const CNumberRefList& grid, int limit);

// Whether n is a valid "last n draws" limit, 1..drawCount; otherwise gives those bounds.
Result<void, OutOfRange> CheckLastDrawsLimit(const CHistory& history, long n);
