/*
 * Keeps the count field, its arrows and the calculate button of a picker dialog in step. An arrow
 * step or typed text ends up in pickCount, and the button is enabled for counts from 6 to 10.
 */
#include "pickers/pick_count_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "framework/controls.h"

CPickCountDlg::CPickCountDlg(const DialogTemplate& templ, int resultId, QWidget* parent) : CDialog(templ, parent) {
    SetReadOnlyEdits({resultId});
}

void CPickCountDlg::BuildMessageMap(MessageMap& map) {
    map.OnVScroll(1139, [this] { OnVScroll(); });
    map.OnChange(1137, [this] { OnCountChange(); });
    map.OnClicked(1112, [this] { OnCalculate(); });
}

bool CPickCountDlg::OnInitDialog() {
    // The control members are attached by the exchange below; the window was just built anew.
    control<CUpDown>(1139)->SetRange(kMinPickCount, kMaxPickCount);
    active = 1;
    return CDialog::OnInitDialog();
}

void CPickCountDlg::OnVScroll() {
    UpdateData(true);
    pickCount = countArrows->GetPos();
    UpdateData(false);
}

void CPickCountDlg::OnCountChange() {
    if (active == 0) return;
    countText = countField->text().toStdString();
    // An emptied field disables the button without a beep and returns before the exchange, so
    // pickCount keeps its last value.
    if (countText.empty()) {
        calculateButton->setEnabled(false);
        return;
    }
    UpdateData(true);
    const bool valid = IsValidPickCount(pickCount);
    if (!valid) App().beep->MessageBeep(0);
    calculateButton->setEnabled(valid);
}
