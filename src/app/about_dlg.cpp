/*
 * Shows the first and last draw dates with the number of draws, and opens the web site on a click.
 */
#include "app/about_dlg.h"

#include "history/records.h"
#include "res/templates.h"

// The texts are made once, here, so later changes to the arguments are not shown. A null date
// gives an empty text.
CAboutDlg::CAboutDlg(const std::time_t* first, const std::time_t* last, const int& total, QWidget* parent)
    : CDialog(kAboutTemplate, parent),
      firstDateText(first ? FormatDate(*first) : std::string()),
      lastDateText(last ? FormatDate(*last) : std::string()),
      totalText(std::to_string(total)) {}

void CAboutDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1115, firstDateText);
    dx.Text(1116, lastDateText);
    dx.Text(1105, totalText);
}

void CAboutDlg::BuildMessageMap(MessageMap& map) { map.OnClicked(1161, [this] { OnWebSite(); }); }

bool CAboutDlg::OnInitDialog() { return CDialog::OnInitDialog(); }

void CAboutDlg::OnWebSite() { OpenWebSite(); }
