// The application object: the Qt application set up the way the dialogs expect it (font,
// French texts, tooltip delay, services), a profile file, and a modal start.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "base/profile.h"
#include "base/services.h"

// Font, style, French locale and translations, icons and the tooltip delay: everything the
// dialogs' looks depend on. The program and the window tests both call it.
void InstallUiDefaults(QApplication& app);

// Message boxes, beep, browser and file chooser on Qt.
class QtMessageService : public IMessageService {
public:
    int MessageBox(const std::string& text, unsigned type) override;
};
class QtBeep : public IBeep {
public:
    void MessageBeep(unsigned type) override;
};
// The browser through xdg-open, whose exit status tells whether a browser took the address. It
// may stay until the browser ends, so a failure is reported (failureText, the application's words)
// when the status comes, without holding the window. Without xdg-open, Qt's own search for a browser.
class DesktopUrlOpener : public IUrlOpener {
public:
    explicit DesktopUrlOpener(std::string failureText);
    ~DesktopUrlOpener() override;
    bool OpenUrl(const std::string& url) override;

private:
    std::string failureText_;
    std::unique_ptr<QObject> openers_;  // parent of the xdg-open processes still running
};

class QtFileDialog : public IFileDialog {
public:
    std::string SaveFileName(const std::string& title, const std::string& suggested,
                             const std::vector<std::string>& filters) override;
    std::string GetOpenFileName(const std::string& caption, const std::string& filter) override;
};

class CWinApp {
public:
    // browserFailureText: what the user is told when the browser did not take an address.
    CWinApp(int& argc, char** argv, std::string browserFailureText);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Shows the main window modally; returns false when the program should end.
    virtual bool InitInstance() = 0;
    int Run();

    CIniProfile& Profile() { return *profile_; }

private:
    std::unique_ptr<class EarlyStart> early_;  // before qt_: it starts before the application object
    QApplication qt_;
    std::unique_ptr<CIniProfile> profile_;
    QtMessageService messages_;
    QtBeep beep_;
    DesktopUrlOpener urls_;
    QtFileDialog files_;
    std::unique_ptr<ScopedServices> services_;
};
