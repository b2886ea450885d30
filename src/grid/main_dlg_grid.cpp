// The grid of the main window: ticking, clearing, restoring, and the check against the history.
#include "app/main_dlg.h"

void CMainDlg::OnGridClick() {}
void CMainDlg::OnClearGrid() {}
void CMainDlg::OnRestoreGrid() {}
void CMainDlg::RestoreGridFromText(const std::string&) {}
void CMainDlg::OnUseLastDraws() {}
void CMainDlg::OnCheckGrid() {}
void CMainDlg::ApplyGridRule() {}
