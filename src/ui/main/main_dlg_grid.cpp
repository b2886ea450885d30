// The grid of the main window: ticking, clearing, restoring, and the check against the history.
#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include "base/game.h"
#include "core/grid/grid.h"
#include "ui/main/main_dlg.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

NumberSet CMainDlg::Grid() const {
    return NumberSet::FromFlags(gridTicks);
}

void CMainDlg::OnGridClick() {
    UpdateData(true);
    ApplyGridRule();
}

// Counts gridTicks, not the boxes themselves, so the caller must have brought the member up to
// date first, by UpdateData(true) or by filling it.
void CMainDlg::ApplyGridRule() {
    const int count = Grid().Count();
    checkButton->setEnabled(game.IsPickCount(count));
    clearButton->setEnabled(count >= 1);
    restoreButton->setEnabled(canRestore);
}

void CMainDlg::OnClearGrid() {
    gridTicks.fill(0);
    clearButton->setEnabled(false);
    checkButton->setEnabled(false);
    restoreButton->setEnabled(canRestore);
    winList->DeleteAllItems();
    UpdateData(false);
}

// Clearing first also empties the check results, which belonged to the previous grid, and leaves
// an empty grid when no text is saved.
void CMainDlg::OnRestoreGrid() {
    OnClearGrid();
    const std::string text = App().profile->GetProfileString("GAME", "LISTNUM");
    if (!text.empty()) RestoreGridFromText(text);
    UpdateData(false);
}

void CMainDlg::RestoreGridFromText(const std::string& text) {
    NumberSet grid;
    ParseGridText(game, text, grid);
    grid.ToFlags(gridTicks);
    // The buttons follow the restored grid at once, as after a click.
    ApplyGridRule();
}

void CMainDlg::OnUseLastDraws() {
    // The member follows the box at once: a later push of the data must not tick it again.
    useLastDraws = useLastDrawsBox->isChecked() ? 1 : 0;
    lastDrawsEdit->setEnabled(useLastDraws != 0);
}

void CMainDlg::OnCheckGrid() {
    CWaitCursor wait;
    UpdateData(true);
    // The check covers the whole history unless the option is ticked and its number of draws
    // accepted; a refused number ends the command with the earlier results still shown.
    int limit = drawCount;
    if (useLastDraws != 0) {
        if (const auto allowed = CheckLastDrawsLimit(*this, lastDraws); !allowed) {
            App().messages->MessageBox(DrawsRangeText(allowed.error()), MB_OK | MB_ICONEXCLAMATION);
            FocusAndSelect(IDC_LAST_DRAWS);
            return;
        }
        limit = lastDraws;
    }
    const CNumberRefList grid = BuildGridList(*this, Grid());
    const GridMatchResult result = CheckGrid(*this, grid, limit);
    winList->DeleteAllItems();
    // Each row is inserted at the top and pushes the others down, so counting from 6 to 3 makes
    // the list read 3, 4, 5, 6 downwards. The texts therefore always go into row 0, and a rank
    // without any match shows 0 and no date.
    for (int m = 6; m >= 3; --m) {
        const GridMatchResult::Rank& rank = result.At(m);
        winList->InsertItem(0, std::to_string(m), 1);
        winList->SetItemText(0, 1, std::to_string(rank.count));
        winList->SetItemText(0, 2,
                             rank.count != 0 && rank.lastDate ? FormatDate(*rank.lastDate) : std::string());
    }
}
