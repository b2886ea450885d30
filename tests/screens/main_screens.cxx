/*
 * Registers the "main" screenshot, which creates and shows the main window, lets Qt paint it and
 * saves it.
 */
#include <QApplication>

#include "app/main_dlg.h"
#include "support/screens.h"
#include "support/ui_support.h"

namespace {

const ScreenRegistrar mainWindow("main", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("main"));
    dlg.hide();
});

}  // namespace
