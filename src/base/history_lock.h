// The one lock of the writers of a history file: every change (a download, a draw typed in, an
// import, the shipped history, going back to the previous file) reads, checks and writes under
// it, so that no writer's change is lost and no count goes backwards. It is a lock on the file
// ".<name>.lock" beside the history, not on the history itself, which a replacement renames away.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/file_exception.h"
#include "base/result.h"

class IProfile;

// How long a writer waits for another one: GENERAL/LockWaitSeconds, default 60.
double HistoryLockWaitSeconds(IProfile& profile);

class CHistoryLock {
public:
    // Names the lock of the history file at historyPath (a symbolic link's target shares the
    // lock of its file); nothing is opened yet.
    explicit CHistoryLock(const std::string& historyPath);
    ~CHistoryLock();
    CHistoryLock(const CHistoryLock&) = delete;
    CHistoryLock& operator=(const CHistoryLock&) = delete;

    // Takes the lock if it is free. The error says why the lock file cannot be made.
    Result<bool, FileError> TryLock();
    // Takes the lock, waiting at most seconds for another writer: waiting() is called once when
    // the lock is not free at once; cancel, when set, stops the wait (Cancelled). Busy when the
    // wait ran out.
    Result<void, FileError> Lock(double seconds, const std::function<void()>& waiting = {},
                                 const std::atomic<bool>* cancel = nullptr);
    void Unlock();
    bool Held() const { return held_; }

    const std::string& LockPath() const { return lockPath_; }
    const std::string& HistoryPath() const { return historyPath_; }

private:
    std::string historyPath_;
    std::string lockPath_;
    int fd_ = -1;
    bool held_ = false;
};

// The lock file's name for a history file: ".<name>.lock" in its folder.
std::string HistoryLockPath(const std::string& historyPath);

// How a writer waits for the lock: Lock() with these, or take, which waits its own way.
struct LockWait {
    double seconds = 60;
    std::function<void()> waiting;  // called once if the lock is not free at once
    const std::atomic<bool>* cancel = nullptr;
    std::function<Result<void, FileError>(CHistoryLock&)> take;
};
Result<void, FileError> TakeLock(CHistoryLock& lock, const LockWait& wait);
