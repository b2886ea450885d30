/*
 * Checks CDraw::CountMatches on hand-built records, without a file or a loader. The fixture makes
 * the number records, draws and grids, and the lists refer to shared records by address. One test
 * goes through fixed pairs of draw and grid; the other changes the lists between calls and expects
 * the count to follow.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "core/history/records.h"

namespace {

// Number records by value, plus records that share a number or lie outside 1..49.
class Matches : public ::testing::Test {
protected:
    // Gives the record for n and makes it on first use, so a draw and a grid that name the same
    // number point at one record.
    CNumberStat* N(int n) {
        for (CNumberStat& r : records)
            if (r.number == n) return &r;
        return &records.emplace_back(static_cast<std::int16_t>(n));
    }
    // The last number given becomes the complementary, because CountMatches goes by position in
    // the list and not by a mark on the number.
    CDraw* Draw(const std::vector<int>& numbers) {
        CDraw* d = &draws.emplace_back("20000705", &year);
        for (int n : numbers) d->numbers.Append(N(n));
        return d;
    }
    CNumberRefList Grid(const std::vector<int>& numbers) {
        CNumberRefList g;
        for (int n : numbers) g.Append(N(n));
        return g;
    }

    // Deques, because adding at the end leaves the addresses of earlier elements valid, and N and
    // Draw hand those out. The draws are declared last and so are destroyed before the year and
    // numbers they refer to.
    std::deque<CNumberStat> records;
    CDrawYear year{2000};
    std::deque<CDraw> draws;
};

}  // namespace

TEST_F(Matches, CountsMainNumbersOfTheGrid) {
    // Matches are counted by pairs: a draw with 12 twice among its main numbers and a grid of 12
    // 25 33 give 2 + 1 = 3. A short draw still loses its last number as the complementary, so 3 12
    // 25 against itself gives 2.
    struct Case {
        const char* what;
        std::vector<int> draw;  // six main numbers, then the complementary
        std::vector<int> grid;
        int matches;
    } cases[] = {
        {"the six mains", {3, 12, 25, 31, 40, 44, 7}, {3, 12, 25, 31, 40, 44}, 6},
        {"ten numbers holding the six",
         {3, 12, 25, 31, 40, 44, 7},
         {1, 3, 12, 20, 25, 31, 33, 40, 44, 49},
         6},
        {"complementary is no match", {3, 12, 25, 31, 40, 44, 7}, {3, 12, 25, 31, 33, 7}, 4},
        {"five and the complementary", {3, 12, 25, 31, 40, 44, 7}, {3, 12, 25, 31, 40, 7}, 5},
        {"two", {3, 12, 25, 31, 40, 44, 7}, {3, 12, 1, 2, 5, 6}, 2},
        {"none", {3, 12, 25, 31, 40, 44, 7}, {1, 2, 4, 5, 6, 8}, 0},
        // Every equal pair counts, as when a line names a number twice.
        {"number twice in the draw", {12, 12, 25, 31, 40, 44, 12}, {12, 25, 33}, 3},
        {"number twice in the grid", {12, 13, 25, 31, 40, 44, 7}, {12, 12, 25}, 3},
        {"records outside 1..49", {0, 63, 100, -1, 40, 44, 7}, {63, 100, -1, 0, 40}, 5},
        {"draw without its complementary", {3, 12, 25}, {3, 12, 25}, 2},
        {"complementary only", {3}, {3}, 0},
        {"no numbers", {}, {3, 12, 25}, 0},
        {"empty grid", {3, 12, 25, 31, 40, 44, 7}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDraw* d = Draw(c.draw);
        CNumberRefList grid = Grid(c.grid);
        // Reset for each case, so a pointer left by an earlier draw cannot pass for one written by
        // this call.
        const std::time_t* date = nullptr;
        EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), c.matches);
        // The date is written from three matches on, and left alone below.
        EXPECT_EQ(date, c.matches >= 3 ? &d->date : nullptr);
    }
}

TEST_F(Matches, FollowsChangesOfTheGridAndOfTheDraw) {
    CDraw* d = Draw({3, 12, 25, 31, 40, 44, 7});
    CNumberRefList grid = Grid({3, 12, 25});
    const std::time_t* date = nullptr;
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 3);

    grid.Append(N(31));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 4);
    grid.Remove(N(3));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 3);
    // The grid is now 12 25 31 12, and both entries of 12 pair with the one in the draw: four
    // matches from three different numbers.
    grid.Append(N(12));  // now twice
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 4);
    grid.RemoveAll();
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 0);
    // 40 and 44 are main numbers but 7 is the complementary, hence two.
    for (int n : {40, 44, 7}) grid.Append(N(n));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 2);
    // Replaces the content through Items() rather than Append or Remove; the next count must see
    // that as well.
    grid.Items() = {N(3), N(12), N(25), N(31), N(40), N(44)};
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 6);
    CNumberRefList copy = grid;
    // The copy has its own list, so removing 44 from it leaves the grid at six.
    copy.Remove(N(44));
    EXPECT_EQ(d->CountMatches(copy, date, kLoto1976.matchesCounted.lowest), 5);
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 6);

    // The draw's own list: a removed main number stops counting, the appended last one is
    // the complementary.
    EXPECT_TRUE(d->numbers.Remove(N(3)));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 5);  // 12 25 31 40 44, and 7 last
    d->numbers.Append(N(3));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest),
              5);  // 7 is a main number now, 3 the complementary
    // The grid holds 3 as well, but 3 is now last in the draw. The six matches are 12 25 31 40 44
    // and 7.
    grid.Append(N(7));
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 6);
    d->numbers.RemoveAll();
    EXPECT_EQ(d->CountMatches(grid, date, kLoto1976.matchesCounted.lowest), 0);
}
