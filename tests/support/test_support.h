// What the tests share: temporary directories, stand-ins for the services, the real history.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <ctime>
#include <deque>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/profile.h"
#include "base/result.h"
#include "base/services.h"

// A fresh directory under the system's temporary folder, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);

// Records every message box and answers from a script (IDOK, or IDYES for a question, when
// the script is empty).
class FakeMessages : public IMessageService {
public:
    struct Shown {
        std::string text;
        unsigned type;
    };
    int MessageBox(const std::string& text, unsigned type) override;
    void Answer(int answer) { script.push_back(answer); }

    std::vector<Shown> shown;
    std::deque<int> script;
};

// "This message was shown": checks of the boxes a FakeMessages recorded, listing every box
// shown when they fail. The type is checked only when given.
// Exactly one box was shown, with this text.
::testing::AssertionResult ShownOnce(const FakeMessages& messages, const std::string& text,
                                     std::optional<unsigned> type = {});
// The last box shown has this text.
::testing::AssertionResult ShownLast(const FakeMessages& messages, const std::string& text,
                                     std::optional<unsigned> type = {});
// No box was shown.
::testing::AssertionResult NoneShown(const FakeMessages& messages);
// The last box shown holds each of these words.
::testing::AssertionResult ShownWith(const FakeMessages& messages, std::initializer_list<std::string> words);

class FakeClock : public IClock {
public:
    std::time_t Now() override { return now ? now : std::time(nullptr); }
    std::time_t now = 0;  // 0: the real time
};

class CountingBeep : public IBeep {
public:
    void MessageBeep(unsigned) override { ++beeps; }
    int beeps = 0;
};

class RecordingUrls : public IUrlOpener {
public:
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return succeed;
    }
    std::vector<std::string> opened;
    bool succeed = true;
};

// Answers each save or open dialog with the next path of the script (empty: the user gave up) and
// records what was asked.
class FakeFileDialog : public IFileDialog {
public:
    // An open dialog is recorded with its one filter and no suggested name.
    struct Asked {
        std::string caption, suggested;
        std::vector<std::string> filters;
    };
    std::string SaveFileName(const std::string& title, const std::string& suggested,
                             const std::vector<std::string>& filters) override;
    std::string GetOpenFileName(const std::string& caption, const std::string& filter) override;
    // A multiple selection: the next answer's paths, one a line.
    std::vector<std::string> GetOpenFileNames(const std::string& caption, const std::string& filter) override;
    void Answer(std::string path) { script.push_back(std::move(path)); }

    std::vector<Asked> asked;
    std::deque<std::string> script;
};

// Installs stand-ins for every service, with a real INI profile in a temporary directory,
// for the life of the object.
class TestServices {
public:
    TestServices();
    ~TestServices();

    TempDir dir;
    CIniProfile profile;
    FakeMessages messages;
    FakeClock clock;
    CountingBeep beep;
    RecordingUrls urls;
    FakeFileDialog files;

private:
    std::unique_ptr<ScopedServices> scope_;
};

// Changes the working directory for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string& dir);
    ~ScopedCwd();

private:
    std::string saved_;
};

// The real history of 4,858 draws that ships with the program (data/loto).
std::string RealHistoryPath();

// A file of tests/fixtures (the operator's archives among them, copied byte for byte).
std::string FixturePath(const std::string& name);

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
// Runs a program with arguments (no shell), extra "NAME=value" environment entries, and
// the given working directory (empty: the current one).
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                         const std::string& cwd = {});
// Every test runs the companion through these: RunCli collects both outputs.
ProcessResult RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                     const std::string& cwd = {});
// The companion run in dir on dir's profile tirelune.ini and its history file history, then args.
ProcessResult RunCliIn(const TempDir& dir, const std::string& history, const std::vector<std::string>& args);
// Runs the companion in dir with its standard output on fd (closed here), SIGPIPE ignored when
// asked; gives the exit code (128 + signal) and what it wrote on standard error.
ProcessResult RunCliWithOutputOn(int fd, bool ignoreSigpipe, const std::vector<std::string>& args,
                                 const TempDir& dir);

// The companion started in dir and left running: its outputs go to files, read at any time.
class CliProcess {
public:
    CliProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
               const std::string& cwd);
    ~CliProcess();  // waits for it
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;
    std::string ErrSoFar() const;
    ProcessResult Wait();

private:
    TempDir capture_;
    pid_t pid_ = -1;
};

// Another writer of a history file: a process that holds the history's lock until Release()
// (or its end), and may append a line to the file while it holds it.
class LockHolder {
public:
    explicit LockHolder(const std::string& historyPath, std::string appendOnRelease = {});
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Holding() const { return holding_; }
    // Appends the line (if any), then lets go; returns once the lock is free.
    void Release();

private:
    pid_t pid_ = -1;
    int release_ = -1;
    int done_ = -1;
    bool holding_ = false;
};

// The lines of a program's output, without their line breaks.
std::vector<std::string> OutputLines(const std::string& text);

// Noon, local time, on the given day: a clock reading for tests that depend on the date.
std::time_t NoonOf(int year, int month, int day);

// A refused range as "lowest..highest": the core's value for a refusal, whose words the window's
// tests check (ui/res).
inline std::string RangeText(const OutOfRange& range) {
    return std::to_string(range.lowest) + ".." + std::to_string(range.highest);
}

// A history file's text: the header line and the given draw lines, CR LF ends.
std::string HistoryText(const std::vector<std::string>& lines);
