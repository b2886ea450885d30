/*
 * Works out what a grid of the game would have won and cost over a period, in whole cents. A grid
 * of more than five numbers or several chance numbers stands for many simple combinations, which
 * are counted per prize rank by subset counts instead of being listed. ComputeGains combines those
 * counts with the price of the day and the recorded payouts, and SumByCheckRow regroups its wins.
 * ComputeAverageReturn applies the same rank counting to the field of all combinations.
 */
#include "core/grid/gains.h"

namespace {

namespace g = game2008;

NumberSet SetOf(const std::array<std::uint8_t, g::kDrawnNumbers>& numbers) {
    NumberSet set;
    for (std::uint8_t n : numbers) set.Insert(n);
    return set;
}

// The main ranks of a grid of g numbers holding k of the draw's five, and of h chance numbers,
// the drawn one among them or not; shared by a player's grid and the whole field.
void CountMainRanks(std::span<const PrizeRank> rules, int g, int k, int h, bool hasChance, DrawRanks& ranks) {
    // One chance number at most is the drawn one; the others in the grid each make a combination
    // without it. Three chance numbers including the drawn one give 1 with and 2 without.
    const std::int64_t withChance = hasChance ? 1 : 0;
    const std::int64_t without = h - withChance;
    for (int j = 0; j <= g::kDrawnNumbers; ++j) {
        // Choices of five with exactly j good numbers: j from the k good ones, the rest from the
        // others. With 7 numbers of which 4 are good, j = 3 gives 4 * 3 = 12.
        const std::int64_t sets = CountSubsets(k, j) * CountSubsets(g - k, g::kDrawnNumbers - j);
        if (sets == 0) continue;
        // Ranks count from 1 and 0 means no prize, hence the test and the rank - 1. Several values
        // of j can fall in one rank, so the counts are added up.
        if (const int rank = RankOf(rules, j, true); rank != 0)
            ranks.main[static_cast<std::size_t>(rank - 1)] += sets * withChance;
        if (const int rank = RankOf(rules, j, false); rank != 0)
            ranks.main[static_cast<std::size_t>(rank - 1)] += sets * without;
    }
}

// The payout of one winning combination of the rank, none when nobody won it or the figures are
// missing.
std::optional<std::int64_t> PayoutOf(std::span<const RankPrize> prizes, int rank) {
    const auto i = static_cast<std::size_t>(rank - 1);
    // A rank beyond the recorded list and a rank without winners both give no amount, which
    // callers can tell from a payout of 0.
    if (i >= prizes.size() || prizes[i].winners <= 0) return std::nullopt;
    return prizes[i].cents;
}
template <std::size_t N>
std::span<const RankPrize> Prizes(const RankList<N>& list) {
    // Only a view: the list must outlive the span. It lets lists of different capacities go
    // through the one PayoutOf.
    return {list.begin(), list.size()};
}

}  // namespace

std::span<const PrizeRank> MainRanksOn(DayNumber day) {
    return g::RanksOf(day);
}

// The last price in the table that starts on or before the day wins, so the table must be in
// ascending date order. A day before all of them gets the first price.
const GridPrice& PriceOn(DayNumber day) {
    const GridPrice* price = &kLoto2008.prices.front();
    for (const GridPrice& p : kLoto2008.prices)
        if (day >= DayNumberOf(p.from)) price = &p;
    return *price;
}

// Returns the 1-based place of the first rank that accepts the result, or 0. Where two ranks would
// accept it, the order of the table decides.
int RankOf(std::span<const PrizeRank> ranks, int good, bool extra) {
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        const PrizeRank& r = ranks[i];
        // A negative fewestMatches means the rank takes exactly r.matches; otherwise it takes a
        // range: fewest 0 and matches 1 accept both 0 and 1.
        const int fewest = r.fewestMatches < 0 ? r.matches : r.fewestMatches;
        if (good < fewest || good > r.matches) continue;
        if (r.extra == PrizeRank::Extra::With && !extra) continue;
        if (r.extra == PrizeRank::Extra::Without && extra) continue;
        return static_cast<int>(i) + 1;
    }
    return 0;
}

// Reports the first problem found, with the offending value: the count of numbers, then a chance
// number out of range, then the count of chance numbers.
Result<void, GainsGridError> CheckGainsGrid(const GainsGrid& grid) {
    const int count = grid.numbers.Count();
    if (!g::IsPickCount(count)) return Fail(GainsGridError{GainsGridError::NumberCount, count});
    for (int c : grid.chances)
        if (!g::IsChance(c)) return Fail(GainsGridError{GainsGridError::ChanceRange, c});
    if (!g::IsChanceCount(grid.chances.Count()))
        return Fail(GainsGridError{GainsGridError::ChanceCount, grid.chances.Count()});
    return {};
}

// Each choice of five is played with each chance number: 7 numbers and 2 chance numbers make 21 *
// 2 = 42 combinations.
std::int64_t GridCombinations(const GainsGrid& grid) {
    return CountSubsets(grid.numbers.Count(), g::kDrawnNumbers) * grid.chances.Count();
}

DrawRanks CountDrawRanks(const GainsGrid& grid, const Draw2008& draw) {
    DrawRanks ranks;
    const int size = grid.numbers.Count();
    const int h = grid.chances.Count();
    CountMainRanks(MainRanksOn(draw.day), size, (grid.numbers & SetOf(draw.numbers)).Count(), h,
                   grid.chances.Contains(draw.chance), ranks);
    // The grid must have taken the option and the draw must have had a second draw; otherwise the
    // second ranks stay as they were initialised.
    if (grid.secondDraw && draw.hasSecond) {
        // Every combination takes part in the second draw with its five numbers.
        const int k = (grid.numbers & SetOf(draw.second)).Count();
        for (int j = 0; j <= g::kDrawnNumbers; ++j)
            if (const int rank = RankOf(g::kSecondDrawRanks, j, false); rank != 0)
                ranks.second[static_cast<std::size_t>(rank - 1)] +=
                    CountSubsets(k, j) * CountSubsets(size - k, g::kDrawnNumbers - j) * h;
    }
    return ranks;
}

// No stake gives no ratio instead of a division by zero.
std::optional<double> GainsBalance::Returned() const {
    if (staked == 0) return std::nullopt;
    return static_cast<double>(won) / static_cast<double>(staked);
}

GainsBalance ComputeGains(const History2008& history, const Period2008& draws, const GainsGrid& grid) {
    GainsBalance balance;
    balance.combinations = GridCombinations(grid);
    // Takes the place of a missing prize record so that the code below can read both rank lists
    // without testing for null.
    static const DrawPrizes kNoPrizes;
    draws.ForEach([&](const Draw2008& played) {
        const Draw2008* draw = &played;
        ++balance.draws;
        const bool second = grid.secondDraw && draw->hasSecond;
        const GridPrice& price = PriceOn(draw->day);
        // The second draw's price is added per combination: 42 combinations at 200 cents plus 50
        // cost 42 * 250 = 10,500 cents.
        balance.staked += balance.combinations * (price.cents + (second ? price.secondDrawCents : 0));
        const DrawPrizes* prizes = history.PrizesOf(*draw);
        if (!prizes) prizes = &kNoPrizes;
        const DrawRanks ranks = CountDrawRanks(grid, *draw);
        auto add = [&](bool secondRanks, int rank, std::int64_t combinations) {
            if (combinations == 0) return;
            // The win keeps a pointer to the draw, so the draws must outlive the balance.
            GainsWin win{draw, secondRanks, rank, combinations, std::nullopt, 0, false};
            // Matches of the whole grid, not of the winning combinations: a grid with 4 good
            // numbers also wins lower ranks, and SumByCheckRow needs the 4 to put all of them in
            // one row.
            win.gridMatches = (grid.numbers & SetOf(secondRanks ? draw->second : draw->numbers)).Count();
            win.gridChance = !secondRanks && grid.chances.Contains(draw->chance);
            if (const auto payout =
                    PayoutOf(secondRanks ? Prizes(prizes->secondRanks) : Prizes(prizes->ranks), rank)) {
                // The payout is for one winning combination, so it is multiplied by their number.
                win.amount = *payout * combinations;
                balance.won += *win.amount;
            } else {
                // Wins without a known payout are counted apart and add nothing to won; the win is
                // still listed below, with no amount.
                balance.unknownWins += combinations;
            }
            balance.wins.push_back(win);
        };
        for (std::size_t r = 0; r < ranks.main.size(); ++r)
            add(false, static_cast<int>(r) + 1, ranks.main[r]);
        for (std::size_t r = 0; r < ranks.second.size(); ++r)
            add(true, static_cast<int>(r) + 1, ranks.second[r]);
    });
    return balance;
}

GainsByCheckRow SumByCheckRow(const GainsBalance& balance) {
    GainsByCheckRow rows;
    for (const GainsWin& win : balance.wins) {
        // Rows start with five matches. Main rows come in pairs, with the chance number first: 4
        // matches is row 2 with it and row 3 without. Second-draw rows have no such pair.
        const auto missing = static_cast<std::size_t>(g::kDrawnNumbers - win.gridMatches);
        CheckRowGains& row =
            win.secondDraw ? rows.second[missing] : rows.main[missing * 2 + (win.gridChance ? 0 : 1)];
        if (win.amount)
            row.won += *win.amount;
        else
            row.unknownWins += win.combinations;
    }
    return rows;
}

// Treats the whole field as one huge grid that holds all five drawn numbers and the drawn chance
// number. For five good numbers this counts 1 combination with the chance number and 9 without.
DrawRanks AllCombinationRanks(DayNumber day) {
    DrawRanks ranks;
    // The whole field: every number, of which the draw's five, and every chance number.
    CountMainRanks(MainRanksOn(day), g::kHighestNumber - g::kLowestNumber + 1, g::kDrawnNumbers,
                   g::kHighestChance - g::kLowestChance + 1, true, ranks);
    return ranks;
}

std::optional<double> AverageReturn::MeanPrice() const {
    if (draws == 0) return std::nullopt;
    return static_cast<double>(staked) / draws;
}

// The sum covers every possible combination, so it is divided by their number as well as by the
// stake. Dividing only here keeps the running sums in integers.
std::optional<double> AverageReturn::Return() const {
    if (staked == 0) return std::nullopt;
    return static_cast<double>(expectedTimesAll) /
           (static_cast<double>(staked) * static_cast<double>(kAllCombinations));
}

AverageReturn ComputeAverageReturn(const History2008& history, const Period2008& draws) {
    AverageReturn average;
    draws.ForEach([&](const Draw2008& draw) {
        ++average.draws;
        // One simple combination per draw, without the second draw's price; to match, only the
        // main ranks are summed below.
        average.staked += PriceOn(draw.day).cents;
        const DrawPrizes* prizes = history.PrizesOf(draw);
        if (!prizes) return;
        const DrawRanks ranks = AllCombinationRanks(draw.day);
        for (std::size_t r = 0; r < ranks.main.size(); ++r)
            if (const auto payout = PayoutOf(Prizes(prizes->ranks), static_cast<int>(r) + 1))
                average.expectedTimesAll += ranks.main[r] * *payout;
    });
    return average;
}
