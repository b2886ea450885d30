// The update chooser: a fresh history file downloaded over FTP, or draws typed in by hand.
// Ends with IDOK when the history file on disk has changed, IDCANCEL otherwise.
#pragma once

#include "framework/dialog.h"

class CUpdateDlg : public CDialog {
    Q_OBJECT
public:
    explicit CUpdateDlg(QWidget* parent = nullptr);

    void OnDownload();
    void OnManualEntry();

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
};
