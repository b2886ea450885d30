/*
 * Checks the window that lists the loaded draws: its rows, titles, empty state and column widths.
 * A test first points the profile at a history file, then opens the list through the main window's
 * command, and a scripted modal hands the dialog to the test's checks in place of a user. The
 * order matters: the main window is built inside the opening helper, so the history path must be
 * in the profile before that call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/draw_list_dlg.h"

namespace {

class DrawList : public ::testing::Test {
protected:
    void Use(const std::string& path) { env.profile.WriteProfileString("GENERAL", "SOURCE", path); }

    // Opens the list from the main window's command and hands it to check.
    void OpenFromMainWindow(const std::function<void(CDrawListDlg&)>& check) {
        CMainDlg main;
        main.Create();
        bool opened = false;
        // Stands in for the modal loop: the checks run while the command is still inside its call,
        // with the dialog alive. The flag catches a command that opens nothing, which would
        // otherwise pass with no check run.
        ScriptedModal modal([&](CDialog& dlg) {
            opened = true;
            check(static_cast<CDrawListDlg&>(dlg));
            return 0;
        });
        main.OnDrawsList();
        EXPECT_TRUE(opened);
        // Exactly one dialog, and the right one: a second window opened by the command would
        // lengthen the vector and fail here.
        EXPECT_EQ(modal.opened, std::vector<int>{151});
    }

    static std::string Cell(QTableView& view, int row, int column) {
        return view.model()->index(row, column).data().toString().toStdString();
    }

    // Every text of the column, and its title, within the column's width.
    static void ExpectColumnsFit(QTableView& view) {
        const QFontMetrics metrics(view.font());
        // Qt's item delegate keeps the focus margin plus one pixel free on each side of a text.
        // With a style margin of 2 that makes 2 * (2 + 1) = 6 pixels to add to each cell's text.
        const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
        QAbstractItemModel& model = *view.model();
        for (int c = 0; c < model.columnCount(); ++c) {
            // The title is measured in the header's font, the cells in the view's, as the two can
            // differ.
            int widest = QFontMetrics(view.horizontalHeader()->font())
                             .horizontalAdvance(model.headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < model.rowCount(); ++r)
                widest =
                    std::max(widest, metrics.horizontalAdvance(model.index(r, c).data().toString()) + margin);
            EXPECT_GE(view.columnWidth(c), widest) << "column " << c;
        }
        // And all three side by side, beside the vertical scroll bar.
        int total = 0;
        for (int c = 0; c < model.columnCount(); ++c) total += view.columnWidth(c);
        // The frame is taken off on both sides and the scroll bar once: a view 400 wide with a
        // frame of 1 and a bar of 14 leaves 384 for the columns.
        const int room =
            view.width() - 2 * view.frameWidth() - view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        EXPECT_LE(total, room) << "the columns need a horizontal scroll";
    }

    TestServices env;
};

}  // namespace

TEST_F(DrawList, ShowsTheDrawsNewestFirstInThreeColumns) {
    // The two draws of 5 July 2000 share a date, so only their draw number orders them: the second
    // comes above the first. The numbers stay in the order of the file, 49 before 1, and are not
    // sorted.
    Use(env.dir.Write("loto", HistoryText({
                                  "1976XXX;19760519;1;31;15;33;27;36;48;34",
                                  "2000XXX;20000705;1;3;8;17;22;30;41;9",
                                  "2000XXX;20000705;2;49;1;10;2;20;3;40",
                              })));
    OpenFromMainWindow([](CDrawListDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle().toStdString(), "Liste des tirages depuis 1976");
        ASSERT_EQ(dlg.GetDlgItem(IDC_DRAW_LIST), dlg.drawView);
        EXPECT_EQ(dlg.drawView->geometry(),
                  QRect(DluToPixelsX(5), DluToPixelsY(5), DluToPixelsX(200), DluToPixelsY(300)));
        QTableView& view = *dlg.drawView;
        const std::vector<std::vector<std::string>> rows = {
            {"05/07/2000", "49 - 1 - 10 - 2 - 20 - 3", "40"},
            {"05/07/2000", "3 - 8 - 17 - 22 - 30 - 41", "9"},
            {"19/05/1976", "31 - 15 - 33 - 27 - 36 - 48", "34"},
        };
        // These two stop the checks when the size is wrong, before the loops read cells that do
        // not exist.
        ASSERT_EQ(view.model()->rowCount(), 3);
        ASSERT_EQ(view.model()->columnCount(), 3);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(Cell(view, r, c), rows[r][c]) << r << "," << c;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(view.model()->headerData(c, Qt::Horizontal).toString().toStdString(),
                      LoadString(137 + c));
        EXPECT_FALSE(view.horizontalHeader()->sectionsClickable());
        EXPECT_FALSE(view.isSortingEnabled());
        // isVisibleTo tells whether the label would appear with the dialog, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_FALSE(dlg.emptyLabel->isVisibleTo(&dlg));
        ExpectColumnsFit(view);
        // Escape closes it.
        QTest::keyClick(&view, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), IDCANCEL);
    });
}

TEST_F(DrawList, SaysSoWhenNoDrawIsLoaded) {
    Use(env.dir.File("missing"));
    OpenFromMainWindow([](CDrawListDlg& dlg) {
        EXPECT_EQ(dlg.drawView->model()->rowCount(), 0);
        EXPECT_TRUE(dlg.emptyLabel->isVisibleTo(&dlg));
        EXPECT_EQ(dlg.emptyLabel->text().toStdString(), "Aucun tirage chargé");
        EXPECT_EQ(dlg.drawView->model()->columnCount(), 3);
    });
    EXPECT_EQ(env.messages.shown.size(), 1u);  // the missing file, told by the load
}

TEST_F(DrawList, TheWholeRealHistoryFits) {
    Use(RealHistoryPath());
    OpenFromMainWindow([](CDrawListDlg& dlg) {
        QTableView& view = *dlg.drawView;
        ASSERT_EQ(view.model()->rowCount(), 4858);
        EXPECT_EQ(Cell(view, 0, 0), "04/10/2008");
        EXPECT_EQ(Cell(view, 4857, 0), "19/05/1976");
        ExpectColumnsFit(view);
    });
}

TEST_F(DrawList, ATextLongerThanUsualWidensItsColumnWhenShown) {
    // The columns are sized from the usual texts without reading the draws; numbers written
    // with leading zeros make longer texts, which must still fit once they are on screen.
    Use(env.dir.Write("loto", HistoryText({
                                  "2000XXX;20000705;1;3;8;17;22;30;41;9",
                                  "2000XXX;20000708;1;003;008;017;022;030;041;009",
                              })));
    OpenFromMainWindow([](CDrawListDlg& dlg) {
        QTableView& view = *dlg.drawView;
        // Makes sure the zeros are kept in the text; without them the row would have the usual
        // length and the width check would prove nothing.
        ASSERT_EQ(Cell(view, 0, 1), "003 - 008 - 017 - 022 - 030 - 041");
        // The widths are measured only after the rows have been painted, since the long text
        // widens its column at that point and not when the dialog is created.
        dlg.show();
        dlg.repaint();
        QApplication::processEvents();
        ExpectColumnsFit(view);
        dlg.hide();
    });
}
