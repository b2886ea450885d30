// The main window's commands that open the pickers.
#include "ui/main/main_dlg.h"
#include "ui/pickers/flash_dlg.h"
#include "ui/pickers/pronostic_dlg.h"

void CMainDlg::OnPrognostic() {
    // A fresh dialog each time: it starts from a count of 6 and an empty result, on the records
    // as they are now.
    CPronosticDlg dlg(*this, this);
    dlg.DoModal();
}

void CMainDlg::OnFlash() {
    // Kept from the first click on, so that the count and the last pick come back.
    if (!flashDlg) flashDlg = std::make_unique<CFlashDlg>(this);
    flashDlg->DoModal();
}
