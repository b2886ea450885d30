// What a fair draw of the game since 2008 would give, against what the draws gave. The model:
// five distinct numbers out of 49 and, apart, one chance number out of 10, all equally likely.
#pragma once

#include <array>
#include <vector>

#include "core/analysis/analysis.h"
#include "core/history/history2008.h"
#include "core/stats/stats2008.h"

struct Analysis2008 {
    int draws = 0;
    std::array<NumberFigure, game2008::kHighestNumber> numbers;  // expected draws x 5 / 49
    std::array<NumberFigure, game2008::kHighestChance> chances;  // expected draws / 10
    FairnessTest numbersTest;                                    // Pearson's chi-square x 48 / 44, 48 df
    FairnessTest chanceTest;                                     // plain chi-square, 9 df
    std::vector<PairFigure> pairs;  // all 1,176, count descending, then first, second ascending
    double pairExpected = 0;        // draws x 20 / 2,352
};

Analysis2008 Analyse2008(const Period2008& draws);

// The odds of a grid of g numbers and h chance numbers, in the check's 12 rows (5 + chance
// first): C(g,m) C(49-g,5-m) / C(49,5), times h/10 with the chance number, (10-h)/10 without.
struct Odds2008Row {
    int matches = 0;
    int chance = 0;
    int observed = 0;
    double perDraw = 0;
    double expected = 0;
};
std::array<Odds2008Row, 12> GridOdds2008(const Period2008& draws, NumberSet grid, NumberSet chances);
