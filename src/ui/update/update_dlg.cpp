#include "ui/update/update_dlg.h"

#include <QLabel>
#include <chrono>
#include <ctime>
#include <future>

#include "core/update/download.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"
#include "ui/update/download_progress_dlg.h"
#include "ui/update/ftp_settings_dlg.h"
#include "ui/update/history_lock_dlg.h"
#include "ui/update/history_source_dlg.h"
#include "ui/update/manual_entry_dlg.h"
#include "ui/update/password_prompt_dlg.h"

namespace {

// A download that ends within this time shows no progress window.
constexpr int kProgressDelayMs = 300;

std::string WebSiteSentence(const std::string& site) {
    std::string text =
        "Tirelune vous permet de mettre à jour votre fichier de données à partir de son serveur Web";
    return site.empty() ? text + "." : text + " (" + site + ").";
}

std::string SupportSentence(const std::string& mail) {
    std::string text =
        "Si cette mise à jour échoue plusieurs fois, vérifiez votre accès à Internet,\net si le problème "
        "demeure, ";
    return mail.empty() ? text + "contactez-moi." : text + "contactez-moi\u00a0: " + mail + ".";
}

}  // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent) : CDialog(kUpdateTemplate, parent) {}

void CUpdateDlg::BuildMessageMap(MessageMap& map) {
    map.OnClicked(IDC_DOWNLOAD, [this] { OnDownload(); });
    map.OnClicked(IDC_MANUAL_ENTRY, [this] { OnManualEntry(); });
    map.OnClicked(IDCANCEL, [this] { OnCancel(); });
    map.OnClicked(IDC_IMPORT, [this] { OnImport(); });
    map.OnClicked(IDC_SHIPPED_HISTORY, [this] { OnShippedHistory(); });
    map.OnClicked(IDC_FTP_SETTINGS, [this] { OnFtpSettings(); });
}

bool CUpdateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IProfile& profile = *App().profile;
    control<QLabel>(IDC_WEB_SENTENCE)
        ->setText(QString::fromStdString(WebSiteSentence(profile.GetProfileString("GENERAL", "WebSite"))));
    control<QLabel>(IDC_SUPPORT_SENTENCE)
        ->setText(
            QString::fromStdString(SupportSentence(profile.GetProfileString("GENERAL", "SupportEmail"))));
    GetDlgItem(IDC_IMPORT)->setToolTip(QString::fromStdString(LoadString(IDS_TIP_IMPORT)));
    GetDlgItem(IDC_SHIPPED_HISTORY)->setToolTip(QString::fromStdString(LoadString(IDS_TIP_SHIPPED)));
    return true;
}

bool DownloadHistoryCommand(const Game& game, const std::string& target, QWidget* parent) {
    FtpSettings settings = ReadFtpSettings(*App().profile);
    // Nothing to try without a server: said at once, with the way to set one.
    if (settings.host.empty()) {
        if (App().messages->MessageBox(LoadString(IDS_NO_FTP_SERVER), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            CFtpSettingsDlg dlg(parent);
            dlg.DoModal();
        }
        return false;
    }
    // Asked before the wait cursor: the user may have to type it.
    IFtpPasswordSource& passwords = *FtpPasswordSource();
    const std::string account = FtpAccount(settings.user, settings.host);
    if (!account.empty()) {
        std::optional<std::string> password = passwords.Password(account);
        if (!password) return false;  // cancelled: nothing downloaded, the chooser stays
        settings.password = std::move(*password);
    }

    // The transfer runs on its own thread; a quick one ends before any progress window shows.
    const std::string host = settings.host;
    CHistoryDownload download(game, std::move(settings), target, TodayKey());
    DownloadProgress progress;
    std::future<DownloadResult> transfer =
        std::async(std::launch::async, [&download, &progress] { return download.Fetch(&progress); });
    {
        CWaitCursor wait;
        transfer.wait_for(std::chrono::milliseconds(kProgressDelayMs));
    }
    auto done = [&transfer] {
        return transfer.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    if (!done()) {
        CDownloadProgressDlg progressDlg(progress, done, host, parent);
        progressDlg.DoModal();
    }
    DownloadResult result = [&transfer] {
        // After "Annuler", curl stops within a second.
        CWaitCursor wait;
        return transfer.get();
    }();
    auto failed = [&result](DownloadFault kind) { return !result && result.error().kind == kind; };
    if (failed(DownloadFault::Cancelled)) return false;
    // The file in place is read again, asked about and replaced under the one lock.
    CHistoryLock lock(download.TargetPath());
    if (result) {
        if (Result<void, FileError> locked = LockHistoryForWriting(lock, parent); !locked) {
            SayLockFailure(locked.error());
            return false;
        }
        CWaitCursor wait;
        result = download.CompareWithCurrent();
    }
    if (failed(DownloadFault::RewritesPast) &&
        App().messages->MessageBox(RewriteQuestion(result.error()),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    if (result || failed(DownloadFault::RewritesPast)) {
        CWaitCursor wait;
        result = download.Commit();
    }
    lock.Unlock();
    if (!result) {
        if (!account.empty() && failed(DownloadFault::LoginRefused)) passwords.Rejected(account);
        App().messages->MessageBox(
            LoadString(IDS_DOWNLOAD_FAILED) + "\n\n" + DownloadFailureCause(result.error()),
            MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // May offer to keep a typed password in the keyring: only one that went out encrypted.
    if (!account.empty() && result->usedTls) passwords.Accepted(account);
    return true;
}

void CUpdateDlg::OnDownload() {
    if (DownloadHistoryCommand(kLoto1976, HistoryTargetPath(*App().profile, kLoto1976), this))
        EndDialog(IDOK);
}

void CUpdateDlg::OnManualEntry() {
    CManualEntryDlg dlg(this);
    dlg.DoModal();
    EndDialog(dlg.drawSaved ? IDOK : IDCANCEL);
}

void CUpdateDlg::OnImport() {
    if (ImportArchiveCommand()) EndDialog(IDOK);
}

void CUpdateDlg::OnShippedHistory() {
    if (ShippedHistoryCommand()) EndDialog(IDOK);
}

// The settings take effect at the next download; the chooser stays open for it.
void CUpdateDlg::OnFtpSettings() {
    CFtpSettingsDlg dlg(this);
    dlg.DoModal();
}
