/*
 * Runs the analysis commands of the command line program on a history of three draws, small enough
 * to work out the expected figures by hand. The fixture writes that history and an empty one, and
 * Run starts the program on either. The tests compare the printed lines, the exit code and the
 * error text.
 */
#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// The three draws of the core tests: 1 in all (last as the complementary), 49 never.
class AnalysisCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("h",
                  HistoryText({"2000XXX;20000705;1;1;2;3;4;5;6;7", "2000XXX;20000708;1;1;8;9;10;11;12;13",
                               "2000XXX;20000712;1;2;3;14;15;16;17;1"}));
        dir.Write("empty", HistoryText({}));
    }
    ProcessResult Run(const std::vector<std::string>& args, const std::string& history = "h") {
        return RunCliIn(dir, history, args);
    }
    TempDir dir;
};

}  // namespace

TEST_F(AnalysisCli, Numbers) {
    ProcessResult r = Run({"numbers"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = OutputLines(r.out);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "number;count;expected;z;current_gap;max_gap");
    // Three draws of 7 numbers out of 49 give 3 * 7 / 49 = 0.43 expected, and z is (3 - 0.43) /
    // sqrt(3 * 1/7 * 6/7) = 4.24.
    EXPECT_EQ(lines[1], "1;3;0.43;4.24;0;0");
    EXPECT_EQ(lines[4], "4;1;0.43;0.94;2;2");
    EXPECT_EQ(lines[14], "14;1;0.43;0.94;0;2");
    EXPECT_EQ(lines[49], "49;0;0.43;-0.71;3;3");

    // The last draw alone: 1 is in it, 4 is not.
    r = Run({"numbers", "--last-draws", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(OutputLines(r.out)[1], "1;1;0.14;2.45;0;0");
    EXPECT_EQ(OutputLines(r.out)[4], "4;0;0.14;-0.41;1;1");
}

TEST_F(AnalysisCli, Fairness) {
    ProcessResult r = Run({"fairness"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The counts are 3 once, 2 twice and 1 fourteen times; their squares add up to 31. 31 / (3/7)
    // - 21 = 51.333, times 48/42, gives 58.667.
    EXPECT_EQ(r.out, "statistic;df;p_value\n58.667;48;0.1392\n");
    // One draw: seven 1s and 42 0s against 1/7 give 42, times 48/42.
    r = Run({"fairness", "--last-draws", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 28), "statistic;df;p_value\n48.000;");

    r = Run({"fairness"}, "empty");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no draw"), std::string::npos) << r.err;
}

TEST_F(AnalysisCli, Pairs) {
    ProcessResult r = Run({"pairs"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = OutputLines(r.out);
    // 49 * 48 / 2 = 1176 pairs and the header.
    ASSERT_EQ(lines.size(), 1177u);
    EXPECT_EQ(lines[0], "first;second;count;expected");
    // The highest counts come first, so 2;3 stands before 1;4. The complementary counts: 1 and 2
    // meet in the first and third draws.
    EXPECT_EQ(lines[1], "1;2;2;0.05");
    EXPECT_EQ(lines[3], "2;3;2;0.05");
    EXPECT_EQ(lines[4], "1;4;1;0.05");
    EXPECT_EQ(lines[1176], "48;49;0;0.05");
    r = Run({"pairs", "--last-draws", "2"});
    EXPECT_EQ(OutputLines(r.out)[1], "1;2;1;0.04");
}

TEST_F(AnalysisCli, Odds) {
    ProcessResult r = Run({"odds", "--grid", "1,2,3,4,5,6"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The third draw has 2 and 3 among its six numbers and 1 as the complementary. The row for 3
    // matches stays at 0, so the complementary is left out here.
    EXPECT_EQ(r.out,
              "matches;observed;expected;per_draw\n"
              "3;0;0.05;0.0176504\n4;0;0.00;0.00096862\n5;0;0.00;1.84499e-05\n6;1;0.00;7.15112e-08\n");
    r = Run({"odds", "--grid", "1,2,3,8,9,10,14,15,16,17", "--last-draws", "2"});
    // The second draw matches 1, 8, 9 and 10, the third all six.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(OutputLines(r.out)[2], "4;1;0.02;0.0111279");
    EXPECT_EQ(OutputLines(r.out)[4], "6;1;0.00;1.50174e-05");
}

// Exit code 1 is for a number outside the history's range, 2 for a command line that is malformed.
TEST_F(AnalysisCli, RefusalsAndUsage) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"numbers", "--last-draws", "4"}, 1, "tirelune-cli numbers: --last-draws must be from 1 to 3\n"},
        {{"pairs", "--last-draws", "0"}, 1, "tirelune-cli pairs: --last-draws must be from 1 to 3\n"},
        {{"fairness", "--last-draws", "x"}, 2, "Usage: tirelune-cli fairness"},
        {{"numbers", "extra"}, 2, "unexpected argument extra"},
        {{"odds"}, 2, "--grid is required"},
        {{"odds", "--grid", "1,2,3"}, 2, "6 to 10 numbers"},
    };
    for (const Case& c : cases) {
        ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(r.out, "") << c.args[0];
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}
