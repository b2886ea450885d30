/*
 * Gives the tests temporary folders, fake services, child processes and a lock held by another
 * process. TestServices puts its fakes in force for as long as it lives; the message and file
 * fakes record each request and answer from a script queue. Programs are started by fork and exec
 * with their output sent to files, which are read back once the program has ended. The objects
 * clean up in their destructors, so their scope decides how long folders, processes and locks
 * last.
 */
#include "support/test_support.h"

#include <sys/file.h>

#include "base/history_lock.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// mkdtemp() writes the final name over the XXXXXX, so it needs a writable buffer ended by a NUL,
// not the string itself.
TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tirelune-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    // Files made read-only by a test must not stop the clean-up.
    for (auto& entry : fs::recursive_directory_iterator(path_, ec))
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The error code overload is used because an exception must not leave a destructor.
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
    WriteFile(File(name), content);
    return File(name);
}

std::string TempDir::Read(const std::string& name) const {
    return ReadFile(File(name));
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Binary mode keeps CR LF and NUL bytes as given. The stream is closed on return, so the content
// can be read straight afterwards.
void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

// The box is recorded before the answer is chosen. Scripted answers are used up in order; after
// them a yes/no box gets IDYES and any other IDOK. Only the low four bits are compared, so flags
// in higher bits do not hide the kind of box.
int FakeMessages::MessageBox(const std::string& text, unsigned type) {
    shown.push_back({text, type});
    if (!script.empty()) {
        int answer = script.front();
        script.pop_front();
        return answer;
    }
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

namespace {

::testing::AssertionResult ListShown(::testing::AssertionResult result, const FakeMessages& messages) {
    // Adds all recorded boxes to a failure, so that the test log shows what came instead.
    result << "; the boxes shown (" << messages.shown.size() << "):";
    for (const FakeMessages::Shown& s : messages.shown)
        result << "\n  [type " << s.type << "] \"" << s.text << "\"";
    return result;
}

::testing::AssertionResult IsBox(const FakeMessages::Shown& box, const FakeMessages& messages,
                                 const std::string& text, std::optional<unsigned> type) {
    // The text is compared first, and the type only when the caller gave one.
    if (box.text != text)
        return ListShown(::testing::AssertionFailure() << "expected \"" << text << "\"", messages);
    if (type && box.type != *type)
        return ListShown(::testing::AssertionFailure()
                             << "expected type " << *type << " for \"" << text << "\"",
                         messages);
    return ::testing::AssertionSuccess();
}

}  // namespace

::testing::AssertionResult NoneShown(const FakeMessages& messages) {
    if (messages.shown.empty()) return ::testing::AssertionSuccess();
    return ListShown(::testing::AssertionFailure() << "expected no box", messages);
}

::testing::AssertionResult ShownOnce(const FakeMessages& messages, const std::string& text,
                                     std::optional<unsigned> type) {
    // Exactly one box must have been shown: a right box followed by another fails too.
    if (messages.shown.size() != 1)
        return ListShown(::testing::AssertionFailure() << "expected one box, \"" << text << "\"", messages);
    return IsBox(messages.shown.front(), messages, text, type);
}

::testing::AssertionResult ShownLast(const FakeMessages& messages, const std::string& text,
                                     std::optional<unsigned> type) {
    // Earlier boxes do not matter here, unlike in ShownOnce().
    if (messages.shown.empty())
        return ::testing::AssertionFailure() << "no box shown, expected \"" << text << "\"";
    return IsBox(messages.shown.back(), messages, text, type);
}

::testing::AssertionResult ShownWith(const FakeMessages& messages, std::initializer_list<std::string> words) {
    // Looks only at the last box and stops at the first word it lacks. With no words given, one
    // box of any text is enough.
    if (messages.shown.empty()) return ::testing::AssertionFailure() << "no box shown";
    for (const std::string& word : words)
        if (messages.shown.back().text.find(word) == std::string::npos)
            return ListShown(::testing::AssertionFailure() << "the last box lacks \"" << word << "\"",
                             messages);
    return ::testing::AssertionSuccess();
}

// With the script used up the answer is an empty path; the request is recorded either way.
std::string FakeFileDialog::SaveFileName(const std::string& title, const std::string& suggested,
                                         const std::vector<std::string>& filters) {
    asked.push_back({title, suggested, filters});
    if (script.empty()) return {};
    std::string path = script.front();
    script.pop_front();
    return path;
}

// Opening and saving share one script and one list of requests, so answers must be queued in the
// order of the calls, whichever kind they are.
std::string FakeFileDialog::GetOpenFileName(const std::string& caption, const std::string& filter) {
    return SaveFileName(caption, {}, {filter});
}

// One scripted answer holds several paths separated by newlines: "a\nb" gives a and b. The newline
// added at the end completes the last path, and empty lines are skipped, so an empty answer gives
// no path.
std::vector<std::string> FakeFileDialog::GetOpenFileNames(const std::string& caption,
                                                          const std::string& filter) {
    std::vector<std::string> paths;
    std::string answer = GetOpenFileName(caption, filter), line;
    for (char c : answer + "\n") {
        if (c != '\n') {
            line += c;
        } else if (!line.empty()) {
            paths.push_back(line);
            line.clear();
        }
    }
    return paths;
}

TestServices::TestServices() : profile(dir.File("tirelune.ini")) {
    // The services are passed as pointers to members of this object, so they are valid only while
    // it exists at the same address.
    scope_ = std::make_unique<ScopedServices>(AppServices{&messages, &profile, &clock, &beep, &urls, &files});
}

TestServices::~TestServices() = default;

// The old folder is saved in the initialiser, before the change, for the destructor to return to.
ScopedCwd::ScopedCwd(const std::string& dir) : saved_(fs::current_path().string()) {
    fs::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    fs::current_path(saved_, ec);
}

std::string RealHistoryPath() {
    return std::string(TIRELUNE_REAL_HISTORY);
}

std::string FixturePath(const std::string& name) {
    return std::string(TIRELUNE_FIXTURES) + "/" + name;
}

// In a forked child: output and errors to the files, no input, then the program; never returns.
[[noreturn]] static void ExecInChild(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& env, const std::string& cwd,
                                     const std::string& outPath, const std::string& errPath) {
    // The files are opened before chdir(), so a relative path still means the caller's folder.
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int in = ::open("/dev/null", O_RDONLY);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::dup2(in, 0);
    // 127 is the shell's code for a command that could not be run. _exit() skips the exit handlers
    // and stream buffers copied from the parent.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    // putenv() keeps the pointer instead of copying, so env must live until execv(). The entries,
    // NAME=value, add to the inherited environment or replace parts of it.
    for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    // execv() does not search PATH, so the first argument has to be a path to the program.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         const std::string& cwd) {
    // Output goes to files and not pipes: a child that writes a lot cannot block on a full pipe
    // while the parent waits. The folder must outlive the two reads below.
    TempDir capture;
    std::string outPath = capture.File("out"), errPath = capture.File("err");
    pid_t pid = ::fork();
    if (pid == 0) ExecInChild(argv, env, cwd, outPath, errPath);
    ProcessResult result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

namespace {

std::vector<std::string> CliArgv(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TIRELUNE_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

}  // namespace

ProcessResult RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env,
                     const std::string& cwd) {
    return RunProcess(CliArgv(args), env, cwd);
}

// The profile and history options come before args, and dir is also the working folder.
ProcessResult RunCliIn(const TempDir& dir, const std::string& history, const std::vector<std::string>& args) {
    std::vector<std::string> full{"--profile", dir.File("tirelune.ini"), "--history", dir.File(history)};
    full.insert(full.end(), args.begin(), args.end());
    return RunCli(full, {}, dir.path());
}

// Runs the companion in dir with its standard output on fd (closed here), SIGPIPE ignored when
// asked; gives the exit code (128 + signal) and what it wrote on standard error.
ProcessResult RunCliWithOutputOn(int fd, bool ignoreSigpipe, const std::vector<std::string>& args,
                                 const TempDir& dir) {
    // Standard error stays in dir as a file named stderr after the call; the out field of the
    // result is left empty.
    const std::string errPath = dir.File("stderr");
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(err, 2);
        // An ignored signal stays ignored across execv(), so the program gets EPIPE from its write
        // instead of being ended by the signal.
        if (ignoreSigpipe) ::signal(SIGPIPE, SIG_IGN);
        std::vector<std::string> argv = CliArgv(args);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        ::execv(raw[0], raw.data());
        ::_exit(127);
    }
    ::close(fd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProcessResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadFile(errPath);
    return r;
}

// A newline ends a line and does not start another: "a\n\nb\n" gives a, an empty line and b. Empty
// text gives no lines.
std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t nl = text.find('\n', pos);
        // Without a newline nl is npos, and substr() cuts the length down to the rest of the text.
        lines.push_back(text.substr(pos, nl - pos));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// Local time. Noon keeps the date the same if the clock shifts by an hour, and tm_isdst at -1 lets
// mktime() work out summer time. July 2000 is stored as year 100 and month 6.
std::time_t NoonOf(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The header comes first and every line ends in CR LF; an empty list gives the header alone.
std::string HistoryText(const std::vector<std::string>& lines) {
    std::string text = "TIRAGES\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Returns without waiting, so the test can act while the program runs. The output files live in
// capture_, as long as this object does.
CliProcess::CliProcess(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& cwd) {
    const std::string outPath = capture_.File("out"), errPath = capture_.File("err");
    std::vector<std::string> argv{TIRELUNE_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ == 0) ExecInChild(argv, env, cwd, outPath, errPath);
}

// Waits for a program still running, so it is reaped and has stopped writing before capture_ is
// removed.
CliProcess::~CliProcess() {
    if (pid_ > 0) Wait();
}

// The child creates the file some time after the fork, so it may not exist yet.
std::string CliProcess::ErrSoFar() const {
    return std::filesystem::exists(capture_.File("err")) ? ReadFile(capture_.File("err")) : std::string();
}

// Only the first call waits; it sets pid_ to -1, and later calls return a default result.
ProcessResult CliProcess::Wait() {
    ProcessResult result;
    if (pid_ <= 0) return result;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(capture_.File("out"));
    result.err = ReadFile(capture_.File("err"));
    return result;
}

// The lock is taken in a child process, so the code under test meets it as it would another
// program's. The child reports on the done pipe once it has the lock, and keeps it until the
// release pipe closes.
LockHolder::LockHolder(const std::string& historyPath, std::string appendOnRelease) {
    int release[2], done[2];
    // Not inherited by the programs the test starts meanwhile: they would keep the pipe open.
    if (::pipe2(release, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0) return;
    const std::string lockPath = HistoryLockPath(historyPath);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(release[1]);
        ::close(done[0]);
        const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_EX waits for its turn. If the child exits on an error, its end of done closes and
        // the parent reads 0 bytes instead of 1.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        char c = 'h';
        (void)!::write(done[1], &c, 1);
        (void)!::read(release[0], &c, 1);  // until Release(), or the test's end
        // The text is appended with the lock still held; the exit that follows releases it.
        if (!appendOnRelease.empty()) {
            // Without O_CREAT a missing history file is not created.
            const int history = ::open(historyPath.c_str(), O_WRONLY | O_APPEND);
            if (history >= 0) {
                (void)!::write(history, appendOnRelease.data(), appendOnRelease.size());
                ::close(history);
            }
        }
        ::_exit(0);
    }
    ::close(release[0]);
    ::close(done[1]);
    release_ = release[1];
    done_ = done[0];
    char c = 0;
    // Blocks until the child has the lock or has ended, so holding_ is settled when the
    // constructor returns.
    holding_ = ::read(done_, &c, 1) == 1;
}

// The pipe is closed first, since the child waits for that and waiting for it earlier would hang.
// On return the text is appended and the lock free. A second call finds both members reset and
// does nothing.
void LockHolder::Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    holding_ = false;
}

LockHolder::~LockHolder() {
    Release();
    if (done_ >= 0) ::close(done_);
}
