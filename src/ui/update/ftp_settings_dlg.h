// "Serveur FTP": the settings of section [FTP] (server, account, TLS) and the account's password,
// which goes to the desktop keyring. "Tester" logs in and looks for /LOTO on another thread.
// Ends with IDOK when the settings were saved.
#pragma once

#include <future>
#include <map>
#include <memory>
#include <string>

#include "core/update/download.h"
#include "ui/framework/dialog.h"

class QTimer;

class CFtpSettingsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFtpSettingsDlg(QWidget* parent = nullptr);
    ~CFtpSettingsDlg() override;

    std::string host;
    std::string user;
    std::string password;  // typed in; empty keeps the keyring's
    int tlsChoice = 1;     // 0 always, 1 when offered (anonymous only), 2 never

    void OnTest();
    void OnOK() override;
    void OnCancel() override;

    // The test running, if any.
    bool Testing() const { return test_.valid(); }

protected:
    void DoDataExchange(DataExchange& dx) override;
    void BuildMessageMap(MessageMap& map) override;
    bool OnInitDialog() override;

private:
    FtpSettings SettingsFromFields();
    // "Inchangé si laissé vide" in the password field only while a password is stored.
    void ShowPasswordHint();
    // What the chosen encryption does, in the status line.
    void ShowTlsChoice();
    void OnTestTimer();
    void StopTest();

    std::unique_ptr<DownloadProgress> testProgress_;
    std::future<DownloadResult> test_;
    QTimer* testTimer_ = nullptr;
    std::map<std::string, bool> passwordStored_;  // by account, as the keyring answered
};
