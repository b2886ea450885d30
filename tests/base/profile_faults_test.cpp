/*
 * Puts CIniProfile in front of files it cannot read, write or make sense of, and of a second
 * process writing at the same time. The common pattern is to prepare a TempDir, try reads and
 * writes, then compare the bytes and the directory's entries with what was there before. Checks
 * that may run in a forked child cannot report through the test framework of the parent, so their
 * body sets one bit per failed check and hands the sum back as its result; 0 means that all held.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <random>
#include <string>

#include "base/profile.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Runs body where file permissions apply: in a child that gave up root, when the tests run
// as root. Gives body's result.
int WithoutRoot(const std::function<int()>& body) {
    // An ordinary user is already bound by file permissions, so the body runs in this process.
    if (::geteuid() != 0) return body();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first: once the user ID is given up, the process no longer has the right
        // to change its group. Exit code 100 is larger than the sums the bodies here can give (at
        // most 15), so it can be told from a failed check.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus the signal's number, for example 139 for signal
    // 11, so a crash is not taken for the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // The order of a directory_iterator is unspecified; sorting lets the result be compared with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// Nothing the program cannot write may be replaced: the reads fall back to their defaults,
// the write says it failed, and what was there stays.
TEST(ProfileFaults, UnwritableProfileGivesDefaultsAndKeepsWhatIsThere) {
    struct Case {
        const char* name;
        std::function<std::string(const TempDir&)> setUp;  // gives the profile's path
        std::vector<std::string> entries;                  // of the directory, afterwards
    };
    const std::string kept = "[GENERAL]\nSOURCE=mine\n[GAME]\nIGNORE=1\n";
    const std::vector<Case> cases = {
        {"a directory in its place",
         [](const TempDir& d) {
             fs::create_directory(d.File("p.ini"));
             // The file inside lets the test see afterwards that the directory kept its content
             // and was not cleared away to make room.
             d.Write("p.ini/inside", "x");
             return d.File("p.ini");
         },
         {"p.ini"}},
        {"its parent a file",
         [](const TempDir& d) {
             d.Write("parent", "data");
             return d.File("parent/p.ini");
         },
         {"parent"}},
        {"a file it may not read",
         [&](const TempDir& d) {
             // Mode 0 denies reading to the owner as well, so the case holds whether the body runs
             // as the file's owner or as the child's other user.
             d.Write("p.ini", kept);
             ::chmod(d.File("p.ini").c_str(), 0);
             return d.File("p.ini");
         },
         {"p.ini"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The directory is opened to all users because the child runs under another one. Where the
        // profile's path lies directly in it, creating a temporary file there is possible, so a
        // refused write is not just the result of a closed directory.
        TempDir dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = c.setUp(dir);
        const int failures = WithoutRoot([&] {
            CIniProfile profile(path);
            // Each check owns one bit, so the number tells which ones failed: 5, for instance,
            // means that the string read (1) and the string write (4) both went wrong.
            int f = 0;
            if (profile.GetProfileString("GENERAL", "SOURCE", "default") != "default") f |= 1;
            if (profile.GetProfileInt("GAME", "IGNORE", 5) != 5) f |= 2;
            if (profile.WriteProfileString("GENERAL", "SOURCE", "new")) f |= 4;
            if (profile.WriteProfileInt("GAME", "IGNORE", 0)) f |= 8;
            return f;
        });
        EXPECT_EQ(failures, 0) << "bits 1, 2: a read; 4, 8: a write said it succeeded; 100: could "
                                  "not leave root";
        EXPECT_EQ(Entries(dir.path()), c.entries);  // no temporary file left behind
        // What is on disk tells which case ran, and the matching content is then compared.
        if (fs::is_directory(dir.File("p.ini"))) {
            EXPECT_EQ(dir.Read("p.ini/inside"), "x");
        } else if (fs::is_regular_file(dir.File("parent"))) {
            EXPECT_EQ(dir.Read("parent"), "data");
        } else {
            EXPECT_EQ(dir.Read("p.ini"), kept);
        }
    }
}

// Damage in the file hides only what it covers; a write keeps every byte of it.
TEST(ProfileFaults, CorruptProfileKeepsEveryByteOnWrite) {
    // The fixed seed makes the junk the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20240101);
    std::string junk(4096, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    struct Case {
        const char* name;
        std::string content;
        int ignore;  // GAME/IGNORE read before the write, 5 being the default
    };
    // The length 39 is given by hand because a string built from the bare literal would end at the
    // NUL. The last case puts a line of 524288 bytes before a section whose final line has no line
    // break; IGNORE must still be found there.
    const std::vector<Case> cases = {
        {"binary junk", junk, 5},
        {"a NUL byte in a value", std::string("[GAME]\nIGNORE=1\n[GENERAL]\nSOURCE=lo\0to\n", 39), 1},
        {"a long line", std::string(512 << 10, 'x') + "\n[GAME]\r\nIGNORE=1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.Write("p.ini", c.content);
        CIniProfile profile(path);
        EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE", "default"), "default");
        EXPECT_EQ(profile.GetProfileInt("GAME", "IGNORE", 5), c.ignore);

        ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "new"));
        const std::string after = ReadFile(path);
        // The old content must be an exact prefix of the new one, so the write may only append. A
        // new section with its key takes 21 bytes with plain line feeds and 23 with CRLF, so the
        // limit of 32 leaves room for a missing line break but not for a second copy of anything
        // long.
        EXPECT_EQ(after.compare(0, c.content.size(), c.content), 0) << "the damaged part changed";
        EXPECT_LT(after.size(), c.content.size() + 32);
        EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE"), "new");
        EXPECT_EQ(profile.GetProfileInt("GAME", "IGNORE", 5), c.ignore);
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"p.ini"});
    }
}

TEST(ProfileFaults, RefusesAValueItCouldNotReadBack) {
    TempDir dir;
    CIniProfile profile(dir.File("p.ini"));
    ASSERT_TRUE(profile.WriteProfileString("GENERAL", "SOURCE", "loto"));
    // The explicit length 5 carries the NUL and the two letters after it into the value; without
    // it the string would be a plain "lo".
    EXPECT_FALSE(profile.WriteProfileString("GENERAL", "SOURCE", std::string("lo\0to", 5)));
    EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE"), "loto");
}

// A read-only profile is reported as not writable and stays as it is, even for root, who
// could write it; its settings can still be read.
TEST(ProfileFaults, ReadOnlyProfileIsNeverReplaced) {
    struct Case {
        const char* name;
        unsigned mode;
        bool throughLink;
    };
    const Case cases[] = {
        {"mode 0444", 0444, false}, {"mode 0555", 0555, false}, {"a link to mode 0444", 0444, true}};
    const std::string kept = "[GENERAL]\r\nSOURCE=mine\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // When the tests themselves run as root, the two passes differ in the user; otherwise both
        // run as the current one.
        for (const bool asRoot : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (asRoot ? ", as root" : ", without root"));
            // Replacing a file by renaming another over it needs write permission on the
            // directory, not on the file. With the directory open to all, the file's read-only
            // mode alone would not stop such a replacement, so the profile has to refuse it
            // itself.
            TempDir dir;
            ::chmod(dir.path().c_str(), 0777);
            const std::string real = dir.Write("real.ini", kept);
            ::chmod(real.c_str(), c.mode);
            if (c.throughLink) fs::create_symlink("real.ini", dir.File("p.ini"));
            const std::string path = c.throughLink ? dir.File("p.ini") : real;
            struct stat before {};
            ASSERT_EQ(::stat(real.c_str(), &before), 0);
            auto body = [&] {
                CIniProfile profile(path);
                int f = 0;
                if (profile.WriteProfileString("GENERAL", "SOURCE", "new")) f |= 1;
                if (profile.WriteProfileInt("GAME", "IGNORE", 1)) f |= 2;
                if (profile.GetProfileString("GENERAL", "SOURCE") != "mine") f |= 4;
                return f;
            };
            const int failures = asRoot ? body() : WithoutRoot(body);
            EXPECT_EQ(failures, 0) << "bits 1, 2: a write said it succeeded; 4: the value is not read";
            struct stat after {};
            ASSERT_EQ(::stat(real.c_str(), &after), 0);
            // Equal content would not reveal a file swapped for a copy; the inode number would.
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(ReadFile(real), kept);
            EXPECT_EQ(fs::is_symlink(dir.File("p.ini")), c.throughLink);
            // The link and its target make two entries, the plain file one; more would be a
            // leftover.
            EXPECT_EQ(Entries(dir.path()).size(), c.throughLink ? 2u : 1u);
        }
    }
}

// Two programs changing the profile at once (the window and the companion, or two windows)
// each keep every one of their changes.
TEST(ProfileFaults, TwoProcessesWritingAtOnceLoseNoUpdate) {
    TempDir dir;
    const std::string path = dir.Write("p.ini", "[GENERAL]\r\nSOURCE=loto\r\n");
    constexpr int kWrites = 200;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        // Both children are started before either is waited for, so their writes can overlap. They
        // leave through _exit, which keeps them from running the parent's remaining tests and exit
        // handlers.
        writers[w] = ::fork();
        if (writers[w] == 0) {
            CIniProfile profile(path);
            int failed = 0;
            for (int i = 0; i < kWrites; ++i)
                failed += !profile.WriteProfileInt(w ? "B" : "A", "K" + std::to_string(i), i);
            ::_exit(failed ? 1 : 0);
        }
    }
    for (pid_t writer : writers) {
        int status = 0;
        ::waitpid(writer, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    // Each process wrote its own section, so a process that wrote back an outdated copy of the
    // file would erase keys of the other. The default -1 is not among the values 0 to 199, so a
    // missing key counts as lost, K0 included.
    CIniProfile profile(path);
    int lost = 0;
    for (const char* section : {"A", "B"})
        for (int i = 0; i < kWrites; ++i)
            lost += profile.GetProfileInt(section, "K" + std::to_string(i), -1) != i;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(profile.GetProfileString("GENERAL", "SOURCE"), "loto");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"p.ini"});
}

// A settings file that is no regular file, or far too large, is refused at once with its cause:
// the defaults are used, nothing is written, and the history is not blamed.
TEST(ProfileFaults, ASettingsFileThatIsNoRegularFileOrTooLargeIsRefused) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.File("fifo.ini").c_str(), 0600), 0);
    fs::create_directory(dir.File("folder.ini"));
    // The filler alone has kMaxProfileBytes bytes, so the lines around it push the file over the
    // limit. IGNORE=1 stands at the front: reading 5 below shows that no part of the file was
    // used.
    const std::string large = "[GAME]\nIGNORE=1\n" + std::string(kMaxProfileBytes, ';') + "\n";
    dir.Write("large.ini", large);
    const std::string history = dir.Write("loto", HistoryText({"1976XXX;19760519;1;31;15;33;27;36;48;34"}));
    const std::pair<const char*, FileFault> cases[] = {{"fifo.ini", FileFault::Fifo},
                                                       {"folder.ini", FileFault::Directory},
                                                       {"large.ini", FileFault::TooLarge}};
    for (auto [name, fault] : cases) {
        SCOPED_TRACE(name);
        CIniProfile profile(dir.File(name));
        // Opening a FIFO for reading normally blocks until a writer comes. The calls therefore run
        // in another thread, and the wait has a limit of ten seconds.
        auto reads = std::async(std::launch::async, [&] {
            return profile.GetProfileInt("GAME", "IGNORE", 5) == 5 &&
                   !profile.WriteProfileString("GAME", "IGNORE", "2");
        });
        ASSERT_EQ(reads.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the profile hangs";
        EXPECT_TRUE(reads.get());
        ASSERT_FALSE(profile.Check().has_value());
        EXPECT_EQ(profile.Check().error().fault, fault);

        // The same file is given to the command line program, which must still do its work from
        // the history and name the settings file as the cause.
        const ProcessResult r =
            RunCli({"--profile", dir.File(name), "--history", history, "summary"}, {}, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("the settings file is not read"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("history"), std::string::npos) << r.err;
    }
    EXPECT_EQ(ReadFile(dir.File("large.ini")), large);
}
