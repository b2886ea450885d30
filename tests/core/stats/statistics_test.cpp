/*
 * Checks the totals and the period statistics of the 49 numbers, from loading a small history to
 * the sorted lists and summary texts. Each period function walks a range of draws, writes its
 * counts and dates into the history's own number records and fills a result list that refers to
 * them. One set of period fields therefore serves all periods, and each computation replaces the
 * last one's values. The tests lean on this by running periods in a row and looking for leftovers.
 * Last dates are pointers into draws, so comparing them tells which draw was chosen, even between
 * draws of one day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "core/stats/statistics.h"
#include "support/test_support.h"

namespace {

// The three periods, with the refused range in refusal.
bool LastDraws(const CHistory& history, int n, CNumberRefList& result, std::string& refusal) {
    // The result holds either a value or the refused range; the text is emptied on success so that
    // a refusal from an earlier call cannot linger.
    const PeriodResult computed = ComputePeriodLastDraws(history, n, result);
    refusal = computed ? "" : RangeText(computed.error());
    return computed.has_value();
}
bool LastYears(const CHistory& history, int n, CNumberRefList& result, std::string& refusal) {
    const PeriodResult computed = ComputePeriodLastYears(history, n, result);
    refusal = computed ? "" : RangeText(computed.error());
    return computed.has_value();
}
bool OneYear(const CHistory& history, int year, CNumberRefList& result, std::string& refusal) {
    const PeriodResult computed = ComputePeriodOneYear(history, year, result);
    refusal = computed ? "" : RangeText(computed.error());
    return computed.has_value();
}

// 10 and 15 come out twice, and numbers such as 8, 9 and 17 never do. The four dates ascend, and
// 1976 and 1977 hold one draw each, which lets a period start just after either.
const std::vector<std::string> kLines = {
    "1976XXX;19760519;1;31;15;33;27;36;48;34",  //
    "1977XXX;19770105;1;1;2;3;4;5;6;7",         //
    "2000XXX;20000705;1;10;11;12;13;14;15;16",  //
    "2000XXX;20000708;1;10;20;21;22;23;24;25",  // 25 only as the complementary
};

class Statistics : public ::testing::Test {
protected:
    void Load(const std::vector<std::string>& lines) {
        // The clock is set before loading because the year periods run up to the current year:
        // 2001 less 1976 gives the span of 25 the tests expect.
        env.clock.now = MakeDrawDate(2001, 3, 1);  // 2001 has no draw yet
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(lines)));
        ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    }
    // "count;date" of number n's period statistics.
    std::string Period(int n) const {
        // n must lie in 1..49, as FindNumber gives null for other numbers and the record is used
        // unchecked. The text shows the last period computed, whichever it was.
        const CNumberStat* s = history.FindNumber(static_cast<std::int16_t>(n));
        return std::to_string(s->periodCount) + ";" +
               (s->periodLastDate ? FormatDate(*s->periodLastDate) : "");
    }
    std::vector<int> Numbers(const CNumberRefList& list) const {
        std::vector<int> out;
        for (const CNumberStat* s : list) out.push_back(s->number);
        return out;
    }
    void ExpectAllZero(const CNumberRefList& result) const {
        // A period without draws still lists all 49 numbers, so the size is checked before the
        // zeros; an empty list would pass the loop unseen.
        ASSERT_EQ(result.Count(), 49u);
        for (const CNumberStat* s : result) {
            EXPECT_EQ(s->periodCount, 0) << s->number;
            EXPECT_EQ(s->periodLastDate, nullptr) << s->number;
        }
    }
    std::vector<int> OneToFortyNine() const {
        std::vector<int> all(49);
        std::iota(all.begin(), all.end(), 1);
        return all;
    }
    TestServices env;
    // Members are destroyed in reverse order, so the result list goes before the history whose
    // records it refers to.
    CHistory history{kLoto1976};
    CNumberRefList result;
    std::string refusal;
};

}  // namespace

TEST_F(Statistics, LastYearsNeverReachesTheFirstYear) {
    Load(kLines);
    ASSERT_EQ(history.yearSpan, 25);
    // Twenty-five years back from 2001 are 1977 to 2001, so the draw of 1977 counts and that of
    // 1976 does not.
    ASSERT_TRUE(LastYears(history, 25, result, refusal));
    EXPECT_EQ(Numbers(result), OneToFortyNine());
    EXPECT_EQ(Period(1), "1;05/01/1977");
    EXPECT_EQ(Period(31), "0;");  // drawn in 1976 only
    EXPECT_EQ(Period(10), "2;08/07/2000");

    // One year less starts at 1978 and drops the draw of 1977; the count of 1 must fall back to 0
    // although the call before had set it.
    ASSERT_TRUE(LastYears(history, 24, result, refusal));
    EXPECT_EQ(Period(1), "0;");
    EXPECT_EQ(Period(10), "2;08/07/2000");

    for (int n : {0, 26, -1}) {
        // An entry is put in first, so the empty list below proves that a refusal clears the
        // result and not merely that nothing was added.
        result.Append(history.FindNumber(1));
        EXPECT_FALSE(LastYears(history, n, result, refusal)) << n;
        EXPECT_EQ(refusal, "1..25");
        EXPECT_TRUE(result.IsEmpty());
    }
}

TEST_F(Statistics, CurrentYearWithoutDrawsGivesFortyNineZeros) {
    Load(kLines);
    // Without this call the records would hold zeros anyway, and the test could not tell clearing
    // from doing nothing.
    ASSERT_TRUE(LastYears(history, 25, result, refusal));  // leaves counts behind
    ASSERT_TRUE(LastYears(history, 1, result, refusal));
    ExpectAllZero(result);
    ASSERT_TRUE(OneYear(history, 2001, result, refusal));
    ExpectAllZero(result);
}

TEST_F(Statistics, OneYear) {
    Load(kLines);
    ASSERT_TRUE(OneYear(history, 2000, result, refusal));
    EXPECT_EQ(Numbers(result), OneToFortyNine());
    EXPECT_EQ(Period(10), "2;08/07/2000");
    EXPECT_EQ(Period(16), "1;05/07/2000");
    EXPECT_EQ(Period(25), "1;08/07/2000");  // the complementary number counts
    EXPECT_EQ(Period(1), "0;");
    ASSERT_TRUE(OneYear(history, 1976, result, refusal));
    EXPECT_EQ(Period(31), "1;19/05/1976");
    // 67512 is 1976 in 16 bits.
    for (int year : {1975, 2002, 0, 67512}) {
        EXPECT_FALSE(OneYear(history, year, result, refusal)) << year;
        EXPECT_EQ(refusal, "1976..2001");
        EXPECT_TRUE(result.IsEmpty());
    }
}

TEST_F(Statistics, LastDraws) {
    Load(kLines);
    ASSERT_TRUE(LastDraws(history, 1, result, refusal));
    EXPECT_EQ(Period(10), "1;08/07/2000");
    EXPECT_EQ(Period(25), "1;08/07/2000");
    EXPECT_EQ(Period(11), "0;");

    // The whole history: the totals, with the records in number order whatever numberList's.
    std::reverse(history.numberList.Items().begin(), history.numberList.Items().end());
    // The totals are refreshed first because the loop below compares them with the period fields
    // of the same records.
    RefreshTotals(history.numberList);
    ASSERT_TRUE(LastDraws(history, history.drawCount, result, refusal));
    EXPECT_EQ(Numbers(result), OneToFortyNine());
    for (const CNumberStat* s : result) {
        EXPECT_EQ(s->periodCount, s->count) << s->number;
        // Both pointers must name the same draw, and both are null for a number that never came
        // out.
        EXPECT_EQ(s->periodLastDate, s->lastDate) << s->number;
    }

    // 5 is one more than the four draws loaded, and 0 is one below the smallest count allowed.
    for (int n : {0, 5}) {
        EXPECT_FALSE(LastDraws(history, n, result, refusal)) << n;
        EXPECT_EQ(refusal, "1..4");
        EXPECT_TRUE(result.IsEmpty());
    }
}

TEST_F(Statistics, EmptyHistoryRefusesLastDrawsWithBoundZero) {
    Load({});
    EXPECT_FALSE(LastDraws(history, 1, result, refusal));
    // With no draws the upper bound falls below the lower one, so no count at all is accepted.
    EXPECT_EQ(refusal, "1..0");
    // Years are still accepted, since their span comes from the clock and not from the draws.
    ASSERT_TRUE(LastYears(history, 25, result, refusal));
    ExpectAllZero(result);
}

TEST_F(Statistics, AccumulateThenCompleteTheResultList) {
    Load(kLines);
    // 40 is in none of the draws, so the walk below never meets its record and these old values
    // stay until the list is completed.
    CNumberStat* stale = history.FindNumber(40);
    stale->periodCount = 9;
    stale->periodLastDate = &history.drawList.First()->date;
    const auto& draws = history.drawList.Items();
    // Starting at the third draw takes in just the two of 2000. 10 is in both and is listed once,
    // with the date of the later one.
    AccumulatePeriod(history.drawList.begin() + 2, history.drawList.end(), result);
    // First met first, each once, the complementary numbers included.
    EXPECT_EQ(Numbers(result), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25}));
    EXPECT_EQ(history.FindNumber(10)->periodLastDate, &draws[3]->date);

    // The missing records follow in numberList's order, cleared.
    std::reverse(history.numberList.Items().begin(), history.numberList.Items().end());
    CompleteResultList(history.numberList, result);
    ASSERT_EQ(result.Count(), 49u);
    // The walk left 13 records at indexes 0 to 12, so index 13 is the first one added: 49, as
    // numberList is now reversed. The last one is 1.
    EXPECT_EQ(result.At(13)->number, 49);
    EXPECT_EQ(result.Last()->number, 1);
    EXPECT_EQ(Period(40), "0;");
    const std::vector<int> before = Numbers(result);
    // A second completion finds no record missing and must neither add nor reorder any.
    CompleteResultList(history.numberList, result);
    EXPECT_EQ(Numbers(result), before);
}

TEST_F(Statistics, OrderingsBreakTiesBySmallerNumber) {
    Load(kLines);
    RefreshTotals(history.numberList);
    // A reference and not a copy: the sorts below reorder the history's own list.
    CNumberRefList& list = history.numberList;
    // Starting from descending order, a sort that merely kept ties as it found them would put the
    // larger number first and fail.
    std::reverse(list.Items().begin(), list.Items().end());
    SortByCount(list, StatSet::Totals);
    std::vector<int> byCount = Numbers(list);
    // Count 0 from 8 up, the count-1 numbers from 1 up, then 10 and 15 (count 2).
    EXPECT_EQ(std::vector<int>(byCount.begin(), byCount.begin() + 3), (std::vector<int>{8, 9, 17}));
    EXPECT_EQ(std::vector<int>(byCount.end() - 3, byCount.end()), (std::vector<int>{48, 10, 15}));

    // The rotation undoes the order left by the count sort, so the date sort cannot pass by
    // inheriting it.
    std::rotate(list.Items().begin(), list.Items().begin() + 17, list.Items().end());
    SortByLastDate(list, StatSet::Totals);
    std::vector<int> byDate = Numbers(list);
    EXPECT_EQ(std::vector<int>(byDate.begin(), byDate.begin() + 3), (std::vector<int>{8, 9, 17}));  // no date
    // The draw of 08/07/2000 holds 10 and 20 to 25. They share the newest date, so they come last,
    // the smaller number first.
    EXPECT_EQ(std::vector<int>(byDate.end() - 3, byDate.end()), (std::vector<int>{23, 24, 25}));

    // The period set sorts on the period statistics.
    ASSERT_TRUE(LastDraws(history, 1, result, refusal));
    SortByCount(result, StatSet::Period);
    // Just 10 and 20 to 25 have a period count of 1, so 1 leads the zeros and 25 closes the list;
    // by totals the last would have been 15.
    EXPECT_EQ(Numbers(result).front(), 1);
    EXPECT_EQ(Numbers(result).back(), 25);
    SortByNumber(list);
    EXPECT_EQ(Numbers(list), OneToFortyNine());
}

TEST_F(Statistics, SummariesTieOrders) {
    // 1 out twice; both draws of 08/07 share the newest date.
    Load({"2000XXX;20000705;1;1;2;3;4;5;6;7", "2000XXX;20000708;1;10;11;12;13;14;15;16",
          "2000XXX;20000708;2;1;20;21;22;23;24;25"});
    RefreshTotals(history.numberList);
    std::string most, least, recent, oldest;
    BuildCountSummaries(history.numberList, most, least);
    BuildDateSummaries(history.numberList, recent, oldest);
    // Most and recent read like the ascending order taken from its end, so ties show the larger
    // number first; least and oldest read from the front. Each names ten numbers.
    EXPECT_EQ(most, "1 - 25 - 24 - 23 - 22 - 21 - 20 - 16 - 15 - 14");
    EXPECT_EQ(least, "8 - 9 - 17 - 18 - 19 - 26 - 27 - 28 - 29 - 30");
    // Fourteen numbers share the newest date, and ten fit: 25 to 20, then 16 to 13. 1 is among
    // those cut, although it came out most often.
    EXPECT_EQ(recent, "25 - 24 - 23 - 22 - 21 - 20 - 16 - 15 - 14 - 13");
    EXPECT_EQ(oldest, "8 - 9 - 17 - 18 - 19 - 26 - 27 - 28 - 29 - 30");
}

TEST_F(Statistics, LastDateIsTheMostRecentWhateverTheFileOrder) {
    // A draw of 1998 typed in at the end, after 2000: the newest date still wins. In a file in
    // date order the result is the same.
    // With the option that leaves out the last two draws, the loader's own newest dates are
    // not used (a left-out draw may have held one).
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Left at 0, no draw is skipped. The last case sets 1, and its final two lines hold 1, 2
        // and 25 again, so counting them would give 1 five draws and not three.
        int ignore = 0;
    } cases[] = {
        {"in date order",
         {"1998XXX;19980103;1;1;2;3;4;5;6;7", "2000XXX;20000705;1;1;11;12;13;14;15;16",
          "2000XXX;20000708;2;1;20;21;22;23;24;25"}},
        {"an older draw last",
         {"2000XXX;20000705;1;1;11;12;13;14;15;16", "2000XXX;20000708;2;1;20;21;22;23;24;25",
          "1998XXX;19980103;1;1;2;3;4;5;6;7"}},
        {"the newest left out",
         {"2000XXX;20000705;1;1;11;12;13;14;15;16", "2000XXX;20000708;2;1;20;21;22;23;24;25",
          "1998XXX;19980103;1;1;2;3;4;5;6;7", "2000XXX;20000712;1;1;2;25;26;27;28;29",
          "1999XXX;19990105;1;1;2;25;26;27;28;29"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's history, so the records of the case before have to go
        // first. The option is written before Load because the loader is handed the profile.
        history.DeleteRecords();
        env.profile.WriteProfileInt("GAME", "IGNORE", c.ignore);
        Load(c.lines);
        RefreshTotals(history.numberList);
        // The walk of the history's draws gives the very same dates.
        std::vector<const std::time_t*> walked;
        // The pointers are kept before the second refresh overwrites them. The list overload and
        // the history overload must choose the same draws, not just equal days.
        for (const CNumberStat* s : history.numberList) walked.push_back(s->lastDate);
        RefreshTotals(history);
        for (std::size_t i = 0; i < walked.size(); ++i)
            EXPECT_EQ(history.numberList.At(i)->lastDate, walked[i]) << c.name << ", number " << i + 1;
        auto total = [&](int n) {
            const CNumberStat* s = history.FindNumber(static_cast<std::int16_t>(n));
            return std::to_string(s->count) + ";" + (s->lastDate ? FormatDate(*s->lastDate) : "");
        };
        EXPECT_EQ(total(1), "3;08/07/2000");
        // 2 comes out in the 1998 draw alone once the left-out lines are gone, so its date shows
        // whether that draw was counted.
        EXPECT_EQ(total(2), "1;03/01/1998");
        std::string recent, oldest;
        BuildDateSummaries(history.numberList, recent, oldest);
        EXPECT_EQ(recent.substr(0, 2), "25");
        // The period statistics too: the whole history as the last n draws.
        ASSERT_TRUE(LastDraws(history, 3, result, refusal));
        // Each case keeps three draws, so three is the whole history. Where the 1998 line comes
        // last, the date must still be that of July 2000.
        EXPECT_EQ(Period(1), "3;08/07/2000");
    }
}

// Two draws of one day: the later line's date, whatever the order of the other lines.
TEST_F(Statistics, LastDateOnATieIsTheLaterLine) {
    // 1 is in all four lines, at indexes 0 and 2 with the same newest day. Lines with older dates
    // stand between and after them, so neither the first match nor the last line of the file is
    // the answer.
    Load({"2000XXX;20000708;1;1;20;21;22;23;24;25", "1998XXX;19980103;1;1;2;3;4;5;6;7",
          "2000XXX;20000708;2;1;30;31;32;33;34;35", "1999XXX;19990105;1;1;2;3;4;5;6;7"});
    RefreshTotals(history);
    // The days are equal, so the address alone shows that index 2 was chosen over index 0.
    EXPECT_EQ(history.FindNumber(1)->lastDate, &history.drawList.At(2)->date);
    // 2 has no tie: it came out in 1998 and 1999, and the draw of 1999 is at index 3.
    EXPECT_EQ(history.FindNumber(2)->lastDate, &history.drawList.At(3)->date);
}
