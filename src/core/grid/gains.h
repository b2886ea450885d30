// What a grid of the game since 2008 would have staked and won over real draws, at the payouts
// the operator published, and what one combination returns on average over the same draws.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "base/game2008.h"
#include "base/number_set.h"
#include "base/result.h"
#include "core/history/history2008.h"
#include "core/stats/stats2008.h"

// The rules of the draw's day, from kLoto2008: its main ranks, best first (6 until 04/03/2017,
// 9 from 06/03/2017), and its prices.
std::span<const PrizeRank> MainRanksOn(DayNumber day);
const GridPrice& PriceOn(DayNumber day);

// The rank (1 = best) that ranks give to good main numbers, with (extra) or without the drawn
// extra number; 0 for none. The first rank that fits wins, as ranks are best first.
int RankOf(std::span<const PrizeRank> ranks, int good, bool extra);

// A played grid: 5 to 9 numbers of 1..49 and 1 to 10 chance numbers of 1..10, standing for all
// its combinations of five numbers and one chance number.
struct GainsGrid {
    NumberSet numbers;
    NumberSet chances;        // members 1..10
    bool secondDraw = false;  // played wherever the draw has one
};

// Why a grid cannot be played: its count of numbers or of chance numbers (value, the count), or
// a chance number out of 1..10 (value, that number).
struct GainsGridError {
    enum Kind { NumberCount, ChanceCount, ChanceRange } kind;
    int value;
};
Result<void, GainsGridError> CheckGainsGrid(const GainsGrid& grid);

// n things taken k at a time; 0 when k is outside 0..n.
constexpr std::int64_t CountSubsets(int n, int k) {
    if (k < 0 || n < 0 || k > n) return 0;
    std::int64_t c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;  // exact at every step
    return c;
}

// C(g, 5) x h.
std::int64_t GridCombinations(const GainsGrid& grid);

// How many of a grid's combinations won each rank of one draw: main[r - 1] for main rank r,
// second[r - 1] for the second draw's rank r (all 0 when the second draw is not played or the
// draw has none). Counted, not enumerated: of the C(g, 5) five-number sets of a grid holding k
// drawn numbers, C(k, j) C(g - k, 5 - j) hold j of them; each goes with the drawn chance number
// once if the grid has it, and with the other h - 1 (or h) chance numbers.
struct DrawRanks {
    std::array<std::int64_t, game2008::kMostRanks> main{};
    std::array<std::int64_t, game2008::kSecondRankCount> second{};
};
DrawRanks CountDrawRanks(const GainsGrid& grid, const Draw2008& draw);

// One rank won at one draw: the grid's combinations that won it and what they won together,
// none when nobody won that rank in that draw (an unknown win: the archive's figure, 0 or the
// jackpot, is no amount anyone received).
struct GainsWin {
    const Draw2008* draw = nullptr;
    bool secondDraw = false;  // a rank of the second draw
    int rank = 0;
    std::int64_t combinations = 0;
    std::optional<std::int64_t> amount;  // cents
    // Where the draw stands for the whole grid, as the check counts it: how many of the drawn
    // five (of the second draw's, for its ranks) the grid holds, and whether it holds the drawn
    // chance number (false for the second draw).
    int gridMatches = 0;
    bool gridChance = false;
};

struct GainsBalance {
    int draws = 0;
    std::int64_t combinations = 0;  // of the grid, played at each draw
    std::int64_t staked = 0;        // cents
    std::int64_t won = 0;           // cents, the known wins only
    std::int64_t unknownWins = 0;   // combinations whose win has no known amount
    std::vector<GainsWin> wins;     // in the draws' order, main ranks before the second draw's

    std::int64_t Balance() const { return won - staked; }
    // won / staked; none when nothing was staked.
    std::optional<double> Returned() const;
};

// The grid (valid, see CheckGainsGrid) played at each draw of the period (SelectPeriod2008), with
// history's prize figures.
GainsBalance ComputeGains(const History2008& history, const Period2008& draws, const GainsGrid& grid);

// The wins summed by the check's rows (CheckGrid2008's order): main[(5 - matches) * 2 +
// (chance ? 0 : 1)] for matches 5..0, the grid holding the drawn chance number first;
// second[5 - matches] for matches 5..2 of the second draw.
struct CheckRowGains {
    std::int64_t won = 0;  // cents
    std::int64_t unknownWins = 0;
};
struct GainsByCheckRow {
    std::array<CheckRowGains, (game2008::kDrawnNumbers + 1) * 2> main{};
    std::array<CheckRowGains, game2008::kSecondRankCount> second{};
};
GainsByCheckRow SumByCheckRow(const GainsBalance& balance);

// Of all C(49, 5) x 10 combinations, how many win each main rank on day.
DrawRanks AllCombinationRanks(DayNumber day);
inline constexpr std::int64_t kAllCombinations =
    CountSubsets(game2008::kHighestNumber - game2008::kLowestNumber + 1, game2008::kDrawnNumbers) *
    (game2008::kHighestChance - game2008::kLowestChance + 1);

// What one combination returns on average: for each draw, the probability of each main rank
// times that draw's payout, over the ranks someone won, summed over the draws and divided by
// the summed prices (the second draw aside). Kept as an exact fraction until the end.
struct AverageReturn {
    int draws = 0;
    std::int64_t staked = 0;            // cents, one combination at each draw
    std::int64_t expectedTimesAll = 0;  // the summed expected payouts in cents, times kAllCombinations

    // The mean price of a combination in cents; none without draws.
    std::optional<double> MeanPrice() const;
    // The summed expected payouts / staked; none without draws.
    std::optional<double> Return() const;
};
AverageReturn ComputeAverageReturn(const History2008& history, const Period2008& draws);
