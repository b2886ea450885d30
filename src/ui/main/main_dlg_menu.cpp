// The main window's menu bar: the commands of the dashboard, and those that have no button.
#include <QKeySequence>

#include "ui/analysis/analysis_dlg.h"
#include "ui/main/main_dlg.h"
#include "ui/main/web_site.h"
#include "ui/res/strings.h"

void CMainDlg::BuildMenuBar(MenuBarBuilder& menus) {
    menus.Menu(LoadString(IDS_MENU_FILE));
    menus.Item(LoadString(IDS_MENU_IMPORT), [this] { OnImportArchive(); });
    menus.Item(LoadString(IDS_MENU_UPDATE), [this] { OnUpdateData(); });
    menus.Item(LoadString(IDS_MENU_RESTORE), [this] { OnRestorePrevious(); });
    menus.Separator();
    menus.Item(
        LoadString(IDS_MENU_QUIT), [this] { OnQuit(); }, QKeySequence(Qt::CTRL | Qt::Key_Q));

    menus.Menu(LoadString(IDS_MENU_TOOLS));
    menus.Item(LoadString(IDS_MENU_ANALYSIS), [this] { OnAnalysis(); });
    menus.Item(LoadString(IDS_MENU_FTP), [this] { OnFtpSettings(); });

    menus.Menu(LoadString(IDS_MENU_HELP));
    menus.Item(
        LoadString(IDS_MENU_GUIDE), [this] { OnUserGuide(); }, QKeySequence(Qt::Key_F1));
    menus.Separator();
    menus.Item(LoadString(IDS_MENU_ABOUT), [this] { OnInformation(); });
}

void CMainDlg::OnAnalysis() {
    CAnalysisDlg dlg(*this, lastPeriod, Grid(), this);
    dlg.DoModal();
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
