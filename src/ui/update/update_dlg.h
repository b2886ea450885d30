// The update chooser: a fresh history file downloaded over FTP, draws typed in by hand, the
// operator's archive imported or the shipped history put back; and the server's settings.
// Ends with IDOK when the history file on disk has changed, IDCANCEL otherwise.
#pragma once

#include "ui/framework/dialog.h"

class CUpdateDlg : public CDialog {
    Q_OBJECT
public:
    explicit CUpdateDlg(QWidget* parent = nullptr);

    void OnDownload();
    void OnManualEntry();
    void OnImport();          // 1167 "&Importer ..."
    void OnShippedHistory();  // 1168 "&Historique fourni"
    void OnFtpSettings();     // 1169 "&Serveur FTP ..."

protected:
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;
};
