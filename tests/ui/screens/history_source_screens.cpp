// The messages of the archive import, of the shipped history, of the way back to the previous
// history and of a received file that changes the past, as a user at the default places sees them.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "support/screens.h"
#include "support/ui_support.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"

namespace {

const char kHistoryFile[] = "/home/vous/.local/share/tirelune/loto";

// Built as the program's message service builds its boxes.
void ShootBox(const std::string& text, bool question, const std::string& path) {
    QMessageBox box;
    box.setWindowTitle("Tirelune");
    box.setText(QString::fromStdString(text));
    box.setIcon(question ? QMessageBox::Question : QMessageBox::Information);
    if (question) {
        box.addButton("&Oui", QMessageBox::YesRole);
        box.setDefaultButton(box.addButton("&Non", QMessageBox::NoRole));
    } else {
        box.setDefaultButton(box.addButton("OK", QMessageBox::AcceptRole));
    }
    box.show();
    QApplication::processEvents();
    SaveScreenshot(box, path);
    box.hide();
}

const ScreenRegistrar imported("import", [](const ScreenContext& context) {
    ShootBox(FormatString(IDS_IMPORT_DONE, "loto_1976_2008.csv", "4\u00a0858", kHistoryFile), false,
             context.File("import"));
});

const ScreenRegistrar shipped("shipped", [](const ScreenContext& context) {
    ShootBox(FormatString(IDS_SHIPPED_ASK, kHistoryFile, "2"), true, context.File("shipped"));
});

const ScreenRegistrar restore("restore", [](const ScreenContext& context) {
    ShootBox(FormatString(IDS_RESTORE_ASK, kHistoryFile, "4\u00a0858", "4\u00a0857"), true,
             context.File("restore"));
});

// A received file where draw 2,000 (25/01/1995) has another number.
const ScreenRegistrar rewrite("rewrite", [](const ScreenContext& context) {
    DownloadError result;
    result.kind = DownloadFault::RewritesPast;
    result.currentDraws = 4858;
    result.draws = 4858;
    result.differing = 1;
    result.firstDiffering = 2000;
    result.knownDraw = {19950125, {42, 5, 33, 13, 19, 47, 15}};
    result.receivedDraw = {19950125, {42, 5, 33, 13, 19, 46, 15}};
    ShootBox(RewriteQuestion(result), true, context.File("rewrite"));
});

}  // namespace
