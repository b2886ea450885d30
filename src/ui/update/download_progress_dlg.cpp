/*
 * Polls a transfer's shared counters every 100 ms, showing them as text and a bar until done_
 * reports the end or the user cancels. The dialog moves no data itself: it reads received and
 * total, and writes only the cancel flag. It keeps a reference to the progress object, which must
 * outlive it.
 */
#include "ui/update/download_progress_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

CDownloadProgressDlg::CDownloadProgressDlg(DownloadProgress& progress, std::function<bool()> done,
                                           std::string host, QWidget* parent)
    : CDialog(kDownloadProgressTemplate, parent),
      progress_(progress),
      done_(std::move(done)),
      host_(std::move(host)) {}

bool CDownloadProgressDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    control<QLabel>(IDC_PROGRESS_FROM)
        ->setText(QString::fromStdString(FormatString(IDS_DOWNLOAD_FROM, host_.c_str())));
    bar_ = new QProgressBar;
    bar_->setTextVisible(false);
    ReplaceControl(IDC_PROGRESS_BAR, bar_);
    control<QPushButton>(IDCANCEL)->setToolTip(QString::fromStdString(LoadString(IDS_TIP_DOWNLOAD_CANCEL)));
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_->start(100);
    // Fills the dialog before the first tick; bar_ and timer_ must already exist, as OnTimer uses
    // both.
    OnTimer();
    return true;
}

void CDownloadProgressDlg::OnTimer() {
    // Read once, so text and bar agree even if the transfer advances meanwhile.
    const long long received = progress_.received, total = progress_.total;
    std::string text;
    if (received == 0 && total == 0)
        text = LoadString(IDS_DOWNLOAD_CONNECTING);
    else if (total > 0)
        text = FormatString(IDS_DOWNLOAD_RECEIVED_OF, GroupThousands(received).c_str(),
                            GroupThousands(total).c_str());
    else
        text = FormatString(IDS_DOWNLOAD_RECEIVED, GroupThousands(received).c_str());
    control<QLabel>(IDC_PROGRESS_RECEIVED)->setText(QString::fromStdString(text));
    if (total > 0) {
        bar_->setRange(0, 1000);
        // Thousandths keep large byte counts within int: 3,000,000 of 4,000,000 gives 750. The cap
        // covers received exceeding total.
        bar_->setValue(static_cast<int>(std::min<long long>(1000, received * 1000 / total)));
    } else {
        bar_->setRange(0, 0);  // busy: the size is not known
    }
    if (done_ && done_()) {
        timer_->stop();
        EndDialog(IDOK);
    }
}

void CDownloadProgressDlg::OnCancel() {
    progress_.cancel = true;
    // Stopped first, so no later tick can end the dialog with IDOK.
    if (timer_) timer_->stop();
    EndDialog(IDCANCEL);
}
