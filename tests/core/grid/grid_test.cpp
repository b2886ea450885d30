/*
 * Checks two things: the text form of a set of ticked numbers, and the search of a draw history
 * for the draws that such a set matches. The GridText tests need no history and feed the formatter
 * and parser good, damaged and random text. The WinCheck tests first write history lines to a file
 * and load it, then turn ticked numbers into a list of the history's own records and compare the
 * match counts and dates with rows worked out by hand. The last ones check which numbers of recent
 * draws a user may ask for, which depends on how many draws were loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "core/grid/grid.h"
#include "core/pickers/random.h"
#include "support/test_support.h"

namespace {

// The limit's check, with the refused range in refusal.
bool LastDrawsLimit(const CHistory& history, long n, std::string& refusal) {
    const auto allowed = CheckLastDrawsLimit(history, n);
    // Empty when the limit is accepted, so a test can also check that no range was reported.
    refusal = allowed ? "" : RangeText(allowed.error());
    return allowed.has_value();
}

NumberSet Ticks(std::initializer_list<int> numbers) {
    NumberSet ticks;
    for (int n : numbers) ticks.Insert(n);
    return ticks;
}

// The parameter is a copy, so begin and end belong to the same object. The expected vectors are
// written in ascending order and rely on the set being walked that way.
std::vector<int> Ticked(NumberSet ticks) {
    return std::vector<int>(ticks.begin(), ticks.end());
}

// Every number of the 6/49 game.
const NumberSet kAll =
    NumberSet::FromBits(((std::uint64_t{1} << (kLoto1976.numbers.highest + 1)) - 1) & ~std::uint64_t{1});

// Oldest first. With the grid 1..6, 10..13: two draws with all six (the newest on 08/07),
// five plus the complementary, none with four, one with three, and a newest draw with none.
const std::vector<std::string> kDraws = {
    "2000XXX;20000705;1;1;2;3;4;5;6;7",       "2000XXX;20000708;1;6;5;4;3;2;1;8",
    "2000XXX;20000712;1;1;2;3;4;5;40;6",      "2000XXX;20000715;1;1;2;3;40;41;42;43",
    "2000XXX;20000719;1;40;41;42;43;44;45;1",
};

// Every test gets a new history, which has to be filled through Load before it is used.
class WinCheck : public ::testing::Test {
protected:
    // The lines take the same way in as a user's file: written to disk, named in the profile, then
    // read through it. ASSERT_TRUE returns without a value, so this has to stay void; a failure
    // there leaves only Load, and the test body still runs on.
    void Load(const std::vector<std::string>& lines) {
        // A date after the newest sample draw, which is of July 2000.
        env.clock.now = MakeDrawDate(2001, 3, 1);
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(lines)));
        ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    }
    // "count;date" for 3, 4, 5, 6 matches.
    std::vector<std::string> Rows(const GridMatchResult& result) {
        // A rank without a draw has no date and gives "0;". Two draws whose newest is of 8 July
        // 2000 give "2;08/07/2000".
        std::vector<std::string> rows;
        for (int m = 3; m <= 6; ++m) {
            const auto& rank = result.At(m);
            rows.push_back(std::to_string(rank.count) + ";" +
                           (rank.lastDate ? FormatDate(*rank.lastDate) : ""));
        }
        return rows;
    }
    TestServices env;
    CHistory history{kLoto1976};
};

}  // namespace

TEST(GridText, WritesTickedNumbersAscending) {
    EXPECT_EQ(FormatGridText(Ticks({49, 3, 31, 12, 25, 33})), "3;12;25;31;33;49");
    EXPECT_EQ(FormatGridText(NumberSet{}), "");
    // The array counts from 0 and the grid from 1, so odd[6] is the box of number 7.
    std::array<int, kLoto1976.numbers.highest> odd{};
    odd[6] = 2;  // a box of any value but 0 is ticked
    EXPECT_EQ(FormatGridText(NumberSet::FromFlags(odd)), "7");
}

TEST(GridText, RoundTrip) {
    // Sets of eleven numbers and of the whole grid are here because the text is not limited to the
    // six numbers of a draw.
    for (const NumberSet ticks : {NumberSet{}, Ticks({1}), Ticks({49}), Ticks({3, 12, 25, 31, 33, 49}),
                                  Ticks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), kAll}) {
        // Starting with everything ticked shows that parsing replaces the old set. With an empty
        // start, a parser that only added numbers would pass too.
        NumberSet back = kAll;
        EXPECT_EQ(ParseGridText(kLoto1976, FormatGridText(ticks), back),
                  static_cast<int>(Ticked(ticks).size()));
        EXPECT_EQ(back, ticks) << FormatGridText(ticks);
    }
}

TEST(GridText, DamagedTextKeepsTheNumbersItStillNames) {
    // Each piece between semicolons stands or falls alone. Blanks around a number and a leading
    // zero are accepted, but a sign, a letter, a blank inside, or a value outside 1..49 drops the
    // piece. A comma separates nothing, so "3,12,25" is one bad piece, and a repeated number
    // counts once.
    struct Case {
        const char* text;
        std::vector<int> ticked;
    } cases[] = {
        {"", {}},
        {"abc", {}},
        {"3;;12;", {3, 12}},
        {" 7 ;\t8\r\n", {7, 8}},
        {"0;50;-3;+4;4x;x4;4 4;07;49", {7, 49}},
        {"99999999999999999999999;12", {12}},
        {"3;3;3", {3}},
        {"3,12,25", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << '"');
        NumberSet ticks = kAll;  // whatever was ticked before goes
        EXPECT_EQ(ParseGridText(kLoto1976, c.text, ticks), static_cast<int>(c.ticked.size())) << c.text;
        EXPECT_EQ(Ticked(ticks), c.ticked) << c.text;
    }
    NumberSet ticks;  // a NUL is no digit
    // The explicit length of 4 keeps the NUL and what follows in view. Taken as a C string, the
    // text would end after the 5 and tick that instead of 6.
    EXPECT_EQ(ParseGridText(kLoto1976, std::string_view("5\0;6", 4), ticks), 1);
    EXPECT_EQ(Ticked(ticks), std::vector<int>{6});
}

TEST(GridText, RandomBytesNeverTickOutsideTheGrid) {
    CSharedRandom random;
    // The doubled semicolon makes separators more frequent. sizeof also counts the literal's own
    // terminator, so NUL can be drawn from two places.
    const char alphabet[] = "0123456789;; \t-+x\xC3\xA9\0";
    for (int i = 0; i < 20000; ++i) {
        std::string text(static_cast<std::size_t>(random.Next() % 40), ' ');
        for (char& c : text) c = alphabet[random.Next() % (sizeof alphabet)];
        NumberSet ticks = kAll;
        int ticked = ParseGridText(kLoto1976, text, ticks);
        for (int n : ticks) ASSERT_TRUE(kLoto1976.IsNumber(n)) << text;
        ASSERT_EQ(ticked, ticks.Count()) << text;
    }
}

TEST_F(WinCheck, GridListHoldsTheTickedRecordsAscending) {
    Load({});
    // With the history's list turned round, an ascending result cannot simply be copied from the
    // order of that list.
    std::reverse(history.numberList.Items().begin(), history.numberList.Items().end());
    CNumberRefList grid = BuildGridList(history, Ticks({33, 3, 49, 12}));
    // These are pointers, so the comparison also demands the history's own records and not equal
    // copies.
    std::vector<CNumberStat*> expected{history.FindNumber(3), history.FindNumber(12), history.FindNumber(33),
                                       history.FindNumber(49)};
    EXPECT_EQ(grid.Items(), expected);
    EXPECT_TRUE(BuildGridList(history, NumberSet{}).IsEmpty());
}

TEST_F(WinCheck, CountMatchesLooksAtTheSixMainNumbersOnly) {
    // The main numbers are 3, 12, 25, 31, 40 and 44, and 7 is the complementary. The first grid
    // holds four of them and the 7, and must give 4, not 5.
    Load({"2000XXX;20000705;1;3;12;25;31;40;44;7"});
    const CDraw& draw = *history.drawList.First();
    // Its address is the marker here, not its value: the date pointer must still point to it when
    // the draw has too few matches.
    const std::time_t untouched = 0;
    struct Case {
        std::initializer_list<int> grid;
        int matches;
    } cases[] = {{{3, 12, 25, 31, 33, 7}, 4},
                 {{3, 12, 25, 31, 40, 44}, 6},
                 {{3, 12, 7, 8, 9, 10}, 2},
                 {{1, 2, 5, 6, 8, 7}, 0},
                 {{3, 12, 25, 1, 2, 7, 8, 9, 10, 11}, 3},
                 {{}, 0}};
    for (const Case& c : cases) {
        const std::time_t* date = &untouched;
        EXPECT_EQ(
            draw.CountMatches(BuildGridList(history, Ticks(c.grid)), date, kLoto1976.matchesCounted.lowest),
            c.matches);
        // Compares addresses. From three matches on, the pointer is moved to the draw's own date;
        // with two it stays where it was.
        EXPECT_EQ(date, c.matches >= 3 ? &draw.date : &untouched);
    }
}

TEST_F(WinCheck, CountsEachDrawOnceWithTheNewestDates) {
    Load(kDraws);
    CNumberRefList grid = BuildGridList(history, Ticks({1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
    // A draw counts only under its highest rank: the two with all six numbers add nothing to the
    // rows for 3, 4 and 5.
    const std::vector<std::string> all = {"1;15/07/2000", "0;", "1;12/07/2000", "2;08/07/2000"};
    EXPECT_EQ(Rows(CheckGrid(history, grid, history.drawCount)), all);
    // A limit beyond the five loaded draws means all of them.
    EXPECT_EQ(Rows(CheckGrid(history, grid, 1000)), all);
    // The newest two are 19/07, whose only ticked number is its complementary 1, and 15/07, which
    // has 1, 2 and 3.
    EXPECT_EQ(Rows(CheckGrid(history, grid, 2)),
              (std::vector<std::string>{"1;15/07/2000", "0;", "0;", "0;"}));
    const std::vector<std::string> none = {"0;", "0;", "0;", "0;"};
    EXPECT_EQ(Rows(CheckGrid(history, grid, 1)), none);
    EXPECT_EQ(Rows(CheckGrid(history, grid, 0)), none);
}

TEST_F(WinCheck, NewestDateWhateverTheFileOrder) {
    // The draws of kDraws with an older draw of six typed in at the end.
    std::vector<std::string> lines = kDraws;
    // The oldest draw is now the last line. The count of six rises from 2 to 3, but the date must
    // stay 08/07/2000; going by file order would give 06/01/1999.
    lines.push_back("1999XXX;19990106;1;1;2;3;4;5;6;9");
    Load(lines);
    CNumberRefList grid = BuildGridList(history, Ticks({1, 2, 3, 4, 5, 6, 10, 11, 12, 13}));
    EXPECT_EQ(Rows(CheckGrid(history, grid, history.drawCount)),
              (std::vector<std::string>{"1;15/07/2000", "0;", "1;12/07/2000", "3;08/07/2000"}));
}

TEST_F(WinCheck, EmptyHistoryGivesFourZeroRows) {
    Load({});
    EXPECT_EQ(Rows(CheckGrid(history, BuildGridList(history, Ticks({1, 2, 3, 4, 5, 6})), history.drawCount)),
              (std::vector<std::string>{"0;", "0;", "0;", "0;"}));
    std::string refusal;
    // With no draws the upper bound is 0, below the lower one, so even 1 is refused.
    EXPECT_FALSE(LastDrawsLimit(history, 1, refusal));
    EXPECT_EQ(refusal, "1..0");
}

TEST_F(WinCheck, LastDrawsLimitBounds) {
    Load(kDraws);
    for (long n : {1L, 5L}) {
        std::string refusal;
        EXPECT_TRUE(LastDrawsLimit(history, n, refusal)) << n;
        EXPECT_EQ(refusal, "");
    }
    // 4294967297 is 2^32 + 1. Cut down to 32 bits it would become 1 and pass, so the check has to
    // be made on the full long.
    for (long n : {0L, -1L, 6L, 4294967297L}) {
        std::string refusal;
        EXPECT_FALSE(LastDrawsLimit(history, n, refusal)) << n;
        EXPECT_EQ(refusal, "1..5");
    }
}
