/*
 * Prepares a start from the desktop: chooses and enters the user's data directory, then puts the
 * shipped history there if no file exists. The directory must be entered before seeding, because a
 * relative history name is resolved against the current directory. Errors come back as text for
 * the caller to show.
 */
#include "app/desktop_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "base/replace_file.h"
#include "base/services.h"
#include "core/history/history.h"
#include "core/update/shipped_history.h"

namespace fs = std::filesystem;

namespace {

// Null is tested before the path is built, since a path cannot be made from a null pointer.
bool IsAbsolute(const char* value) {
    return value && *value && fs::path(value).is_absolute();
}

}  // namespace

fs::path DesktopDataDirectory(const char* xdgDataHome, const char* home) {
    if (IsAbsolute(xdgDataHome)) return fs::path(xdgDataHome) / "tirelune";
    if (IsAbsolute(home)) return fs::path(home) / ".local" / "share" / "tirelune";
    return {};
}

bool EnterDataDirectory(const fs::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory: neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Entered only if creation succeeded; one error code serves both steps, so a single test
    // covers either failure.
    if (!ec) fs::current_path(dir, ec);
    if (ec) {
        error = "cannot use the data directory " + dir.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool EnterDesktopDataDirectory(std::string& error) {
    return EnterDataDirectory(DesktopDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")), error);
}

SeedOutcome SeedHistoryFile(const fs::path& target, const std::string& shipped, std::string& error) {
    std::error_code ec;
    // symlink_status does not follow links, so a broken link counts as present. An error other
    // than a missing file, such as a denied directory, also counts as present and nothing is
    // written.
    if (fs::exists(fs::symlink_status(target, ec)) || (ec && ec != std::errc::no_such_file_or_directory))
        return SeedOutcome::Present;
    if (shipped.empty()) {
        error = "the history shipped with the program is not installed";
        return SeedOutcome::Failed;
    }
    auto fail = [&](const std::string& what) {
        error = what;
        return SeedOutcome::Failed;
    };
    const Result<std::string, FileError> read = ReadRegularFile(shipped, kMaxShippedHistoryBytes);
    if (!read) return fail(DescribeFileError(read.error()));
    const std::string& content = *read;

    // Written beside the target, then linked in place: link() never replaces what is there.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file shares the target's directory because a hard link cannot cross file
    // systems.
    std::string pattern = (dir / ("." + target.filename().string() + ".tirelune-XXXXXX")).string();
    // mkostemp replaces the X characters in place, so it needs a writable buffer ending in a null
    // character.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return fail(dir.string() + ": cannot create a file: " + std::strerror(errno));
    const std::string temp = name.data();
    std::size_t done = 0;
    int writeError = 0;
    // write may accept only part of the data, so the loop continues from done. An interrupted call
    // is repeated, and a write of zero bytes is reported as a full disk instead of looping
    // forever.
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data is flushed to disk before the link gives it its final name.
    if (!writeError && ::fsync(fd) != 0) writeError = errno;
    // mkostemp makes the file private; the history is an ordinary file of the user's.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
    ::close(fd);
    // If another process created the target meanwhile, link fails with EEXIST and that file stays.
    // The temporary name is removed in every case; after a successful link the content remains
    // under the target's name.
    SeedOutcome outcome = SeedOutcome::Copied;
    if (writeError) {
        outcome = fail(temp + ": cannot write: " + std::strerror(writeError));
    } else if (::link(temp.c_str(), target.c_str()) != 0) {
        outcome = errno == EEXIST ? SeedOutcome::Present
                                  : fail(target.string() + ": cannot create: " + std::strerror(errno));
    }
    ::unlink(temp.c_str());
    return outcome;
}

SeedOutcome SeedDesktopHistory(std::string& error) {
    const fs::path name(HistoryFileName(*App().profile, kLoto1976));
    if (name.is_absolute()) return SeedOutcome::Present;
    std::error_code ec;
    return SeedHistoryFile(fs::absolute(name, ec), ShippedHistoryPath(), error);
}
