/*
 * Takes the history file's lock without freezing the window. LockHistoryForWriting tries once and,
 * if another program holds the lock, opens CLockWaitDlg, whose timer tries again until the lock is
 * taken, the time is up or the user cancels. The outcome becomes a Result that SayLockFailure can
 * put into words, and WindowLockWait hands the same procedure to code that expects a LockWait.
 */
#include "ui/update/history_lock_dlg.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "ui/res/messages.h"
#include "ui/res/strings.h"
#include "ui/res/templates.h"

// The deadline counts from construction, not from the moment the window shows. The steady clock
// keeps it right when the system time is changed. The lock is held by reference and must outlive
// the dialog.
CLockWaitDlg::CLockWaitDlg(CHistoryLock& lock, double seconds, QWidget* parent)
    : CDialog(kLockWaitTemplate, parent),
      lock_(lock),
      end_(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(seconds))) {}

bool CLockWaitDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    control<QLabel>(IDC_LOCK_TEXT)
        ->setText(QString::fromStdString(FormatString(IDS_LOCK_WAITING, lock_.HistoryPath().c_str())));
    auto* bar = new QProgressBar;
    bar->setTextVisible(false);
    bar->setRange(0, 0);  // busy: nobody knows how long
    ReplaceControl(IDC_LOCK_BAR, bar);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });
    timer_->start(100);
    return true;
}

void CLockWaitDlg::OnTimer() {
    // The try comes before the look at the clock, so even a wait of 0 seconds gets one try at the
    // first tick. Waiting goes on just while the lock is held elsewhere and time remains; an error
    // ends it at once with IDNO.
    const Result<bool, FileError> got = lock_.TryLock();
    if (got && !*got && std::chrono::steady_clock::now() < end_) return;
    timer_->stop();
    // A lock file that cannot be made now is told by the caller's next try.
    EndDialog(got && *got ? IDOK : IDNO);
}

Result<void, FileError> LockHistoryForWriting(CHistoryLock& lock, QWidget* parent) {
    Result<bool, FileError> got = lock.TryLock();
    if (!got) return Fail(got.error());
    if (*got) return {};
    const double seconds = HistoryLockWaitSeconds(*App().profile);
    CLockWaitDlg wait(lock, seconds, parent);
    // Cancelling wins even over a lock just obtained, so the caller can rely on holding nothing
    // after a Cancelled failure.
    if (wait.DoModal() == IDCANCEL) {
        lock.Unlock();  // taken, maybe, in the very last tick
        return Fail(FileError{FileFault::Cancelled, lock.HistoryPath(), 0, 0});
    }
    if (lock.Held()) return {};
    // After IDNO one more try tells the cases apart: an error the timer did not report, a lock
    // freed in the meantime, or a file still busy.
    got = lock.TryLock();
    if (!got) return Fail(got.error());
    if (*got) return {};
    // The cast drops the fraction: a wait of 2.5 seconds is passed on as 2 for the message.
    return Fail(FileError{FileFault::Busy, lock.HistoryPath(), 0, static_cast<long long>(seconds)});
}

LockWait WindowLockWait(QWidget* parent) {
    LockWait wait;
    // Captures the bare parent pointer and may open a modal window, so take must be called on the
    // GUI thread while that parent exists.
    wait.take = [parent](CHistoryLock& lock) { return LockHistoryForWriting(lock, parent); };
    return wait;
}

void SayLockFailure(const FileError& error) {
    if (error.fault == FileFault::Cancelled) return;
    const std::string text =
        error.fault == FileFault::Busy
            ? FormatString(IDS_LOCK_BUSY, error.fileName.c_str(), GroupThousands(error.limit).c_str())
            : FileErrorText(error);
    App().messages->MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}
