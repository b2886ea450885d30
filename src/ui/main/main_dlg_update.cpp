// The main window's commands of the data update: the update chooser, the archive import, the
// server's settings and the list of draws.
#include "ui/main/main_dlg.h"
#include "ui/res/strings.h"
#include "ui/update/draw_list_dlg.h"
#include "ui/update/ftp_settings_dlg.h"
#include "ui/update/history_source_dlg.h"
#include "ui/update/update_dlg.h"

void CMainDlg::OnUpdateData() {
    CUpdateDlg chooser(this);
    if (chooser.DoModal() == IDOK) OfferReload();
}

void CMainDlg::OnImportArchive() {
    if (ImportArchiveCommand()) OfferReload();
}

void CMainDlg::OnRestorePrevious() {
    if (RestorePreviousCommand()) OfferReload();
}

void CMainDlg::OnFtpSettings() {
    CFtpSettingsDlg dlg(this);
    dlg.DoModal();
}

// The file on disk changed; what is loaded here has not.
void CMainDlg::OfferReload() {
    if (App().messages->MessageBox(LoadString(IDS_UPDATE_DONE), MB_YESNO | MB_ICONQUESTION) == IDYES)
        ReloadHistory();
}

void CMainDlg::OnDrawsList() {
    CDrawListDlg dlg(drawList, this);
    dlg.DoModal();
}
