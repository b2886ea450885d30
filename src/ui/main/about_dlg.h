// The information box: first and last draw dates, the number of draws, the stakes.
#pragma once

#include <ctime>
#include <string>

#include "ui/framework/dialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    CAboutDlg(const std::time_t* first, const std::time_t* last, const int& total, QWidget* parent = nullptr);

    std::string firstDateText;
    std::string lastDateText;
    std::string totalText;

    void OnWebSite();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
};

// Opens the web site of the setting GENERAL/WebSite (by default the user guide installed with
// the program) in the user's browser; strings 149 and 150 on failure.
void OpenWebSite();
