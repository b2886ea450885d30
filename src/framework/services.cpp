/*
 * Supplies defaults for the services reached through App(): messages go to standard error, the
 * profile lives in memory, the clock is the system's, and beeps and browser calls do nothing.
 * App() hands out one shared, writable table of pointers, so a program can put its own services in
 * place. The defaults are static objects built on the first call, so nobody has to free them.
 */
#include "framework/services.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

class StderrMessages : public IMessageService {
public:
    // The low four bits of type hold the button set, so icon flags don't hide a yes/no question,
    // which is answered No.
    int MessageBox(const std::string& text, unsigned type) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
};

class MemoryProfile : public IProfile {
public:
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& fallback) override {
        auto it = values_.find(section + "\n" + key);
        return it == values_.end() ? fallback : it->second;
    }
    int GetProfileInt(const std::string& section, const std::string& key, int fallback) override {
        auto it = values_.find(section + "\n" + key);
        // Stored text that starts with no number reads as 0; fallback serves only a missing key.
        return it == values_.end() ? fallback : std::atoi(it->second.c_str());
    }
    bool WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override {
        values_[section + "\n" + key] = value;
        return true;
    }

private:
    std::map<std::string, std::string> values_;
};

class SystemClock : public IClock {
public:
    std::time_t Now() override { return std::time(nullptr); }
};

class SilentBeep : public IBeep {
public:
    void MessageBeep(unsigned) override {}
};

class NoBrowser : public IUrlOpener {
public:
    bool OpenUrl(const std::string&) override { return false; }
};

AppServices MakeDefaults() {
    static StderrMessages messages;
    static MemoryProfile profile;
    static SystemClock clock;
    static SilentBeep beep;
    static NoBrowser urls;
    return {&messages, &profile, &clock, &beep, &urls};
}

}  // namespace

AppServices& App() {
    static AppServices services = MakeDefaults();
    return services;
}
