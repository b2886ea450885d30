#include <gtest/gtest.h>

#include <ctime>

#include "support/test_support.h"

namespace {

class StatsCli : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("h", HistoryText({"2000XXX;20000705;1;10;11;12;13;14;15;16",
                                    "2000XXX;20000708;1;10;20;21;22;23;24;25"}));
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        yearSpan = local.tm_year + 1900 - 1976;
    }
    ProcessResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), "stats");
        return RunCliIn(dir, "h", args);
    }
    TempDir dir;
    int yearSpan = 0;
};

}  // namespace

TEST_F(StatsCli, PeriodRows) {
    ProcessResult r = Run({"--last-draws", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 23), "number;count;last_date\n");
    EXPECT_NE(r.out.find("\n10;1;08/07/2000\n11;0;\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n25;1;08/07/2000\n"), std::string::npos);

    r = Run({"--year", "2000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\n10;2;08/07/2000\n11;1;05/07/2000\n"), std::string::npos) << r.out;
    EXPECT_EQ(Run({"--last-years", std::to_string(yearSpan)}).out, r.out);
}

TEST_F(StatsCli, RefusalsSayTheBounds) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
    } cases[] = {
        {{"--last-draws", "0"}, "--last-draws must be from 1 to 2"},
        {{"--last-draws", "3"}, "--last-draws must be from 1 to 2"},
        {{"--last-years", "0"}, "--last-years must be from 1 to " + std::to_string(yearSpan)},
        {{"--last-years", std::to_string(yearSpan + 1)},
         "--last-years must be from 1 to " + std::to_string(yearSpan)},
        {{"--year", "1975"}, "--year must be from 1976 to " + std::to_string(1976 + yearSpan)},
        {{"--year", "67512"}, "--year must be from 1976 to " + std::to_string(1976 + yearSpan)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProcessResult r = Run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args[0] << ' ' << c.args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tirelune-cli stats: " + c.text + "\n") << c.args[0] << ' ' << c.args[1];
    }
}

TEST_F(StatsCli, UsageErrors) {
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {"--last-draws", "x"}, {"--last-draws"}, {"--last-draws", "1", "--year", "2000"}}) {
        ProcessResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("Usage: tirelune-cli stats"), std::string::npos) << r.err;
    }
}
