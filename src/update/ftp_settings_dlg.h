// The settings of the FTP server of the download.
#pragma once

#include "framework/dialog.h"

class CFtpSettingsDlg : public CDialog {
    Q_OBJECT
public:
    explicit CFtpSettingsDlg(QWidget* parent = nullptr);
};
