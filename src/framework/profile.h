// The application's private profile: an INI file read fresh on every query and rewritten
// whole on every change. Sections and keys match without regard to case; everything the
// program does not touch (other sections, keys, comments, line ends) stays as it was.
#pragma once

#include <string>

#include "framework/services.h"

class CIniProfile : public IProfile {
public:
    explicit CIniProfile(std::string path) : path_(std::move(path)) {}

    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override;
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override;
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

    const std::string& Path() const { return path_; }

    // Where the program keeps its profile: $XDG_CONFIG_HOME/tirelune/tirelune.ini, or
    // ~/.config/tirelune/tirelune.ini.
    static std::string DefaultPath();

private:
    std::string path_;
};

// The same reads, with every write dropped: for runs that must not change the user's profile.
class CReadOnlyProfile : public IProfile {
public:
    explicit CReadOnlyProfile(IProfile& inner) : inner_(inner) {}
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback = {}) override {
        return inner_.GetProfileString(section, key, fallback);
    }
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override {
        return inner_.GetProfileInt(section, key, fallback);
    }
    bool WriteProfileString(const std::string&, const std::string&, const std::string&) override {
        return true;
    }

private:
    IProfile& inner_;
};

// Text form of an INI file, exposed for the parser's tests and fuzzing.
namespace ini {
// The value of key in section, or false when absent.
bool Lookup(const std::string& content, const std::string& section, const std::string& key,
            std::string& value);
// content with key set to value, the section or key appended when missing.
std::string Update(const std::string& content, const std::string& section, const std::string& key,
                   const std::string& value);
}  // namespace ini
