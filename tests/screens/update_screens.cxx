/*
 * Registers the "update" and "draws" screenshots; both create their dialog and pass it to Shoot().
 */
#include <QApplication>

#include "app/main_dlg.h"
#include "support/screens.h"
#include "support/ui_support.h"
#include "update/draw_list_dlg.h"
#include "update/update_dlg.h"

namespace {

// Events are processed between show() and the capture so that pending layout and painting are done
// first.
void Shoot(CDialog& dlg, const std::string& path) {
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, path);
    dlg.hide();
}

const ScreenRegistrar chooser("update", [](const ScreenContext& context) {
    CUpdateDlg dlg;
    dlg.Create();
    Shoot(dlg, context.File("update"));
});

// Every draw of the loaded history, newest first.
const ScreenRegistrar draws("draws", [](const ScreenContext& context) {
    // Declared before the dialog, which uses its list, so it outlives it.
    CMainDlg main;
    main.Create();
    CDrawListDlg dlg(main.drawList, &main);
    dlg.Create();
    Shoot(dlg, context.File("draws"));
});

}  // namespace
