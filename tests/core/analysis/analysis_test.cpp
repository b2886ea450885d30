#include <gtest/gtest.h>

#include <random>

#include "core/analysis/analysis.h"
#include "core/grid/grid.h"
#include "core/stats/statistics.h"
#include "support/test_support.h"

namespace {

// The period's draws, with the refused range in refusal (the window's words for it are tested
// in ui/res).
bool SelectDraws(const CHistory& history, PeriodMode mode, int n, std::vector<CDraw*>& draws,
                 std::string& refusal) {
    const PeriodResult selected = SelectPeriodDraws(history, {mode, n}, draws);
    refusal = selected ? "" : RangeText(selected.error());
    return selected.has_value();
}

DrawNumbers Draw(std::initializer_list<int> numbers) {
    DrawNumbers d;
    for (int n : numbers) d.numbers[d.size++] = static_cast<std::uint8_t>(n);
    return d;
}

// Three draws, oldest first: 1 in all three (the last time as the complementary), 2 and 3 in
// the first and the last, 4 only in the first, 8 only in the middle one, 14 only in the last,
// 49 never.
const std::vector<DrawNumbers> kThree = {
    Draw({1, 2, 3, 4, 5, 6, 7}),
    Draw({1, 8, 9, 10, 11, 12, 13}),
    Draw({2, 3, 14, 15, 16, 17, 1}),
};

NumberSet Ticks(std::initializer_list<int> numbers) {
    NumberSet t;
    for (int n : numbers) t.Insert(n);
    return t;
}

}  // namespace

// Expected 3 x 7 / 49 = 3/7, deviation sqrt(3 x 1/7 x 6/7) = sqrt(18/49).
TEST(Analysis, NumbersOfThreeDraws) {
    const Analysis a = Analyse(kLoto1976, kThree);
    ASSERT_EQ(a.draws, 3);
    struct Row {
        int number, count;
        const char* z;
        int currentGap, maxGap;
    } rows[] = {
        {1, 3, "4.24", 0, 0},    // in every draw
        {2, 2, "2.59", 0, 1},    // a gap between two appearances
        {4, 1, "0.94", 2, 2},    // a gap at the end
        {8, 1, "0.94", 1, 1},    // a gap on each side
        {14, 1, "0.94", 0, 2},   // a gap at the start
        {49, 0, "-0.71", 3, 3},  // never drawn: the whole period
    };
    for (const Row& r : rows) {
        const NumberFigure& f = a.numbers[static_cast<std::size_t>(r.number - 1)];
        EXPECT_EQ(f.number, r.number);
        EXPECT_EQ(f.count, r.count) << r.number;
        EXPECT_EQ(FormatFixed(f.expected, 2), "0.43");
        EXPECT_EQ(FormatFixed(f.z, 2), r.z) << r.number;
        EXPECT_EQ(f.currentGap, r.currentGap) << r.number;
        EXPECT_EQ(f.maxGap, r.maxGap) << r.number;
    }
}

// Counts 3, 2, 2, fourteen 1s and thirty-two 0s against 3/7: Pearson's sum is 154/3, times
// 48/42 gives 1232/21.
TEST(Analysis, FairnessOfThreeDrawsIsScaledByFortyEightOverFortyTwo) {
    const Analysis a = Analyse(kLoto1976, kThree);
    ASSERT_TRUE(a.fairness.valid);
    EXPECT_NEAR(a.fairness.statistic, 1232.0 / 21, 1e-9);
    EXPECT_EQ(FormatFixed(a.fairness.statistic, 3), "58.667");
    EXPECT_EQ(a.fairness.df, 48);
    EXPECT_EQ(FormatFixed(a.fairness.pValue, 4), "0.1392");

    EXPECT_FALSE(Analyse(kLoto1976, {}).fairness.valid);
}

// Published critical values of chi-square with 48 degrees of freedom.
TEST(Analysis, UpperTailMatchesTheTables) {
    EXPECT_NEAR(ChiSquareUpperTail(65.171, 48), 0.05, 5e-5);
    EXPECT_NEAR(ChiSquareUpperTail(73.683, 48), 0.01, 5e-5);
    EXPECT_NEAR(ChiSquareUpperTail(47.335, 48), 0.50, 5e-4);
    EXPECT_EQ(ChiSquareUpperTail(0, 48), 1);
}

// Fair draws: seven distinct balls out of 49. The scaled statistic averages its 48 degrees of
// freedom (unscaled it would average 42) and rejects at 5 % about 5 % of the time (unscaled,
// under 1 %).
TEST(Analysis, FairDrawsAreNotRejected) {
    std::mt19937 random(20260512);
    const int histories = 2000, draws = 100;
    double sum = 0;
    int rejected = 0;
    for (int h = 0; h < histories; ++h) {
        std::array<int, 49> counts{};
        for (int d = 0; d < draws; ++d) {
            std::array<int, 49> balls;
            for (int i = 0; i < 49; ++i) balls[static_cast<std::size_t>(i)] = i;
            for (int i = 0; i < 7; ++i) {
                std::uniform_int_distribution<int> pick(i, 48);
                std::swap(balls[static_cast<std::size_t>(i)], balls[static_cast<std::size_t>(pick(random))]);
                ++counts[static_cast<std::size_t>(balls[static_cast<std::size_t>(i)])];
            }
        }
        const FairnessTest t = TestFairness(kLoto1976, counts, draws);
        sum += t.statistic;
        rejected += t.pValue < 0.05;
    }
    EXPECT_NEAR(sum / histories, 48.0, 1.0);
    EXPECT_NEAR(double(rejected) / histories, 0.05, 0.02);
}

TEST(Analysis, PairsOfThreeDraws) {
    const Analysis a = Analyse(kLoto1976, kThree);
    ASSERT_EQ(a.pairs.size(), 1176u);
    auto pair = [&](std::size_t i) {
        const PairFigure& p = a.pairs[i];
        return std::to_string(p.first) + "-" + std::to_string(p.second) + ":" + std::to_string(p.count);
    };
    // 1, 2 and 3 met twice, in the first and the last draw; then the pairs met once, by number.
    EXPECT_EQ(pair(0), "1-2:2");
    EXPECT_EQ(pair(1), "1-3:2");
    EXPECT_EQ(pair(2), "2-3:2");
    EXPECT_EQ(pair(3), "1-4:1");
    EXPECT_EQ(pair(1175), "48-49:0");
    int total = 0;
    for (const PairFigure& p : a.pairs) total += p.count;
    EXPECT_EQ(total, 3 * 21);
    EXPECT_EQ(FormatFixed(a.pairExpected, 2), "0.05");  // 3 x 42 / 2352
}

TEST(Analysis, OddsOfAGrid) {
    // Six numbers: all of the first draw; the last draw's 1 is its complementary, no match.
    auto rows = GridOdds(kLoto1976, kThree, Ticks({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rows[3].matches, 6);
    EXPECT_EQ(rows[3].observed, 1);
    EXPECT_EQ(rows[0].observed + rows[1].observed + rows[2].observed, 0);
    EXPECT_EQ(FormatProbability(rows[3].perDraw), "7.15112e-08");  // 1 / 13,983,816
    EXPECT_EQ(FormatProbability(rows[0].perDraw), "0.0176504");    // 20 x 12,341 / 13,983,816
    EXPECT_NEAR(rows[0].expected, 3 * rows[0].perDraw, 1e-15);

    rows = GridOdds(kLoto1976, kThree, Ticks({1, 2, 3, 8, 9, 10, 14, 15, 16, 17}));
    EXPECT_EQ(rows[0].observed, 1);                                // the first draw: 1, 2, 3
    EXPECT_EQ(rows[1].observed, 1);                                // the middle one: 1, 8, 9, 10
    EXPECT_EQ(rows[3].observed, 1);                                // the last: 2, 3, 14..17
    EXPECT_EQ(FormatProbability(rows[3].perDraw), "1.50174e-05");  // C(10,6) / C(49,6)
    for (int g = 6; g <= 10; ++g) {
        double total = 0;
        for (int m = 0; m <= 6; ++m) total += MatchProbability(kLoto1976, g, m);
        EXPECT_NEAR(total, 1.0, 1e-12) << g;
    }
}

TEST(Analysis, FormatsNeverShowMinusZero) {
    EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
    EXPECT_EQ(FormatFixed(-0.006, 2), "-0.01");
    EXPECT_EQ(FormatFixed(0.845, 4), "0.8450");
}

// On the real history: counts as in the number table, odds as in the win check, and the
// period selection as the customisable statistics make it.
TEST(Analysis, RealHistoryAgreesWithTheTablesAndTheWinCheck) {
    TestServices env;
    env.profile.WriteProfileString("GENERAL", "SOURCE", RealHistoryPath());
    CHistory history{kLoto1976};
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    ASSERT_EQ(history.drawCount, 4858);
    RefreshTotals(history.numberList);
    std::vector<CDraw*> draws;
    std::string refusal;
    ASSERT_TRUE(SelectDraws(history, PeriodMode::Whole, 0, draws, refusal));
    const std::vector<DrawNumbers> copy = CopyDrawNumbers(draws);
    const Analysis a = Analyse(kLoto1976, copy);
    for (const NumberFigure& f : a.numbers)
        EXPECT_EQ(f.count, history.FindNumber(static_cast<std::int16_t>(f.number))->count) << f.number;

    const NumberSet ticks = Ticks({4, 7, 16, 34, 36, 38, 45});
    const auto odds = GridOdds(kLoto1976, copy, ticks);
    const GridMatchResult check = CheckGrid(history, BuildGridList(history, ticks), history.drawCount);
    for (int m = 3; m <= 6; ++m) EXPECT_EQ(odds[static_cast<std::size_t>(m - 3)].observed, check.At(m).count);

    CNumberRefList result;
    ASSERT_TRUE(ComputePeriodLastYears(history, 3, result));
    ASSERT_TRUE(SelectDraws(history, PeriodMode::LastYears, 3, draws, refusal));
    const Analysis years = Analyse(kLoto1976, CopyDrawNumbers(draws));
    for (const CNumberStat* n : result)
        EXPECT_EQ(years.numbers[static_cast<std::size_t>(n->number - 1)].count, n->periodCount) << n->number;
    EXPECT_FALSE(SelectDraws(history, PeriodMode::LastDraws, 4859, draws, refusal));
    EXPECT_EQ(refusal, "1..4858");
}
