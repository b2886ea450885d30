/*
 * Checks the records beneath the history one kind at a time: the date a draw makes from its text,
 * the totals a number keeps about its draws, the lists that own or merely refer to records, and
 * the lookups by number and by year. Most records are built by hand, and just the lookups use a
 * whole CHistory, filled without reading a file. A number's last date points into a draw and
 * reference lists hold plain pointers, so the draws are declared ahead of whatever refers to them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "core/history/history.h"
#include "core/history/records.h"
#include "support/test_support.h"

TEST(Records, DrawDateIsOneInTheMorningLocalTime) {
    CDrawYear year(2000);
    CDraw first("20000715", &year), second("20000715", &year);
    EXPECT_EQ(first.dateText(), "15/07/2000");
    std::tm tm{};
    localtime_r(&first.date, &tm);
    EXPECT_EQ(tm.tm_hour, 1);
    EXPECT_EQ(tm.tm_min, 0);
    EXPECT_EQ(tm.tm_mday, 15);
    // tm_mon counts from 0, so 6 is July.
    EXPECT_EQ(tm.tm_mon, 6);
    // The two draws of one day: neither is earlier than the other.
    EXPECT_EQ(first.date, second.date);
    EXPECT_TRUE(first.numbers.IsEmpty());
    EXPECT_TRUE(first.numbersText().empty());
    EXPECT_EQ(first.yearRecord, &year);
}

TEST(Records, DateAcrossDaylightSavingKeepsTheDay) {
    CDrawYear year(2008);
    // Where the European rule holds, summer time began on 30 March 2008 and ended on 26 October
    // 2008. A day taken as 24 hours would put the dates after a change an hour off.
    for (const char* text : {"20080329", "20080330", "20080331", "20081025", "20081026"}) {
        CDraw draw(text, &year);
        std::tm tm{};
        localtime_r(&draw.date, &tm);
        EXPECT_EQ(tm.tm_hour, 1) << text;
    }
}

TEST(Records, IntegerValueFollowsTheLeadingIntegerRule) {
    // Leading blanks, zeros and a sign are accepted, reading stops at the first character that is
    // no digit, and text without digits gives 0. The eleven nines do not fit 32 bits and are held
    // at the largest int.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"7", 7},  {" 7", 7}, {"07", 7}, {"+7", 7}, {"-3", -3},
                 {"7a", 7}, {"x", 0},  {"", 0},   {"  ", 0}, {"99999999999", 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(IntegerValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(Records, RefreshCountAndLastDate) {
    CDrawYear year(1990);
    CDraw a("19900103", &year), b("19900106", &year);
    CNumberStat n(7);
    n.RefreshCount();
    n.RefreshLastDate();
    EXPECT_EQ(n.count, 0);
    EXPECT_EQ(n.lastDate, nullptr);

    n.draws.Append(&a);
    n.draws.Append(&b);
    n.RefreshCount();
    n.RefreshLastDate();
    EXPECT_EQ(n.count, 2);
    // The address is compared, not the day: lastDate refers to the date inside draw b, so b has to
    // outlive the use of it.
    EXPECT_EQ(n.lastDate, &b.date);

    // An empty list leaves the last date as it was.
    n.draws.RemoveAll();
    n.RefreshLastDate();
    EXPECT_EQ(n.lastDate, &b.date);

    n.periodCount = 4;
    n.periodLastDate = &a.date;
    n.ClearPeriod();
    EXPECT_EQ(n.periodCount, 0);
    EXPECT_EQ(n.periodLastDate, nullptr);
}

TEST(Records, ReferenceListKeepsOrderAndNeverOwns) {
    // The records are on the stack, so a list that deleted its elements would break here; b can
    // still be read after Remove and RemoveAll.
    CNumberStat a(1), b(2), c(3);
    CNumberRefList list;
    list.Append(&a);
    list.Append(&b);
    list.Append(&c);
    EXPECT_EQ(list.First(), &a);
    EXPECT_EQ(list.Last(), &c);
    EXPECT_TRUE(list.Remove(&b));
    EXPECT_FALSE(list.Remove(&b));
    std::vector<CNumberStat*> backwards(list.rbegin(), list.rend());
    EXPECT_EQ(backwards, (std::vector<CNumberStat*>{&c, &a}));
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(b.number, 2);
}

TEST(Records, DrawListKeepsEveryReferenceWhereverTheDrawLies) {
    // A list of draws keeps short references while its draws lie near one another, and full
    // ones from the first that does not: a draw on the stack, one on the heap, a null one.
    CDrawYear year(2000);
    COwningList<CDraw> owned;
    CDraw* made[3];
    for (CDraw*& d : made) d = owned.Create("20000705", &year);
    CDraw onStack("20000708", &year);
    auto onHeap = std::make_unique<CDraw>("20000712", &year);
    // made[0] comes twice, as a reference list accepts duplicates. Two draws of the owning list
    // precede onStack, so references already stored must survive the change of form.
    const std::vector<CDraw*> expected = {made[0],      made[1], &onStack, made[2],
                                          onHeap.get(), nullptr, made[0]};
    CRefList<CDraw> list;
    for (CDraw* d : expected) list.Append(d);
    EXPECT_EQ(std::vector<CDraw*>(list.begin(), list.end()), expected);
    EXPECT_EQ(std::vector<CDraw*>(list.rbegin(), list.rend()),
              std::vector<CDraw*>(expected.rbegin(), expected.rend()));
    EXPECT_EQ(list.Last(), made[0]);
    EXPECT_TRUE(list.Remove(&onStack));
    list.RemoveLast();
    // Seven entries less onStack and the final made[0] leave five. The null entry counts as an
    // element, so a null from Last() does not mean that the list is empty.
    EXPECT_EQ(list.Count(), 5u);
    EXPECT_EQ(list.At(2), made[2]);
    EXPECT_EQ(list.Last(), nullptr);
    // The owning list keeps its own references the same way.
    EXPECT_EQ(std::vector<CDraw*>(owned.begin(), owned.end()),
              (std::vector<CDraw*>{made[0], made[1], made[2]}));
}

class Lookups : public ::testing::Test {
protected:
    void SetUp() override {
        // Ascending records for 1976 to 2026 and 1 to 49 give the tests known bounds to step over
        // on either side.
        for (int y = 1976; y <= 2026; ++y) history.yearList.Create(static_cast<std::int16_t>(y));
        for (int n = 1; n <= 49; ++n) history.numberList.Create(static_cast<std::int16_t>(n));
    }
    CHistory history{kLoto1976};
};

TEST_F(Lookups, FindNumberAndNumberOfText) {
    EXPECT_EQ(history.FindNumber(0), nullptr);
    EXPECT_EQ(history.FindNumber(50), nullptr);
    ASSERT_NE(history.FindNumber(7), nullptr);
    EXPECT_EQ(history.FindNumber(7)->number, 7);
    for (const char* text : {"7", " 7", "07"})
        EXPECT_EQ(history.FindNumberOfText(text), history.FindNumber(7));
    for (const char* text : {"x", ""}) EXPECT_EQ(history.FindNumberOfText(text), nullptr);
    // Found by value whatever the list's order.
    std::reverse(history.numberList.Items().begin(), history.numberList.Items().end());
    // After the reversal 7 lies at index 42 and index 6 holds 43, so a lookup that used the number
    // less one as an index would fail.
    EXPECT_EQ(history.FindNumber(7)->number, 7);
}

TEST_F(Lookups, FindYearOfDate) {
    EXPECT_EQ(history.FindYearOfDate("19760519")->year, 1976);
    EXPECT_EQ(history.FindYearOfDate("20260101")->year, 2026);
    EXPECT_EQ(history.FindYearOfDate("19750101"), nullptr);
    EXPECT_EQ(history.FindYearOfDate("20270101"), nullptr);
    EXPECT_EQ(history.FindYear(2000)->year, 2000);
}

TEST(Records, EveryDayConvertsAsTheCalendarDoes) {
    // The conversion reuses the offset of the day before; across every daylight-saving change
    // it must still give what mktime and strftime give.
    CDrawYear year(2000);
    // Days run forward and up to 31 in every month, so impossible dates are tried too: 20000231
    // has to come out as 2 March 2000.
    for (int y = 1976; y <= 2030; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 31; ++d) {
                std::tm tm{};
                tm.tm_year = y - 1900;
                tm.tm_mon = m - 1;
                tm.tm_mday = d;
                tm.tm_hour = 1;
                // With -1 mktime itself finds out whether summer time holds on that day; a fixed 0
                // or 1 would shift part of the year by an hour.
                tm.tm_isdst = -1;
                const std::time_t expected = std::mktime(&tm);  // also normalises 31/02 and the like
                char text[9];
                std::snprintf(text, sizeof text, "%04d%02d%02d", y, m, d);
                // Every draw gets the year record of 2000, so the date must come from the text
                // alone.
                CDraw draw(text, &year);
                ASSERT_EQ(draw.date, expected) << text;
                ASSERT_EQ(draw.dateText(), FormatDate(expected)) << text;
            }
}
