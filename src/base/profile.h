// The application's private profile: an INI file read fresh on every query and rewritten
// whole on every change, under a lock against other writers, in place of the file a
// symbolic link names, with the file's permissions. Sections and keys match without regard to case;
// everything the program does not touch (other sections, keys, comments, line ends) stays as it was.
#pragma once

#include <map>
#include <string>

#include "base/file_exception.h"
#include "base/result.h"
#include "base/services.h"

// The largest settings file read: a few hundred bytes in use.
inline constexpr std::size_t kMaxProfileBytes = 1u << 20;

// Why a setting could not be written; file, field (the key) and value say where.
enum class ProfileFault {
    Refused,      // the file may not be read (too large, not a regular file): never written either
    BadValue,     // a line break or a NUL in the value
    NotWritable,  // the file (or its folder) cannot be opened for writing
    ReadFailed,
    WriteFailed,  // the new file could not be written or put in place
};
using ProfileError = CoreError<ProfileFault>;

class CIniProfile : public IProfile {
public:
    explicit CIniProfile(std::string path) : path_(std::move(path)) {}

    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override;
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override;
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;
    // The same, saying what failed.
    Result<void, ProfileError> Write(const std::string& section, const std::string& key,
                                     const std::string& value);

    const std::string& Path() const { return path_; }
    // Whether the file may be read: absent, or a regular file of at most kMaxProfileBytes. A
    // refused file reads as empty and is never written.
    Result<void, FileError> Check() const;

    // Where the program keeps its profile: $XDG_CONFIG_HOME/tirelune/tirelune.ini, or
    // ~/.config/tirelune/tirelune.ini.
    static std::string DefaultPath();

private:
    std::string path_;
};

// A profile held in memory only: the default before the program installs its file, and a
// stand-in where no file must be touched.
class CMemoryProfile : public IProfile {
public:
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override;
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override;
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

private:
    std::map<std::string, std::string> values_;  // by "section\nkey"
};

// The setting as a positive whole number written plainly; fallback when it is anything else.
long long PositiveProfileValue(IProfile& profile, const std::string& section, const std::string& key,
                               long long fallback);

// Text form of an INI file, exposed for the parser's tests and fuzzing.
namespace ini {
// The value of key in section, or false when absent.
bool Lookup(const std::string& content, const std::string& section, const std::string& key,
            std::string& value);
// content with key set to value, the section or key appended when missing.
std::string Update(const std::string& content, const std::string& section, const std::string& key,
                   const std::string& value);
}  // namespace ini
