#include "ui/update/manual_entry_dlg.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTimer>

#include "base/game.h"
#include "core/history/history.h"
#include "core/pickers/random.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/history_lock_dlg.h"

namespace {

// The first day the calendar offers.
const QDate kFirstDay(kLoto1976.firstDraw.year, kLoto1976.firstDraw.month, kLoto1976.firstDraw.day);

QDateTime Now() {
    return QDateTime::fromSecsSinceEpoch(App().clock->Now());
}

}  // namespace

CManualEntryDlg::CManualEntryDlg(QWidget* parent)
    : CDialog(kManualEntryTemplate, parent), selectedDate(Now()) {}

void CManualEntryDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_SECOND_DRAW, secondRadio);
    dx.Control(IDC_FIRST_DRAW, firstRadio);
    dx.Control(IDC_CALENDAR, calendar);
    dx.Control(IDC_COMPLEMENTARY, complementaryEdit);
    dx.Control(IDC_SAVE_DRAW, saveButton);
    dx.Control(IDOK, saveCloseButton);
    for (int n = kLoto1976.numbers.lowest; n <= kLoto1976.numbers.highest; ++n)
        dx.Check(GridBoxId(n), numberFlags[static_cast<std::size_t>(n - kLoto1976.numbers.lowest)]);
    dx.Text(IDC_COMPLEMENTARY, complementaryText);
}

void CManualEntryDlg::BuildMessageMap(MessageMap& map) {
    map.OnKillFocus(IDC_COMPLEMENTARY, [this] { CheckComplementaryLater(); });
    for (int n = kLoto1976.numbers.lowest; n <= kLoto1976.numbers.highest; ++n)
        map.OnClicked(GridBoxId(n), [this] { OnEntryChanged(); });
    map.OnClicked(IDC_FIRST_DRAW, [this] { OnEntryChanged(); });
    map.OnClicked(IDC_SECOND_DRAW, [this] { OnEntryChanged(); });
    map.OnChange(IDC_COMPLEMENTARY, [this] { OnEntryChanged(); });
    map.OnClicked(IDC_CLEAR_ENTRY, [this] { OnClear(); });
    map.OnClicked(IDC_SAVE_DRAW, [this] { OnSaveDraw(); });
    map.OnSelChange(IDC_CALENDAR, [this] { OnCalendarSelChange(); });
    map.OnClicked(IDOK, [this] { OnOK(); });
}

bool CManualEntryDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The month must fit the template's small box: the days in a smaller font than the
    // dialog's, so that the day names and six weeks show in full. The calendar does not pass
    // its font on to its day view, which is set directly.
    if (auto* days = calendar->findChild<QWidget*>("qt_calendar_calendarview")) {
        QFont small = days->font();
        small.setPointSizeF(small.pointSizeF() * 0.87);
        days->setFont(small);
    }
    const QDate today = selectedDate.date();
    {
        const QSignalBlocker quiet(calendar);
        calendar->setDateRange(kFirstDay, today);
    }
    QTextCharFormat mark = calendar->dateTextFormat(today);
    mark.setFontWeight(QFont::Bold);
    mark.setFontUnderline(true);
    calendar->setDateTextFormat(today, mark);
    // The days after today on its page cannot be chosen: shown greyed.
    QTextCharFormat later;
    later.setForeground(calendar->palette().color(QPalette::Disabled, QPalette::Text));
    for (int d = 1; d <= 42; ++d) calendar->setDateTextFormat(today.addDays(d), later);
    SelectInCalendar(today);
    SetRadio(IDC_FIRST_DRAW, false);
    SetRadio(IDC_SECOND_DRAW, false);
    return true;
}

bool CManualEntryDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == GetDlgItem(IDC_COMPLEMENTARY))
        leaveReason_ = static_cast<QFocusEvent*>(event)->reason();
    return CDialog::eventFilter(watched, event);
}

DrawOfDay CManualEntryDlg::SelectedDrawOfDay() const {
    if (IsRadioChecked(IDC_FIRST_DRAW)) return DrawOfDay::First;
    if (IsRadioChecked(IDC_SECOND_DRAW)) return DrawOfDay::Second;
    return DrawOfDay::None;
}

void CManualEntryDlg::SelectInCalendar(const QDate& date) {
    const QSignalBlocker quiet(calendar);
    calendar->setSelectedDate(date);
}

void CManualEntryDlg::OnEntryChanged() {
    UpdateData(true);
    const bool canSave = CanSaveDraw(kLoto1976, SelectedDrawOfDay(), Numbers(), complementaryText);
    EnableControl(IDOK, canSave);
    EnableControl(IDC_SAVE_DRAW, canSave);
}

void CManualEntryDlg::CheckComplementaryLater() {
    // A click on "Annuler" or "Effacer" abandons what was typed: no warning about it, and no
    // message box eating the click, which would keep the user from ever leaving.
    QWidget* next = QApplication::focusWidget();
    if (leaveReason_ == Qt::MouseFocusReason && next &&
        (next == GetDlgItem(IDCANCEL) || next == GetDlgItem(IDC_CLEAR_ENTRY)))
        return;
    if (checkPending_) return;
    checkPending_ = true;
    const int generation = checkGeneration_;
    QTimer::singleShot(0, this, [this, generation] { RunComplementaryCheck(generation); });
}

void CManualEntryDlg::DropComplementaryCheck() {
    ++checkGeneration_;
    checkPending_ = false;
}

void CManualEntryDlg::RunComplementaryCheck(int generation) {
    // The form was cleared since the field was left (a save, "Effacer"): the field holds
    // nothing the user typed, and a warning would only invite entering the draw again.
    if (generation != checkGeneration_) return;
    // The click that took the focus away completes first; a box shown under a pressed button
    // would leave that button stuck down.
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(20, this, [this, generation] { RunComplementaryCheck(generation); });
        return;
    }
    checkPending_ = false;
    if (!isVisible() || QApplication::focusWidget() == GetDlgItem(IDC_COMPLEMENTARY)) return;
    OnKillFocusComplementary();
}

void CManualEntryDlg::OnKillFocusComplementary() {
    UpdateData(true);
    if (IsValidComplementary(kLoto1976, complementaryText)) return;
    App().messages->MessageBox(LoadString(IDS_BAD_COMPLEMENTARY), MB_OK | MB_ICONEXCLAMATION);
    FocusAndSelect(IDC_COMPLEMENTARY);
}

void CManualEntryDlg::OnCalendarSelChange() {
    selectedDate = calendar->selectedDate().startOfDay();
}

void CManualEntryDlg::OnClear() {
    selectedDate = Now();
    SelectInCalendar(selectedDate.date());
    // Past midnight today lies beyond the calendar's last day: keep the day it shows.
    if (calendar->selectedDate() != selectedDate.date()) selectedDate = calendar->selectedDate().startOfDay();
    SetRadio(IDC_FIRST_DRAW, false);
    SetRadio(IDC_SECOND_DRAW, false);
    numberFlags.fill(0);
    complementaryText.clear();
    EnableControl(IDOK, false);
    EnableControl(IDC_SAVE_DRAW, false);
    UpdateData(false);
    DropComplementaryCheck();
}

bool CManualEntryDlg::SaveDraw() {
    UpdateData(true);
    const QDate date = selectedDate.date();
    if (date.dayOfWeek() != Qt::Wednesday && date.dayOfWeek() != Qt::Saturday &&
        App().messages->MessageBox(LoadString(IDS_NOT_DRAW_DAY), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (ComplementaryAmongNumbers(Numbers(), complementaryText)) {
        App().messages->MessageBox(LoadString(IDS_COMPLEMENTARY_TWICE), MB_OK | MB_ICONINFORMATION);
        FocusAndSelect(IDC_COMPLEMENTARY);
        return false;
    }
    const std::string line = BuildDrawLine(date.year(), date.month(), date.day(), SelectedDrawOfDay(),
                                           Numbers(), complementaryText);
    const std::string name = HistoryFileName(*App().profile, kLoto1976);
    // The file is read, asked about and written under the one lock: a download that ends
    // meanwhile waits, then reads the draw.
    CHistoryLock lock(name);
    if (Result<void, FileError> locked = LockHistoryForWriting(lock, this); !locked) {
        SayLockFailure(locked.error());
        return false;
    }
    if (!ConfirmAgainstFile(name)) return false;
    try {
        AppendDrawLine(kLoto1976, name, line);
    } catch (const CFileException&) {
        App().messages->MessageBox(CannotWriteHistoryText(name), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    drawSaved = 1;
    return true;
}

bool CManualEntryDlg::ConfirmAgainstFile(const std::string& name) {
    const QDate date = selectedDate.date();
    const int key = date.year() * 10000 + date.month() * 100 + date.day();
    // A file that cannot be read is the append's to report.
    const DrawFileScan scan = ScanDrawFile(kLoto1976, name, key, SelectedDrawOfDay(), Now().date().year());
    auto ask = [](const std::string& text) {
        return App().messages->MessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    auto shown = [](int yyyymmdd) {
        return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100)
            .toString("dd/MM/yyyy")
            .toStdString();
    };
    if (scan.duplicate) {
        const int which = SelectedDrawOfDay() == DrawOfDay::Second ? IDS_SECOND_DRAW : IDS_FIRST_DRAW;
        return ask(FormatString(IDS_DRAW_ALREADY_SAVED, LoadString(which).c_str(), shown(key).c_str()));
    }
    if (scan.newestDate > key)
        return ask(
            FormatString(IDS_DRAW_OLDER_THAN_FILE, shown(key).c_str(), shown(scan.newestDate).c_str()));
    return true;
}

void CManualEntryDlg::OnSaveDraw() {
    // Told before the form is cleared: the draw as saved, and the file's count after it.
    const int which = SelectedDrawOfDay() == DrawOfDay::Second ? IDS_SECOND_DRAW : IDS_FIRST_DRAW;
    if (!SaveDraw()) return;
    const QDate date = selectedDate.date();
    std::string said = FormatString(IDS_DRAW_SAVED, LoadString(which).c_str(),
                                    date.toString("dd/MM/yyyy").toStdString().c_str(),
                                    FormatPickedNumbers(Numbers()).c_str(), complementaryText.c_str());
    const DrawFileScan scan = ScanDrawFile(kLoto1976, HistoryFileName(*App().profile, kLoto1976), 0,
                                           DrawOfDay::None, Now().date().year());
    if (scan.read) said += "\n" + FormatString(IDS_DRAW_SAVED_COUNT, GroupThousands(scan.draws).c_str());
    control<QLabel>(IDC_ENTRY_STATUS)->setText(QString::fromStdString(said));
    OnClear();
    // The next draw starts with its date; leaving the emptied field on the way is no mistake.
    calendar->setFocus(Qt::OtherFocusReason);
    DropComplementaryCheck();
}

void CManualEntryDlg::OnOK() {
    if (SaveDraw()) EndDialog(IDOK);
}
