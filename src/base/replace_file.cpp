#include "base/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/file_exception.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& fileName, FileAction kind, const std::string& action, int error) {
    throw CFileException(fileName, kind, error, fileName + ": " + action + ": " + std::strerror(error));
}

}  // namespace

CReplacementFile::CReplacementFile(const std::string& targetPath) : target_(targetPath) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target_, ec))) {
        fs::path real = fs::canonical(target_, ec);
        if (!ec) target_ = real.string();
    }
    fs::path target(target_);
    fs::path dir = target.parent_path();
    // A name of our own, so that RemoveStale never takes a user's ".loto.backup" for one.
    std::string pattern = (dir / ("." + target.filename().string() + ".tirelune-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    fd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd_ < 0)
        Fail(dir.empty() ? "." : dir.string(), FileAction::CreateTemporary, "cannot create a temporary file",
             errno);
    temp_ = buffer.data();
    // Held while the file lives, so that RemoveStale knows it is not left over.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);
}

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
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

CReplacementFile::~CReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

bool CReplacementFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void CReplacementFile::Commit() {
    // The replacement keeps the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (::stat(target_.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd_, mode) != 0) Fail(temp_, FileAction::SetPermissions, "cannot set permissions", errno);
    if (::fsync(fd_) != 0) Fail(temp_, FileAction::Write, "cannot write", errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(temp_, FileAction::Write, "cannot write", errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        Fail(target_, FileAction::Replace, "cannot replace", errno);
    committed_ = true;
    // Make the rename itself durable; the file is already in place if this fails.
    std::string dir = fs::path(target_).parent_path().string();
    int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        (void)::fsync(dirFd);
        ::close(dirFd);
    }
}
