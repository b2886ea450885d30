#include <QApplication>
#include <QPushButton>

#include "support/screens.h"
#include "support/ui_support.h"
#include "ui/main/main_dlg.h"
#include "ui/res/templates.h"

namespace {

void Shoot(CMainDlg& dlg, const ScreenContext& context, const std::string& name) {
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File(name));
    dlg.hide();
}

const ScreenRegistrar mainWindow("main", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    Shoot(dlg, context, "main");
});

// The statistics of the last 20 draws, ordered by count, most frequent first.
const ScreenRegistrar afterGo("main-go", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    dlg.OnGo();
    dlg.OnColumnClickResults(1);
    dlg.OnColumnClickResults(1);
    Shoot(dlg, context, "main-go");
});

// A grid of seven numbers checked against the whole history.
const ScreenRegistrar afterCheck("main-check", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    for (int k : {4, 7, 16, 34, 36, 38, 45}) dlg.control<QPushButton>(GridBoxId(k))->click();
    dlg.OnCheckGrid();
    Shoot(dlg, context, "main-check");
});

}  // namespace

#include "ui/main/about_dlg.h"

namespace {

// The information box, opened from the main window with the history loaded.
const ScreenRegistrar aboutBox("about", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    ScriptedModal modal([&](CDialog& about) {
        about.show();
        QApplication::processEvents();
        SaveScreenshot(about, context.File("about"));
        about.hide();
        return IDOK;
    });
    dlg.OnInformation();
});

}  // namespace

#include <QMenu>
#include <QMenuBar>
#include <QPainter>

namespace {

// The window with its "Fichier" menu open: the menu is a window of its own, drawn in place.
const ScreenRegistrar menu("menu", [](const ScreenContext& context) {
    CMainDlg dlg;
    dlg.Create();
    dlg.show();
    QApplication::processEvents();
    QAction* file = dlg.MenuBar()->actions().value(0);
    dlg.MenuBar()->setActiveAction(file);
    QApplication::processEvents();
    QMenu* popup = file->menu();
    QPixmap picture = dlg.grab();
    if (popup->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(popup->pos() - dlg.mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    picture.save(QString::fromStdString(context.File("menu")), "PNG");
    popup->hide();
    dlg.hide();
});

}  // namespace
