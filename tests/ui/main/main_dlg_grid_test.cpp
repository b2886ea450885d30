/*
 * Checks the grid of 49 number buttons: which commands the ticks enable, how a grid is compared
 * with past draws, and how it is cleared and restored. The fixture writes the draws and their path
 * before a test creates its window. Ticks and typed fields are pulled from the controls into
 * members, and commands push those members back, so several tests change a control between a pull
 * and a push to see which value wins. Refused input must leave the earlier results or held values
 * in use.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <numeric>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// Counted against the grid 3, 12, 25, 31, 33, 7 that most tests tick. The first draw matches 3,
// 12, 25 and 31; its complementary 7 is in the grid but does not raise the rank to 5.
const std::vector<std::string> kHistory = {
    "2000XXX;20001206;1;3;12;25;31;40;44;7",    // 4 of the grid below, complementary 7 in it too
    "2000XXX;20001209;1;3;12;25;1;2;4;5",       // 3
    "2000XXX;20001213;1;3;12;25;31;33;9;10",    // 5
    "2000XXX;20001216;1;3;12;25;1;2;6;8",       // 3, newer
    "2000XXX;20001220;1;40;41;42;43;45;46;47",  // 0
};

class GridDlg : public ::testing::Test {
protected:
    void SetUp() override {
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(kHistory)));
    }
    // A real click toggles the button, so ticking the same number twice removes it.
    void Tick(CMainDlg& dlg, int k) {
        QTest::mouseClick(dlg.control<QPushButton>(GridBoxId(k)), Qt::LeftButton);
    }
    // Joins the three columns as rank, count and date of the newest such draw. A rank without any
    // draw has a blank date, which leaves a trailing semicolon, as in "6;0;".
    static std::vector<std::string> WinRows(CMainDlg& dlg) {
        std::vector<std::string> rows;
        for (int r = 0; r < dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemCount(); ++r)
            rows.push_back(dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemText(r, 0) + ";" +
                           dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemText(r, 1) + ";" +
                           dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemText(r, 2));
        return rows;
    }
    TestServices env;
};

}  // namespace

TEST_F(GridDlg, ButtonsFollowTheNumberOfTicks) {
    CMainDlg dlg;
    dlg.Create();
    // Checking needs six to ten ticks, clearing at least one. The second click on 11 takes it off
    // again, and clicking 6 on the way down leaves 1 to 5, one too few to check.
    struct Step {
        int tick;  // number clicked
        bool check, clear;
    } steps[] = {
        {1, false, true},  {2, false, true}, {3, false, true}, {4, false, true}, {5, false, true},
        {6, true, true},   {7, true, true},  {8, true, true},  {9, true, true},  {10, true, true},
        {11, false, true},  // an eleventh: no message, "Valider" off
        {11, true, true},   // back to ten
        {10, true, true},  {9, true, true},  {8, true, true},  {7, true, true},  {6, false, true},
        {5, false, true},  {4, false, true}, {3, false, true}, {2, false, true}, {1, false, false},
    };
    for (const Step& s : steps) {
        Tick(dlg, s.tick);
        EXPECT_EQ(dlg.IsControlEnabled(IDC_CHECK_GRID), s.check) << "after clicking " << s.tick;
        EXPECT_EQ(dlg.IsControlEnabled(IDC_CLEAR_GRID), s.clear) << "after clicking " << s.tick;
        EXPECT_FALSE(dlg.IsControlEnabled(IDC_RESTORE_GRID));
    }
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(GridDlg, CheckCountsTheNewestDrawOfEachRank) {
    CMainDlg dlg;
    dlg.Create();
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    QTest::mouseClick(dlg.control<QPushButton>(IDC_CHECK_GRID), Qt::LeftButton);
    // Two draws have three matches, on 9 and 16 December, and the row shows the later date. The
    // draw of 20 December matches nothing and has no row.
    EXPECT_EQ(WinRows(dlg),
              (std::vector<std::string>{"3;2;16/12/2000", "4;1;06/12/2000", "5;1;13/12/2000", "6;0;"}));
    for (int r = 0; r < 4; ++r) EXPECT_EQ(dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemImage(r), 1);

    // Only the newest two draws: one 0, one 3.
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    EXPECT_TRUE(dlg.control<QLineEdit>(IDC_LAST_DRAWS)->isEnabled());
    // Leaves the draws of 16 and 20 December, with three matches and none, so ranks 4 and 5 fall
    // to zero and lose their dates.
    dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText("2");
    dlg.OnCheckGrid();
    EXPECT_EQ(WinRows(dlg), (std::vector<std::string>{"3;1;16/12/2000", "4;0;", "5;0;", "6;0;"}));
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    EXPECT_FALSE(dlg.control<QLineEdit>(IDC_LAST_DRAWS)->isEnabled());
}

TEST_F(GridDlg, RefusedLimitKeepsThePreviousRows) {
    CMainDlg dlg;
    dlg.Create();
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    dlg.OnCheckGrid();
    const std::vector<std::string> before = WinRows(dlg);
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    // One below and one above the accepted range, which runs from 1 to the five loaded draws.
    for (const char* n : {"0", "6"}) {
        env.messages.shown.clear();
        dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText(n);
        dlg.OnCheckGrid();
        ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_DRAWS_RANGE, "5"), MB_OK | MB_ICONEXCLAMATION))
            << n;
        // The refused field gets the focus with its text selected, so typing replaces it.
        // focusWidget() gives the child last focused even when the window is not active, unlike
        // hasFocus().
        EXPECT_EQ(dlg.focusWidget(), dlg.control<QLineEdit>(IDC_LAST_DRAWS));
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_LAST_DRAWS)->selectedText(), QString(n));
        EXPECT_EQ(WinRows(dlg), before);
    }
}

TEST_F(GridDlg, BadIntegerElsewhereStillChecksWithTheHeldValues) {
    CMainDlg dlg;
    dlg.Create();
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText("2");
    dlg.OnCheckGrid();  // a clean pull: the limit of two draws is held
    dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText("5");
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)
        ->setText("");  // exchanged before IDC_LAST_DRAWS: stops the pull there
    env.messages.shown.clear();
    dlg.OnCheckGrid();
    ASSERT_TRUE(ShownOnce(env.messages, "Tapez un nombre entier."));
    // The 5 typed last was not pulled, so the check goes on with the held 2. Had the 5 been taken,
    // the first row would read "3;2;16/12/2000".
    EXPECT_EQ(dlg.lastDraws, 2);
    EXPECT_EQ(WinRows(dlg), (std::vector<std::string>{"3;1;16/12/2000", "4;0;", "5;0;", "6;0;"}));
}

TEST_F(GridDlg, ClearAndRestore) {
    CMainDlg dlg;
    dlg.Create();
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    dlg.OnCheckGrid();
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)
        ->setText("33");  // typed since the last pull: replaced by the stored value
    QTest::mouseClick(dlg.control<QPushButton>(IDC_CLEAR_GRID), Qt::LeftButton);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_WIN_LIST)->GetItemCount(), 0);
    EXPECT_FALSE(dlg.control<QPushButton>(GridBoxId(3))->isChecked());
    EXPECT_FALSE(dlg.IsControlEnabled(IDC_CHECK_GRID));
    EXPECT_FALSE(dlg.IsControlEnabled(IDC_CLEAR_GRID));
    EXPECT_FALSE(dlg.IsControlEnabled(IDC_RESTORE_GRID));
    // Clearing pushes the held values without pulling first, so the typed 33 gives way to the 20
    // held since the check.
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->text(), "20");

    // No saved grid: restoring leaves an empty grid.
    dlg.canRestore = true;
    dlg.OnRestoreGrid();
    // The sum of the ticks is zero only if no number is ticked, as the entries are not negative.
    EXPECT_EQ(std::accumulate(dlg.gridTicks.begin(), dlg.gridTicks.end(), 0), 0);
    EXPECT_FALSE(dlg.IsControlEnabled(IDC_CHECK_GRID));
    EXPECT_TRUE(dlg.IsControlEnabled(IDC_RESTORE_GRID));

    // Differs from the grid clicked earlier in one number, 49 for 7, so the checks below can tell
    // a restored grid from the old one.
    env.profile.WriteProfileString("GAME", "LISTNUM", "3;12;25;31;33;49");
    dlg.OnRestoreGrid();
    for (int k : {3, 12, 25, 31, 33, 49})
        EXPECT_TRUE(dlg.control<QPushButton>(GridBoxId(k))->isChecked()) << k;
    EXPECT_FALSE(dlg.control<QPushButton>(GridBoxId(7))->isChecked());
    EXPECT_TRUE(dlg.IsControlEnabled(IDC_CHECK_GRID));
    EXPECT_TRUE(dlg.IsControlEnabled(IDC_CLEAR_GRID));
}

TEST_F(GridDlg, SavedGridEnablesRestoreAtStart) {
    env.profile.WriteProfileString("GAME", "LISTNUM", "1;2;3;4;5;6");
    CMainDlg dlg;
    dlg.Create();
    EXPECT_TRUE(dlg.canRestore);
    EXPECT_TRUE(dlg.IsControlEnabled(IDC_RESTORE_GRID));
}

TEST_F(GridDlg, OptionBoxesKeepTheUsersChoiceThroughEveryPushOfTheData) {
    // Each box is ticked, the data pulled by a grid click, then left ticked or unticked; a later
    // push of the data (clear, restore, reload) must show that choice.
    struct Action {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the window and the
        // messages come in as arguments.
        void (*run)(CMainDlg&, FakeMessages&);
    } actions[] = {
        {"Effacer",
         [](CMainDlg& dlg, FakeMessages&) {
             QTest::mouseClick(dlg.control<QPushButton>(IDC_CLEAR_GRID), Qt::LeftButton);
         }},
        {"Restaurer",
         [](CMainDlg& dlg, FakeMessages&) {
             dlg.canRestore = true;
             dlg.OnRestoreGrid();
         }},
        {"reload",
         [](CMainDlg& dlg, FakeMessages& messages) {
             messages.Answer(IDYES);
             dlg.OnRefresh();
         }},
    };
    for (const Action& action : actions)
        for (int box : {IDC_USE_LAST_DRAWS, IDC_IGNORE_LAST_TWO})
            for (bool ticked : {false, true}) {
                const std::string name = std::string(action.name) + ", box " + std::to_string(box) +
                                         (ticked ? " ticked" : " unticked");
                CMainDlg dlg;
                dlg.Create();
                auto* button = dlg.control<QAbstractButton>(box);
                env.messages.Answer(IDNO);  // IDC_IGNORE_LAST_TWO offers a reload: not now
                QTest::mouseClick(button, Qt::LeftButton);
                // Pulls the data while the box is ticked, so its member holds 1. If unticking then
                // changed only the control, the next push would bring the stale tick back.
                Tick(dlg, 3);
                if (!ticked) {
                    env.messages.Answer(IDNO);
                    QTest::mouseClick(button, Qt::LeftButton);
                }
                action.run(dlg, env.messages);
                EXPECT_EQ(button->isChecked(), ticked) << name;
                EXPECT_EQ(box == IDC_USE_LAST_DRAWS ? dlg.useLastDraws : dlg.ignoreLastTwo, ticked ? 1 : 0)
                    << name;
                // The field of IDC_USE_LAST_DRAWS is usable exactly while its box is ticked.
                EXPECT_EQ(dlg.control<QLineEdit>(IDC_LAST_DRAWS)->isEnabled(),
                          box == IDC_USE_LAST_DRAWS && ticked)
                    << name;
                // An answer left unused here would otherwise go to the first question of the next
                // combination.
                env.messages.script.clear();
            }

    // Unticked again, "Valider" counts every draw, not only the last n.
    CMainDlg dlg;
    dlg.Create();
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    // If this limit stayed in force, only the draw of 20 December would count and the four ranks
    // would be zero. The full counts below need all five draws.
    dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText("1");
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    QTest::mouseClick(dlg.control<QAbstractButton>(IDC_USE_LAST_DRAWS), Qt::LeftButton);
    QTest::mouseClick(dlg.control<QPushButton>(IDC_CLEAR_GRID), Qt::LeftButton);
    // Clearing removed the ticks, so the same six clicks set the grid again instead of emptying
    // it.
    for (int k : {3, 12, 25, 31, 33, 7}) Tick(dlg, k);
    QTest::mouseClick(dlg.control<QPushButton>(IDC_CHECK_GRID), Qt::LeftButton);
    EXPECT_EQ(WinRows(dlg),
              (std::vector<std::string>{"3;2;16/12/2000", "4;1;06/12/2000", "5;1;13/12/2000", "6;0;"}));
}
