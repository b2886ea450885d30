/*
 * Runs the command-line companion and checks its exit code, output and error text. Each test has
 * its own temporary directory, writes small history files there and starts the program through
 * Run(), which puts the test's profile before the other arguments. The tests expect exit code 0
 * for success, 1 for a missing history and 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "res/strings.h"
#include "support/test_support.h"

namespace {

// A final newline adds no empty line, so the size is the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        lines.push_back(text.substr(pos, nl - pos));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return lines;
}

class Cli : public ::testing::Test {
protected:
    ProcessResult Run(std::vector<std::string> args) {
        std::vector<std::string> full{"--profile", profile};
        full.insert(full.end(), args.begin(), args.end());
        return RunCli(full, {}, dir.path());
    }
    // Must stay declared before profile, whose initialiser uses it.
    TempDir dir;
    // Only a path: the file exists once a test writes it.
    std::string profile = dir.File("tirelune.ini");
};

}  // namespace

TEST_F(Cli, StatsPrintsFortyNineRowsInNumberOrder) {
    // After the date and the draw of the day come six numbers and the complementary one. 3 is in
    // both draws, so it counts 2 with the later date; 9 is only complementary, in the first.
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // The header and 49 rows, so lines[n] is the row of number n.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "number;count;last_date");
    EXPECT_EQ(lines[3], "3;2;08/07/2000");
    EXPECT_EQ(lines[9], "9;1;05/07/2000");  // complementary appearances count
    // A number that never came out has an empty date.
    EXPECT_EQ(lines[10], "10;0;");
    EXPECT_EQ(r.err, "");
}

TEST_F(Cli, DrawsInHistoryOrder) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "2000XXX;20000708;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The numbers keep the order of the history file: the second draw prints 3 before 1.
    EXPECT_EQ(r.out,
              "date;numbers;complementary\n05/07/2000;3 - 8 - 17 - 22 - 30 - 41;9\n"
              "08/07/2000;3 - 1 - 2 - 4 - 5 - 6;7\n");
}

TEST_F(Cli, IgnoreLastTwoAndSkippedLines) {
    dir.Write("h", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9", "bad", "2000XXX;20000708;1;3;1;2;4;5;6;7",
                                "2000XXX;20000712;1;3;1;2;4;5;6;7"}));
    ProcessResult r = Run({"--history", "h", "--ignore-last-two", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Of three readable draws the option drops two, which leaves the header and one draw.
    EXPECT_EQ(Lines(r.out).size(), 2u);
    // The unreadable line is reported on the error stream, yet the exit code stays 0.
    EXPECT_EQ(r.err, FormatString(IDS_SKIPPED_LINES, 1LL, "h", 3LL) + "\n");
}

TEST_F(Cli, ReadsTheProfileButNeverWritesIt) {
    dir.Write("mine", HistoryText({"2000XXX;20000705;2;3;8;17;22;30;41;9"}));
    const std::string ini = "[GENERAL]\r\nSOURCE=mine\r\n";
    dir.Write("tirelune.ini", ini);
    // Without --history, the file comes from SOURCE in the profile.
    ProcessResult r = Run({"draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 2u);
    dir.Write("other", HistoryText({}));
    r = Run({"--history", "other", "draws"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Compared byte for byte after both runs, so --history must not have been saved as the new
    // SOURCE.
    EXPECT_EQ(dir.Read("tirelune.ini"), ini);
}

TEST_F(Cli, MissingHistoryPrintsMessage102AndFails) {
    ProcessResult r = Run({"stats"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    // With neither an option nor a profile, the name looked for is "loto".
    EXPECT_EQ(r.err, FormatString(IDS_FILE_NOT_FOUND, "loto") + "\n");
    // The run must not create the missing profile either.
    EXPECT_FALSE(std::ifstream(profile).good());
}

TEST_F(Cli, UsageErrors) {
    // In turn: no command, an unknown command, an unknown option, an argument too many and an
    // option without its value.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"nosuch"}, {"--bogus", "stats"}, {"stats", "extra"}, {"--history"}}) {
        ProcessResult r = Run(args);
        // The first case is empty, so args[0] may not be read for it.
        EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
        EXPECT_NE(r.err.find("tirelune-cli"), std::string::npos);
    }
    ProcessResult help = Run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"stats", "draws", "summary"}) EXPECT_NE(help.out.find(command), std::string::npos);
}

TEST_F(Cli, RealHistoryStats) {
    ProcessResult r = Run({"--history", RealHistoryPath(), "stats"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 50u);
    int total = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Each row must carry its own number, which shows that none is missing or out of order.
        EXPECT_EQ(lines[i].substr(0, lines[i].find(';')), std::to_string(i));
        std::string rest = lines[i].substr(lines[i].find(';') + 1);
        total += std::stoi(rest.substr(0, rest.find(';')));
    }
    // Every draw adds seven appearances, the complementary number included, so 4858 draws must add
    // up to 34006.
    EXPECT_EQ(total, 7 * 4858);
}
