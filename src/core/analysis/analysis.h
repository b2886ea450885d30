// What a fair draw would give, against what the draws gave: each number's count and gaps, the
// chi-square test of the counts, the pairs, and the odds of a grid. The model: the balls a draw
// takes from the game's range (for the 6/49 game six and the complementary, seven out of 49)
// are distinct, all equally likely.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/game.h"
#include "base/number_set.h"
#include "core/grid/grid.h"
#include "core/history/records.h"

// The numbers of one draw, copied out of the records so that the figures can be worked out
// away from them (on another thread): the main numbers, then the complementary.
struct DrawNumbers {
    std::array<std::uint8_t, CDrawNumbers::kCapacity> numbers{};
    std::uint8_t size = 0;
};
std::vector<DrawNumbers> CopyDrawNumbers(const std::vector<CDraw*>& draws);

struct NumberFigure {
    int number = 0;
    int count = 0;        // appearances, the complementary included, as in the number table
    double expected = 0;  // draws x balls / numbers (7 / 49)
    double z = 0;         // (count - expected) / standard deviation; 0 without draws
    int currentGap = 0;   // draws since the newest one holding it; all of them when never drawn
    int maxGap = 0;       // the longest run of draws without it, anywhere
};

struct FairnessTest {
    bool valid = false;    // false without draws
    double statistic = 0;  // Pearson's chi-square x (numbers - 1) / (numbers - balls): 48 / 42
    int df = 0;            // numbers - 1
    double pValue = 1;     // upper tail
};

struct PairFigure {
    int first = 0, second = 0;  // first < second
    int count = 0;              // draws holding both among their balls
};

struct Analysis {
    int draws = 0;
    std::vector<NumberFigure> numbers;  // one for each number of the game, ascending
    FairnessTest fairness;
    std::vector<PairFigure> pairs;  // all (1,176), count descending, then first, second ascending
    double pairExpected = 0;        // draws x (7 x 6) / (49 x 48)
};

// Expected count, standard deviation of a count and expected count of a pair, for n draws.
double ExpectedCount(const Game& game, int draws);
double CountDeviation(const Game& game, int draws);
double ExpectedPairCount(const Game& game, int draws);

// The chi-square test of the counts (one per number of the game, ascending): the statistic and
// its upper tail with numbers - 1 degrees of freedom.
FairnessTest TestFairness(const Game& game, std::span<const int> counts, int draws);
// Upper tail of the chi-square distribution (Boost.Math).
double ChiSquareUpperTail(double statistic, int df);

Analysis Analyse(const Game& game, const std::vector<DrawNumbers>& draws);

// The odds of a grid of g numbers: for each row of the game's check (3 to 6 of the six main
// numbers in the grid), how many draws had it (exactly m, as the win check counts) against
// C(g,m) C(49-g,6-m) / C(49,6).
struct OddsRow {
    int matches = 0;
    int observed = 0;
    double perDraw = 0;
    double expected = 0;  // draws x perDraw
};
std::vector<OddsRow> GridOdds(const Game& game, const std::vector<DrawNumbers>& draws, NumberSet grid);
double MatchProbability(const Game& game, int gridSize, int matches);

// The texts the window and the companion share: "%.<decimals>f" without a "-0.00", and the
// per-draw probability with "%.6g".
std::string FormatFixed(double value, int decimals);
std::string FormatProbability(double value);
