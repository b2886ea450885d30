/*
 * Builds the dialog for typing in a draw from the shared template and leaves its initialisation to
 * the base class, whose result OnInitDialog passes on unchanged.
 */
#include "update/manual_entry_dlg.h"

#include "res/templates.h"

CManualEntryDlg::CManualEntryDlg(QWidget* parent) : CDialog(kManualEntryTemplate, parent) {}

void CManualEntryDlg::DoDataExchange(DataExchange&) {}
void CManualEntryDlg::BuildMessageMap(MessageMap&) {}
bool CManualEntryDlg::OnInitDialog() { return CDialog::OnInitDialog(); }
bool CManualEntryDlg::SaveDraw() { return false; }
void CManualEntryDlg::OnEntryChanged() {}
void CManualEntryDlg::OnKillFocusComplementary() {}
void CManualEntryDlg::OnCalendarSelChange() {}
void CManualEntryDlg::OnClear() {}
void CManualEntryDlg::OnSaveDraw() {}
void CManualEntryDlg::OnOK() {}
