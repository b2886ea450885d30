/*
 * Runs LoadProfileHistory on small history files written into a test directory, then checks the
 * records it builds. A test sets the clock and profile first, since the loader takes the last
 * year, the file name and the option to leave out two draws from them, then loads and walks the
 * lists of draws, years and numbers. Those lists point at one another, so many checks compare
 * record addresses or add up links, seven for a loaded draw. Other tests cover line ends, lines
 * that are no draws, failure to open, reloading, and a game with other ranges.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/grid/grid.h"
#include "core/history/history.h"
#include "support/test_support.h"

namespace {

// Ten fields parted by semicolons: the second is the date as year, month and day, the fourth to
// ninth are the main numbers and the tenth is the complementary. This one reads as 05/07/2000 with
// 3 8 17 22 30 41 and 9.
const std::string kLine1 = "2000XXX;20000705;2;3;8;17;22;30;41;9";
const std::string kLine2 = "2000XXX;20000708;1;41;3;22;8;30;17;5";
const std::string kLine3 = "2000XXX;20000712;1;1;2;3;4;5;6;7";

// Tests write to env.profile and load through App().profile, so env has to stand behind App()
// while they run. It is declared before history, hence built first and destroyed last.
class Loader : public ::testing::Test {
protected:
    // Writes the history file and points GENERAL/SOURCE at it.
    std::string UseHistory(const std::string& content) {
        // The name is the same on each call, so a test that loops over cases replaces the content
        // of the case before.
        std::string path = env.dir.Write("loto.txt", content);
        env.profile.WriteProfileString("GENERAL", "SOURCE", path);
        return path;
    }
    std::vector<std::string> DateTexts() const { return DateTextsOf(history); }
    // Static and given its holder, because the looping tests load into a local CHistory rather
    // than the fixture's. The texts come in drawList order, which lets a test check order and
    // content in one comparison.
    static std::vector<std::string> DateTextsOf(const CHistory& h) {
        std::vector<std::string> out;
        for (const CDraw* d : h.drawList) out.push_back(d->dateText());
        return out;
    }
    TestServices env;
    CHistory history{kLoto1976};
};

}  // namespace

TEST_F(Loader, LinksEveryDrawToItsYearAndSevenNumbers) {
    // The year list runs from the game's first year to the clock's, both included: 1976 to 2001 is
    // a span of 25 but 26 records. Without a fixed clock these figures would change with the day
    // of the run.
    env.clock.now = NoonOf(2001, 3, 1);
    UseHistory(HistoryText({kLine1, "2000XXX;20000708;1;12;12;25;31;40;44;12"}));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));

    EXPECT_EQ(history.currentYear, 2001);
    EXPECT_EQ(history.yearSpan, 25);
    EXPECT_EQ(history.yearList.Count(), 26u);
    EXPECT_EQ(history.yearList.First()->year, 1976);
    EXPECT_EQ(history.yearList.Last()->year, 2001);
    EXPECT_EQ(history.numberList.Count(), 49u);
    EXPECT_EQ(history.drawCount, 2);

    const CDraw* draw = history.drawList.First();
    EXPECT_EQ(draw->dateText(), "05/07/2000");
    EXPECT_EQ(draw->numbersText(), "3 - 8 - 17 - 22 - 30 - 41");
    EXPECT_EQ(draw->complementaryText(), "9");
    // The complementary is linked with the six main numbers and stands last, so Last() is 9 here
    // while numbersText() leaves it out.
    ASSERT_EQ(draw->numbers.Count(), 7u);
    EXPECT_EQ(draw->numbers.At(0)->number, 3);
    EXPECT_EQ(draw->numbers.Last()->number, 9);
    EXPECT_EQ(draw->yearRecord->year, 2000);
    EXPECT_EQ(history.FindYear(2000)->draws.Count(), 2u);
    EXPECT_EQ(history.FindNumber(9)->draws.First(), draw);

    // A number written twice on a line is linked twice.
    const CDraw* twice = history.drawList.Last();
    // Number 12 stands twice among the main numbers and once as the complementary, which makes
    // three links from a single draw.
    EXPECT_EQ(history.FindNumber(12)->draws.Count(), 3u);
    EXPECT_EQ(twice->numbers.At(0), twice->numbers.At(1));

    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), env.dir.File("loto.txt"));
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(Loader, HeaderOnlyLoadsNoDraw) {
    UseHistory("TIRAGES\r\n");
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 0);
    for (CNumberStat* n : history.numberList) {
        // count and lastDate are worked out from the linked draws by these two calls, so both must
        // run before the fields are read. With no draw they give zero and a null pointer.
        n->RefreshCount();
        n->RefreshLastDate();
        EXPECT_EQ(n->count, 0);
        EXPECT_EQ(n->lastDate, nullptr);
    }
}

TEST_F(Loader, EmptyFileLoadsNoDraw) {
    UseHistory("");
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 0);
}

// CR LF, LF and a lone CR each end a line, even mixed in one file, and the end of the file closes
// a last line that has no break.
TEST_F(Loader, LineEndsAndMissingLastBreak) {
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"CR LF", "H\r\n" + kLine1 + "\r\n" + kLine2 + "\r\n"},
        {"LF", "H\n" + kLine1 + "\n" + kLine2 + "\n"},
        {"no final break", "H\r\n" + kLine1 + "\r\n" + kLine2},
        {"lone CR", "H\r" + kLine1 + "\r" + kLine2 + "\r"},
        {"lone CR, no final break", "H\r" + kLine1 + "\r" + kLine2},
        {"mixed", "H\r" + kLine1 + "\n" + kLine2 + "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh holder for each case, so that no record of the case before can count towards
        // this one.
        CHistory h{kLoto1976};
        UseHistory(c.content);
        ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
        EXPECT_EQ(h.drawCount, 2);
        // The complementary is the last field of the line, so a CR left on it or a lost last line
        // would show here.
        EXPECT_EQ(h.drawList.Last()->complementaryText(), "5");
        EXPECT_EQ(h.drawList.Last()->dateText(), "08/07/2000");
    }
}

// The two draws left out are the last two valid ones, whatever lines stand between or after them.
// In the last case the valid draws are kLine1, kLine2 and kLine3; the blank and bad lines do not
// count, so one draw stays.
TEST_F(Loader, IgnoreLastTwoLeavesOutTheLastTwoDraws) {
    const std::string kLine4 = "2000XXX;20000715;1;1;2;3;4;5;6;7",
                      kLine5 = "2000XXX;20000719;1;1;2;3;4;5;6;7";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int loaded;
    } cases[] = {
        {"five draws", {kLine1, kLine2, kLine3, kLine4, kLine5}, 3},
        {"three draws", {kLine1, kLine2, kLine3}, 1},
        {"two draws", {kLine1, kLine2}, 0},
        {"one draw", {kLine1}, 0},
        {"no draw", {}, 0},
        {"a blank line at the end", {kLine1, kLine2, kLine3, kLine4, kLine5, ""}, 3},
        {"two blank lines at the end", {kLine1, kLine2, kLine3, kLine4, kLine5, "", ""}, 3},
        {"a bad line between the last two", {kLine1, kLine2, kLine3, kLine4, "bad", kLine5}, 3},
        {"three draws and two bad lines", {kLine1, kLine2, "", kLine3, "bad"}, 1},
    };
    // With false as the last argument of the load, the option is read from the profile into
    // ignoreLastTwo, which is checked after the load.
    env.profile.WriteProfileInt("GAME", "IGNORE", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHistory h{kLoto1976};
        UseHistory(HistoryText(c.lines));
        ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
        EXPECT_EQ(h.ignoreLastTwo, 1);
        EXPECT_EQ(h.drawCount, c.loaded);
        // The draws left out are in no list.
        std::size_t links = 0, inYears = 0;
        // Counting links from the number and year side shows a left-out draw that is gone from
        // drawList but still referenced elsewhere: three loaded draws must give 21 number links
        // and 3 year links.
        for (const CNumberStat* n : h.numberList) links += n->draws.Count();
        for (const CDrawYear* y : h.yearList) inYears += y->draws.Count();
        EXPECT_EQ(links, 7u * static_cast<std::size_t>(c.loaded));
        EXPECT_EQ(inYears, static_cast<std::size_t>(c.loaded));
        if (c.loaded) {
            EXPECT_EQ(h.drawList.Last()->dateText(), c.loaded == 3 ? "12/07/2000" : "05/07/2000");
        }
    }
}

// A number's draws are the draws of drawList that hold it, once per time they hold it, in
// history order, whether asked for their ends, walked or copied; a year's are those of its
// dates, in a file in date order or not; left-out draws are in none.
TEST_F(Loader, ANumbersAndAYearsDrawsAreTheDrawsThatHoldThem) {
    env.profile.WriteProfileInt("GAME", "IGNORE", 1);
    UseHistory(
        HistoryText({kLine1, "2000XXX;20000708;1;12;12;25;31;40;44;12", "1999XXX;19990105;1;1;2;3;4;5;6;7",
                     kLine2, kLine3, "bad", "2000XXX;20000715;1;12;3;4;5;6;7;12", kLine1}));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    // Seven of the eight lines are valid. Leaving out the last two, 15/07/2000 and the repeated
    // kLine1, gives five draws. The 1999 draw stays third, as the file has it, and is not sorted
    // to the front.
    ASSERT_EQ(history.drawCount, 5);
    for (const CDrawYear* y : history.yearList) {
        SCOPED_TRACE(y->year);
        // The expected list is rebuilt from the draws' own yearRecord, so the two directions of
        // the link are checked against each other. A year without draws must give a null Last()
        // and an empty walk.
        std::vector<const CDraw*> expected;
        for (const CDraw* d : history.drawList)
            if (d->yearRecord == y) expected.push_back(d);
        EXPECT_EQ(y->draws.Count(), expected.size());
        EXPECT_EQ(y->draws.Last(), expected.empty() ? nullptr : expected.back());
        EXPECT_EQ(std::vector<const CDraw*>(y->draws.begin(), y->draws.end()), expected);
        // The same draws are read by index through Items() and then from a copied record, since
        // these are separate ways into the list and must agree with the iterators.
        const auto items = y->draws.Items();
        std::vector<const CDraw*> viewed;
        for (std::size_t i = 0; i < items.size(); ++i) viewed.push_back(items[i]);
        EXPECT_EQ(viewed, expected);
        const CDrawYear copy(*y);
        EXPECT_EQ(std::vector<const CDraw*>(copy.draws.begin(), copy.draws.end()), expected);
    }
    for (const CNumberStat* n : history.numberList) {
        SCOPED_TRACE(n->number);
        // A draw is pushed once for each place where it holds the number, so the 12 12 … 12 draw
        // is expected three times in a row for number 12.
        std::vector<const CDraw*> expected;
        for (const CDraw* d : history.drawList)
            for (const CNumberStat* held : d->numbers)
                if (held == n) expected.push_back(d);
        // The ends first (before any walk), then the walk, then the ends again.
        EXPECT_EQ(n->draws.Count(), expected.size());
        EXPECT_EQ(n->draws.First(), expected.empty() ? nullptr : expected.front());
        EXPECT_EQ(n->draws.Last(), expected.empty() ? nullptr : expected.back());
        EXPECT_EQ(std::vector<const CDraw*>(n->draws.begin(), n->draws.end()), expected);
        EXPECT_EQ(n->draws.Last(), expected.empty() ? nullptr : expected.back());
        const CNumberStat copy(*n);
        EXPECT_EQ(std::vector<const CDraw*>(copy.draws.begin(), copy.draws.end()), expected);
    }
    CNumberStat* twelve = history.FindNumber(12);
    EXPECT_EQ(twelve->draws.Count(), 3u);

    // Changed by hand, a list keeps its own references.
    CDraw* first = history.drawList.First();
    // The first draw does not hold 12, so the appended reference is its only one in this list.
    // Remove therefore takes the count from 4 back to 3 and the last draw is again the one that
    // holds 12.
    twelve->draws.Append(first);
    EXPECT_EQ(twelve->draws.Count(), 4u);
    EXPECT_EQ(twelve->draws.Last(), first);
    EXPECT_TRUE(twelve->draws.Remove(first));
    EXPECT_EQ(twelve->draws.Count(), 3u);
    EXPECT_EQ(twelve->draws.Last(), history.drawList.At(1));
    CDrawYear* y1999 = history.FindYear(1999);
    // The appended draw belongs to 2000. Append does not check the year; it adds the reference
    // after the 1999 draw already there.
    y1999->draws.Append(first);
    EXPECT_EQ(y1999->draws.Count(), 2u);
    EXPECT_EQ(y1999->draws.First(), history.drawList.At(2));
    EXPECT_EQ(y1999->draws.Last(), first);
}

TEST_F(Loader, ReloadTakesTheOptionFromTheMemberNotTheProfile) {
    env.profile.WriteProfileInt("GAME", "IGNORE", 1);
    UseHistory(HistoryText({kLine1, kLine2, kLine3}));
    // The profile says 1 and the member 0. With true as the last argument the member wins, so all
    // three draws load; going by the profile would leave one.
    history.ignoreLastTwo = 0;
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, true));
    EXPECT_EQ(history.drawCount, 3);
    EXPECT_EQ(history.ignoreLastTwo, 0);
}

TEST_F(Loader, FieldsAfterTheTenthJoinTheNumbers) {
    UseHistory(HistoryText({kLine1 + ";", kLine2 + ";99;x"}));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    const CDraw* trailing = history.drawList.First();
    EXPECT_EQ(trailing->numbersText(), "3 - 8 - 17 - 22 - 30 - 41 - 9");
    EXPECT_EQ(trailing->complementaryText(), "");
    EXPECT_EQ(trailing->numbers.Count(), 7u);
    EXPECT_EQ(trailing->numbers.Last()->number, 9);
    EXPECT_EQ(history.drawList.Last()->numbers.Last()->number, 5);
}

TEST_F(Loader, LinesThatAreNotDrawsAreSkippedAndCounted) {
    // Fixes the last accepted year at 2001, which is what makes the 2002 line a bad one.
    env.clock.now = NoonOf(2001, 6, 1);
    struct Case {
        const char* why;
        std::string line;
    } bad[] = {
        {"nine fields", "2000XXX;20000705;2;3;8;17;22;30;41"},
        {"empty line", ""},
        {"year before 1976", "1975XXX;19750705;1;3;8;17;22;30;41;9"},
        {"year after the clock's", "2002XXX;20020105;1;3;8;17;22;30;41;9"},
        {"number 0", "2000XXX;20000705;1;0;8;17;22;30;41;9"},
        {"number 50", "2000XXX;20000705;1;3;8;17;22;30;41;50"},
        {"the lowest int", "2000XXX;20000705;1;3;8;17;22;30;41;-2147483648"},
        {"letters in the date", "2000XXX;2000AB05;1;3;8;17;22;30;41;9"},
        {"month 13", "2000XXX;20001305;1;3;8;17;22;30;41;9"},
        {"31 February", "2000XXX;20000231;1;3;8;17;22;30;41;9"},
        {"30 February", "2000XXX;20000230;1;3;8;17;22;30;41;9"},
        {"29 February of a common year", "2001XXX;20010229;1;3;8;17;22;30;41;9"},
        {"31 April", "2000XXX;20000431;1;3;8;17;22;30;41;9"},
        {"31 November", "2000XXX;20001131;1;3;8;17;22;30;41;9"},
        {"longer than 4096 bytes", std::string(4100, 'L') + ";20000705;2;3;8;17;22;30;41;9"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.why);
        CHistory h{kLoto1976};
        UseHistory(HistoryText({kLine1, c.line, kLine2}));
        ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
        EXPECT_EQ(h.drawCount, 2);
        EXPECT_EQ(h.skippedLines, 1);
        EXPECT_EQ(h.firstSkippedLine, 3);
        for (const CDraw* d : h.drawList) EXPECT_EQ(d->numbers.Count(), 7u);
        EXPECT_EQ(DateTextsOf(h), (std::vector<std::string>{"05/07/2000", "08/07/2000"}));
    }
    // Days that exist at the ends of months and of leap years are draws.
    CHistory h{kLoto1976};
    UseHistory(HistoryText({"2000XXX;20000229;1;3;8;17;22;30;41;9", "2000XXX;20000430;1;3;8;17;22;30;41;9",
                            "2000XXX;20001231;1;3;8;17;22;30;41;9", "1984XXX;19840229;1;3;8;17;22;30;41;9"}));
    ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
    // The 1984 draw comes last because drawList keeps the order of the file and does not sort by
    // date.
    EXPECT_EQ(DateTextsOf(h),
              (std::vector<std::string>{"29/02/2000", "30/04/2000", "31/12/2000", "29/02/1984"}));
    EXPECT_EQ(h.skippedLines, 0);
}

// Numbers are linked by value but shown as written: "017" links to the record of 17 and still
// prints as 017, and the blank before 8 stays in the text.
TEST_F(Loader, LeadingZerosAndBlanksInNumbers) {
    UseHistory(HistoryText({"2000XXX;20000705;2;03; 8;017;22;30;41;09"}));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    const CDraw* draw = history.drawList.First();
    EXPECT_EQ(draw->numbers.At(0)->number, 3);
    EXPECT_EQ(draw->numbers.At(1)->number, 8);
    EXPECT_EQ(draw->numbersText(), "03 -  8 - 017 - 22 - 30 - 41");
    EXPECT_EQ(draw->complementaryText(), "09");
    // The texts are the record's: a copy has them, and keeps them when the draw is gone.
    auto copy = std::make_unique<CDraw>(*draw);
    // After this only the texts of the copy are read, because the number records it was linked to
    // are no longer in the history.
    history.DeleteRecords();
    EXPECT_EQ(copy->numbersText(), "03 -  8 - 017 - 22 - 30 - 41");
    EXPECT_EQ(copy->complementaryText(), "09");
    CDraw plain(*copy);
    // Assignment must replace the texts too; a draw built from a date alone has none.
    plain = CDraw("20000705", nullptr);
    EXPECT_EQ(plain.numbersText(), "");
}

// The failure names the file (message 102 in the window: ui/res/error_words_test.cpp).
TEST_F(Loader, MissingFileFailsAndKeepsEmptyRecords) {
    // With no SOURCE in the profile the loader falls back on the relative name "loto". Moving to
    // the test directory, where none was written, keeps a file of that name elsewhere from being
    // opened.
    ScopedCwd cwd(env.dir.path());
    const LoadResult loaded = LoadProfileHistory(history, *App().profile, false);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().kind, LoadFailure::CannotOpen);
    EXPECT_EQ(loaded.error().file, "loto");
    EXPECT_TRUE(NoneShown(env.messages));
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // The year and number records are there even though the load failed. The clock was not set, so
    // the list must reach the current local year; in 2024 that would be 49 records.
    EXPECT_EQ(history.yearList.Count(), static_cast<std::size_t>(tm.tm_year + 1900 - 1976 + 1));
    EXPECT_EQ(history.numberList.Count(), 49u);
    EXPECT_TRUE(history.drawList.IsEmpty());
    EXPECT_EQ(history.drawCount, 0);
    // A default name that could not be opened is not stored, so the profile still gives the
    // caller's fallback.
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE", "unset"), "unset");
}

TEST_F(Loader, FirstLaunchLoadsLotoFromTheWorkingDirectoryAndStoresTheName) {
    env.dir.Write("loto", HistoryText({kLine1}));
    ScopedCwd cwd(env.dir.path());
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 1);
    // The name is stored as it was used, relative to the working directory, and not as a full
    // path.
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), "loto");
}

TEST_F(Loader, DeleteRecordsEmptiesEveryList) {
    UseHistory(HistoryText({kLine1, kLine2}));
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    history.DeleteRecords();
    EXPECT_TRUE(history.drawList.IsEmpty());
    EXPECT_TRUE(history.yearList.IsEmpty());
    EXPECT_TRUE(history.numberList.IsEmpty());
    // The loader can run again on the emptied holder.
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, true));
    EXPECT_EQ(history.drawList.Count(), 2u);
}

TEST_F(Loader, RealHistory) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", RealHistoryPath());
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 4858);
    EXPECT_EQ(history.skippedLines, 0);
    EXPECT_EQ(history.drawList.First()->dateText(), "19/05/1976");
    EXPECT_EQ(history.drawList.Last()->dateText(), "04/10/2008");
    EXPECT_EQ(history.drawList.Last()->numbersText(), "33 - 32 - 42 - 16 - 15 - 49");
    EXPECT_EQ(history.drawList.Last()->complementaryText(), "37");
    std::size_t links = 0;
    for (const CNumberStat* n : history.numberList) links += n->draws.Count();
    // Seven links for each of the 4858 draws, 34006 in all; a number dropped or linked once too
    // often anywhere in the file would change the sum.
    EXPECT_EQ(links, 7u * 4858u);
    std::size_t inYears = 0;
    for (const CDrawYear* y : history.yearList) inYears += y->draws.Count();
    EXPECT_EQ(inYears, 4858u);
}

// The loader and the win check take their figures from the game they are given: another range,
// first year and rows than the 6/49 game's.
TEST_F(Loader, FollowsTheGameItIsGiven) {
    // Starts from the 6/49 game and changes just the figures under test, so a limit still taken
    // from kLoto1976 gives a wrong count below.
    static constexpr Game kSmaller = [] {
        Game game = kLoto1976;
        game.numbers = {1, 45};
        game.extra.range = {1, 45};
        game.firstDraw = {1, 1, 1990};
        game.matchesCounted = {2, 6};
        return game;
    }();
    env.clock.now = NoonOf(2001, 3, 1);
    // The 1989 line and the one with 46 would both be valid in the 6/49 game. The last line ends
    // in 45, the highest number allowed here, and must load.
    UseHistory(HistoryText({"1989XXX;19890705;1;1;2;3;4;5;6;7", "2000XXX;20000705;1;3;8;17;22;30;41;46",
                            kLine1, "2000XXX;20000708;1;3;8;1;2;4;5;45"}));
    CHistory h{kSmaller};
    ASSERT_TRUE(LoadProfileHistory(h, *App().profile, false));
    EXPECT_EQ(h.drawCount, 2);
    EXPECT_EQ(h.skippedLines, 2) << "a draw before 1990 and the number 46";
    EXPECT_EQ(h.firstSkippedLine, 2);
    EXPECT_EQ(h.numberList.Count(), 45u);
    EXPECT_EQ(h.yearList.First()->year, 1990);
    EXPECT_EQ(h.yearSpan, 2001 - 1990);
    EXPECT_EQ(h.FindNumber(46), nullptr);

    // Bits 1 to 5 are set, so the grid is 1 2 3 4 5. The result has one rank for each match count
    // from 2 to 6, which makes five.
    const GridMatchResult check = CheckGrid(h, BuildGridList(h, NumberSet::FromBits(0b111110)), h.drawCount);
    EXPECT_EQ(check.matches, (NumberRange{2, 6}));
    ASSERT_EQ(check.ranks.size(), 5u);
    EXPECT_EQ(check.At(5).count, 1) << "1 2 3 4 5 in the second draw";
    for (int m : {2, 3, 4, 6}) EXPECT_EQ(check.At(m).count, 0) << m;  // the first has 3 only
}
