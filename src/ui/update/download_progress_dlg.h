// The progress of a download running on another thread, with "Annuler" to stop it.
#pragma once

#include <functional>
#include <string>

#include "core/update/download.h"
#include "ui/framework/dialog.h"

class QProgressBar;
class QTimer;

class CDownloadProgressDlg : public CDialog {
    Q_OBJECT
public:
    // done tells when the transfer has ended; the dialog then ends with IDOK by itself.
    CDownloadProgressDlg(DownloadProgress& progress, std::function<bool()> done, std::string host,
                         QWidget* parent = nullptr);

    // Shows what has arrived; ends the dialog once the transfer is over.
    void OnTimer();
    // Asks the transfer to stop; the caller waits for it.
    void OnCancel() override;

protected:
    bool OnInitDialog() override;

private:
    DownloadProgress& progress_;
    std::function<bool()> done_;
    std::string host_;
    QProgressBar* bar_ = nullptr;
    QTimer* timer_ = nullptr;
};
