// The window's side of the history's lock: taken at once when it is free; otherwise a window
// says that another program is writing the file, with "Annuler", until the lock is free or the
// wait runs out.
#pragma once

#include <chrono>

#include "base/history_lock.h"
#include "ui/framework/dialog.h"

class QProgressBar;
class QTimer;

class CLockWaitDlg : public CDialog {
    Q_OBJECT
public:
    // Ends with IDOK once the lock is taken, IDNO when the wait ran out, IDCANCEL on "Annuler".
    CLockWaitDlg(CHistoryLock& lock, double seconds, QWidget* parent = nullptr);

    void OnTimer();

protected:
    bool OnInitDialog() override;

private:
    CHistoryLock& lock_;
    std::chrono::steady_clock::time_point end_;
    QTimer* timer_ = nullptr;
};

// Takes the lock for a write of the history file, waiting in the window above. The failure is
// Cancelled when the user stopped the wait, Busy when it ran out.
Result<void, FileError> LockHistoryForWriting(CHistoryLock& lock, QWidget* parent = nullptr);
// The same, for the core's writers.
LockWait WindowLockWait(QWidget* parent = nullptr);
// Tells why the lock was not taken; nothing for a wait the user cancelled.
void SayLockFailure(const FileError& error);
