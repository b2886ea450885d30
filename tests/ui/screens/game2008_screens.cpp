/*
 * Registers one scenario that drives the window through a grid check, takes its picture, then
 * opens its dialogs one after another. Each dialog reaches the same scripted handler, which
 * recognises it by its template id, fills it where needed, saves one or two pictures and cancels.
 * The settings and the working directory are in place before the window is created, and the window
 * stays alive until the last dialog has closed.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/pickers/random.h"
#include "support/screens.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/game2008/game2008_analysis.h"
#include "ui/game2008/game2008_dlg.h"
#include "ui/game2008/game2008_upkeep.h"
#include "ui/game2008/pick2008_dlg.h"
#include "ui/res/templates.h"

namespace {

// The window of the game since 2008 on the shipped history, a grid of six numbers and two
// chance numbers checked over the last 300 draws with the second draw; then its dialogs.
const ScreenRegistrar game2008("game2008", [](const ScreenContext& context) {
    // The shipped file under its usual name, as the window shows it.
    ScopedCwd data(TIRELUNE_TEST_SOURCE_DIR "/../data");
    App().profile->WriteProfileString(kGame2008Section, "SOURCE", "loto2008");
    CGame2008Dlg dlg;
    dlg.Create();
    dlg.show();
    // The choice and the count are only entered here; ApplyPeriod() comes after both so that it
    // works on the 300 draws.
    dlg.SetRadio(IDC_G8_LAST_DRAWS, true);
    dlg.control<QLineEdit>(IDC_G8_DRAWS_EDIT)->setText("300");
    dlg.ApplyPeriod();
    NumberSet grid, chances;
    for (int k : {4, 7, 16, 34, 36, 45}) grid.Insert(k);
    chances.Insert(3);
    chances.Insert(8);
    dlg.SetGrid(grid, chances);
    // Ticked before CheckGrid(), so that the check takes the second draw into account.
    dlg.control<QAbstractButton>(IDC_G8_SECOND_DRAW)->setChecked(true);
    dlg.CheckGrid();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("game2008"));

    // It has to be in scope before the first dialog below is opened and stay there until the last
    // one has closed.
    ScriptedModal modal([&](CDialog& dialog) {
        dialog.show();
        QApplication::processEvents();
        // The casts below are unchecked: each case must name the class that really uses that
        // template id.
        switch (dialog.Template().id) {
            case 401: {
                auto& pick = static_cast<CPick2008Dlg&>(dialog);
                pick.control<QLineEdit>(IDC_P8_COUNT)->setText("7");
                pick.control<QLineEdit>(IDC_P8_CHANCES)->setText("2");
                // The same pick whatever ran before: the guide's picture must not change.
                SharedRandom().Seed(1);
                // Runs right after the seeding, since any random number drawn in between would
                // change the pick.
                pick.OnCalculate();
                QApplication::processEvents();
                SaveScreenshot(dialog, context.File("game2008-pick"));
                break;
            }
            case 402:
                SaveScreenshot(dialog, context.File("game2008-update"));
                break;
            case 406:
                SaveScreenshot(dialog, context.File("game2008-archive-url"));
                break;
            case 403: {
                auto& entry = static_cast<CManualEntry2008Dlg&>(dialog);
                entry.SetDate(2024, 7, 27);
                entry.control<QLineEdit>(IDC_M8_NUMBERS)->setText("3 14 22 35 41");
                entry.control<QLineEdit>(IDC_M8_CHANCE)->setText("6");
                entry.control<QLineEdit>(IDC_M8_SECOND)->setText("8 19 27 30 44");
                QApplication::processEvents();
                SaveScreenshot(dialog, context.File("game2008-entry"));
                break;
            }
            case 404:
                SaveScreenshot(dialog, context.File("game2008-draws"));
                break;
            case 405: {
                auto& analysis = static_cast<CAnalysis2008Dlg&>(dialog);
                SaveScreenshot(dialog, context.File("game2008-analysis"));
                // The same dialog gives a second picture. Events are processed after the change of
                // page so that the new one is laid out and painted before the capture.
                analysis.pages->setCurrentIndex(3);
                QApplication::processEvents();
                SaveScreenshot(dialog, context.File("game2008-chart"));
                break;
            }
        }
        dialog.hide();
        // Every dialog ends as cancelled, so the values typed above serve the pictures only.
        return IDCANCEL;
    });
    dlg.OnPrognostic();
    CUpdate2008Dlg update(dlg.History(), &dlg);
    update.DoModal();
    CArchiveUrl2008Dlg address(&dlg);
    address.DoModal();
    CManualEntry2008Dlg entry(&dlg);
    entry.DoModal();
    dlg.OnDrawList();
    dlg.OnAnalysis();
    dlg.hide();
});

}  // namespace
