// The messages of the archive import and of the shipped history, as a user at the default
// places sees them.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "support/screens.h"
#include "support/ui_support.h"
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

}  // namespace
