/*
 * Reads regular files up to a size limit and replaces a file in one step, so that its name leads
 * to either the old content or the new. CReplacementFile resolves the target, fills a temporary
 * file beside it through Write, and Commit completes that file and renames it over the target;
 * without that rename the destructor deletes it. PreviousPath names the kept older version, which
 * Commit can store and SwapWithPrevious brings back. RemoveStale clears temporary files that an
 * ended process left behind. The free functions report failures as a Result, while the class
 * throws CFileException, apart from Write, which returns false.
 */
#include "base/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/file_exception.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& fileName, const std::string& action, int error) {
    throw CFileException(fileName, error, fileName + ": " + action + ": " + std::strerror(error));
}

[[noreturn]] void Fail(FileFault fault, const std::string& fileName, int error) {
    throw CFileException(FileError{fault, fileName, error, 0});
}

// A mode from stat describes what a link leads to. A mode from lstat may be the link's own, which
// none of the tests name, so it ends as NotRegular.
FileFault FaultOfMode(mode_t mode) {
    if (S_ISREG(mode)) return FileFault::None;
    if (S_ISDIR(mode)) return FileFault::Directory;
    if (S_ISFIFO(mode)) return FileFault::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return FileFault::Device;
    if (S_ISSOCK(mode)) return FileFault::Socket;
    return FileFault::NotRegular;
}

// The Fail of one argument makes the error half of a Result and returns, unlike the two overloads
// above, which throw.
auto Refuse(FileFault fault, const std::string& name, int error = 0, long long limit = 0) {
    return Fail(FileError{fault, name, error, limit});
}

// One write may take fewer bytes than it was given, so the rest is offered again: of 100000 bytes,
// a write that takes 65536 leaves 34464 for the next round. A size of 0 succeeds without a call.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno. It counts as a full disk, which ends the loop
            // and gives the caller a cause to report.
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Faults that explain themselves return their sentence at once; those that break out of the switch
// get the system's reason added when osError is not 0, as in "x: cannot open: Permission denied"
// for EACCES.
std::string DescribeFileError(const FileError& e) {
    std::string text = e.fileName + ": ";
    switch (e.fault) {
        case FileFault::None:
            return e.fileName;
        case FileFault::CannotOpen:
            text += "cannot open";
            break;
        case FileFault::Directory:
            return text + "is a folder, not a file";
        case FileFault::Fifo:
            return text + "is a FIFO (named pipe), not a regular file";
        case FileFault::Device:
            return text + "is a device, not a regular file";
        case FileFault::Socket:
            return text + "is a socket, not a regular file";
        case FileFault::NotRegular:
            return text + "is not a regular file";
        case FileFault::BrokenLink:
            return text + "is a symbolic link to nothing";
        case FileFault::LoopingLink:
            return text + "is a loop of symbolic links";
        case FileFault::TooLarge:
            return text + "is larger than the " + std::to_string(e.limit) + " bytes allowed";
        case FileFault::ReadFailed:
            text += "cannot read";
            break;
        case FileFault::CannotWrite:
            text += "cannot write";
            break;
        case FileFault::CannotReplace:
            text += "cannot replace";
            break;
        case FileFault::CannotKeepOwner:
            text += "cannot keep its owner and group";
            break;
        case FileFault::Busy:
            return text + "another program is writing it";
        case FileFault::Cancelled:
            return text + "the wait for another writer was cancelled";
        case FileFault::NoPrevious:
            return text + "no previous history is kept";
    }
    if (e.osError) text += std::string(": ") + std::strerror(e.osError);
    return text;
}

// Callers rename over the returned name. Resolving a link first means that the file it leads to is
// replaced and the link itself stays.
Result<std::string, FileError> ReplacementTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        // A link to nothing does not end here: lstat finds the link itself, and realpath below
        // reports it as broken.
        if (errno == ENOENT) return path;  // a new file
        return Refuse(FileFault::CannotOpen, path, errno);
    }
    std::string target = path;
    if (S_ISLNK(st.st_mode)) {
        // With a null buffer realpath allocates the result, which has to be freed once it is
        // copied.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) {
            if (errno == ELOOP) return Refuse(FileFault::LoopingLink, path);
            if (errno == ENOENT) return Refuse(FileFault::BrokenLink, path);
            return Refuse(FileFault::CannotOpen, path, errno);
        }
        target = real;
        std::free(real);
        // Until now st describes the link; the type check below needs the file behind it.
        if (::stat(target.c_str(), &st) != 0) return Refuse(FileFault::CannotOpen, path, errno);
    }
    if (const FileFault fault = FaultOfMode(st.st_mode); fault != FileFault::None) return Refuse(fault, path);
    return target;
}

// The limit is inclusive: a file of exactly maxBytes is read, one byte more is TooLarge.
Result<std::string, FileError> ReadRegularFile(const std::string& path, std::size_t maxBytes) {
    // stat first, so that no device is opened; fstat after, since the name may have changed in
    // between. O_NONBLOCK keeps a FIFO put there meanwhile from blocking the open.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Saved because the lstat below may overwrite errno.
        const int error = errno;
        struct stat link {};
        if (error == ELOOP) return Refuse(FileFault::LoopingLink, path);
        // stat finds nothing but lstat does: the name exists as a link whose target is missing.
        // When both fail, the name itself is missing and the result is CannotOpen with ENOENT.
        if (error == ENOENT && ::lstat(path.c_str(), &link) == 0) return Refuse(FileFault::BrokenLink, path);
        return Refuse(FileFault::CannotOpen, path, error);
    }
    if (const FileFault fault = FaultOfMode(st.st_mode); fault != FileFault::None) return Refuse(fault, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Refuse(FileFault::CannotOpen, path, errno);
    // Every refusal after the open goes through here, so the descriptor is closed. A caller's
    // errno is passed by value and survives the close.
    auto refuse = [&](FileFault fault, int error = 0) {
        ::close(fd);
        return Refuse(fault, path, error, static_cast<long long>(maxBytes));
    };
    if (::fstat(fd, &st) != 0) return refuse(FileFault::ReadFailed, errno);
    if (const FileFault fault = FaultOfMode(st.st_mode); fault != FileFault::None) return refuse(fault);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return refuse(FileFault::TooLarge);
    std::string content;
    // The size was checked just above, so this reserves at most maxBytes.
    content.reserve(static_cast<std::size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(FileFault::ReadFailed, errno);
        // Only the end of the file stops the loop, not the size taken earlier, which is no more
        // than a hint for the reserve.
        if (n == 0) break;
        // The file may have grown since its size was taken.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) return refuse(FileFault::TooLarge);
        content.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

// Expects a resolved target, so that the kept version lies beside the real file, where a rename
// stays within one folder: "a.txt" gives "a.txt.bak".
std::string PreviousPath(const std::string& target) {
    return target + ".bak";
}

// Both versions survive an exchange, so a second call undoes the first. When the target is
// missing, the previous version simply takes its name and no previous one remains.
Result<void, FileError> SwapWithPrevious(const std::string& targetPath) {
    Result<std::string, FileError> resolved = ReplacementTarget(targetPath);
    if (!resolved) return Fail(resolved.error());
    const std::string& target = *resolved;
    const std::string previous = PreviousPath(target);
    struct stat st {};
    if (::lstat(previous.c_str(), &st) != 0) {
        if (errno == ENOENT) return Refuse(FileFault::NoPrevious, previous);
        return Refuse(FileFault::CannotOpen, previous, errno);
    }
    // Not followed: a link there is no version of ours.
    if (S_ISLNK(st.st_mode)) return Refuse(FileFault::NotRegular, previous);
    if (const FileFault fault = FaultOfMode(st.st_mode); fault != FileFault::None)
        return Refuse(fault, previous);
    struct stat current {};
    if (::lstat(target.c_str(), &current) != 0) {
        if (::rename(previous.c_str(), target.c_str()) != 0)
            return Refuse(FileFault::CannotReplace, target, errno);
        return {};
    }
    // The exchange swaps both names in one step, so neither is ever absent.
    if (::renameat2(AT_FDCWD, previous.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) return {};
    // These errors mean that the kernel or the file system offers no exchange; other errors are
    // reported.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Refuse(FileFault::CannotReplace, target, errno);
    // Without an exchange: the current file under a third name, then two renames.
    const std::string aside = target + ".swap-tirelune";
    // A rename overwrites the name it moves to, so the current file must leave before the previous
    // one arrives. With A current and B previous: A goes aside, B becomes the target, then A
    // becomes the previous version.
    if (::rename(target.c_str(), aside.c_str()) != 0) return Refuse(FileFault::CannotReplace, target, errno);
    if (::rename(previous.c_str(), target.c_str()) != 0) {
        // Taken before the current file is put back, since that rename may change errno.
        const int error = errno;
        (void)::rename(aside.c_str(), target.c_str());
        return Refuse(FileFault::CannotReplace, target, error);
    }
    if (::rename(aside.c_str(), previous.c_str()) != 0)
        return Refuse(FileFault::CannotReplace, previous, errno);
    return {};
}

// The temporary file is made in the target's own folder because a rename cannot cross file
// systems. A failure throws before any file exists, so nothing is left to clean up.
CReplacementFile::CReplacementFile(const std::string& targetPath) {
    Result<std::string, FileError> resolved = ReplacementTarget(targetPath);
    if (!resolved) throw CFileException(resolved.error());
    target_ = *resolved;
    fs::path target(target_);
    fs::path dir = target.parent_path();
    // A name of our own, so that RemoveStale never takes a user's ".loto.backup" for one.
    std::string pattern = (dir / ("." + target.filename().string() + ".tirelune-XXXXXX")).string();
    // mkostemp writes the chosen letters over the X's in place, so it needs a writable buffer that
    // ends in a zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0) Fail(dir.empty() ? "." : dir.string(), "cannot create a temporary file", errno);
    temp_ = buffer.data();
    // Held while the file lives, so that RemoveStale knows it is not left over.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
}

// Resolves a link as the constructor does, to search the same folder for the same prefix: for
// "/d/loto" that is "/d/.loto.tirelune-" and six characters. Errors are passed over, and what
// cannot be opened or locked stays.
void CReplacementFile::RemoveStale(const std::string& targetPath) {
    std::error_code ec;
    fs::path target(targetPath);
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path real = fs::canonical(target, ec);
        if (!ec) target = real;
    }
    fs::path dir = target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".tirelune-";
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
        bool ours = true;  // mkostemp's six letters and digits
        for (std::size_t i = prefix.size(); i < name.size(); ++i)
            ours = ours && std::isalnum(static_cast<unsigned char>(name[i]));
        if (!ours || !it->is_regular_file(ec)) continue;
        int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A refused lock means a writer still holds this file. The lock of a process that ended
        // went with its descriptors, so here it is granted.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// After a successful Commit both steps do nothing. After a Commit that threw before its rename,
// the temporary file still goes.
CReplacementFile::~CReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

// Calls append one after another and must come before Commit, which closes the descriptor. On
// false, errno holds the cause.
bool CReplacementFile::Write(const char* data, std::size_t size) {
    return WriteAll(fd_, data, size);
}

// The file in place stays as the previous version: a second name for it (a hard link, the same
// file with its owner and mode), or a copy where the file system has no links.
void CReplacementFile::PutPreviousAside() {
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;  // nothing to keep
    const std::string previous = PreviousPath(target_);
    // link refuses a name that exists, so the new version is built under this name and then
    // renamed over the old one, which stays until its successor is complete.
    const std::string aside = previous + ".tirelune-" + std::to_string(::getpid());
    ::unlink(aside.c_str());
    // A link needs no copying: when Commit renames the new file over the target, only that name
    // moves on and the old content lives under the other.
    if (::link(target_.c_str(), aside.c_str()) != 0) {
        const int in = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (in < 0) Fail(FileFault::CannotOpen, target_, errno);
        // Only the owner may open the copy until it has received its final owner and mode.
        const int out = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (out < 0) {
            const int error = errno;
            ::close(in);
            Fail(FileFault::CannotWrite, aside, error);
        }
        bool ok = true;
        char chunk[65536];
        for (ssize_t n; ok && (n = ::read(in, chunk, sizeof chunk)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0 && WriteAll(out, chunk, static_cast<std::size_t>(n));
        }
        (void)::fchown(out, st.st_uid, st.st_gid);  // only where allowed, as for a copy by hand
        ok = ::fchmod(out, st.st_mode & 07777) == 0 && ::fsync(out) == 0 && ok;
        const int error = errno;
        // close stands first so that it runs even when the copy has failed.
        ok = ::close(out) == 0 && ok;
        ::close(in);
        if (!ok) {
            ::unlink(aside.c_str());
            Fail(FileFault::CannotWrite, aside, error);
        }
    }
    if (::rename(aside.c_str(), previous.c_str()) != 0) {
        const int error = errno;
        ::unlink(aside.c_str());
        Fail(FileFault::CannotReplace, previous, error);
    }
}

// The order matters: owner, mode and content are settled and synced before the rename, so the
// target's name never leads to a half-written file. A failure up to and including the rename
// throws with the target's content unchanged.
void CReplacementFile::Commit() {
    // The replacement keeps the old file's owner, group and permissions; a new file gets the
    // usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        struct stat mine {};
        if (::fstat(fd_, &mine) != 0) Fail(FileFault::CannotWrite, temp_, errno);
        // Before the mode: a change of owner clears the set-id bits.
        if ((mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
            ::fchown(fd_, st.st_uid, st.st_gid) != 0)
            Fail(FileFault::CannotKeepOwner, target_, errno);
    } else {
        // The mask can be read only by setting another, so it is put back at once. With a mask of
        // 022 a new file gets 0666 without 022, which is 0644, in place of mkostemp's 0600.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) Fail(temp_, "cannot set permissions", errno);
    if (::fsync(fd_) != 0) Fail(temp_, "cannot write", errno);
    int fd = fd_;
    // Cleared before the close, so that the destructor does not close the same number again if
    // this one fails and throws.
    fd_ = -1;
    if (::close(fd) != 0) Fail(temp_, "cannot write", errno);
    // Comes after the sync and close, so a failed write leaves the older kept version alone.
    if (keepPrevious_) PutPreviousAside();
    if (::rename(temp_.c_str(), target_.c_str()) != 0) Fail(FileFault::CannotReplace, target_, errno);
    // The temporary name is gone after the rename, so the destructor must not unlink it any more.
    committed_ = true;
    // Make the rename itself durable; the file is already in place if this fails.
    std::string dir = fs::path(target_).parent_path().string();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}
