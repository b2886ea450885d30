#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "support/test_support.h"

namespace {

class Cli : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args) {
        std::vector<std::string> full{"--profile", profile};
        full.insert(full.end(), args.begin(), args.end());
        return RunCli(full, {}, dir.path());
    }
    TempDir dir;
    std::string profile = dir.File("tirelune.ini");
};

}  // namespace

TEST_F(Cli, StatsPrintsFortyNineRowsInNumberOrder) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = OutputLines(r.out);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "number;count;last_date");
    EXPECT_EQ(lines[3], "3;2;08/07/2000");
    EXPECT_EQ(lines[9], "9;1;05/07/2000");  // complementary appearances count
    EXPECT_EQ(lines[10], "10;0;");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, DrawsInHistoryOrder) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "date;numbers;complementary\n05/07/2000;3 - 8 - 17 - 22 - 30 - 41;9\n"
              "08/07/2000;3 - 1 - 2 - 4 - 5 - 6;7\n");
}

TEST_F(Cli, IgnoreLastTwoAndSkippedLines) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "bad",
                                "2000XXX;20000708;1;3;1;2;4;5;6;7", "2000XXX;20000712;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "--ignore-last-two", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(OutputLines(r.out).size(), 2u);
    EXPECT_EQ(r.err,
              "tirelune-cli draws: 1 line of the history file \"h\" is not a valid draw and was left out "
              "(the first is line 3)\n");
}

TEST_F(Cli, ReadsTheProfileButNeverWritesIt) {
    dir.Write("mine", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9"}));
    const std::string ini = "[GENERAL]\r\nSOURCE=mine\r\n";
    dir.Write("tirelune.ini", ini);
    ProcessResult r = Run({"draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(OutputLines(r.out).size(), 2u);
    dir.Write("other", HistoryText({}));
    r = Run({"--history", "other", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir.Read("tirelune.ini"), ini);
}

TEST_F(Cli, MissingHistorySaysWhyAndFails) {
    ProcessResult r = Run({"stats"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tirelune-cli stats: cannot read the history file \"loto\": No such file or directory\n");
    EXPECT_FALSE(std::ifstream(profile).good());
}

TEST_F(Cli, UsageErrors) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"nosuch"}, {"--bogus", "stats"}, {"stats", "extra"}, {"--history"}}) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("tirelune-cli"), std::string::npos);
    }
    ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"stats", "draws", "summary"})
        EXPECT_NE(help.out.find(command), std::string::npos);
}

TEST_F(Cli, RealHistoryStats) {
    ProcessResult r = Run({"--history", RealHistoryPath(), "stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = OutputLines(r.out);
    ASSERT_EQ(lines.size(), 50u);
    int total = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, lines[i].find(';')), std::to_string(i));
        std::string rest = lines[i].substr(lines[i].find(';') + 1);
        total += std::stoi(rest.substr(0, rest.find(';')));
    }
    EXPECT_EQ(total, 7 * 4858);
}

// Output that cannot be written is a failure with a message, not a success that printed
// nothing; a pipe closed by its reader still ends the program by SIGPIPE, as for `| head`.
TEST_F(Cli, OutputThatCannotBeWrittenFails) {
    dir.Write("small", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9"}));
    auto devFull = [] { return ::open("/dev/full", O_WRONLY); };
    auto closedPipe = [] {
        int ends[2];
        if (::pipe(ends) != 0) return -1;
        ::close(ends[0]);
        return ends[1];
    };
    struct Case {
        const char* name;
        std::function<int()> output;
        bool ignoreSigpipe;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const std::string big = RealHistoryPath();
    const std::vector<Case> cases = {
        {"/dev/full, more than a buffer",
         devFull,
         false,
         {"--history", big, "draws"},
         1,
         "tirelune-cli draws: cannot write the output: No space left on device\n"},
        {"/dev/full, a few lines",
         devFull,
         false,
         {"--history", "small", "summary"},
         1,
         "tirelune-cli summary: cannot write the output: No space left on device\n"},
        {"/dev/full, the help",
         devFull,
         false,
         {"--help"},
         1,
         "tirelune-cli: cannot write the output: No space left on device\n"},
        {"a closed pipe, SIGPIPE ignored",
         closedPipe,
         true,
         {"--history", big, "draws"},
         1,
         "tirelune-cli draws: cannot write the output: Broken pipe\n"},
        {"a closed pipe, as for | head", closedPipe, false, {"--history", big, "draws"}, 128 + SIGPIPE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"--profile", profile};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const int fd = c.output();
        ASSERT_GE(fd, 0);
        ScopedCwd cwd(dir.path());
        const ProcessResult r = RunCliWithOutputOn(fd, c.ignoreSigpipe, args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
    }
}

// Whatever bytes follow a number in the file, the terminal gets no control character.
TEST_F(Cli, ControlCharactersFromTheFileAreNeverPrintedRaw) {
    const char withNul[] = "2000XXX;20000705;2;3\x1b[2J;8\0;17\x7f;22\\;30;41;9\x07";
    dir.Write("h", HistoryText({std::string(withNul, sizeof withNul - 1),
                                "2000XXX;20000708;1;41;3\xc2\x9b;22\xc3\xa9;8\xe9;30;17;5\x9b"}));
    const ProcessResult r = Run({"--history", "h", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "date;numbers;complementary\n"
              "05/07/2000;3\\x1b[2J - 8\\x00 - 17\\x7f - 22\\\\ - 30 - 41;9\\x07\n"
              "08/07/2000;41 - 3\\xc2\\x9b - 22\xc3\xa9 - 8\xe9 - 30 - 17;5\\x9b\n");
}

// Bidirectional and zero-width characters reorder or hide what a terminal line shows: escaped
// too, from the history as from a file name.
TEST_F(Cli, BidirectionalCharactersFromTheFileAreEscaped) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3\u202e;8\u2066;17\u200b;22\u061c;30\ufeff;41;9\u2029"}));
    const ProcessResult r = Run({"--history", "h", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "date;numbers;complementary\n"
              "05/07/2000;3\\u202E - 8\\u2066 - 17\\u200B - 22\\u061C - 30\\uFEFF - 41;9\\u2029\n");
    const ProcessResult missing = Run({"--history", "no\u202egol", "draws"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no\\u202Egol"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.err.find("\u202e"), std::string::npos);
}

// A blank before a number or after it: the same either way.
TEST_F(Cli, NumericOptionsTakeBlanksOnEitherSideAlike) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    const ProcessResult plain = Run({"--history", "h", "stats", "--last-draws", "1"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    for (const char* value : {" 1", "1 ", " 1 "}) {
        const ProcessResult r = Run({"--history", "h", "stats", "--last-draws", value});
        EXPECT_EQ(r.exitCode, 0) << '"' << value << "\": " << r.err;
        EXPECT_EQ(r.out, plain.out) << '"' << value << '"';
    }
    for (const char* value : {"1 x", " ", "1 1"})
        EXPECT_EQ(Run({"--history", "h", "stats", "--last-draws", value}).exitCode, 2) << '"' << value << '"';
}

TEST_F(Cli, VersionPrintsTheVersionAndNeedsNoHistory) {
    const ProcessResult r = Run({"--version"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "tirelune-cli " TIRELUNE_VERSION "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(Run({"--help"}).out.find("--version"), std::string::npos);
}

// The companion runs where Qt is not installed: it needs none of its libraries.
TEST(CliBuild, NeedsNoQtLibrary) {
    const ProcessResult r = RunProcess({"/usr/bin/ldd", TIRELUNE_CLI_PATH});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
}
