#include "pickers/flash_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "framework/controls.h"
#include "pickers/flash_pick.h"
#include "pickers/random.h"
#include "res/templates.h"

CFlashDlg::CFlashDlg(QWidget* parent) : CDialog(kFlashTemplate, parent) {
    SetReadOnlyEdits({1143});
}

void CFlashDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(1112, calculateButton);
    dx.Control(1137, countField);
    dx.Control(1139, countArrows);
    dx.Control(1143, resultField);
    dx.Int(1137, pickCount);
    dx.Text(1143, pickText);
}

void CFlashDlg::BuildMessageMap(MessageMap& map) {
    map.OnVScroll(1139, [this] { OnVScroll(); });
    map.OnChange(1137, [this] { OnCountChange(); });
    map.OnClicked(1112, [this] { OnCalculate(); });
}

bool CFlashDlg::OnInitDialog() {
    // The control members are attached by the exchange below; the window was just built anew.
    control<CUpDown>(1139)->SetRange(kMinPickCount, kMaxPickCount);
    active = 1;
    return CDialog::OnInitDialog();
}

void CFlashDlg::OnVScroll() {
    UpdateData(true);
    pickCount = countArrows->GetPos();
    UpdateData(false);
}

void CFlashDlg::OnCountChange() {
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

void CFlashDlg::OnCalculate() {
    UpdateData(true);
    pickText.clear();
    ++clickCount;
    CSharedRandom& random = SharedRandom();
    random.Seed(FlashSeed(App().clock->Now(), clickCount));
    pickText = FormatPickedNumbers(FlashPick(random, pickCount));
    UpdateData(false);
}
