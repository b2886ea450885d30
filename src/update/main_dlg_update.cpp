// The main window's commands of the data update: the update chooser and the list of draws.
#include "app/main_dlg.h"

void CMainDlg::OnUpdateData() {}
void CMainDlg::OnDrawsList() {}
