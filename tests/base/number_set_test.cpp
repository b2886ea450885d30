/*
 * Checks that NumberSet keeps numbers in order without duplicates, and that it converts to and
 * from an array of check boxes.
 */
#include "base/number_set.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(NumberSet, HoldsOneToSixtyTwoAndWalksThemAscending) {
    NumberSet set;
    // Ten inserts leave five numbers: the second 3 is a duplicate, and 0, 63, -1 and 64 lie
    // outside 1 to 62.
    for (int n : {49, 3, 1, 3, 0, 62, 63, -1, 64, 25}) set.Insert(n);
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 3, 25, 49, 62}));
    EXPECT_EQ(set.Count(), 5);
    EXPECT_FALSE(set.Insert(3));  // already there
    EXPECT_FALSE(set.Contains(0) || set.Contains(63) || set.Contains(-1) || set.Contains(64));
    set.Erase(3);
    set.Erase(63);  // no number: nothing happens
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 25, 49, 62}));
    // Bits 0 and 63 stand for no number.
    EXPECT_EQ(NumberSet::FromBits(~std::uint64_t{0}).Count(), kHighestAnyGame);
    EXPECT_TRUE(NumberSet::FromBits(1 | std::uint64_t{1} << 63).IsEmpty());
}

TEST(NumberSet, CheckBoxesInAndOut) {
    std::array<int, kLoto1976.numbers.highest> boxes{};
    // Box i stands for number i + 1, so ticking boxes 0, 6 and 48 gives 1, 7 and 49.
    boxes[0] = 1;
    boxes[6] = 2;  // a box of any value but 0 is ticked
    boxes[48] = -1;
    const NumberSet set = NumberSet::FromFlags(boxes);
    EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{1, 7, 49}));
    std::array<int, kLoto1976.numbers.highest> back;
    // Starting from 5, a box that ToFlags skipped would show up as neither 0 nor 1.
    back.fill(5);  // every box is written
    set.ToFlags(back);
    for (int n = kLoto1976.numbers.lowest; n <= kLoto1976.numbers.highest; ++n)
        EXPECT_EQ(back[static_cast<std::size_t>(n - 1)], set.Contains(n) ? 1 : 0) << n;
}
