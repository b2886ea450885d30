/*
 * Counts how many combinations of a grid win each prize rank of a draw, then turns the counts into
 * stakes, wins and averages. ComputeGains goes through the draws, takes the counts from
 * CountDrawRanks and lets AddWin price each winning rank; SumByCheckRow regroups the resulting
 * wins. ComputeAverageReturn runs the same counting over the whole field of combinations instead
 * of one grid. Prices and rank tables depend on the draw's date, and amounts stay in whole cents
 * until a ratio is asked for.
 */
#include "grid/gains.h"

#include "base/dates.h"

namespace {

// The ranks of a grid of g numbers holding k of the draw's five and h chance numbers, the drawn
// one among them or not; shared by a player's grid and the whole field of combinations.
void CountRanks(std::time_t date, int g, int k, int h, bool hasChance, DrawRanks& ranks) {
    // With g = 7, k = 3, h = 2 and the drawn chance number held, j = 3 gives C(3, 3) x C(4, 2) = 6
    // sets. Under nine ranks, 6 x 1 combinations go to rank 5 and 6 x 1 to rank 6.
    const std::int64_t withChance = hasChance ? 1 : 0;
    const std::int64_t without = h - withChance;
    for (int j = 0; j <= kGainsDrawn; ++j) {
        const std::int64_t sets = CountSubsets(k, j) * CountSubsets(g - k, kGainsDrawn - j);
        if (sets == 0) continue;
        // Counts are added, not assigned, because cases share a rank: 0 and 1 good numbers with
        // the chance number both win the last one.
        if (const int rank = MainRank(date, j, true); rank != 0)
            ranks.main[static_cast<std::size_t>(rank - 1)] += sets * withChance;
        if (const int rank = MainRank(date, j, false); rank != 0)
            ranks.main[static_cast<std::size_t>(rank - 1)] += sets * without;
    }
}

// A rank beyond the archive's list gives null, which the callers treat as an unknown payout.
const RankPayout* RankOf(const std::vector<RankPayout>& ranks, int rank) {
    const auto i = static_cast<std::size_t>(rank - 1);
    return i < ranks.size() ? &ranks[i] : nullptr;
}

void AddWin(GainsBalance& balance, const GainsDraw& draw, const GainsGrid& grid, bool second, int rank,
            std::int64_t combinations) {
    if (combinations == 0) return;
    // The values follow GainsWin's field order. Dereferencing secondDraw relies on CountDrawRanks
    // leaving the second counts at 0 for a draw without one, so that the return above is taken.
    GainsWin win{draw.date,
                 second,
                 rank,
                 combinations,
                 std::nullopt,
                 (grid.numbers & (second ? *draw.secondDraw : draw.numbers)).Count(),
                 !second && grid.chances.Contains(draw.chance)};
    const RankPayout* payout = RankOf(second ? draw.secondRanks : draw.mainRanks, rank);
    if (payout && payout->IsKnown()) {
        win.amount = payout->payout * combinations;
        balance.won += *win.amount;
    } else {
        balance.unknownWins += combinations;
    }
    balance.wins.push_back(win);
}

}  // namespace

std::time_t NineRanksSince() {
    static const std::time_t date = MakeDrawDate(2017, 3, 6);
    return date;
}

std::time_t SecondDrawSince() {
    static const std::time_t date = MakeDrawDate(2019, 11, 4);
    return date;
}

int MainRankCount(std::time_t date) {
    return date >= NineRanksSince() ? kGainsNineRanks : kGainsSixRanks;
}

std::int64_t CombinationPrice(std::time_t date) {
    return date >= NineRanksSince() ? 220 : 200;
}

std::int64_t SecondDrawPrice(std::time_t date) {
    return date >= SecondDrawSince() ? 80 : 0;
}

// Under nine ranks, 4 good numbers give (5 - 4) * 2 + 1 = 3 with the chance number and 4 without.
int MainRank(std::time_t date, int good, bool chance) {
    if (good < 0 || good > kGainsDrawn) return 0;
    if (MainRankCount(date) == kGainsNineRanks) {
        // 5+c, 5, 4+c, 4, 3+c, 3, 2+c, 2, then 0 or 1 with the chance number.
        if (good >= 2) return (kGainsDrawn - good) * 2 + (chance ? 1 : 2);
        return chance ? 9 : 0;
    }
    // 5+c, 5, 4, 3, 2, then 0 or 1 with the chance number.
    if (good == kGainsDrawn) return chance ? 1 : 2;
    // The chance number makes no difference here: 4 good numbers give 5 - 4 + 2 = 3, and 2 give 5.
    if (good >= 2) return kGainsDrawn - good + 2;
    return chance ? 6 : 0;
}

int SecondDrawRank(int good) {
    return good >= 2 && good <= kGainsDrawn ? kGainsDrawn - good + 1 : 0;
}

// Reports the first problem met. An empty chance set passes the range loop and fails on its count,
// with value 0.
Result<void, GainsGridError> CheckGainsGrid(const GainsGrid& grid) {
    const int g = grid.numbers.Count();
    if (g < kGainsFewestNumbers || g > kGainsMostNumbers)
        return Fail(GainsGridError{GainsGridError::NumberCount, g});
    for (int c : grid.chances)
        if (c > kGainsChanceCount) return Fail(GainsGridError{GainsGridError::ChanceRange, c});
    const int h = grid.chances.Count();
    if (h < 1) return Fail(GainsGridError{GainsGridError::ChanceCount, h});
    return {};
}

std::int64_t GridCombinations(const GainsGrid& grid) {
    return CountSubsets(grid.numbers.Count(), kGainsDrawn) * grid.chances.Count();
}

DrawRanks CountDrawRanks(const GainsGrid& grid, const GainsDraw& draw) {
    DrawRanks ranks;
    const int g = grid.numbers.Count();
    const int h = grid.chances.Count();
    CountRanks(draw.date, g, (grid.numbers & draw.numbers).Count(), h, grid.chances.Contains(draw.chance),
               ranks);
    if (grid.secondDraw && draw.secondDraw) {
        // Every combination takes part in the second draw with its five numbers.
        const int k = (grid.numbers & *draw.secondDraw).Count();
        // Starts at 2 because fewer good numbers win nothing, and rank 0 would index before the
        // array. Each j has its own rank, so plain assignment is enough.
        for (int j = 2; j <= kGainsDrawn; ++j)
            ranks.second[static_cast<std::size_t>(SecondDrawRank(j) - 1)] =
                CountSubsets(k, j) * CountSubsets(g - k, kGainsDrawn - j) * h;
    }
    return ranks;
}

std::optional<double> GainsBalance::Returned() const {
    if (staked == 0) return std::nullopt;
    return static_cast<double>(won) / static_cast<double>(staked);
}

GainsBalance ComputeGains(const GainsGrid& grid, std::span<const GainsDraw> draws) {
    GainsBalance balance;
    balance.combinations = GridCombinations(grid);
    for (const GainsDraw& draw : draws) {
        ++balance.draws;
        const bool second = grid.secondDraw && draw.secondDraw;
        // A grid of 7 numbers and 2 chance numbers makes 21 x 2 = 42 combinations; with the second
        // draw at 80 cents it stakes 42 x (220 + 80) = 12600 cents.
        balance.staked +=
            balance.combinations * (CombinationPrice(draw.date) + (second ? SecondDrawPrice(draw.date) : 0));
        const DrawRanks ranks = CountDrawRanks(grid, draw);
        // Under six ranks the counts for ranks 7 to 9 stay 0, and AddWin drops them. Wins keep the
        // order of draws, so they are oldest first only if draws is.
        for (int r = 1; r <= kGainsMostRanks; ++r)
            AddWin(balance, draw, grid, false, r, ranks.main[static_cast<std::size_t>(r - 1)]);
        for (int r = 1; r <= kSecondDrawRanks; ++r)
            AddWin(balance, draw, grid, true, r, ranks.second[static_cast<std::size_t>(r - 1)]);
    }
    return balance;
}

// Rows follow what the whole grid matched, not the rank won, so several ranks of one draw can add
// to one row: 3 matches with the chance number go to main[(5 - 3) * 2] = main[4]. A second-draw
// win implies at least 2 matches, which keeps its index within 0..3.
GainsByCheckRow SumByCheckRow(const GainsBalance& balance) {
    GainsByCheckRow rows;
    for (const GainsWin& win : balance.wins) {
        CheckRowGains& row = win.secondDraw
                                 ? rows.second[static_cast<std::size_t>(kGainsDrawn - win.gridMatches)]
                                 : rows.main[static_cast<std::size_t>((kGainsDrawn - win.gridMatches) * 2 +
                                                                      (win.gridChance ? 0 : 1))];
        if (win.amount)
            row.won += *win.amount;
        else
            row.unknownWins += win.combinations;
    }
    return rows;
}

DrawRanks AllCombinationRanks(std::time_t date) {
    DrawRanks ranks;
    // The whole field: 49 numbers of which the draw's five, and the ten chance numbers.
    CountRanks(date, kHighestNumber, kGainsDrawn, kGainsChanceCount, true, ranks);
    return ranks;
}

std::optional<double> AverageReturn::MeanPrice() const {
    if (draws == 0) return std::nullopt;
    return static_cast<double>(staked) / draws;
}

// The summed counts become probabilities in this single division, so no rounding builds up from
// draw to draw.
std::optional<double> AverageReturn::Return() const {
    if (staked == 0) return std::nullopt;
    return static_cast<double>(expectedTimesAll) / (static_cast<double>(staked) * kAllCombinations);
}

AverageReturn ComputeAverageReturn(std::span<const GainsDraw> draws) {
    AverageReturn average;
    for (const GainsDraw& draw : draws) {
        ++average.draws;
        average.staked += CombinationPrice(draw.date);
        const DrawRanks ranks = AllCombinationRanks(draw.date);
        for (int r = 1; r <= MainRankCount(draw.date); ++r) {
            const RankPayout* payout = RankOf(draw.mainRanks, r);
            // A rank without a known payout adds nothing, though the draw's price has already been
            // staked.
            if (payout && payout->IsKnown())
                average.expectedTimesAll += ranks.main[static_cast<std::size_t>(r - 1)] * payout->payout;
        }
    }
    return average;
}
