/*
 * Follows one draw from the user's choice to the bytes on disk: which numbers may be saved, how
 * the line is built, how it is appended to a history file and how such a file is scanned. The
 * append tests write a file into a temporary directory, call AppendDrawLine and compare the whole
 * content, so a refused append must leave the old bytes alone. A forked child supplies what the
 * test process should not do to itself: hold a rival lock, drop root or lower the file size limit.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>

#include "core/update/draw_line.h"
#include "support/test_support.h"

namespace {

NumberSet Flags(std::initializer_list<int> numbers) {
    NumberSet set;
    for (int n : numbers) set.Insert(n);
    return set;
}

// Runs body in a forked child and gives its exit code (gtest assertions do not cross a fork).
int InChild(const std::function<int()>& body) {
    // The child leaves through _exit, so it neither runs the parent's exit handlers nor flushes
    // output buffers copied by the fork.
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137, so a crash cannot pass for the 0 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// 0 when AppendDrawLine threw CFileException, 1 when it did not throw.
int AppendFails(const std::string& file, const std::string& line) {
    // The wanted outcome is 0 so that the result can serve as a child's exit code, next to 2 for a
    // setup that failed.
    try {
        AppendDrawLine(kLoto1976, file, line);
        return 1;
    } catch (const CFileException&) {
        return 0;
    }
}

// The built line ends in LF and the append turns that into CR LF, so the file gains kWritten, one
// byte longer than kLine.
const std::string kLine = "2000XXX;20000705;2;3;8;17;22;30;41;9\n";
const std::string kWritten = "2000XXX;20000705;2;3;8;17;22;30;41;9\r\n";
const std::string kHistory = "TIRAGES\r\n2000XXX;20000701;1;1;2;3;4;5;6;7\r\n";

}  // namespace

TEST(DrawLine, IsValidComplementary) {
    for (const char* text : {"1", "9", "10", "49"})
        EXPECT_TRUE(IsValidComplementary(kLoto1976, text)) << text;
    // 4294967303 is 2^32 + 7 and would pass as 7 if it wrapped in 32 bits; "07" is in range but
    // not the accepted spelling.
    for (const char* text : {"0", "50", "07", "+7", "-7", "x", "7a", " 7", "7 ", "", "4294967303"})
        EXPECT_FALSE(IsValidComplementary(kLoto1976, text)) << '"' << text << '"';
}

TEST(DrawLine, CanSaveDraw) {
    const auto six = Flags({3, 8, 17, 22, 30, 41});
    EXPECT_TRUE(CanSaveDraw(kLoto1976, DrawOfDay::First, six, "9"));
    EXPECT_TRUE(CanSaveDraw(kLoto1976, DrawOfDay::Second, six, "49"));
    EXPECT_FALSE(CanSaveDraw(kLoto1976, DrawOfDay::None, six, "9"));
    // Five numbers and seven are both refused: exactly six must be ticked.
    EXPECT_FALSE(CanSaveDraw(kLoto1976, DrawOfDay::First, Flags({3, 8, 17, 22, 30}), "9"));
    EXPECT_FALSE(CanSaveDraw(kLoto1976, DrawOfDay::First, Flags({3, 8, 17, 22, 30, 41, 42}), "9"));
    EXPECT_FALSE(CanSaveDraw(kLoto1976, DrawOfDay::First, six, "09"));
    EXPECT_FALSE(CanSaveDraw(kLoto1976, DrawOfDay::First, six, ""));
}

TEST(DrawLine, ComplementaryAmongNumbers) {
    const auto six = Flags({3, 8, 17, 22, 30, 41});
    EXPECT_TRUE(ComplementaryAmongNumbers(six, "17"));
    EXPECT_TRUE(ComplementaryAmongNumbers(six, "3"));   // first
    EXPECT_TRUE(ComplementaryAmongNumbers(six, "41"));  // last
    EXPECT_FALSE(ComplementaryAmongNumbers(six, "7"));  // shares a digit with 17 only
    // 1 is a digit of 17 and 41, and 4 of 41, so a search through joined text would find them;
    // whole numbers must match.
    EXPECT_FALSE(ComplementaryAmongNumbers(six, "1"));
    EXPECT_FALSE(ComplementaryAmongNumbers(six, "4"));
}

TEST(DrawLine, BuildDrawLine) {
    struct Case {
        const char* name;
        int year, month, day;
        DrawOfDay draw;
        NumberSet flags;
        const char* complementary;
        const char* line;
    };
    // Only the six numbers are sorted. The complementary stays last, as in the second case, where
    // 12 follows 49.
    const Case cases[] = {
        {"numbers ascending whatever the order picked, leading zeros", 2000, 7, 5, DrawOfDay::Second,
         Flags({41, 3, 22, 8, 30, 17}), "9", "2000XXX;20000705;2;3;8;17;22;30;41;9\n"},
        {"first draw, two-digit month and day", 2008, 12, 31, DrawOfDay::First, Flags({49, 1, 2, 10, 11, 48}),
         "12", "2008XXX;20081231;1;1;2;10;11;48;49;12\n"},
        {"no draw of the day chosen", 1976, 5, 19, DrawOfDay::None, Flags({15, 27, 31, 33, 36, 48}), "34",
         "1976XXX;19760519;X;15;27;31;33;36;48;34\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildDrawLine(c.year, c.month, c.day, c.draw, c.flags, c.complementary), c.line) << c.name;
    // A dialog's row of check boxes, one int each, any nonzero value ticked.
    int flags[49] = {};
    // Number n sits at index n - 1, and n % 3 + 1 gives values from 1 to 3 (3 gives 1, 22 gives 2,
    // 8 gives 3), so a test for exactly 1 would lose numbers.
    for (int n : {3, 8, 17, 22, 30, 41}) flags[n - 1] = n % 3 + 1;
    EXPECT_EQ(BuildDrawLine(2000, 7, 5, DrawOfDay::Second, NumberSet::FromFlags(flags), "9"), kLine);
}

TEST(AppendDrawLine, AddsOneCrLfLineAtTheEnd) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    // Bytes already present are kept, even a lone LF; just what is missing before the new line is
    // added, so "A\r" gains a single LF first.
    const Case cases[] = {
        {"ends with a line break", kHistory, kHistory + kWritten},
        {"last line without its break gets one first", "TIRAGES\r\nA", "TIRAGES\r\nA\r\n" + kWritten},
        {"a lone LF ending is kept", "TIRAGES\nA\n", "TIRAGES\nA\n" + kWritten},
        {"a CR whose LF is missing is completed", "TIRAGES\r\nA\r", "TIRAGES\r\nA\r\n" + kWritten},
        {"an empty file gets its header first", "", "TIRAGES\r\n" + kWritten},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = dir.Write("loto", c.before);
        AppendDrawLine(kLoto1976, file, kLine);
        EXPECT_EQ(ReadFile(file), c.after);
    }
}

TEST(AppendDrawLine, MissingFileIsAnErrorAndIsNotCreated) {
    TempDir dir;
    // The relative name resolves inside the empty directory, and the exception must give it back
    // as passed, not as a full path.
    ScopedCwd cwd(dir.path());
    try {
        AppendDrawLine(kLoto1976, "loto", kLine);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.FileName(), "loto");
        EXPECT_EQ(e.OsError(), ENOENT);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("loto")));
}

TEST(AppendDrawLine, FileLockedByAnotherProcessIsAnError) {
    TempDir dir;
    std::string file = dir.Write("loto", kHistory);
    // The child writes to the first pipe once it holds the lock; the parent closes the second to
    // let it go.
    int locked[2], release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(locked[0]);
        ::close(release[1]);
        int fd = ::open(file.c_str(), O_RDONLY);
        // On failure the child exits without writing, and the parent, having closed its own write
        // end, reads end of file instead of waiting forever.
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        char c = 'l';
        (void)!::write(locked[1], &c, 1);
        (void)!::read(release[0], &c, 1);  // until the parent is done, or gone
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(release[0]);
    char c = 0;
    ASSERT_EQ(::read(locked[0], &c, 1), 1) << "the child could not lock the file";
    // The child keeps its lock until release[1] is closed below, so an append that waited for the
    // lock would hang here instead of throwing.
    EXPECT_THROW(AppendDrawLine(kLoto1976, file, kLine), CFileException);
    EXPECT_EQ(ReadFile(file), kHistory);
    ::close(release[1]);
    // The lock goes when the child's descriptor closes at exit, so the child must be reaped before
    // the second append.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(locked[0]);
    // Once the other program has let go, the same append goes through.
    AppendDrawLine(kLoto1976, file, kLine);
    EXPECT_EQ(ReadFile(file), kHistory + kWritten);
}

TEST(AppendDrawLine, ReadOnlyFileIsAnError) {
    TempDir dir;
    std::string file = dir.Write("loto", kHistory);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    int result;
    if (::geteuid() == 0) {
        // Root writes through permission bits: try as the file's owner, an ordinary user.
        const uid_t nobody = 65534;
        ASSERT_EQ(::chown(file.c_str(), nobody, nobody), 0);
        // The ordinary user must be able to search the directory, or the append would fail there
        // and not on the read-only file.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        result = InChild([&] {
            // The group goes first, because after setuid the process may no longer change it.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) return 2;
            return AppendFails(file, kLine);
        });
    } else {
        result = AppendFails(file, kLine);
    }
    EXPECT_EQ(result, 0) << "1: the append went through, 2: could not drop privileges";
    EXPECT_EQ(ReadFile(file), kHistory);
}

TEST(AppendDrawLine, DiskFullLeavesTheFileAsItWas) {
    // The file size limit stands in for a full disk: room for part of the line, and for none.
    TempDir dir;
    // The file has 10 bytes. With room for 10 more, the line break and "2000XXX;" fit before
    // writing stops, so a partial write has to be undone; with 0, not even the break fits.
    for (rlim_t room : {10, 0}) {
        std::string file = dir.Write("loto", "TIRAGES\r\nA");  // a line break is written first
        int result = InChild([&] {
            // By default this signal kills the process; ignored, it lets the write fail with an
            // error that can be thrown.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(std::filesystem::file_size(file)) + room;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
            return AppendFails(file, kLine);
        });
        EXPECT_EQ(result, 0) << "room " << room;
        EXPECT_EQ(ReadFile(file), "TIRAGES\r\nA") << "room " << room;
    }
}

TEST(ScanDrawFile, FindsTheDrawAndTheNewestDateInAnyFileItCanRead) {
    TempDir dir;
    const std::string draw = "2000XXX;20000705;1;1;2;3;4;5;6;7";
    // A duplicate needs both the date and the draw of the day to match, while newest takes the
    // highest date of either draw. A line with number 70 counts for neither, hence 0.
    struct Case {
        const char* name;
        std::string content;
        bool duplicate;
        int newest;
    } cases[] = {
        {"CR LF", "TIRAGES\r\n" + draw + "\r\n1999XXX;19990106;2;1;2;3;4;5;6;7\r\n", true, 20000705},
        {"lone CR, no end", "TIRAGES\r" + draw, true, 20000705},
        {"other draw of the day", "TIRAGES\n2000XXX;20000705;2;1;2;3;4;5;6;7\n", false, 20000705},
        {"a line of 4 KB first",
         "TIRAGES\n" + std::string(4096, '9') + ";\n1999XXX;19990106;1;1;2;3;4;5;6;7\n", false, 19990106},
        {"a bad line is no draw", "TIRAGES\n2000XXX;20000705;1;1;2;3;4;5;6;70\n", false, 0},
        {"header only", "TIRAGES\r\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawFileScan scan =
            ScanDrawFile(kLoto1976, dir.Write("loto", c.content), 20000705, DrawOfDay::First, 2001);
        EXPECT_TRUE(scan.read);
        EXPECT_EQ(scan.duplicate, c.duplicate);
        EXPECT_EQ(scan.newestDate, c.newest);
    }
    // Nothing that would block or never end is read: the append reports what is wrong.
    const std::string fifo = dir.File("fifo");
    // Opening a FIFO to read normally blocks until a writer comes, and none does here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {fifo, dir.path(), dir.File("missing"), std::string("/dev/zero")})
        EXPECT_FALSE(ScanDrawFile(kLoto1976, name, 20000705, DrawOfDay::First, 2001).read) << name;
}
