/*
 * Registers the pictures of the update windows. Each function first sets up the state its window
 * is to show, then creates the window without running it modally and leaves showing, painting and
 * saving to one shared helper.
 */
#include <QApplication>

#include "support/screens.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/update/download_progress_dlg.h"
#include "ui/update/draw_list_dlg.h"
#include "ui/update/ftp_settings_dlg.h"
#include "ui/update/history_lock_dlg.h"
#include "ui/update/update_dlg.h"

namespace {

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

const ScreenRegistrar ftpSettings("ftp-settings", [](const ScreenContext& context) {
    // Written before the dialog is created, as its fields are filled from the profile. The profile
    // is fresh for each window, so these values reach no other picture.
    App().profile->WriteProfileString("FTP", "FtpHost", "ftp.tirelune.example");
    App().profile->WriteProfileString("FTP", "FtpUser", "loto");
    CFtpSettingsDlg dlg;
    dlg.Create();
    Shoot(dlg, context.File("ftp-settings"));
});

// Half-way through a download whose size the server gave.
const ScreenRegistrar progress("download-progress", [](const ScreenContext& context) {
    DownloadProgress state;
    // Twice 1234567 is 2469134, so the bar stands at exactly 50 %.
    state.received = 1234567;
    state.total = 2469134;
    CDownloadProgressDlg dlg(
        state, [] { return false; }, "ftp.tirelune.example");
    dlg.Create();
    Shoot(dlg, context.File("download-progress"));
});

// Another program writes the history file: the wait for it.
const ScreenRegistrar lockWait("lock-wait", [](const ScreenContext& context) {
    CHistoryLock lock("/home/camille/.local/share/tirelune/loto");
    CLockWaitDlg dlg(lock, 60);
    dlg.Create();
    Shoot(dlg, context.File("lock-wait"));
});

// Every draw of the loaded history, newest first.
const ScreenRegistrar draws("draws", [](const ScreenContext& context) {
    CMainDlg main;
    main.Create();
    // The list works on the main window's own drawList, so main is declared first and outlives it.
    CDrawListDlg dlg(main.drawList, &main);
    dlg.Create();
    Shoot(dlg, context.File("draws"));
});

}  // namespace
