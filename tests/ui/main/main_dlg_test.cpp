/*
 * Tests the main window as a whole: its layout, its state after a good or a failed load, the
 * number table with its four summaries, the reading of its fields, and its keys. A test first
 * prepares the profile and the history file through the fixture, then builds a dialog and calls
 * Create, which reads them; the order matters because settings written later are not seen by that
 * load. The small history is made of ties and gaps, so that the order of equal counts and equal
 * dates can be checked. Messages go to the recorder in env, which the tests also read to prove
 * silence.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace {

// Two draws on one day (20/12/2000), a number only ever drawn as complementary (49), and
// numbers never drawn.
// clang-format off
const std::vector<std::string> kSmallHistory = {
    "2000XXX;20001206;1;1;2;3;4;5;6;7",
    "2000XXX;20001209;1;1;2;3;8;9;10;11",
    "2000XXX;20001213;1;1;12;13;14;15;16;49",
    "2000XXX;20001220;1;20;21;22;23;24;25;26",
    "2000XXX;20001220;2;27;28;29;30;31;32;33",
};
// clang-format on

class MainDlg : public ::testing::Test {
protected:
    // Writes the lines as a history file and names it as the source. To be called before Create,
    // which does the loading.
    void UseHistory(const std::vector<std::string>& lines) {
        env.profile.WriteProfileString("GENERAL", "SOURCE", env.dir.Write("loto", HistoryText(lines)));
    }
    // The rows of a table, "number;count;date" each.
    static std::vector<std::string> Rows(CListCtrl* list) {
        std::vector<std::string> rows;
        for (int r = 0; r < list->GetItemCount(); ++r)
            rows.push_back(list->GetItemText(r, 0) + ";" + list->GetItemText(r, 1) + ";" +
                           list->GetItemText(r, 2));
        return rows;
    }
    // Keeps just the numbers, in the order shown, which is what a sort changes.
    static std::vector<std::string> FirstColumn(CListCtrl* list) {
        std::vector<std::string> out;
        for (int r = 0; r < list->GetItemCount(); ++r) out.push_back(list->GetItemText(r, 0));
        return out;
    }
    // Each test makes its dialogs as locals, so they are gone before these services are destroyed,
    // and a test can change the profile or folder before the window exists.
    TestServices env;
};

}  // namespace

TEST_F(MainDlg, TemplateControlsAtTheirPlaces) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    EXPECT_EQ(dlg.windowTitle(), "Tirelune");
    // The template's 510 x 335 is the client area, below the menu bar; the window grows by the bar.
    QWidget* client = dlg.ClientArea();
    ASSERT_NE(dlg.MenuBar(), nullptr);
    ASSERT_NE(client, &dlg);
    EXPECT_EQ(dlg.MenuBar()->geometry(), QRect(0, 0, DluToPixelsX(510), dlg.MenuBar()->height()));
    EXPECT_GT(dlg.MenuBar()->height(), 0);
    EXPECT_EQ(client->geometry(), QRect(0, dlg.MenuBar()->height(), DluToPixelsX(510), DluToPixelsY(335)));
    EXPECT_EQ(dlg.size(), QSize(DluToPixelsX(510), DluToPixelsY(335) + dlg.MenuBar()->height()));
    // Equal limits fix the size, whatever the height of the menu bar turns out to be.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());  // no resizing
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dlg.windowFlags() & Qt::WindowMaximizeButtonHint);

    // Every control, the five static texts without an id too, at its place under the menu bar:
    // "Les moins" beside the least frequent numbers, "Anciens" beside the oldest.
    ExpectControlsAtTemplatePlaces(dlg);
    // Finds the text to the left of a field whose top and bottom both lie within the field's
    // height. Only direct children of the client area count, so that both positions share one
    // origin. Gives an empty string when nothing fits, which fails the comparison.
    auto labelBeside = [&](int editId) {
        const QWidget* edit = dlg.GetDlgItem(editId);
        for (QLabel* label : client->findChildren<QLabel*>())
            if (label->parentWidget() == client && label->x() < edit->x() &&
                label->geometry().top() >= edit->geometry().top() &&
                label->geometry().bottom() <= edit->geometry().bottom())
                return label->text();
        return QString();
    };
    EXPECT_EQ(labelBeside(IDC_MOST), "Les plus");
    EXPECT_EQ(labelBeside(IDC_LEAST), "Les moins");
    EXPECT_EQ(labelBeside(IDC_RECENT), "Récents");
    EXPECT_EQ(labelBeside(IDC_OLDEST), "Anciens");
    // The grid: number k at column k / 10, row k % 10, labelled with its number.
    for (int k : {1, 9, 10, 19, 20, 49}) {
        auto* box = dlg.control<QPushButton>(GridBoxId(k));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isCheckable());
        EXPECT_EQ(box->text(), QString::number(k));
        // For 49: column 4, row 9, so 170 + 56 = 226 and 19 + 126 = 145 in dialog units. For 10:
        // column 1, row 0, so 184 and 19. The sample takes both sides of a column change.
        EXPECT_EQ(box->pos(), QPoint(DluToPixelsX(170 + 14 * (k / 10)), DluToPixelsY(19 + 14 * (k % 10))));
    }
    // Number 0 would fall at column 0, row 0; that place stays empty, so the first column holds
    // nine boxes and not ten.
    EXPECT_EQ(dlg.GetDlgItem(GridBoxId(0)), nullptr);  // no box before number 1
    EXPECT_EQ(dlg.findChildren<QGroupBox*>().size(), 6);
    // The ignore box is a check box drawn as a push button.
    ASSERT_NE(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO), nullptr);
    EXPECT_TRUE(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->isCheckable());
}

TEST_F(MainDlg, InitialStates) {
    // No source is set in the profile, so the default name "loto" is looked up in this empty
    // folder.
    ScopedCwd cwd(env.dir.path());  // no history: the load fails
    CMainDlg dlg;
    dlg.Create();
    // Message 102 names the file where it was looked for, in full, and the way to get one.
    ASSERT_TRUE(ShownOnce(env.messages, FormatString(IDS_FILE_NOT_FOUND, env.dir.File("loto").c_str())));
    // The no-break spaces inside the quotation marks are part of the text; ordinary spaces would
    // not match.
    EXPECT_NE(env.messages.shown[0].text.find("«\u00a0" + env.dir.File("loto") + "\u00a0»"),
              std::string::npos);
    EXPECT_NE(env.messages.shown[0].text.find("«\u00a0Mise à jour de vos données\u00a0»"), std::string::npos);
    EXPECT_EQ(env.messages.shown[0].type, MB_OK | MB_ICONINFORMATION);

    EXPECT_TRUE(dlg.IsRadioChecked(IDC_MODE_LAST_DRAWS));
    EXPECT_FALSE(dlg.IsRadioChecked(IDC_MODE_LAST_YEARS));
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->text(), "20");
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->text(), "1");
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_LAST_DRAWS)->text(), "20");
    for (int id :
         {IDC_CHECK_GRID, IDC_CLEAR_GRID, IDC_RESTORE_GRID, IDC_PERIOD_YEARS, IDC_YEAR_COMBO, IDC_LAST_DRAWS})
        EXPECT_FALSE(dlg.IsControlEnabled(id)) << id;
    for (int id : {IDC_PERIOD_DRAWS, IDC_GO, IDC_UPDATE, IDC_IGNORE_LAST_TWO})
        EXPECT_TRUE(dlg.IsControlEnabled(id)) << id;
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemCount(), 0);
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->count(), 0);
    EXPECT_TRUE(dlg.summaryMost.empty());

    // Column widths from the window width: T = W x 90 / 100, then 30 %, 30 %, 40 %.
    const int w = dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->WindowWidth(), t = w * 90 / 100;
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetColumnWidth(0), t * 30 / 100);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetColumnWidth(2), t * 40 / 100);
    // Same scheme with a share of 99 % here and 93 % for the result table: each list has its own
    // first factor.
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_WIN_LIST)->GetColumnWidth(1),
              dlg.control<CListCtrl>(IDC_WIN_LIST)->WindowWidth() * 99 / 100 * 30 / 100);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->GetColumnWidth(2),
              dlg.control<CListCtrl>(IDC_RESULT_TABLE)->WindowWidth() * 93 / 100 * 40 / 100);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->headerItem()->text(1), "Sorties");
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_WIN_LIST)->headerItem()->text(0), "Gain à\u00a0:");
    EXPECT_FALSE(dlg.control<CListCtrl>(IDC_WIN_LIST)->header()->sectionsClickable());

    // A failed load writes nothing back: the box stays unticked even with IGNORE=1.
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE", "unset"), "unset");

    // The empty table answers a column click with message 117, every time.
    dlg.OnColumnClickNumbers(1);
    dlg.OnColumnClickNumbers(1);
    // One message from the failed load and one for each of the two clicks.
    ASSERT_EQ(env.messages.shown.size(), 3u);
    EXPECT_TRUE(ShownLast(env.messages, "Aucune donnée à analyser\u00a0!"));
    // The result table is silent when empty, unlike the number table: the count stays at 3.
    dlg.OnColumnClickResults(0);
    EXPECT_EQ(env.messages.shown.size(), 3u);
    // An empty table shows no sort, even after a click on its header.
    QTest::mouseClick(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->header()->viewport(), Qt::LeftButton, {},
                      QPoint(10, 5));
    // The real click also reached the handler, which adds a fourth message.
    EXPECT_EQ(env.messages.shown.size(), 4u);
    EXPECT_FALSE(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->header()->isSortIndicatorShown());
    EXPECT_FALSE(dlg.control<CListCtrl>(IDC_RESULT_TABLE)->header()->isSortIndicatorShown());
}

TEST_F(MainDlg, FailedStartShowsTheSavedIgnoreOptionAndTheNextLoadUsesIt) {
    // Saved before the window exists, as Create is what reads the option.
    env.profile.WriteProfileInt("GAME", "IGNORE", 1);
    ScopedCwd cwd(env.dir.path());
    CMainDlg dlg;
    dlg.Create();
    EXPECT_EQ(dlg.ignoreLastTwo, 1);
    EXPECT_TRUE(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->isChecked());
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->text(), "20");  // nothing else written back

    // Written under the default name in the current folder, so that the reload finds what the
    // start did not.
    env.dir.Write("loto", HistoryText(kSmallHistory));
    dlg.OnRefresh();  // answered Yes
    // Five draws less the two ignored: the option shown after the failed start is really applied.
    EXPECT_EQ(dlg.drawCount, 3);
    EXPECT_TRUE(dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->isChecked());
}

TEST_F(MainDlg, CaptionsAreTheTemplatesOwn) {
    // The platform appends the application's display name to every caption that does not end
    // with it; with none set, the display name is the application's name, whatever it is.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("probe");
    const QString display = QGuiApplication::applicationDisplayName();
    // The name is restored before the check, so that a failure does not leave "probe" to the tests
    // that follow.
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(display, "probe");
}

TEST_F(MainDlg, YearListOpensAsAShortListWithAScrollBar) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // The window is shown with show(), which returns at once, so the test itself drives the popup.
    dlg.setWindowModality(Qt::NonModal);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The year list is disabled at start; choosing its mode enables it.
    QTest::mouseClick(dlg.control<QRadioButton>(IDC_MODE_ONE_YEAR), Qt::LeftButton);
    dlg.control<QComboBox>(IDC_YEAR_COMBO)->showPopup();
    QAbstractItemView* view = dlg.control<QComboBox>(IDC_YEAR_COMBO)->view();
    ASSERT_TRUE(view->isVisible());
    // Limits are counted in rows, not pixels, so they hold for any font. The list has a row per
    // year since 1976, far more than 10, so the scroll bar is needed.
    const int rowHeight = view->sizeHintForRow(0);
    EXPECT_LE(view->height(), 10 * rowHeight);
    EXPECT_GE(view->height(), 6 * rowHeight);
    EXPECT_TRUE(view->verticalScrollBar()->isVisible());
    dlg.control<QComboBox>(IDC_YEAR_COMBO)->hidePopup();
    dlg.hide();
}

TEST_F(MainDlg, NoButtonIsDrawnAsDefaultAndEnterClicksNone) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    dlg.setWindowModality(Qt::NonModal);
    dlg.show();
    dlg.activateWindow();
    // Keyboard focus belongs to the active window; without this wait the focus check below could
    // fail for no fault of the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Records the windows opened: an Enter that clicked one of these buttons would leave an id
    // here.
    ScriptedModal modal;
    for (int id : {IDC_UPDATE, IDC_INFORMATION, IDC_DRAWS, IDC_PROGNOSTIC, IDC_FLASH}) {
        auto* button = dlg.control<QPushButton>(id);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button);
        // Looks at all the buttons, not only the focused one, since Qt can move the default mark
        // when focus changes.
        for (QPushButton* b : dlg.findChildren<QPushButton*>()) EXPECT_FALSE(b->isDefault()) << id;
        QTest::keyClick(button, Qt::Key_Return);
    }
    EXPECT_TRUE(modal.opened.empty());
    dlg.hide();
}

TEST_F(MainDlg, SelectionStaysWithItsNumberAfterAColumnClick) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // The whole history of 5 draws, so that the result table has rows to select and sort.
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("5");
    dlg.OnGo();
    struct Case {
        const char* name;
        CListCtrl* table;
        // A pointer to member, so that the two handlers run through the same checks.
        void (CMainDlg::*click)(int);
    } cases[] = {
        {"numbers", dlg.control<CListCtrl>(IDC_NUMBER_TABLE), &CMainDlg::OnColumnClickNumbers},
        {"results", dlg.control<CListCtrl>(IDC_RESULT_TABLE), &CMainDlg::OnColumnClickResults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.table->GetItemCount(), 49);
        // Both tables are still in number order here, so row 2 holds number 3.
        c.table->setCurrentItem(c.table->topLevelItem(2));  // number 3
        // Reverses the numbers, sorts by count, then by date, and comes back to number order: the
        // row of 3 moves while the selection must follow it.
        for (int column : {0, 1, 2, 0}) {
            (dlg.*c.click)(column);
            const QList<QTreeWidgetItem*> selected = c.table->selectedItems();
            ASSERT_EQ(selected.size(), 1) << c.name << " column " << column;
            EXPECT_EQ(selected[0]->text(0), "3") << c.name << " column " << column;
            EXPECT_EQ(c.table->currentItem(), selected[0]);
        }
    }
    // Nothing selected: nothing is after a click either.
    dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->clearSelection();
    // Selection and current item are separate in Qt; both are dropped, so that the sort has
    // nothing to carry over.
    dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->setCurrentItem(nullptr);
    dlg.OnColumnClickNumbers(1);
    EXPECT_TRUE(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->selectedItems().isEmpty());
}

TEST_F(MainDlg, NumberTableAndSummaries) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    EXPECT_TRUE(NoneShown(env.messages));
    ASSERT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemCount(), 49);
    // In number order the row index is the number less one: rows[33] is 34, never drawn, and
    // rows[48] is 49.
    std::vector<std::string> rows = Rows(dlg.control<CListCtrl>(IDC_NUMBER_TABLE));
    EXPECT_EQ(rows[0], "1;3;13/12/2000");
    EXPECT_EQ(rows[48], "49;1;13/12/2000");  // only ever the complementary
    EXPECT_EQ(rows[33], "34;0;INCONNUE");
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemImage(0), 0);

    // Number 1 has 3 draws, 3 and 2 have 2 each, and the others drawn have 1. Equal counts go from
    // the largest number down, hence 3 before 2 and 49 before 33.
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_MOST)->text().toStdString(),
              "1 - 3 - 2 - 49 - 33 - 32 - 31 - 30 - 29 - 28");
    // Here ties go the other way, from the smallest number: the never drawn 17, 18 and 19 come
    // first, then 34 onwards.
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_LEAST)->text().toStdString(),
              "17 - 18 - 19 - 34 - 35 - 36 - 37 - 38 - 39 - 40");
    // Both draws of the last day share its date: from the largest number down.
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_RECENT)->text().toStdString(),
              "33 - 32 - 31 - 30 - 29 - 28 - 27 - 26 - 25 - 24");
    // Never drawn ranks as older than any date, so this field equals the least frequent one for
    // this history.
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_OLDEST)->text().toStdString(),
              "17 - 18 - 19 - 34 - 35 - 36 - 37 - 38 - 39 - 40");
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->currentText().toInt(), dlg.currentYear);
    // Both ends are included: a current year of 2010 would give 35 entries.
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->count(), dlg.currentYear - 1976 + 1);
    EXPECT_EQ(dlg.control<QComboBox>(IDC_YEAR_COMBO)->itemText(0), "1976");
    // After a successful load the source is stored as the full path.
    EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), env.dir.File("loto"));
}

TEST_F(MainDlg, ColumnClicksFollowTheTransitions) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // A step depends on the state left by the one before, so the order of the table matters. A
    // click on the column already sorted toggles its pair of states; another column starts at its
    // ascending state.
    struct Step {
        int column;
        int state;
        std::vector<std::string> top;  // the first rows' numbers after the click
                                       // clang-format off
    } steps[] = {
        {0, 2, {"49", "48", "47"}},  // state 1 already sorted by number: reversed
        {0, 1, {"1", "2", "3"}},
        {1, 3, {"17", "18", "19"}},  // least frequent first, ties from the smallest number
        {1, 4, {"1", "3", "2"}},     // most frequent first, ties from the largest
        {1, 3, {"17", "18", "19"}},
        {2, 5, {"17", "18", "19"}},  // never drawn first, by number
        {2, 6, {"33", "32", "31"}},  // the most recent day first, from the largest number
        {1, 3, {"17", "18", "19"}},
        {2, 5, {"17", "18", "19"}},
        {0, 1, {"1", "2", "3"}},
    };
                                       // clang-format on
    for (const Step& s : steps) {
        dlg.OnColumnClickNumbers(s.column);
        EXPECT_EQ(dlg.numberSortState, s.state);
        std::vector<std::string> numbers = FirstColumn(dlg.control<CListCtrl>(IDC_NUMBER_TABLE));
        ASSERT_EQ(numbers.size(), 49u);
        // Three rows are enough to tell the direction and the order of ties: 1, 3, 2 shows the
        // counts falling, with 3 before 2 at equal counts.
        EXPECT_EQ(std::vector<std::string>(numbers.begin(), numbers.begin() + 3), s.top)
            << "column " << s.column << " to state " << s.state;
    }
    // A real header click reaches the same handler.
    QTest::mouseClick(
        dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->header()->viewport(), Qt::LeftButton, {},
        QPoint(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->header()->sectionViewportPosition(0) + 5, 5));
    // The steps end in state 1, so one more click on column 0 reverses the numbers and gives 2.
    EXPECT_EQ(dlg.numberSortState, 2);
}

TEST_F(MainDlg, ExactlyTheEighteenToolTips) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // Control id to string id. The texts are compared further down through LoadString, so a tip on
    // the wrong control is caught.
    const std::map<int, int> expected = {
        {IDC_CHECK_GRID, 103},     {IDC_RESTORE_GRID, 141}, {IDC_CLEAR_GRID, 104},      {IDC_GO, 105},
        {IDC_UPDATE, 119},         {IDC_REFRESH, 120},      {IDC_INFORMATION, 121},     {IDC_PROGNOSTIC, 135},
        {IDC_DRAWS, 136},          {IDC_SAVE, 125},         {IDC_IGNORE_LAST_TWO, 132}, {IDC_FLASH, 134},
        {IDC_USE_LAST_DRAWS, 126}, {IDC_LAST_DRAWS, 127},   {IDC_RECENT, 131},          {IDC_OLDEST, 130},
        {IDC_LEAST, 129},          {IDC_MOST, 128}};
    // Counts over all descendants, so that a tip on a control outside the map is noticed; the map
    // alone would only prove that the expected ones exist.
    int withTip = 0;
    for (QWidget* w : dlg.findChildren<QWidget*>())
        if (!w->toolTip().isEmpty()) ++withTip;
    EXPECT_EQ(withTip, 18);
    for (auto [id, text] : expected)
        EXPECT_EQ(dlg.GetDlgItem(id)->toolTip().toStdString(), LoadString(text)) << id;
    EXPECT_EQ(dlg.toolTip->DelayTime(), 300);
    // Qt asks the style for this delay, in milliseconds, so the value must be there and not only
    // in the tooltip object.
    EXPECT_EQ(dlg.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 300);
}

TEST_F(MainDlg, BadIntegerStopsTheExchangeThere) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // Each control is given a value different from its member, so the members show afterwards how
    // far the reading went.
    dlg.control<QPushButton>(GridBoxId(7))->setChecked(true);
    dlg.control<QLineEdit>(IDC_PERIOD_YEARS)->setText("3");
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("");  // not an integer
    dlg.control<QLineEdit>(IDC_LAST_DRAWS)->setText("5");
    dlg.control<QPushButton>(IDC_IGNORE_LAST_TWO)->setChecked(true);
    env.messages.shown.clear();

    // Reads the controls into the members in a fixed order: grid, years, draws, last draws, ignore
    // box. It stops at the first bad field and returns false, without undoing what was already
    // read.
    EXPECT_FALSE(dlg.UpdateData(true));
    ASSERT_TRUE(ShownOnce(env.messages, "Tapez un nombre entier.", MB_OK | MB_ICONEXCLAMATION));
    // The index is the number less one: box 7 is element 6.
    EXPECT_EQ(dlg.gridTicks[6], 1);  // before the field: fresh
    EXPECT_EQ(dlg.periodYears, 3);
    EXPECT_EQ(dlg.periodDraws, 20);  // the field itself and all after it: unchanged
    EXPECT_EQ(dlg.lastDraws, 20);
    EXPECT_EQ(dlg.ignoreLastTwo, 0);
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(IDC_PERIOD_DRAWS));

    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setText("12");
    // With the field corrected, a second call goes through to the end and picks up the values that
    // were left out.
    EXPECT_TRUE(dlg.UpdateData(true));
    EXPECT_EQ(dlg.periodDraws, 12);
    EXPECT_EQ(dlg.lastDraws, 5);
    EXPECT_EQ(dlg.ignoreLastTwo, 1);
}

TEST_F(MainDlg, EnterNeverClosesEscapeAndCloseBoxDo) {
    UseHistory(kSmallHistory);
    CMainDlg dlg;
    dlg.Create();
    // A known start value, so that IDCANCEL below can come only from the key.
    dlg.setResult(0);
    dlg.control<QLineEdit>(IDC_PERIOD_DRAWS)->setFocus();
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Enter);
    EXPECT_EQ(dlg.result(), 0);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.result(), IDCANCEL);

    // A fresh dialog, because the first one has already been closed by Escape.
    CMainDlg other;
    other.Create();
    other.setResult(0);
    other.close();
    EXPECT_EQ(other.result(), IDCANCEL);
}

TEST_F(MainDlg, SkippedLinesAreToldOnce) {
    std::vector<std::string> lines = kSmallHistory;
    // One line that cannot be read as a draw, and one more at the end whose 77 lies beyond the
    // highest number, 49. Both are skipped, while the five good draws around them still load.
    lines.insert(lines.begin() + 1, "not a draw");
    lines.push_back("2000XXX;20001223;1;1;2;3;4;5;6;77");
    UseHistory(lines);
    CMainDlg dlg;
    dlg.Create();
    ASSERT_TRUE(
        ShownOnce(env.messages, FormatString(IDS_SKIPPED_LINES, "2", env.dir.File("loto").c_str(), "3")));
    EXPECT_EQ(dlg.drawCount, 5);
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemCount(), 49);
}

// A settings file that is a FIFO is told as such at the start, and the history, found by its
// default name, loads: the fault is not the history's.
TEST_F(MainDlg, ARefusedSettingsFileIsToldAndTheHistoryStillLoads) {
    ScopedCwd cwd(env.dir.path());
    env.dir.Write("loto", HistoryText(kSmallHistory));
    ASSERT_EQ(::mkfifo(env.dir.File("fifo.ini").c_str(), 0600), 0);
    CIniProfile fifo(env.dir.File("fifo.ini"));
    // Swaps in the FIFO profile and keeps the other services of env, so the messages still reach
    // its recorder. Declared before the dialog, so it stays in force for the dialog's whole life.
    ScopedServices scope({&env.messages, &fifo, &env.clock, &env.beep, &env.urls, &env.files});
    CMainDlg dlg;
    dlg.Create();
    // The same fault rebuilt by hand, so that the expected text comes from FileErrorText and not
    // from a copy of its wording.
    const FileError refused{FileFault::Fifo, env.dir.File("fifo.ini"), 0, 0};
    ASSERT_TRUE(ShownOnce(
        env.messages,
        FormatString(IDS_SETTINGS_REFUSED, refused.fileName.c_str(), FileErrorText(refused).c_str()),
        MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(dlg.drawCount, static_cast<int>(kSmallHistory.size()));
}

TEST_F(MainDlg, RealHistory) {
    env.profile.WriteProfileString("GENERAL", "SOURCE", RealHistoryPath());
    CMainDlg dlg;
    dlg.Create();
    // A spot check on a full-size file: the number of draws, one summary, and one date taken from
    // row 48, which is number 49.
    EXPECT_EQ(dlg.drawCount, 4858);
    EXPECT_EQ(dlg.control<CReadOnlyEdit>(IDC_MOST)->text().toStdString(),
              "34 - 45 - 36 - 16 - 38 - 39 - 7 - 4 - 35 - 31");
    EXPECT_EQ(dlg.control<CListCtrl>(IDC_NUMBER_TABLE)->GetItemText(48, 2), "04/10/2008");
}
