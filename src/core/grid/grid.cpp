#include "core/grid/grid.h"

#include <algorithm>
#include <array>

#include "base/text.h"

std::string FormatGridText(NumberSet grid) {
    std::string text;
    for (int n : grid) {
        if (!text.empty()) text += ';';
        text += std::to_string(n);
    }
    return text;
}

namespace {

// The number of the game an item names, or 0.
int GridItemNumber(const Game& game, std::string_view item) {
    item = Trim(item);
    if (item.empty()) return 0;
    int value = 0;
    for (char c : item) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
        if (value > game.numbers.highest) return 0;  // also keeps long items from overflowing
    }
    return game.IsNumber(value) ? value : 0;
}

}  // namespace

int ParseGridText(const Game& game, std::string_view text, NumberSet& grid) {
    grid = NumberSet();
    while (true) {
        const std::size_t semi = text.find(';');
        grid.Insert(GridItemNumber(game, text.substr(0, semi)));  // 0 is no number, a repeat goes in once
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return grid.Count();
}

CNumberRefList BuildGridList(const CHistory& history, NumberSet grid) {
    CNumberRefList list;
    for (int n : grid)
        if (CNumberStat* record = history.FindNumber(static_cast<std::int16_t>(n))) list.Append(record);
    return list;
}

GridMatchResult CheckGrid(const CHistory& history, const CNumberRefList& grid, int limit) {
    const NumberRange rows = history.game.matchesCounted;
    const int lowest = rows.lowest;
    // Counted on the stack, where the walk's stores cannot be taken for the rows' bounds; a
    // draw holds 0 to kMostNumbersInADraw of a grid's numbers.
    std::array<GridMatchResult::Rank, kMostNumbersInADraw + 1> ranks{};
    const unsigned span =
        std::min(static_cast<unsigned>(rows.highest - rows.lowest), static_cast<unsigned>(ranks.size() - 1));
    const auto& draws = history.drawList.Items();
    const long count = static_cast<long>(draws.size());
    const long stop = limit < count ? count - std::max(limit, 0) : 0;
    // Newest first. The walk waits on memory, so the draw a few steps ahead is asked for early.
    constexpr long kAhead = 16;
    for (long i = count - 1; i >= stop; --i) {
        if (i >= kAhead) __builtin_prefetch(draws[static_cast<std::size_t>(i - kAhead)]);
        const CDraw* draw = draws[static_cast<std::size_t>(i)];
        const std::time_t* date = nullptr;
        const std::int32_t m = draw->CountMatches(grid, date, lowest);
        const unsigned row = static_cast<unsigned>(m - lowest);
        if (row > span) continue;
        GridMatchResult::Rank& rank = ranks[row];
        ++rank.count;
        // Newest first in a file in date order; a later date further up the file still wins.
        if (!rank.lastDate || (date && *date > *rank.lastDate)) rank.lastDate = date;
    }
    GridMatchResult result(rows);
    std::copy_n(ranks.begin(), std::min(result.ranks.size(), ranks.size()), result.ranks.begin());
    return result;
}

Result<void, OutOfRange> CheckLastDrawsLimit(const CHistory& history, long n) {
    if (n >= 1 && n <= history.drawCount) return {};
    return Fail(OutOfRange{1, history.drawCount});
}
