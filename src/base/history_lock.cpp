#include "base/history_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "base/services.h"

namespace fs = std::filesystem;

double HistoryLockWaitSeconds(IProfile& profile) {
    const std::string text = profile.GetProfileString("GENERAL", "LockWaitSeconds");
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(seconds >= 0) || seconds > 86400) return 60;
    return seconds;
}

std::string HistoryLockPath(const std::string& historyPath) {
    fs::path path(historyPath);
    std::error_code ec;
    // Two names of one file (a link and its target) share one lock; a link that leads nowhere
    // is refused by the writers themselves.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path real = fs::canonical(path, ec);
        if (!ec) path = real;
    }
    return (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
}

CHistoryLock::CHistoryLock(const std::string& historyPath)
    : historyPath_(historyPath), lockPath_(HistoryLockPath(historyPath)) {}

CHistoryLock::~CHistoryLock() {
    Unlock();
    if (fd_ >= 0) ::close(fd_);
}

Result<bool, FileError> CHistoryLock::TryLock() {
    if (held_) return true;
    if (fd_ < 0) {
        // Never removed: a writer waiting on a lock file that another one unlinked would hold a
        // lock nobody else sees.
        fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                     0644);
        if (fd_ < 0) {
            // A folder where nothing can be made (missing, read-only): no replacement can
            // happen there, and the append of a draw locks the file itself against another.
            held_ = true;
            return true;
        }
    }
    int locked;
    do {
        locked = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        held_ = true;
        return true;
    }
    if (errno != EWOULDBLOCK) return Fail(FileError{FileFault::CannotOpen, lockPath_, errno, 0});
    return false;
}

Result<void, FileError> CHistoryLock::Lock(double seconds, const std::function<void()>& waiting,
                                           const std::atomic<bool>* cancel) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    bool told = false;
    for (;;) {
        Result<bool, FileError> got = TryLock();
        if (!got) return Fail(got.error());
        if (*got) return {};
        if (cancel && *cancel) return Fail(FileError{FileFault::Cancelled, historyPath_, 0, 0});
        if (Clock::now() >= end)
            return Fail(FileError{FileFault::Busy, historyPath_, 0, static_cast<long long>(seconds)});
        if (!told && waiting) waiting();
        told = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void CHistoryLock::Unlock() {
    if (!held_) return;
    if (fd_ >= 0) (void)::flock(fd_, LOCK_UN);
    held_ = false;
}

Result<void, FileError> TakeLock(CHistoryLock& lock, const LockWait& wait) {
    if (wait.take) return wait.take(lock);
    return lock.Lock(wait.seconds, wait.waiting, wait.cancel);
}
