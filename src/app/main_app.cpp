#include "app/main_app.h"
#include "ui/main/main_dlg.h"

bool CMainApp::InitInstance() {
    CMainDlg dlg;
    dlg.DoModal();
    dlg.LeaveRecordsToTheSystem();  // the program ends with the window
    return false;
}
