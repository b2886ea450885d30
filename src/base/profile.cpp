#include "base/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/replace_file.h"
#include "base/text.h"

namespace {

// Blanks of an INI line: spaces and tabs, and a CR before the line end.
std::string_view TrimIniBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return false;
    }
    return true;
}

struct Line {
    std::string_view text;  // without its line end
    std::size_t begin;      // offset of the line in the content
    std::size_t end;        // offset just past its line end
};

std::vector<Line> SplitLines(const std::string& content) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t nl = content.find('\n', pos);
        std::size_t stop = nl == std::string::npos ? content.size() : nl;
        std::string_view text(content.data() + pos, stop - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        std::size_t next = nl == std::string::npos ? content.size() : nl + 1;
        lines.push_back({text, pos, next});
        pos = next;
    }
    return lines;
}

// "[name]" gives name; anything else is not a section header.
bool SectionName(std::string_view line, std::string_view& name) {
    line = TrimIniBlanks(line);
    if (line.size() < 2 || line.front() != '[') return false;
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = TrimIniBlanks(line.substr(1, close - 1));
    return true;
}

bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = TrimIniBlanks(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') return false;
    // A NUL would cut the value short wherever it is used as a C string (a file name).
    if (t.find('\0') != std::string_view::npos) return false;
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return false;
    key = TrimIniBlanks(t.substr(0, eq));
    value = TrimIniBlanks(t.substr(eq + 1));
    return true;
}

enum class ReadResult { Read, Missing, Failed };

// Failed covers a file that exists but cannot be read whole (no permission, a directory, an
// I/O error) or may not be read (not a regular file, larger than kMaxProfileBytes): writing
// then would replace settings the program never saw.
ReadResult ReadFile(const std::string& path, std::string& content) {
    content.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    Result<std::string, FileError> read = ReadRegularFile(path, kMaxProfileBytes);
    if (!read) return ReadResult::Failed;
    content = std::move(*read);
    return ReadResult::Read;
}

}  // namespace

namespace ini {

bool Lookup(const std::string& content, const std::string& section, const std::string& key,
            std::string& value) {
    bool inSection = false;
    for (const Line& line : SplitLines(content)) {
        std::string_view name;
        if (SectionName(line.text, name)) {
            inSection = SameText(name, section);
            continue;
        }
        std::string_view k, v;
        if (inSection && KeyValue(line.text, k, v) && SameText(k, key)) {
            value.assign(v);
            return true;
        }
    }
    return false;
}

std::string Update(const std::string& content, const std::string& section, const std::string& key,
                   const std::string& value) {
    const std::vector<Line> lines = SplitLines(content);
    const std::string eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    bool inSection = false;
    bool sectionSeen = false;
    std::size_t insertAt = std::string::npos;  // after the last entry of the section
    for (const Line& line : lines) {
        std::string_view name;
        if (SectionName(line.text, name)) {
            if (inSection) break;
            inSection = SameText(name, section) && !sectionSeen;
            if (inSection) {
                sectionSeen = true;
                insertAt = line.end;
            }
            continue;
        }
        if (!inSection) continue;
        std::string_view k, v;
        if (KeyValue(line.text, k, v) && SameText(k, key)) {
            std::string keyText(TrimIniBlanks(line.text.substr(0, line.text.find('='))));
            std::string lineEnd =
                content.substr(line.begin + line.text.size(), line.end - line.begin - line.text.size());
            return content.substr(0, line.begin) + keyText + "=" + value + lineEnd + content.substr(line.end);
        }
        if (!TrimIniBlanks(line.text).empty()) insertAt = line.end;
    }
    std::string before = content.substr(0, sectionSeen ? insertAt : content.size());
    std::string after = sectionSeen ? content.substr(insertAt) : std::string();
    if (!before.empty() && before.back() != '\n') before += eol;
    if (!sectionSeen) before += "[" + section + "]" + eol;
    return before + key + "=" + value + eol + after;
}

}  // namespace ini

std::string CIniProfile::GetProfileString(const std::string& section, const std::string& key,
                                          const std::string& fallback) {
    std::string content, value;
    if (ReadFile(path_, content) != ReadResult::Read || !ini::Lookup(content, section, key, value))
        return fallback;
    return value;
}

int CIniProfile::GetProfileInt(const std::string& section, const std::string& key, int fallback) {
    std::string content, value;
    if (ReadFile(path_, content) != ReadResult::Read || !ini::Lookup(content, section, key, value))
        return fallback;
    return IntegerValue(value);
}

namespace {

// The file a chain of symbolic links ends at (the name itself when it is none), so that a
// write replaces the file and keeps the link.
std::string FollowLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) break;
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p.string();
}

bool ReadAll(int fd, std::string& content) {
    content.clear();
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            content.append(chunk, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

bool WriteAll(int fd, const std::string& content) {
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

// The profile opened for a change and locked against other writers until closed. Writers
// first queue on the profile's folder, which no rename replaces: a lock on the file alone lets
// a busy writer, renaming a new file over it again and again, starve the other one. The lock
// on the file itself stays for writers that do not queue; one that renamed a new file over it
// meanwhile leaves it locking a file no longer in place, so the open is then made again.
class LockedProfile {
public:
    explicit LockedProfile(const std::string& path) {
        const std::string folder = std::filesystem::path(path).parent_path().string();
        folder_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ >= 0)
            while (::flock(folder_, LOCK_EX) != 0 && errno == EINTR) {
            }
        for (int attempt = 0; attempt < 100; ++attempt) {
            struct stat before {};
            const bool existed = ::lstat(path.c_str(), &before) == 0;
            fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0) return;  // not writable (EACCES), a directory, no such directory ...
            int locked;
            do {
                locked = ::flock(fd_, LOCK_EX);
            } while (locked != 0 && errno == EINTR);
            struct stat now {};
            if (locked == 0 && ::fstat(fd_, &held_) == 0 && ::stat(path.c_str(), &now) == 0 &&
                now.st_dev == held_.st_dev && now.st_ino == held_.st_ino) {
                created_ = !existed;
                return;
            }
            Close();
            if (locked != 0) return;
        }
    }
    ~LockedProfile() {
        Close();
        if (folder_ >= 0) ::close(folder_);
    }
    LockedProfile(const LockedProfile&) = delete;
    LockedProfile& operator=(const LockedProfile&) = delete;

    // Open, locked, and a file that may be written: a regular file with a write permission
    // (a read-only file is refused even where the user could override it, as root can).
    bool Writable() const { return fd_ >= 0 && S_ISREG(held_.st_mode) && (held_.st_mode & 0222) != 0; }
    int Fd() const { return fd_; }
    const struct stat& Status() const { return held_; }
    bool Created() const { return created_; }

private:
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int folder_ = -1;
    int fd_ = -1;
    struct stat held_ {};
    bool created_ = false;
};

}  // namespace

Result<void, FileError> CIniProfile::Check() const {
    struct stat st {};
    // None yet (a link to a file not made yet among them): the defaults, and a write makes it.
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return {};
    Result<std::string, FileError> read = ReadRegularFile(path_, kMaxProfileBytes);
    if (!read) return Fail(read.error());
    return {};
}

bool CIniProfile::WriteProfileString(const std::string& section, const std::string& key,
                                     const std::string& value) {
    return Write(section, key, value).has_value();
}

Result<void, ProfileError> CIniProfile::Write(const std::string& section, const std::string& key,
                                              const std::string& value) {
    namespace fs = std::filesystem;
    auto error = [&](ProfileFault fault, int osError = 0) {
        return Fail(
            ProfileError{.kind = fault, .file = path_, .field = key, .value = value, .osError = osError});
    };
    // A file that is refused for reading is not written either.
    if (Result<void, FileError> checked = Check(); !checked)
        return error(ProfileFault::Refused, checked.error().osError);
    // A line break in a value would start a new key or section; a NUL could not be read back.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        return error(ProfileFault::BadValue);
    const std::string target = FollowLinks(path_);
    std::error_code ec;
    const fs::path targetPath(target);
    if (targetPath.has_parent_path()) fs::create_directories(targetPath.parent_path(), ec);

    // Read, change and replace under the lock, so that two programs writing at once both
    // keep their change.
    LockedProfile file(target);
    if (!file.Writable()) return error(ProfileFault::NotWritable, errno);
    std::string content;
    auto fail = [&](ProfileFault fault) {
        const int osError = errno;
        // A file made only to be locked goes again.
        struct stat now {};
        if (file.Created() && ::stat(target.c_str(), &now) == 0 && now.st_size == 0 &&
            now.st_ino == file.Status().st_ino)
            std::remove(target.c_str());
        return error(fault, osError);
    };
    if (!ReadAll(file.Fd(), content)) return fail(ProfileFault::ReadFailed);
    const std::string updated = ini::Update(content, section, key, value);
    // The loader stores the history's name at every start; an unchanged file is not rewritten.
    if (!file.Created() && updated == content) return {};

    // Write beside the file and rename, so a failed write never leaves half a profile. The
    // new file gets the old one's permissions (and owner, where that is allowed).
    const std::string temp = target + ".tmp" + std::to_string(::getpid());
    const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0) return fail(ProfileFault::WriteFailed);
    bool written = ::fchmod(out, file.Status().st_mode & 07777) == 0;
    if (::fchown(out, file.Status().st_uid, file.Status().st_gid) != 0) {
        // Only root may give a file to another owner: the writer's own is fine.
    }
    written = WriteAll(out, updated) && written;
    written = ::close(out) == 0 && written;
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int osError = errno;
        std::remove(temp.c_str());
        errno = osError;
        return fail(ProfileFault::WriteFailed);
    }
    return {};
}

long long PositiveProfileValue(IProfile& profile, const std::string& section, const std::string& key,
                               long long fallback) {
    const std::string text = profile.GetProfileString(section, key);
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && n > 0 ? n : fallback;
}

std::string CIniProfile::DefaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/tirelune/tirelune.ini";
}

std::string CMemoryProfile::GetProfileString(const std::string& section, const std::string& key,
                                             const std::string& fallback) {
    auto it = values_.find(section + "\n" + key);
    return it == values_.end() ? fallback : it->second;
}

int CMemoryProfile::GetProfileInt(const std::string& section, const std::string& key, int fallback) {
    auto it = values_.find(section + "\n" + key);
    return it == values_.end() ? fallback : IntegerValue(it->second);
}

bool CMemoryProfile::WriteProfileString(const std::string& section, const std::string& key,
                                        const std::string& value) {
    values_[section + "\n" + key] = value;
    return true;
}
