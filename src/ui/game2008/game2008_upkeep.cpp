/*
 * Changes the history file of the game by import, shipped copy, download, web update or typed
 * entry, and lists its draws. CUpdate2008Dlg starts each command from a button and gathers their
 * results in changed, which tells its opener that the file on disk is different. Long work runs on
 * another thread, through RunOffThread or a future polled by a progress window, while questions
 * and messages stay on the window's thread. The web update and the typed entry take the history's
 * lock before writing and hand the writer a LockWait that does not take it again.
 */
#include "ui/game2008/game2008_upkeep.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "base/dates.h"
#include "base/text.h"
#include "core/update/archive_import.h"
#include "core/update/shipped_history.h"
#include "core/update/web_update.h"
#include "ui/common/table_export.h"
#include "ui/game2008/game2008_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/download_progress_dlg.h"
#include "ui/update/history_lock_dlg.h"
#include "ui/update/history_source_dlg.h"
#include "ui/update/update_dlg.h"

namespace g = game2008;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The window's words for an import that failed: where, and why.
std::string ArchiveFailureText(const ArchiveError& e) {
    using Kind = ArchiveError::Kind;
    // The place is built from the parts that are known: a line or a column of 0 or less is left
    // out, so a failure about a whole file gives its name alone.
    std::string where = e.file;
    if (e.line > 0) where += FormatString(IDS_G8_AT_LINE, e.line);
    if (e.column > 0) where += FormatString(IDS_G8_AT_COLUMN, e.column, e.columnName.c_str());
    std::string why;
    switch (e.kind) {
        case Kind::File:
            why = FileErrorText(e.fileError);
            break;
        case Kind::Empty:
            why = LoadString(IDS_G8_IMPORT_EMPTY);
            break;
        case Kind::UnknownHeader:
            why = LoadString(IDS_G8_IMPORT_HEADER);
            break;
        case Kind::OtherGame:
            why = LoadString(IDS_G8_IMPORT_OTHER_GAME);
            break;
        case Kind::Conflict:
            // A conflict has two places: where already holds the first, and the message adds the
            // other file and its line.
            why = FormatString(IDS_G8_IMPORT_CONFLICT, e.otherFile.c_str(), e.otherLine);
            break;
        case Kind::NoDraw:
            why = LoadString(IDS_G8_IMPORT_NO_DRAW);
            break;
        case Kind::Zip:
            why = ArchiveRefusalText(e.zip);
            break;
        // The kinds not listed above share one message, which quotes the refused value; a new kind
        // that carries no value needs a case of its own.
        default:
            why = FormatString(IDS_G8_IMPORT_BAD_VALUE, e.value.c_str());
            break;
    }
    // A failure without file, line or column gives the reason alone, so that the message does not
    // start with a colon. The space before the colon is a no-break one, as French typography asks.
    return where.empty() ? why : where + "\u00a0: " + why;
}

// The window's words for an update that failed; a row of the archive that does not import is
// said by this game's import, with its line.
std::string WebFailureText(const UpdateError& e) {
    // Both conditions are needed: a BadRow without archiveRow has no line to quote and takes the
    // general wording below.
    if (e.kind == UpdateError::Kind::BadRow && e.archiveRow)
        return "L'archive reçue est refusée\u00a0: " + ArchiveFailureText(*e.archiveRow);
    return WebUpdateFailureCause(e);
}

// The draws of the history with their figures, as the writer takes them.
std::vector<FullDraw2008> FullDraws(const History2008& history) {
    std::vector<FullDraw2008> all;
    all.reserve(history.draws.size());
    for (const Draw2008& d : history.draws) {
        FullDraw2008 full{d, {}};
        // The prizes are looked up with the history's own draw d, not with the copy, whose prizes
        // field is overwritten on the next line. A draw without prizes keeps the empty ones of the
        // initialisation.
        if (const DrawPrizes* p = history.PrizesOf(d)) full.prizes = *p;
        full.draw.prizes = -1;
        all.push_back(std::move(full));
    }
    return all;
}

// The lines of the file at path, after its header, that text does not hold (each counted as
// often as it occurs); 0 when the file is missing.
int LinesLacking(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    // A multiset, since equal lines count separately: if the file holds a line twice and text
    // holds it once, the first finds its match and erases it, and the second counts as 1 lacking.
    std::multiset<std::string> kept;
    std::istringstream replacement(text);
    std::string line;
    // The first line of each side is read and dropped, so a header that differs is not counted as
    // a lost draw.
    std::getline(replacement, line);
    while (std::getline(replacement, line)) {
        // The carriage return is removed on both sides; otherwise a file with CRLF ends compared
        // with a text with LF ends would have every line counted as lacking.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        kept.insert(line);
    }
    int lacking = 0;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        auto at = kept.find(line);
        if (at == kept.end())
            ++lacking;
        else
            kept.erase(at);
    }
    return lacking;
}

}  // namespace

void SetBuddy(CDialog& dialog, int labelId, int fieldId) {
    // The label is used unchecked, so labelId must name a QLabel that exists in the dialog; the
    // callers here do this after CDialog::OnInitDialog.
    auto* label = dialog.control<QLabel>(labelId);
    label->setTextFormat(Qt::AutoText);
    label->setText(label->text());
    label->setBuddy(dialog.GetDlgItem(fieldId));
}

// A thread of its own, joined before the return, rather than one of a pool: what the work's
// libraries keep per thread (OpenSSL's random generators for an HTTPS fetch) is freed at the
// thread's end, and a pooled thread would end only at the program's exit, after their cleanup.
void RunOffThread(const std::function<void()>& work) {
    CWaitCursor wait;
    QEventLoop loop;
    // The lambda and the work hold references to locals of this call and of its caller. That holds
    // because run.get() below does not return before the thread's work is over.
    std::future<void> run = std::async(std::launch::async, [&] {
        struct QuitAtEnd {  // a work that throws ends the wait too
            QEventLoop& loop;
            // The quit is queued, not called directly: it is then handled inside loop.exec, even
            // when the work ends just before exec starts. A direct quit at that moment would be
            // lost and the wait would not end.
            ~QuitAtEnd() { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); }
        } quit{loop};
        work();
    });
    // Work that is already over skips the loop. Its queued quit is then dropped when loop is
    // destroyed.
    if (run.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    run.get();  // joins the thread; an exception of the work comes back here
}

// The history is kept by reference, not copied, so the caller's object must outlive this window.
CUpdate2008Dlg::CUpdate2008Dlg(const History2008& history, QWidget* parent)
    : CDialog(kUpdate2008Template, parent), history_(history) {}

void CUpdate2008Dlg::BuildMessageMap(MessageMap& map) {
    // The command stands before the || in each of these lines: with changed first, a command after
    // a successful one would be short-circuited and not run at all. Once true, changed stays true
    // whatever the later commands return.
    map.OnClicked(IDC_U8_IMPORT, [this] { changed = ImportArchives(this) || changed; });
    map.OnClicked(IDC_U8_SHIPPED, [this] { changed = PutBackShippedHistory() || changed; });
    map.OnClicked(IDC_U8_MANUAL, [this] { changed = OnManualEntry() || changed; });
    map.OnClicked(IDC_U8_LIST, [this] { OnDrawList(); });
    map.OnClicked(IDC_U8_DOWNLOAD, [this] { changed = OnDownload() || changed; });
    map.OnClicked(IDC_U8_WEB, [this] { changed = OnWebUpdate() || changed; });
}

bool CUpdate2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int id : {IDC_U8_STATUS}) control<QLabel>(id)->setWordWrap(true);
    const std::pair<int, int> tips[] = {
        {IDC_U8_IMPORT, IDS_G8_TIP_IMPORT},     {IDC_U8_SHIPPED, IDS_G8_TIP_SHIPPED},
        {IDC_U8_MANUAL, IDS_G8_TIP_MANUAL},     {IDC_U8_LIST, IDS_G8_TIP_DRAW_LIST},
        {IDC_U8_DOWNLOAD, IDS_G8_TIP_DOWNLOAD}, {IDC_U8_WEB, IDS_G8_TIP_WEB_UPDATE}};
    for (auto [id, tip] : tips) GetDlgItem(id)->setToolTip(Q(LoadString(tip)));
    control<QLabel>(IDC_U8_STATUS)
        ->setText(Q(FormatString(IDS_G8_FILE_STATUS, CGame2008Dlg::HistoryPath().c_str(),
                                 GroupThousands(static_cast<long long>(history_.draws.size())).c_str())));
    return true;
}

bool CUpdate2008Dlg::ImportArchives(QWidget*) {
    const std::vector<std::string> paths =
        App().files->GetOpenFileNames(LoadString(IDS_G8_IMPORT_CAPTION), LoadString(IDS_IMPORT_FILTER));
    // No file chosen means the user gave up: nothing is said and nothing changes.
    if (paths.empty()) return false;
    return ImportArchiveFiles(paths);
}

// Reads all the archives, merges them and writes the result in place of the current file. One
// unreadable archive stops the whole import, so the file is not replaced by a part of what was
// asked.
bool CUpdate2008Dlg::ImportArchiveFiles(const std::vector<std::string>& paths) {
    const std::string target = CGame2008Dlg::HistoryPath();
    const LotoGame wanted = LotoGame::Game2008;
    auto fail = [](const ArchiveError& error) {
        App().messages->MessageBox(LoadString(IDS_G8_IMPORT_FAILED) + "\n" + ArchiveFailureText(error) +
                                       "\n\n" + LoadString(IDS_G8_FILE_UNCHANGED),
                                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    // Read and merged away from the window; then the lines of the current file the archives
    // lack (draws typed in, say) are asked about before they are lost.
    std::optional<Result<MergedHistory, ArchiveError>> imported;
    int lacking = 0;
    RunOffThread([&] {
        std::vector<OperatorArchive> archives;
        for (const std::string& path : paths) {
            auto read = ReadOperatorArchiveFile(path);
            if (!read) {
                imported.emplace(Fail(read.error()));
                return;
            }
            archives.push_back(std::move(*read));
        }
        imported.emplace(MergeArchives(archives, &wanted));
        // The comparison runs only after a merge that succeeded, since a failed one has no text;
        // lacking then stays 0 and the error is reported below.
        if (*imported) lacking = LinesLacking(target, (*imported)->text);
    });
    if (!imported->has_value()) return fail(imported->error());
    const MergedHistory& merged = imported->value();
    // "No" is the default button, so Enter alone keeps the lines that the archives lack. With
    // lacking at 0 no question is asked, as for a first import where the file does not exist yet.
    if (lacking > 0 && App().messages->MessageBox(
                           FormatString(IDS_G8_IMPORT_ASK, target.c_str(), GroupThousands(lacking).c_str()),
                           MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    if (auto written = WriteHistoryText(merged.text, target); !written) return fail(written.error());
    App().messages->MessageBox(
        FormatString(IDS_G8_IMPORT_DONE, GroupThousands(static_cast<long long>(paths.size())).c_str(),
                     paths.size() > 1 ? "s" : "", GroupThousands(merged.draws).c_str(), target.c_str()),
        MB_OK | MB_ICONINFORMATION);
    return true;
}

bool CUpdate2008Dlg::PutBackShippedHistory() {
    const std::string shipped = ShippedHistoryPath(g::kDefaultHistoryName);
    if (shipped.empty()) {
        App().messages->MessageBox(LoadString(IDS_G8_SHIPPED_MISSING), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The 6/49 game's command on this game's files: the comparison, the question and the
    // replacement under the history's lock.
    return ShippedHistoryCommand(shipped, CGame2008Dlg::HistoryPath());
}

bool CUpdate2008Dlg::OnManualEntry() {
    CManualEntry2008Dlg dlg(this);
    dlg.DoModal();
    // The answer comes from saved, not from DoModal: the entry window stays open after a draw is
    // written, so it may well be closed by cancelling after several successful entries.
    return dlg.saved;
}

void CUpdate2008Dlg::OnDrawList() {
    CDrawList2008Dlg dlg(history_, this);
    dlg.DoModal();
}

bool CUpdate2008Dlg::OnDownload() {
    return DownloadHistoryCommand(kLoto2008, CGame2008Dlg::HistoryPath(), this);
}

bool CUpdate2008Dlg::OnWebUpdate() {
    const WebSettings settings = ReadWebSettings(*App().profile);
    const std::string target = CGame2008Dlg::HistoryPath();
    CWebUpdate update(Loto2008Archive(LocalYear(App().clock->Now())), settings, target);
    // The fetch runs on its own thread; a quick one ends before any progress window shows.
    DownloadProgress progress;
    std::future<Result<UpdateSummary, UpdateError>> fetch =
        std::async(std::launch::async, [&update, &progress] { return update.Prepare(&progress); });
    {
        CWaitCursor wait;
        // Waits at most 300 ms: a fetch of 100 ms goes straight to its result, one of 2 s opens
        // the progress window below.
        fetch.wait_for(std::chrono::milliseconds(300));
    }
    // A wait of zero seconds asks whether the fetch is over without blocking, so the progress
    // window can call it repeatedly.
    auto done = [&fetch] { return fetch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    if (!done()) {
        CDownloadProgressDlg progressDlg(progress, done, QUrl(Q(settings.archiveUrl)).host().toStdString(),
                                         this);
        progressDlg.DoModal();
    }
    Result<UpdateSummary, UpdateError> result = [&fetch] {
        CWaitCursor wait;  // after "Annuler", curl stops within a second
        return fetch.get();
    }();
    auto fail = [](const UpdateError& error) {
        App().messages->MessageBox(WebFailureText(error), MB_OK | MB_ICONEXCLAMATION);
        return false;
    };
    if (!result) {
        // A cancelled fetch was the user's own choice, so it ends without a message; the other
        // failures are explained.
        if (result.error().kind == UpdateError::Kind::Fetch &&
            result.error().fetch.kind == FetchError::Kind::Cancelled)
            return false;
        return fail(result.error());
    }
    bool rewrite = false;
    // Differences with draws already in the file need the user's consent, with "No" as the
    // default. The answer goes to Commit as rewrite, which otherwise stays false.
    if (result->differing) {
        if (App().messages->MessageBox(WebUpdatePastChangedQuestion(*result),
                                       MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return false;
        rewrite = true;
    }
    // Nothing is locked or committed when the file is up to date; the message below then speaks
    // from the result of Prepare. The lock lives in this block only, so it is released before that
    // message waits for the user.
    if (!result->UpToDate()) {
        // Another writer (a download, an entry) is waited for in its window.
        CHistoryLock lock(target);
        if (Result<void, FileError> locked = LockHistoryForWriting(lock, this); !locked) {
            SayLockFailure(locked.error());
            return false;
        }
        LockWait held;
        held.take = [](CHistoryLock&) -> Result<void, FileError> { return {}; };  // ours, taken above
        CWaitCursor wait;
        result = update.Commit(rewrite, held);
        if (!result) return fail(result.error());
    }
    App().messages->MessageBox(WebUpdateDoneText(*result), MB_OK | MB_ICONINFORMATION);
    return result->written;
}

CArchiveUrl2008Dlg::CArchiveUrl2008Dlg(QWidget* parent) : CDialog(kArchiveUrl2008Template, parent) {}

void CArchiveUrl2008Dlg::BuildMessageMap(MessageMap& map) {
    map.OnClicked(IDC_W8_TEST, [this] { OnTest(); });
}

bool CArchiveUrl2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    control<QLabel>(IDC_W8_RESULT)->setWordWrap(true);
    SetBuddy(*this, IDC_W8_URL_LABEL, IDC_W8_URL);
    control<QLineEdit>(IDC_W8_URL)->setText(Q(ReadWebSettings(*App().profile).archiveUrl));
    return true;
}

// Fetched and compared with the history as the update would, nothing written.
void CArchiveUrl2008Dlg::OnTest() {
    WebSettings settings = ReadWebSettings(*App().profile);
    // The address in the field replaces the saved one in this local copy only: testing an address
    // does not store it.
    settings.archiveUrl = control<QLineEdit>(IDC_W8_URL)->text().trimmed().toStdString();
    CWebUpdate update(Loto2008Archive(LocalYear(App().clock->Now())), settings, CGame2008Dlg::HistoryPath());
    std::optional<Result<UpdateSummary, UpdateError>> tried;
    // Only Prepare is called, without Commit. The locals captured by reference stay valid because
    // RunOffThread joins its thread before returning.
    RunOffThread([&] { tried.emplace(update.Prepare()); });
    control<QLabel>(IDC_W8_RESULT)
        ->setText(Q(tried->has_value() ? FormatString(IDS_G8_URL_GOOD, (*tried)->newestDate.c_str())
                                       : WebFailureText(tried->error())));
}

void CArchiveUrl2008Dlg::OnOK() {
    // The address is stored without being tested, trimmed as OnTest trims it, so that both use the
    // same text.
    App().profile->WriteProfileString("WEB", "LotoArchiveUrl",
                                      control<QLineEdit>(IDC_W8_URL)->text().trimmed().toStdString());
    CDialog::OnOK();
}

CManualEntry2008Dlg::CManualEntry2008Dlg(QWidget* parent) : CDialog(kManualEntry2008Template, parent) {}

void CManualEntry2008Dlg::BuildMessageMap(MessageMap& map) {
    map.OnSelChange(IDC_M8_CALENDAR, [this] { FollowDate(); });
}

bool CManualEntry2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* calendar = control<QCalendarWidget>(IDC_M8_CALENDAR);
    const std::time_t now = App().clock->Now();
    std::tm local{};
    localtime_r(&now, &local);
    // The calendar stops at today by the application's clock, so a future draw cannot be picked.
    // In std::tm years count from 1900 and months from 0, hence the + 1900 and + 1.
    calendar->setDateRange(QDate(2008, 10, 6), QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    calendar->setSelectedDate(QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));
    GetDlgItem(IDC_M8_NUMBERS)->setToolTip(Q(LoadString(IDS_G8_TIP_ENTRY_NUMBERS)));
    GetDlgItem(IDC_M8_SECOND)->setToolTip(Q(LoadString(IDS_G8_TIP_ENTRY_SECOND)));
    control<QLabel>(IDC_M8_SECOND_LABEL)->setWordWrap(true);
    SetBuddy(*this, IDC_M8_NUMBERS_LABEL, IDC_M8_NUMBERS);
    SetBuddy(*this, IDC_M8_CHANCE_LABEL, IDC_M8_CHANCE);
    SetBuddy(*this, IDC_M8_SECOND_LABEL, IDC_M8_SECOND);
    // Sets the second draw's field for the starting date, without relying on a selection change to
    // do it.
    FollowDate();
    return true;
}

void CManualEntry2008Dlg::SetDate(int year, int month, int day) {
    control<QCalendarWidget>(IDC_M8_CALENDAR)->setSelectedDate(QDate(year, month, day));
    FollowDate();
}

// The second draw's field only for a day that had one.
void CManualEntry2008Dlg::FollowDate() {
    const QDate d = control<QCalendarWidget>(IDC_M8_CALENDAR)->selectedDate();
    // The date is packed as year, month, day in one integer, so comparing integers compares dates:
    // 7 March ends in 0307 and comes before 12 March, which ends in 0312.
    const bool second = d.year() * 10000 + d.month() * 100 + d.day() >= g::kFirstSecondDraw;
    EnableControl(IDC_M8_SECOND, second);
    EnableControl(IDC_M8_SECOND_LABEL, second);
}

// CDialog::OnOK is not called, so the window stays open for the next draw. The fields are cleared
// only after a success; a refused entry keeps its text to be corrected.
void CManualEntry2008Dlg::OnOK() {
    if (SaveDraw()) {
        saved = true;
        control<QLineEdit>(IDC_M8_NUMBERS)->clear();
        control<QLineEdit>(IDC_M8_CHANCE)->clear();
        control<QLineEdit>(IDC_M8_SECOND)->clear();
    }
}

bool CManualEntry2008Dlg::SaveDraw() {
    auto refuse = [this](int text, int field) {
        App().messages->MessageBox(LoadString(text), MB_OK | MB_ICONEXCLAMATION);
        if (field) FocusAndSelect(field);
        return false;
    };
    const QDate date = control<QCalendarWidget>(IDC_M8_CALENDAR)->selectedDate();
    const DayNumber day = date.year() * 10000 + date.month() * 100 + date.day();
    NumberSet numbers, second;
    std::vector<int> numbersOrder, secondOrder;
    const std::string numbersText = control<QLineEdit>(IDC_M8_NUMBERS)->text().toStdString();
    // The same count is given as fewest and most, so exactly kDrawnNumbers numbers are accepted.
    // numbersOrder keeps them as typed: "33 3 12 25 31" is stored with 33 first, which the set
    // could not tell.
    if (!ParseNumbers2008(numbersText, g::kHighestNumber, g::kDrawnNumbers, g::kDrawnNumbers, numbers,
                          &numbersOrder))
        return refuse(IDS_G8_ENTRY_NUMBERS, IDC_M8_NUMBERS);
    const std::string chanceText = control<QLineEdit>(IDC_M8_CHANCE)->text().toStdString();
    // An empty field counts as 0 without being parsed, and IsChance then decides as for a typed
    // value.
    const int chance = chanceText.empty() ? 0 : IntegerValue(chanceText);
    if (!g::IsChance(chance)) return refuse(IDS_G8_ENTRY_CHANCE, IDC_M8_CHANCE);
    const std::string secondText = control<QLineEdit>(IDC_M8_SECOND)->text().toStdString();
    // The second draw is optional, even on a day that had one. The date is tested too because text
    // typed before changing to an earlier day stays in the disabled field and must not be saved.
    const bool hasSecond = day >= g::kFirstSecondDraw && !secondText.empty();
    if (hasSecond && !ParseNumbers2008(secondText, g::kHighestNumber, g::kDrawnNumbers, g::kDrawnNumbers,
                                       second, &secondOrder))
        return refuse(IDS_G8_ENTRY_SECOND, IDC_M8_SECOND);
    // The game is drawn on Mondays, Wednesdays and Saturdays.
    const int weekday = date.dayOfWeek();
    // Qt numbers the days from 1 for Monday to 7 for Sunday. Another day is only questioned, not
    // refused.
    if (weekday != 1 && weekday != 3 && weekday != 6 &&
        App().messages->MessageBox(LoadString(IDS_G8_ENTRY_NOT_DRAW_DAY),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;

    const std::string path = CGame2008Dlg::HistoryPath();
    // Read, checked, asked about and written under the one lock, as the 6/49 entry does: a
    // download or an import that ends meanwhile waits, then reads this draw.
    CHistoryLock lock(path);
    if (Result<void, FileError> locked = LockHistoryForWriting(lock, this); !locked) {
        SayLockFailure(locked.error());
        return false;
    }
    // Loaded from disk under the lock, not taken from the window's memory, so that draws written
    // since then by another command are kept when the whole file is rewritten below.
    auto loaded = LoadHistory2008(path);
    if (!loaded) {
        ShowLoadFailure(loaded.error());
        return false;
    }
    std::vector<FullDraw2008> all = FullDraws(*loaded);
    // One draw a day in this game: a second one of the same day would be a mistake.
    if (std::any_of(all.begin(), all.end(), [&](const FullDraw2008& d) { return d.draw.day == day; })) {
        App().messages->MessageBox(
            FormatString(IDS_G8_ENTRY_DUPLICATE,
                         FormatDate(MakeDrawDate(date.year(), date.month(), date.day())).c_str()),
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The file is in date order, so the last draw is the latest. An earlier date may fill a gap,
    // hence a question; the test for an empty list must come first because back() needs an
    // element.
    if (!all.empty() && day < all.back().draw.day &&
        App().messages->MessageBox(FormatString(IDS_G8_ENTRY_OLDER, FormatDate(all.back().draw.date).c_str()),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    FullDraw2008 entry;
    entry.draw.day = day;
    entry.draw.date = MakeDrawDate(date.year(), date.month(), date.day());
    int k = 0;
    for (int n : numbersOrder)
        entry.draw.numbers[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(n);
    entry.draw.chance = static_cast<std::uint8_t>(chance);
    if (hasSecond) {
        k = 0;
        for (int n : secondOrder)
            entry.draw.second[static_cast<std::size_t>(k++)] = static_cast<std::uint8_t>(n);
        entry.draw.hasSecond = 1;
    }
    // At its place in date order, as the file keeps its draws.
    auto at = std::upper_bound(all.begin(), all.end(), day,
                               [](DayNumber d, const FullDraw2008& other) { return d < other.draw.day; });
    all.insert(at, entry);
    LockWait held;
    held.take = [](CHistoryLock&) -> Result<void, FileError> { return {}; };  // ours, taken above
    // The whole history is formatted and written again, not just the new line. lock is still in
    // scope, so it covers everything from the load to this write.
    if (auto written = WriteHistoryText(FormatHistory2008(all), path, held); !written) {
        App().messages->MessageBox(FormatString(IDS_CANNOT_WRITE, path.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

CDrawList2008Dlg::CDrawList2008Dlg(const History2008& history, QWidget* parent)
    : CDialog(kDrawList2008Template, parent), history_(history) {}

bool CDrawList2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list = control<CListCtrl>(IDC_L8_LIST);
    list->InsertColumn(0, LoadString(IDS_G8_COL_DATE), ColumnAlign::Left, DluToPixelsX(48));
    list->InsertColumn(1, LoadString(IDS_G8_COL_NUMBERS), ColumnAlign::Left, DluToPixelsX(90));
    list->InsertColumn(2, LoadString(IDS_G8_COL_CHANCE), ColumnAlign::Right, DluToPixelsX(30));
    list->InsertColumn(3, LoadString(IDS_G8_COL_SECOND), ColumnAlign::Left, DluToPixelsX(90));
    int row = 0;
    // The history is in ascending order and is walked backwards to put the newest draw in row 0.
    // The row must be inserted before its other columns are set.
    for (auto it = history_.draws.rbegin(); it != history_.draws.rend(); ++it, ++row) {
        list->InsertItem(row, FormatDate(it->date), 0);
        list->SetItemText(row, 1, NumbersText2008(it->numbers));
        list->SetItemText(row, 2, std::to_string(it->chance));
        list->SetItemText(row, 3, it->hasSecond ? NumbersText2008(it->second) : std::string());
    }
    AttachTableExport(list, "tirages-2008");
    setWindowTitle(Q(FormatString(IDS_G8_LIST_CAPTION,
                                  GroupThousands(static_cast<long long>(history_.draws.size())).c_str())));
    return true;
}
