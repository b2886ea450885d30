/*
 * Turns the entered pick count into a list of random numbers shown in the dialog, reseeding the
 * shared generator at each calculation.
 */
#include "pickers/flash_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "framework/controls.h"
#include "pickers/flash_pick.h"
#include "pickers/random.h"
#include "res/templates.h"

CFlashDlg::CFlashDlg(QWidget* parent) : CPickCountDlg(kFlashTemplate, 1143, parent) {}

void CFlashDlg::DoDataExchange(DataExchange& dx) {
    dx.Control(1112, calculateButton);
    dx.Control(1137, countField);
    dx.Control(1139, countArrows);
    dx.Control(1143, resultField);
    dx.Int(1137, pickCount);
    dx.Text(1143, pickText);
}

void CFlashDlg::OnCalculate() {
    UpdateData(true);
    pickText.clear();
    // The click count enters the seed along with the time, so clicks at the same clock reading
    // still pass different inputs.
    ++clickCount;
    CSharedRandom& random = SharedRandom();
    random.Seed(FlashSeed(App().clock->Now(), clickCount));
    pickText = FormatPickedNumbers(FlashPick(random, pickCount));
    UpdateData(false);
}
