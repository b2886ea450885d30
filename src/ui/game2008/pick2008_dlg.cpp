/*
 * Picks numbers and chance numbers for a grid, at random or from the draws of the history,
 * according to the kind given at construction. OnCalculate checks the two counts, picks from the
 * shared random generator and leaves the result in numbers and chances. OnToGrid then closes the
 * window with putInGrid set, so its opener can tell a wanted pick from a window merely closed.
 */
#include "ui/game2008/pick2008_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/text.h"
#include "core/pickers/flash_pick.h"
#include "core/pickers/pick2008.h"
#include "core/pickers/prognostic_pick.h"
#include "core/pickers/random.h"
#include "ui/game2008/game2008_dlg.h"
#include "ui/game2008/game2008_upkeep.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

namespace g = game2008;

CPick2008Dlg::CPick2008Dlg(Kind kind, const History2008& history, QWidget* parent)
    : CDialog(kPick2008Template, parent), kind_(kind), history_(history) {}

void CPick2008Dlg::BuildMessageMap(MessageMap& map) {
    map.OnClicked(IDC_CALCULATE, [this] { OnCalculate(); });
    map.OnClicked(IDC_P8_TO_GRID, [this] { OnToGrid(); });
}

bool CPick2008Dlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool flash = kind_ == Kind::Flash;
    setWindowTitle(
        QString::fromStdString(LoadString(flash ? IDS_G8_FLASH_CAPTION : IDS_G8_PROGNOSTIC_CAPTION)));
    auto* note = control<QLabel>(IDC_P8_NOTE);
    note->setWordWrap(true);
    note->setText(QString::fromStdString(LoadString(flash ? IDS_G8_FLASH_NOTE : IDS_G8_PROGNOSTIC_NOTE)));
    control<QLineEdit>(IDC_P8_COUNT)->setText(QString::number(count));
    control<QLineEdit>(IDC_P8_CHANCES)->setText(QString::number(chanceCount));
    control<QLineEdit>(IDC_P8_RESULT)->setReadOnly(true);
    SetBuddy(*this, IDC_P8_COUNT_LABEL, IDC_P8_COUNT);
    SetBuddy(*this, IDC_P8_CHANCES_LABEL, IDC_P8_CHANCES);
    GetDlgItem(IDC_P8_TO_GRID)->setToolTip(QString::fromStdString(LoadString(IDS_G8_TIP_TO_GRID)));
    return true;
}

bool CPick2008Dlg::OnCalculate() {
    const std::string countText = control<QLineEdit>(IDC_P8_COUNT)->text().toStdString();
    const std::string chanceText = control<QLineEdit>(IDC_P8_CHANCES)->text().toStdString();
    // An empty field counts as 0 without being parsed, and the range check below decides.
    const int n = countText.empty() ? 0 : IntegerValue(countText);
    const int c = chanceText.empty() ? 0 : IntegerValue(chanceText);
    if (!g::IsPickCount(n)) {
        App().messages->MessageBox(LoadString(IDS_G8_PICK_COUNT), MB_OK | MB_ICONEXCLAMATION);
        FocusAndSelect(IDC_P8_COUNT);
        return false;
    }
    if (!g::IsChanceCount(c)) {
        App().messages->MessageBox(LoadString(IDS_G8_PICK_CHANCES), MB_OK | MB_ICONEXCLAMATION);
        FocusAndSelect(IDC_P8_CHANCES);
        return false;
    }
    // Members change only after both counts are accepted, so a refusal leaves the previous pick
    // and its counts as they were.
    count = n;
    chanceCount = c;
    CSharedRandom& random = SharedRandom();
    if (kind_ == Kind::Flash) {
        // Seeded again at each click. The click count goes in with the time because two clicks
        // within one second read the same clock value.
        random.Seed(FlashSeed(App().clock->Now(), ++clicks_));
        numbers = FlashPick(kLoto2008.numbers, random, n);
        chances = FlashPick(kLoto2008.extra.range, random, c);
    } else {
        // Seeded only if nothing has done so yet: later clicks continue the same sequence, where
        // seeding again within one second would repeat it. Numbers are picked before chances from
        // that one sequence, so their order affects the result.
        if (!random.Seeded()) random.Seed(static_cast<std::uint32_t>(App().clock->Now()));
        numbers = PrognosticPick(kLoto2008.numbers, random, NumberPool2008(history_.draws), n);
        chances = PrognosticPick(kLoto2008.extra.range, random, ChancePool2008(history_.draws), c);
    }
    control<QLineEdit>(IDC_P8_RESULT)
        ->setText(QString::fromStdString(
            FormatString(IDS_G8_PICK_RESULT, NumbersText(numbers).c_str(), NumbersText(chances).c_str())));
    // Enabled once there is a pick to hand over.
    EnableControl(IDC_P8_TO_GRID, true);
    return true;
}

void CPick2008Dlg::OnToGrid() {
    putInGrid = true;
    EndDialog(IDOK);
}
