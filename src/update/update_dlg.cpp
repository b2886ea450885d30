/*
 * Offers the ways to renew the history file and closes with IDOK once one has succeeded. A
 * download asks the password source first, then runs, then reports the login's outcome back to
 * that source. A failed download, or an import or shipped history command that returns false,
 * leaves the chooser open for another try, while manual entry closes it either way.
 */
#include "update/update_dlg.h"

#include <QLabel>

#include "res/strings.h"
#include "res/templates.h"
#include "update/download.h"
#include "update/ftp_settings_dlg.h"
#include "update/history_source_dlg.h"
#include "update/manual_entry_dlg.h"
#include "update/password_store_qt.h"

namespace {

// FTP reply "530 Not logged in".
constexpr long kLoginRefused = 530;

std::string WebSiteSentence(const std::string& site) {
    std::string text =
        "Tirelune vous permet de mettre à jour votre fichier de données à partir de son serveur Web";
    // Without a configured site the sentence ends at once, with no empty brackets.
    return site.empty() ? text + "." : text + " (" + site + ").";
}

std::string SupportSentence(const std::string& mail) {
    std::string text =
        "Si cette mise à jour échoue plusieurs fois, vérifiez votre accès à internet,\net si le problème "
        "demeure ";
    return mail.empty() ? text + "contactez moi." : text + "contactez moi : " + mail + ".";
}

}  // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent) : CDialog(kUpdateTemplate, parent) {}

void CUpdateDlg::BuildMessageMap(MessageMap& map) {
    // The numbers are control ids and must match the buttons of kUpdateTemplate.
    map.OnClicked(1125, [this] { OnDownload(); });
    map.OnClicked(1153, [this] { OnManualEntry(); });
    map.OnClicked(IDCANCEL, [this] { OnCancel(); });
    map.OnClicked(1167, [this] { OnImport(); });
    map.OnClicked(1168, [this] { OnShippedHistory(); });
    map.OnClicked(1169, [this] { OnFtpSettings(); });
}

bool CUpdateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    IProfile& profile = *App().profile;
    control<QLabel>(1165)->setText(
        QString::fromStdString(WebSiteSentence(profile.GetProfileString("GENERAL", "WebSite"))));
    control<QLabel>(1166)->setText(
        QString::fromStdString(SupportSentence(profile.GetProfileString("GENERAL", "SupportEmail"))));
    GetDlgItem(1167)->setToolTip(QString::fromStdString(LoadString(IDS_TIP_IMPORT)));
    GetDlgItem(1168)->setToolTip(QString::fromStdString(LoadString(IDS_TIP_SHIPPED)));
    return true;
}

void CUpdateDlg::OnDownload() {
    // Read again at each click, so a profile changed since the last try counts.
    FtpSettings settings = ReadFtpSettings(*App().profile);
    // Asked before the wait cursor: the user may have to type it.
    IFtpPasswordSource& passwords = *FtpPasswordSource();
    std::string account;
    if (!settings.user.empty()) {
        // The same form as in the command-line companion, so both look under the same keyring key.
        // Without a user the account stays empty, which also skips the reports to the password
        // source below.
        account = settings.user + "@" + settings.host;
        std::optional<std::string> password = passwords.Password(account);
        if (!password) return;  // cancelled: nothing downloaded, the chooser stays
        settings.password = std::move(*password);
    }

    {
        // Lives to the end of this block, so it is gone before Accepted() may ask its question.
        CWaitCursor wait;
        const DownloadResult result = DownloadHistoryFile(settings, HistoryTargetPath());
        if (!result.ok) {
            // Only a refused login drops the password. After another failure, such as a lost
            // connection, it stays in memory and the next try does not ask for it again.
            if (!account.empty() && result.responseCode == kLoginRefused) passwords.Rejected(account);
            App().messages->MessageBox(LoadString(IDS_DOWNLOAD_FAILED), MB_OK | MB_ICONINFORMATION);
            return;
        }
    }
    // May offer to keep a typed password in the keyring: a question, so the normal cursor.
    if (!account.empty()) passwords.Accepted(account);
    EndDialog(IDOK);
}

void CUpdateDlg::OnManualEntry() {
    CManualEntryDlg dlg(this);
    dlg.DoModal();
    // The dialog's own flag decides, not the button that closed it.
    EndDialog(dlg.drawSaved ? IDOK : IDCANCEL);
}

void CUpdateDlg::OnImport() {
    // On false the chooser stays open, so another way can be picked.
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
