/*
 * Registers the icons at construction, then runs the whole session inside one modal dialog, whose
 * closing ends InitInstance.
 */
#include "app/main_app.h"
#include "ui/main/main_dlg.h"
#include "ui/res/resources.h"
#include "ui/res/strings.h"

CMainApp::CMainApp(int& argc, char** argv) : CWinApp(argc, argv, LoadString(IDS_BROWSER_START)) {
    RegisterIcons();
}

bool CMainApp::InitInstance() {
    CMainDlg dlg;
    dlg.DoModal();
    dlg.LeaveRecordsToTheSystem();  // the program ends with the window
    return false;
}
