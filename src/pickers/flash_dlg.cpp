#include "pickers/flash_dlg.h"

#include "res/templates.h"

CFlashDlg::CFlashDlg(QWidget* parent) : CDialog(kFlashTemplate, parent) { SetReadOnlyEdits({1143}); }

void CFlashDlg::DoDataExchange(DataExchange&) {}
void CFlashDlg::BuildMessageMap(MessageMap&) {}
bool CFlashDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
void CFlashDlg::OnVScroll() {}
void CFlashDlg::OnCountChange() {}
void CFlashDlg::OnCalculate() {}
