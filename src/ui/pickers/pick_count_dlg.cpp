/*
 * Keeps the count field, its arrows and the calculate button in step for both pickers.
 * UpdateData(true) reads the fields into the members and UpdateData(false) writes them back, so
 * handlers read first, change a member, then write. While active is 0, changes of the count are
 * ignored.
 */
#include "ui/pickers/pick_count_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/framework/controls.h"
#include "ui/res/templates.h"

CPickCountDlg::CPickCountDlg(const DialogTemplate& templ, int resultId, QWidget* parent)
    : CDialog(templ, parent), resultId_(resultId) {
    SetReadOnlyEdits({resultId});
}

void CPickCountDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(IDC_CALCULATE, calculateButton);
    dx.Control(IDC_PICK_COUNT, countField);
    dx.Control(IDC_PICK_ARROWS, countArrows);
    dx.Control(resultId_, resultField);
    dx.Int(IDC_PICK_COUNT, pickCount);
    dx.Text(resultId_, pickText);
}

void CPickCountDlg::BuildMessageMap(MessageMap& map) {
    map.OnVScroll(IDC_PICK_ARROWS, [this] { OnVScroll(); });
    map.OnChange(IDC_PICK_COUNT, [this] { OnCountChange(); });
    map.OnClicked(IDC_CALCULATE, [this] { OnCalculate(); });
}

bool CPickCountDlg::OnInitDialog() {
    // The control members are attached by the exchange below; the window was just built anew.
    control<CUpDown>(IDC_PICK_ARROWS)->SetRange(kLoto1976.picks.lowest, kLoto1976.picks.highest);
    active = 1;
    return CDialog::OnInitDialog();
}

void CPickCountDlg::OnVScroll() {
    // Reading first keeps the write below from putting an old pickText back over the field.
    UpdateData(true);
    pickCount = countArrows->GetPos();
    UpdateData(false);
}

void CPickCountDlg::OnCountChange() {
    if (active == 0) return;
    countText = countField->text().toStdString();
    // Tested before the exchange, which would otherwise have to read a number from an empty text.
    if (countText.empty()) {
        calculateButton->setEnabled(false);
        return;
    }
    UpdateData(true);
    // Both pickers pick 6 to 10 numbers; "Calculer" is enabled only for such a count.
    const bool valid = kLoto1976.IsPickCount(pickCount);
    if (!valid) App().beep->MessageBeep(0);
    calculateButton->setEnabled(valid);
}
