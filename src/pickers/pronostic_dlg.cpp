/*
 * Runs the weighted picker dialog. Each opening builds the pool from the history, typed text or
 * the arrows set pickCount, and OnCalculate draws that many numbers from the pool and shows them.
 * The active flag holds back change notices until OnInitDialog has set up the arrows.
 */
#include "pickers/pronostic_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "framework/controls.h"
#include "pickers/flash_dlg.h"
#include "pickers/prognostic_pick.h"
#include "pickers/random.h"
#include "res/templates.h"

CPronosticDlg::CPronosticDlg(const CHistory& history, QWidget* parent)
    : CDialog(kPronosticTemplate, parent), history_(history) {
    SetReadOnlyEdits({1146});
}

void CPronosticDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(1139, countArrows);
    dx.Control(1146, resultField);
    dx.Control(1137, countField);
    dx.Control(1112, calculateButton);
    // The controls are attached before the values are exchanged: OnCountChange uses countField and
    // calculateButton, so both must be set if writing the count raises a change notice.
    dx.Int(1137, pickCount);
    dx.Text(1146, pickText);
}

void CPronosticDlg::BuildMessageMap(MessageMap& map) {
    map.OnVScroll(1139, [this] { OnVScroll(); });
    map.OnChange(1137, [this] { OnCountChange(); });
    map.OnClicked(1112, [this] { OnCalculate(); });
}

bool CPronosticDlg::OnInitDialog() {
    // The records cannot change while the dialog is open, but may have been reloaded since the
    // last opening.
    pool = BuildPool(history_);
    control<CUpDown>(1139)->SetRange(kMinPickCount, kMaxPickCount);
    active = 1;
    return CDialog::OnInitDialog();
}

void CPronosticDlg::OnVScroll() {
    UpdateData(true);
    pickCount = countArrows->GetPos();
    UpdateData(false);
}

void CPronosticDlg::OnCountChange() {
    if (active == 0) return;
    countText = countField->text().toStdString();
    if (countText.empty()) {
        calculateButton->setEnabled(false);
        return;
    }
    UpdateData(true);
    const bool valid = IsValidPickCount(pickCount);
    if (!valid) App().beep->MessageBeep(0);
    calculateButton->setEnabled(valid);
}

void CPronosticDlg::OnCalculate() {
    UpdateData(true);
    CWaitCursor wait;
    // No seeding: the sequence goes on from the last pick, so two calculations differ.
    pickText = FormatPickedNumbers(PrognosticPick(SharedRandom(), pool, pickCount));
    UpdateData(false);
}

void CPronosticDlg::OnClose() {
    // Change notices are ignored again until the next OnInitDialog. pickCount is left alone, so
    // the last count is kept.
    active = 0;
    pickText.clear();
    CDialog::OnClose();
}
