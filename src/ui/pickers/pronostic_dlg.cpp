#include "ui/pickers/pronostic_dlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/pickers/prognostic_pick.h"
#include "core/pickers/random.h"
#include "ui/framework/controls.h"
#include "ui/res/templates.h"

CPronosticDlg::CPronosticDlg(const CHistory& history, QWidget* parent)
    : CPickCountDlg(kPronosticTemplate, IDC_PROGNOSTIC_RESULT, parent), history_(history) {}

bool CPronosticDlg::OnInitDialog() {
    // The records cannot change while the dialog is open, but may have been reloaded since the
    // last opening.
    pool = BuildPool(history_);
    // From its start state the generator would give the same first prognostic in every run.
    if (!SharedRandom().Seeded()) SharedRandom().Seed(static_cast<std::uint32_t>(App().clock->Now()));
    return CPickCountDlg::OnInitDialog();
}

void CPronosticDlg::OnCalculate() {
    UpdateData(true);
    CWaitCursor wait;
    // No seeding: the sequence goes on from the last pick, so two calculations differ.
    pickText = FormatPickedNumbers(PrognosticPick(kLoto1976.numbers, SharedRandom(), pool, pickCount));
    UpdateData(false);
}

void CPronosticDlg::OnClose() {
    active = 0;
    pickText.clear();
    CDialog::OnClose();
}
