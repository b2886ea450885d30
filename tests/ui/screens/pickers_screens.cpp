/*
 * Registers two windows with the screenshot program, the flash pick and the prognostic. Each
 * lambda is only stored at start-up; the program's loop calls it later to compute, show, paint and
 * save its picture.
 */
#include <QApplication>

#include "core/pickers/random.h"
#include "core/stats/statistics.h"
#include "support/screens.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/pickers/flash_dlg.h"
#include "ui/pickers/pronostic_dlg.h"

namespace {

// The same pictures at every run: a fixed clock for the flash pick, a fixed sequence for the
// prognostic.
const ScreenRegistrar flash("flash", [](const ScreenContext& context) {
    FakeClock clock;
    clock.now = 1'000'000'000;
    AppServices services = App();
    services.clock = &clock;
    ScopedServices scope(services);
    CFlashDlg dlg;
    dlg.Create();
    dlg.OnCalculate();
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("flash"));
    dlg.hide();
});

const ScreenRegistrar pronostic("pronostic", [](const ScreenContext& context) {
    CHistory history{kLoto1976};
    if (!context.history.empty() && LoadProfileHistory(history, *App().profile, false))
        RefreshTotals(history.numberList);
    // Seeded just before the calculation: the sequence is shared, so a number drawn from it in
    // between would change the picture.
    SharedRandom().Seed(1);
    CPronosticDlg dlg(history);
    dlg.Create();
    dlg.OnCalculate();
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("pronostic"));
    dlg.hide();
});

}  // namespace
