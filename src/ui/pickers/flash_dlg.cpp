/*
 * Reseeds the generator it shares with the other picker at each calculation. The click count goes
 * into the seed too, so two clicks at one clock reading pass different arguments.
 */
#include "ui/pickers/flash_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/pickers/flash_pick.h"
#include "core/pickers/random.h"
#include "ui/framework/controls.h"
#include "ui/res/templates.h"

CFlashDlg::CFlashDlg(QWidget* parent) : CPickCountDlg(kFlashTemplate, IDC_FLASH_RESULT, parent) {}

void CFlashDlg::OnCalculate() {
    UpdateData(true);
    pickText.clear();
    ++clickCount;
    CSharedRandom& random = SharedRandom();
    random.Seed(FlashSeed(App().clock->Now(), clickCount));
    pickText = FormatPickedNumbers(FlashPick(kLoto1976.numbers, random, pickCount));
    UpdateData(false);
}
