/*
 * Picks the draws of a period as runs over the history's own list, then counts them into small
 * fixed tables with the newest date of each entry. SelectPeriod2008 comes first; the counting and
 * checking functions walk its runs through ForEach. Runs and dates both point into history.draws,
 * so they hold only while that list is neither changed nor destroyed.
 */
#include "core/stats/stats2008.h"

#include <climits>

namespace {

namespace g = game2008;

void Meet(Count2008& c, const Draw2008& draw) {
    ++c.count;
    // The most recent date, the later line on a tie, as for the 6/49 game.
    if (!c.lastDate || draw.date >= *c.lastDate) c.lastDate = &draw.date;
}

void MeetRow(Check2008Row& row, const Draw2008& draw) {
    ++row.draws;
    if (!row.lastDate || draw.date >= *row.lastDate) row.lastDate = &draw.date;
}

}  // namespace

PeriodResult SelectPeriod2008(const History2008& history, PeriodMode mode, int n, Period2008& draws) {
    draws.runs.clear();
    const auto& all = history.draws;
    const int total = static_cast<int>(all.size());
    std::size_t from = 0;
    // Limits that let every year through, so Whole and LastDraws are cut by position alone.
    int firstYear = INT_MIN, lastYear = INT_MAX;
    switch (mode) {
        case PeriodMode::Whole:
            break;
        case PeriodMode::LastDraws:
            // An empty history refuses every n, with the bounds 1..0.
            if (n < 1 || n > total) return Fail(OutOfRange{1, total});
            from = static_cast<std::size_t>(total - n);
            break;
        case PeriodMode::LastYears: {
            const int span = history.currentYear - g::kFirstYear;
            if (n < 1 || n > span) return Fail(OutOfRange{1, span});
            // The current year counts as one of the n: with kFirstYear 2008 and the current year
            // 2020, n = 12 starts at 2009.
            firstYear = history.currentYear - n + 1;
            break;
        }
        case PeriodMode::OneYear:
            if (n < g::kFirstYear || n > history.currentYear)
                return Fail(OutOfRange{g::kFirstYear, history.currentYear});
            firstYear = lastYear = n;
            break;
    }
    // The draws of the period, as runs of consecutive ones.
    for (std::size_t i = from; i < all.size();) {
        const auto in = [&](std::size_t k) {
            return all[k].Year() >= firstYear && all[k].Year() <= lastYear;
        };
        if (!in(i)) {
            ++i;
            continue;
        }
        // The run is made as long as it can be; a year out of order in the file only splits the
        // period into more runs.
        std::size_t end = i + 1;
        while (end < all.size() && in(end)) ++end;
        draws.runs.push_back(std::span<const Draw2008>(all.data() + i, end - i));
        i = end;
    }
    return {};
}

std::array<Count2008, g::kHighestNumber + 1> CountNumbers2008(const Period2008& draws) {
    std::array<Count2008, g::kHighestNumber + 1> counts{};
    draws.ForEach([&](const Draw2008& d) {
        for (std::uint8_t n : d.numbers) Meet(counts[n], d);
    });
    return counts;
}

std::array<Count2008, g::kHighestChance + 1> CountChances2008(const Period2008& draws) {
    std::array<Count2008, g::kHighestChance + 1> counts{};
    draws.ForEach([&](const Draw2008& d) { Meet(counts[d.chance], d); });
    return counts;
}

int Matches2008(const Draw2008& draw, NumberSet grid) {
    int m = 0;
    for (std::uint8_t n : draw.numbers) m += grid.Contains(n);
    return m;
}

std::array<Check2008Row, 12> CheckGrid2008(const Period2008& draws, NumberSet grid, NumberSet chances) {
    std::array<Check2008Row, 12> rows{};
    for (int i = 0; i < 12; ++i) {
        rows[static_cast<std::size_t>(i)].matches = 5 - i / 2;
        rows[static_cast<std::size_t>(i)].chance = 1 - i % 2;
    }
    draws.ForEach([&](const Draw2008& d) {
        const int m = Matches2008(d, grid);
        const int hit = chances.Contains(d.chance) ? 1 : 0;
        // Each missing number moves two rows down, a missing chance number one: m = 3 without it
        // gives (5 - 3) * 2 + 1 = row 5, labelled 5 - 5 / 2 = 3 and 1 - 5 % 2 = 0.
        MeetRow(rows[static_cast<std::size_t>((5 - m) * 2 + (1 - hit))], d);
    });
    return rows;
}

std::array<Check2008Row, 4> CheckSecondDraws2008(const Period2008& draws, NumberSet grid) {
    std::array<Check2008Row, 4> rows{};
    for (int i = 0; i < 4; ++i) rows[static_cast<std::size_t>(i)].matches = 5 - i;
    draws.ForEach([&](const Draw2008& d) {
        if (!d.hasSecond) return;
        int m = 0;
        for (std::uint8_t n : d.second) m += grid.Contains(n);
        // The test also guards the index: m = 1 would give row 4 of 0..3.
        if (m >= 2) MeetRow(rows[static_cast<std::size_t>(5 - m)], d);
    });
    return rows;
}
