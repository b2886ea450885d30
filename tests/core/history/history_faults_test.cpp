#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "core/history/history.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kDraw1 = "2000XXX;20000705;2;3;8;17;22;30;41;9";
const std::string kDraw2 = "2000XXX;20000708;1;41;3;22;8;30;17;5";
const std::string kDraw3 = "2001XXX;20010110;1;1;2;3;4;5;6;7";

std::vector<std::string> Dates(const CHistory& history) {
    std::vector<std::string> out;
    for (const CDraw* d : history.drawList) out.push_back(d->dateText());
    return out;
}

class HistoryFaults : public ::testing::Test {
protected:
    std::string UseHistory(const std::string& content) {
        const std::string path = env.dir.Write("loto.txt", content);
        env.profile.WriteProfileString("GENERAL", "SOURCE", path);
        return path;
    }
    TestServices env;
};

}  // namespace

// The download replaces the file by renaming a new one over it; an editor rewrites it in
// place. Either way a later load reads the new content, and the records of the earlier
// load are untouched.
TEST_F(HistoryFaults, FileReplacedWhileRunningLoadsTheNewContent) {
    for (bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renamed over" : "rewritten in place");
        const std::string path = UseHistory(HistoryText({kDraw1, kDraw2}));
        CHistory before{kLoto1976};
        ASSERT_TRUE(LoadProfileHistory(before, *App().profile, false));
        ASSERT_EQ(before.drawCount, 2);

        const std::string replacement = HistoryText({kDraw3, kDraw1, kDraw2});
        if (rename) {
            WriteFile(path + ".new", replacement);
            fs::rename(path + ".new", path);
        } else {
            WriteFile(path, replacement);
        }
        CHistory after{kLoto1976};
        ASSERT_TRUE(LoadProfileHistory(after, *App().profile, false));
        EXPECT_EQ(Dates(after), (std::vector<std::string>{"10/01/2001", "05/07/2000", "08/07/2000"}));
        EXPECT_EQ(Dates(before), (std::vector<std::string>{"05/07/2000", "08/07/2000"}));
        EXPECT_EQ(before.drawList.Last()->numbers.Last()->number, 5);
        EXPECT_TRUE(NoneShown(env.messages));
    }
}

// Files no writer produces: each loads what it holds of valid draws, never more.
TEST_F(HistoryFaults, OddFilesLoadTheirValidDrawsOnly) {
    const std::string huge(10 << 20, '7');
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> dates;
    };
    const std::vector<Case> cases = {
        {"0 bytes", "", {}},
        {"a header line only", "TIRAGES", {}},
        // "3\0" reads as 3, like "07" reads as 7; a NUL in the date leaves the line out.
        {"a NUL byte after a number",
         HistoryText({kDraw1, std::string("2000XXX;20000708;1;41;3\0;22;8;30;17;5", 37), kDraw3}),
         {"05/07/2000", "08/07/2000", "10/01/2001"}},
        {"a NUL byte in a date",
         HistoryText({std::string("2000XXX;2000") + '\0' + "705;2;3;8;17;22;30;41;9", kDraw3}),
         {"10/01/2001"}},
        {"a NUL byte as the header", std::string("\0\r\n", 3) + kDraw1, {"05/07/2000"}},
        {"10 MB on one line", HistoryText({kDraw1, huge, kDraw3}), {"05/07/2000", "10/01/2001"}},
        // Longer than any draw line: no draw, whatever it starts with.
        {"10 MB after the last field", HistoryText({kDraw1 + ";" + huge, kDraw3}), {"10/01/2001"}},
        {"10 MB of header", huge + "\n" + kDraw3, {"10/01/2001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseHistory(c.content);
        CHistory history{kLoto1976};
        ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
        EXPECT_EQ(Dates(history), c.dates);
        EXPECT_EQ(history.drawCount, static_cast<int>(c.dates.size()));
        std::size_t held = 0;  // no record keeps a copy of a huge line
        for (const CDraw* d : history.drawList) {
            EXPECT_EQ(d->numbers.Count(), 7u);
            held += d->numbersText().size() + d->complementaryText().size();
        }
        EXPECT_LT(held, 100u * c.dates.size() + 1);
        EXPECT_TRUE(NoneShown(env.messages));
    }
}

// A name that is no regular file fails at once with its cause (message 102 and the cause in
// the window): a FIFO would block the open until a writer comes, a device would never end.
TEST_F(HistoryFaults, NameThatIsNoRegularFileFailsAtOnce) {
    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // gives the history's name
        LoadError::Kind cause;
    };
    const std::vector<Case> cases = {
        {"a directory",
         [&] {
             fs::create_directory(env.dir.File("dir"));
             return env.dir.File("dir");
         },
         LoadFailure::Directory},
        {"a FIFO",
         [&] {
             ::mkfifo(env.dir.File("fifo").c_str(), 0600);
             return env.dir.File("fifo");
         },
         LoadFailure::NotRegular},
        {"/dev/zero", [] { return std::string("/dev/zero"); }, LoadFailure::NotRegular},
        {"/dev/urandom", [] { return std::string("/dev/urandom"); }, LoadFailure::NotRegular},
        {"a symbolic link to a FIFO",
         [&] {
             ::mkfifo(env.dir.File("fifo2").c_str(), 0600);
             fs::create_symlink(env.dir.File("fifo2"), env.dir.File("link"));
             return env.dir.File("link");
         },
         LoadFailure::NotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.setUp();
        env.profile.WriteProfileString("GENERAL", "SOURCE", name);
        env.messages.shown.clear();
        CHistory history{kLoto1976};
        auto load = std::async(std::launch::async,
                               [&] { return LoadProfileHistory(history, *App().profile, false); });
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the load hangs";
            // Lets a loader blocked on the FIFO go on.
            const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) ::close(writer);
        }
        const LoadResult loaded = load.get();
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().kind, c.cause);
        EXPECT_EQ(loaded.error().file, name);
        EXPECT_TRUE(NoneShown(env.messages));
        EXPECT_EQ(history.drawCount, 0);
        EXPECT_EQ(history.numberList.Count(), 49u);
        EXPECT_EQ(env.profile.GetProfileString("GENERAL", "SOURCE"), name);
    }
}

#if TIRELUNE_LEAK_CHECKED           // the address sanitizer, of GCC or clang (core/history/ref_list.h)
#define TIRELUNE_NO_MEMORY_LIMIT 1  // the sanitizer reserves terabytes of address space
#endif

// Runs body in a child process whose address space may grow by `extra` bytes only; gives
// body's result, or 128 + the signal that ended the child.
int WithMemoryLimit(std::size_t extra, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::ifstream statm("/proc/self/statm");
        std::size_t pages = 0;
        statm >> pages;
        const rlimit limit{pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + extra, RLIM_INFINITY};
        if (pages == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A line of 256 MB (a hole in a sparse file: NUL bytes, no line break) is read through
// with a few megabytes of memory.
TEST_F(HistoryFaults, HugeLineIsSkippedWithoutBeingHeld) {
#ifdef TIRELUNE_NO_MEMORY_LIMIT
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
    const std::string path = UseHistory(HistoryText({kDraw1}));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) + (256 << 20))), 0);
    std::ofstream(path, std::ios::binary | std::ios::app) << "\r\n" << kDraw3 << "\r\n";
    ASSERT_GT(fs::file_size(path), std::uintmax_t{256} << 20);
    const int result = WithMemoryLimit(64 << 20, [&] {
        CHistory history{kLoto1976};
        if (!LoadProfileHistory(history, *App().profile, false)) return 1;
        if (Dates(history) != std::vector<std::string>{"05/07/2000", "10/01/2001"}) return 2;
        return history.skippedLines == 1 && env.messages.shown.empty() ? 0 : 3;
    });
    EXPECT_EQ(result, 0) << "1: the load failed; 2: other draws; 3: other skipped lines or a message; "
                            "134: aborted";
}

// The check of a received file reads its draws as the loader does, and as lightly: a line of
// 256 MB costs no more than a few megabytes, and a lone CR ends a line.
TEST_F(HistoryFaults, TheDrawReaderOfTheChecksStreamsByTheLoadersRules) {
#ifdef TIRELUNE_NO_MEMORY_LIMIT
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
    const std::string path = UseHistory("TIRAGES\r" + kDraw1 + "\r");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(fs::file_size(path) + (256 << 20))), 0);
    std::ofstream(path, std::ios::binary | std::ios::app) << "\n" << kDraw3 << "\r";
    const int result = WithMemoryLimit(64 << 20, [&] {
        CDrawReader reader(kLoto1976, path, 2026);
        std::vector<std::int32_t> dates;
        DrawKey draw;
        while (reader.Next(draw)) dates.push_back(draw.date);
        if (reader.Failed() || !reader.EndsWithLineEnd()) return 1;
        return dates == std::vector<std::int32_t>{20000705, 20010110} ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: a failed read or no line end seen; 2: other draws; 134: aborted";
}

// Running out of memory in the middle of the records is a failure (a message in the window),
// and the program carries on with no draw.
TEST_F(HistoryFaults, OutOfMemoryIsAMessageNotAnAbort) {
#ifdef TIRELUNE_NO_MEMORY_LIMIT
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
    std::string text = "TIRAGES\r\n";
    for (int i = 0; i < 1000000; ++i) text += kDraw1 + "\r\n";
    const std::string path = UseHistory(text);
    text.clear();
    text.shrink_to_fit();
    const int result = WithMemoryLimit(48 << 20, [&] {
        CHistory history{kLoto1976};
        const LoadResult loaded = LoadProfileHistory(history, *App().profile, false);
        if (loaded) return 1;
        if (loaded.error().kind != LoadFailure::OutOfMemory || loaded.error().file != path) return 2;
        if (!history.drawList.IsEmpty() || history.drawCount != 0 || history.numberList.Count() != 49)
            return 3;
        for (const CNumberStat* n : history.numberList)
            if (!n->draws.IsEmpty()) return 4;
        return 0;
    });
    EXPECT_EQ(result, 0) << "1: the load succeeded; 2: not that failure; 3, 4: records left; 134: aborted";
}

// A profile the program cannot use still lets it start on the default history file.
TEST(HistoryFaultsProfile, UnusableProfileLoadsTheDefaultFile) {
    TestServices env;
    TempDir other;
    fs::create_directory(other.File("p.ini"));
    CIniProfile broken(other.File("p.ini"));
    ScopedServices scope({&env.messages, &broken, &env.clock, &env.beep, &env.urls, &env.files});
    env.dir.Write("loto", HistoryText({kDraw1}));
    ScopedCwd cwd(env.dir.path());
    CHistory history{kLoto1976};
    ASSERT_TRUE(LoadProfileHistory(history, *App().profile, false));
    EXPECT_EQ(history.drawCount, 1);
    EXPECT_TRUE(fs::is_directory(other.File("p.ini")));
    EXPECT_TRUE(NoneShown(env.messages));
}
