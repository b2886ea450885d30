/*
 * Keeps the one table of services in force and fills it at first with defaults that need no
 * window. Message text goes to standard error, while file choices and web addresses are declined.
 */
#include "base/services.h"

#include "base/profile.h"

#include <cstdio>

namespace {

class StderrMessages : public IMessageService {
public:
    int MessageBox(const std::string& text, unsigned type) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        // The low four bits select the buttons: MB_YESNO | MB_ICONQUESTION is 0x24, which masks to
        // 4 and answers IDNO.
        return (type & 0xF) == MB_YESNO ? IDNO : IDOK;
    }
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

class NoFileDialog : public IFileDialog {
public:
    std::string SaveFileName(const std::string&, const std::string&,
                             const std::vector<std::string>&) override {
        return {};
    }
    std::string GetOpenFileName(const std::string&, const std::string&) override { return {}; }
};

AppServices MakeDefaults() {
    // Static because the table returned holds bare pointers to these objects, which must outlive
    // the call.
    static StderrMessages messages;
    static CMemoryProfile profile;
    static SystemClock clock;
    static SilentBeep beep;
    static NoBrowser urls;
    static NoFileDialog files;
    return {&messages, &profile, &clock, &beep, &urls, &files};
}

}  // namespace

AppServices& App() {
    static AppServices services = MakeDefaults();
    return services;
}
