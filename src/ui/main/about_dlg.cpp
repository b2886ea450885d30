/*
 * Turns the draw dates and the count into texts once, in the constructor, and shows them through
 * the data exchange. Nothing here reads the records again, so the caller must build a new box
 * after the history changes. The web and mail lines come from the settings instead.
 */
#include "ui/main/about_dlg.h"

#include <QLabel>

#include "core/history/records.h"
#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

// Either pointer may be null, as for an empty history, and its date text is then empty.
CAboutDlg::CAboutDlg(const std::time_t* first, const std::time_t* last, const int& total, QWidget* parent)
    : CDialog(kAboutTemplate, parent),
      firstDateText(first ? FormatDate(*first) : std::string()),
      lastDateText(last ? FormatDate(*last) : std::string()),
      totalText(GroupThousands(total)) {}

void CAboutDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(IDC_FIRST_DATE, firstDateText);
    dx.Text(IDC_LAST_DATE, lastDateText);
    dx.Text(IDC_TOTAL_DRAWS, totalText);
}

void CAboutDlg::BuildMessageMap(MessageMap& map) {
    map.OnClicked(IDC_WEB_SITE, [this] { OnWebSite(); });
}

bool CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The second product line and the contact lines: a fixed text and the user's own settings.
    control<QLabel>(IDC_PRODUCT_LINE)->setText(QString::fromStdString(LoadString(IDS_PRODUCT_LINE)));
    const std::string site = App().profile->GetProfileString("GENERAL", "WebSite");
    const std::string mail = App().profile->GetProfileString("GENERAL", "SupportEmail");
    control<QLabel>(IDC_WEB_LINE)
        ->setText(
            QString::fromStdString("Web\u00a0: " + (site.empty() ? "le guide de l'utilisateur" : site)));
    // Without an address this line is blank, while the web line above names the user guide
    // instead.
    control<QLabel>(IDC_MAIL_LINE)
        ->setText(mail.empty() ? QString() : QString::fromStdString("Courriel\u00a0: " + mail));
    return true;
}

void CAboutDlg::OnWebSite() {
    OpenWebSite();
}
