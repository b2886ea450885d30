// The dashboard of the main window: reloading, the ignore option, the information box,
// saving the user's choices and the web site.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "base/profile.h"
#include "core/grid/grid.h"
#include "ui/main/about_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/main/web_site.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

void CMainDlg::OnRefresh() {
    if (App().messages->MessageBox(LoadString(IDS_CONFIRM_REFRESH), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ReloadHistory();
}

void CMainDlg::OnIgnoreLastTwo() {
    // The option is the box's state whatever the answer: "Non" only puts the reload off.
    ignoreLastTwo = ignoreButton->isChecked() ? 1 : 0;
    if (App().messages->MessageBox(LoadString(IDS_IGNORE_REFRESH), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ReloadHistory();
}

// Runs in a fixed order: take the fields, empty what rests on the records, delete them, load, then
// show. After a failed load the tables, year list and summaries simply stay empty.
void CMainDlg::ReloadHistory() {
    CWaitCursor wait;
    UpdateData(true);  // ignoreLastTwo takes the state of its box
    // Nothing that shows or refers to the old records may outlive them.
    resultTable->DeleteAllItems();
    resultList.RemoveAll();
    // ComputePeriod does nothing when asked for the period already in lastPeriod, so a stale value
    // would leave the emptied result table blank on the next request.
    lastPeriod = {};
    resultSortState = 1;
    winList->DeleteAllItems();
    // The box holds texts made from the old history; OnInformation builds a new one on the next
    // request.
    aboutDlg.reset();
    DeleteRecords();
    drawCount = 0;
    numberTable->DeleteAllItems();
    yearCombo->clear();
    summaryOldest.clear();
    summaryMost.clear();
    summaryLeast.clear();
    summaryRecent.clear();
    const bool loaded = LoadHistoryAndSay(*this, true);
    if (loaded) InitStatistics();
    ShowSortIndicators();
    // Needed after a failed load too, since it is what blanks the four summaries on screen.
    UpdateData(false);
    if (loaded) ReportSkippedLines();
}

void CMainDlg::OnInformation() {
    if (!aboutDlg) {
        const std::time_t* first = nullptr;
        const std::time_t* last = nullptr;
        // Compares every draw, so the list may be in any order: dates 5, 3, 9 end with first at 3
        // and last at 9. An empty list leaves both pointers null.
        for (const CDraw* draw : drawList) {
            if (!first) {
                first = last = &draw->date;
                continue;
            }
            if (draw->date < *first) first = &draw->date;
            if (draw->date > *last) last = &draw->date;
        }
        aboutDlg = std::make_unique<CAboutDlg>(first, last, drawCount, this);
    }
    aboutDlg->DoModal();
}

void CMainDlg::OnSave() {
    UpdateData(true);
    IProfile& profile = *App().profile;
    const std::string grid = FormatGridText(Grid());
    bool written = profile.WriteProfileString("GAME", "LISTNUM", grid);
    // The call stands before "&& written" so that it runs even when an earlier write failed; one
    // failure makes the whole result false but does not stop the other settings from being
    // written.
    written = profile.WriteProfileInt("GAME", "IGNORE", ignoreLastTwo != 0 ? 1 : 0) && written;
    written = profile.WriteProfileInt("STATS", "LASTTIR", periodDraws) && written;
    written = profile.WriteProfileInt("STATS", "LASTYEAR", periodYears) && written;
    written = profile.WriteProfileString("STATS", "ONEYEAR", periodYear) && written;
    if (!written) {
        auto* file = dynamic_cast<CIniProfile*>(&profile);
        App().messages->MessageBox(FormatString(IDS_SAVE_FAILED, file ? file->Path().c_str() : ""),
                                   MB_OK | MB_ICONEXCLAMATION);
        // After a failure canRestore and its button keep their former state.
        return;
    }
    canRestore = !grid.empty();
    restoreButton->setEnabled(canRestore);
}

// Must run after InitStatistics, which fills the year list searched here, and before the
// UpdateData(false) that shows the values. The members' present values serve as defaults for the
// two counts.
void CMainDlg::RestoreSavedChoices() {
    IProfile& profile = *App().profile;
    periodDraws = profile.GetProfileInt("STATS", "LASTTIR", periodDraws);
    periodYears = profile.GetProfileInt("STATS", "LASTYEAR", periodYears);
    const std::string year = profile.GetProfileString("STATS", "ONEYEAR");
    // Only a year the list offers; otherwise the current year stays selected.
    if (!year.empty() && yearCombo->findText(QString::fromStdString(year)) >= 0) periodYear = year;
}

void CMainDlg::OnWebSite() {
    OpenWebSite();
}

void OpenWebSite() {
    const WebSiteTarget target =
        ResolveWebSite(App().profile->GetProfileString("GENERAL", "WebSite"), UserGuideCandidates());
    if (!target.ok) {
        App().messages->MessageBox(LoadString(IDS_BROWSER_SETTING), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!App().urls->OpenUrl(target.url))
        App().messages->MessageBox(LoadString(IDS_BROWSER_START), MB_OK | MB_ICONEXCLAMATION);
}
