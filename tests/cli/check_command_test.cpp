#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

class CheckCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("h",
                  HistoryText({"2000XXX;20000705;1;1;2;3;4;5;6;7", "2000XXX;20000708;1;6;5;4;3;2;1;8",
                               "2000XXX;20000712;1;1;2;3;4;5;40;6", "2000XXX;20000715;1;1;2;3;40;41;42;43",
                               "2000XXX;20000719;1;40;41;42;43;44;45;1"}));
        dir.Write("empty", HistoryText({}));
    }
    ProcessResult Run(const std::vector<std::string>& args, const std::string& history = "h") {
        return RunCliIn(dir, history, args);
    }
    TempDir dir;
};

const std::string kGrid = "1,2,3,4,5,6,10,11,12,13";

}  // namespace

TEST_F(CheckCli, RowsThreeToSix) {
    ProcessResult r = Run({"check", "--grid", kGrid});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "matches;draws;last_date\n3;1;15/07/2000\n4;0;\n5;1;12/07/2000\n6;2;08/07/2000\n");
    EXPECT_EQ(Run({"check", "--grid", kGrid, "--last-draws", "5"}).out, r.out);

    r = Run({"check", "--grid", kGrid, "--last-draws", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "matches;draws;last_date\n3;1;15/07/2000\n4;0;\n5;0;\n6;0;\n");

    r = Run({"check", "--grid", "1,2,3,4,5,6"}, "empty");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "matches;draws;last_date\n3;0;\n4;0;\n5;0;\n6;0;\n");
}

TEST_F(CheckCli, LastDrawsOutOfRangeSaysTheBounds) {
    for (const char* n : {"0", "6", "-1", "4294967297"}) {
        ProcessResult r = Run({"check", "--grid", kGrid, "--last-draws", n});
        EXPECT_EQ(r.exitCode, 1) << n;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tirelune-cli check: --last-draws must be from 1 to 5\n") << n;
    }
    ProcessResult r = Run({"check", "--grid", kGrid, "--last-draws", "1"}, "empty");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "tirelune-cli check: --last-draws must be from 1 to 0\n");
}

TEST_F(CheckCli, BadGridIsAUsageError) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"check"}, "--grid is required"},
        {{"check", "--grid"}, "--grid needs a value"},
        {{"check", "--grid", "1,2,3,4,5"}, "6 to 10 numbers"},
        {{"check", "--grid", "1,2,3,4,5,6,7,8,9,10,11"}, "6 to 10 numbers"},
        {{"check", "--grid", "1,2,3,4,5,5"}, "5 is given twice"},
        {{"check", "--grid", "0,2,3,4,5,6"}, "\"0\" is not a number from 1 to 49"},
        {{"check", "--grid", "1,2,3,4,5,50"}, "\"50\""},
        {{"check", "--grid", "1,2,,4,5,6"}, "\"\""},
        {{"check", "--grid", "1;2;3;4;5;6"}, "is not a number"},
        {{"check", "--grid", kGrid, "--last-draws", "many"}, "--last-draws needs a whole number"},
        {{"check", "--grid", kGrid, "extra"}, "unexpected argument extra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(CheckCli, RealHistory) {
    std::vector<std::string> full{
        "--profile", dir.File("tirelune.ini"), "--history", RealHistoryPath(), "check",
        "--grid",    "3,12,25,31,33,7"};
    ProcessResult r = RunCli(full);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "matches;draws;last_date\n3;86;05/09/2007\n4;2;28/06/2003\n5;1;27/10/1999\n6;0;\n");
}
