#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/game2008.h"
#include "core/grid/gains.h"

namespace {

NumberSet Set(std::initializer_list<int> numbers) {
    NumberSet set;
    for (int n : numbers) set.Insert(n);
    return set;
}

GainsGrid Grid(std::initializer_list<int> numbers, std::initializer_list<int> chances, bool second = false) {
    return {Set(numbers), Set(chances), second};
}

std::array<std::uint8_t, 5> Five(std::initializer_list<int> numbers) {
    std::array<std::uint8_t, 5> five{};
    std::size_t i = 0;
    for (int n : numbers) five.at(i++) = static_cast<std::uint8_t>(n);
    return five;
}

// A history of draws given one by one, and the pointers to them that a period gives.
struct Draws {
    void Add(int y, int m, int d, std::initializer_list<int> numbers, int chance,
             std::vector<RankPrize> ranks = {}) {
        Draw2008 draw;
        draw.date = MakeDrawDate(y, m, d);
        draw.day = y * 10000 + m * 100 + d;
        draw.numbers = Five(numbers);
        draw.chance = static_cast<std::uint8_t>(chance);
        if (!ranks.empty()) {
            draw.prizes = static_cast<std::int32_t>(history.prizes.size());
            history.prizes.emplace_back();
            for (const RankPrize& prize : ranks) history.prizes.back().ranks.push_back(prize);
        }
        history.draws.push_back(draw);
    }
    // The second draw of the last draw added.
    void Second(std::initializer_list<int> numbers, std::vector<RankPrize> ranks) {
        Draw2008& draw = history.draws.back();
        draw.hasSecond = 1;
        draw.second = Five(numbers);
        if (draw.prizes < 0) {
            draw.prizes = static_cast<std::int32_t>(history.prizes.size());
            history.prizes.emplace_back();
        }
        for (const RankPrize& prize : ranks)
            history.prizes[static_cast<std::size_t>(draw.prizes)].secondRanks.push_back(prize);
    }
    Period2008 All() const {
        Period2008 all;
        all.runs.push_back(history.draws);
        return all;
    }
    GainsBalance Play(const GainsGrid& grid) const { return ComputeGains(history, All(), grid); }
    History2008 history;
};

// "dd/mm/yyyy;[S]rank;combinations;amount", the amount empty when unknown.
std::vector<std::string> Wins(const GainsBalance& balance) {
    std::vector<std::string> rows;
    for (const GainsWin& win : balance.wins)
        rows.push_back(FormatDate(win.draw->date) + ";" + (win.secondDraw ? "S" : "") +
                       std::to_string(win.rank) + ";" + std::to_string(win.combinations) + ";" +
                       (win.amount ? std::to_string(*win.amount) : ""));
    return rows;
}

// Payouts of a six-rank draw and of a nine-rank draw where every rank was won.
const std::vector<RankPrize> kSixPaid = {{1, 300000000}, {2, 30000000}, {500, 150000},
                                         {24510, 1070},  {353526, 530}, {471642, 200}};
const std::vector<RankPrize> kNinePaid = {{1, 200000000}, {1, 10000000}, {50, 100000},
                                          {500, 50000},   {2000, 5000},  {20000, 2000},
                                          {30000, 1000},  {300000, 500}, {400000, 220}};

TEST(GainsRules, RankOfGoodNumbersAndChanceByDate) {
    struct Case {
        const char* name;
        DayNumber day;
        int good;
        bool chance;
        int rank;
    };
    const Case cases[] = {
        {"six: 5 and chance", 20081006, 5, true, 1},
        {"six: 5", 20081006, 5, false, 2},
        {"six: 4 with chance", 20170304, 4, true, 3},
        {"six: 4", 20170304, 4, false, 3},
        {"six: 3", 20120102, 3, true, 4},
        {"six: 2", 20120102, 2, false, 5},
        {"six: 1 and chance", 20120102, 1, true, 6},
        {"six: 0 and chance", 20120102, 0, true, 6},
        {"six: 1", 20120102, 1, false, 0},
        {"nine: 5 and chance", 20170306, 5, true, 1},
        {"nine: 5", 20170306, 5, false, 2},
        {"nine: 4 and chance", 20170306, 4, true, 3},
        {"nine: 4", 20170306, 4, false, 4},
        {"nine: 3 and chance", 20200502, 3, true, 5},
        {"nine: 3", 20200502, 3, false, 6},
        {"nine: 2 and chance", 20200502, 2, true, 7},
        {"nine: 2", 20200502, 2, false, 8},
        {"nine: 1 and chance", 20240724, 1, true, 9},
        {"nine: 0 and chance", 20240724, 0, true, 9},
        {"nine: 0", 20240724, 0, false, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(RankOf(MainRanksOn(c.day), c.good, c.chance), c.rank) << c.name;
    EXPECT_EQ(MainRanksOn(20170304).size(), 6u);
    EXPECT_EQ(MainRanksOn(20170306).size(), 9u);
    const int second[] = {0, 0, 4, 3, 2, 1};  // by good numbers
    for (int good = 0; good <= 5; ++good)
        EXPECT_EQ(RankOf(game2008::kSecondDrawRanks, good, false), second[good]);
}

TEST(GainsRules, PricesChangeOnTheirDays) {
    struct Case {
        DayNumber day;
        int cents, second;
    };
    for (const Case c : {Case{20081006, 200, 0}, Case{20170304, 200, 0}, Case{20170306, 220, 0},
                         Case{20191102, 220, 0}, Case{20191104, 220, 80}, Case{20240724, 220, 80}}) {
        EXPECT_EQ(PriceOn(c.day).cents, c.cents) << c.day;
        EXPECT_EQ(PriceOn(c.day).secondDrawCents, c.second) << c.day;
    }
}

TEST(GainsGrid, SizesAndCombinations) {
    EXPECT_TRUE(CheckGainsGrid(Grid({1, 2, 3, 4, 5}, {1})));
    const GainsGrid widest = Grid({1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_TRUE(CheckGainsGrid(widest));
    EXPECT_EQ(GridCombinations(widest), 126 * 10);
    EXPECT_EQ(GridCombinations(Grid({1, 2, 3, 4, 5, 6, 7}, {3, 4})), 42);

    struct Case {
        const char* name;
        GainsGrid grid;
        GainsGridError::Kind kind;
        int value;
    };
    const Case refused[] = {
        {"four numbers", Grid({1, 2, 3, 4}, {1}), GainsGridError::NumberCount, 4},
        {"ten numbers", Grid({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1}), GainsGridError::NumberCount, 10},
        {"no chance number", Grid({1, 2, 3, 4, 5}, {}), GainsGridError::ChanceCount, 0},
        {"chance number 11", Grid({1, 2, 3, 4, 5}, {2, 11}), GainsGridError::ChanceRange, 11},
    };
    for (const Case& c : refused) {
        const auto checked = CheckGainsGrid(c.grid);
        ASSERT_FALSE(checked) << c.name;
        EXPECT_EQ(checked.error().kind, c.kind) << c.name;
        EXPECT_EQ(checked.error().value, c.value) << c.name;
    }
}

// One combination over both sides of the change of rules and price on 06/03/2017.
TEST(Gains, SimpleGridAcrossTheChangeOfRules) {
    Draws draws;
    draws.Add(2008, 10, 6, {1, 2, 3, 10, 20}, 7, kSixPaid);     // 3 good: rank 4 of six, 10.70 €
    draws.Add(2017, 3, 4, {30, 31, 32, 33, 34}, 7, kSixPaid);   // the chance number: rank 6, 2.00 € back
    draws.Add(2017, 3, 6, {1, 2, 3, 4, 40}, 8, kNinePaid);      // 4 good: rank 4 of nine, 500.00 €
    draws.Add(2017, 3, 8, {40, 41, 42, 43, 44}, 1, kNinePaid);  // nothing
    const GainsBalance balance = draws.Play(Grid({1, 2, 3, 4, 5}, {7}));
    EXPECT_EQ(balance.draws, 4);
    EXPECT_EQ(balance.combinations, 1);
    EXPECT_EQ(balance.staked, 200 + 200 + 220 + 220);
    EXPECT_EQ(balance.won, 1070 + 200 + 50000);
    EXPECT_EQ(balance.Balance(), 51270 - 840);
    EXPECT_EQ(balance.unknownWins, 0);
    ASSERT_TRUE(balance.Returned());
    EXPECT_DOUBLE_EQ(*balance.Returned(), 51270.0 / 840.0);
    EXPECT_EQ(Wins(balance), (std::vector<std::string>{"06/10/2008;4;1;1070", "04/03/2017;6;1;200",
                                                       "06/03/2017;4;1;50000"}));
}

// 7 numbers and 2 chance numbers: 21 five-number sets, 42 combinations.
TEST(Gains, MultipleGridOfSevenNumbersAndTwoChances) {
    Draws draws;
    // 2 of the grid's numbers, the chance number not in it: of the 21 sets, 10 hold both
    // (C(2,2) C(5,3)), each with 2 chance numbers: 20 combinations of rank 5 at 5.30 €.
    draws.Add(2010, 5, 12, {1, 2, 8, 9, 10}, 5, kSixPaid);
    // 4 of them and the chance number 3: sets with 4 good C(4,4) C(3,1) = 3, with 3 good
    // C(4,3) C(3,2) = 12, with 2 good C(4,2) C(3,3) = 6; half with the chance number 3.
    draws.Add(2018, 1, 10, {1, 2, 3, 4, 30}, 3, kNinePaid);
    const GainsBalance balance = draws.Play(Grid({1, 2, 3, 4, 5, 6, 7}, {3, 4}));
    EXPECT_EQ(balance.combinations, 42);
    EXPECT_EQ(balance.staked, 42 * 200 + 42 * 220);
    EXPECT_EQ(balance.won, 20 * 530 + 3 * 100000 + 3 * 50000 + 12 * 5000 + 12 * 2000 + 6 * 1000 + 6 * 500);
    EXPECT_EQ(Wins(balance), (std::vector<std::string>{"12/05/2010;5;20;10600", "10/01/2018;3;3;300000",
                                                       "10/01/2018;4;3;150000", "10/01/2018;5;12;60000",
                                                       "10/01/2018;6;12;24000", "10/01/2018;7;6;6000",
                                                       "10/01/2018;8;6;3000"}));
    // The check's rows: 2 matches without the chance number, then 4 with it.
    const GainsByCheckRow rows = SumByCheckRow(balance);
    for (std::size_t i = 0; i < rows.main.size(); ++i) {
        EXPECT_EQ(rows.main[i].won, i == 7 ? 10600 : i == 2 ? 543000 : 0) << i;
        EXPECT_EQ(rows.main[i].unknownWins, 0) << i;
    }
}

// Nobody won the rank: the figure in the archive (0, or the jackpot) is no amount.
TEST(Gains, UnknownWinsAreCountedApartWithTheirDate) {
    std::vector<RankPrize> noSecondRank = kSixPaid;
    noSecondRank[1] = {0, std::nullopt};
    std::vector<RankPrize> noJackpotWinner = kNinePaid;
    noJackpotWinner[0] = {0, 400000000};
    Draws draws;
    draws.Add(2012, 2, 1, {10, 20, 30, 40, 49}, 1, noSecondRank);     // 5 good: rank 2, nobody
    draws.Add(2012, 2, 4, {10, 20, 1, 2, 3}, 1, kSixPaid);            // 2 good: rank 5, 5.30 €
    draws.Add(2018, 6, 2, {10, 20, 30, 40, 49}, 2, noJackpotWinner);  // rank 1, nobody
    draws.Add(2018, 6, 4, {10, 20, 30, 1, 2}, 2);                     // rank 5, no figures at all
    const GainsBalance balance = draws.Play(Grid({10, 20, 30, 40, 49}, {2}));
    EXPECT_EQ(balance.won, 530);
    EXPECT_EQ(balance.unknownWins, 3);
    EXPECT_EQ(Wins(balance), (std::vector<std::string>{"01/02/2012;2;1;", "04/02/2012;5;1;530",
                                                       "02/06/2018;1;1;", "04/06/2018;5;1;"}));
    const GainsByCheckRow rows = SumByCheckRow(balance);
    EXPECT_EQ(rows.main[0].unknownWins, 1);  // 5 and the chance number
    EXPECT_EQ(rows.main[1].unknownWins, 1);  // 5
    EXPECT_EQ(rows.main[4].unknownWins, 1);  // 3 and the chance number
    EXPECT_EQ(rows.main[7].won, 530);        // 2
}

// Six numbers and one chance number: 6 combinations, each also in the second draw when played.
TEST(Gains, SecondDrawFromItsFirstDay) {
    Draws draws;
    // 4 good: 2 sets of rank 4, and 4 sets of 3 good, rank 6.
    draws.Add(2019, 11, 2, {1, 2, 3, 4, 40}, 9, kNinePaid);
    draws.Add(2019, 11, 4, {40, 41, 42, 43, 44}, 9, kNinePaid);
    // 4 good of the second draw's five: C(4,4) C(2,1) = 2 sets of rank 2, C(4,3) C(2,2) = 4 of rank 3.
    draws.Second({1, 2, 3, 4, 45}, {{2, 5000000}, {157, 65960}, {7131, 3730}, {108245, 300}});

    const GainsBalance played = draws.Play(Grid({1, 2, 3, 4, 5, 6}, {1}, true));
    EXPECT_EQ(played.staked, 6 * 220 + 6 * (220 + 80));
    EXPECT_EQ(played.won, 2 * 50000 + 4 * 2000 + 2 * 65960 + 4 * 3730);
    EXPECT_EQ(Wins(played), (std::vector<std::string>{"02/11/2019;4;2;100000", "02/11/2019;6;4;8000",
                                                      "04/11/2019;S2;2;131920", "04/11/2019;S3;4;14920"}));
    const GainsByCheckRow rows = SumByCheckRow(played);
    EXPECT_EQ(rows.main[3].won, 108000);    // 4 without the chance number
    EXPECT_EQ(rows.second[1].won, 146840);  // 4 of the second draw
    EXPECT_EQ(rows.second[0].won + rows.second[2].won + rows.second[3].won, 0);

    const GainsBalance notPlayed = draws.Play(Grid({1, 2, 3, 4, 5, 6}, {1}));
    EXPECT_EQ(notPlayed.staked, 6 * 220 * 2);
    EXPECT_EQ(notPlayed.won, 2 * 50000 + 4 * 2000);
}

TEST(Gains, NoDrawsStakeNothingAndReturnNoShare) {
    const Draws none;
    const GainsBalance balance = none.Play(Grid({1, 2, 3, 4, 5}, {1}));
    EXPECT_EQ(balance.staked, 0);
    EXPECT_FALSE(balance.Returned());
    EXPECT_FALSE(ComputeAverageReturn(none.history, {}).Return());
    EXPECT_FALSE(ComputeAverageReturn(none.history, {}).MeanPrice());
}

// Counting against the plain enumeration of every combination, for every size of grid.
TEST(Gains, CountingMatchesEnumeration) {
    Draws draws;
    draws.Add(2011, 4, 9, {3, 5, 8, 13, 21}, 4);
    draws.Add(2021, 9, 1, {1, 2, 3, 4, 5}, 10);
    draws.Add(2022, 2, 5, {6, 7, 40, 41, 42}, 1);
    for (Draw2008& draw : draws.history.draws) {
        draw.hasSecond = 1;
        draw.second = Five({2, 4, 6, 8, 10});
    }
    for (const Draw2008& played : draws.history.draws) {
        const Draw2008* draw = &played;
        const NumberSet drawn =
            Set({draw->numbers[0], draw->numbers[1], draw->numbers[2], draw->numbers[3], draw->numbers[4]});
        const NumberSet second = Set({2, 4, 6, 8, 10});
        for (int g = 5; g <= 9; ++g) {
            for (int h : {1, 2, 10}) {
                NumberSet numbers;
                for (int n = 1; n <= g; ++n)
                    numbers.Insert(n * 2 - 1 + (n % 3 == 0));  // 1, 3, 6, 7, 9, 12 ...
                NumberSet chances;
                for (int c = 1; c <= h; ++c) chances.Insert(c * 3 % 11);
                const GainsGrid grid{numbers, chances, true};
                DrawRanks expected;
                const std::vector<int> pool(numbers.begin(), numbers.end());
                for (unsigned mask = 0; mask < 1u << g; ++mask) {
                    if (std::popcount(mask) != 5) continue;
                    int good = 0, secondGood = 0;
                    for (int i = 0; i < g; ++i)
                        if (mask >> i & 1u) {
                            good += drawn.Contains(pool[static_cast<std::size_t>(i)]);
                            secondGood += second.Contains(pool[static_cast<std::size_t>(i)]);
                        }
                    for (int c : chances) {
                        if (const int r = RankOf(MainRanksOn(draw->day), good, c == draw->chance))
                            ++expected.main[static_cast<std::size_t>(r - 1)];
                        if (const int r = RankOf(game2008::kSecondDrawRanks, secondGood, false))
                            ++expected.second[static_cast<std::size_t>(r - 1)];
                    }
                }
                const DrawRanks counted = CountDrawRanks(grid, *draw);
                EXPECT_EQ(counted.main, expected.main) << draw->day << " g=" << g << " h=" << h;
                EXPECT_EQ(counted.second, expected.second) << draw->day << " g=" << g << " h=" << h;
            }
        }
    }
}

// Of the C(49,5) x 10 = 19,068,840 combinations: 5 good 1 set, 4 good 5 x 44 = 220, 3 good
// 10 x 946 = 9,460, 2 good 10 x 13,244 = 132,440, 1 good 5 x 135,751 = 678,755, 0 good
// 1,086,008; one chance number in ten is the drawn one.
TEST(AverageReturn, ExactProbabilitiesOfTheRanks) {
    EXPECT_EQ(kAllCombinations, 19068840);
    EXPECT_EQ(AllCombinationRanks(20100102).main,
              (std::array<std::int64_t, 9>{1, 9, 2200, 94600, 1324400, 678755 + 1086008, 0, 0, 0}));
    EXPECT_EQ(AllCombinationRanks(20180103).main,
              (std::array<std::int64_t, 9>{1, 9, 220, 1980, 9460, 85140, 132440, 1191960, 678755 + 1086008}));
}

TEST(AverageReturn, OverTheRanksSomeoneWonAndWithoutTheSecondDraw) {
    std::vector<RankPrize> six = kSixPaid;
    six[0] = {0, std::nullopt};
    six[1] = {0, std::nullopt};
    std::vector<RankPrize> onlyRankNine(9);
    onlyRankNine[0] = {0, 900000000};
    onlyRankNine[8] = {1, 220};
    Draws draws;
    draws.Add(2010, 1, 2, {1, 2, 3, 4, 5}, 1, six);
    draws.Add(2018, 1, 3, {1, 2, 3, 4, 5}, 1, kNinePaid);
    draws.Add(2020, 2, 1, {1, 2, 3, 4, 5}, 1, onlyRankNine);
    draws.Second({6, 7, 8, 9, 10}, {{1, 100000000}, {10, 50000}, {100, 3000}, {1000, 300}});
    draws.Add(2020, 2, 3, {1, 2, 3, 4, 5}, 1);  // no figures: its price only
    const AverageReturn average = ComputeAverageReturn(draws.history, draws.All());
    EXPECT_EQ(average.draws, 4);
    EXPECT_EQ(average.staked, 200 + 220 + 220 + 220);
    // 2,200 x 1,500 € + 94,600 x 10.70 € + 1,324,400 x 5.30 € + 1,764,763 x 2 €, in cents.
    const std::int64_t sixPart = 330000000 + 101222000 + 701932000 + 352952600;
    // 1 x 2 M€ + 9 x 100,000 € + 220 x 1,000 € + 1,980 x 500 € + 9,460 x 50 € + 85,140 x 20 €
    // + 132,440 x 10 € + 1,191,960 x 5 € + 1,764,763 x 2.20 €.
    const std::int64_t ninePart = 200000000LL + 90000000 + 22000000 + 99000000 + 47300000 + 170280000 +
                                  132440000 + 595980000 + 388247860;
    const std::int64_t lastPart = 388247860;  // rank 9 only
    EXPECT_EQ(average.expectedTimesAll, sixPart + ninePart + lastPart);
    ASSERT_TRUE(average.Return());
    EXPECT_DOUBLE_EQ(*average.Return(),
                     static_cast<double>(sixPart + ninePart + lastPart) / (860.0 * 19068840));
    EXPECT_DOUBLE_EQ(*average.MeanPrice(), 860.0 / 4);
}

}  // namespace
