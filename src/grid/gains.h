// What a grid of the current game would have staked and won over real draws, at the payouts the
// operator published, and what one combination returns on average over the same draws.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

#include "base/game.h"
#include "base/number_set.h"
#include "base/result.h"

// The current game's rules that change with the draw's date: the prize ranks (6 until
// 04/03/2017, 9 from 06/03/2017), the price of a combination (2.00 € then 2.20 € from
// 06/03/2017) and the second draw (from 04/11/2019, 0.80 € more, four ranks).
inline constexpr int kGainsSixRanks = 6;
inline constexpr int kGainsNineRanks = 9;
inline constexpr int kGainsMostRanks = kGainsNineRanks;
inline constexpr int kSecondDrawRanks = 4;
inline constexpr int kGainsDrawn = 5;         // numbers a draw and a combination hold
inline constexpr int kGainsChanceCount = 10;  // numéros chance 1..10
inline constexpr int kGainsFewestNumbers = 5;
inline constexpr int kGainsMostNumbers = 9;

std::time_t NineRanksSince();   // 06/03/2017
std::time_t SecondDrawSince();  // 04/11/2019

// 6 or 9, under the rules of the date.
int MainRankCount(std::time_t date);
// The price in cents of one combination on that date, without the second draw.
std::int64_t CombinationPrice(std::time_t date);
// What the second draw adds to one combination on that date: 80 cents, 0 before it existed.
std::int64_t SecondDrawPrice(std::time_t date);

// The rank won by a combination holding good of the five numbers, with (chance) or without the
// drawn chance number, under the rules of the date; 0 for none.
int MainRank(std::time_t date, int good, bool chance);
// The second draw's rank for good of its five numbers (5: 1 ... 2: 4); 0 for none.
int SecondDrawRank(int good);

// One rank of one draw as the archive gives it. winners == 0 means that nobody won the rank:
// the payout figure is then no amount anyone received (0 or the jackpot, by archive).
struct RankPayout {
    std::int64_t winners = 0;
    std::int64_t payout = 0;  // cents, for one winning combination
    bool IsKnown() const { return winners > 0; }
};

// A draw as the gains need it: main ranks 1..6 or 1..9 in mainRanks[0..], the second draw's
// ranks 1..4 in secondRanks[0..]. A rank missing from the lists is unknown, as if nobody won it.
struct GainsDraw {
    std::time_t date = 0;
    NumberSet numbers;                    // the five drawn
    int chance = 0;                       // 1..10
    std::optional<NumberSet> secondDraw;  // its five numbers, from 04/11/2019
    std::vector<RankPayout> mainRanks;
    std::vector<RankPayout> secondRanks;
};

// A played grid: 5 to 9 numbers of 1..49 and 1 to 10 chance numbers of 1..10, standing for all
// its combinations of five numbers and one chance number.
struct GainsGrid {
    NumberSet numbers;
    NumberSet chances;        // members 1..10
    bool secondDraw = false;  // played wherever the draw has one
};

// Why a grid cannot be played.
struct GainsGridError {
    enum Kind { NumberCount, ChanceCount, ChanceRange } kind;
    int value;  // the count given, or the chance number out of range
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
    std::array<std::int64_t, kGainsMostRanks> main{};
    std::array<std::int64_t, kSecondDrawRanks> second{};
};
DrawRanks CountDrawRanks(const GainsGrid& grid, const GainsDraw& draw);

// A draw that paid the grid: the combinations that won one rank and what they won together,
// none when nobody won that rank in that draw (an unknown win).
struct GainsWin {
    std::time_t date = 0;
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
    std::vector<GainsWin> wins;     // oldest first, main ranks before the second draw's

    std::int64_t Balance() const { return won - staked; }
    // won / staked; none when nothing was staked.
    std::optional<double> Returned() const;
};

// The grid played at every draw given (a valid grid, see CheckGainsGrid).
GainsBalance ComputeGains(const GainsGrid& grid, std::span<const GainsDraw> draws);

// The wins summed by the check's rows: main[(5 - matches) * 2 + (chance ? 0 : 1)] for matches
// 5..0, the grid holding the drawn chance number first; second[5 - matches] for matches 5..2.
struct CheckRowGains {
    std::int64_t won = 0;  // cents
    std::int64_t unknownWins = 0;
};
struct GainsByCheckRow {
    std::array<CheckRowGains, (kGainsDrawn + 1) * 2> main{};
    std::array<CheckRowGains, kSecondDrawRanks> second{};
};
GainsByCheckRow SumByCheckRow(const GainsBalance& balance);

// Of the C(49, 5) x 10 combinations, how many win main rank 1..count under the rules of the
// date (count: MainRankCount), in main[0..count - 1].
DrawRanks AllCombinationRanks(std::time_t date);
inline constexpr std::int64_t kAllCombinations =
    CountSubsets(kHighestNumber, kGainsDrawn) * kGainsChanceCount;

// What one combination returns on average: for each draw, the probability of each main rank
// times that draw's payout, over the ranks someone won, summed over the draws and divided by the
// summed prices (the second draw aside). Kept as an exact fraction until the end.
struct AverageReturn {
    int draws = 0;
    std::int64_t staked = 0;            // cents, one combination at each draw
    std::int64_t expectedTimesAll = 0;  // summed expected payout in cents, times kAllCombinations

    // The mean price of a combination in cents; none without draws.
    std::optional<double> MeanPrice() const;
    // Expected payout / price; none without draws.
    std::optional<double> Return() const;
};
AverageReturn ComputeAverageReturn(std::span<const GainsDraw> draws);
