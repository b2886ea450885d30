// The dashboard of the main window: the general commands.
#include "app/main_dlg.h"

void CMainDlg::OnRefresh() {}
void CMainDlg::OnIgnoreLastTwo() {}
void CMainDlg::OnInformation() {}
void CMainDlg::OnSave() {}
void CMainDlg::OnWebSite() {}
void CMainDlg::ReloadHistory() {}

void OpenWebSite() {}
