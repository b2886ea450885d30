/*
 * Checks the two ways of picking numbers and the generator that feeds both. A seeded CSharedRandom
 * gives values of fifteen bits; the flash pick scales them onto the grid, while the prognostic
 * pick uses them to choose entries of a pool in which a number's weight is how often it is
 * repeated. The Pool fixture loads a history, refreshes its totals and then has BuildPool turn
 * them into such a pool. Since a seed fixes the whole sequence, exact picks can be expected and
 * every run repeats.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <vector>

#include "core/pickers/flash_pick.h"
#include "core/pickers/prognostic_pick.h"
#include "core/pickers/random.h"
#include "core/stats/statistics.h"
#include "support/test_support.h"

namespace {

// The generator is taken by reference, so each call moves it on: a second call continues the
// sequence instead of repeating it.
std::vector<int> Draws(CSharedRandom& random, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random.Next());
    return out;
}

NumberSet Set(std::initializer_list<int> numbers) {
    NumberSet set;
    for (int n : numbers) set.Insert(n);
    return set;
}

// A pick as text, checked for its shape: count distinct numbers of 1..49, ascending, " - ".
void ExpectWellFormed(NumberSet picked, int count) {
    // The count is asserted first because the lines below dereference begin() and the largest
    // element, which an empty set does not have. A failed ASSERT leaves just this helper, and the
    // calling test goes on.
    ASSERT_EQ(picked.Count(), count);
    EXPECT_GE(*picked.begin(), 1);
    EXPECT_LE(*std::max_element(picked.begin(), picked.end()), 49);
    std::string expected;
    for (int n : picked) expected += (expected.empty() ? "" : " - ") + std::to_string(n);
    EXPECT_EQ(FormatPickedNumbers(picked), expected);
}

// Maps each number to how many entries it has in the pool, which is its weight; a number that was
// left out has no key, so the size of the map tells how many numbers can be picked.
std::map<int, int> Weights(const std::vector<std::int32_t>& pool) {
    std::map<int, int> weights;
    for (int n : pool) ++weights[n];
    return weights;
}

}  // namespace

TEST(SharedRandom, KnownSequences) {
    CSharedRandom fresh;
    EXPECT_EQ(fresh.State(), 1u);
    EXPECT_EQ(Draws(fresh, 5), (std::vector<int>{41, 18467, 6334, 26500, 19169}));

    CSharedRandom seeded;
    seeded.Seed(12345);
    EXPECT_EQ(Draws(seeded, 5), (std::vector<int>{7584, 19164, 25795, 22125, 5828}));
    seeded.Seed(0);
    EXPECT_EQ(Draws(seeded, 3), (std::vector<int>{38, 7719, 21238}));
    // A fresh generator starts in state 1, so seeding with 1 restarts the very sequence seen at
    // the top.
    seeded.Seed(1);
    EXPECT_EQ(Draws(seeded, 2), (std::vector<int>{41, 18467}));

    // One generator for the whole program.
    EXPECT_EQ(&SharedRandom(), &SharedRandom());
}

TEST(SharedRandom, OutputStaysWithinFifteenBits) {
    CSharedRandom random;
    random.Seed(0xFFFFFFFFu);
    // Each bound starts at the opposite end of the range, so both have to be reached by real
    // output.
    int low = CSharedRandom::kMax, high = 0;
    for (int i = 0; i < 200000; ++i) {
        int r = random.Next();
        low = std::min(low, r);
        high = std::max(high, r);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
}

TEST(FlashPick, NumberOfAGeneratorValue) {
    // The cases sit on the edges of the steps of 1 + r * 49 / 32768 in whole numbers: 668 * 49 =
    // 32732 stays below 32768 and gives 1, while 669 * 49 = 32781 passes it and gives 2. The
    // largest value, 32767, still gives 49 and not 50.
    struct Case {
        int r, number;
    } cases[] = {{0, 1}, {668, 1}, {669, 2}, {16384, 25}, {32099, 48}, {32100, 49}, {32767, 49}};
    for (const Case& c : cases) EXPECT_EQ(FlashNumber(kLoto1976.numbers, c.r), c.number) << c.r;
}

TEST(FlashPick, SeedIsTimePlusClicksModulo2To32) {
    EXPECT_EQ(FlashSeed(1000, 1), 1001u);
    EXPECT_EQ(FlashSeed(0xFFFFFFFF, 1), 0u);
    // 0x100000005 keeps its low 32 bits, 5, and two clicks make 7.
    EXPECT_EQ(FlashSeed(static_cast<std::time_t>(0x100000005LL), 2), 7u);
    // Two clicks within one second get different seeds.
    EXPECT_NE(FlashSeed(1700000000, 1), FlashSeed(1700000000, 2));
}

TEST(FlashPick, KnownPickAndShape) {
    CSharedRandom random;
    random.Seed(1);
    // The first five values of seed 1, 41, 18467, 6334, 26500 and 19169, scale to 1, 28, 10, 40
    // and 29; the sixth adds 24, and the set puts them in order.
    EXPECT_EQ(FormatPickedNumbers(FlashPick(kLoto1976.numbers, random, 6)), "1 - 10 - 24 - 28 - 29 - 40");
    for (std::uint32_t seed = 0; seed < 300; ++seed)
        for (int count = 6; count <= 10; ++count) {
            // The product wraps at 32 bits, and as the factor is odd the 300 seeds stay distinct
            // while being spread over the range.
            random.Seed(seed * 2654435761u);
            ExpectWellFormed(FlashPick(kLoto1976.numbers, random, count), count);
        }
    // Every number can come out, and a count beyond 49 cannot loop for ever.
    EXPECT_EQ(FlashPick(kLoto1976.numbers, random, 49).Count(), 49);
    EXPECT_EQ(FlashPick(kLoto1976.numbers, random, 60).Count(), 49);
    EXPECT_TRUE(FlashPick(kLoto1976.numbers, random, 0).IsEmpty());
}

TEST(FormatPickedNumbers, AscendingJoinedByDashes) {
    EXPECT_EQ(FormatPickedNumbers(Set({47, 4, 33, 12, 40, 19})), "4 - 12 - 19 - 33 - 40 - 47");
    EXPECT_EQ(FormatPickedNumbers(Set({7})), "7");
    EXPECT_EQ(FormatPickedNumbers(NumberSet{}), "");
}

TEST(PrognosticPick, OnePoolEntryPerNumberPicksAsTheFlashPick) {
    std::vector<std::int32_t> pool;
    for (int n = 1; n <= 49; ++n) pool.push_back(n);
    for (std::uint32_t seed = 1; seed < 200; ++seed) {
        // Two generators with one seed are needed, as a shared one would have moved on after the
        // first pick. With 1 to 49 once each in ascending order, the chosen entry is the very
        // number the flash pick computes.
        CSharedRandom a, b;
        a.Seed(seed);
        b.Seed(seed);
        EXPECT_EQ(PrognosticPick(kLoto1976.numbers, a, pool, 10), FlashPick(kLoto1976.numbers, b, 10))
            << seed;
    }
}

TEST(PrognosticPick, FollowsTheWeights) {
    // 7 outweighs every other number 400 to 1; 13 and 31 are left out.
    std::vector<std::int32_t> pool(400, 7);
    for (int n = 1; n <= 49; ++n)
        if (n != 7 && n != 13 && n != 31) pool.push_back(n);
    CSharedRandom random;
    int withSeven = 0;
    for (int i = 0; i < 500; ++i) {
        const NumberSet picked = PrognosticPick(kLoto1976.numbers, random, pool, 6 + i % 5);
        ExpectWellFormed(picked, 6 + i % 5);
        EXPECT_FALSE(picked.Contains(13) || picked.Contains(31));
        withSeven += static_cast<int>(picked.Contains(7));
    }
    EXPECT_GE(withSeven, 490);
}

TEST(PrognosticPick, EndsWhenThePoolHasTooFewNumbers) {
    CSharedRandom random;
    // The pool holds three distinct numbers, so a pick of six ends with three; waiting for the
    // full count would never end.
    EXPECT_EQ(PrognosticPick(kLoto1976.numbers, random, {3, 3, 5, 9}, 6), Set({3, 5, 9}));
    EXPECT_TRUE(PrognosticPick(kLoto1976.numbers, random, {}, 6).IsEmpty());
    // Entries that are no number of the grid are never picked, nor waited for.
    EXPECT_EQ(PrognosticPick(kLoto1976.numbers, random, {0, 50, 3, -7, 3}, 6), Set({3}));
    // Beyond 32,768 entries some cannot be reached: a number only there is never waited for.
    std::vector<std::int32_t> big(40000, 1);
    // The formula spreads 1 to 48 over the pool, and 49 is then put at index 39999 alone. Scaling
    // the largest generator value gives 32767 * 40000 / 32768 = 39998, so that entry is out of
    // reach and the pick must end at 48 numbers.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::int32_t>(1 + i * 48 / big.size());
    big.back() = 49;
    const NumberSet picked = PrognosticPick(kLoto1976.numbers, random, big, 49);
    EXPECT_EQ(picked.Count(), 48);
    EXPECT_FALSE(picked.Contains(49));
}

class Pool : public ::testing::Test {
protected:
    void Load(const std::vector<std::string>& lines) {
        env.clock.now = MakeDrawDate(2001, 3, 1);
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(lines)));
        ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
        RefreshTotals(history.numberList);
    }
    TestServices env;
    CHistory history{kLoto1976};
};

TEST_F(Pool, EmptyHistoryGivesEveryNumberTheBaseWeight) {
    Load({});
    std::vector<std::int32_t> pool = BuildPool(history);
    ASSERT_EQ(pool.size(), 49u);
    // A weight of 1 each, in ascending order: entry n - 1 is n.
    for (int n = 1; n <= 49; ++n) EXPECT_EQ(pool[static_cast<std::size_t>(n - 1)], n);
    CSharedRandom random;
    ExpectWellFormed(PrognosticPick(kLoto1976.numbers, random, pool, 10), 10);
}

TEST_F(Pool, WeightsFollowCountAndAbsence) {
    // 20 draws: 1..5 in all (complementary 30), 10 in the oldest ten, 11 in the newest ten.
    std::vector<std::string> lines;
    for (int i = 0; i < 20; ++i) {
        char line[64];
        // Six numbers and the complementary one follow the third field. Day i + 1 keeps the draws
        // in date order, so 10 was last out on 10 September and 11 on the 20th.
        std::snprintf(line, sizeof line, "2000XXX;200009%02d;1;1;2;3;4;5;%d;30", i + 1, i < 10 ? 10 : 11);
        lines.push_back(line);
    }
    Load(lines);
    std::vector<std::int32_t> pool = BuildPool(history);
    EXPECT_TRUE(std::is_sorted(pool.begin(), pool.end()));
    std::map<int, int> w = Weights(pool);
    ASSERT_EQ(w.size(), 49u);  // no number left out
    EXPECT_EQ(w[1], 32);       // most frequent, in the last draw
    EXPECT_EQ(w[30], 32);      // the same, as the complementary number
    EXPECT_EQ(w[11], 4);       // half as frequent, in the last draw
    // 10 and 11 both came out ten times, so the step from 4 to 16 is due to absence alone.
    EXPECT_EQ(w[10], 16);      // as frequent as 11, absent for ten draws
    EXPECT_EQ(w[49], 16);      // never out: least frequent, absent for twenty draws
    EXPECT_EQ(w[5], w[1]);
}

TEST_F(Pool, RealHistoryPoolStaysSmall) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", RealHistoryPath());
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    RefreshTotals(history.numberList);
    std::vector<std::int32_t> pool = BuildPool(history);
    EXPECT_EQ(Weights(pool).size(), 49u);
    EXPECT_GE(pool.size(), 200u);
    // At 5000 entries or fewer the pool stays far below the 32,768 values of the generator, so no
    // entry is out of its reach.
    EXPECT_LE(pool.size(), 5000u);
}
