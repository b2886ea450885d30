// The main window's menu bar: the commands of the dashboard, and those that have no button.
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/analysis/analysis_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/main/web_site.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

void CMainDlg::BuildMenuBar(MenuBarBuilder& menus) {
    menus.Menu(LoadString(IDS_MENU_FILE));
    menus.Item(LoadString(IDS_MENU_IMPORT), [this] { OnImportArchive(); });
    menus.Item(LoadString(IDS_MENU_UPDATE), [this] { OnUpdateData(); });
    menus.Separator();
    menus.Item(
        LoadString(IDS_MENU_QUIT), [this] { OnQuit(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

    menus.Menu(LoadString(IDS_MENU_TOOLS));
    menus.Item(LoadString(IDS_MENU_ANALYSIS), [this] { OpenAnalysisWindow(*this); });
    menus.Item(LoadString(IDS_MENU_FTP), [this] { OnFtpSettings(); });

    menus.Menu(LoadString(IDS_MENU_HELP));
    menus.Item(
        LoadString(IDS_MENU_GUIDE), [this] { OnUserGuide(); }, QKeySequence(Qt::Key_F1));
    menus.Separator();
    menus.Item(LoadString(IDS_MENU_ABOUT), [this] { OnInformation(); });
}

void OpenAnalysisWindow(CMainDlg& mainDlg) {
    // The period of the customisable statistics, as the main window's controls hold it now.
    auto number = [](QLineEdit* edit, int fallback) {
        return edit && !edit->text().isEmpty() ? IntegerValue(edit->text().toStdString()) : fallback;
    };
    auto* year = mainDlg.control<QComboBox>(IDC_YEAR_COMBO);
    auto checked = [&](int id) {
        auto* radio = mainDlg.control<QRadioButton>(id);
        return radio && radio->isChecked();
    };
    AnalysisPeriod period;
    period.draws = number(mainDlg.control<QLineEdit>(IDC_PERIOD_DRAWS), mainDlg.periodDraws);
    period.years = number(mainDlg.control<QLineEdit>(IDC_PERIOD_YEARS), mainDlg.periodYears);
    period.year = year ? year->currentText().toStdString() : mainDlg.periodYear;
    if (mainDlg.lastPeriodMode != 0)
        period.mode = checked(IDC_MODE_LAST_DRAWS)   ? 1
                      : checked(IDC_MODE_LAST_YEARS) ? 2
                      : checked(IDC_MODE_ONE_YEAR)   ? 3
                                                     : 0;
    RunAnalysisWindow(mainDlg, period, mainDlg.Grid(), &mainDlg);
}

// As Escape and the close box do.
void CMainDlg::OnQuit() {
    OnCancel();
}

// The guide installed with the program (or in the source tree of a build), whatever the web
// site's setting says.
void CMainDlg::OnUserGuide() {
    const std::vector<std::string> guides = UserGuideCandidates();
    const WebSiteTarget target = ResolveWebSite("", guides);
    if (!target.ok) {
        App().messages->MessageBox(FormatString(IDS_GUIDE_MISSING, guides.front().c_str()),
                                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!App().urls->OpenUrl(target.url))
        App().messages->MessageBox(LoadString(IDS_BROWSER_START), MB_OK | MB_ICONEXCLAMATION);
}
