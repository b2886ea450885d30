/*
 * Drives the manual entry dialog through its own controls and compares the history file byte for
 * byte after each save. The fixture sets the clock, writes a history with one draw and names it in
 * the profile, all before a test builds its dialog. A test then enters a draw, queues the answers
 * to the questions it expects, and clicks a button. Messages are recorded in env, so a check
 * covers the file, drawSaved, the dialog's result and the texts shown. The later tests show the
 * dialog as an active window, because the check on leaving the complementary field depends on real
 * focus moves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <ctime>
#include <filesystem>
#include <initializer_list>

#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/manual_entry_dlg.h"

namespace {

// Takes the year and month as people write them and shifts them to what std::tm wants: 2000 and 7
// become 100 and 6.
std::time_t LocalTime(int year, int month, int day, int hour = 21) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // With -1, mktime works out itself whether summer time applies on that day. A fixed 0 would
    // put a July time one hour off in zones that have it.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

// A header and one draw, with CRLF line ends. Tests expect exactly this text plus the new line, so
// a save must append and leave the rest alone. Its draw of 1 July 2000 is older than the clock's
// day, so a draw saved for today raises no question.
const std::string kHistory = "TIRAGES\r\n2000XXX;20000701;1;1;2;3;4;5;6;7\r\n";

// Google Test builds a new fixture for each test, so a clock or SOURCE changed by one test is set
// again here for the next. The constructor does it because a dialog takes its date from the clock
// as soon as it is constructed.
class ManualEntryDlg : public ::testing::Test {
protected:
    ManualEntryDlg() {
        // The weekday matters: a save for this date goes through unasked, while a Sunday brings up
        // the draw day question.
        env.clock.now = LocalTime(2000, 7, 5);  // a Wednesday
        history = env.dir.Write("loto", kHistory);
        env.profile.WriteProfileString("GENERAL", "SOURCE", history);
    }

    // Enters a draw as the user does: radio, boxes in the given order, then the complementary.
    static void Enter(CManualEntryDlg& dlg, int radio, std::initializer_list<int> numbers,
                      const char* complementary) {
        // A radio of 0 is no control id here: it leaves both draw buttons unchecked.
        if (radio) dlg.control<QRadioButton>(radio)->click();
        // A click toggles a box, so a number listed twice would end up released. The order given
        // is kept, which lets tests prove that the sorting is done by the dialog.
        for (int n : numbers) dlg.control<QPushButton>(GridBoxId(n))->click();
        dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText(complementary);
    }
    // Both save buttons follow one rule, so a difference between them fails the test at once. The
    // result is true only when both are enabled, and a mismatch therefore reads as disabled.
    static bool SaveEnabled(const CManualEntryDlg& dlg) {
        bool close = dlg.IsControlEnabled(IDOK), save = dlg.IsControlEnabled(IDC_SAVE_DRAW);
        EXPECT_EQ(close, save);
        return close && save;
    }
    // click() does nothing on a disabled button and does not move the focus. Tests about leaving a
    // field use QTest::mouseClick instead.
    static void Click(CDialog& dlg, int id) { dlg.control<QPushButton>(id)->click(); }
    // Shown, not modal, and active, so that focus moves send their events.
    static void ShowActive(CDialog& dlg) {
        // Must come before show(): Qt does not apply a change of modality to a window that is
        // already visible.
        dlg.setWindowModality(Qt::NonModal);
        dlg.show();
        dlg.activateWindow();
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    // Gives the messages in the order shown, so that a test can compare the whole list and a
    // failure prints the texts.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : env.messages.shown) texts.push_back(m.text);
        return texts;
    }

    TestServices env;
    std::string history;
};

}  // namespace

TEST_F(ManualEntryDlg, OpensOnTodayInAFrenchCalendarLimitedToThePast) {
    CManualEntryDlg dlg;
    // Checked before Create: the constructor alone already takes the date and time from the clock.
    EXPECT_EQ(dlg.selectedDate.toSecsSinceEpoch(), env.clock.now);
    EXPECT_EQ(dlg.drawSaved, 0);
    dlg.Create();
    EXPECT_EQ(dlg.windowTitle(), "Mise à jour manuelle de vos données");
    QCalendarWidget* calendar = dlg.calendar;
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar, dlg.GetDlgItem(IDC_CALENDAR));
    // The first date is fixed and the last follows the clock, so no later day than 5 July 2000 can
    // be picked here.
    EXPECT_EQ(calendar->minimumDate(), QDate(1976, 5, 19));
    EXPECT_EQ(calendar->maximumDate(), QDate(2000, 7, 5));
    EXPECT_EQ(calendar->selectedDate(), QDate(2000, 7, 5));
    // The page shown is separate from the selected date, as a calendar can be turned to another
    // month, so both are checked.
    EXPECT_EQ(calendar->monthShown(), 7);
    EXPECT_EQ(calendar->yearShown(), 2000);
    EXPECT_TRUE(calendar->dateTextFormat(QDate(2000, 7, 5)).fontWeight() >= QFont::Bold);  // today's mark
    // Selecting the date did not count as a choice: the time of day is still the clock's.
    EXPECT_EQ(dlg.selectedDate.toSecsSinceEpoch(), env.clock.now);

    // Month and day names in French, as shown.
    auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text().toStdString(), "juillet");
    auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_NE(days, nullptr);
    // Row 0 of this table holds the day names. Column 0 being Monday shows that the week starts
    // there and that no column of week numbers comes first; Wednesday is then column 2.
    EXPECT_EQ(days->model()->index(0, 0).data().toString().toStdString(), "lun.");
    EXPECT_EQ(days->model()->index(0, 2).data().toString().toStdString(), "mer.");

    EXPECT_FALSE(dlg.IsRadioChecked(IDC_FIRST_DRAW));
    EXPECT_FALSE(dlg.IsRadioChecked(IDC_SECOND_DRAW));
    EXPECT_FALSE(SaveEnabled(dlg));
    EXPECT_TRUE(NoneShown(env.messages));

    // Frame titles where the template puts them: centred, and on the right.
    for (QGroupBox* box : dlg.findChildren<QGroupBox*>()) {
        // The box's own method for filling this option is protected, so the option is built by
        // hand. The style places the label from the title and alignment, which initFrom does not
        // set.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        if (box->title() == "Informations importantes") {
            // Allows 3 pixels either way: in a box 200 wide, the title's centre may lie from 97 to
            // 103.
            EXPECT_NEAR(label.center().x(), box->width() / 2, 3);
        } else if (box->title() == "Les 6 bons numéros\u00a0!") {
            // The title must end near the right edge: in a box 200 wide, between 188 and 196.
            EXPECT_NEAR(label.right(), box->width() - 8, 4);
        }
    }
}

// Shows the rule for enabling the save: exactly six numbers, one of the two draws, and a
// complementary from 1 to 49 written in plain digits. A complementary that repeats one of the six
// is not part of it; that is refused only when the save is pressed.
TEST_F(ManualEntryDlg, SaveButtonsNeedSixNumbersADrawOfTheDayAndAValidComplementary) {
    struct Case {
        int radio;
        std::initializer_list<int> numbers;
        const char* complementary;
        bool enabled;
    };
    // Copying an initializer_list copies no numbers, only a reference to the same array, so this
    // one must outlive the cases that use it.
    const std::initializer_list<int> six = {41, 3, 22, 8, 30, 17};
    // The limits are tried from both sides: 1 and 49 pass, 0 and 50 do not, nor do five or seven
    // numbers. "07", "+7", " 7" and "7 " could all be read as 7 by a lenient conversion, yet they
    // are refused for the way they are written.
    const Case cases[] = {
        {IDC_FIRST_DRAW, six, "9", true},
        {IDC_SECOND_DRAW, six, "49", true},
        {IDC_FIRST_DRAW, six, "1", true},
        {0, six, "9", false},
        {IDC_FIRST_DRAW, {41, 3, 22, 8, 30}, "9", false},
        {IDC_FIRST_DRAW, {41, 3, 22, 8, 30, 17, 5}, "9", false},
        {IDC_FIRST_DRAW, six, "0", false},
        {IDC_FIRST_DRAW, six, "50", false},
        {IDC_FIRST_DRAW, six, "07", false},
        {IDC_FIRST_DRAW, six, "+7", false},
        {IDC_FIRST_DRAW, six, "x", false},
        {IDC_FIRST_DRAW, six, " 7", false},
        {IDC_FIRST_DRAW, six, "7 ", false},
        {IDC_FIRST_DRAW, six, "", false},
    };
    for (const Case& c : cases) {
        CManualEntryDlg dlg;
        dlg.Create();
        Enter(dlg, c.radio, c.numbers, c.complementary);
        EXPECT_EQ(SaveEnabled(dlg), c.enabled)
            << "radio " << c.radio << ", " << c.numbers.size() << " numbers, \"" << c.complementary << '"';
    }

    // Each click and each change of the text re-evaluates the rule.
    CManualEntryDlg dlg;
    dlg.Create();
    // Five numbers and no draw of the day: two conditions are missing, and the next steps supply
    // them one at a time.
    Enter(dlg, 0, {1, 2, 3, 4, 5}, "9");
    EXPECT_FALSE(SaveEnabled(dlg));
    Click(dlg, GridBoxId(6));
    EXPECT_FALSE(SaveEnabled(dlg));  // no draw of the day yet
    dlg.control<QRadioButton>(IDC_SECOND_DRAW)->click();
    EXPECT_TRUE(SaveEnabled(dlg));
    // A seventh number breaks the rule, and the same click again releases it, which brings the
    // count back to six.
    Click(dlg, GridBoxId(49));
    EXPECT_FALSE(SaveEnabled(dlg));
    Click(dlg, GridBoxId(49));
    EXPECT_TRUE(SaveEnabled(dlg));
    // Digits only, but above 49: a change of the text alone must disable the buttons again.
    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText("95");
    EXPECT_FALSE(SaveEnabled(dlg));
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(ManualEntryDlg, NumbersAreWrittenInAscendingOrderAndSavingAgainNeedsAFreshEntry) {
    // The script runs on the dialog while DoModal is in progress, so it has to be in place before
    // that call. It returns 0, and DoModal still reports the IDCANCEL of the button clicked.
    ScriptedModal modal([&](CDialog& d) {
        auto& dlg = static_cast<CManualEntryDlg&>(d);
        Enter(dlg, IDC_SECOND_DRAW, {41, 3, 22, 8, 30, 17}, "9");
        Click(dlg, IDC_SAVE_DRAW);  // "Enregistrer ce tirage"
        EXPECT_EQ(dlg.drawSaved, 1);
        EXPECT_FALSE(SaveEnabled(dlg));  // reset for the next draw
        EXPECT_EQ(dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->text(), "");
        EXPECT_FALSE(dlg.control<QPushButton>(GridBoxId(41))->isChecked());

        // The file's name is read at each save.
        const std::string other = env.dir.Write("other", kHistory);
        env.profile.WriteProfileString("GENERAL", "SOURCE", other);
        Enter(dlg, IDC_FIRST_DRAW, {1, 2, 3, 4, 5, 6}, "7");
        Click(dlg, IDC_SAVE_DRAW);
        // The second draw goes to the new file, although the dialog was opened while SOURCE named
        // the first.
        EXPECT_EQ(ReadFile(other), kHistory + "2000XXX;20000705;1;1;2;3;4;5;6;7\r\n");

        Click(dlg, IDCANCEL);  // "Annuler"
        return 0;
    });
    CManualEntryDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Two draws were saved and the value is still 1: it is a flag, not a count. Cancelling
    // afterwards does not reset it.
    EXPECT_EQ(dlg.drawSaved, 1);
    // A line holds the year with XXX, the date, the draw of the day, the six numbers and the
    // complementary. The clicks 41, 3, 22, 8, 30, 17 come out as 3;8;17;22;30;41, and the 9 stays
    // last, outside the sorting. The second draw is absent because it went to the other file.
    EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000705;2;3;8;17;22;30;41;9\r\n");
    EXPECT_TRUE(NoneShown(env.messages));
}

// "Enregistrer ce tirage" tells in the dialog, without a box, which draw went into the file and
// how many the file now holds; the form is cleared for the next one.
TEST_F(ManualEntryDlg, ASavedDrawIsToldInTheDialogWithTheFilesCount) {
    CManualEntryDlg dlg;
    dlg.Create();
    auto* status = dlg.control<QLabel>(IDC_ENTRY_STATUS);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), "");
    Enter(dlg, IDC_SECOND_DRAW, {41, 3, 22, 8, 30, 17}, "9");
    Click(dlg, IDC_SAVE_DRAW);
    // The count is of the whole file, not of this session: one draw was there already, so the
    // first save gives 2 and the next one 3.
    EXPECT_EQ(status->text().toStdString(),
              "Tirage enregistré\u00a0: le second tirage du 05/07/2000, 3 - 8 - 17 - 22 - 30 - 41, "
              "complémentaire 9.\nVotre fichier de données compte maintenant 2 tirages.");
    Enter(dlg, IDC_FIRST_DRAW, {1, 12, 23, 34, 45, 49}, "7");
    Click(dlg, IDC_SAVE_DRAW);
    EXPECT_EQ(status->text().toStdString(),
              "Tirage enregistré\u00a0: le premier tirage du 05/07/2000, 1 - 12 - 23 - 34 - 45 - 49, "
              "complémentaire 7.\nVotre fichier de données compte maintenant 3 tirages.");
    EXPECT_TRUE(NoneShown(env.messages));
    EXPECT_FALSE(SaveEnabled(dlg));
    // A save that does not happen leaves the last one told.
    env.messages.Answer(IDNO);
    // The first draw of 5 July is in the file by now, so this entry repeats it. The answer is
    // queued beforehand because the question comes up inside the click.
    Enter(dlg, IDC_FIRST_DRAW, {1, 12, 23, 34, 45, 49}, "7");
    Click(dlg, IDC_SAVE_DRAW);  // the same draw again: asked, No
    EXPECT_NE(status->text().toStdString().find("premier tirage du 05/07/2000"), std::string::npos);
    EXPECT_NE(status->text().toStdString().find("3 tirages"), std::string::npos);
}

TEST_F(ManualEntryDlg, SaveAndCloseEndsWithOkAndUsesLotoInTheWorkingDirectory) {
    // An empty SOURCE falls back to the name "loto" in the working directory. The fixture wrote
    // its history under that name, so entering its directory makes both the same file.
    env.profile.WriteProfileString("GENERAL", "SOURCE", "");
    ScopedCwd cwd(env.dir.path());
    ScriptedModal modal([&](CDialog& d) {
        auto& dlg = static_cast<CManualEntryDlg&>(d);
        Enter(dlg, IDC_FIRST_DRAW, {10, 20, 30, 40, 45, 49}, "5");
        // IDOK saves and then closes, where IDC_SAVE_DRAW saves and keeps the dialog open for
        // another draw.
        Click(dlg, IDOK);
        return 0;
    });
    CManualEntryDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.drawSaved, 1);
    EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000705;1;10;20;30;40;45;49;5\r\n");
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(ManualEntryDlg, ADayThatIsNoDrawDayIsAskedAbout) {
    CManualEntryDlg dlg;
    dlg.Create();
    // A selection made after opening counts as the user's choice, even from code, and selectedDate
    // follows at once.
    dlg.calendar->setSelectedDate(QDate(2000, 7, 2));  // the user picks a Sunday
    EXPECT_EQ(dlg.selectedDate.date(), QDate(2000, 7, 2));
    // The complementary repeats one of the six on purpose. That fault would bring its own message,
    // so a single question about the day proves which check comes first.
    Enter(dlg, IDC_FIRST_DRAW, {41, 3, 22, 8, 30, 17}, "17");

    env.messages.Answer(IDNO);  // asked before any other check
    Click(dlg, IDOK);
    ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_NOT_DRAW_DAY), MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(ReadFile(history), kHistory);
    EXPECT_EQ(dlg.drawSaved, 0);
    // A result of 0 means that the dialog has not been ended, although IDOK was clicked.
    EXPECT_EQ(dlg.result(), 0);  // still open, the entry untouched
    EXPECT_EQ(dlg.selectedDate.date(), QDate(2000, 7, 2));
    EXPECT_TRUE(dlg.IsRadioChecked(IDC_FIRST_DRAW));
    EXPECT_EQ(dlg.complementaryText, "17");
    EXPECT_TRUE(SaveEnabled(dlg));

    // Removes the repeated number, as a Yes to the day would otherwise lead to the refusal of the
    // complementary.
    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText("9");
    env.messages.Answer(IDYES);
    Click(dlg, IDC_SAVE_DRAW);
    // One question for each attempt: the earlier No is not remembered.
    EXPECT_EQ(env.messages.shown.size(), 2u);
    EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000702;1;3;8;17;22;30;41;9\r\n");
    EXPECT_EQ(dlg.drawSaved, 1);
}

// The complementary is compared as a number, not as text: 17 is among the six and refused, while 7
// passes although its digit occurs in 17.
TEST_F(ManualEntryDlg, AComplementaryAmongTheSixIsRefusedOneSharingDigitsIsNot) {
    CManualEntryDlg dlg;
    dlg.Create();
    Enter(dlg, IDC_FIRST_DRAW, {41, 3, 22, 8, 30, 17}, "17");
    Click(dlg, IDC_SAVE_DRAW);
    ASSERT_TRUE(ShownOnce(env.messages, LoadString(IDS_COMPLEMENTARY_TWICE), MB_OK | MB_ICONINFORMATION));
    // The dialog's own focusWidget is asked, because it remembers the focused child even when the
    // window is not shown or active.
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(IDC_COMPLEMENTARY));
    // The whole text is selected, so the next key typed replaces it.
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->selectedText(), "17");
    EXPECT_EQ(ReadFile(history), kHistory);
    EXPECT_EQ(dlg.drawSaved, 0);

    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText("7");
    Click(dlg, IDC_SAVE_DRAW);
    EXPECT_EQ(env.messages.shown.size(), 1u);
    EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000705;1;3;8;17;22;30;41;7\r\n");
}

TEST_F(ManualEntryDlg, AMissingHistoryFileIsNamedAndNotCreated) {
    // The directory is absent too, so the test also shows that no directory is made on the way.
    const std::string missing = env.dir.File("absent/loto");
    env.profile.WriteProfileString("GENERAL", "SOURCE", missing);
    CManualEntryDlg dlg;
    dlg.Create();
    Enter(dlg, IDC_SECOND_DRAW, {41, 3, 22, 8, 30, 17}, "9");
    Click(dlg, IDOK);
    ASSERT_TRUE(
        ShownOnce(env.messages, FormatString(IDS_CANNOT_WRITE, missing.c_str()), MB_OK | MB_ICONEXCLAMATION));
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(dlg.drawSaved, 0);
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_TRUE(SaveEnabled(dlg));  // inputs kept for another try
    EXPECT_TRUE(dlg.control<QPushButton>(GridBoxId(41))->isChecked());

    // Same with a plain name in the working directory, which holds no such file.
    env.profile.WriteProfileString("GENERAL", "SOURCE", "");
    const std::string empty = env.dir.path() + "/empty";
    std::filesystem::create_directory(empty);
    ScopedCwd cwd(empty);
    // The same dialog tries again with the inputs it kept. SOURCE and the working directory are
    // looked up at this save, so the changes made above take effect.
    Click(dlg, IDC_SAVE_DRAW);
    ASSERT_EQ(env.messages.shown.size(), 2u);
    // The message gives the full path, even though the name came from the fallback and not from
    // the profile.
    EXPECT_TRUE(ShownLast(env.messages, FormatString(IDS_CANNOT_WRITE, (empty + "/loto").c_str())));
    EXPECT_NE(env.messages.shown.back().text.find("«\u00a0Mise à jour de vos données\u00a0»"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(empty + "/loto"));
}

TEST_F(ManualEntryDlg, ClearGoesBackToTodayAndEmptiesEverything) {
    CManualEntryDlg dlg;
    dlg.Create();
    // Another year and month, so that the return to today also has to turn the calendar's page.
    dlg.calendar->setSelectedDate(QDate(1999, 12, 29));
    EXPECT_EQ(dlg.selectedDate.date(), QDate(1999, 12, 29));
    Enter(dlg, IDC_SECOND_DRAW, {41, 3, 22, 8, 30, 17}, "9");
    ASSERT_TRUE(SaveEnabled(dlg));

    // The clock moves from 21 to 22 hours, which tells a fresh reading from a restored opening
    // time: selectedDate must match the new value.
    env.clock.now = LocalTime(2000, 7, 5, 22);
    Click(dlg, IDC_CLEAR_ENTRY);  // "Effacer"
    EXPECT_EQ(dlg.calendar->selectedDate(), QDate(2000, 7, 5));
    EXPECT_EQ(dlg.calendar->monthShown(), 7);
    EXPECT_EQ(dlg.calendar->yearShown(), 2000);
    EXPECT_EQ(dlg.selectedDate.toSecsSinceEpoch(), env.clock.now);
    EXPECT_FALSE(dlg.IsRadioChecked(IDC_FIRST_DRAW));
    EXPECT_FALSE(dlg.IsRadioChecked(IDC_SECOND_DRAW));
    for (int n = 1; n <= 49; ++n) {
        EXPECT_FALSE(dlg.control<QPushButton>(GridBoxId(n))->isChecked()) << n;
        // The flags count from 0 and the numbers from 1, so number 49 is at index 48.
        EXPECT_EQ(dlg.numberFlags[static_cast<std::size_t>(n - 1)], 0) << n;
    }
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->text(), "");
    EXPECT_EQ(dlg.complementaryText, "");
    EXPECT_FALSE(SaveEnabled(dlg));
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(ManualEntryDlg, LeavingAnInvalidComplementaryWarnsOnceAndComesBack) {
    for (const char* text : {"", "x", "0", "07", "7"}) {
        // The messages belong to the fixture and outlive each dialog, so they are cleared for the
        // count to concern this text only.
        env.messages.shown.clear();
        CManualEntryDlg dlg;
        dlg.Create();
        ShowActive(dlg);
        auto* edit = dlg.control<QLineEdit>(IDC_COMPLEMENTARY);
        edit->setFocus(Qt::TabFocusReason);
        edit->setText(text);
        dlg.GetDlgItem(GridBoxId(5))->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 5; ++i) QTest::qWait(10);  // the check runs once the move is done
        // Only "7" is valid, and then the focus stays where the user moved it. For the others it
        // returns to the field with its text selected; an empty field has nothing to select, so ""
        // matches as well.
        if (std::string(text) == "7") {
            EXPECT_TRUE(NoneShown(env.messages));
            EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(GridBoxId(5)));
        } else {
            ASSERT_TRUE(
                ShownOnce(env.messages, LoadString(IDS_BAD_COMPLEMENTARY), MB_OK | MB_ICONEXCLAMATION))
                << '"' << text << '"';
            EXPECT_EQ(QApplication::focusWidget(), edit) << '"' << text << '"';
            EXPECT_EQ(edit->selectedText().toStdString(), text);
        }
        dlg.hide();
    }

    // The handler itself, as the message map runs it.
    CManualEntryDlg dlg;
    // This dialog is never shown, so no focus event can start the check. The handler is called
    // directly and shows its message before it returns, without any wait.
    dlg.Create();
    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText("+7");
    dlg.OnKillFocusComplementary();
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadString(IDS_BAD_COMPLEMENTARY)});
    EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(IDC_COMPLEMENTARY));
    EXPECT_EQ(dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->selectedText(), "+7");
}

TEST_F(ManualEntryDlg, AnEmptyComplementaryNeverKeepsTheUserFromCancelling) {
    CManualEntryDlg dlg;
    dlg.Create();
    ShowActive(dlg);
    dlg.setResult(0);
    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setFocus(Qt::TabFocusReason);
    // A real mouse press can take the focus from the empty field, the move that brings a warning
    // in the test above. Clearing and cancelling have to be exempt from it.
    QTest::mouseClick(dlg.control<QPushButton>(IDC_CLEAR_ENTRY), Qt::LeftButton);  // "Effacer"
    // The check is deferred, so events must run for a moment before the absence of a message
    // proves anything.
    QTest::qWait(30);
    EXPECT_TRUE(NoneShown(env.messages));

    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(dlg.control<QPushButton>(IDCANCEL), Qt::LeftButton);
    QTest::qWait(30);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_TRUE(NoneShown(env.messages));
}

TEST_F(ManualEntryDlg, ASavedDrawIsFollowedByNoMessage) {
    // The complementary typed last, then the save: by a click on "Enregistrer ce tirage", or by
    // Enter, which does what the button drawn as default does.
    struct Case {
        const char* name;
        void (*save)(CManualEntryDlg&);
    } cases[] = {
        {"click",
         [](CManualEntryDlg& dlg) {
             QTest::mouseClick(dlg.control<QPushButton>(IDC_SAVE_DRAW), Qt::LeftButton);
         }},
        {"Enter",
         [](CManualEntryDlg& dlg) {
             // The key goes to the field itself, not to a button, so the save depends on the
             // dialog passing Enter on to its default button.
             QTest::keyClick(dlg.control<QLineEdit>(IDC_COMPLEMENTARY), Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, the line written in the first round would make the second a repeated
        // draw and bring up a question.
        WriteFile(history, kHistory);
        env.messages.shown.clear();
        CManualEntryDlg dlg;
        dlg.Create();
        ShowActive(dlg);
        dlg.setResult(0);
        // The complementary is left empty here and typed by key below, so that the field has the
        // focus when the save starts.
        Enter(dlg, IDC_FIRST_DRAW, {41, 3, 22, 8, 30, 17}, "");
        auto* edit = dlg.control<QLineEdit>(IDC_COMPLEMENTARY);
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, "9");
        ASSERT_TRUE(SaveEnabled(dlg));
        c.save(dlg);
        QTest::qWait(50);  // a check of the field left behind would have run by now
        EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000705;1;3;8;17;22;30;41;9\r\n");
        EXPECT_TRUE(dlg.isVisible());  // saved, not closed
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_EQ(edit->text(), "");
        // Moving on to the next draw brings no message either.
        QTest::mouseClick(dlg.control<QPushButton>(GridBoxId(5)), Qt::LeftButton);
        QTest::mouseClick(dlg.control<QRadioButton>(IDC_SECOND_DRAW), Qt::LeftButton);
        QTest::qWait(50);
        EXPECT_EQ(Texts(), std::vector<std::string>{});
        dlg.hide();
    }
}

TEST_F(ManualEntryDlg, EnterDoesWhatTheButtonDrawnAsDefaultDoes) {
    CManualEntryDlg dlg;
    dlg.Create();
    ShowActive(dlg);
    dlg.setResult(0);
    Enter(dlg, IDC_SECOND_DRAW, {1, 2, 3, 4, 5, 6}, "7");
    std::vector<QPushButton*> drawnDefault;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
        if (b->isDefault()) drawnDefault.push_back(b);
    ASSERT_EQ(drawnDefault.size(), 1u);
    EXPECT_EQ(drawnDefault[0], dlg.GetDlgItem(IDC_SAVE_DRAW));
    // The focus is on a number's box, yet Enter must save. The 6 in the expected line shows that
    // the key did not release the box instead.
    dlg.control<QPushButton>(GridBoxId(6))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(ReadFile(history), kHistory + "2000XXX;20000705;2;1;2;3;4;5;6;7\r\n");
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(SaveEnabled(dlg));  // cleared for the next draw

    // A focused button is the default one while it has the focus: Enter on "Annuler" cancels.
    dlg.control<QPushButton>(IDCANCEL)->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(dlg.control<QPushButton>(IDCANCEL)->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ManualEntryDlg, ADrawInTheFileOrOlderThanItsNewestIsAskedAboutDefaultNo) {
    // The file: 1 and 2 on Saturday 1 July 2000, 1 on Wednesday 5 July (its newest), then a
    // line typed in late, older than the others; lines a load skips count for nothing.
    const std::string file =
        "TIRAGES\r\n2000XXX;20000701;1;1;2;3;4;5;6;7\r\n2000XXX;20000701;2;8;9;10;11;12;13;14\r\n"
        "2000XXX;20000705;1;1;2;3;4;5;6;7\r\n2000XXX;20000628;1;1;2;3;4;5;6;7\r\n"
        "2000XXX;20000624;1;1;2;3;4;5;6;77\r\n";
    // A draw counts as already saved by its date and draw of the day, not by its numbers: the
    // entry below has other numbers than the file's lines. 1 July is also older than the newest
    // draw, but only this question is asked.
    const std::string dupText = FormatString(IDS_DRAW_ALREADY_SAVED, "premier", "01/07/2000");
    // The newest draw is the latest date, 5 July, not the last line. The 24 June line has a
    // complementary of 77, above 49, so it is skipped and that day counts as older instead of
    // already saved.
    const std::string olderText = FormatString(IDS_DRAW_OLDER_THAN_FILE, "24/06/2000", "05/07/2000");
    struct Case {
        const char* name;
        QDate date;
        int radio;
        std::string question;  // empty: none asked
    } cases[] = {
        {"same day, same draw", QDate(2000, 7, 1), IDC_FIRST_DRAW, dupText},
        {"same draw, second", QDate(2000, 7, 1), IDC_SECOND_DRAW,
         FormatString(IDS_DRAW_ALREADY_SAVED, "second", "01/07/2000")},
        {"the newest, again", QDate(2000, 7, 5), IDC_FIRST_DRAW,
         FormatString(IDS_DRAW_ALREADY_SAVED, "premier", "05/07/2000")},
        {"the typed-in-late line, again", QDate(2000, 6, 28), IDC_FIRST_DRAW,
         FormatString(IDS_DRAW_ALREADY_SAVED, "premier", "28/06/2000")},
        {"older than the newest", QDate(2000, 6, 24), IDC_FIRST_DRAW, olderText},
        {"the newest day, its second draw", QDate(2000, 7, 5), IDC_SECOND_DRAW, ""},
    };
    for (const Case& c : cases)
        for (int answer : {IDNO, IDYES}) {
            WriteFile(history, file);
            env.messages.shown.clear();
            CManualEntryDlg dlg;
            dlg.Create();
            dlg.calendar->setSelectedDate(c.date);
            Enter(dlg, c.radio, {41, 3, 22, 8, 30, 17}, "9");
            env.messages.Answer(answer);
            Click(dlg, IDC_SAVE_DRAW);
            const char drawOfDay = c.radio == IDC_FIRST_DRAW ? '1' : '2';
            const std::string line = "2000XXX;" + c.date.toString("yyyyMMdd").toStdString() + ";" +
                                     drawOfDay + ";3;8;17;22;30;41;9\r\n";
            if (c.question.empty()) {
                EXPECT_TRUE(NoneShown(env.messages)) << c.name;
                EXPECT_EQ(ReadFile(history), file + line) << c.name;
                // No question used up the queued answer, so it is removed before it can reply to a
                // later one. The second answer would change nothing, hence the break.
                env.messages.script.clear();
                break;
            }
            // MB_DEFBUTTON2 makes No the default, so a hasty Enter adds nothing.
            ASSERT_TRUE(ShownOnce(env.messages, c.question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2))
                << c.name;
            // No: nothing written, the entry kept; Yes: appended at the end.
            EXPECT_EQ(ReadFile(history), answer == IDYES ? file + line : file) << c.name;
            EXPECT_EQ(dlg.drawSaved, answer == IDYES ? 1 : 0) << c.name;
            // The buttons tell the two outcomes apart: No keeps a complete entry, Yes clears the
            // form.
            EXPECT_EQ(SaveEnabled(dlg), answer == IDNO) << c.name;
        }
    EXPECT_NE(olderText.find("ajouté à la fin"), std::string::npos);
}

// Another program writes the history file: the save waits in a window that says so and can be
// cancelled, then reads the file again; the other program's draw and this one both stay.
TEST_F(ManualEntryDlg, ASaveWaitsForAnotherWriterAndKeepsItsDraw) {
    // Dated between the file's draw and ours. Once it is read again, our draw is still the newest
    // and no question follows.
    const std::string other = "2000XXX;20000702;1;10;11;12;13;14;15;16\r\n";
    const std::string ours = "2000XXX;20000705;2;3;8;17;22;30;41;9\r\n";
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Annuler" : "the other program lets go");
        WriteFile(history, kHistory);
        LockHolder writer(history, other);
        ASSERT_TRUE(writer.Holding());
        std::string shown;
        // The entry dialog is made with Create, not run as modal, so the script meets only the
        // window that waits for the lock.
        ScriptedModal modal([&](CDialog& wait) {
            shown = wait.control<QLabel>(IDC_LOCK_TEXT)->text().toStdString();
            if (cancel) {
                wait.control<QPushButton>(IDCANCEL)->click();
                return 0;
            }
            writer.Release();
            EXPECT_TRUE(QTest::qWaitFor([&] { return wait.result() == IDOK; }, 10000));  // ends by itself
            return 0;
        });
        CManualEntryDlg dlg;
        dlg.Create();
        Enter(dlg, IDC_SECOND_DRAW, {41, 3, 22, 8, 30, 17}, "9");
        Click(dlg, IDC_SAVE_DRAW);
        EXPECT_EQ(modal.opened, std::vector<int>{302});
        EXPECT_EQ(shown, FormatString(IDS_LOCK_WAITING, history.c_str()));
        EXPECT_TRUE(NoneShown(env.messages));
        // In the cancelled round the lock is still held here. In the other round the script has
        // already released it, so this is a second call.
        writer.Release();
        EXPECT_EQ(dlg.drawSaved, cancel ? 0 : 1);
        // The other program's line is there in both rounds. Ours follows it only when the wait was
        // not cancelled, which shows that the save did not write back an older copy of the file.
        EXPECT_EQ(ReadFile(history), kHistory + other + (cancel ? "" : ours));
    }
}
