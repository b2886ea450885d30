#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <ctime>

#include "support/screens.h"
#include "support/test_support.h"
#include "support/ui_support.h"
#include "ui/res/templates.h"
#include "ui/update/manual_entry_dlg.h"

namespace {

// Wednesday 8 October 2008: the first draw saved, the second half entered (four numbers, no
// complementary yet).
const ScreenRegistrar manualEntry("manual-entry", [](const ScreenContext& context) {
    std::tm opened{};
    opened.tm_year = 2008 - 1900;
    opened.tm_mon = 9;
    opened.tm_mday = 10;
    opened.tm_hour = 9;
    opened.tm_isdst = -1;
    FakeClock clock;
    clock.now = std::mktime(&opened);
    AppServices services = App();
    services.clock = &clock;
    ScopedServices scope(services);

    // The first draw of the day saved into a copy of the history, the second one half entered.
    TempDir dir;
    if (!context.history.empty())
        App().profile->WriteProfileString("GENERAL", "SOURCE", dir.Write("loto", ReadFile(context.history)));
    CManualEntryDlg dlg;
    dlg.Create();
    dlg.calendar->setSelectedDate(QDate(2008, 10, 8));
    dlg.control<QRadioButton>(IDC_FIRST_DRAW)->click();
    for (int n : {5, 11, 19, 28, 36, 44}) dlg.control<QPushButton>(GridBoxId(n))->click();
    dlg.control<QLineEdit>(IDC_COMPLEMENTARY)->setText("23");
    dlg.control<QPushButton>(IDC_SAVE_DRAW)->click();
    dlg.calendar->setSelectedDate(QDate(2008, 10, 8));
    dlg.control<QRadioButton>(IDC_SECOND_DRAW)->click();
    for (int n : {33, 7, 42, 16}) dlg.control<QPushButton>(GridBoxId(n))->click();
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("manual-entry"));
    dlg.hide();
});

}  // namespace
