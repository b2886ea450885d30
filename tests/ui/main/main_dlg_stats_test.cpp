/*
 * Drives the period statistics of the main window: a mode and a value are chosen, GO computes the
 * result table, and header clicks reorder it. The fixture loads a history of four draws, small
 * enough for each expected count and date to be worked out by hand. The tests lean on two pieces
 * of dialog state: lastPeriod, the period the table shows, and resultSortState, which goes back to
 * 1 when GO computes. A sort state that survives GO is therefore the sign that nothing was
 * recomputed. Refused values are checked through the message, the emptied table and the focus.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// Oldest draw first. Number 7 appears only in 1999, number 10 in the last two draws, and number 49
// only as the last value of its line, the complementary. The four draws also make 4 the upper
// limit quoted by the refusal messages.
std::vector<std::string> History() {
    return {
        "1999XXX;19991215;1;1;2;3;4;5;6;7",
        "2000XXX;20001206;1;1;2;3;4;5;6;49",
        "2000XXX;20001209;1;10;11;12;13;14;15;16",
        "2000XXX;20001213;1;10;20;21;22;23;24;25",
    };
}

class StatsDlg : public ::testing::Test {
protected:
    void SetUp() override {
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(History())));
        dlg.Create();
    }
    // Gives "count;date" for a number wherever sorting has put its row, by matching the text of
    // column 0. "absent" means that no row matched, as with an emptied table, and differs from
    // "0;", a number listed without any draw in the period.
    std::string Row(int number) {
        for (int r = 0; r < dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(); ++r)
            if (dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(r, 0) == std::to_string(number))
                return dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(r, 1) + ";" +
                       dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(r, 2);
        return "absent";
    }
    TestServices env;
    CMainDlg dlg;
};

}  // namespace

TEST_F(StatsDlg, RadioButtonsEnableTheirFields) {
    // The mode of the last draws comes at the end because it is the one selected at start: each
    // click then changes the mode, and the final case shows that its field is enabled again.
    struct Case {
        QRadioButton* radio;
        bool draws, years, year;
    } cases[] = {
        {dlg.control<QRadioButton>(IDC_MODE_LAST_YEARS), false, true, false},
        {dlg.control<QRadioButton>(IDC_MODE_ONE_YEAR), false, false, true},
        {dlg.control<QRadioButton>(IDC_MODE_LAST_DRAWS), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio->text().toStdString());
        QTest::mouseClick(c.radio, Qt::LeftButton);
        EXPECT_TRUE(c.radio->isChecked());
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->isEnabled(), c.draws);
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->isEnabled(), c.years);
        EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->isEnabled(), c.year);
    }
}

TEST_F(StatsDlg, GoComputesOnceUntilSomethingChanges) {
    // The last 3 of the 4 draws are those of December 2000, so number 10 counts 2 (on the 9th and
    // the 13th) and the draw of 1999 is left out.
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("3");
    QTest::mouseClick(dlg.control<QPushButton>(IDC_GO), Qt::LeftButton);
    EXPECT_EQ(dlg.lastPeriod, (Period{PeriodMode::LastDraws, 3}));
    ASSERT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 49);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(0, 0), "1");
    EXPECT_EQ(Row(10), "2;13/12/2000");
    EXPECT_EQ(Row(49), "1;06/12/2000");  // as complementary
    EXPECT_EQ(Row(7), "0;");             // only before the period
    EXPECT_EQ(Row(30), "0;");

    // Reordered by a header click; a second GO with the same value leaves it as it is.
    dlg.OnColumnClickResults(1);
    EXPECT_EQ(dlg.resultSortState, 3);
    const std::string top = dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(0, 0);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemText(0, 0),
              "1");  // the number table is not affected
    // The period equals lastPeriod, so the rows stay in place. A computation would have put the
    // sort state back to 1.
    dlg.OnGo();
    EXPECT_EQ(dlg.resultSortState, 3);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(0, 0), top);

    // A fourth draw brings in 15/12/1999, the only one with number 7. The new period is computed
    // and the table returns to number order.
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("4");
    dlg.OnGo();
    EXPECT_EQ(dlg.resultSortState, 1);
    EXPECT_EQ(Row(7), "1;15/12/1999");
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(0, 0), "1");

    // The whole history equals the totals, but a number never drawn shows no date.
    QTest::mouseClick(dlg.control<QRadioButton>(IDC_MODE_ONE_YEAR), Qt::LeftButton);
    dlg.control<QComboBox>(IDC_YEAR_COMBO)
        ->setCurrentIndex(dlg.control<QComboBox>(IDC_YEAR_COMBO)->findText("2000"));
    dlg.OnGo();
    // In this mode the value of the period is the year itself, not a count.
    EXPECT_EQ(dlg.lastPeriod, (Period{PeriodMode::OneYear, 2000}));
    EXPECT_EQ(Row(7), "0;");
    EXPECT_EQ(Row(1), "1;06/12/2000");
}

TEST_F(StatsDlg, GoComparesWithThePeriodTheTableShows) {
    // GO with n = 1; then a new value is read by another handler before GO: GO must compute it
    // (or refuse it), since the table still shows n = 1.
    struct Case {
        const char* name;
        QRadioButton* radio;
        // A plain function pointer is enough, as the lambdas below capture nothing and receive the
        // dialog as argument.
        void (*change)(CMainDlg&);
        const char* refusal;  // the message of GO, or none when it computes
        std::string row1;     // number 1 in the table after GO
    } cases[] = {
        {"draws refused after a grid click", dlg.control<QRadioButton>(IDC_MODE_LAST_DRAWS),
         [](CMainDlg& d) {
             // 5000 is far above the 4 draws loaded. The grid click reads the fields without
             // computing, so GO must still notice that the table shows another period.
             d.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("5000");
             QTest::mouseClick(d.control<QPushButton>(GridBoxId(9)), Qt::LeftButton);
         },
         "draws", "absent"},
        {"draws computed after Valider", dlg.control<QRadioButton>(IDC_MODE_LAST_DRAWS),
         [](CMainDlg& d) {
             // With 4 draws, number 1 is found on 15/12/1999 and 06/12/2000: count 2, latest date
             // 06/12/2000.
             d.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("4");
             d.OnCheckGrid();
         },
         nullptr, "2;06/12/2000"},
        {"year computed after a grid click", dlg.control<QRadioButton>(IDC_MODE_ONE_YEAR),
         [](CMainDlg& d) {
             // Only the draw of 15/12/1999 falls in this year, so number 1 goes from the date in
             // 2000 to the one in 1999.
             d.control<QComboBox>(IDC_YEAR_COMBO)
                 ->setCurrentIndex(d.control<QComboBox>(IDC_YEAR_COMBO)->findText("1999"));
             QTest::mouseClick(d.control<QPushButton>(GridBoxId(9)), Qt::LeftButton);
         },
         nullptr, "1;15/12/1999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::mouseClick(c.radio, Qt::LeftButton);
        // Both fields are put back for each case, whichever mode it uses, since the dialog is
        // shared and earlier cases leave other values in them.
        dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("1");
        dlg.control<QComboBox>(IDC_YEAR_COMBO)
            ->setCurrentIndex(dlg.control<QComboBox>(IDC_YEAR_COMBO)->findText("2000"));
        dlg.OnGo();
        // Proves that the first GO filled the table, so that "absent" afterwards can only come
        // from the refusal.
        ASSERT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 49);
        c.change(dlg);
        // Drops earlier messages, as ShownOnce and NoneShown are meant to judge the second GO
        // alone.
        env.messages.shown.clear();
        dlg.OnGo();
        if (c.refusal) {
            ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_DRAWS_RANGE, "4")));
        } else {
            EXPECT_TRUE(NoneShown(env.messages));
        }
        EXPECT_EQ(Row(1), c.row1);
        // Unchanged values: the second GO does nothing.
        if (!c.refusal) {
            // Moves the sort away from state 1 first; otherwise a needless computation, which ends
            // in state 1, would go unseen.
            dlg.OnColumnClickResults(1);
            dlg.OnGo();
            EXPECT_EQ(dlg.resultSortState, 3);
        }
    }
}

TEST_F(StatsDlg, RefusedValuesEmptyTheTableAndAskAgain) {
    // The refusal comes before any table was shown; the loop then repeats refusals after a valid
    // result.
    dlg.OnGo();  // 20 draws > 4: refused
    struct Case {
        QRadioButton* radio;
        QLineEdit* edit;
        const char* value;
        std::string message;
    } cases[] = {
        {dlg.control<QRadioButton>(IDC_MODE_LAST_DRAWS), dlg.control<QLineEdit>(IDC_PERIOD_DRAWS), "0",
         FormatString(IDS_DRAWS_RANGE, "4")},
        {dlg.control<QRadioButton>(IDC_MODE_LAST_DRAWS), dlg.control<QLineEdit>(IDC_PERIOD_DRAWS), "5",
         FormatString(IDS_DRAWS_RANGE, "4")},
        {dlg.control<QRadioButton>(IDC_MODE_LAST_YEARS), dlg.control<QLineEdit>(IDC_PERIOD_YEARS), "0",
         FormatString(IDS_YEARS_RANGE, dlg.yearSpan)},
        // The value and the message are set below, from a text that outlives the table.
        {dlg.control<QRadioButton>(IDC_MODE_LAST_YEARS), dlg.control<QLineEdit>(IDC_PERIOD_YEARS), "", ""},
    };
    cases[3].message = FormatString(IDS_YEARS_RANGE, dlg.yearSpan);
    // The first value past the accepted range. The case keeps a bare pointer into this string, so
    // it must stay alive and unmodified until the loop ends.
    std::string above = std::to_string(dlg.yearSpan + 1);
    cases[3].value = above.c_str();
    for (const Case& c : cases) {
        QTest::mouseClick(c.radio, Qt::LeftButton);
        // 1 is valid both as draws and as years. It fills the 49 rows, without which the emptying
        // below would prove nothing.
        c.edit->setText("1");
        dlg.OnGo();
        ASSERT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 49);
        c.edit->setText(c.value);
        // The second pass repeats the same bad value: a refusal must not be remembered as the
        // period shown, or GO would take it for unchanged and stay silent.
        for (int twice = 0; twice < 2; ++twice) {
            env.messages.shown.clear();
            dlg.OnGo();
            ASSERT_TRUE(ShownOnce(env.messages, c.message, MB_OK | MB_ICONEXCLAMATION)) << c.value;
            EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 0);
            EXPECT_EQ(dlg.lastPeriod, Period{});  // none shown
            EXPECT_EQ(dlg.focusWidget(), c.edit);
            // The whole value is selected, so that typing replaces it.
            EXPECT_EQ(c.edit->selectedText().toStdString(), c.value);
        }
    }
}

TEST_F(StatsDlg, LastYearsNeverReach1976AndMayHoldNoDraw) {
    QTest::mouseClick(dlg.control<QRadioButton>(IDC_MODE_LAST_YEARS), Qt::LeftButton);
    dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->setText("1");  // the current year: no draw in this history
    dlg.OnGo();
    ASSERT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 49);
    // A period without draws is a valid result: 49 rows with count 0, not an empty table.
    for (int r = 0; r < 49; ++r) EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemText(r, 1), "0");
    // The largest value accepted, one below the refused yearSpan + 1, and wide enough to take in
    // 1999.
    dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->setText(std::to_string(dlg.yearSpan).c_str());
    dlg.OnGo();
    EXPECT_EQ(Row(7), "1;15/12/1999");
}

TEST_F(StatsDlg, GoWithoutHistoryDoesNothing) {
    TestServices empty;
    // Makes the empty folder current, so that a history looked up by its default name is not
    // found.
    ScopedCwd cwd(empty.dir.path());
    CMainDlg bare;
    bare.Create();
    // Removes the message of the failed load, leaving only what GO itself might say.
    empty.messages.shown.clear();
    bare.OnGo();
    EXPECT_TRUE(NoneShown(empty.messages));
    EXPECT_EQ(bare.control<CListCtrl>(IDC_RESULT_TABLE)->GetItemCount(), 0);
}

TEST_F(StatsDlg, HeadersShowTheSortOfTheSixStates) {
    // A real click on a header section: the header would flip its indicator on its own.
    auto click = [](CListCtrl* table, int column) {
        QHeaderView* header = table->header();
        // Aims at the middle of the section, in viewport coordinates, away from the edges where a
        // press would start a resize.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // Reduces the indicator to a short text: the section number and "up" or "down", or "none" when
    // it is hidden.
    auto shown = [](CListCtrl* table) {
        QHeaderView* header = table->header();
        if (!header->isSortIndicatorShown()) return std::string("none");
        return std::to_string(header->sortIndicatorSection()) +
               (header->sortIndicatorOrder() == Qt::AscendingOrder ? " up" : " down");
    };
    CListCtrl* numbers = dlg.control<CListCtrl>(IDC_NUMBER_TABLE);
    CListCtrl* results = dlg.control<CListCtrl>(IDC_RESULT_TABLE);
    EXPECT_EQ(shown(numbers), "0 up");  // state 1 after the load
    EXPECT_EQ(shown(results), "none");  // nothing computed yet
    click(results, 1);
    EXPECT_EQ(shown(results), "none");

    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("3");
    QTest::mouseClick(dlg.control<QPushButton>(IDC_GO), Qt::LeftButton);
    ASSERT_GT(results->GetItemCount(), 0);
    EXPECT_EQ(shown(results), "0 up");
    // Columns 0, 1 and 2 own the state pairs 1/2, 3/4 and 5/6. Coming from another column gives
    // the odd state, a further click on the same one the even state. The list starts from state 1
    // and ends there.
    struct Step {
        int column;
        int state;
        const char* indicator;
    } steps[] = {{0, 2, "0 down"}, {1, 3, "1 up"},   {1, 4, "1 down"}, {1, 3, "1 up"},
                 {2, 5, "2 up"},   {2, 6, "2 down"}, {1, 3, "1 up"},   {0, 1, "0 up"}};
    // Both tables run the same steps. The state is held by pointer so that it is read after each
    // click, not copied before.
    for (auto [table, state] : {std::pair{numbers, &dlg.numberSortState}, {results, &dlg.resultSortState}}) {
        for (const Step& s : steps) {
            SCOPED_TRACE(::testing::Message() << (table == numbers ? "numbers" : "results") << ", click "
                                              << s.column << " to state " << s.state);
            click(table, s.column);
            EXPECT_EQ(*state, s.state);
            EXPECT_EQ(shown(table), s.indicator);
        }
    }
    // A new computation starts again at state 1.
    dlg.OnColumnClickResults(2);
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("2");
    QTest::mouseClick(dlg.control<QPushButton>(IDC_GO), Qt::LeftButton);
    EXPECT_EQ(shown(results), "0 up");
}
