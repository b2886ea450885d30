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

// The second draw of Wednesday 8 October 2008 half entered: four numbers, no complementary yet.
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

    CManualEntryDlg dlg;
    dlg.Create();
    dlg.calendar->setSelectedDate(QDate(2008, 10, 8));
    dlg.control<QRadioButton>(IDC_SECOND_DRAW)->click();
    for (int n : {33, 7, 42, 16}) dlg.control<QPushButton>(GridBoxId(n))->click();
    dlg.show();
    QApplication::processEvents();
    SaveScreenshot(dlg, context.File("manual-entry"));
    dlg.hide();
});

}  // namespace
