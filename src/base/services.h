// The services the program asks of its platform, behind interfaces so that tests can stand
// in for them: message boxes, the profile, the clock, the beep, the browser and the file dialog.
#pragma once

#include <ctime>
#include <string>
#include <vector>

// Message box styles and answers, with the values the dialogs are written against.
enum : unsigned {
    MB_OK = 0x0,
    MB_YESNO = 0x4,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,  // a question whose default answer is No
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IMessageService {
public:
    virtual ~IMessageService() = default;
    // Shows text with the caption "Tirelune"; returns IDOK, IDYES or IDNO.
    virtual int MessageBox(const std::string& text, unsigned type) = 0;
};

class IProfile {
public:
    virtual ~IProfile() = default;
    virtual std::string GetProfileString(const std::string& section, const std::string& key,
                                         const std::string& fallback = {}) = 0;
    virtual int GetProfileInt(const std::string& section, const std::string& key, int fallback) = 0;
    virtual bool WriteProfileString(const std::string& section, const std::string& key,
                                    const std::string& value) = 0;
    bool WriteProfileInt(const std::string& section, const std::string& key, int value) {
        return WriteProfileString(section, key, std::to_string(value));
    }
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual std::time_t Now() = 0;
};

class IBeep {
public:
    virtual ~IBeep() = default;
    virtual void MessageBeep(unsigned type) = 0;
};

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool OpenUrl(const std::string& url) = 0;
};

class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    // The path chosen to save a file under, or empty when the user gave up. suggested is the
    // file name offered; filters are "Description (*.ext)" lines, the first one chosen at
    // first; a name typed without an extension gets the chosen filter's.
    virtual std::string SaveFileName(const std::string& title, const std::string& suggested,
                                     const std::vector<std::string>& filters) = 0;
    // Asks for an existing file to open, offering the files that filter names ("Archives
    // (*.csv)"); empty when the user gives up.
    virtual std::string GetOpenFileName(const std::string& caption, const std::string& filter) = 0;
    // The same with a multiple selection: every file chosen, none when the user gives up.
    virtual std::vector<std::string> GetOpenFileNames(const std::string& caption, const std::string& filter) {
        std::string one = GetOpenFileName(caption, filter);
        return one.empty() ? std::vector<std::string>{} : std::vector<std::string>{one};
    }
};

// The services in force. Every pointer is set (defaults print to standard error, use the
// real clock and a profile in memory); the window and the tests install their own.
struct AppServices {
    IMessageService* messages;
    IProfile* profile;
    IClock* clock;
    IBeep* beep;
    IUrlOpener* urls;
    IFileDialog* files;
};

AppServices& App();

// Puts the given services in place for the life of the object, then the previous ones back.
class ScopedServices {
public:
    explicit ScopedServices(const AppServices& replacement) : saved_(App()) { App() = replacement; }
    ~ScopedServices() { App() = saved_; }
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    AppServices saved_;
};
