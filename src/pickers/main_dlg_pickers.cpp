// The main window's commands that open the pickers.
#include "app/main_dlg.h"

void CMainDlg::OnPrognostic() {}
void CMainDlg::OnFlash() {}
